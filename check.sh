#!/bin/sh
# Builds Quorbel and its tests and runs every test.
set -eu
cd "$(dirname "$0")"
./scripts/ensure-packages check
./scripts/check-layers
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORBEL_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
cd build
ctest --output-on-failure -j "$jobs"
