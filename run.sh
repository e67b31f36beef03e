#!/bin/sh
# Builds Quorbel and starts it in the current directory, which becomes its program directory;
# arguments go to the program (for example: ./run.sh --headless list).
set -eu
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/ensure-packages" build
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORBEL_TESTS=OFF >/dev/null
cmake --build "$root/build" -j "$(nproc 2>/dev/null || echo 2)" --target quorbel
exec "$root/build/quorbel" "$@"
