#!/usr/bin/env bash
# make-real-art-corpus.sh [DIR]: builds, once, the painted and photographed spreads the page
# benchmarks measure beside their generated fixtures, in DIR (by default
# ${XDG_CACHE_HOME:-~/.cache}/tarnwhistle-orvel/real-art), never inside the checkout. Prints DIR.
#
# Flat generated colour compresses to a percent of its size and filters almost every row with None
# or Up; painted and photographed pages do neither. The sources are Plasma's wallpapers, cut to
# 4000 x 2800 spreads, RGB and RGBA (alpha falling off across the spread), each written three ways:
# Pillow's defaults, ImageMagick's defaults and optipng -o2.
# Then the other forms comics come in, each named <source>-<kind>.png: palettes from pngquant (8-
# and 4-bit, with tRNS when made from RGBA), Adam7 interlacing, 16-bit samples, grey of 8, 4, 2
# and 1 bits, colour keys; and flat vector cartoon art (desktop-base's drawings rendered by
# rsvg-convert) as Pillow, zopflipng, pngcrush and optipng -o7 write it.
#   page_image_bench: TNWL_REAL_ART=DIR build/release/bench/page_image_bench
#   first_page_bench: build/release/bench/first_page_bench DIR/<spread>.png ...
set -euo pipefail

dir=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnwhistle-orvel/real-art}
package=plasma-workspace-wallpapers
# Four of its 5120 x 2880 pictures, painted, rendered and photographed.
sources=(Patak Altai MilkyWay Kay)
vector_package=desktop-base
# Two of its 3840 x 2160 drawings in flat colour.
vector_sources=(homeworld moonlight)
# What .complete holds: a corpus made before the other kinds were added is made again.
corpus_kinds=2

if [[ $(cat "$dir/.complete" 2>/dev/null) == "$corpus_kinds" ]]; then
  echo "$dir"
  exit 0
fi

