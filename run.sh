#!/bin/sh
# Builds Quorbel and starts it; arguments go to the program (for example: ./run.sh --headless list).
set -eu
cd "$(dirname "$0")"
./scripts/ensure-packages build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORBEL_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target quorbel
exec ./build/quorbel "$@"
