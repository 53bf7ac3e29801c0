#!/usr/bin/env bash
# Shows that the fuzz targets find wrong results, not only crashes. For each
# of a list of deliberate faults, applies the fault to a copy of the sources,
# builds the fuzz target that should notice it there, and runs it from the
# committed corpus for at most 60 seconds (FUZZ_PROOF_SECONDS). A fault
# counts as found when the target stops with a failed check or another
# finding. Before the faults, the unchanged copy must pass every committed
# corpus. Prints one line per fault; exits non-zero when any fault went
# unnoticed, or when the text that a fault changes is no longer in the code
# (a fault that cannot be applied proves nothing). Needs what
# run_fuzzers.sh needs (clang and libFuzzer).
set -euo pipefail

limit=${FUZZ_PROOF_SECONDS:-60}
fuzz_dir=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$fuzz_dir/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sources as they stand, tracked or new, without build folders.
mkdir "$work/src"
(cd "$root" && git ls-files -co --exclude-standard -z | tar --null -T - -cf -) | tar -xf - -C "$work/src"
cmake -S "$work/src" -B "$work/build" -DCMAKE_CXX_COMPILER=clang++ -DRUROVI_FUZZ=ON -DRUROVI_WERROR=ON -DRUROVI_TESTS=OFF \
  -DRUROVI_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# shellcheck source=tests/fuzz/fuzz_targets.sh
source "$fuzz_dir/fuzz_targets.sh"
targets=("${fuzz_targets[@]}")
build_targets() { cmake --build "$work/build" --parallel 4 --target "$@" >/dev/null; }

build_targets "${targets[@]}"
for target in "${targets[@]}"; do
  if ! "$work/build/tests/fuzz/$target" -runs=0 "$fuzz_dir/corpus/$target" >"$work/control.log" 2>&1; then
    echo "the unchanged sources fail the corpus of $target:" >&2
    grep -E 'check failed|ERROR' "$work/control.log" >&2 || true
    exit 1
  fi
done
echo "unchanged sources: every committed corpus passes"

# name|target|file|text|replacement: the fault replaces the first `text`
# of `file` with `replacement`.
faults=(
  "Backspace at position 0 deletes nothing|line_editor_fuzz|console/line_editor.cpp|} else if (length > 0) {|} else if (length > 0 && false) {"
  "&H and &O numbers not read as 16-bit two's complement|number_entry_fuzz|console/number_entry.cpp|return static_cast<std::int16_t>(static_cast<std::uint16_t>(gathered));|return static_cast<std::int32_t>(gathered);"
  "ESC [ C decoded as Left|key_decoder_fuzz|console/keys.cpp|table['C'] = Plain(KeyId::Right);|table['C'] = Plain(KeyId::Left);"
  "the end of input at a prompt exits 0 instead of 62|program_fuzz|console/error_report.cpp|EndAfterError(ExitForError(error.number));|EndAfterError(error.number == 62 ? 0 : ExitForError(error.number));"
  "a plain text item keeps its trailing blanks|text_item_fuzz|console/prompted_input.cpp|while (last > position && entry[last - 1] == ' ') --last;|(void)last;"
  "the cursor not kept on a small terminal|terminal_fuzz|console/renderer.cpp|if (row > TerminalRows()) row = TerminalRows();|(void)0;"
  "the two cursor shapes swapped|terminal_fuzz|console/renderer.cpp|const int shape = ScreenModel().insertCursor ? 1 : 3;|const int shape = ScreenModel().insertCursor ? 3 : 1;"
  "BEL never written|terminal_fuzz|console/renderer.cpp|frame.append(static_cast<std::size_t>(changes.bells), '\\a');|(void)changes.bells;"
  "the shown copy not scrolled with the screen|terminal_fuzz|console/renderer.cpp|out.append(static_cast<std::size_t>(count), '\\n');|out.append(static_cast<std::size_t>(count), '\\n'); return;"
  "the scrolling region not reset at the end|terminal_fuzz|console/give_back_bytes.cpp|AppendText(out, at, \"\\x1b[r\");|AppendText(out, at, \"\");"
  "status 0 after output lost at the last write|failure_fuzz|console/console_session.cpp|return ReportLostOutput(error);|ReportLostOutput(error); return status;"
  "8 digits before the point still in fixed form|program_fuzz|console/number_format.cpp|const bool fixed = printed.point <= 7 &&|const bool fixed = printed.point <= 8 &&"
  "Right Alt not Alt on the named keys and F-keys|key_events_fuzz|console/windows_key_events.cpp|if (state & (kLeftAlt \| kRightAlt)) mods \|= ::kAlt;|if (state & kLeftAlt) mods \|= ::kAlt;"
  "the layer loop ends one layer early|program_fuzz|coils/multilayer_coil.cpp|Load(s.totalTurns) / Load(s.turnsPerLayer), Load(s.layerCount)|Load(s.totalTurns) / Load(s.turnsPerLayer), Load(s.layerCount) + Constant(1)"
  "the short coil's turns per layer rounded down|program_fuzz|coils/short_coil.cpp|Load(s.wireDiameter) + Constant(0.5f)); },|Load(s.wireDiameter)); },"
  "a closing quote left in a batch cell|batch_cells_fuzz|cli/batch_reader.cpp|            ++at;<LF>            break;|            break;"
  "the batch reader keeps a trailing tab|batch_cells_fuzz|cli/value_reading.cpp|(text.back() == ' ' \|\| text.back() == '\\t')|(text.back() == ' ')"
  "calc's numbers without the 0 before a leading point|calc_fuzz|cli/result_fields.cpp|if (shown[from] == '.') value.number[at++] = '0';|(void)from;"
  "the cursor shape 6 (a steady bar) not taken|terminal_answers_fuzz|console/terminal_answers.cpp|if (shape <= 6) toldShape = shape;|if (shape < 6) toldShape = shape;"
  "answers longer than 16 bytes not taken|terminal_answers_fuzz|console/terminal_answers.cpp|constexpr std::size_t kLongestAnswer = 48;|constexpr std::size_t kLongestAnswer = 16;"
  "one byte of the ISO-8859-1 glyphs wrong|charset_fuzz|console/code_page.cpp|glyphs.latin1[i] = OneByteOf(kGlyphs[i], Charset::Latin1);|glyphs.latin1[i] = i == 0x81 ? 'u' : OneByteOf(kGlyphs[i], Charset::Latin1);"
  "an overlong UTF-8 form accepted|charset_fuzz|console/utf8.cpp|if (lead == 0xE0) low = 0xA0;|(void)0;"
  "ties rounded to odd in the software extended format|extended_fuzz|console/soft_extended.h|rest > kHalf - (high & 1)|rest > kHalf - (~high & 1)"
  "PgUp ends the continue prompt's key wait|terminal_fuzz|console/key_input.cpp|const bool ctrl = (key.mods & kCtrl) != 0;|const bool ctrl = (key.mods & kCtrl) != 0; if (key.id == KeyId::PageUp) return 0;"
)

