#!/usr/bin/env bash
# scripts/install-presets.sh over an earlier install: factory presets that were renamed since
# must go, every current one must be there, and a file of the user's own must stay.
#   install-presets-over-old-install.sh CHECKOUT
set -euo pipefail

checkout="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

base="$work/share"
target="$base/Morvak/Oryn/presets"
mkdir -p "$target/Frozen" "$target/Mine"
echo '<old/>' > "$target/Frozen/Frozen Pad.mvpreset"
echo '<old/>' > "$target/Frozen/Ice Field.mvpreset"
echo '<mine/>' > "$target/Mine/Keep Me.mvpreset"
echo '<mine/>' > "$target/Frozen/My Own Freeze.mvpreset"

(cd "$checkout" && XDG_DATA_DIRS="$base" scripts/install-presets.sh)

for gone in "Frozen/Frozen Pad.mvpreset" "Frozen/Ice Field.mvpreset"; do
    if [ -e "$target/$gone" ]; then
        echo "FAIL: the renamed preset $gone is still installed"
        exit 1
    fi
done
for kept in "Mine/Keep Me.mvpreset" "Frozen/My Own Freeze.mvpreset"; do
    if [ "$(cat "$target/$kept")" != "<mine/>" ]; then
        echo "FAIL: the user's $kept was touched"
        exit 1
    fi
done
(cd "$checkout/resources/presets" && find . -name '*.mvpreset') | while read -r name; do
    if ! cmp -s "$checkout/resources/presets/$name" "$target/$name"; then
        echo "FAIL: $name is not installed"
        exit 1
    fi
done
echo "installed over an old install: $(find "$target" -name '*.mvpreset' | wc -l) files"
