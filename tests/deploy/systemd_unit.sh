#!/usr/bin/env bash
# The shipped systemd unit, checked offline as systemd would load it: every
# key known (a misspelt hardening line is otherwise silently ignored), the
# server binary it starts executable, and its exposure under systemd's own
# security review at most 2.0 ("OK").
#   systemd_unit.sh UNIT_FILE SERVER_BINARY
# Skips (77) without systemd-analyze; fails then when CI=true.
set -u
unit=$1 server_bin=$2
if ! command -v systemd-analyze > /dev/null; then
    [ "${CI:-}" = true ] && { echo "FAIL: required in CI but missing: systemd-analyze"; exit 1; }
    echo "SKIP: missing dependency: systemd-analyze"
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# An instance (the port) of the template, starting the binary just built.
instance="$dir/nervalo-server@9091.service"
sed "s|/usr/bin/nervalo-server|$server_bin|" "$unit" > "$instance"
grep -q "$server_bin" "$instance" || { echo "FAIL: the unit does not start /usr/bin/nervalo-server"; exit 1; }

if ! systemd-analyze verify "$instance" > "$dir/verify.out" 2>&1 || [ -s "$dir/verify.out" ]; then
    echo "FAIL: systemd-analyze verify:"; cat "$dir/verify.out"; exit 1
fi
if ! systemd-analyze security --offline=yes --threshold=20 "$instance" > "$dir/security.out" 2>&1; then
    echo "FAIL: exposure above 2.0:"; tail -25 "$dir/security.out"; exit 1
fi
grep "Overall exposure level" "$dir/security.out"
echo "PASS"
