#!/usr/bin/env bash
# package-tests.sh [BUILD_DIR]: brings the release build (build/release unless given) up to date,
# then has cpack make the Debian package from it in a temporary folder and checks the package
# there: desktop-file-validate, appstreamcli and lintian (whose warnings and notes are printed),
# its layout and control fields, and the program started from the unpacked tree in a private X
# display. Nothing is installed into the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/release}

bash scripts/build.sh "$dir" Release
ctest --test-dir "$dir" -L package --no-tests=error --verbose --timeout 900
