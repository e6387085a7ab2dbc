#!/usr/bin/env bash
# Every CTest name is readable: no printed parameter values (raw memory dumps that change from
# build to build) and every parameterised case named by what it tests, not by its index.
#   test-names-readable.sh BUILD_DIR
set -euo pipefail

listing="$(ctest --test-dir "$1" -N)"
names="$(sed -n 's/^ *Test *#[0-9]*: //p' <<< "$listing")"
if [ -z "$names" ]; then
    echo "no tests listed in $1"
    exit 1
fi

bad="$(grep -E 'GetParam\(\)|byte object|/[0-9]+$' <<< "$names" || true)"
if [ -n "$bad" ]; then
    echo "These test names show raw values or a bare index; give their INSTANTIATE_TEST_SUITE_P a name generator:"
    echo "$bad"
    exit 1
fi
echo "$(wc -l <<< "$names") test names, all readable"
