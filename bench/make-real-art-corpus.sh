#!/usr/bin/env bash
# make-real-art-corpus.sh [DIR]: builds, once, the painted and photographed spreads the page
# benchmarks measure beside their generated fixtures, in DIR (by default
# ${XDG_CACHE_HOME:-~/.cache}/tarnwhistle-orvel/real-art), never inside the checkout. Prints DIR.
#
# Flat generated colour compresses to a percent of its size and filters almost every row with None
# or Up; painted and photographed pages do neither. The sources are Plasma's wallpapers, cut to
# 4000 x 2800 spreads, RGB and RGBA (alpha falling off across the spread), each written three ways:
# Pillow's defaults, ImageMagick's defaults and optipng -o2.
#   page_image_bench: TNWL_REAL_ART=DIR build/release/bench/page_image_bench
#   first_page_bench: build/release/bench/first_page_bench DIR/<spread>.png ...
set -euo pipefail

dir=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnwhistle-orvel/real-art}
package=plasma-workspace-wallpapers
# Four of its 5120 x 2880 pictures, painted, rendered and photographed.
sources=(Patak Altai MilkyWay Kay)

if [[ -e $dir/.complete ]]; then
  echo "$dir"
  exit 0
fi

# Tools for the corpus only: the program and its tests need none of them.
needed=()
for p in python3-pil imagemagick optipng; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || needed+=("$p")
done
if ((${#needed[@]})); then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${needed[@]}" >&2
fi

mkdir -p "$dir/source"
cd "$dir/source"
if ! compgen -G "$package"_*.deb >/dev/null; then
  apt-get download "$package" >&2
fi
dpkg-deb -x "$package"_*.deb unpacked

# Debian's own Python, which has Pillow, whatever python3 is first on the PATH.
cut_spreads() {
  /usr/bin/python3 - "$dir" "$@" <<'EOF'
import sys
from PIL import Image

WIDTH, HEIGHT = 4000, 2800
out = sys.argv[1]
for name in sys.argv[2:]:
    picture = Image.open(f"unpacked/usr/share/wallpapers/{name}/contents/images/5120x2880.png").convert("RGB")
    left, top = (picture.width - WIDTH) // 2, (picture.height - HEIGHT) // 2
    rgb = picture.crop((left, top, left + WIDTH, top + HEIGHT))
    rgb.save(f"{out}/{name.lower()}-rgb-pillow.png")
    # Opaque on the left, a quarter opaque on the right, as a fading panel might be.
    alpha = Image.linear_gradient("L").rotate(90, expand=True).resize((WIDTH, HEIGHT))
    alpha = alpha.point(lambda level: 255 - level * 3 // 4)
    rgba = rgb.copy()
    rgba.putalpha(alpha)
    rgba.save(f"{out}/{name.lower()}-rgba-pillow.png")
EOF
}

cut_spreads "${sources[@]}"
cd "$dir"
# ImageMagick's own convert, not a wrapper that may stand first on the PATH.
magick=/usr/bin/convert
for pillow in *-pillow.png; do
  echo "$pillow"
done | xargs -P "$(nproc)" -I{} sh -c '
  f={}; base=${f%-pillow.png}
  "$0" "$f" "$base-magick.png"
  optipng -quiet -o2 -out "$base-optipng.png" "$f"
' "$magick"
touch .complete
echo "$dir"
