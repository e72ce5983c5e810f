#pragma once
// The start of the point-of-sale program: the folders,
// the login, the session, the placeholder rows and the first screen.
#include "vendora/sesion.h"

#include <QString>
#include <functional>
#include <memory>

class QApplication;
class QCoreApplication;

namespace baseria {
class SeguridadLib;
}

// The login step of the start-up: answers 1 when a user logged in. The program
// uses the security object's login window; tests log a user in without it.
using IngresoVendora = std::function<short(baseria::SeguridadLib& seguridad, const QString& aplicación,
                                           const QString& carpetaConfiguración, const QString& carpetaImágenes)>;

// The start-up road: folders, login, session, placeholder rows, the user's
// header-less lines, and the point-of-sale screen the workstation and the
// options ask for, opened through the registry of openers. True when a screen
// was opened (the program lives while it is); false when the program ends: no
// login, a format without screen ("El formato de punto de venta N no está
// disponible"), or an error, which is shown.
bool Main(const IngresoVendora& ingreso = {});

// Makes sure invoice 0 exists, with AplicarIva 1.
void IniciarFacturaCero();
// Makes sure contact 0 and the cash customer 0 exist.
void IniciarClienteContado();

// Prepares the demo database, runs Main and the event loop; the exit code.
int IniciarPrograma(QApplication& app);

// The demo database file: <data folder>/demo.db.
QString ArchivoBaseDemo();

// Creates the demo database on first run (schema and demo company), or brings an
// existing one up to date; what the upgrade renamed or left undone is kept for
// the login of that file, which shows it once. False, after telling the user
// why, when the file cannot be opened (locked, corrupt, not a database).
bool PrepararBaseDemo();

// The first time the program starts on a workstation it writes the initial
// theme, so that every window after it, the login's included, reads the same
// colours and fonts, and the floor's tile height when the workstation has none.
// Later starts keep what the user chose.
void PrepararTemaInicial();

// Qt's own Spanish texts (dialog buttons "Aceptar", "Cancelar", ...) from the
// system's Qt translations. False when they are not installed.
bool CargarTraduccionesQt(QCoreApplication& app);
