#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build-fuzz/, unless
# RUROVI_FUZZ_BUILD names another folder) and runs all of them side by side,
# on at most half of the machine's cores, each for the given number of
# seconds, 60 by default. Each target works on its own corpus under the build
# folder, seeded from tests/fuzz/corpus/<target>/; the inputs that crash,
# hang or fail a check are written under <build>/fuzz-artifacts/<target>/.
# Prints the findings, the executions and the crashes of every target; exits
# non-zero when any target found something.
set -euo pipefail

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: $0 [seconds per target]" >&2
  exit 2
fi

fuzz_dir=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$fuzz_dir/../.." && pwd)
build=${RUROVI_FUZZ_BUILD:-$root/build-fuzz}
# shellcheck source=tests/fuzz/fuzz_targets.sh
source "$fuzz_dir/fuzz_targets.sh"
targets=("${fuzz_targets[@]}")

install_packages() {
  if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
    echo "run_fuzzers.sh needs: $*" >&2
    exit 1
  fi
  echo "installing: $*"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "$@"
}

# clang and its libFuzzer runtime.
command -v clang++ >/dev/null || install_packages clang
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  >"$probe_dir/probe.cpp"
links_fuzzer() {
  clang++ -fsanitize=fuzzer,address,undefined "$probe_dir/probe.cpp" -o "$probe_dir/probe" 2>/dev/null
}
if ! links_fuzzer; then
  major=$(clang++ -dumpversion | cut -d. -f1)
  install_packages libclang-rt-dev || install_packages "libclang-rt-$major-dev"
  links_fuzzer || { echo "clang++ cannot link -fsanitize=fuzzer" >&2; exit 1; }
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DRUROVI_FUZZ=ON -DRUROVI_WERROR=ON -DRUROVI_TESTS=OFF \
    -DRUROVI_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --parallel 4 --target "${targets[@]}" >/dev/null

# Fuzzes one target for the given time; after a crash the fuzzer starts
# again on its corpus for the time that is left, up to this many crashes.
# Writes its summary line to <build>/fuzz-logs/<target>.summary and its
# findings to <target>.findings.
max_crashes=10
fuzz_target() {
  local target=$1
  local corpus=$build/fuzz-corpus/$target
  local artifacts=$build/fuzz-artifacts/$target
  local log=$build/fuzz-logs/$target.log
  local findings=$build/fuzz-logs/$target.findings
  mkdir -p "$corpus" "$artifacts"
  cp -n "$fuzz_dir/corpus/$target"/* "$corpus"/ 2>/dev/null || true
  local dict=()
  [ -f "$fuzz_dir/$target.dict" ] && dict=("-dict=$fuzz_dir/$target.dict")
  local options
  read -r -a options <<<"$(fuzz_options_of "$target")"

  : >"$log"
  : >"$findings"
  local executions=0 crashes=0 status runs run_log
  local end=$((SECONDS + seconds))
  while [ $((end - SECONDS)) -gt 0 ] && [ "$crashes" -lt "$max_crashes" ]; do
    run_log=$(mktemp)
    status=0
    "$build/tests/fuzz/$target" "${options[@]}" "${dict[@]}" -max_total_time=$((end - SECONDS)) \
      -print_final_stats=1 -rss_limit_mb=4096 -artifact_prefix="$artifacts/" "$corpus" >"$run_log" 2>&1 ||
      status=$?
    cat "$run_log" >>"$log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run_log" | tail -n 1)
    executions=$((executions + ${runs:-0}))
    if [ "$status" -ne 0 ]; then
      crashes=$((crashes + 1))
      {
        echo "== $target failed (exit status $status):"
        grep -E -A40 '^==[0-9]+==|^check failed|ALARM|out-of-memory|deadly signal' "$run_log" | head -n 60 || true
        grep -E 'Test unit written to|^artifact_prefix' "$run_log" || true
      } >>"$findings"
    fi
    rm -f "$run_log"
  done
  printf '%-20s %12d executions %4d crashes\n' "$target" "$executions" "$crashes" \
    >"$build/fuzz-logs/$target.summary"
}

# All targets at once, on at most half of the machine's cores.
mkdir -p "$build/fuzz-logs"
parallel=$(($(nproc) / 2))
[ "$parallel" -ge 1 ] || parallel=1
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
  fuzz_target "$target" &
  running=$((running + 1))
done
wait

failed=0
for target in "${targets[@]}"; do
  cat "$build/fuzz-logs/$target.findings"
done
echo "fuzzing, $seconds s per target, $parallel at a time:"
for target in "${targets[@]}"; do
  summary=$(cat "$build/fuzz-logs/$target.summary" 2>/dev/null || echo "$target did not report")
  echo "  $summary"
  [[ $summary =~ \ 0\ crashes$ ]] || failed=1
done
exit "$failed"
