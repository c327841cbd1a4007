#!/usr/bin/env bash
# Throughput of two nervalo-server processes behind nginx on one PostgreSQL
# database against one: the same load of dealers through the same nginx,
# first with both upstreams, then with the first only. Prints both runs'
# figures and the ratio.
#   two_vs_one.sh SERVER_BINARY LOAD_BINARY NGINX_SITE_CONF [DEALERS] [SECONDS]
# Needs NERVALO_TEST_PG (postgresql://USER:PASSWORD@HOST:PORT/DATABASE), nginx and openssl.
set -u
server_bin=$1 load_bin=$2 site=$3 dealers=${4:-100} seconds=${5:-30}
[ -n "${NERVALO_TEST_PG:-}" ] || { echo "NERVALO_TEST_PG is not set"; exit 2; }
# shellcheck source=../../scripts/lib/nginx-pair.sh
. "$(dirname "$0")/../../scripts/lib/nginx-pair.sh"
start_pair

run() { # LABEL -> prints the load's summary, sets $rate
    "$load_bin" --url "https://127.0.0.1:$nginx_port" --database "$database" --insecure \
        --dealers "$dealers" --seconds "$seconds" --think-ms 200 --order-every 5 > "$dir/$1.out" 2>&1 ||
        { echo "the load run '$1' failed:"; tail -20 "$dir/$1.out"; exit 1; }
    rate=$(sed -n 's/^throughput: \([0-9.]*\) calls.*/\1/p' "$dir/$1.out")
    echo "== $1"
    sed -n '/^method/,$p' "$dir/$1.out"
}

start_nginx both
run "two servers"
two=$rate
start_nginx one
run "one server"
one=$rate
echo
printf 'throughput, two servers: %s calls/s; one server: %s calls/s; ratio %.2f (%d dealers, %d s each, %s cores)\n' \
    "$two" "$one" "$(awk -v a="$two" -v b="$one" 'BEGIN { print a / b }')" "$dealers" "$seconds" "$(nproc)"
