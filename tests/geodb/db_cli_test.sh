#!/usr/bin/env bash
# The "orvterra db" commands end to end: create, import with bad lines, add, list, delete, info,
# export and gc, checking their output and exit status. Usage: db_cli_test.sh ORVTERRA
set -uo pipefail
ORVTERRA=$(realpath "$1")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
failures=0

check() { # DESCRIPTION EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        printf 'FAILED: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}
contains() { # DESCRIPTION NEEDLE HAYSTACK
    case "$3" in *"$2"*) ;; *) printf 'FAILED: %s\n  missing: %s\n  in: %s\n' "$1" "$2" "$3"
        failures=$((failures + 1)) ;; esac
}

out=$("$ORVTERRA" db create caps --description "Capitals"); check "create" "Created database caps" "$out"
"$ORVTERRA" db create caps 2>err.txt; check "create twice fails" 2 $?
contains "create twice message" 'A database already exists at "caps"' "$(cat err.txt)"

printf 'name,lat,lon,alt,class\r\nVienna,48.2082,16.3738,171,1\r\n"Washington, D.C.",38.9072,-77.0369\r\nNowhere,95,0\r\n\r\n# comment\r\nZ\xc3\xbcrich,47.37,8.54,,3\r\nonly,two\r\n' > towns.csv
out=$("$ORVTERRA" db import caps towns.csv 2>err.txt); check "import with bad lines" 1 $?
check "import summary" "Imported 3 towns (entries 1 to 3), skipped 2 bad lines" "$out"
contains "bad latitude reported with its line" 'towns.csv:4: bad latitude "95"' "$(cat err.txt)"
contains "bad field count reported with its line" 'towns.csv:8: expected name,lat,lon' "$(cat err.txt)"

out=$("$ORVTERRA" db add-town caps Bern 46.948 7.447 --alt 540 --class 2)
check "add-town" "Added entry 4 (ItemId 4): Bern at 46.94800° N, 7.44700° E" "$out"
"$ORVTERRA" db add-town caps Pole 91 0 2>/dev/null; check "add-town refuses latitude 91" 105 $?

out=$("$ORVTERRA" db list caps --name "ZÜRICH" | tail -n +2 | tr -s ' ')
check "list by name" " 3 3 Town 3 Zürich 47.3700° N 8.5400° E" "$out"
"$ORVTERRA" db list caps --kind River >/dev/null; check "list of a kind with no items" 1 $?
"$ORVTERRA" db list caps --kind Volcano 2>err.txt; check "list of an unknown kind" 2 $?
contains "unknown kind message" 'Unknown item kind "Volcano"' "$(cat err.txt)"

out=$("$ORVTERRA" db delete caps 1)
contains "delete names the moved entry" 'Entry 4 (ItemId 4, "Bern") is now entry 1' "$out"
"$ORVTERRA" db delete caps 9 2>err.txt; check "delete outside the entries" 2 $?

out=$("$ORVTERRA" db info caps)
contains "info description" "Description  Capitals" "$out"
contains "info highest id" "Highest ID   4" "$out"
contains "info town count" "Town       3" "$out"
contains "info summary size" "caps.orvgds                       360 bytes" "$out"

out=$("$ORVTERRA" db export caps caps.geojson); check "export" "Wrote 3 features to caps.geojson" "$out"
contains "GeoJSON point" '"geometry":{"type":"Point","coordinates":[7.447,46.948]}' "$(cat caps.geojson)"

out=$("$ORVTERRA" db gc caps); check "gc" "Data file: 260 -> 260 bytes (0 bytes removed)" "$out"
"$ORVTERRA" db info absent 2>err.txt; check "info of a missing database" 2 $?
check "no files created for a missing database" "" "$(ls absent.* 2>/dev/null)"

[ "$failures" -eq 0 ] && echo "all db command checks passed"
exit "$failures"
