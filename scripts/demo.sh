#!/usr/bin/env bash
# Installs what is missing, builds, and opens the point of sale on the demo
# database (created in ~/.local/share/orbelia on first run).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/instalar-dependencias.sh
scripts/compilar.sh
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a build/vendora/vendora "$@"
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
exec build/vendora/vendora "$@"
