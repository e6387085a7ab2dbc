#!/usr/bin/env bash
# scripts/install-presets.sh run by a user who cannot write the factory folder: it must fail
# and print one command which, run as root from another folder, installs every preset from
# nothing (the folders do not exist yet) so that the user can read them.
#   install-presets-as-user.sh CHECKOUT
set -euo pipefail

checkout="$(cd "$1" && pwd)"
user=nobody

if [ "$(id -u)" -ne 0 ] || ! id "$user" > /dev/null 2>&1 || ! command -v setpriv > /dev/null; then
    echo "needs root, setpriv and a user '$user' to switch to: skipped"
    exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# A copy of the parts of the checkout the script uses, readable by the user; a space in the
# path checks the printed command's quoting.
copy="$work/my checkout"
mkdir -p "$copy/scripts"
cp "$checkout/scripts/install-presets.sh" "$copy/scripts/"
cp -R "$checkout/resources" "$copy/"
chmod -R a+rX "$copy"

# The factory base belongs to root, as /usr/local/share does.
base="$work/share"
mkdir -m 755 "$base"
target="$base/Morvak/Oryn/presets"

as_user() {
    setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
        env -i PATH="$PATH" HOME="$work" XDG_DATA_DIRS="$base:/usr/share" "$@"
}

status=0
as_user "$copy/scripts/install-presets.sh" > "$work/out" 2> "$work/err" || status=$?
cat "$work/out" "$work/err"
if [ "$status" -eq 0 ]; then
    echo "FAIL: the script reported success without write access"
    exit 1
fi
if [ -e "$base/Morvak" ]; then
    echo "FAIL: the user could create $base/Morvak"
    exit 1
fi

# Until then the demo uses the checkout's copy of its preset.
fallback="$(as_user "$copy/scripts/install-presets.sh" --print-demo-preset)"
if [ "$fallback" != "$copy/resources/presets/Shimmer/Octave Cascade.mvpreset" ] || [ ! -f "$fallback" ]; then
    echo "FAIL: before installing, the demo preset is $fallback"
    exit 1
fi

# The command is the message's last line.
command="$(tail -n 1 "$work/err" | sed 's/^ *//')"
case "$command" in
    sudo\ *) ;;
    *) echo "FAIL: no sudo command printed"; exit 1 ;;
esac

# Run it as root from an unrelated folder; without sudo installed, root runs it directly.
(
    cd /
    if command -v sudo > /dev/null; then
        bash -c "$command"
    else
        bash -c "sudo() { \"\$@\"; }; $command"
    fi
)

if ! diff -r "$checkout/resources/presets" "$target"; then
    echo "FAIL: $target does not hold the factory presets"
    exit 1
fi

# The user reads them where the plug-in and the demo look.
demo_preset="$(as_user "$copy/scripts/install-presets.sh" --print-demo-preset)"
if [ "$demo_preset" != "$target/Shimmer/Octave Cascade.mvpreset" ] || ! as_user test -r "$demo_preset"; then
    echo "FAIL: the user cannot read the demo preset at $demo_preset"
    exit 1
fi
echo "installed $(find "$target" -name '*.mvpreset' | wc -l) presets in $target"
