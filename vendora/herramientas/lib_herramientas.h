#pragma once
// The point of sale's wrappers around the business library's security and tool
// classes, so that its screens never hold those objects themselves.
#include <QString>

// Replaces the kept security object by a new one and opens the password change
// of the session user.
void CambiarContraseñaUsuario();

// The library's message box; an empty title shows the application name. Its
// answer (always 0).
short MostrarMensaje(const QString& Título, const QString& Promt, short Apariencia);

// Prints a stored print template for a record through the library's quick
// print, or through the one registered by name ("ImpresiónExpress") when there
// is one.
void ImprimirFormato(const QString& idImpresión, const QString& idRegistro, const QString& fecha,
                     const QString& nombreArchivo, unsigned char seleccionarImpresora);
