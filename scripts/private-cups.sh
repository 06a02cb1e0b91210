#!/usr/bin/env bash
# A print system of our own for the tests: a cupsd in the foreground with a
# private configuration under DIR, listening on a socket in DIR only, with one
# queue (default "Tervona_PDF") whose device writes each job's document as
# DIR/out/job-<id>.pdf. Nothing of the machine's own CUPS is read or changed.
#
#   private-cups.sh start DIR [QUEUE]   starts it; prints the CUPS_SERVER value
#   private-cups.sh add-zpl DIR QUEUE DPI
#                                       adds a queue on CUPS's Zebra ZPL driver at
#                                       DPI (203 or 300) with 4 x 5 in labels,
#                                       whose file device keeps the printer's
#                                       data of the last job as DIR/out/QUEUE.zpl
#   private-cups.sh stop DIR            stops it and waits until it has ended
#   private-cups.sh run COMMAND...      starts one in a fresh folder, runs the
#                                       command with CUPS_SERVER set, stops it
set -euo pipefail

server_bin_links=(daemon filter cgi-bin monitor notifier driver)

write_config() {
    local dir=$1
    mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state,log,bin/backend,out}
    chmod 0755 "$dir" "$dir/out"
    for sub in "${server_bin_links[@]}"; do
        [ -e "/usr/lib/cups/$sub" ] && ln -sfn "/usr/lib/cups/$sub" "$dir/bin/$sub"
    done
    # The device: the job's document, untouched, into the folder named by the URI.
    cat >"$dir/bin/backend/tervona-file" <<'EOF'
#!/bin/sh
[ $# -eq 0 ] && { echo 'file tervona-file "Unknown" "Job documents as files"'; exit 0; }
out=${DEVICE_URI#tervona-file:}
tmp="$out/.job-$1.part"
if [ -n "$6" ]; then cat "$6" >"$tmp"; else cat >"$tmp"; fi && mv "$tmp" "$out/job-$1.pdf"
EOF
    # Run as root a backend must be private to root; otherwise it runs as the user.
    chmod 0700 "$dir/bin/backend/tervona-file"
    cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/state/printcap
FileDevice Yes
SystemGroup $(id -gn)
EOF
    cat >"$dir/etc/cupsd.conf" <<EOF
Listen $dir/cups.sock
Browsing No
LogLevel warn
WebInterface No
MaxJobs 0
PreserveJobFiles No
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
<Location />
  Order allow,deny
  Allow all
</Location>
EOF
    : >"$dir/etc/client.conf"
}

wait_for_socket() {
    local dir=$1
    # Generous: on a loaded machine cupsd can take seconds to listen.
    for _ in $(seq 600); do
        CUPS_SERVER=$dir/cups.sock lpstat -r >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "private cupsd did not start:" >&2
    cat "$dir/log/error_log" "$dir/log/cupsd.out" >&2 2>/dev/null || true
    return 1
}

# Adds the queue and makes it the default, retrying while cupsd is still busy starting.
add_queue() {
    local dir=$1 queue=$2
    for _ in $(seq 50); do
        if CUPS_SERVER=$dir/cups.sock lpadmin -p "$queue" -E -v "tervona-file:$dir/out" -m raw \
               >>"$dir/log/lpadmin.out" 2>&1 &&
           CUPS_SERVER=$dir/cups.sock lpadmin -d "$queue" >>"$dir/log/lpadmin.out" 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    echo "private cupsd refused the queue:" >&2
    cat "$dir/log/lpadmin.out" "$dir/log/error_log" >&2 2>/dev/null || true
    return 1
}

add_zpl_queue() {
    local dir queue=$2 dpi=$3
    dir=$(realpath -m "$1")
    CUPS_SERVER=$dir/cups.sock lpadmin -p "$queue" -E -v "file://$dir/out/$queue.zpl" \
        -m drv:///sample.drv/zebra.ppd -o "Resolution=${dpi}dpi" -o PageSize=w288h360 \
        >>"$dir/log/lpadmin.out" 2>&1 || {
        echo "private cupsd refused the ZPL queue:" >&2
        cat "$dir/log/lpadmin.out" >&2
        return 1
    }
}

start() {
    local dir queue
    dir=$(realpath -m "$1")
    queue=${2:-Tervona_PDF}
    write_config "$dir"
    cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" </dev/null \
        >>"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$dir/cupsd.pid"
    if ! wait_for_socket "$dir" || ! add_queue "$dir" "$queue"; then
        stop "$dir"
        return 1
    fi
    echo "$dir/cups.sock"
}

stop() {
    local dir pid
    dir=$(realpath -m "$1")
    [ -f "$dir/cupsd.pid" ] || return 0
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/cupsd.pid"
}

case ${1:-} in
    start) start "$2" "${3:-}" ;;
    add-zpl) add_zpl_queue "$2" "$3" "$4" ;;
    stop) stop "$2" ;;
    run)
        shift
        dir=$(mktemp -d "${TMPDIR:-/tmp}/tervona-cups.XXXXXX")
        trap 'stop "$dir"; rm -rf "$dir"' EXIT
        CUPS_SERVER=$(start "$dir")
        export CUPS_SERVER
        "$@"
        ;;
    *) echo "usage: $0 start DIR [QUEUE] | stop DIR | run COMMAND..." >&2; exit 2 ;;
esac
