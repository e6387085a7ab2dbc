#!/usr/bin/env bash
# Installs every system package the build, the tools and the tests need on Debian 12.
set -euo pipefail

packages=(
    # the build: compiler, CMake with Ninja, ccache and lld for fast rebuilds and links
    g++ cmake make pkg-config ninja-build ccache lld
    # JUCE 7 and, through it, the GTK, WebKit, curl, X11, ALSA and font development packages
    juce-modules-source
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # instruction counts of the benchmarks (callgrind), steady on a shared machine, and the
    # benchmarks' JSON read by scripts/engine-speed.sh
    valgrind jq
    # the sanitizer build and the fuzz targets (clang with libFuzzer)
    clang libclang-rt-14-dev
    # a virtual display for the editor and window tests, and its screenshots
    xvfb xauth imagemagick
    # the WAV check of the command-line host's output, and listening to the demo (play)
    sox
    # the LV2 checks: a third-party LV2 host's tools and the library the render test hosts with
    lilv-utils liblilv-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo > /dev/null; then
        echo "Missing packages: ${missing[*]}. Run this script as root, or install sudo first." >&2
        exit 1
    fi
    sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
echo "with what they need (from a minimal Debian 12: about 500 packages, 1.4 GB, a few minutes)."
"${sudo_cmd[@]}" apt-get update -qq

# sudo drops environment variables: pass the one that keeps debconf from asking questions.
# apt's summary and one line per package set up are shown; everything goes to a log.
log="$(mktemp)"
if ! "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}" 2>&1 \
    | tee "$log" \
    | awk '/^[0-9]+ upgraded|^Need to get|^After this operation|^Setting up/ { print; fflush() }'; then
    tail -n 30 "$log"
    echo "Installing packages failed; apt's whole output is in $log" >&2
    exit 1
fi
rm -f "$log"
