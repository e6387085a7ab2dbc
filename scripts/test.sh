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
else
    dir=build
    scripts/build.sh
fi

# Every test must pass at the first run. Only the update checks, which talk to a server on
# the loopback network that other programs on the machine share, get a second try.
loopback='^UpdateCheck\.'
status=0
ctest --test-dir "$dir" --output-on-failure --timeout 300 -j2 -E "$loopback" || status=$?
ctest --test-dir "$dir" --output-on-failure --timeout 300 -j2 -R "$loopback" --repeat until-pass:2 || status=$?
exit $status
