#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh              Release build in build/
#   scripts/test.sh --sanitize   clang ASan + UBSan build in build-asan/, with the fuzz targets
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

if [ "${1:-}" = "--sanitize" ]; then
    dir=build-asan
    scripts/build.sh --fuzz
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    # The engine tests render tens of seconds of audio, some of it one sample per call: under
    # the sanitizers on a busy machine that takes minutes.
    timeout=900
else
    dir=build
    scripts/build.sh
    timeout=300
fi

# The window tests need an X server: without a display, run everything inside a virtual one,
# large enough for the editor's biggest tested size. It must not reset when its last client
# leaves: a reset between two test programs drops the window-manager atoms a test has just
# created, and the next window then never learns the close request.
xvfb=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb=(xvfb-run -a -s "-noreset -screen 0 1920x1080x24")
fi

# Every test must pass at the first run. Only the update checks, which talk to a server on
# the loopback network that other programs on the machine share, get a second try.
loopback='^UpdateCheck\.'
status=0
"${xvfb[@]}" ctest --test-dir "$dir" --output-on-failure --timeout "$timeout" -j2 -E "$loopback" || status=$?
ctest --test-dir "$dir" --output-on-failure --timeout "$timeout" -j2 -R "$loopback" --repeat until-pass:2 || status=$?
exit $status
