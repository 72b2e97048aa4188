#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice: a release build with
# warnings as errors, and a debug build under AddressSanitizer and UndefinedBehaviorSanitizer;
# then the Windows platform seams, cross-compiled and run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

bash scripts/build.sh build/release Release -DTNWL_WERROR=ON
ctest --test-dir build/release --output-on-failure --timeout 600

bash scripts/build.sh build/sanitize Debug -DTNWL_WERROR=ON -DTNWL_SANITIZE=ON -DTNWL_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure --timeout 900

bash scripts/windows-tests.sh build/windows
