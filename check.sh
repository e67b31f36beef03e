#!/bin/sh
# Builds Quorbel and its tests and runs every test: once as built for use, once with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan), and every fuzz target over its seed
# corpus (build-fuzz, clang).
set -eu
cd "$(dirname "$0")"
root=$(pwd)
./scripts/ensure-packages check
./scripts/check-layers
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORBEL_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORBEL_TESTS=ON -DQUORBEL_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
# The tests start the real binary too; it inherits these.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-asan && ctest --output-on-failure -j "$jobs")

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORBEL_TESTS=OFF \
    -DQUORBEL_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
for corpus in fuzz/corpus/*/; do
    target=$(basename "$corpus")
    echo "Fuzz target $target over its corpus"
    "build-fuzz/fuzz/$target" "$corpus"* 2>"build-fuzz/$target.log" ||
        { cat "build-fuzz/$target.log" >&2; exit 1; }
done