# Tools for the corpus only: the program and its tests need none of them.
needed=()
for p in python3-pil imagemagick optipng pngquant zopfli pngcrush librsvg2-bin; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || needed+=("$p")
done
if ((${#needed[@]})); then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${needed[@]}" >&2
fi

mkdir -p "$dir/source"
cd "$dir/source"
for p in "$package" "$vector_package"; do
  if ! compgen -G "$p"_*.deb >/dev/null; then
    apt-get download "$p" >&2
  fi
  dpkg-deb -x "$p"_*.deb unpacked
done

# The vector drawings rendered 2800 pixels high, to be cut like the wallpapers.
for name in "${vector_sources[@]}"; do
  rsvg-convert -h 2800 -o "$name.png" \
    "unpacked/usr/share/desktop-base/$name-theme/wallpaper/contents/images/3840x2160.svg"
done

# Debian's own Python, which has Pillow, whatever python3 is first on the PATH. Arguments: the
# spreads' name and source picture, in turn. Also writes the colour keys, which no tool here writes
# but Pillow: keyed on the spread's first pixel, so that the key meets the pixels sharing its colour.
cut_spreads() {
  /usr/bin/python3 - "$dir" "$@" <<'EOF'
import sys
from PIL import Image

WIDTH, HEIGHT = 4000, 2800
out = sys.argv[1]
for name, source in zip(sys.argv[2::2], sys.argv[3::2]):
    picture = Image.open(source).convert("RGB")
    left, top = (picture.width - WIDTH) // 2, (picture.height - HEIGHT) // 2
    rgb = picture.crop((left, top, left + WIDTH, top + HEIGHT))
    rgb.save(f"{out}/{name}-rgb-pillow.png")
    # Opaque on the left, a quarter opaque on the right, as a fading panel might be.
    alpha = Image.linear_gradient("L").rotate(90, expand=True).resize((WIDTH, HEIGHT))
    alpha = alpha.point(lambda level: 255 - level * 3 // 4)
    rgba = rgb.copy()
    rgba.putalpha(alpha)
    rgba.save(f"{out}/{name}-rgba-pillow.png")
    rgb.save(f"{out}/{name}-rgb-key.png", transparency=rgb.getpixel((0, 0)))
    grey = rgb.convert("L")
    grey.save(f"{out}/{name}-grey8-pillow.png")
    grey.save(f"{out}/{name}-grey-key.png", transparency=grey.getpixel((0, 0)))
EOF
}

spreads=()
for name in "${sources[@]}"; do
  spreads+=("${name,,}" "unpacked/usr/share/wallpapers/$name/contents/images/5120x2880.png")
done
for name in "${vector_sources[@]}"; do
  spreads+=("$name" "$name.png")
done
cut_spreads "${spreads[@]}"
cd "$dir"

# ImageMagick's own convert, not a wrapper that may stand first on the PATH.
magick=/usr/bin/convert
for name in "${sources[@],,}"; do
  echo "$name-rgb"
  echo "$name-rgba"
done | xargs -P "$(nproc)" -I{} sh -c '
  base={}
  "$0" "$base-pillow.png" "$base-magick.png"
  optipng -quiet -o2 -out "$base-optipng.png" "$base-pillow.png"
' "$magick"

# The other kinds, of one painted, one photographed and both flat spreads.
other_kinds() {
  local magick=$1 base=$2 rgb=$2-rgb-pillow.png rgba=$2-rgba-pillow.png grey=$2-grey8-pillow.png
  pngquant --force --output "$base-rgb-pq8.png" 256 "$rgb"
  pngquant --force --output "$base-rgba-pq8.png" 256 "$rgba"
  pngquant --force --output "$base-rgb-pq4.png" 16 "$rgb"
  pngquant --force --output "$base-rgba-pq4.png" 16 "$rgba"
  "$magick" "$rgb" -interlace PNG "$base-rgb-adam7.png"
  "$magick" "$rgba" -interlace PNG "$base-rgba-adam7.png"
  # ImageMagick would write the palette's colours out as RGB; optipng keeps the palette.
  optipng -quiet -o1 -i1 -out "$base-pq8-adam7.png" "$base-rgba-pq8.png"
  "$magick" "$rgb" -depth 16 "PNG48:$base-rgb16.png"
  "$magick" "$rgba" -depth 16 "PNG64:$base-rgba16.png"
  packed_grey "$base" 4 2
  "$magick" "$grey" -monochrome -define png:bit-depth=1 -define png:color-type=0 "$base-grey1.png"
}
# Grey of 4 and 2 bits, which neither ImageMagick nor optipng writes from painted grey: Pillow's
# levels rounded to the depth, packed and compressed here, each row filtered with None as those
# tools' low depths mostly are.
packed_grey() {
  /usr/bin/python3 - "$@" <<'EOF'
import struct, sys, zlib
from PIL import Image

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

base = sys.argv[1]
grey = Image.open(f"{base}-grey8-pillow.png")
for bits in map(int, sys.argv[2:]):
    top, per_byte = (1 << bits) - 1, 8 // bits
    levels = grey.point(lambda v: (v * top + 127) // 255).tobytes()
    rows = bytearray()
    for y in range(grey.height):
        row = levels[y * grey.width:(y + 1) * grey.width] + bytes(-grey.width % per_byte)
        rows.append(0)
        for x in range(0, len(row), per_byte):
            byte = 0
            for level in row[x:x + per_byte]:
                byte = byte << bits | level
            rows.append(byte)
    header = struct.pack(">IIBBBBB", grey.width, grey.height, bits, 0, 0, 0, 0)
    with open(f"{base}-grey{bits}.png", "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 6))
                  + chunk(b"IEND", b""))
EOF
}
export -f other_kinds packed_grey
# Flat art as the tools that squeeze PNGs hardest write it.
squeezed() {
  local rgb=$1-rgb-pillow.png
  zopflipng -y --lossy_transparent "$rgb" "$1-rgb-zopfli.png" >/dev/null
  pngcrush -q "$rgb" "$1-rgb-pngcrush.png" >&2  # it reports even when asked to be quiet
  optipng -quiet -o7 -out "$1-rgb-optipng7.png" "$rgb"
}
export -f squeezed
{
  for name in patak milkyway "${vector_sources[@]}"; do
    echo "other_kinds $magick $name"
  done
  for name in "${vector_sources[@]}"; do
    echo "squeezed $name"
  done
} | xargs -P "$(nproc)" -I{} bash -c 'set -e; {}'
echo "$corpus_kinds" >.complete
echo "$dir"
