#!/bin/sh
# Times hydrovet-cli reviewing a batch of generated models one at a time and two at a time.
#
#   bench/batch_bench.sh [BUILD_DIR] [SECTIONS] [MODELS]
#
# BUILD_DIR (default build) holds bin/hydrovet-cli, bin/hydrovet-genmodel and the support files;
# SECTIONS (default 680) cross sections and 4 profiles per model; MODELS (default 8) models.
# Every model is reviewed with --floodway auto --check all (NT and FW checks); the models,
# the application directory and the summaries go to a fresh directory under /tmp, removed at
# the end. Prints each run's wall time and processor time (the batch and its children), the ratio
# of the wall times, and fails when the two runs' summaries (all but seconds and message) differ.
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

# Prints "WALL CPU": the run's wall time and the processor time (user + system) of it and its
# children, in seconds.
run() {
    status=0
    HYDROVET_SETTINGS_DIR="$work" /usr/bin/time -f "%e %U %S" -o "$work/time-$1.txt" \
        "$bin/hydrovet-cli" --app-dir "$work/app" --floodway auto --check all \
        --jobs "$1" --summary "$work/summary-$1.csv" --batch "$work/models" >"$work/out-$1.txt" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        echo "hydrovet-cli --jobs $1 ended with exit status $status:" >&2
        tail -n 20 "$work/out-$1.txt" >&2
        exit 1
    fi
    awk '{ printf "%.2f %.2f", $1, $2 + $3 }' "$work/time-$1.txt"
}

echo "models: $models x $sections cross sections, 4 profiles; cores: $(nproc); load: $(cut -d' ' -f1-3 /proc/loadavg)"
one=$(run 1)
echo "--jobs 1: $one" | awk '{ printf "--jobs 1: %s s wall, %s s processor\n", $3, $4 }'
two=$(run 2)
echo "--jobs 2: $two" | awk '{ printf "--jobs 2: %s s wall, %s s processor\n", $3, $4 }'
echo "$one $two" | awk '{ printf "jobs2/jobs1 = %.2f (wall)\n", $3 / $1 }'
# Both runs must have reviewed every model alike.
if ! cut -d, -f1-7 "$work/summary-1.csv" | cmp -s - "$(cut -d, -f1-7 "$work/summary-2.csv" >"$work/s2" && echo "$work/s2")"; then
    echo "the two runs' summaries differ" >&2
    exit 1
fi
