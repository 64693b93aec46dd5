#!/usr/bin/env bash
# Writes the demonstration's first screen in German, Arabic and Hebrew as
# OUTPUT_DIR/demo-de.png, demo-ar.png and demo-he.png (the pictures in docs/), on the headless
# screen with a fresh profile. The locales are made here with localedef into a temporary folder
# used through LOCPATH, so nothing depends on the locales the machine has generated; only the
# messages category is set, as a user's LANG would set it.
#
#   tools/demo-language-screenshots.sh [OUTPUT_DIR]   (default docs/; the demo from build/)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/docs}"
demo="${PELMORA_DEMO:-$root/build/demo/pelmora_demo}"
if [[ ! -x "$demo" ]]; then
    echo "demo-language-screenshots: no $demo (run ./run build first)" >&2
    exit 2
fi
mkdir -p "$out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for pair in de:de_DE ar:ar_EG he:he_IL; do
    language="${pair%%:*}"
    locale="${pair#*:}"
    # localedef warns (and exits 1) about some locale sources it still compiles.
    localedef -i "$locale" -f UTF-8 "$work/$locale.UTF-8" >/dev/null 2>&1 || true
    if [[ ! -e "$work/$locale.UTF-8/LC_MESSAGES" ]]; then
        echo "demo-language-screenshots: localedef could not make $locale.UTF-8 (Debian's locales package has its sources)" >&2
        exit 1
    fi
    mkdir "$work/profile-$language"
    env -u LANGUAGE -u LC_ALL -u PELMORA_RTL -u PELMORA_SCALE -u PELMORA_COLOR_SCHEME -u PELMORA_ACCENT_COLOR \
        LOCPATH="$work" LC_MESSAGES="$locale.UTF-8" \
        "$demo" --headless --profile "$work/profile-$language" --screenshot "$out/demo-$language.png"
done
