#!/usr/bin/env bash
# Configures and builds into build/ (or build-asan/ with --sanitize).
# Build output goes to stderr; the build folder is printed on stdout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DNERVALO_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
    dir="$root/build-asan"
    flags=(-DCMAKE_BUILD_TYPE=Debug -DNERVALO_WERROR=ON -DNERVALO_SANITIZE=ON)
fi
cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >&2
cmake --build "$dir" -j "$(nproc)" >&2
echo "$dir"
