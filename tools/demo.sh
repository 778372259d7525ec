#!/usr/bin/env bash
# A short tour of the command-line tool: ./run demo calls this with the build folder.
set -euo pipefail
BUILD=${1:-build}
ORVTERRA="$BUILD/tools/orvterra/orvterra"

section() { printf '\n== %s\n' "$*"; }

section "orvterra --version"
"$ORVTERRA" --version

section "The catalogue of reference ellipsoids"
"$ORVTERRA" ellipsoids

section "Derived figures"
"$ORVTERRA" ellipsoids | awk 'NR > 1 && ($2 == "gelWGS84" || $2 == "gelGRS80" || $2 == "gelInt24") {
    printf "%-10s 1/f = %s   e^2 = %s\n", $2, $(NF-1), $NF }'

section "A calibrated map rendered to PNG"
OUT_DIR="$BUILD/demo-output"
mkdir -p "$OUT_DIR"
"$ORVTERRA" demo-map -o "$OUT_DIR/demo-map.png"
echo "Open $OUT_DIR/demo-map.png to see it."
