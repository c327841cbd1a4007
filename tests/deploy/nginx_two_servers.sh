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

# shellcheck source=../../scripts/lib/nginx-pair.sh
. "$(dirname "$0")/../../scripts/lib/nginx-pair.sh"
start_pair

# A session opened on one server is honoured by the other (both keep them
# in the shared database), and an unknown token is refused by both.
call() { # PORT METHOD BODY [curl options…] -> the HTTP status
    local port=$1 method=$2 body=$3
    shift 3
    curl -s -o "$dir/answer" -w '%{http_code}' -H 'Content-Type: application/json' "$@" \
        --data "$body" "http://127.0.0.1:$port/datasnap/TServerMethods1/$method"
}
status=$(call "$port1" BuyukGetir '{"params":["DEMO-BAYI"]}' -u BAYI:1234 -D "$dir/signin.headers")
token=$(sed -n 's/^[Xx]-[Ss]ession-[Tt]oken: *\([^[:space:]]*\).*/\1/p' "$dir/signin.headers")
[ "$status" = 200 ] && [ -n "$token" ] || { echo "FAIL: sign-in on server 1 gave $status, no token"; exit 1; }
cart='{"params":[1]}'
for port in "$port1" "$port2"; do
    status=$(call "$port" SepetVer2 "$cart" -H "Authorization: Bearer $token")
    [ "$status" = 200 ] || { echo "FAIL: server on $port refused the shared session ($status): $(cat "$dir/answer")"; exit 1; }
    status=$(call "$port" SepetVer2 "$cart" -H "Authorization: Bearer x${token}")
    [ "$status" = 401 ] || { echo "FAIL: server on $port took an unknown token ($status)"; exit 1; }
done
echo "a session opened on server 1 is honoured by server 2"

start_nginx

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
