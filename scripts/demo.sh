#!/usr/bin/env bash
# Installs what is missing, builds the point of sale, the template designer and
# the back office (only the programs, not the tests) and opens the point of
# sale on the demo database (created in ~/.local/share/orbelia on first run).
# It needs a graphical session.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No hay pantalla gráfica (DISPLAY y WAYLAND_DISPLAY vacías): el punto de venta necesita una." >&2
  echo "Ejecútelo desde una sesión de escritorio, o con ssh -X." >&2
  exit 1
fi
scripts/instalar-dependencias.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target vendora vendora-plantillas vendora-oficina
exec build/vendora/vendora "$@"
