#!/usr/bin/env bash
# Builds the Windows program's archive in the windows preset's build folder
# and checks it: rurovi-<version>-win64.zip holding, in this order, the
# read-me for Windows, rurovi.exe, the manual as plain text and the licence,
# every text with CR LF line ends, and a rurovi.exe that needs no library
# beside it (only the system's own DLLs).
# Usage: windows_package_test.sh <windows build folder> <version>
set -euo pipefail
build=$1
version=$2
# 77: ctest reports the test skipped, with this reason in its output.
[ -f "$build/rurovi.exe" ] || { echo "skipped: $build/rurovi.exe is not built (the windows preset)"; exit 77; }
for tool in cpack unzip x86_64-w64-mingw32-objdump; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "windows package test failed: $*" >&2
  exit 1
}

(cd "$build" && cpack -G ZIP -B "$scratch/package" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log"
  fail "cpack could not build the archive"
}
zip="$scratch/package/rurovi-$version-win64.zip"
[ -f "$zip" ] || fail "no rurovi-$version-win64.zip: $(ls "$scratch/package")"
# The read-me first: the entry that a listing of the archive shows first.
listing=$(unzip -Z1 "$zip" | tr '\n' ' ')
[ "$listing" = "README.txt rurovi.exe rurovi.txt LICENSE.txt " ] || fail "the archive holds: $listing"

unzip -q "$zip" -d "$scratch/unpacked"
grep -q "winding data for air-core coils" "$scratch/unpacked/rurovi.txt" || fail "rurovi.txt is not the manual"
if grep -q $'\b' "$scratch/unpacked/rurovi.txt"; then fail "rurovi.txt holds overstruck characters"; fi
grep -q "MIT License" "$scratch/unpacked/LICENSE.txt" || fail "LICENSE.txt is not the licence"
readme=$scratch/unpacked/README.txt
for part in "rurovi $version for Windows" "First steps" "Extract All" "Windows Terminal, PowerShell or the Command Prompt" \
  '.\rurovi.exe' "rurovi.exe calc shape1 --inductance 10 --diameter 1" "rurovi.exe calc --batch" "rurovi.txt"; do
  grep -qF -- "$part" "$readme" || fail "README.txt does not tell: $part"
done
if grep -q '^#\|```' "$readme"; then fail "README.txt is markdown, not the read-me for Windows"; fi

# Every line of every text ends in CR LF, the last one too: no LF alone.
for text in README.txt rurovi.txt LICENSE.txt; do
  file=$scratch/unpacked/$text
  lines=$(tr -cd '\n' <"$file" | wc -c)
  crlf=$(grep -c $'\r$' "$file" || true)
  [ "$lines" -gt 10 ] && [ "$crlf" -eq "$lines" ] || fail "$text: $crlf of its $lines lines end in CR LF"
  [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "$text does not end in CR LF"
  if grep -q $'\r.' "$file"; then fail "$text holds a CR that ends no line"; fi
done

# Only the system's DLLs: no libstdc++, libgcc or winpthread beside the program.
dlls=$(x86_64-w64-mingw32-objdump -p "$scratch/unpacked/rurovi.exe" | sed -n 's/^\s*DLL Name: //p' | sort | tr '\n' ' ')
echo "rurovi.exe imports: $dlls"
for dll in $dlls; do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll) ;;
    *) fail "rurovi.exe needs $dll beside it" ;;
  esac
done
# Stripped: no symbol table left in the packaged program.
if x86_64-w64-mingw32-objdump -t "$scratch/unpacked/rurovi.exe" | grep -q 'RunCalculator'; then
  fail "the packaged rurovi.exe is not stripped"
fi
echo "windows package: $listing"
