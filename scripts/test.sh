#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test.
#   bash scripts/test.sh            # build dir: ./build
#   BUILD_DIR=/tmp/b bash scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
export TZ=UTC
export LC_ALL=C.UTF-8
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
