#!/usr/bin/env bash
# Prints the page's figures (bench/page_bench.js): needs the web preset's page,
# the default build's rurovi, node with the page's packages and chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
NODE_PATH=$PWD/web/node_modules exec node bench/page_bench.js
