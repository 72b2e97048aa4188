#!/usr/bin/env bash
# Installs what is missing, builds the viewer, writes a demo comic into ./demo and opens it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build/release Release -DTNWL_BUILD_TESTS=OFF -DTNWL_BUILD_BENCH=OFF
build/release/tools/make-demo-comic demo "$PWD/build/release/tarnwhistle-orvel-viewer"
exec demo/tarnwhistle-orvel-viewer
