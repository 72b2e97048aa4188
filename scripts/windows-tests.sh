#!/usr/bin/env bash
# windows-tests.sh [BUILD_DIR]: cross-compiles the Windows side of the platform seams with their
# tests (MinGW-w64) and runs the test program under Wine. Without Wine it only compiles.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/windows}

cmake -S tests/windows -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)" >/dev/null
cmake --build "$dir"

wine=$(command -v wine || command -v wine64 || true)
if [[ -z $wine && -x /usr/lib/wine/wine64 ]]; then
  wine=/usr/lib/wine/wine64
fi
if [[ -z $wine ]]; then
  echo "wine64 not found: Windows seams compiled but not run"
  exit 0
fi

# A prefix of our own inside the build folder; its first creation takes a while. No display is
# needed for console programs, and Mono and Gecko are never asked for.
export WINEPREFIX="$PWD/$dir/wine-prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
status=0
"$wine" "$dir/windows_seams_test.exe" || status=$?
# The prefix's wine server would otherwise linger for a few seconds after the run.
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
"$WINESERVER" -k 2>/dev/null || true
exit $status
