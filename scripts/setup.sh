#!/usr/bin/env bash
# Installs what the build needs on a Debian machine, when it is missing, then configures and
# builds HYDROVET into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang and its runtime libraries build the sanitized tests and the fuzzing harnesses
# (scripts/test.sh); poppler-utils reads back the PDF files the printing tests write; chromium
# renders the review document in scripts/review-screenshots.sh.
packages=(cmake ninja-build g++ qt6-base-dev libsqlite3-dev libgtest-dev poppler-utils clang libclang-rt-14-dev chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build -j"${JOBS:-2}"
