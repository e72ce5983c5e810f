/* A submission library for the tests: it writes every argument it receives, one
   per line, into "argumentos.txt" of the answer folder, and answers accepted. */
#include <stdio.h>
#include <string.h>

/* Static, so it starts zeroed; CarpetaRespuesta never writes the last byte, which keeps the path
   terminated. */
static char carpeta[4096];

/* Mode "w" empties the file, so the arguments and answer of one call replace those of the call
   before. */
static FILE* Abrir(const char* nombre) {
    char ruta[4200];
    snprintf(ruta, sizeof ruta, "%s/%s", carpeta, nombre);
    return fopen(ruta, "w");
}

/* Writes the call's name, its n texts and the integer, one per line: Enviar leaves 1 + 14 + 1 = 16
   lines. Returns -5 when either file cannot be opened, otherwise the caller's resultado. */
static int Registrar(const char* llamada, const char** textos, int n, int entero, const char* respuesta, int resultado) {
    FILE* f = Abrir("argumentos.txt");
    if (!f) return -5;
    fprintf(f, "%s\n", llamada);
    for (int i = 0; i < n; ++i) fprintf(f, "%s\n", textos[i]);
    fprintf(f, "%d\n", entero);
    fclose(f);
    FILE* r = Abrir("hkafact21fresult.txt");
    if (!r) return -5;
    fprintf(r, "%s\r\n", respuesta);
    fclose(r);
    return resultado;
}

void CarpetaRespuesta(const char* c) {
    strncpy(carpeta, c, sizeof carpeta - 1);
}

int Enviar(const char* a1, const char* a2, const char* a3, const char* a4, const char* a5, const char* a6,
           const char* a7, const char* a8, const char* a9, const char* a10, const char* a11, const char* a12,
           const char* a13, const char* a14, int n) {
    const char* t[] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14};
    return Registrar("Enviar", t, 14, n, "01|200||ABC123|2026-01-01 10:00:00||Documento aceptado||", 1);
}

int EnviarArchivo(const char* a1, const char* a2, const char* a3, const char* a4, const char* a5, const char* a6,
                  const char* a7, const char* a8, const char* a9, const char* a10, int n) {
    const char* t[] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10};
    return Registrar("EnviarArchivo", t, 10, n, "01|200||ABC123|2026-01-01 10:00:00||Archivo recibido||", 1);
}

#ifndef SIN_ESTADO
/* Field 6, counting from 0, repeats the identifier of field 3, where the other two calls carry a
   message. Defining SIN_ESTADO builds a library that lacks this function. */
int EstadoDocumento(const char* a1, const char* a2, const char* a3, const char* a4, int n) {
    const char* t[] = {a1, a2, a3, a4};
    return Registrar("EstadoDocumento", t, 4, n, "01|200||ABC123|2026-01-01 10:00:00||ABC123||", 1);
}
#endif
