#!/usr/bin/env bash
# Runs one of the page's tests (tests/web/*_test.js) in headless Chromium with
# node's test runner. It needs node, the page's node packages (`npm ci` in
# web/), chromium and the web preset's page; without any of them it says so
# and exits 77, the status of a skipped test.
# Usage: run_page_test.sh NAME_test.js
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
command -v node >/dev/null || { echo "skipped: node is not installed"; exit 77; }
[ -f "$root/web/node_modules/puppeteer-core/package.json" ] ||
  { echo "skipped: the page's node packages are not installed (npm ci in web/)"; exit 77; }
NODE_PATH="$root/web/node_modules" exec node --test "$here/$1"
