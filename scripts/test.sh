#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: built with GCC into build/ (then the
# extraction speed guard, scripts/speed-guard.sh, on that build), then
# built with clang under AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ (any
# sanitizer report fails the run). That second build also holds the fuzzing harnesses of fuzz/,
# each then run for a short while on its seed corpus. HYDROVET_SANITIZE_TESTS=0 stops after the
# GCC run; FUZZ_SECONDS sets the length of each fuzzing run (default 60, 0 for none).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="${JOBS:-2}"

echo "== Tests (GCC, build/)"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

echo "== Extraction speed guard (2,000 cross sections, extract/floor at most 3)"
bash scripts/speed-guard.sh build

[ "${HYDROVET_SANITIZE_TESTS:-1}" = 1 ] || exit 0

echo "== Tests (clang, AddressSanitizer and UndefinedBehaviorSanitizer, build-sanitize/)"
# LeakSanitizer needs to trace the process; some containers forbid that, and it then fails every
# test. Leak detection is turned off only where a trial program shows it cannot run.
leaks=1
probe="$(mktemp -d)"
printf 'int main() { return 0; }\n' > "$probe/probe.c"
if clang -fsanitize=address "$probe/probe.c" -o "$probe/probe" 2>/dev/null &&
   ! ASAN_OPTIONS=detect_leaks=1 "$probe/probe" 2>"$probe/err"; then
  if grep -q "LeakSanitizer" "$probe/err"; then
    leaks=0
    echo "LeakSanitizer cannot run here (no tracing allowed): leak detection is off for this run"
  fi
fi
rm -rf "$probe"
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=$leaks}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# -O1 with line tables only: sanitizer reports keep their file and line without full debug
# information, which would make this build much slower.
CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
  -DHYDROVET_SANITIZE=ON -DHYDROVET_FUZZ=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

seconds="${FUZZ_SECONDS:-60}"
[ "$seconds" -gt 0 ] || exit 0
echo "== Fuzzing smoke runs (${seconds} s each)"
bash fuzz/run.sh build-sanitize "$seconds"
