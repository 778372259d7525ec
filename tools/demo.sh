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

section "A capital from the country table, to UTM (a Svalbard zone) and UPS"
"$ORVTERRA" countries svalbard
read -r lat lon < <("$ORVTERRA" countries svalbard | awk 'NR == 2 { print $(NF-2), $(NF-1) }')
echo "Longyearbyen, latitude $lat, longitude $lon:"
printf '  UTM  '
"$ORVTERRA" utm "$lat" "$lon"
printf '  UPS  '
"$ORVTERRA" ups "$lat" "$lon"

section "A datum shift: Ordnance Survey 1936 (183) to WGS 84 (269) in London"
"$ORVTERRA" datums | awk 'NR == 1 || $1 == 183 || $1 == 269'
"$ORVTERRA" datum --from 183 --to 269 51.5 -0.12 0

section "A batch through a pipe: one result line per input line, bad lines marked"
errors=$(mktemp)
status=0
printf '48.8583, 2.2945  # Paris\n-33.8688 151.2093\n# a comment\nnot a number\n85 10\n' |
    "$ORVTERRA" utm 2>"$errors" || status=$?
echo "-- standard error, exit status $status:"
cat "$errors"
rm -f "$errors"
