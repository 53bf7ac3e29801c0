#!/usr/bin/env bash
# A stream session through every calculation under valgrind: no memory errors
# and no leaks. (The C++ runtime's emergency exception pool stays reachable
# until the process ends; it is allocated once and is no leak.)
set -euo pipefail
program=$1
# 77: ctest reports the test skipped, with this reason in its output.
command -v valgrind >/dev/null || { echo "skipped: valgrind is not installed"; exit 77; }
session='1\n1\n10\n1\n\n2\n10\n1\n\n3\n10\n1\n2\n\n0\n2\n1000\n2\n3\n0.5\n\n3\n100\n2\n1\n0.5\n\n3\n1\n1\n1\n0\n0\n'
printf "$session" | valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect,possible "$program" >/dev/null
echo "no errors, no leaks"
