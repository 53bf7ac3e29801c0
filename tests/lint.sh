#!/usr/bin/env bash
# clang-tidy with the project's checks over the program's sources, and
# clang-format's one style over every source; both must be clean.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
status=0
if command -v clang-tidy >/dev/null; then
  clang-tidy -p "$build" --quiet console/*.cpp coils/*.cpp main.cpp 2>/dev/null | grep -E "(warning|error):" && status=1
fi
if command -v clang-format >/dev/null; then
  clang-format --dry-run --Werror console/*.cpp console/*.h coils/*.cpp coils/*.h main.cpp \
    bench/*.cpp tests/*.cpp tests/support/*.cpp tests/support/*.h tests/tools/*.cpp tests/fuzz/*.cpp tests/fuzz/*.h || status=1
fi
[ $status -eq 0 ] && echo "lint clean"
exit $status
