#!/usr/bin/env bash
# The soak: a 99,999-item serial run (the largest quantity a serial takes),
# then the same run with a fault injected at a random item, each followed by
# a resume with --skip-made (the journal tells what was made):
#   kill      the process killed with SIGKILL
#   folder    the output folder removed (the run stops; the folder is made again)
#   full      the output on a small file system that fills up (tmpfs; then made larger)
#   stopped   the printer queue stopped (cupsdisable) at a random job: the run
#             stops, the jobs sent stay queued and print once the queue is
#             started again; the resume prints the rest (private CUPS; 2,000
#             items, 4 labels a row, one row a job, at 120 rows a minute)
#   rejecting the printer queue refusing jobs (cupsreject), likewise
# After each resume scripts/soak_check.py checks the journal and the files:
# every item recorded as made exactly once, no file partial or empty, no item
# with two files, every file the one its record names; and the resumed run
# made exactly the missing items. Not part of the test pass.
#   scripts/soak.sh [PHASE...]     (default: all; needs root for the tmpfs mount)
set -euo pipefail
cd "$(dirname "$0")/.."
cli="$PWD/build/bin/tervona-cli"
check="$PWD/scripts/soak_check.py"
count=99999
prefix=S digits=7
start="${prefix}0000001"
phases=("$@")
[ ${#phases[@]} -gt 0 ] || phases=(clean kill folder full stopped rejecting)
work="$(mktemp -d)"
cleanup() {
  mountpoint -q "$work/small" 2>/dev/null && umount "$work/small"
  [ -n "${cups_dir:-}" ] && bash scripts/private-cups.sh stop "$cups_dir" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fresh() {  # a new journal and output folder for a phase
  export TERVONA_JOURNAL_DIR="$work/$1/journal"
  out="$work/$1/out"
  mkdir -p "$TERVONA_JOURNAL_DIR" "$out"
}
random_item() { echo $(( (RANDOM * 32768 + RANDOM) % ($2 - $1) + $1 )); }
recorded() {  # labels made in the phase's journal
  python3 "$check" "$TERVONA_JOURNAL_DIR/journal.db" --count
}
files_in() { find "$1" -maxdepth 1 -name '*.png' 2>/dev/null | wc -l; }
seconds() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }
batch() { "$cli" batch --serial "$start" --qty "$count" --out-dir "$out" "$@"; }
# The same run in the background, $! being the program itself (not a subshell).
batch_in_background() { "$cli" batch --serial "$start" --qty "$count" --out-dir "$out" >/dev/null 2>"$1" & }
# The number the resumed run reports after "items": the last item it reached;
# the labels it made are those it listed.
resume() {
  local t0; t0=$(date +%s.%N)
  local listed; listed=$(batch --skip-made 2>"$work/resume.err" | grep -c '\.png$' || true)
  echo "$listed $(seconds "$t0")"
}
report_resume() {  # phase, items made before the fault, resume output
  local made_before=$1 listed=$2 secs=$3 expected=$((count - $1))
  [ "$listed" -eq "$expected" ] || { echo "soak: resume made $listed, expected $expected" >&2; exit 1; }
  echo "  resume made $listed items (exactly the missing ones) in $secs s"
}

for phase in "${phases[@]}"; do
  echo "== $phase"
  case $phase in
  clean)
    fresh clean
    t0=$(date +%s.%N)
    batch >/dev/null
    echo "  $count items in $(seconds "$t0") s"
    python3 "$check" "$TERVONA_JOURNAL_DIR/journal.db" "$out" $prefix $digits $count --files-kept
    ;;
  kill)
    fresh kill
    at=$(random_item 1000 $((count - 1000)))
    batch_in_background /dev/null
    pid=$!
    while [ "$(files_in "$out")" -lt "$at" ]; do sleep 0.05; done
    kill -9 "$pid"; wait "$pid" 2>/dev/null || true
    before=$(recorded)
    echo "  SIGKILL after $(files_in "$out") files, $before recorded (aimed at item $at)"
    read -r listed secs < <(resume)
    report_resume "$before" "$listed" "$secs"
    python3 "$check" "$TERVONA_JOURNAL_DIR/journal.db" "$out" $prefix $digits $count --files-kept
    ;;
  folder)
    fresh folder
    at=$(random_item 1000 $((count - 1000)))
    batch_in_background "$work/fault.err"
    pid=$!
    while [ "$(files_in "$out")" -lt "$at" ]; do sleep 0.05; done
    # Gone at once for the run (a rename), then deleted: rm -rf alone races the
    # writer, which keeps filling the folder while it is being emptied.
    mv "$out" "$out.removed" && rm -rf "$out.removed"
    status=0; wait "$pid" || status=$?
    [ "$status" -eq 1 ] || { echo "soak: the run went on without its folder (status $status)" >&2; exit 1; }
    before=$(recorded)
    echo "  folder removed at item ~$at: exit 1 with \"$(head -1 "$work/fault.err")\", $before recorded"
    mkdir -p "$out"
    read -r listed secs < <(resume)
    report_resume "$before" "$listed" "$secs"
    python3 "$check" "$TERVONA_JOURNAL_DIR/journal.db" "$out" $prefix $digits $count
    ;;
  full)
    fresh full
    mkdir -p "$work/small"
    mount -t tmpfs -o size=24m tmpfs "$work/small"
    out="$work/small"
    status=0; batch >/dev/null 2>"$work/fault.err" || status=$?
    [ "$status" -eq 1 ] || { echo "soak: a full disk was not a failure (status $status)" >&2; exit 1; }
    before=$(recorded)
    echo "  disk full after $(files_in "$out") files: exit 1 with \"$(head -1 "$work/fault.err")\", $before recorded"
    mount -o remount,size=4g "$work/small"
    read -r listed secs < <(resume)
    report_resume "$before" "$listed" "$secs"
    python3 "$check" "$TERVONA_JOURNAL_DIR/journal.db" "$out" $prefix $digits $count --files-kept
    umount "$work/small"
    ;;
  stopped|rejecting)
    fresh "$phase"
    cups_dir="$work/$phase/cups"
    export CUPS_SERVER; CUPS_SERVER=$(bash scripts/private-cups.sh start "$cups_dir")
    printed=2000 across=4
    queue=Tervona_PDF
    if [ "$phase" = stopped ]; then fault=cupsdisable mend=cupsenable; else fault=cupsreject mend=cupsaccept; fi
    # 4 labels a row (cb_cols position 3), 120 rows a minute (cb_print_freq position 0).
    print() { "$cli" batch --serial "$start" --qty $printed --print --printer $queue \
                --set cb_cols=3 --set cb_print_freq=0 "$@"; }
    jobs_at=$(random_item 25 $((printed / across - 25)))
    t0=$(date +%s.%N)
    print >"$work/jobs" 2>"$work/fault.err" &
    pid=$!
    while [ "$(grep -c '^job' "$work/jobs" 2>/dev/null || true)" -lt "$jobs_at" ]; do sleep 0.05; done
    $fault -h "$CUPS_SERVER" $queue
    status=0; wait "$pid" || status=$?
    [ "$status" -eq 1 ] || { echo "soak: a $phase queue was not a failure (status $status)" >&2; exit 1; }
    sent=$(grep -c '^job' "$work/jobs")
    before=$(recorded)
    echo "  queue $phase after $sent jobs in $(seconds "$t0") s: exit 1 with \"$(tr '\r\n' '  ' < "$work/fault.err")\", $before labels recorded"
    [ "$before" -eq $((sent * across)) ] || { echo "soak: $sent jobs sent but $before labels recorded" >&2; exit 1; }
    $mend -h "$CUPS_SERVER" $queue
    t0=$(date +%s.%N)
    listed=$(print --skip-made 2>"$work/resume.err" | grep -c '^job' || true)
    made=$(( $(recorded) - before ))
    [ "$made" -eq $((printed - before)) ] || { echo "soak: resume printed $made labels, expected $((printed - before))" >&2; exit 1; }
    echo "  resume printed $made labels in $listed jobs (exactly the missing ones) in $(seconds "$t0") s"
    # Every job of both runs reaches the device once the queue prints again.
    jobs=$((sent + listed))
    for _ in $(seq 600); do [ "$(ls "$cups_dir/out" | grep -c '^job-.*\.pdf$')" -ge "$jobs" ] && break; sleep 0.1; done
    received=$(ls "$cups_dir/out" | grep -c '^job-.*\.pdf$' || true)
    [ "$received" -eq "$jobs" ] || { echo "soak: the device received $received of the $jobs jobs" >&2; exit 1; }
    echo "  the device received all $jobs jobs"
    python3 "$check" "$TERVONA_JOURNAL_DIR/journal.db" "$out" $prefix $digits $printed --printed
    bash scripts/private-cups.sh stop "$cups_dir" >/dev/null; cups_dir=
    ;;
  *) echo "soak: no phase $phase" >&2; exit 2 ;;
  esac
done
