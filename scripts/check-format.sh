#!/usr/bin/env bash
# Fails when a C++ file differs from what .clang-format makes of it.
# Fix with: scripts/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."
list() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z '*.cpp' '*.h'
    else
        find protocol client server tests bench -name '*.cpp' -o -name '*.h' | tr '\n' '\0'
    fi
}
if [ "${1:-}" = "--fix" ]; then
    list | xargs -0 clang-format -i
else
    list | xargs -0 clang-format --dry-run --Werror
fi
