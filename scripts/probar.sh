#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, on SQLite and
# on a throw-away PostgreSQL cluster.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/instalar-dependencias.sh
scripts/compilar.sh
pgdir=$(mktemp -d /tmp/orbelia-pg.XXXXXX)
trap 'scripts/pg-prueba.sh stop "$pgdir"' EXIT
if scripts/pg-prueba.sh start "$pgdir" >/dev/null; then
  export ORBELIA_PG_HOST="$pgdir" ORBELIA_PG_PORT=54329 ORBELIA_PG_USER=postgres
else
  echo "PostgreSQL no disponible: las pruebas de PostgreSQL se omiten."
fi
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 300
