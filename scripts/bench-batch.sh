#!/usr/bin/env bash
# The 10,000-label bench: tervona-cli batch against zint's own batch mode on
# the same values, side by side in one run; then the memory of a run of
# 10,000 against one of 100,000 labels, and the run started from the window.
#   scripts/bench-batch.sh [ROUNDS]      (default 3; times are medians)
#   scripts/bench-batch.sh ROUNDS verify (only: the run with --verify against without)
# Needs the programs built (scripts/build.sh tervona-cli tervona-bench-window)
# and the zint command (Debian package zint). Writes into $TMPDIR (or /tmp).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-3}"
bin="$PWD/build/bin"
command -v zint >/dev/null || { echo "bench-batch: the zint command is missing (apt-get install zint)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# ABC0000000000001 onwards: the serial's values, as lines of a text file.
values() { for ((i = 1; i <= $1; i++)); do printf 'ABC%013d\n' "$i"; done; }
values 10000 > "$work/10000.txt"
values 100000 > "$work/100000.txt"

# Runs a command in a fresh empty folder; prints "seconds max-RSS-KB" and
# checks that it wrote the expected number of files.
run() {
  local expected="$1"; shift
  rm -rf "$work/out" && mkdir "$work/out"
  (cd "$work/out" && /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr") \
    || { cat "$work/stderr" >&2; exit 1; }
  local files
  files=$(find "$work/out" -type f | wc -l)
  [ "$files" -eq "$expected" ] || { echo "bench-batch: $files files instead of $expected: $*" >&2; exit 1; }
  cat "$work/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Every label read back before it is written, against the same run without.
if [ "${2:-}" = verify ]; then
  # The median seconds of the rounds of one command writing 10,000 files.
  median_run() { for ((r = 1; r <= rounds; r++)); do run 10000 "$@" | cut -d' ' -f1; done | median; }
  t_plain=$(median_run "$bin/tervona-cli" batch --serial ABC0000000000001 --qty 10000 --out-dir .)
  t_checked=$(median_run "$bin/tervona-cli" batch --serial ABC0000000000001 --qty 10000 --out-dir . --verify)
  awk -v p="$t_plain" -v c="$t_checked" 'BEGIN {
    printf "10000 labels: without --verify %.2f s (%.0f files/s), with %.2f s (%.0f files/s): %.2f of the throughput\n",
           p, 10000 / p, c, 10000 / c, p / c }'
  exit 0
fi

ours=() theirs=()
for ((r = 1; r <= rounds; r++)); do
  theirs+=("$(run 10000 zint -b 58 --scale=4 --quietzones --batch --filetype=PNG -i "$work/10000.txt" | cut -d' ' -f1)")
  ours+=("$(run 10000 "$bin/tervona-cli" batch --serial ABC0000000000001 --qty 10000 --out-dir . | cut -d' ' -f1)")
done
t_ours=$(printf '%s\n' "${ours[@]}" | median)
t_zint=$(printf '%s\n' "${theirs[@]}" | median)
awk -v o="$t_ours" -v z="$t_zint" 'BEGIN {
  printf "10000 labels: tervona-cli %.2f s (%.0f files/s), zint %.2f s (%.0f files/s): %.2fx zint\n",
         o, 10000 / o, z, 10000 / z, z / o }'

# The serial counts at most 99,999; the text file holds 100,000 lines, kept as
# the file's bytes and decoded a line at a time.
rss() { awk -v what="$1" -v a="$2" -v b="$3" 'BEGIN {
  printf "max RSS, %s: 10000 labels %d KB, the longer run %d KB (%+.1f%%)\n", what, a, b, 100 * (b - a) / a }'; }
rss "serial 10000 / 99999" \
  "$(run 10000 "$bin/tervona-cli" batch --serial ABC0000000000001 --qty 10000 --out-dir . | cut -d' ' -f2)" \
  "$(run 99999 "$bin/tervona-cli" batch --serial ABC0000000000001 --qty 99999 --out-dir . | cut -d' ' -f2)"
rss "text file 10000 / 100000 lines" \
  "$(run 10000 "$bin/tervona-cli" batch --text-file "$work/10000.txt" --out-dir . | cut -d' ' -f2)" \
  "$(run 100000 "$bin/tervona-cli" batch --text-file "$work/100000.txt" --out-dir . | cut -d' ' -f2)"

rm -rf "$work/out" && mkdir "$work/out"
window=$("$bin/tervona-bench-window" 10000 "$work/out" 2>/dev/null)
w_seconds=$(echo "$window" | awk '{ print $2 }')
w_files=$(echo "$window" | awk '{ print $4 }')
[ "$w_files" -eq 10000 ] || { echo "bench-batch: the window wrote $w_files files" >&2; exit 1; }
c_seconds=$(run 10000 "$bin/tervona-cli" batch --serial ABC0000000000001 --qty 10000 --out-dir . | cut -d' ' -f1)
awk -v w="$w_seconds" -v c="$c_seconds" 'BEGIN {
  printf "window run %.2f s, command line %.2f s: %.2fx\n", w, c, w / c }'
