#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, on SQLite and
# on a throw-away PostgreSQL cluster.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
scripts/instalar-dependencias.sh
scripts/compilar.sh
pgdir=$(mktemp -d /tmp/orbelia-pg.XXXXXX)
trap '"$raiz/scripts/pg-prueba.sh" stop "$pgdir"' EXIT
if scripts/pg-prueba.sh start "$pgdir" >/dev/null; then
  export ORBELIA_PG_HOST="$pgdir" ORBELIA_PG_PORT=54329 ORBELIA_PG_USER=postgres
elif [ "${CI:-}" = "true" ]; then
  echo "PostgreSQL no arrancó; en CI las pruebas de PostgreSQL son obligatorias." >&2
  exit 1
else
  echo "PostgreSQL no disponible: las pruebas de PostgreSQL se omiten."
fi
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 300
