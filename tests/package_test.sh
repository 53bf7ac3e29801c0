#!/usr/bin/env bash
# Builds the Debian package and checks it as a distribution would: its control
# fields, its documentation, a stripped binary and lintian's verdict; then
# unpacks it into a scratch root and runs the installed program. A build for
# another processor (its toolchain file in the build's cache) is packaged
# for that processor's architecture, and its program runs under the
# emulator given after the folders.
# Usage: package_test.sh <build folder> <source folder> [emulator command...]
set -euo pipefail
build=$1
source=$2
shift 2
emulator=("$@")
toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
cross=()
[ -z "$toolchain" ] || cross=("-DCMAKE_TOOLCHAIN_FILE=$toolchain")
# 77: ctest reports the test skipped, with this reason in its output.
for tool in dpkg-deb dpkg-shlibdeps dpkg-buildflags lintian readelf gzip file; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "package test failed: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log"
  fail "cpack could not build the package"
}
deb=$(ls "$scratch"/package/*.deb)
field() { dpkg-deb -f "$deb" "$1"; }
dpkg-deb -I "$deb"

# The control fields.
# The architecture is the program's processor.
machine=$(readelf -h "$build/rurovi" | sed -n 's/^ *Machine: *//p')
case "$machine" in
  *X86-64) expected=amd64 ;;
  AArch64) expected=arm64 ;;
  RISC-V) expected=riscv64 ;;
  *) fail "a program for an unknown machine: $machine" ;;
esac
[ "$(field Architecture)" = "$expected" ] || fail "architecture $(field Architecture) for a program of $machine"
version=$(field Version)
[ -n "$version" ] || fail "no version"
depends=$(field Depends)
grep -Eq '(^|, )libc6 \(>= [0-9]+\.[0-9]+\)' <<<"$depends" || fail "no versioned libc6 dependency: '$depends'"
# The C library alone: the mathematical library's pages would add a third to
# the memory of every start. A build under the sanitizers links their
# run-time libraries, and those link it.
needed=$(readelf -d "$build/rurovi" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
sanitized=$(sed -n 's/^RUROVI_SANITIZE:BOOL=//p' "$build/CMakeCache.txt")
case "${sanitized^^}" in
  ON | 1 | TRUE | YES | Y) ;;
  *) if grep -q 'libm\.' <<<"$needed"; then fail "the program links the mathematical library: $needed"; fi ;;
