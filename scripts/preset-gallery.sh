#!/usr/bin/env bash
# Regenerates the factory preset gallery in docs/presets: for every preset a spectrogram of
# the built-in demo rendered through the built plug-in bundle with the command-line host, and
# one README table of each preset's measured decay time and brightness next to what the
# preset table intends (the same audition the tests hold the presets to).
#   scripts/preset-gallery.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh Oryn_VST3 oryn-host oryn_make_presets

bundle="$(find build/src -maxdepth 4 -type d -name Oryn.vst3 | head -n 1)"
host=build/tools/host/oryn-host
library=resources/presets
gallery=docs/presets
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$gallery"
rm -f "$gallery"/*.png
"$host" demo-input "$work/demo-input.wav" > /dev/null

# Spectrogram names: the path below the library, one '-' for every run of '/', ' ' and '-'
# (as the table's links).
find "$library" -name '*.mvpreset' -print0 | sort -z | while IFS= read -r -d '' preset; do
    relative="${preset#"$library"/}"
    relative="${relative%.mvpreset}"
    image="$(echo "$relative" | tr '/ ' '--' | tr -s '-').png"
    "$host" render "$work/demo-input.wav" "$work/out.wav" --plugin "$bundle" --preset "$preset" --tail 8 > /dev/null 2>&1
    sox -V1 "$work/out.wav" -n remix - rate 24k spectrogram -x 600 -y 129 -z 80 -t "$relative" -c "" -o "$gallery/$image"
    echo "$relative"
done

{
    cat <<'HEADER'
# Factory presets

Every factory preset, heard through the plug-in. Each spectrogram shows the built-in demo
(`oryn-host demo-input`: four strummed chords over 4.8 s, then silence) rendered through the
preset with `oryn-host render ... --preset FILE --tail 8`: time runs left to right over
15.8 s, frequency from 0 to 12 kHz bottom to top, brighter is louder (80 dB range).

The numbers come from the audition the tests hold every preset to
(`tests/presets/PresetAuditionTests.cpp`): a 0.3 s white-noise burst at -6 dBFS, then 6 s of
silence, through a fresh processor that has loaded the preset file. **RT60** is the time the
tail takes to fall by 60 dB (the slope of its energy envelope from 5 dB to 35 dB below its
peak); **centroid** is the tail's spectral centroid over its first 1.5 s (its brightness);
**shift** says whether the wet signal moves the pitch (pitch branches away from unison), the
frequency (frequency-shift branch away from 0 Hz) or neither. *Intended* is what the preset
table (`tools/presets/FactoryPresetTable.cpp`) promises; the tests fail outside it.

**Frozen pads** load with Freeze off, so that the reverb fills with what you play: play a
chord, then switch **Freeze** on and the tail holds while you play over it (switch it off to
let it die away). *Frozen hold* is how long the tail stays within 10 dB after Freeze is
switched on while it rings (the audition holds it for 4 s).

Regenerate this page and its pictures with `scripts/preset-gallery.sh`.

HEADER
    build/tools/presets/oryn_make_presets --gallery "$library"
} > "$gallery/README.md"

echo "Gallery written to $gallery/README.md"
