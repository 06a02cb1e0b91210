#!/usr/bin/env bash
# The 10,000-label bench: tervona-cli batch against zint's own batch mode on
# the same values, side by side in one run, from each source (serial, text
# file, workbook); label pictures as JPEG and A4 sheet pictures; the run with
# --verify against without; then the memory of a run of 10,000 against one of
# about 100,000 items for each source, and the run started from the window.
#   scripts/bench-batch.sh [ROUNDS]      (default 3; times are medians)
#   scripts/bench-batch.sh ROUNDS verify (only: the run with --verify against without)
#   scripts/bench-batch.sh ROUNDS verify-pdf417 (only: the same for 1,000 PDF417 labels)
# With BENCH_BASELINE=DIR (the build/bin of an earlier build), the JPEG, A4
# and serial runs of that build are timed in the same rounds.
# Needs the programs built (scripts/build.sh tervona-cli tervona-bench-window),
# the zint command (Debian package zint) and python3 (writes the workbooks).
# Writes into $TMPDIR (or /tmp). Processor time is user + system time.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-3}"
bin="$PWD/build/bin"
baseline="${BENCH_BASELINE:-}"
command -v zint >/dev/null || { echo "bench-batch: the zint command is missing (apt-get install zint)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The runs keep their journal here, not in the journal of build/bin.
export TERVONA_JOURNAL_DIR="$work"

# ABC0000000000001 onwards: the serial's values, as lines of a text file and
# as rows of a workbook (content, then the same as picture name).
values() { for ((i = 1; i <= $1; i++)); do printf 'ABC%013d\n' "$i"; done; }
workbook() { python3 scripts/bench_xlsx.py "$1" "$2"; }
# The --verify comparisons alone need none of them.
case "${2:-}" in
  verify | verify-pdf417) ;;
  *)
    values 10000 > "$work/10000.txt"
    values 100000 > "$work/100000.txt"
    workbook 10000 "$work/10000.xlsx"
    workbook 100000 "$work/100000.xlsx"
    ;;
esac

# Runs a command in a fresh empty folder; prints "seconds max-RSS-KB
# processor-seconds" and checks that it wrote the expected number of files.
run() {
  local expected="$1"; shift
  rm -rf "$work/out" && mkdir "$work/out"
  (cd "$work/out" && /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$@" >/dev/null 2>"$work/stderr") \
    || { cat "$work/stderr" >&2; exit 1; }
  local files
  files=$(find "$work/out" -type f | wc -l)
  [ "$files" -eq "$expected" ] || { echo "bench-batch: $files files instead of $expected: $*" >&2; exit 1; }
  awk '{ printf "%s %s %.2f\n", $1, $2, $3 + $4 }' "$work/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The median seconds of the rounds of one command writing COUNT files.
median_run_of() {
  local count="$1"; shift
  for ((r = 1; r <= rounds; r++)); do run "$count" "$@" | cut -d' ' -f1; done | median
}
median_run() { median_run_of 10000 "$@"; }

# Every label of COUNT read back before it is written, against the same run
# without; further arguments go to both runs.
verify_ratio() {
  local count="$1" t_plain t_checked; shift
  t_plain=$(median_run_of "$count" "$bin/tervona-cli" batch --serial ABC0000000000001 --qty "$count" --out-dir . "$@")
  t_checked=$(median_run_of "$count" "$bin/tervona-cli" batch --serial ABC0000000000001 --qty "$count" --out-dir . \
    --verify "$@")
  awk -v n="$count" -v p="$t_plain" -v c="$t_checked" 'BEGIN {
    printf "%d labels: without --verify %.2f s (%.0f files/s), with %.2f s (%.0f files/s): %.2f of the throughput\n",
           n, p, n / p, c, n / c, p / c }'
}
if [ "${2:-}" = verify ]; then
  verify_ratio 10000
  exit 0
fi
if [ "${2:-}" = verify-pdf417 ]; then
  verify_ratio 1000 --set cb_codetype=11
  exit 0
fi

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
zint_run() { run 10000 zint -b 58 --scale=4 --quietzones --batch --filetype=PNG -i "$work/10000.txt"; }
declare -A source=(
  [serial]="--serial ABC0000000000001 --qty 10000"
  [text]="--text-file $work/10000.txt"
  [workbook]="--workbook $work/10000.xlsx"
)
# Runs of one kind record "seconds processor-seconds" a line per round in $work/NAME.
record() { local name="$1" expected="$2"; shift 2; run "$expected" "$@" | awk '{ print $1, $3 }' >> "$work/$name"; }
sheets=$(( (10000 + 99) / 100 ))  # the default A4 sheet holds 100 labels
for ((r = 1; r <= rounds; r++)); do
  for s in serial text workbook; do
    zint_run | awk '{ print $1, $3 }' >> "$work/zint-$s"
    # shellcheck disable=SC2086
    record "ours-$s" 10000 "$bin/tervona-cli" batch ${source[$s]} --out-dir .
  done
  record jpeg 10000 "$bin/tervona-cli" batch --serial ABC0000000000001 --qty 10000 --out-dir . --set cb_pic_type=0
  record a4 "$sheets" "$bin/tervona-cli" batch --serial ABC0000000000001 --qty 10000 --out-dir . --set cb_a4=1
  if [ -n "$baseline" ]; then
    record base-serial 10000 "$baseline/tervona-cli" batch --serial ABC0000000000001 --qty 10000 --out-dir .
    record base-jpeg 10000 "$baseline/tervona-cli" batch --serial ABC0000000000001 --qty 10000 --out-dir . --set cb_pic_type=0
    record base-a4 "$sheets" "$baseline/tervona-cli" batch --serial ABC0000000000001 --qty 10000 --out-dir . --set cb_a4=1
  fi
done
# "seconds processor-seconds", the medians of one kind's rounds.
medians() { echo "$(cut -d' ' -f1 "$work/$1" | median) $(cut -d' ' -f2 "$work/$1" | median)"; }
for s in serial text workbook; do
  read -r o oc <<< "$(medians "ours-$s")"
  read -r z zc <<< "$(medians "zint-$s")"
  awk -v s="$s" -v o="$o" -v oc="$oc" -v z="$z" -v zc="$zc" 'BEGIN {
    printf "10000 labels, %s: tervona-cli %.2f s (%.0f files/s), zint %.2f s (%.0f files/s): %.2fx zint; processor %.3f ms a label, zint %.3f ms a file: %.2fx zint\n",
           s, o, 10000 / o, z, 10000 / z, z / o, 1000 * oc / 10000, 1000 * zc / 10000, oc / zc }'
