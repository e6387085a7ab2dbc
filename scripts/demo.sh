#!/usr/bin/env bash
# The main job: install what is missing, build, install the plug-in, and render the built-in
# demo through the installed bundle. Prints where the WAV went.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh Oryn_VST3 Oryn_LV2 oryn-host
cmake --install build > /dev/null

bundle="$HOME/.vst3/Oryn.vst3"
host=build/tools/host/oryn-host
out="${ORYN_DEMO_DIR:-$PWD/out}"
mkdir -p "$out"

presets_note=""
scripts/install-presets.sh 2> "$out/install-presets.log" || presets_note="$(cat "$out/install-presets.log")"
rm -f "$out/install-presets.log"

"$host" demo-input "$out/demo-input.wav" > /dev/null

# The "Octave Cascade" preset, from the checkout when the factory folder could not be written:
# every user hears the same demo.
preset="$(scripts/install-presets.sh --print-demo-preset)"

"$host" render "$out/demo-input.wav" "$out/demo-oryn.wav" --plugin "$bundle" --tail 8 --preset "$preset" > /dev/null
echo "Oryn is installed in $bundle"
echo "Demo rendered: $out/demo-oryn.wav (input: $out/demo-input.wav), preset \"$(basename "$preset" .mvpreset)\""
[ -z "$presets_note" ] || echo "$presets_note"
