#!/usr/bin/env bash
# Printing in the printer's own language against CUPS's own Zebra ZPL driver,
# side by side in one run on one private cupsd: the same serial labels on
# label printer rows of 50 x 20 mm at 203 dpi, once as PDF pages through a
# queue set up with drv:///sample.drv/zebra.ppd (CUPS turns each page into
# ZPL), once as our ZPL formats sent raw. For each: the seconds until the
# queue holds the last job, the seconds until the device has every job's ZPL,
# and the ZPL bytes per label that reach the printer. No pace between rows
# on either side, so that the pace does not hide the work.
#   scripts/bench-print-language.sh [QUANTITY [COLUMNS]]   (default 1000 labels, 4 across)
# Needs the programs built (scripts/build.sh tervona-bench-print) and cupsd
# with CUPS's sample drivers (Debian package cups, as scripts/install-deps.sh installs).
set -euo pipefail
cd "$(dirname "$0")/.."
quantity="${1:-1000}"
columns="${2:-4}"
bench="$PWD/build/bin/tervona-bench-print"
[ -x "$bench" ] || { echo "bench-print-language: build tervona-bench-print first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'bash scripts/private-cups.sh stop "$work"; rm -rf "$work"' EXIT
CUPS_SERVER=$(bash scripts/private-cups.sh start "$work")
export CUPS_SERVER

for queue in zebra zpl; do
  mkdir -p "$work/$queue" && chmod 0755 "$work/$queue"
done
lpadmin -p Bench_Zebra_Driver -E -v "tervona-file:$work/zebra" -m drv:///sample.drv/zebra.ppd \
  2>"$work/lpadmin.err" || { cat "$work/lpadmin.err" >&2; exit 1; }
lpadmin -p Bench_ZPL_Raw -E -v "tervona-file:$work/zpl" -m raw

# Waits until the device folder holds `jobs` files; prints the seconds waited.
wait_for_device() {
  local folder=$1 jobs=$2 start=$SECONDS
  until [ "$(find "$folder" -name 'job-*' | wc -l)" -ge "$jobs" ]; do
    [ $((SECONDS - start)) -lt 1800 ] || { echo "bench-print-language: jobs missing in $folder" >&2; exit 1; }
    sleep 0.2
  done
  echo $((SECONDS - start))
}

# One side: queued seconds, seconds until the device has it all, bytes per label.
side() {
  local queue=$1 language=$2 folder=$3 out jobs queued start
  start=$(date +%s.%N)
  out=$("$bench" "$queue" "$language" "$quantity" "$columns")
  queued=$(echo "$out" | awk '{ print $2 }')
  jobs=$(echo "$out" | awk '{ print $4 }')
  wait_for_device "$folder" "$jobs" >/dev/null
  local done bytes
  done=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
  bytes=$(find "$folder" -name 'job-*' -printf '%s\n' | awk '{ s += $1 } END { print s }')
  echo "$queued $done $bytes $jobs"
}

read -r d_queued d_done d_bytes d_jobs <<<"$(side Bench_Zebra_Driver driver "$work/zebra")"
read -r z_queued z_done z_bytes z_jobs <<<"$(side Bench_ZPL_Raw zpl "$work/zpl")"
head -c 400 "$(find "$work/zebra" -name 'job-*' | head -1)" | tr -c '[:print:]\n' '.' >"$work/zebra-head"
grep -q '\^GF\|~DG' "$work/zebra-head" || { echo "bench-print-language: the driver sent no ZPL graphic" >&2; exit 1; }

awk -v n="$quantity" -v c="$columns" -v dq="$d_queued" -v dd="$d_done" -v db="$d_bytes" -v dj="$d_jobs" \
    -v zq="$z_queued" -v zd="$z_done" -v zb="$z_bytes" -v zj="$z_jobs" 'BEGIN {
  printf "%d labels, %d across, 203 dpi, %d jobs each\n", n, c, zj
  printf "%-28s %14s %16s %16s\n", "", "queued (s)", "at device (s)", "bytes/label"
  printf "%-28s %14.2f %16.2f %16.0f\n", "CUPS Zebra ZPL driver", dq, dd, db / n
  printf "%-28s %14.2f %16.2f %16.0f\n", "ours, ZPL sent raw", zq, zd, zb / n
  printf "ours: %.2fx the driver'\''s bytes, queued in %.2fx its time, at the device in %.2fx its time\n",
         zb / db, zq / dq, zd / dd
}'
