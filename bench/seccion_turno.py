#!/usr/bin/env python3
"""The payment's held section from a PostgreSQL statement log.

A payment on a server waits for its company's turn (pg_advisory_xact_lock on
ConsecutivosDocumentos) and, holding it, runs its numbering statement and the
COMMIT, all in one trip. With the server logging every statement's duration
(log_min_duration_statement = 0, log_line_prefix '%m [%p] ') this reads, per
backend, the wait (the lock statement's execution) and the held section (the
phases of every statement after the lock up to and including its COMMIT), and
prints how many, the average, p50 and p99 of each, in milliseconds, for each
run of the benchmark in the order they ran (a run starts where the log shows
it creating its databases, named after its process). The held section is
also given by parts: each phase (parse, bind, execute) of the savepoint, the
numbering statement and the COMMIT. The turns whose statement is the floor
of the turn (marked "piso del turno", and "piso del turno con códigos" when it
also writes the numbers on the documents, bench/puntoventa.cpp) are counted
apart.

    bench/seccion_turno.py servidor.log [más.log ...]
"""
import re
import sys

DURACIÓN = re.compile(r"\[(\d+)\] LOG:  duration: ([0-9.]+) ms  (parse|bind|execute|statement)[^:]*: ?(.*)")
CORRIDA = re.compile(r"CREATE DATABASE \"?[a-z_]*?_(\d+)")


def percentil(v, q):
    if not v:
        return 0.0
    v = sorted(v)
    return v[min(len(v) - 1, int(q * len(v)))]


def resumen(nombre, v):
    if not v:
        print(f"{nombre}: ninguna")
        return
    print(f"{nombre}: n={len(v)} media={sum(v) / len(v):.3f} p50={percentil(v, 0.5):.3f} p99={percentil(v, 0.99):.3f} ms")


def main(archivos):
    corridas = {}  # run -> (waits, held sections, parts), in the order they ran
    corrida = "?"
    abierta = {}  # backend -> its turn so far, after its lock was granted
    for archivo in archivos:
        with open(archivo, encoding="utf-8", errors="replace") as f:
            for línea in f:
                m = DURACIÓN.search(línea)
                if not m:
                    continue
                pid, ms, fase, texto = m.group(1), float(m.group(2)), m.group(3), m.group(4)
                nueva = CORRIDA.search(texto)
                if nueva and fase in ("execute", "statement"):
                    corrida = "corrida del proceso " + nueva.group(1)
                if "pg_advisory_xact_lock" in texto and "ConsecutivosDocumentos" in texto:
                    if fase in ("execute", "statement"):
                        abierta[pid] = {"espera": ms, "tenida": 0.0, "partes": [], "piso": False}
                    continue
                turno = abierta.get(pid)
                if turno is None:
                    continue
                turno["tenida"] += ms
                if "piso del turno" in texto:
                    turno["piso"] = "piso del turno con códigos" if "con códigos" in texto else "piso del turno"
                parte = texto.strip().split(" ")[0].upper()
                parte = {"SAVEPOINT": "savepoint", "COMMIT": "COMMIT"}.get(parte, "sentencia")
                turno["partes"].append((f"{parte} ({fase})", ms))
                if texto.strip().upper().startswith("COMMIT") and fase in ("execute", "statement"):
                    del abierta[pid]
                    clave = corrida + (", " + turno["piso"] if turno["piso"] else "")
                    esperas, tenidas, partes = corridas.setdefault(clave, ([], [], {}))
                    esperas.append(turno["espera"])
                    tenidas.append(turno["tenida"])
                    for nombre, v in turno["partes"]:
                        partes.setdefault(nombre, []).append(v)
    for corrida, (esperas, tenidas, partes) in corridas.items():
        if not esperas:
            continue
        print(corrida)
        resumen("  espera del turno", esperas)
        resumen("  sección tenida (sentencia + COMMIT)", tenidas)
        for nombre in sorted(partes):
            resumen("    " + nombre, partes[nombre])


if __name__ == "__main__":
    main(sys.argv[1:])
