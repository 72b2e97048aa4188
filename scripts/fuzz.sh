#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UBSan into build/fuzz, then
# runs each for a short, fixed time on a copy of its seed corpus (the repository stays clean).
# Fails on any crash, leak, timeout or excess memory. TNWL_FUZZ_SECONDS sets the time per target.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz
seconds=${TNWL_FUZZ_SECONDS:-30}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTNWL_FUZZ=ON -DTNWL_BUILD_TESTS=OFF -DTNWL_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --target fuzz_targets

export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "$build"/tests/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus=$build/corpus/$name
  rm -rf "$corpus" && mkdir -p "$corpus" "$build/artifacts"
  cp tests/fuzz/corpus/"${name%_fuzz}"/* "$corpus"/
  echo "Fuzzing $name for $seconds s"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "$corpus"
done
