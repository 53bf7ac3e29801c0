#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build-fuzz/, unless
# RUROVI_FUZZ_BUILD names another folder) and runs each of them for the given
# number of seconds, 60 by default. Each target works on its own corpus under
# the build folder, seeded from tests/fuzz/corpus/<target>/; the inputs that
# crash, hang or fail a check are written under <build>/fuzz-artifacts/<target>/.
# Prints the executions and the crashes of every target; exits non-zero when
# any target crashed.
set -euo pipefail

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: $0 [seconds per target]" >&2
  exit 2
fi

fuzz_dir=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$fuzz_dir/../.." && pwd)
build=${RUROVI_FUZZ_BUILD:-$root/build-fuzz}
targets=(number_entry_fuzz text_item_fuzz line_editor_fuzz key_decoder_fuzz program_fuzz)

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
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}" >/dev/null

# The longest input and the time after which one run counts as a hang. A
# multilayer calculation whose winding stops growing only in single precision
# runs its layer loop about 2^24 times, some seconds under the sanitizers; a
# program input of 256 bytes can hold a dozen of them.
options_of() {
  case $1 in
    number_entry_fuzz | text_item_fuzz) echo "-max_len=255 -timeout=30" ;;
    line_editor_fuzz) echo "-max_len=4096 -timeout=30" ;;
    key_decoder_fuzz) echo "-max_len=1024 -timeout=30" ;;
    program_fuzz) echo "-max_len=256 -timeout=120" ;;
  esac
}

# After a crash the fuzzer starts again on its corpus for the time that is
# left, up to this many crashes per target.
max_crashes=10
failed=0
summary=()
for target in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$target
  artifacts=$build/fuzz-artifacts/$target
  log=$build/fuzz-logs/$target.log
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  cp -n "$fuzz_dir/corpus/$target"/* "$corpus"/ 2>/dev/null || true
  dict=()
  [ -f "$fuzz_dir/$target.dict" ] && dict=("-dict=$fuzz_dir/$target.dict")
  read -r -a options <<<"$(options_of "$target")"

  : >"$log"
  executions=0
  crashes=0
  end=$((SECONDS + seconds))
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
      echo "== $target failed (exit status $status):"
      grep -E -A40 '^==[0-9]+==|^check failed|ALARM|out-of-memory|deadly signal' "$run_log" | head -n 60 || true
      grep -E 'Test unit written to|^artifact_prefix' "$run_log" || true
    fi
    rm -f "$run_log"
  done
  if [ "$crashes" -gt 0 ]; then failed=1; fi
  summary+=("$(printf '%-20s %12d executions %4d crashes' "$target" "$executions" "$crashes")")
done

echo "fuzzing, $seconds s per target:"
printf '  %s\n' "${summary[@]}"
exit "$failed"
