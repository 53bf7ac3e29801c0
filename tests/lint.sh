#!/usr/bin/env bash
# clang-tidy with the project's checks over the program's sources, and
# clang-format's one style over every source; both must be clean.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
status=0
if command -v clang-tidy >/dev/null; then
  # The Windows files are left to the windows preset's build, whose compiler
  # has their headers; clang-tidy's own exit status is not the verdict, its
  # findings are.
  sources=$(printf '%s\n' console/*.cpp coils/*.cpp main.cpp | grep -v '_windows\.cpp$')
  # shellcheck disable=SC2086
  { clang-tidy -p "$build" --quiet $sources 2>/dev/null || true; } | grep -E "(warning|error):" && status=1
fi
if command -v clang-format >/dev/null; then
  clang-format --dry-run --Werror console/*.cpp console/*.h coils/*.cpp coils/*.h main.cpp \
    bench/*.cpp tests/*.cpp tests/support/*.cpp tests/support/*.h tests/tools/*.cpp tests/fuzz/*.cpp tests/fuzz/*.h \
    tests/wine/*.cpp tests/wine/*.h || status=1
fi
[ $status -eq 0 ] && echo "lint clean"
exit $status
