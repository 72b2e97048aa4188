#!/usr/bin/env bash
# windows-tests.sh [BUILD_DIR] [LINUX_BUILD_DIR]: the Windows side, cross-compiled with MinGW-w64
# and run under Wine. First the platform seams with their unit tests; then the whole program: the
# Windows libraries (scripts/windows-libs.sh, built once into a cache), the program cross-built and
# packed into a zip by cpack and into an installer by NSIS from the same files, the zip's program
# driven in Xvfb beside the Linux program of LINUX_BUILD_DIR (an existing build, such as
# build/release; a build of its own when not given), and the installer installed, run and removed
# in a fresh Wine prefix. Without Wine it only compiles.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath -m "${1:-build/windows}")
linux_dir=$(realpath -m "${2:-$dir/linux}")
launcher=$(command -v ccache || true)
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake

# took WHAT START: how long a step took since the START given by $SECONDS.
took() { echo "windows-tests: $1 took $((SECONDS - $2)) s"; }

build_seams() {
  cmake -S tests/windows -B "$dir/seams" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" >/dev/null
  cmake --build "$dir/seams"
}

# The Linux program to compare with, its demo and icon makers (which fill the bundle's resources/
# and draw the program's icon, as the Windows ones cannot run here) and the tests under Wine.
build_linux_side() {
  local targets=(tarnwhistle-orvel-viewer make-demo-comic make-orvel-ico windows_bundle_e2e_test
                 windows_installer_e2e_test)
  if [[ ! -f $linux_dir/CMakeCache.txt ]]; then
    cmake -S . -B "$linux_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTNWL_WERROR=ON -DTNWL_BUILD_BENCH=OFF \
      -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_C_COMPILER_LAUNCHER="$launcher" >/dev/null
  fi
  cmake --build "$linux_dir" --target "${targets[@]}"
}

# The program and the demo tool for Windows, without tests or benchmarks, and the zip and the
# installer made of them.
build_program() {
  local pkgconfig
  # Only the Windows libraries' pkg-config files, never the host's.
  pkgconfig=$(tr ';' '\n' <<<"$prefixes" | sed 's|$|/lib/pkgconfig|' | paste -sd:)
  PKG_CONFIG_LIBDIR=$pkgconfig PKG_CONFIG_PATH='' cmake -S . -B "$dir/program" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTNWL_WINDOWS_PREFIXES="$prefixes" -DCMAKE_PREFIX_PATH="$prefixes" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DTNWL_WERROR=ON -DTNWL_BUILD_TESTS=OFF -DTNWL_BUILD_BENCH=OFF -DTNWL_BUILD_E2E_TESTS=OFF \
    -DTNWL_HOST_DEMO_MAKER="$linux_dir/tools/make-demo-comic" -DTNWL_HOST_ICO_MAKER="$linux_dir/tools/make-orvel-ico" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_C_COMPILER_LAUNCHER="$launcher" >/dev/null
  cmake --build "$dir/program"
  (cd "$dir/program" && cpack -G ZIP >/dev/null)
  cmake --build "$dir/program" --target windows-installer
}

# A checkout whose path holds a space finds the same cached libraries: every path is quoted and the
# cache key depends on what the files say, not on where they lie.
check_spaced_checkout() {
  local tmp spaced
  tmp=$(mktemp -d)
  mkdir "$tmp/with space"
  cp -r scripts cmake "$tmp/with space/"
  spaced=$(bash "$tmp/with space/scripts/windows-libs.sh" --dry-run 2>/dev/null) || spaced="(failed)"
  rm -rf "$tmp"
  if [[ $spaced != "$prefixes" ]]; then
    echo "windows-tests: from a path with a space, the libraries would be $spaced, not $prefixes" >&2
    return 1
  fi
}

start=$SECONDS; prefixes=$(bash scripts/windows-libs.sh); took "the Windows libraries" $start
check_spaced_checkout
start=$SECONDS; build_seams; took "the seams' build" $start
start=$SECONDS; build_linux_side; took "the Linux side's build" $start
start=$SECONDS; build_program; took "the Windows program's build and zip" $start

wine=$(command -v wine || command -v wine64 || true)
if [[ -z $wine && -x /usr/lib/wine/wine64 ]]; then
  wine=/usr/lib/wine/wine64
fi
if [[ -z $wine ]]; then
  echo "wine64 not found: the Windows seams and program compiled but not run"
  exit 0
fi

# A prefix of our own inside the build folder; its first creation takes a while. Mono and Gecko
# are never asked for.
export WINEPREFIX="$dir/wine-prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
# The prefix's wine server would otherwise linger for a few seconds after the run.
trap '"$WINESERVER" -k 2>/dev/null || true' EXIT
status=0
start=$SECONDS
"$wine" "$dir/seams/windows_seams_test.exe" || status=$?
took "the seams test" $start
# The bundle's program then starts with a wine server of its own, on its own display.
"$WINESERVER" -w
bundle=$(ls "$dir"/program/tarnwhistle-orvel-viewer-*-windows-x86_64.zip)
start=$SECONDS
TNWL_WINE=$wine TNWL_WINDOWS_BUNDLE=$bundle "$linux_dir/tests/e2e/windows_bundle_e2e_test" || status=$?
took "the bundle's test under Wine" $start
installer=$(ls "$dir"/program/tarnwhistle-orvel-viewer-*-windows-x86_64-setup.exe)
start=$SECONDS
TNWL_WINE=$wine TNWL_WINESERVER=$WINESERVER TNWL_WINDOWS_INSTALLER=$installer TNWL_WINDOWS_BUNDLE=$bundle \
  "$linux_dir/tests/e2e/windows_installer_e2e_test" || status=$?
took "the installer's test under Wine" $start
exit $status
