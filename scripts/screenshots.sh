#!/usr/bin/env bash
# Renders the windows of the desktop program into build/screenshots/*.png without a display
# (Qt's offscreen platform): the splash window; the main window after the bundled example was
# opened, extracted, its profiles and surcharge chosen and the NT check run, with the NT report
# shown, then larger with a finding chosen in the findings panel and its section plotted (the
# first finding, then one at the bridge);
# the progress window during the extraction; the profile, surcharge, setup, directory, About and
# project information dialogs; the help window.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j2 --target hydrovet_screenshots support_files
rm -rf build/screenshots
mkdir -p build/screenshots
work="${TMPDIR:-/tmp}/hydrovet-screenshots/study"
QT_QPA_PLATFORM=offscreen build/bin/hydrovet_screenshots build/screenshots "$work"
rm -rf "$(dirname "$work")"
