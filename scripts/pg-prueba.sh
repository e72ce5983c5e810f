#!/usr/bin/env bash
# A throw-away PostgreSQL cluster on a local socket for the tests.
#   pg-prueba.sh start DIR [PORT]   creates and starts it on PORT (54329 by
#                                   default); prints the socket folder
#   pg-prueba.sh stop DIR           stops it and removes DIR
# Tests reach it with ORBELIA_PG_HOST=DIR ORBELIA_PG_PORT=PORT.
set -euo pipefail
accion=${1:?start|stop}
dir=${2:?folder}
puerto=${3:-54329}
case "$puerto" in
  ''|*[!0-9]*) echo "Puerto no válido: $puerto" >&2; exit 2 ;;
esac
if [ "$puerto" -lt 1024 ] || [ "$puerto" -gt 65535 ]; then
  echo "Puerto fuera de rango (1024-65535): $puerto" >&2
  exit 2
fi
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "PostgreSQL no está instalado" >&2
  exit 3
fi
# initdb refuses to run as root: run the cluster as the postgres user then.
como=()
if [ "$(id -u)" -eq 0 ]; then como=(runuser -u postgres --); fi
case "$accion" in
  start)
    mkdir -p "$dir"
    chmod 755 "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
    "${como[@]}" "$bin/initdb" -D "$dir/datos" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
    # The tests' own superuser "postgres" enters without a password; every other
    # role must give its password (scram), so that a wrong one is refused.
    "${como[@]}" sh -c "printf '%s\n' 'local all postgres trust' 'local all all scram-sha-256' >'$dir/datos/pg_hba.conf'"
    "${como[@]}" "$bin/pg_ctl" -D "$dir/datos" -l "$dir/servidor.log" -w \
      -o "-k $dir -c listen_addresses='' -p $puerto -c fsync=off -c synchronous_commit=off -c full_page_writes=off" start >/dev/null
    echo "$dir"
    ;;
  stop)
    "${como[@]}" "$bin/pg_ctl" -D "$dir/datos" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
esac
