#!/usr/bin/env bash
# Starts (or reuses) a throwaway PostgreSQL cluster on 127.0.0.1 for the
# server tests, gives it a fresh test database, and prints the line that
# points the tests at it:
#   eval "$(scripts/pg-test-cluster.sh)"   # sets NERVALO_TEST_PG
# Idempotent and quick on a second run. Runs as root (it switches to the
# postgres user for the server) on Debian 12 with the postgresql package.
set -euo pipefail

VERSION=${NERVALO_PG_VERSION:-15}
CLUSTER=${NERVALO_PG_CLUSTER:-nervalotest}
PORT=${NERVALO_PG_PORT:-55432}
ROLE=nervalo
PASSWORD=nervalo
DATABASE=nervalo_test
BIN=/usr/lib/postgresql/$VERSION/bin

# Only the final line may reach stdout (the caller evals it): everything the
# PostgreSQL tools print, such as "Removed stale pid file.", goes to stderr.
# The server started below must not inherit fd 3, or the caller waits on it.
exec 3>&1 1>&2

log() { echo "pg-test-cluster: $*" >&2; }

as_postgres() { su postgres -s /bin/sh -c "$*"; }

psql_admin() {
    as_postgres "$BIN/psql -X -q -h 127.0.0.1 -p $PORT -d postgres -v ON_ERROR_STOP=1 -c \"$1\"" >&2
}

start_with_postgresql_common() {
    if ! pg_lsclusters -h | awk '{print $1 " " $2}' | grep -qx "$VERSION $CLUSTER"; then
        log "creating cluster $VERSION/$CLUSTER on port $PORT"
        # Local and loopback connections of the postgres user are trusted;
        # the test role signs in with its password.
        pg_createcluster "$VERSION" "$CLUSTER" -p "$PORT" \
            -o fsync=off -o synchronous_commit=off \
            -o full_page_writes=off -o max_connections=300 \
            -- --auth-local=trust --auth-host=scram-sha-256 >/dev/null
        echo "listen_addresses = '127.0.0.1'" >>"/etc/postgresql/$VERSION/$CLUSTER/postgresql.conf"
        sed -i '1i host all postgres 127.0.0.1/32 trust' "/etc/postgresql/$VERSION/$CLUSTER/pg_hba.conf"
    fi
    if ! pg_lsclusters -h | awk '{print $1 " " $2 " " $4}' | grep -qx "$VERSION $CLUSTER online"; then
        log "starting cluster $VERSION/$CLUSTER"
        pg_ctlcluster "$VERSION" "$CLUSTER" start 3>&-
    fi
}

# Without postgresql-common: a cluster of our own under /tmp.
start_with_initdb() {
    local dir=/tmp/nervalo-pg-$VERSION
    if [ ! -f "$dir/PG_VERSION" ]; then
        log "creating a cluster in $dir on port $PORT"
        install -d -o postgres -g postgres "$dir"
        as_postgres "$BIN/initdb -D $dir -A trust -U postgres >/dev/null"
        cat >>"$dir/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $PORT
unix_socket_directories = '$dir'
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 300
CONF
    fi
    if ! as_postgres "$BIN/pg_ctl -D $dir status" >/dev/null 2>&1; then
        log "starting the cluster in $dir"
        as_postgres "$BIN/pg_ctl -D $dir -l $dir/server.log -w start" >/dev/null 3>&-
    fi
}

if command -v pg_createcluster >/dev/null 2>&1; then
    start_with_postgresql_common
else
    start_with_initdb
fi

for _ in $(seq 1 50); do
    "$BIN/pg_isready" -q -h 127.0.0.1 -p "$PORT" && break
    sleep 0.2
done
"$BIN/pg_isready" -q -h 127.0.0.1 -p "$PORT" || { log "the cluster does not answer on port $PORT"; exit 1; }

# A fresh database each run: the tests leave a schema per server behind.
psql_admin "DO \\\$\\\$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '$ROLE') THEN CREATE ROLE $ROLE LOGIN PASSWORD '$PASSWORD'; END IF; END \\\$\\\$"
psql_admin "DROP DATABASE IF EXISTS $DATABASE WITH (FORCE)"
psql_admin "CREATE DATABASE $DATABASE OWNER $ROLE"

echo "export NERVALO_TEST_PG=postgresql://$ROLE:$PASSWORD@127.0.0.1:$PORT/$DATABASE" >&3
