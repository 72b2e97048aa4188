#!/usr/bin/env bash
# build.sh DIR BUILD_TYPE [cmake options...] [--target TARGET...]: configures (once) and builds
# the project, or only the given targets, into DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1 type=$2
shift 2
options=() targets=()
while (($#)); do
  if [[ $1 == --target ]]; then
    shift
    targets=("$@")
    break
  fi
  options+=("$1")
  shift
done
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${options[@]}" >/dev/null
if ((${#targets[@]})); then
  cmake --build "$dir" --target "${targets[@]}"
else
  cmake --build "$dir"
fi
