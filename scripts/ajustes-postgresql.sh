#!/usr/bin/env bash
# Writes the PostgreSQL role the programs connect with, and its password, into
# this workstation's settings: section [Variables] of the settings file of the
# point of sale, the template designer and the back office
# (~/.config/orbelia/*.ini, or ORBELIA_CONFIG_DIR). A file or section that is
# missing is created; in a section that exists the two keys are replaced and
# everything else is kept. The password is read from the terminal (or from
# standard input), never from the command line, and the files are left
# readable by their owner only.
#   scripts/ajustes-postgresql.sh ROL
set -euo pipefail
umask 077
rol=${1:?"Uso: $0 ROL (el rol de PostgreSQL con que se conectan los programas)"}
case "$rol" in
  *[!A-Za-z0-9_]*) echo "Rol no válido: $rol (letras, dígitos y _)" >&2; exit 2 ;;
esac
# IFS= keeps blanks at either end: the password is what was typed.
if [ -t 0 ]; then
  IFS= read -r -s -p "Contraseña del rol $rol: " clave; echo
  IFS= read -r -s -p "Repítala: " otra; echo
  if [ "$clave" != "$otra" ]; then echo "Las contraseñas no coinciden." >&2; exit 2; fi
else
  IFS= read -r clave || true
fi
dir=${ORBELIA_CONFIG_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}/orbelia}
mkdir -p "$dir"
# The settings store a value between quotes with " and \ escaped, and a value
# that begins with @ with one more @ in front (a value read back that begins
# with @ is otherwise taken for a typed value, "@Variant(...)" and the like);
# the key "ContraseñaBaseDatos" is stored with its ñ written as %F1.
valor=$clave
case $valor in @*) valor="@$valor" ;; esac
valor=${valor//\\/\\\\}
valor=${valor//\"/\\\"}
for programa in Vendora "Orbelia Plantillas" "Orbelia Oficina"; do
  f="$dir/$programa.ini"
  touch "$f"
  chmod 600 "$f"
  ORB_ROL="$rol" ORB_CLAVE="\"$valor\"" awk '
    function claves() {
      print "UsuarioBaseDatos=" ENVIRON["ORB_ROL"]
      print "Contrase%F1aBaseDatos=" ENVIRON["ORB_CLAVE"]
    }
    /^\[.*\][ \t\r]*$/ { seccion = $0; sub(/[ \t\r]*$/, "", seccion); print; if (seccion == "[Variables]") { claves(); hecho = 1 } next }
    seccion == "[Variables]" && /^[ \t]*(UsuarioBaseDatos|Contrase%F1aBaseDatos)[ \t]*=/ { next }
    { print }
    END { if (!hecho) { if (NR > 0) print ""; print "[Variables]"; claves() } }
  ' "$f" >"$f.nuevo"
  mv "$f.nuevo" "$f"
  chmod 600 "$f"
done
echo "Escrito en la sección [Variables] de $dir/{Vendora,Orbelia Plantillas,Orbelia Oficina}.ini"
