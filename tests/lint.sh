#!/usr/bin/env bash
# clang-tidy with the project's checks over the program's sources, and
# clang-format's one style over every source; both must be clean. Without
# either linter nothing is checked: the script says so and exits 77, the
# status of a skipped test, never 0.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
for tool in clang-tidy clang-format; do
  command -v "$tool" >/dev/null || { echo "lint skipped: $tool is not installed"; exit 77; }
done
status=0
# The Windows files are left to the windows preset's build, whose compiler
# has their headers; clang-tidy's own exit status is not the verdict, its
# findings are.
sources=$(printf '%s\n' console/*.cpp platform/*_posix.cpp coils/*.cpp cli/*.cpp winding/*.cpp main.cpp)
# shellcheck disable=SC2086
{ clang-tidy -p "$build" --quiet $sources 2>/dev/null || true; } | grep -E "(warning|error):" && status=1
clang-format --dry-run --Werror console/*.cpp console/*.h platform/*.cpp platform/*.h coils/*.cpp coils/*.h cli/*.cpp cli/*.h winding/*.cpp winding/*.h main.cpp \
  bench/*.cpp tests/*.cpp tests/support/*.cpp tests/support/*.h tests/tools/*.cpp tests/fuzz/*.cpp tests/fuzz/*.h \
  tests/wine/*.cpp tests/wine/*.h tests/emulated/*.cpp || status=1
[ $status -eq 0 ] && echo "lint clean"
exit $status
