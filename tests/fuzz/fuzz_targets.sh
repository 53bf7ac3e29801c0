# The fuzz targets and the options every run of them takes, for the scripts
# that run them (sourced, not run).

# shellcheck disable=SC2034  # used by the scripts that source this file
fuzz_targets=(number_entry_fuzz text_item_fuzz line_editor_fuzz key_decoder_fuzz program_fuzz terminal_fuzz
  failure_fuzz key_events_fuzz terminal_answers_fuzz charset_fuzz batch_cells_fuzz calc_fuzz extended_fuzz)

# The longest input of each target. A run of one input that takes more than
# ten seconds is a hang, and a finding like a crash.
fuzz_options_of() {
  case $1 in
    number_entry_fuzz | text_item_fuzz) echo "-max_len=255 -timeout=10" ;;
    line_editor_fuzz) echo "-max_len=4096 -timeout=10" ;;
    key_decoder_fuzz | key_events_fuzz | terminal_answers_fuzz | charset_fuzz | batch_cells_fuzz) echo "-max_len=1024 -timeout=10" ;;
    program_fuzz | terminal_fuzz | failure_fuzz | calc_fuzz) echo "-max_len=256 -timeout=10" ;;
    extended_fuzz) echo "-max_len=2100 -timeout=10" ;;
  esac
}