missed=0
for fault in "${faults[@]}"; do
  # A | inside a text is written \|, a line end <LF>.
  fault=${fault//\\|/$'\x01'}
  IFS='|' read -r name target file text replacement <<<"$fault"
  text=${text//$'\x01'/|}
  replacement=${replacement//$'\x01'/|}
  text=${text//<LF>/$'\n'}
  replacement=${replacement//<LF>/$'\n'}
  source_file=$work/src/$file
  cp "$source_file" "$work/original"
  FAULT_TEXT=$text FAULT_REPLACEMENT=$replacement python3 - "$source_file" <<'EOF'
import os, sys
path = sys.argv[1]
text, replacement = os.environ["FAULT_TEXT"], os.environ["FAULT_REPLACEMENT"]
source = open(path).read()
if text not in source:
    sys.exit(f"{path}: the text of the fault is not there: {text}")
open(path, "w").write(source.replace(text, replacement, 1))
EOF
  build_targets "$target"
  corpus=$work/corpus-$target
  rm -rf "$corpus" "$work/artifacts"
  mkdir -p "$corpus" "$work/artifacts"
  cp "$fuzz_dir/corpus/$target"/* "$corpus"/
  dict=()
  [ -f "$fuzz_dir/$target.dict" ] && dict=("-dict=$fuzz_dir/$target.dict")
  read -r -a options <<<"$(fuzz_options_of "$target")"
  start=$SECONDS
  status=0
  "$work/build/tests/fuzz/$target" "${options[@]}" "${dict[@]}" -max_total_time="$limit" \
    -artifact_prefix="$work/artifacts/" "$corpus" >"$work/run.log" 2>&1 || status=$?
  took=$((SECONDS - start))
  if [ "$status" -ne 0 ]; then
    finding=$(grep -m1 -E '^check failed|ERROR: libFuzzer|ERROR: AddressSanitizer|runtime error' "$work/run.log" | cut -c1-160)
    printf 'FOUND   %-54s by %-18s in %3d s: %s\n' "$name" "$target" "$took" "$finding"
  else
    printf 'MISSED  %-54s by %-18s in %3d s\n' "$name" "$target" "$took"
    missed=1
  fi
  cp "$work/original" "$source_file"
done
exit "$missed"
