#!/usr/bin/env bash
# The database source's bench: tervona-cli items listing 10,000 and 100,000
# rows from PostgreSQL (a private server, scripts/private-postgres.sh)
# against the same rows from an xlsx workbook, side by side in one run: wall
# time and peak memory (median of the rounds), the memory of 100,000 rows
# against 10,000 for each source, and a check that both list the same items.
#   scripts/bench-database.sh [ROUNDS]    (default 3)
# Needs build/bin/tervona-cli, the PostgreSQL server programs and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-3}"
cli="$PWD/build/bin/tervona-cli"
work="$(mktemp -d "${TMPDIR:-/tmp}/tervona-bench-db.XXXXXX")"
chmod 0755 "$work"
trap 'bash scripts/private-postgres.sh stop "$work/pg"; rm -rf "$work"' EXIT
export TERVONA_JOURNAL_DIR="$work"
mkdir -p "$work/pg"
socket=$(bash scripts/private-postgres.sh start "$work/pg")

psql -qX -h "$socket" -U tervona -d postgres -c "CREATE DATABASE bench"
psql -qX -h "$socket" -U tervona -d bench -c \
  "CREATE TABLE items AS SELECT g AS id, format('ABC%s', lpad(g::text, 13, '0')) AS code,
          format('N%s', g) AS name, format('批次 %s', g % 97) AS note FROM generate_series(1, 100000) AS g"

# The same rows as an xlsx sheet: content, name, note.
for rows in 10000 100000; do python3 scripts/bench_xlsx.py "$rows" "$work/$rows.xlsx" --name-and-note; done

url="postgresql://tervona@$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=""))' "$socket")/bench"
# The arguments of tervona-cli that list the first $2 rows from source $1.
listing() {
  if [ "$1" = database ]; then
    arguments=(items --database "$url" --query "SELECT code, name, note FROM items WHERE id <= $2 ORDER BY id")
  else
    arguments=(items --workbook "$work/$2.xlsx")
  fi
}

# "seconds max-RSS-KB" of one listing; the listing itself into $work/list.
measure() {
  listing "$@"
  /usr/bin/time -f '%e %M' -o "$work/time" "$cli" "${arguments[@]}" >"$work/list" 2>"$work/stderr" ||
    { cat "$work/stderr" >&2; return 1; }
  cat "$work/time"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The median seconds and the median peak memory of the rounds.
rounds_of() {
  local times=() memory=()
  for ((r = 1; r <= rounds; r++)); do
    read -r seconds kb <<< "$(measure "$@")"
    [ -n "$kb" ] || exit 1
    times+=("$seconds"); memory+=("$kb")
  done
  echo "$(printf '%s\n' "${times[@]}" | median) $(printf '%s\n' "${memory[@]}" | median)"
}

for rows in 10000 100000; do
  measure database "$rows" >/dev/null && mv "$work/list" "$work/db.list"
  measure workbook "$rows" >/dev/null && mv "$work/list" "$work/xlsx.list"
  cmp -s "$work/db.list" "$work/xlsx.list" || { echo "bench-database: the lists of $rows rows differ" >&2; exit 1; }
  [ "$(wc -l <"$work/db.list")" -eq "$rows" ] || { echo "bench-database: not $rows items" >&2; exit 1; }
done

read -r db10_s db10_kb <<< "$(rounds_of database 10000)"
read -r db100_s db100_kb <<< "$(rounds_of database 100000)"
read -r wb10_s wb10_kb <<< "$(rounds_of workbook 10000)"
read -r wb100_s wb100_kb <<< "$(rounds_of workbook 100000)"
awk -v a="$db10_s" -v b="$db10_kb" -v c="$db100_s" -v d="$db100_kb" \
    -v e="$wb10_s" -v f="$wb10_kb" -v g="$wb100_s" -v h="$wb100_kb" 'BEGIN {
  printf "items listed (median of rounds)   seconds   max RSS KB\n"
  printf "PostgreSQL  10,000 rows           %7.2f   %10d\n", a, b
  printf "PostgreSQL 100,000 rows           %7.2f   %10d\n", c, d
  printf "xlsx        10,000 rows           %7.2f   %10d\n", e, f
  printf "xlsx       100,000 rows           %7.2f   %10d\n", g, h
  printf "memory 100,000 / 10,000 rows: PostgreSQL %.3f, xlsx %.3f\n", d / b, h / f
  printf "time 100,000 rows, PostgreSQL / xlsx: %.2f\n", c / g
}'
