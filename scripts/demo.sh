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
# Nothing is installed, configured or built when the programs are there and no
# file outside build/ changed since they were last built: the walk stops at the
# first newer file, and such a start opens the program at once. The mark is
# taken before the build, so a file saved while it builds is built next time.
programas=(build/vendora/vendora build/vendora/vendora-plantillas build/vendora/vendora-oficina)
marca=build/.demo-construido
construir=0
for p in "${programas[@]}"; do [ -x "$p" ] || construir=1; done
if [ $construir -eq 1 ] || [ ! -f "$marca" ] ||
  [ -n "$(find . \( -path ./build -o -path ./.git \) -prune -o -newer "$marca" -print -quit)" ]; then
  construir=1
fi
if [ $construir -eq 1 ]; then
  scripts/instalar-dependencias.sh
  # Configured once, in a new build folder: afterwards ninja configures again
  # by itself when a CMakeLists.txt, a file it includes or a source folder changes.
  if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  mkdir -p build
  touch "$marca.nueva"
  cmake --build build --target vendora vendora-plantillas vendora-oficina
  mv -f "$marca.nueva" "$marca"
fi
exec build/vendora/vendora "$@"
