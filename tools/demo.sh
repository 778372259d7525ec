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

# The geographic database: a small database of world capitals, listed and exported as GeoJSON.
DEMO_DB=$(mktemp -d)
trap 'rm -rf "$DEMO_DB"' EXIT
cat > "$DEMO_DB/capitals.csv" <<'CSV'
name,lat,lon,alt,class
Amsterdam,52.3676,4.9041,-2,1
Athens,37.9838,23.7275,70,1
Bangkok,13.7563,100.5018,2,1
Beijing,39.9042,116.4074,44,1
Berlin,52.5200,13.4050,34,1
Bern,46.9480,7.4474,540,1
Brasília,-15.7939,-47.8828,1172,1
Buenos Aires,-34.6037,-58.3816,25,1
Cairo,30.0444,31.2357,23,1
Canberra,-35.2809,149.1300,578,1
Helsinki,60.1699,24.9384,17,1
Lima,-12.0464,-77.0428,154,1
Lisbon,38.7223,-9.1393,2,1
London,51.5074,-0.1278,11,1
Madrid,40.4168,-3.7038,657,1
Mexico City,19.4326,-99.1332,2240,1
Nairobi,-1.2921,36.8219,1795,1
New Delhi,28.6139,77.2090,216,1
Ottawa,45.4215,-75.6972,70,1
Paris,48.8566,2.3522,35,1
Reykjavík,64.1466,-21.9426,0,1
Rome,41.9028,12.4964,21,1
Santiago,-33.4489,-70.6693,570,1
Tokyo,35.6762,139.6503,40,1
Vienna,48.2082,16.3738,171,1
"Washington, D.C.",38.9072,-77.0369,125,1
Wellington,-41.2865,174.7762,0,1
CSV

section "A database of world capitals"
"$ORVTERRA" db create "$DEMO_DB/capitals" --description "World capitals"
"$ORVTERRA" db import "$DEMO_DB/capitals" "$DEMO_DB/capitals.csv"
"$ORVTERRA" db add-town "$DEMO_DB/capitals" "Kathmandu" 27.7172 85.3240 --alt 1400 --class 1
"$ORVTERRA" db info "$DEMO_DB/capitals"

section "Capitals, and one of them by name"
"$ORVTERRA" db list "$DEMO_DB/capitals" | head -n 8
"$ORVTERRA" db list "$DEMO_DB/capitals" --name "reykjavík"

section "Exported as GeoJSON (the first two features)"
"$ORVTERRA" db export "$DEMO_DB/capitals" "$DEMO_DB/capitals.geojson"
head -n 3 "$DEMO_DB/capitals.geojson"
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
section "A calibrated map rendered to PNG"
OUT_DIR="$BUILD/demo-output"
mkdir -p "$OUT_DIR"
"$ORVTERRA" demo-map -o "$OUT_DIR/demo-map.png"
echo "Open $OUT_DIR/demo-map.png to see it."
