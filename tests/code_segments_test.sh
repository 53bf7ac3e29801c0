#!/usr/bin/env bash
# The code segments of the program's sources: a file whose statements name
# their places declares its segment once, as
#   constexpr CodeSegment kSegment{0xHHHH};
# and no two files declare the same one, so that the location that an error
# report prints (segment:offset) names one statement of one file.
# Usage: code_segments_test.sh SOURCE_DIR
set -euo pipefail
src=${1:?usage: code_segments_test.sh SOURCE_DIR}
cd "$src"

# Every mention of a segment made from a number, comments left out; the
# tests and benchmarks name no place of the program's.
mentions=$(grep -rnE --include='*.cpp' --include='*.h' --exclude-dir='build*' --exclude-dir=tests \
  --exclude-dir=bench --exclude-dir=.git --exclude-dir=node_modules 'CodeSegment[^;]*[{(][[:space:]]*0[xX]' . |
  grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true)
if [ -z "$mentions" ]; then
  echo "no code segment is declared under $src: the sources are not where this test looks" >&2
  exit 1
fi

failed=0
declare -A fileOf
declare -A seen
while IFS= read -r mention; do
  file=${mention%%:*}
  text=${mention#*:*:}
  if [[ ! $text =~ ^constexpr\ CodeSegment\ kSegment\{0x([0-9A-F]{4})\}\;$ ]]; then
    echo "$file: a segment not declared as 'constexpr CodeSegment kSegment{0xHHHH};': $text" >&2
    failed=1
    continue
  fi
  segment=${BASH_REMATCH[1]}
  if [ -n "${seen[$file]:-}" ]; then
    echo "$file: a second segment, $segment (the first: ${seen[$file]})" >&2
    failed=1
  fi
  seen[$file]=$segment
  if [ -n "${fileOf[$segment]:-}" ]; then
    echo "$file: segment $segment is also ${fileOf[$segment]}'s" >&2
    failed=1
  fi
  fileOf[$segment]=$file
done <<<"$mentions"

# A place made without the file's segment would print a location that no
# declaration accounts for.
raw=$(grep -rnE --include='*.cpp' --include='*.h' --exclude-dir='build*' --exclude-dir=tests \
  --exclude-dir=bench --exclude-dir=.git --exclude-dir=node_modules 'CodePlace[[:space:]]*\{[[:space:]]*0[xX1-9]' . || true)
if [ -n "$raw" ]; then
  echo "a place made from a number instead of At(kSegment, offset):" >&2
  echo "$raw" >&2
  failed=1
fi

[ "$failed" = 0 ] && echo "${#seen[@]} files, each with a segment of its own"
exit "$failed"
