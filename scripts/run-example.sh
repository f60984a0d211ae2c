#!/usr/bin/env bash
# Installs what is missing, builds, and runs hydrovet-cli on the bundled example project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
example=$(ls examples/*/*.prj 2>/dev/null | head -n 1 || true)
if [ -z "$example" ]; then
  echo "No example project is bundled yet: running the start-up check only."
  exec build/bin/hydrovet-cli
fi
exec build/bin/hydrovet-cli "$example" "$@"
