#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the viewer need.
# Only what is missing is installed, so a second run costs a second.
set -euo pipefail

packages=(
  # build: ISA-L inflates PNG pixel data as it streams, libdeflate a flat page's whole at once;
  # libspng writes the tests' fixtures and checks the decoder
  cmake ninja-build ccache g++ pkg-config qt6-base-dev libisal-dev libdeflate-dev libicu-dev libspng-dev
  libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
  # the first-page benchmark clicks through XTest and reads the screen with MIT-SHM
  libxtst-dev libxext-dev
  # benchmarks only: libvips, the yardstick page decoding is measured against
  libvips-dev
  # run: the xcb platform plugin and the chosen stand-ins for "Segoe UI" and "Consolas"
  qt6-qpa-plugins fonts-open-sans fonts-inconsolata
  # end-to-end tests and screenshots; a private session bus with at-spi's accessibility bus
  xvfb xauth xdotool x11-utils imagemagick dbus-daemon at-spi2-core
  # the Debian package: dpkg-shlibdeps for its dependencies, and the checks run on it
  dpkg-dev lintian desktop-file-utils appstream
  # fuzzing: clang's libFuzzer and sanitizer runtimes, llvm-symbolizer for readable reports
  clang libclang-rt-14-dev llvm
  # the Windows side: cross compiler, GoogleTest sources, and Wine to run the tests; the assembler
  # of ISA-L's Windows build (scripts/windows-libs.sh, which unpacks sources with dpkg-dev); NSIS,
  # which makes the Windows installer
  g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix googletest wine wine64 nasm nsis
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages need root: run this script as root (or with sudo)." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
