#!/usr/bin/env bash
# Renders the map, the channel profiles and the review document of the bundled example and of the
# real project G103-00-00LH (from ../shared/hecras/, passed over when absent) into
# build/review-screenshots/, without a display:
#   NAME/plots/         hydrovet-cli --plots: map.png, profile-RIVER-REACH.png and the section plots
#   NAME/review.html    hydrovet-cli --review
#   NAME-review-*.png   the document in headless Chromium: the top of the page at a desktop width
#                       (1100 pixels) and at a phone's (390), and each printed page (Letter, through
#                       a PDF printed by Chromium and pdftoppm)
#   desktop/, desktop-x2/  the desktop program's main window at 1024 x 700 with the findings panel's
#                       Section, Map and Profile tabs shown in turn, for the example's NT and floodway
#                       reports (the widget test map_view_test saves them), at scale factors 1 and 2
# Chromium runs with a fresh profile in a temporary directory and without any network service of
# its own; the document fetches nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j2 --target hydrovet-cli support_files map_view_test
# Chromium only renders the document here; the tests do not need it, so setup.sh leaves it out.
if ! command -v chromium >/dev/null; then
  echo "Installing: chromium"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq chromium
fi
command -v pdftoppm >/dev/null || { echo "pdftoppm is missing (apt-get install poppler-utils)" >&2; exit 1; }

out=build/review-screenshots
rm -rf "$out"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export HYDROVET_SETTINGS_DIR="$tmp/settings"
mkdir -p "$HYDROVET_SETTINGS_DIR"

chrome() {
  local profile
  profile="$(mktemp -d "$tmp/chromium.XXXXXX")"
  chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$profile" --hide-scrollbars "$@" >/dev/null 2>&1
}

review() {  # NAME PROJECT_DIR PRJ_FILE OPTIONS...
  local name="$1" source="$2" prj="$3"
  shift 3
  mkdir -p "$tmp/$name"
  cp "$source"/* "$tmp/$name/"
  chmod u+w "$tmp/$name"/*
  build/bin/hydrovet-cli "$@" --check all --plots "$out/$name/plots" --review "$out/$name/review.html" \
    "$tmp/$name/$prj" >"$out/$name.log" 2>&1 || { echo "hydrovet-cli failed for $name, see $out/$name.log" >&2; exit 1; }
  local url="file://$PWD/$out/$name/review.html"
  chrome --window-size=1100,2600 --screenshot="$PWD/$out/$name-review-desktop.png" "$url"
  chrome --window-size=390,1600 --force-device-scale-factor=2 --screenshot="$PWD/$out/$name-review-phone.png" "$url"
  chrome --no-pdf-header-footer --print-to-pdf="$PWD/$out/$name-review.pdf" "$url"
  pdftoppm -png -r 60 "$out/$name-review.pdf" "$out/$name-review-page"
  echo "$name: $(ls "$out/$name/plots" | wc -l) plots, $(ls "$out/$name"-review-page*.png | wc -l) printed pages"
}

mkdir -p "$out/creek" "$out/G103-00-00LH"
review creek examples/creek creek.prj --natural 1 --floodway 4
g103="../shared/hecras/G103-00-00LH"
if [ -d "$g103" ]; then
  review G103-00-00LH "$g103" G103-00-00LH.prj --natural 1 --floodway 2
else
  echo "G103-00-00LH passed over: $g103 is absent"
fi
for scale in 1 2; do
  dir="$out/desktop$([ "$scale" = 1 ] || echo "-x$scale")"
  mkdir -p "$dir"
  # Qt's offscreen screen is 800 x 600 unless told otherwise: a screen of 1024 x 700 logical pixels
  # at each scale factor, so that the window is as large as the pictures say.
  printf '{ "screens": [ { "name": "screen", "x": 0, "y": 0, "width": %d, "height": %d, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }\n' \
    $((1024 * scale)) $((700 * scale)) > "$tmp/screen-$scale.json"
  HYDROVET_TAB_SCREENSHOTS="$PWD/$dir" QT_SCALE_FACTOR="$scale" QT_QPA_PLATFORM="offscreen:configfile=$tmp/screen-$scale.json" \
    build/bin/map_view_test \
    >"$dir/map_view_test.log" 2>&1 || { echo "map_view_test failed, see $dir/map_view_test.log" >&2; exit 1; }
done
echo "Written to $out/"
