#pragma once
#include <QString>

class QApplication;
class QCoreApplication;

// The program's application name: settings and message titles are kept under it.
inline const QString NombreAplicaciónVendora = QStringLiteral("Vendora");

// Opens (and on first run creates) the demo company database in the user's data
// folder, makes it the shared connection, and shows the main window. Returns the
// application's exit code.
int IniciarPrograma(QApplication& app);

// The demo database file: <data folder>/demo.db.
QString ArchivoBaseDemo();

// Creates the demo database on first run (schema and demo company), or brings an
// existing one up to date. False, after telling the user why, when the file
// cannot be opened (locked, corrupt, not a database).
bool PrepararBaseDemo();

// The first time the program starts on a workstation it writes the initial
// theme, so that every window after it, the login's included, reads the same
// colours and fonts. Later starts keep the theme the user chose.
void PrepararTemaInicial();

// Qt's own Spanish texts (dialog buttons "Aceptar", "Cancelar", ...) from the
// system's Qt translations. False when they are not installed.
bool CargarTraduccionesQt(QCoreApplication& app);
