#!/usr/bin/env bash
# Draws the hicolor PNGs from tavrin.svg; run it after changing the SVG and commit the PNGs.
# Needs rsvg-convert (apt install librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128; do
    rsvg-convert --width "$size" --height "$size" --output "tavrin-$size.png" tavrin.svg
done
