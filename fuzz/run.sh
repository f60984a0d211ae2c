#!/usr/bin/env bash
# Runs fuzzing harnesses of a build for a while, one after the other, each with one job at the
# lowest priority:
#     fuzz/run.sh BUILD_DIR SECONDS [HARNESS...]
# Seeds: fuzz/corpus/<harness>/ (files we may keep in the repository) and, when the folder is
# there, the real HEC-RAS files of ../shared/hecras/, read where they are (linked into
# BUILD_DIR/fuzz/seeds/, never copied into the repository). New inputs the fuzzer finds go to
# BUILD_DIR/fuzz/corpus/<harness>/, findings to BUILD_DIR/fuzz/findings/<harness>/.
# Any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$(pwd)"
build="$(realpath "${1:?build directory}")"
seconds="${2:-60}"
shift 2 || shift $#
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(fuzz_report fuzz_geometry fuzz_project fuzz_messages)
shared="${HYDROVET_SHARED_DIR:-$source_dir/../shared}/hecras"

# The real files that seed each harness, by extension.
seeds_of() {
  [ -d "$shared" ] || return 0
  case "$1" in
    fuzz_report)   find "$shared" -iname '*.rep' ;;
    fuzz_geometry) find "$shared" -iname '*.g[0-9][0-9]' ;;
    fuzz_project)  find "$shared" \( -iname '*.p[0-9][0-9]' -o -iname '*.prj' \) ;;
  esac
}

status=0
for h in "${harnesses[@]}"; do
  work="$build/fuzz/corpus/$h"
  findings="$build/fuzz/findings/$h"
  real="$build/fuzz/seeds/$h"
  mkdir -p "$work" "$findings" "$real"
  while IFS= read -r f; do ln -sf "$f" "$real/$(basename "$f")"; done < <(seeds_of "$h")
  echo "-- $h: ${seconds} s"
  if ! nice -n 19 "$build/fuzz/$h" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
       -max_len=300000 -print_final_stats=1 -artifact_prefix="$findings/" \
       "$work" "$source_dir/fuzz/corpus/$h" "$real"; then
    echo "FINDING in $h: see $findings" >&2
    status=1
  fi
done
exit $status
