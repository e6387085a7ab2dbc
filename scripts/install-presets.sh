#!/usr/bin/env bash
# Copies the factory presets into the factory folder (the first of $XDG_DATA_DIRS, default
# /usr/local/share, then Morvak/Oryn/presets).
#   scripts/install-presets.sh                      install
#   scripts/install-presets.sh --print-demo-preset  print the preset file the demo uses
set -euo pipefail
cd "$(dirname "$0")/.."

base="${XDG_DATA_DIRS:-/usr/local/share}"
base="${base%%:*}"
[ -n "$base" ] || base=/usr/local/share
target="$base/Morvak/Oryn/presets"
demo_preset="Shimmer/Octave Cascade.mvpreset"

if [ "${1:-}" = "--print-demo-preset" ]; then
    # The installed copy, or the checkout's own when the presets are not installed.
    if [ -f "$target/$demo_preset" ]; then
        echo "$target/$demo_preset"
    else
        echo "$PWD/resources/presets/$demo_preset"
    fi
    exit 0
fi

if [ ! -d resources/presets ] || [ -z "$(ls -A resources/presets 2>/dev/null)" ]; then
    exit 0
fi

# Factory presets that earlier versions installed under names this one no longer ships: left in
# place they would show up beside their renamed successors. Only these exact files are removed;
# anything else in the folder is left alone.
retired=(
    "Frozen/Frozen Pad.mvpreset"
    "Frozen/Ice Field.mvpreset"
    "Frozen/Infinite Drone.mvpreset"
    "Frozen/Frozen Wash Wet Only.mvpreset"
)
stale=()
for name in "${retired[@]}"; do
    if [ -e "$target/$name" ] && [ ! -e "resources/presets/$name" ]; then
        stale+=("$target/$name")
    fi
done

if mkdir -p "$target" 2>/dev/null && [ -w "$target" ] && { [ ${#stale[@]} -eq 0 ] || [ -w "$target/Frozen" ]; }; then
    [ ${#stale[@]} -eq 0 ] || rm -f -- "${stale[@]}"
    cp -R resources/presets/. "$target/"
    echo "Factory presets installed in $target"
else
    # Spelled out with absolute paths: it must work from any folder, create the folders it
    # needs, and not depend on sudo keeping XDG_DATA_DIRS.
    removal=""
    if [ ${#stale[@]} -gt 0 ]; then
        removal="sudo rm -f$(printf ' %q' "${stale[@]}") && "
    fi
    printf 'Cannot write %s. Install the factory presets with:\n  %ssudo mkdir -p %q && sudo cp -R %q %q\n' \
        "$target" "$removal" "$target" "$PWD/resources/presets/." "$target/" >&2
    exit 1
fi
