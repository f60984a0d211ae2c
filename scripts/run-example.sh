#!/usr/bin/env bash
# Installs what is missing, builds, and runs hydrovet-cli on the bundled example project: open,
# extract, choose the natural and floodway profiles, run the checks. The example is copied to
# build/example-run/ first, so the check reports are written there and examples/ stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
rm -rf build/example-run
mkdir -p build/example-run
cp examples/creek/* build/example-run/
export HYDROVET_SETTINGS_DIR="${HYDROVET_SETTINGS_DIR:-$PWD/build/example-run/settings}"
mkdir -p "$HYDROVET_SETTINGS_DIR"
echo "Running: hydrovet-cli --natural 1 --floodway 4 --check all build/example-run/creek.prj $*"
status=0
build/bin/hydrovet-cli --natural 1 --floodway 4 --check all build/example-run/creek.prj "$@" || status=$?
echo "hydrovet-cli exit status: $status"
exit "$status"
