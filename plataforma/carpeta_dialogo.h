#pragma once
#include <QString>

namespace plataforma {

// Where a file or folder picker opens for the folder or name `carpeta` a
// caller gave: an absolute path as it is; an empty one, or a bare name, in the
// user's documents folder when it exists and in the home folder otherwise
// (never in the program's working folder). `documentos` and `inicio` are the
// two folders (the standard ones when empty).
QString CarpetaInicialDiálogo(const QString& carpeta, QString documentos = QString(), QString inicio = QString());

}  // namespace plataforma
