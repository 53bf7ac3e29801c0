#!/usr/bin/env bash
# The whole test suite as the README runs it: builds the Windows program
# where the cross compiler is installed and the web page where Emscripten and
# npm are (for the aarch64 and riscv64 presets, the x86-64 program that they
# are compared with), configures, builds and tests with a workflow preset
# (default unless named), then prints each skipped
# test with the reason that it gave, read from the test log. Exits with the
# workflow's status.
# Usage: run_suite.sh [preset]
set -uo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# The default suite runs the Windows program under wine beside the Linux
# build: where the cross compiler is installed, it is built first.
if [ "$preset" = default ] && command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  if ! { cmake --preset windows && cmake --build --preset windows; }; then
    echo "the Windows program did not build" >&2
    exit 1
  fi
fi

# The page's tests in the default suite open the web preset's page: where
# Emscripten and npm are installed, it is built first, with the page's node
# packages installed from their lockfile when they are missing.
if [ "$preset" = default ] && command -v emcc >/dev/null && command -v npm >/dev/null; then
  if ! { { [ -d web/node_modules/@xterm/xterm ] || (cd web && npm ci --no-audit --no-fund); } &&
    cmake --preset web && cmake --build --preset web; }; then
    echo "the web page did not build" >&2
    exit 1
  fi
fi

# A build for another processor is held to the x86-64 program of the
# default preset: that program is built first, by one suite at a time when
# several run at once.
case "$preset" in
  aarch64 | riscv64)
    mkdir -p build
    if ! { exec 9>build/.reference.lock && flock 9 && cmake --preset default >/dev/null &&
      cmake --build --preset default --target rurovi && flock -u 9; }; then
      echo "the x86-64 program did not build" >&2
      exit 1
    fi
    ;;
esac

cmake --workflow --preset "$preset" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

skipped=$(sed -n 's/^[[:space:]]*[0-9][0-9]* - \(.*\) (Skipped)$/\1/p' "$log")
build=$(sed -n 's/^-- Build files have been written to: //p' "$log" | sed -n '$p')
test_log=$build/Testing/Temporary/LastTest.log
if [ -n "$skipped" ] && [ -f "$test_log" ]; then
  echo "Skipped, and why:"
  while IFS= read -r name; do
    # The test's output in the log: a GoogleTest skip names its reason on
    # the line after "Skipped", a script on a line of its own that starts
    # with "skipped:".
    reason=$(awk -v name="$name" '
      $0 ~ /^[0-9]+\/[0-9]+ Testing: / { mine = (substr($0, index($0, ": ") + 2) == name); next }
      !mine { next }
      /^<end of output>$/ { mine = 0; next }
      after { print; after = 0; next }
      /: Skipped$/ { after = 1; next }
      /^skipped: / { print substr($0, 10) }
    ' "$test_log" | paste -sd ';' -)
    echo "  $name: ${reason:-(no reason given)}"
  done <<<"$skipped"
fi
exit "$status"
