#!/usr/bin/env bash
# screenshots.sh: builds Vexo where needed and writes the pictures that the README shows into
# docs/screenshots/: the frame at its 1024 x 768 size with each of the docking bar's three pages,
# and the program input dialog, in English and in Chinese, on the simulated cards of the default
# model. Vexo runs under xvfb-run from a copy of build/bin, so that the parameter file it writes
# at its first start stays out of the build; VEXO_SCREENSHOT tells it what to show and where to
# save it (ui/Screenshot.h).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v xvfb-run >/dev/null || { echo "screenshots.sh: xvfb-run is missing; ./scripts/setup.sh installs it" >&2; exit 1; }

cmake -S . -B build >/dev/null
cmake --build build --parallel "$(nproc)" --target vexo card_zrv31 card_zrv32 card_zrv4410 >/dev/null

out=docs/screenshots
mkdir -p "$out"
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
cp build/bin/vexo build/bin/lib*.so "$run/"

shoot() {  # shoot LANGUAGE WHAT NAME
  # The first start writes the parameter file with its defaults; the language is set in it.
  if [ -f "$run/sysparam.cfg" ]; then
    sed -i "s/^\\[LangVer\\]=[0-9]*/[LangVer]=$1/" "$run/sysparam.cfg"
    grep -q "^\\[LangVer\\]=$1" "$run/sysparam.cfg" || { echo "screenshots.sh: no language in the parameter file" >&2; exit 1; }
  fi
  rm -f "$out/$3.png"
  VEXO_SCREENSHOT="$2:$PWD/$out/$3.png" timeout 120 \
    xvfb-run -a -s "-screen 0 1024x768x24" "$run/vexo" </dev/null >"$run/log" 2>&1 ||
    { cat "$run/log" >&2; echo "screenshots.sh: vexo failed for $3" >&2; exit 1; }
  [ -s "$out/$3.png" ] || { cat "$run/log" >&2; echo "screenshots.sh: no picture $3" >&2; exit 1; }
  echo "$out/$3.png"
}

# The defaults are Chinese (language 1).
for lang in 1 0; do
  suffix=$([ "$lang" = 1 ] && echo zh || echo en)
  shoot "$lang" page1 "frame-multi-step-$suffix"
  shoot "$lang" page2 "frame-single-step-$suffix"
  shoot "$lang" page3 "frame-other-function-$suffix"
  shoot "$lang" input "program-input-$suffix"
done
