#!/usr/bin/env bash
# Re-fetches the interface fonts in resources/fonts/ from the npm registry and checks them
# against the recorded checksums. The committed files are what the build embeds; run this
# to restore or audit them.
#   scripts/fetch-fonts.sh           fetch, verify, and replace the files
#   scripts/fetch-fonts.sh --check   only verify the committed files
set -euo pipefail
cd "$(dirname "$0")/.."
fonts=resources/fonts

# package version | file inside the package | name in resources/fonts | sha256
entries=(
    "@expo-google-fonts/barlow 0.4.1|400Regular/Barlow_400Regular.ttf|BarlowRegular.ttf|77fb1ac54d2ceb980e3ebdfa7a9d0f64e85a66e4fdfb7f914a7b0aa08fb33a5d"
    "@expo-google-fonts/barlow 0.4.1|600SemiBold/Barlow_600SemiBold.ttf|BarlowSemiBold.ttf|07ea3ff2743cf6716122a520c5e6f1aed0e75c079bc3b75e512fbf1a85caef9b"
    "@expo-google-fonts/barlow 0.4.1|700Bold/Barlow_700Bold.ttf|BarlowBold.ttf|984a0f81f4b34352fdf463d201091f9be8e5f6be66277779ddec6d3644d77ecf"
    # Barlow Mono is published neither on npm nor in Debian: JetBrains Mono stands in for it.
    "@expo-google-fonts/jetbrains-mono 0.4.1|500Medium/JetBrainsMono_500Medium.ttf|JetBrainsMonoMedium.ttf|23d57b8a635d023c3717a9c7ac1721199d0f8c6fe4b06d4d5ba3af2170fcbaa2"
)

verify() {
    local file="$1" expected="$2"
    local actual
    actual=$(sha256sum "$file" | cut -d' ' -f1)
    if [ "$actual" != "$expected" ]; then
        echo "checksum mismatch: $file ($actual, expected $expected)" >&2
        return 1
    fi
}

if [ "${1:-}" = "--check" ]; then
    for e in "${entries[@]}"; do
        IFS='|' read -r _ _ name sum <<< "$e"
        verify "$fonts/$name" "$sum"
    done
    echo "fonts ok"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A unpacked=()
for e in "${entries[@]}"; do
    IFS='|' read -r pkg inner name sum <<< "$e"
    read -r pkgName pkgVersion <<< "$pkg"
    dir="$work/$(echo "$pkgName" | tr '@/' '__')"
    if [ -z "${unpacked[$dir]:-}" ]; then
        mkdir -p "$dir"
        tarball=$(cd "$work" && npm pack --silent "$pkgName@$pkgVersion")
        tar xzf "$work/$tarball" -C "$dir"
        unpacked[$dir]=1
        cp "$dir/package/LICENSE_FONT" "$fonts/OFL-$(basename "$pkgName").txt"
    fi
    verify "$dir/package/$inner" "$sum"
    cp "$dir/package/$inner" "$fonts/$name"
done
echo "fonts fetched and verified into $fonts"
