#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and runs the
# installed program on a stream session.
set -euo pipefail
build=$1
# 77: ctest reports the test skipped, with this reason in its output.
command -v dpkg-deb >/dev/null || { echo "skipped: dpkg-deb is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null)
deb=$(ls "$scratch"/package/*.deb)
dpkg -x "$deb" "$scratch/root"
test -x "$scratch/root/usr/bin/rurovi"
test -f "$scratch/root/usr/share/man/man1/rurovi.1"
out=$(printf '3\n100\n2\n1\n0.5\n\n0\n' | "$scratch/root/usr/bin/rurovi")
grep -q " Numero di spire totali  69 " <<<"$out"
grep -q " Numero  3  strati da  20  spire + le restanti." <<<"$out"
echo "package installs and runs"
