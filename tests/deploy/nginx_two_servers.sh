#!/usr/bin/env bash
# Two nervalo-server processes on one PostgreSQL schema behind nginx (the
# shipped deploy/nginx/nervalo.conf, ports and certificate swapped for the
# test's), HTTPS on a free loopback port with a certificate made here. A
# load of dealers runs through nginx; one server is killed with SIGKILL in
# the middle; the load checks afterwards that no acknowledged order was lost
# or stored twice and no cart line was lost.
#   nginx_two_servers.sh SERVER_BINARY LOAD_BINARY NGINX_SITE_CONF
# Needs NERVALO_TEST_PG (postgresql://USER:PASSWORD@HOST:PORT/DATABASE),
# nginx and openssl; skips (77) without them, fails without them when CI=true.
set -u
server_bin=$1 load_bin=$2 site=$3
skip() {
    if [ "${CI:-}" = true ]; then
        echo "FAIL: required in CI but missing: $1"
        exit 1
    fi
    echo "SKIP: missing dependency: $1"
    exit 77
}
[ -n "${NERVALO_TEST_PG:-}" ] || skip "NERVALO_TEST_PG is not set"
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$nginx_bin" ] && command -v openssl > /dev/null || skip "nginx or openssl"

dir=$(mktemp -d)
chmod 755 "$dir"
pids=()
cleanup() {
    [ -f "$dir/nginx.pid" ] && kill "$(cat "$dir/nginx.pid")" 2> /dev/null
    for p in "${pids[@]}"; do kill "$p" 2> /dev/null; done
    sleep 0.5
    for p in "${pids[@]}"; do kill -9 "$p" 2> /dev/null; done
    rm -rf "$dir"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen

schema="nginx_$(date +%s)_$$"
database="$NERVALO_TEST_PG?schema=$schema"

# Starts a server on a free port; sets $port.
start_server() {
    local out="$dir/server$1.out"
    "$server_bin" --port 0 --database "$database" --demo > "$out" 2> "$dir/server$1.err" &
    pids+=($!)
    eval "pid$1=$!"
    for _ in $(seq 1 600); do
        port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$out")
        [ -n "$port" ] && return 0
        sleep 0.1
    done
    echo "FAIL: server $1 did not start"; cat "$dir/server$1.err"; exit 1
}
start_server 1; port1=$port
start_server 2; port2=$port
echo "servers on $port1 and $port2, schema $schema"

openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 \
    -keyout "$dir/key.pem" -out "$dir/cert.pem" 2> /dev/null || { echo "FAIL: openssl"; exit 1; }

# The shipped site with the test's ports and certificate; the plain-HTTP
# redirect block (port 80) is left out.
sed -e "/^# Plain HTTP only redirects/,\$d" -e '/listen \[::\]/d' \
    -e "s|127.0.0.1:9091|127.0.0.1:$port1|" -e "s|127.0.0.1:9092|127.0.0.1:$port2|" \
    -e "s|/etc/ssl/nervalo/fullchain.pem|$dir/cert.pem|" -e "s|/etc/ssl/nervalo/privkey.pem|$dir/key.pem|" \
    "$site" > "$dir/site.conf"
grep -q "listen 443 ssl;" "$dir/site.conf" || { echo "FAIL: the site has no 'listen 443 ssl;'"; exit 1; }

started=""
for _ in $(seq 1 20); do
    nginx_port=$((20000 + RANDOM % 40000))
    sed "s|listen 443 ssl;|listen 127.0.0.1:$nginx_port ssl;|" "$dir/site.conf" > "$dir/site-port.conf"
    cat > "$dir/nginx.conf" << CONF
daemon on;
worker_processes 1;
pid $dir/nginx.pid;
error_log $dir/error.log warn;
$( [ "$(id -u)" -eq 0 ] && echo "user root;" )
events { worker_connections 1024; }
http {
    access_log off;
    client_body_temp_path $dir/body;
    proxy_temp_path $dir/proxy;
    fastcgi_temp_path $dir/fastcgi;
    uwsgi_temp_path $dir/uwsgi;
    scgi_temp_path $dir/scgi;
    include $dir/site-port.conf;
}
CONF
    if "$nginx_bin" -p "$dir" -c "$dir/nginx.conf" -e "$dir/error.log" 2> "$dir/nginx.err"; then
        started=1
        break
    fi
done
[ -n "$started" ] || { echo "FAIL: nginx did not start"; cat "$dir/nginx.err" "$dir/error.log"; exit 1; }
echo "nginx on https://127.0.0.1:$nginx_port"
for _ in $(seq 1 50); do [ -f "$dir/nginx.pid" ] && break; sleep 0.1; done
pids+=("$(cat "$dir/nginx.pid")")

"$load_bin" --url "https://127.0.0.1:$nginx_port" --database "$database" --insecure \
    --dealers "${NERVALO_LOAD_DEALERS:-20}" --seconds "${NERVALO_LOAD_SECONDS:-12}" --think-ms 100 --order-every 2 &
load=$!
sleep "${NERVALO_KILL_AFTER:-4}"
echo "killing server 1 (pid $pid1) with SIGKILL"
kill -9 "$pid1"
wait "$load"
verdict=$?
kill -0 "$pid2" 2> /dev/null || { echo "FAIL: server 2 died"; exit 1; }
[ $verdict -eq 0 ] || { echo "FAIL: the load found lost or duplicated orders or lines"; tail -20 "$dir/error.log"; exit 1; }
echo "PASS"