done
for kind in jpeg a4 base-serial base-jpeg base-a4; do
  [ -f "$work/$kind" ] || continue
  read -r t c <<< "$(medians "$kind")"
  awk -v k="$kind" -v t="$t" -v c="$c" 'BEGIN {
    printf "10000 labels, %s: %.2f s (%.0f labels/s), processor %.3f ms a label\n", k, t, 10000 / t, 1000 * c / 10000 }'
done
verify_ratio 10000

# The serial counts at most 99,999; the text file and the workbook hold
# 100,000 items, read a line or a row at a time.
rss() { awk -v what="$1" -v a="$2" -v b="$3" 'BEGIN {
  printf "max RSS, %s: 10000 labels %d KB, the longer run %d KB (%+.1f%%)\n", what, a, b, 100 * (b - a) / a }'; }
rss "serial 10000 / 99999" \
  "$(run 10000 "$bin/tervona-cli" batch --serial ABC0000000000001 --qty 10000 --out-dir . | cut -d' ' -f2)" \
  "$(run 99999 "$bin/tervona-cli" batch --serial ABC0000000000001 --qty 99999 --out-dir . | cut -d' ' -f2)"
rss "text file 10000 / 100000 lines" \
  "$(run 10000 "$bin/tervona-cli" batch --text-file "$work/10000.txt" --out-dir . | cut -d' ' -f2)" \
  "$(run 100000 "$bin/tervona-cli" batch --text-file "$work/100000.txt" --out-dir . | cut -d' ' -f2)"
rss "workbook 10000 / 100000 rows" \
  "$(run 10000 "$bin/tervona-cli" batch --workbook "$work/10000.xlsx" --out-dir . | cut -d' ' -f2)" \
  "$(run 100000 "$bin/tervona-cli" batch --workbook "$work/100000.xlsx" --out-dir . | cut -d' ' -f2)"

rm -rf "$work/out" && mkdir "$work/out"
window=$(/usr/bin/time -f '%M' -o "$work/window-rss" "$bin/tervona-bench-window" 10000 "$work/out" 2>/dev/null)
w_seconds=$(echo "$window" | awk '{ print $2 }')
w_files=$(echo "$window" | awk '{ print $4 }')
[ "$w_files" -eq 10000 ] || { echo "bench-batch: the window wrote $w_files files" >&2; exit 1; }
read -r c_seconds c_rss _ <<< "$(run 10000 "$bin/tervona-cli" batch --serial ABC0000000000001 --qty 10000 --out-dir .)"
awk -v w="$w_seconds" -v c="$c_seconds" -v wr="$(cat "$work/window-rss")" -v cr="$c_rss" 'BEGIN {
  printf "window run %.2f s, command line %.2f s: %.2fx; max RSS %d KB against %d KB: %.2fx\n", w, c, w / c, wr, cr, wr / cr }'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
