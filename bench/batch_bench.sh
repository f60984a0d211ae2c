#!/bin/sh
# Times hydrovet-cli reviewing a batch of generated models one at a time and two at a time.
#
#   bench/batch_bench.sh [BUILD_DIR] [SECTIONS] [MODELS]
#
# BUILD_DIR (default build) holds bin/hydrovet-cli, bin/hydrovet-genmodel and the support files;
# SECTIONS (default 680) cross sections and 4 profiles per model; MODELS (default 8) models.
# Every model is reviewed with --floodway auto --check all (NT and FW checks); the models,
# the application directory and the summaries go to a fresh directory under /tmp, removed at
# the end. Prints the seconds of each run and the ratio of the second to the first.
set -eu

build=${1:-build}
sections=${2:-680}
models=${3:-8}
bin=$(cd "$build/bin" && pwd)
work=$(mktemp -d /tmp/hydrovet-batch-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM

mkdir -p "$work/app" "$work/models"
for f in check.mdb hydrovet.txt hydrovet.hlp hydrovet.cnt; do cp "$bin/$f" "$work/app/"; done
k=1
while [ "$k" -le "$models" ]; do
    "$bin/hydrovet-genmodel" --sections "$sections" --profiles 4 --out "$work/models/m$k" >/dev/null
    k=$((k + 1))
done

now() { date +%s.%N; }
run() {
    start=$(now)
    status=0
    HYDROVET_SETTINGS_DIR="$work" "$bin/hydrovet-cli" --app-dir "$work/app" --floodway auto --check all \
        --jobs "$1" --summary "$work/summary-$1.csv" --batch "$work/models" >"$work/out-$1.txt" 2>&1 || status=$?
    end=$(now)
    if [ "$status" -ne 0 ]; then
        echo "hydrovet-cli --jobs $1 ended with exit status $status:" >&2
        tail -n 20 "$work/out-$1.txt" >&2
        exit 1
    fi
    echo "$start $end" | awk '{ printf "%.2f", $2 - $1 }'
}

echo "models: $models x $sections cross sections, 4 profiles; cores: $(nproc)"
one=$(run 1)
echo "--jobs 1: $one s"
two=$(run 2)
echo "--jobs 2: $two s"
echo "$one $two" | awk '{ printf "jobs2/jobs1 = %.2f\n", $2 / $1 }'
