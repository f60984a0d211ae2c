#!/usr/bin/env bash
# The extraction speed guard: extracts a generated model of 2,000 cross sections (about 300,000
# report lines) with hydrovet-bench and fails when the extraction takes more than 3 times the
# storage floor (the same rows loaded into an empty database). The ratio is taken within one run;
# on a shared machine another process can still slow one half of a run (one run read 2.90 where
# the next read 1.68), so a run above the limit is repeated, up to three runs, and the guard fails
# only when every run is above it. A step that grows with the square of the model is far above the
# limit in every run (16 before the pairing query was made linear).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
sections="${GUARD_SECTIONS:-2000}"
limit="${GUARD_LIMIT:-3}"
runs="${GUARD_RUNS:-3}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
for run in $(seq "$runs"); do
  rm -rf "$dir/model"
  if ! "$build/bin/hydrovet-bench" --sections "$sections" --profiles 4 --dir "$dir/model" > "$dir/out.txt" 2> "$dir/err.txt"; then
    cat "$dir/out.txt" "$dir/err.txt"
    echo "Speed guard: hydrovet-bench failed"
    exit 1
  fi
  grep -E '^(dataExtract|  step|storage floor)' "$dir/out.txt" || true
  ratio="$(sed -n 's/^extract\/floor = //p' "$dir/out.txt")"
  if [ -z "$ratio" ]; then
    cat "$dir/out.txt"
    echo "Speed guard: no extract/floor figure"
    exit 1
  fi
  echo "Speed guard: extract/floor = $ratio at $sections cross sections (limit $limit, run $run of at most $runs)"
  if ! awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r > l) }'; then
    exit 0
  fi
done
echo "Speed guard: FAILED, the extraction took more than $limit times the storage floor in each of $runs runs"
exit 1
