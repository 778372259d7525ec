#!/usr/bin/env bash
# Times the batch mode of orvterra utm on one million lines through a pipe and, when PROJ's cs2cs
# is installed (./run bench installs it), cs2cs doing the same conversions, and prints the ratio.
# Usage: bench/batch_utm.sh [BUILD_DIR]
set -euo pipefail
BUILD=${1:-build}
ORVTERRA="$BUILD/tools/orvterra/orvterra"
LINES=1000000
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Positions inside zone 32 (latitudes 0..84, longitudes 6..12), since cs2cs works in one zone:
# "lat lon" for orvterra, "lon lat" for cs2cs.
awk -v n="$LINES" 'BEGIN { srand(1); for (i = 0; i < n; i++)
    printf "%.6f %.6f\n", rand() * 84, 6 + rand() * 6 }' >"$WORK/latlon.txt"
awk '{ print $2, $1 }' "$WORK/latlon.txt" >"$WORK/lonlat.txt"

# Seconds of wall-clock time of a pipeline, best of three runs.
best_of_three() {
    local best="" t
    for _ in 1 2 3; do
        t=$( { TIMEFORMAT=%R; time bash -c "$1" >/dev/null; } 2>&1 )
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}

ours=$(best_of_three "cat '$WORK/latlon.txt' | '$ORVTERRA' utm")
printf 'orvterra utm: %d lines through a pipe in %s s\n' "$LINES" "$ours"
if command -v cs2cs >/dev/null; then
    theirs=$(best_of_three "cat '$WORK/lonlat.txt' | cs2cs -f %.3f +proj=longlat +datum=WGS84 \
        +to +proj=utm +zone=32 +datum=WGS84")
    printf 'cs2cs (UTM zone 32): %d lines through a pipe in %s s\n' "$LINES" "$theirs"
    awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "cs2cs / orvterra: %.1f\n", a / b }'
else
    echo "cs2cs is not installed; no comparison"
fi
