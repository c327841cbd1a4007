# Sourced by the deployment test and benchmark: two nervalo-server processes
# on one PostgreSQL schema behind nginx (the shipped site, its ports and
# certificate swapped for a run's own), all on loopback, all cleaned up on
# exit. The caller sets server_bin and site, and NERVALO_TEST_PG names the
# database; these functions set dir, database, port1/port2, pid1/pid2 and
# nginx_port.

dir=$(mktemp -d)
chmod 755 "$dir"
pids=()
pair_cleanup() {
    [ -f "$dir/nginx.pid" ] && kill "$(cat "$dir/nginx.pid")" 2> /dev/null
    for p in "${pids[@]}"; do kill "$p" 2> /dev/null; done
    sleep 0.5
    for p in "${pids[@]}"; do kill -9 "$p" 2> /dev/null; done
    rm -rf "$dir"
}
trap pair_cleanup EXIT
export QT_QPA_PLATFORM=offscreen
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
schema="nginx_$(date +%s)_$$"
database="$NERVALO_TEST_PG?schema=$schema"

# Starts server N on a free port; sets $port and $pidN.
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

# Both servers and a certificate for nginx.
start_pair() {
    start_server 1; port1=$port
    start_server 2; port2=$port
    echo "servers on $port1 and $port2, schema $schema"
    openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 \
        -keyout "$dir/key.pem" -out "$dir/cert.pem" 2> /dev/null || { echo "FAIL: openssl"; exit 1; }
}

# nginx with the shipped site in front of the servers (both, or with
# "one" only the first); the plain-HTTP redirect block is left out.
# Starts on a free port, or reloads when running; sets $nginx_port.
start_nginx() {
    local upstreams=${1:-both}
    sed -e "/^# Plain HTTP only redirects/,\$d" -e '/listen \[::\]/d' \
        -e "s|127.0.0.1:9091|127.0.0.1:$port1|" -e "s|127.0.0.1:9092|127.0.0.1:$port2|" \
        -e "s|/etc/ssl/nervalo/fullchain.pem|$dir/cert.pem|" -e "s|/etc/ssl/nervalo/privkey.pem|$dir/key.pem|" \
        "$site" > "$dir/site.conf"
    [ "$upstreams" = one ] && sed -i "/server 127.0.0.1:$port2 /d" "$dir/site.conf"
    grep -q "listen 443 ssl;" "$dir/site.conf" || { echo "FAIL: the site has no 'listen 443 ssl;'"; exit 1; }
    if [ -f "$dir/nginx.pid" ]; then
        sed "s|listen 443 ssl;|listen 127.0.0.1:$nginx_port ssl;|" "$dir/site.conf" > "$dir/site-port.conf"
        "$nginx_bin" -p "$dir" -c "$dir/nginx.conf" -e "$dir/error.log" -s reload || { echo "FAIL: nginx reload"; exit 1; }
        sleep 1
        return 0
    fi
    local started=""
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
}