esac
maintainer=$(field Maintainer)
configured=$(sed -n 's/^RUROVI_PACKAGE_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
[ "$maintainer" = "$configured" ] || fail "maintainer '$maintainer', configured '$configured'"
if grep -q localhost <<<"$maintainer"; then fail "maintainer on localhost: $maintainer"; fi
description=$(field Description)
[ "$(head -n 1 <<<"$description")" = "winding data for air-core coils" ] || fail "synopsis: $description"
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "no extended description: $description"
grep -q "rurovi calc" <<<"$description" || fail "the description does not tell of calc: $description"

# A packager's maintainer reaches the package's configuration.
cmake -S "$source" -B "$scratch/packager" "${cross[@]}" -DRUROVI_TESTS=OFF -DRUROVI_BENCH=OFF \
  "-DRUROVI_PACKAGE_MAINTAINER=Jane Packager <jane@packagers.example.org>" >/dev/null
grep -q 'CPACK_DEBIAN_PACKAGE_MAINTAINER "Jane Packager <jane@packagers.example.org>"' \
  "$scratch/packager/CPackConfig.cmake" || fail "RUROVI_PACKAGE_MAINTAINER does not set the maintainer"

# The files.
root=$scratch/root
dpkg -x "$deb" "$root"
doc=$root/usr/share/doc/rurovi
test -x "$root/usr/bin/rurovi" || fail "no program"
test ! -e "$root/usr/share/man/man1/rurovi.1" || fail "the manual page is not compressed"
gzip -t "$root/usr/share/man/man1/rurovi.1.gz" || fail "the manual page is no gzip file"
zcat "$root/usr/share/man/man1/rurovi.1.gz" | grep -q "^\.TH RUROVI 1 .*\"rurovi $version\"" ||
  fail "the manual page does not name version $version"
gzip -t "$doc/changelog.gz" || fail "the changelog is no gzip file"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^rurovi ($version) " || fail "the changelog's latest entry is not $version"
zcat "$doc/changelog.gz" | grep -q "rurovi calc" || fail "the changelog does not tell of calc"
head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not machine-readable"
grep -q '^License: Expat$' "$doc/copyright" || fail "the copyright file names no licence"
# The licence's terms, as the copyright file holds them.
diff <(sed -n '/^Permission/,$p' "$source/LICENSE") \
  <(sed -n '/^ Permission/,$p' "$doc/copyright" | sed 's/^ //; s/^\.$//') ||
  fail "the copyright file does not hold the licence's terms"
sections=$(readelf -S -W "$root/usr/bin/rurovi")
if grep -Eq '\.symtab|\.debug_|\.comment' <<<"$sections"; then fail "the binary is not stripped"; fi

# lintian: no error and no warning.
lintian --display-info --fail-on error,warning "$deb" || fail "lintian"

# A distribution build, as Debian's rules would make it: the flags of
# dpkg-buildflags with every hardening feature asked for (on Debian 12 its
# LDFLAGS hold -z relro only, and -z now comes with hardening=+all), and the
# preprocessor's flags in CXXFLAGS, since CMake does not read CPPFLAGS: that
# is how -D_FORTIFY_SOURCE=2 reaches the compiler. Its package loses the tags
# hardening-no-bindnow and hardening-no-fortify-functions.
distribution=$scratch/distribution
(
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  # The flags for the package's architecture.
  export DEB_HOST_ARCH=$expected
  CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
    cmake -S "$source" -B "$distribution" "${cross[@]}" -DCMAKE_BUILD_TYPE=None -DRUROVI_TESTS=OFF -DRUROVI_BENCH=OFF >/dev/null
  cmake --build "$distribution" --parallel 4 --target rurovi >/dev/null
  cd "$distribution" && cpack -G DEB -B "$distribution/package" >/dev/null
) || fail "the distribution build failed"
compiles=$(grep -c '"command":' "$distribution/compile_commands.json")
fortified=$(grep '"command":' "$distribution/compile_commands.json" | grep -c -- '-D_FORTIFY_SOURCE=2')
[ "$compiles" -gt 0 ] && [ "$fortified" -eq "$compiles" ] ||
  fail "_FORTIFY_SOURCE reaches $fortified of the distribution build's $compiles compiles"
readelf -d "$distribution/rurovi" | grep -Eq '\(BIND_NOW\)|\(FLAGS\).*NOW' ||
  fail "the distribution build is not linked with -z now"
objdump -T "$distribution/rurovi" | grep -q '__[a-z]*_chk' ||
  fail "the distribution build calls no fortified function"
distribution_tags=$(lintian --display-info "$distribution"/package/*.deb) || fail "lintian on the distribution build"
for tag in hardening-no-bindnow hardening-no-fortify-functions; do
  if grep -q "$tag" <<<"$distribution_tags"; then fail "the distribution build's package still has $tag"; fi
done

# The installed program runs.
[ "$("${emulator[@]}" "$root/usr/bin/rurovi" --version)" = "rurovi $version" ] || fail "--version is not $version"
out=$(printf '3\n100\n2\n1\n0.5\n\n0\n' | "${emulator[@]}" "$root/usr/bin/rurovi")
grep -q " Numero di spire totali  69 " <<<"$out" || fail "the installed program computes wrong"
grep -q " Numero  3  strati da  20  spire + le restanti." <<<"$out" || fail "the installed program computes wrong"
echo "package sound, installs and runs"
