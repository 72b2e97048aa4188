#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice: a release build with
# warnings as errors, followed by the checks of the Debian package made from it, and a debug build
# under AddressSanitizer and UndefinedBehaviorSanitizer;
# then the tests of the picture pipeline's threads and of the log echo's writer, which need no
# widgets, under ThreadSanitizer;
# then each fuzz target for a short while; then the pictures tests cross-built for arm64 and run
# under qemu-user, and the arm64 program started to its menu; then the Windows side: the platform
# seams, and the whole program with its libraries (built once into a cache), cross-compiled, zipped
# and run under Wine beside the release build's program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

bash scripts/build.sh build/release Release -DTNWL_WERROR=ON
ctest --test-dir build/release --output-on-failure --timeout 600 -LE package
bash scripts/package-tests.sh build/release

bash scripts/build.sh build/sanitize Debug -DTNWL_WERROR=ON -DTNWL_SANITIZE=ON -DTNWL_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure --timeout 900 -LE package

bash scripts/build.sh build/tsan RelWithDebInfo -DTNWL_WERROR=ON -DTNWL_TSAN=ON -DTNWL_BUILD_BENCH=OFF \
  --target picture_pipeline_test page_image_test picture_threads_test png_threads_test shrink_threads_test \
  lanczos_shrink_test zoomed_region_test log_echo_test page_overview_model_test
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp \
  ctest --test-dir build/tsan -L threads --output-on-failure --timeout 900

bash scripts/fuzz.sh

bash scripts/arm64-tests.sh build/arm64 build/release

bash scripts/windows-tests.sh build/windows build/release
