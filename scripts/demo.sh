#!/usr/bin/env bash
# Installs what is missing, builds the viewer, writes a demo comic into ./demo and opens it
# (in the current graphical session).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build/app Release -DTNWL_BUILD_TESTS=OFF -DTNWL_BUILD_BENCH=OFF
build/app/tools/make-demo-comic demo "$PWD/build/app/tarnwhistle-orvel-viewer"
exec demo/tarnwhistle-orvel-viewer
