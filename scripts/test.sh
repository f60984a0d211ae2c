#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test built with GCC into build/. With
# HYDROVET_SANITIZE_TESTS=1 it then runs them again, built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ (any sanitizer report fails the run); that second
# build also holds the fuzzing harnesses of fuzz/, each run for a short while on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="${JOBS:-2}"

echo "== Tests (GCC, build/)"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

[ "${HYDROVET_SANITIZE_TESTS:-0}" = 1 ] || exit 0

echo "== Tests (clang, AddressSanitizer and UndefinedBehaviorSanitizer, build-sanitize/)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHYDROVET_SANITIZE=ON -DHYDROVET_FUZZ=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

echo "== Fuzzing smoke runs (${FUZZ_SECONDS:-60} s each)"
bash fuzz/run.sh build-sanitize "${FUZZ_SECONDS:-60}"
