#!/usr/bin/env bash
# Runs the whole command-line surface under AddressSanitizer and
# UndefinedBehaviorSanitizer with hostile input: random --set values over
# every settings column, damaged logo and settings files, odd contents for
# encode and render, read back and graded by our own readers; text and notes files that are pipes, links to devices,
# folders or too large; workbooks nested 100,000 deep, asking for gigabytes
# through repeat counts, with looping compound-file chains, and randomly
# damaged xlsx, xls, ods and csv files (scripts/make_hostile_workbooks.py);
# hostile folder.dll files through the policy reader's tests; random --items
# ranges over workbooks with random copies columns; damaged journals and
# things in a journal's place fed to journal, reprint and guarded runs; SQLite
# files and queries for the database source. Builds into build-sanitize/ (not build/).
#
#   scripts/fuzz-cli.sh [RUNS] [SEED] [COPIES] [JOURNALS]
#       defaults: 300 runs, seed 20261213, 60 damaged copies of each workbook,
#       60 damaged journals
#
# Every run must end with status 0, 1 or 2, within two minutes and without a
# sanitizer report; the script prints the counts of each part and exits 1
# when any run did not.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-300}
seed=${2:-20261213}
copies=${3:-60}
journals=${4:-60}

bash scripts/install-deps.sh
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERVONA_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j2 --target tervona-cli tervona_config_mdb batch_sources_test
cli=build-sanitize/bin/tervona-cli

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=86
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=87

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The settings columns, as the program knows them.
mapfile -t columns < <(grep -oP '^\s*\{"\K[A-Za-z0-9_]+(?=",\s+F::)' settings/settings_columns.cpp)
[ ${#columns[@]} -gt 50 ] || { echo "fuzz-cli: settings columns not found" >&2; exit 1; }

# Hostile files: logos and settings files.
"$cli" render --text LOGO --set cb_pic_type=0 --set cb_note=0 --out "$work/good" >/dev/null
cp "$work/good.jpg" "$work/logo-good.jpg"
: >"$work/empty.jpg"
seeded_bytes() {  # $1 bytes from the seeded generator, in this shell
  local n byte
  for ((n = 0; n < $1; n++)); do
    printf -v byte '\\x%02x' $((RANDOM % 256))
    printf "$byte"
  done
}
RANDOM=$seed
seeded_bytes 4096 >"$work/random.jpg"
head -c 300 "$work/logo-good.jpg" >"$work/truncated.jpg"
mkdir "$work/folder.jpg"
huge_header() {  # the good JPEG whose frame header claims a picture of $2 x $2
  cp "$work/logo-good.jpg" "$1"
  local offset byte
  offset=$(LC_ALL=C grep -obUaP '\xFF\xC0' "$1" | head -1 | cut -d: -f1)
  byte=$(printf '\\x%02x\\x%02x' $(($2 >> 8)) $(($2 & 255)))
  # FF C0, length (2), precision (1), then height and width (2 bytes each).
  printf "$byte$byte" | dd of="$1" bs=1 seek=$((offset + 5)) conv=notrunc status=none
}
huge_header "$work/huge.jpg" 65500
huge_header "$work/wide.jpg" 20000
truncate -s 70M "$work/sparse.jpg"
dd if="$work/logo-good.jpg" of="$work/sparse.jpg" conv=notrunc status=none
logos=("$work/logo-good.jpg" "$work/empty.jpg" "$work/random.jpg" "$work/truncated.jpg"
       "$work/folder.jpg" "$work/huge.jpg" "$work/wide.jpg" "$work/sparse.jpg" "$work/missing.jpg")

cp build-sanitize/bin/config.mdb "$work/config-good.mdb"
: >"$work/config-empty.mdb"
head -c 2000 "$work/config-good.mdb" >"$work/config-truncated.mdb"
seeded_bytes 8192 >"$work/config-random.mdb"
configs=("$work/config-good.mdb" "$work/config-empty.mdb" "$work/config-truncated.mdb"
         "$work/config-random.mdb" "$work/missing.mdb" "$work/folder.jpg")

long_text=$(printf 'A%.0s' $(seq 1 8000))
values=(-2147483648 -2147483647 -1 0 1 2 3 5 6 7 9 10 11 12 99 255 256 300 499 500 501
        9600 9601 32767 32768 65535 2147483647 2147483648 9223372036854775807
        99999999999999999999 "" " " "abc" "1e5" "0x10" "+5" "-0" " 12 " "中文" "１２"
        "UTF-16" "UTF-32" "UTF-7" "GBK" "BIG5" "NO-SUCH" "True" "False" "$long_text"
        $'1\r\n2' "${logos[@]}")
texts=("HELLO" "" "中文内容" $'line1\nline2\nline3' "$long_text" "12345678901234567890"
       "https://example.com/?a=1&b=2" $'\t ' "€uro ẞ 😀")

RANDOM=$seed
# Sets $picked to a random item of the named list; no command substitution,
# whose subshell would draw from a fresh seed.
pick() { local -n list=$1; picked=${list[RANDOM % ${#list[@]}]}; }

declare -A counts=([0]=0 [1]=0 [2]=0)
failures=0
run() {  # runs the program once and judges its end; a run that hangs fails (status 124)
  local status=0
  timeout 120 "$cli" "$@" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -gt 2 ] || grep -qE 'runtime error:|AddressSanitizer|LeakSanitizer' "$work/err"; then
    failures=$((failures + 1))
    echo "FAILED (status $status): tervona-cli $(printf '%q ' "$@" | cut -c1-400)" >&2
    head -30 "$work/err" >&2
    return
  fi
  counts[$status]=$((counts[$status] + 1))
}

# The counts of each part, as it ends.
declare -A before=([0]=0 [1]=0 [2]=0)
failures_before=0
part() {
  echo "fuzz-cli: $1: $((counts[0] - before[0])) ended 0, $((counts[1] - before[1])) refused (1)," \
       "$((counts[2] - before[2])) bad arguments (2), $((failures - failures_before)) failed"
  before=([0]=${counts[0]} [1]=${counts[1]} [2]=${counts[2]})
  failures_before=$failures
}

for ((i = 0; i < runs; i++)); do
  rm -f "$work"/out-*
  if ((i % 10 == 9)); then
    # The encode command: entries inside and outside 0..5, odd contents and files.
    pick values; entry=$picked
    pick texts; text=$picked
    pick logos; file=$picked
    case $((RANDOM % 4)) in
      0) run encode --entry "$entry" --text "$text" ;;
      1) run encode --entry $((RANDOM % 6)) --text "$text" ;;
      2) run encode --file "$file" ;;
      3) run encode --entry $((RANDOM % 6)) --file /dev/null ;;
    esac
    continue
  fi
  pick texts
  args=(render --text "$picked" --out "$work/out-$i")
  if ((RANDOM % 5 == 0)); then pick logos; args+=(--file "$picked"); fi
  if ((RANDOM % 6 == 0)); then pick configs; args+=(--config "$picked"); fi
  for ((s = RANDOM % 6 + 1; s > 0; s--)); do
    pick columns; column=$picked
    pick values
    args+=(--set "$column=$picked")
  done
  run "${args[@]}"
done

part "labels, symbols and settings"

# Our own readers: odd contents rendered with --verify as each stacked
# symbology, and each picture graded as every entry (symbols of one kind
# looked for by the reader of another).
for ((i = 0; i < runs / 10; i++)); do
  pick texts
  entry=$((8 + RANDOM % 4))
  run render --text "$picked" --set "cb_codetype=$entry" --set "edt_size_w=$((60 + RANDOM % 400))" --verify \
    --out "$work/read-$i"
  if [ -f "$work/read-$i.png" ]; then run grade "$work/read-$i.png" --entry $((RANDOM % 12)); fi
done
part "symbols read back and graded"

# The text source: damaged content and notes files, each byte order mark
# before random bytes, odd code pages; files that are no regular file or are
# too large, which must be refused at once (a pipe must not block, a link to
# /dev/zero or a sparse file of 300 MB must not fill memory); listed by the
# items command.
seeded_bytes 4096 >"$work/text-random.txt"
{ printf '\xff\xfe'; seeded_bytes 1001; } >"$work/text-utf16le.txt"
{ printf '\xfe\xff'; seeded_bytes 1001; } >"$work/text-utf16be.txt"
{ printf '\xef\xbb\xbf'; seeded_bytes 1000; } >"$work/text-utf8mark.txt"
printf '\r\r\n\n\r\xb1\r\n\xff' >"$work/text-breaks.txt"
printf '\xe6\xa0\x87%.0s' $(seq 1 70000) >"$work/text-long-line.txt"
mkdir "$work/labels"
mkfifo "$work/text-pipe.txt"
ln -s /dev/zero "$work/text-zero.txt"
truncate -s 300M "$work/text-huge.txt"
texts_files=("$work/text-random.txt" "$work/text-utf16le.txt" "$work/text-utf16be.txt"
             "$work/text-utf8mark.txt" "$work/text-breaks.txt" "$work/text-long-line.txt"
             "$work/empty.jpg" "$work/folder.jpg" "$work/missing.txt"
             "$work/text-pipe.txt" "$work/text-zero.txt" "$work/text-huge.txt")
code_pages=(GBK BIG5 GB18030 SHIFT_JIS UTF-16 NO-SUCH "")
for content in "${texts_files[@]}"; do
  for notes in "${texts_files[@]}"; do
    pick code_pages
    run items --text-file "$content" --notes-file "$notes" --set cb_name_code=1 --set "codepage=$picked"
  done
done

for notes in "$work/text-pipe.txt" "$work/text-zero.txt" "$work/text-huge.txt" "$work/folder.jpg" "$work/missing.txt"; do
  run batch --text-file "$work/text-breaks.txt" --notes-file "$notes" --out-dir "$work/labels"
done
part "text and notes files"

# Workbooks: nesting, expansions, compound-file chains, odd csv files and
# randomly damaged copies of the saved test workbooks, each listed by the
# items command and every fifth made into labels by the batch command.
mkdir "$work/workbooks"
rm -f "$work"/labels/*
/usr/bin/python3 scripts/make_hostile_workbooks.py "$work/workbooks" "$seed" "$copies"
n=0
for book in "$work"/workbooks/*; do
  run items --workbook "$book"
  if ((n++ % 5 == 0)); then
    run batch --workbook "$book" --out-dir "$work/labels"
    rm -f "$work"/labels/*
  fi
done
part "workbooks"

# folder.dll: a pipe, a link to /dev/zero or to a policy, a folder and a file
# of 600 MB, each read by the window's policy reader, which must give the
# defaults with a warning (the tests of the reader, under the sanitizers).
policy_status=0
timeout 600 build-sanitize/tests/batch_sources_test --gtest_filter='*PolicyFile*:*UnreadableTextFile*' \
  >"$work/out" 2>"$work/err" || policy_status=$?
if [ "$policy_status" -ne 0 ] || grep -qE 'runtime error:|AddressSanitizer|LeakSanitizer' "$work/err"; then
  failures=$((failures + 1))
  echo "FAILED (status $policy_status): the folder.dll and text file reader tests" >&2
  tail -30 "$work/out" "$work/err" >&2
else
  counts[0]=$((counts[0] + $(grep -c '^\[       OK \]' "$work/out")))
fi
part "folder.dll and text file reader tests"

# Every column once at each of the extreme values, with side text on.
for column in "${columns[@]}"; do
  for value in -2147483648 2147483647 -1 0 99999999999999999999 abc; do
    run render --text HELLO --set cb_showInfo=1 --set "$column=$value" --out "$work/out-x"
    rm -f "$work"/out-*
  done
done
part "extreme settings values"

# Item ranges and copies: --items with random parts (numbers past int,
# backwards ranges, empty parts, signs) over a workbook whose copies column
# holds random values, some of them valid counts.
good_copies=(0 1 2 3 " 3 " "")
bad_copies=(10000 -1 1.5 1e3 abc 99999999999999999999)
ranges_parts=(1 3 0 -4 5- 2-1 1-3 99999999999 abc "" " 2 " +1 1--2)
for ((i = 0; i < 40; i++)); do
  : >"$work/copies.csv"
  for ((row = 1; row <= 6; row++)); do
    copies=${good_copies[RANDOM % ${#good_copies[@]}]}
    ((RANDOM % 15 == 0)) && copies=${bad_copies[RANDOM % ${#bad_copies[@]}]}
    printf 'C%d,n%d,,%s\n' "$row" "$row" "$copies" >>"$work/copies.csv"
  done
  range=""
  for ((part_count = RANDOM % 4; part_count >= 0; part_count--)); do
    range+="${range:+,}${ranges_parts[RANDOM % ${#ranges_parts[@]}]}"
  done
  run items --workbook "$work/copies.csv"
  run batch --workbook "$work/copies.csv" --items "$range" --out-dir "$work/labels"
  rm -f "$work"/labels/*
done
part "item ranges and copies"

# The journal: a journal of a few runs (a guarded one and a reprint among
# them), copied with random bytes overwritten, cut short, with a damaged
# -wal beside it, or with a link, a pipe, a folder or another program's
# database in its place, each fed to journal, reprint and guarded runs. The
# journal is read at most once per command; a damaged one is set aside.
mkdir -p "$work/journal-good" "$work/journal-labels"
export TERVONA_JOURNAL_DIR="$work/journal-good"
"$cli" batch --serial J001 --qty 12 --out-dir "$work/journal-labels" >/dev/null 2>&1
"$cli" batch --serial J005 --qty 12 --skip-made --out-dir "$work/journal-labels" >/dev/null 2>&1
"$cli" reprint --run 1 --items 2-4,11 --out-dir "$work/journal-labels" >/dev/null 2>&1
good_journal="$work/journal-good/journal.db"
[ -s "$good_journal" ] || { echo "fuzz-cli: the journal to damage was not made" >&2; exit 1; }
journal_size=$(stat -c %s "$good_journal")
mutated_journal() {  # $1: the folder to hold a damaged copy of the good journal
  local folder=$1 n offset byte
  mkdir -p "$folder"
  cp "$good_journal" "$folder/journal.db"
  case $((RANDOM % 6)) in
    0) truncate -s $(((RANDOM * 32768 + RANDOM) % journal_size)) "$folder/journal.db" ;;
    1) seeded_bytes 4096 >"$folder/journal.db-wal" ;;
    *)
      for ((n = RANDOM % 24 + 1; n > 0; n--)); do
        offset=$(((RANDOM * 32768 + RANDOM) % journal_size))
        ((RANDOM % 4 == 0)) && offset=$((RANDOM % 100))  # the header
        printf -v byte '\\x%02x' $((RANDOM % 256))
        printf "$byte" | dd of="$folder/journal.db" bs=1 seek="$offset" conv=notrunc status=none
      done ;;
  esac
}
journal_commands() {  # every command that reads or writes the journal of $TERVONA_JOURNAL_DIR
  run journal
  run journal --run $((RANDOM % 4 + 1))
  run journal --content J007 --since 2000-01-01
  run reprint --run $((RANDOM % 3 + 1)) --items "1-3,2147483647" --out-dir "$work/journal-labels"
  run batch --serial J003 --qty 6 --skip-made --out-dir "$work/journal-labels"
  run batch --serial J009 --qty 3 --refuse-repeats --out-dir "$work/journal-labels"
  run batch --serial K001 --qty 2 --out-dir "$work/journal-labels"
  rm -f "$work"/journal-labels/*
}
for ((i = 0; i < journals; i++)); do
  export TERVONA_JOURNAL_DIR="$work/journal-$i"
  mutated_journal "$TERVONA_JOURNAL_DIR"
  journal_commands
done
mkdir -p "$work/journal-link" "$work/journal-fifo" "$work/journal-folder" "$work/journal-other" "$work/journal-wal-link"
ln -s "$work/journal-victim" "$work/journal-link/journal.db"
ln -s "$work/journal-victim" "$work/journal-wal-link/journal.db-wal"
mkfifo "$work/journal-fifo/journal.db"
mkdir "$work/journal-folder/journal.db"
cp "$work/config-good.mdb" "$work/journal-other/journal.db"
for folder in link fifo folder other wal-link missing/below; do
  export TERVONA_JOURNAL_DIR="$work/journal-$folder"
  journal_commands
done
if [ -e "$work/journal-victim" ] || ! cmp -s "$work/config-good.mdb" "$work/journal-other/journal.db"; then
  failures=$((failures + 1))
  echo "FAILED: the journal wrote through a link or changed another program's database" >&2
fi
unset TERVONA_JOURNAL_DIR
part "journal"
# The database source: SQLite files of odd cells (long, NULL, blobs that are
# no UTF-8, control characters, odd copies, empty names), in WAL mode, damaged,
# or no database at all; addresses with passwords, odd ports and parameters;
# queries with quotes, comments, dollar quotes, semicolons and the digits and
# blanks of other scripts put in at random, listed by items and made by batch.
db="$work/items.db"
sqlite3 "$db" "CREATE TABLE items (id INTEGER PRIMARY KEY, code, name, note, copies);
  INSERT INTO items (code, name, note, copies) VALUES ('D-1', 'd1', 'n', 1), (NULL, NULL, NULL, NULL),
  (X'ff00fe', X'c3', X'e4b8', X'31'), (printf('%.7828c', '9'), 'long', '', 2), ('ok', '', 'x', 0),
  ('ok2', char(27) || '[2K', char(10, 13), ' 3 '), ('z', 'z', 'z', -1), ('big', 'b', zeroblob(100000), 99999999999),
  ('e', 'e', 'e', 1.5), (printf('%.300000c', 'x'), 'huge', '', 1);"
sqlite3 "$work/items-good.db" "CREATE TABLE items (id INTEGER PRIMARY KEY, code, name, note, copies);
  INSERT INTO items (code, name, note, copies) VALUES ('G-1', 'g1', 'n', 1), ('G-2', '', NULL, 2), ('G-3', 'g3', '', '');"
cp "$work/items-good.db" "$work/items-wal.db"
sqlite3 "$work/items-wal.db" "PRAGMA journal_mode=WAL;" >/dev/null
cp "$db" "$work/items-damaged.db"
printf 'garbage!' | dd of="$work/items-damaged.db" bs=1 seek=$((RANDOM % 4096)) conv=notrunc status=none
head -c 3000 "$db" >"$work/items-truncated.db"
databases=("$db" "$work/items-good.db" "$work/items-wal.db" "$work/items-damaged.db" "$work/items-truncated.db" "$work/random.jpg"
           "$work/empty.jpg" "$work/folder.jpg" "$work/text-pipe.txt" "$work/text-zero.txt" "$work/missing.db")
queries=("SELECT code, name, note, copies FROM items ORDER BY id" "SELECT code, name FROM items WHERE id > 100"
         "SELECT code FROM items" "SELECT 'a', 'b' UNION ALL SELECT code, name FROM items"
         "WITH x AS (SELECT code, name FROM items) SELECT * FROM x" "SELECT \$1, 2" "SELECT ? , ?"
         "PRAGMA journal_mode=DELETE" "ATTACH DATABASE '$work/x.db' AS x" "SELECT load_extension('x'), 1"
         "SELECT code, name FROM items; DELETE FROM items" "INSERT INTO items (code) VALUES ('x')"
         "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT n, n FROM r")
pieces=("'" '"' '`' '$' '$$' '$a$' ';' '--' '-- ' '/*' '*/' '/*!' '#' '\\' '[' ']' '(' ')'
        $'\xd9\xa3' $'\xef\xbc\x93' $'\xe3\x80\x80' $'\xc2\xa0' $'\xe2\x80\xa8' $'\xc2\x85' $'\r' $'\t'
        ' DELETE ' ' INTO ')
for ((i = 0; i < 60; i++)); do
  pick queries; query=$picked
  for ((p = RANDOM % 4; p > 0; p--)); do
    pick pieces; at=$((RANDOM % (${#query} + 1)))
    query="${query:0:at}${picked}${query:at}"
  done
  pick databases
  run items --database "sqlite://$picked?timeout=2" --query "$query"
done
for file in "${databases[@]}"; do
  run items --database "sqlite://$file" --query "${queries[0]}"
  run batch --database "sqlite://$file" --query "${queries[0]}" --out-dir "$work/labels"
  rm -f "$work"/labels/*
done
for address in "postgresql://clerk%3ASECRET@h/db" "postgresql://clerk:SECRET@h/db" "postgresql://h:99999/db" \
               "postgresql://h/db?password=SECRET" "mysql://[::1/db" "odbc://DSN;PWD=SECRET" "sqlite://" \
               "postgresql://%2Fnonexistent/db?timeout=1" "postgresql://h/db?timeout=0" "nosuch://x"; do
  run items --database "$address" --query "${queries[0]}"
  if grep -q SECRET "$work/err"; then
    failures=$((failures + 1))
    echo "FAILED: the password of $address was repeated" >&2
  fi
done
if ls "$work"/items-wal.db-* >/dev/null 2>&1; then
  failures=$((failures + 1))
  echo "FAILED: files were left beside the WAL-mode database" >&2
fi
part "database source"

# The output side of batch: picture names with control characters and over
# the file system's 255 bytes, report fields that look like formulas, output
# folders that are files, FIFOs, symlinks or missing, resumes beyond the end,
# options that cannot apply, and a killed run's leftovers. Besides the status,
# each run must list only files inside its folder that exist and leave no
# temporary file behind, and no report field may start a formula.
out_checked() {  # $1: the output folder; the rest: batch arguments
  local out=$1 path
  shift
  run batch "$@" --out-dir "$out"
  while IFS= read -r path; do
    case $path in
      "items "*) ;;
      "$out"/*) [ -f "$path" ] || { failures=$((failures + 1)); echo "FAILED: listed but missing: $path" >&2; } ;;
      *) failures=$((failures + 1)); echo "FAILED: listed outside $out: $path" >&2 ;;
    esac
  done <"$work/out"
  if [ -d "$out" ] && [ -n "$(find "$out" -maxdepth 1 -name '.tervona-*.part' -print -quit)" ]; then
    failures=$((failures + 1))
    echo "FAILED: temporary files left in $out" >&2
  fi
}
long_name=$(printf '\xe6\xb1\x89%.0s' $(seq 1 90))
printf '%s\n' one two three '=HYPERLINK("http://x")' '+1' '-2' '@cmd' >"$work/report-content.txt"
printf 'n\0001\n\000lead\na\r\nb\nline\x7fx\n%s\n%s\n=1+1\n' "$long_name" "$long_name" >"$work/report-notes.txt"
mkdir -p "$work/out-dir" "$work/elsewhere"
mkfifo "$work/out-fifo"
ln -s "$work/elsewhere" "$work/out-link"
: >"$work/out-file"
touch "$work/out-dir/.tervona-$(hostname)-999999999-1.part"
folders=("$work/out-dir" "$work/out-fifo" "$work/out-link" "$work/out-file" "$work/out-none" /dev/null)
for out in "${folders[@]}"; do
  out_checked "$out" --text-file "$work/report-content.txt" --notes-file "$work/report-notes.txt" --report
  out_checked "$out" --text-file "$work/report-content.txt" --notes-file "$work/report-notes.txt" \
    --set cb_pic_type=0 --verify --report --from 3
done
for from in 7 8 9 1048576 2147483647 2147483648; do
  out_checked "$work/out-dir" --text-file "$work/report-content.txt" --from "$from"
done
out_checked "$work/out-dir" --serial "" --qty 3
out_checked "$work/out-dir" --serial A1 --qty 2 --start 1,1
out_checked "$work/out-dir" --serial A1 --qty 2 --set cb_a4=1 --report
out_checked "$work/out-dir" --serial A1 --qty 2 --set cb_a4=1 --start 99,1
if grep -lP ',"?[=+\-@\t]' "$work"/out-dir/清单_*.csv "$work"/elsewhere/清单_*.csv 2>/dev/null; then
  failures=$((failures + 1))
  echo "FAILED: a report field starts a formula" >&2
fi
part "output side of batch"
# Printer languages: odd --language and --dpi values, and settings files
# whose printer_language table holds values of every kind and type.
for language in zpl tspl driver ZPL "" pcl; do
  for dpi in 203 300 600 0 -1 99999999999999999999 abc 203.0 " 300"; do
    run print --text HELLO --language "$language" --dpi "$dpi" --printer NoSuchQueue
  done
done
cp "$work/config-good.mdb" "$work/config-languages.mdb"
sqlite3 "$work/config-languages.mdb" "CREATE TABLE IF NOT EXISTS printer_language (printer TEXT PRIMARY KEY, language TEXT NOT NULL, dpi INTEGER NOT NULL);
  INSERT OR REPLACE INTO printer_language VALUES ('NoSuchQueue', 'zpl', 99999999999999), ('', 'tspl', 300),
  ('x', X'00ff', -1), ('y', 'zpl', 'abc'), (X'e4b8ade69687', 'tspl', 203.5);"
run print --text HELLO --config "$work/config-languages.mdb" --printer NoSuchQueue
run batch --serial A1 --qty 2 --print --config "$work/config-languages.mdb" --printer NoSuchQueue
sqlite3 "$work/config-languages.mdb" "DROP TABLE printer_language; CREATE TABLE printer_language (name BLOB);"
run print --text HELLO --config "$work/config-languages.mdb"
part "printer languages"

total=$((counts[0] + counts[1] + counts[2] + failures))
echo "fuzz-cli: seed $seed, $total runs: ${counts[0]} made a label or symbol (0)," \
     "${counts[1]} refused with a message (1), ${counts[2]} bad arguments (2), $failures failed"
[ "$failures" -eq 0 ]
