#!/usr/bin/env bash
# A PostgreSQL server of our own for the tests: a cluster made by initdb in
# DIR, listening only on a unix socket in DIR (no TCP port), started and
# stopped by pg_ctl. Run as root, the server runs as an ordinary user
# (postgres, or nobody), since PostgreSQL refuses to run as root. Nothing of
# the machine's own clusters is read or changed.
#
#   private-postgres.sh start DIR     starts it; prints the socket folder;
#                                     exits with 77 when the server programs
#                                     are not installed
#   private-postgres.sh stop DIR      stops it and waits until it has ended
#   private-postgres.sh run COMMAND...
#                                     starts one in a fresh folder, runs the
#                                     command with TERVONA_TEST_PGHOST set to
#                                     its socket folder, stops it
# Without the server programs, "run" runs the command without a server
# (TERVONA_TEST_PGHOST unset): the tests that need one then skip.
set -euo pipefail

pg_bin() {
    local dir
    for dir in /usr/lib/postgresql/*/bin; do
        [ -x "$dir/initdb" ] && [ -x "$dir/pg_ctl" ] && { echo "$dir"; return 0; }
    done
    command -v initdb >/dev/null 2>&1 && { dirname "$(command -v initdb)"; return 0; }
    return 1
}

# The user the server runs as: ourselves, or an ordinary user when we are root.
server_user() {
    if [ "$(id -u)" -ne 0 ]; then id -un; return; fi
    if id postgres >/dev/null 2>&1; then echo postgres; else echo nobody; fi
}

as_server() {
    local user=$1; shift
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups -- "$@"
    else
        "$@"
    fi
}

start() {
    local dir bin user
    dir=$(realpath -m "$1")
    bin=$(pg_bin) || { echo "no PostgreSQL server programs (initdb, pg_ctl)" >&2; return 77; }
    user=$(server_user)
    mkdir -p "$dir"
    # The server's user must reach its folder; the tests (root or not) reach the socket.
    chmod 0755 "$dir"
    [ "$(id -u)" -eq 0 ] && chown "$user" "$dir"
    as_server "$user" "$bin/initdb" -D "$dir/data" -N -U tervona -A trust -E UTF8 --locale=C.UTF-8 \
        >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; return 1; }
    # Passwords are checked on the socket too, so that a test can see one travel.
    cat >"$dir/data/pg_hba.conf" <<'CONF'
local all tervona trust
local all all scram-sha-256
CONF
    as_server "$user" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off" start >/dev/null ||
        { cat "$dir/server.log" >&2; return 1; }
    echo "$dir"
}

stop() {
    local dir bin
    dir=$(realpath -m "$1")
    [ -f "$dir/data/postmaster.pid" ] || return 0
    bin=$(pg_bin) || return 0
    as_server "$(stat -c %U "$dir/data")" "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null 2>&1 || true
}

case ${1:-} in
    start) start "$2" || exit ;;
    stop) stop "$2" ;;
    run)
        shift
        if ! pg_bin >/dev/null; then
            echo "private-postgres: no PostgreSQL server programs; the database tests skip" >&2
            "$@"
            exit
        fi
        dir=$(mktemp -d "${TMPDIR:-/tmp}/tervona-pg.XXXXXX")
        trap 'stop "$dir"; rm -rf "$dir"' EXIT
        TERVONA_TEST_PGHOST=$(start "$dir")
        export TERVONA_TEST_PGHOST
        "$@"
        ;;
    *) echo "usage: $0 start DIR | stop DIR | run COMMAND..." >&2; exit 2 ;;
esac
