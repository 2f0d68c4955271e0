#!/usr/bin/env bash
# Fails when a tracked C++ file differs from .clang-format; `cmake --build build --target format`
# rewrites them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
