#!/usr/bin/env bash
# arm64-tests.sh [BUILD_DIR] [LINUX_BUILD_DIR]: the pictures code on 64-bit Arm. Installs the cross
# compiler, qemu-user and the arm64 libraries beside the amd64 ones, cross-builds the pictures tests
# and runs them under qemu-user twice, with the NEON kernels and with the plain ones; then starts
# the whole program, cross-built, to its menu in a virtual display. LINUX_BUILD_DIR is a native
# build (such as build/release) whose demo maker fills the program's resources/.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath -m "${1:-build/arm64}")
linux_dir=$(realpath -m "${2:-build/release}")
toolchain=$PWD/cmake/aarch64-linux-gnu.cmake
launcher=$(command -v ccache || true)
# Every pictures test but those of memory use, which under emulation would read qemu's own figures,
# and that of a giant page, which emulated takes minutes and runs kernels the others cover.
tests=(png_decoder_test png_chunks_test png_source_test png_threads_test png_unfilter_test simd_sets_test
       lanczos_shrink_test shrink_threads_test zoomed_region_test stand_in_size_test image_cache_test
       frame_picture_test page_image_test picture_pipeline_test page_overview_model_test picture_threads_test)
not_emulated=-ImageCache.TinyPicturesAsTheDecoderMakesThemHoldNoMoreThanTheCacheCounts

# took WHAT START: how long a step took since the START given by $SECONDS.
took() { echo "arm64-tests: $1 took $((SECONDS - $2)) s"; }

# Only what is missing; --no-remove, so that no amd64 package is ever traded for its arm64 twin.
install_packages() {
  local packages=(g++-aarch64-linux-gnu qemu-user qt6-base-dev:arm64 libicu-dev:arm64 libspng-dev:arm64
                  libdeflate-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64) missing=()
  dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-remove "${missing[@]}"
  fi
}

# ISA-L's development package is not co-installable with its amd64 one: its arm64 files are
# unpacked under the build folder instead, their pkg-config file pointed there.
unpack_isal() {
  local root=$dir/isal
  [[ -f $root/usr/lib/aarch64-linux-gnu/pkgconfig/libisal.pc ]] && return
  rm -rf "$root" "$dir/debs"
  mkdir -p "$root" "$dir/debs"
  (cd "$dir/debs" && apt-get download -q libisal2:arm64 libisal-dev:arm64)
  for deb in "$dir"/debs/*.deb; do dpkg-deb -x "$deb" "$root"; done
  sed -i "s#^prefix=.*#prefix=$root/usr#" "$root/usr/lib/aarch64-linux-gnu/pkgconfig/libisal.pc"
}

build() {
  local isal=$dir/isal/usr/lib/aarch64-linux-gnu
  [[ -f $linux_dir/CMakeCache.txt ]] || cmake -S . -B "$linux_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$linux_dir" --target make-demo-comic
  PKG_CONFIG_PATH=$isal/pkgconfig cmake -S . -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTNWL_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTNWL_ARM64_PREFIXES="$dir/isal/usr" -DTNWL_BUILD_BENCH=OFF \
    -DTNWL_BUILD_E2E_TESTS=OFF -DTNWL_HOST_DEMO_MAKER="$linux_dir/tools/make-demo-comic" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_C_COMPILER_LAUNCHER="$launcher" >/dev/null
  cmake --build "$dir/build" --target "${tests[@]}"
}

run_tests() {
  local pattern set
  for set in neon plain; do
    pattern="^($(IFS='|'; echo "${tests[*]}"))\$"
    echo "arm64-tests: the pictures tests with TNWL_SIMD=$set"
    GTEST_FILTER=$not_emulated TNWL_SIMD=$set QEMU_SET_ENV=LD_LIBRARY_PATH=$dir/isal/usr/lib/aarch64-linux-gnu \
      ctest --test-dir "$dir/build" -R "$pattern" -j"$(nproc)" --output-on-failure --timeout 1200
  done
}

# The bundle of the arm64 program, started under qemu-user in a virtual display until its window
# shows the menu, which the log announces.
start_program() {
  local bundle=$dir/bundle screen log=$dir/program.log display_number=$((90 + RANDOM % 100)) xvfb viewer i
  cmake --build "$dir/build" --target tarnwhistle-orvel-viewer
  rm -rf "$bundle"
  cmake --install "$dir/build" --prefix "$bundle" >/dev/null
  Xvfb ":$display_number" -screen 0 1280x800x24 -nolisten tcp &
  xvfb=$!
  DISPLAY=":$display_number" QEMU_SET_ENV=LD_LIBRARY_PATH=$dir/isal/usr/lib/aarch64-linux-gnu \
    qemu-aarch64 -L / "$bundle/tarnwhistle-orvel-viewer" >"$log" 2>&1 &
  viewer=$!
  for ((i = 0; i < 240; ++i)); do
    grep -q "showing menu\|skipping intro" "$log" && break
    kill -0 "$viewer" 2>/dev/null || break
    sleep 0.5
  done
  sleep 2
  screen=$(DISPLAY=":$display_number" xdotool search --name "Tarnwhistle Orvel Viewer" | head -1 || true)
  kill "$viewer" "$xvfb" 2>/dev/null || true
  wait "$viewer" "$xvfb" 2>/dev/null || true
  if [[ -z $screen ]] || ! grep -q "showing menu\|skipping intro" "$log"; then
    echo "arm64-tests: the arm64 program did not reach its menu" >&2
    cat "$log" >&2
    return 1
  fi
  echo "arm64-tests: the arm64 program reached its menu: $(grep -m1 "showing menu\|skipping intro" "$log")"
}

start=$SECONDS
install_packages
unpack_isal
took "installing" "$start"
start=$SECONDS
build
took "the cross build" "$start"
start=$SECONDS
run_tests
took "the tests under qemu" "$start"
start=$SECONDS
start_program
took "the program to its menu" "$start"
