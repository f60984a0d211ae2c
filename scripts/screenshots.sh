#!/usr/bin/env bash
# Renders every window of the desktop program into build/screenshots/ under a real X server
# (Xvfb) with a window manager (openbox), so that each picture is the whole screen and shows the
# window's frame and place: all windows at 1024 x 700 (build/screenshots/1024x700/) and at
# 1600 x 1000 (build/screenshots/1600x1000/), and the main window at a scale factor of 2 on a
# 2048 x 1400 screen (build/screenshots/scale2/). The windows: the splash window; the main window
# after the bundled example was opened, extracted, its profiles and surcharge chosen and the NT
# check run, with the NT report and its findings; the findings panel with a finding's section
# plotted (the first finding, then one at the bridge); that plot in its own window; the help of a
# code; the progress window during the extraction; the profile, surcharge, setup, directory,
# About, system information and project information dialogs; the help window; a message box.
# Without Xvfb the windows are rendered alone on Qt's offscreen platform into build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j2 --target hydrovet_screenshots support_files
rm -rf build/screenshots
mkdir -p build/screenshots
work="${TMPDIR:-/tmp}/hydrovet-screenshots/study"

if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
  echo "Xvfb or openbox is missing (scripts/setup.sh installs them): rendering offscreen, windows alone"
  QT_QPA_PLATFORM=offscreen build/bin/hydrovet_screenshots build/screenshots "$work"
  rm -rf "$(dirname "$work")"
  exit 0
fi

# One X server with openbox at SIZE on DISPLAY, the program run there with the given environment
# and arguments, then both stopped.
shoot() {
  local display="$1" size="$2" out="$3"
  shift 3
  Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  local xvfb=$!
  for _ in $(seq 50); do DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY="$display" openbox >/dev/null 2>&1 &
  local wm=$!
  for _ in $(seq 50); do DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
  mkdir -p "$out"
  local status=0
  env DISPLAY="$display" QT_QPA_PLATFORM=xcb "$@" build/bin/hydrovet_screenshots "$out" "$work" ${ONLY:+--only "$ONLY"} || status=$?
  kill "$wm" "$xvfb" 2>/dev/null || true
  wait "$wm" "$xvfb" 2>/dev/null || true
  return $status
}

status=0
shoot :91 1024x700 build/screenshots/1024x700 || status=1
shoot :92 1600x1000 build/screenshots/1600x1000 || status=1
ONLY=findings-panel shoot :93 2048x1400 build/screenshots/scale2 QT_SCALE_FACTOR=2 || status=1
rm -rf "$(dirname "$work")"

# The map, the channel profiles and the review document (rendered by headless Chromium).
bash scripts/review-screenshots.sh || status=1
exit $status
