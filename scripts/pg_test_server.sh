#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# pg_test_server.sh start|stop STATE_DIR: a PostgreSQL server for the library tests alone, in a fresh
# folder under /tmp, listening on 127.0.0.1 at a free port with trust authentication (nothing else can
# reach it). The server refuses to run as root, so as root it runs as the unprivileged user nobody.
# "start" writes the database's address to STATE_DIR/url; "stop" stops the server and deletes its folder.
set -euo pipefail
action=$1
state=$2
bin=/usr/lib/postgresql/15/bin
run=()
[ "$(id -u)" -ne 0 ] || run=(runuser -u nobody --)

stop() {
  [ -f "$state/dir" ] || return 0
  local dir
  dir=$(cat "$state/dir")
  "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$dir" "$state/dir" "$state/url"
}

case $action in
stop)
  stop
  ;;
start)
  stop # a server left by a run that was killed
  mkdir -p "$state"
  dir=$(mktemp -d /tmp/pitch-pg.XXXXXX)
  echo "$dir" >"$state/dir"
  [ ${#run[@]} -eq 0 ] || chown nobody "$dir"
  "${run[@]}" "$bin/initdb" -D "$dir/data" -U pitch --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
  # A port nobody listens on; the server's own start fails if another takes it meanwhile.
  for ((try = 0; try < 20; ++try)); do
    port=$((20000 + RANDOM % 20000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
    if "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null; then
      "${run[@]}" "$bin/createdb" -h 127.0.0.1 -p "$port" -U pitch pitchtest
      echo "postgresql://pitch@127.0.0.1:$port/pitchtest" >"$state/url"
      echo "PostgreSQL for the tests: $(cat "$state/url")"
      exit 0
    fi
  done
  echo "PostgreSQL did not start:" >&2
  cat "$dir/server.log" >&2 || true
  exit 1
  ;;
*)
  echo "usage: $0 start|stop STATE_DIR" >&2
  exit 2
  ;;
esac
