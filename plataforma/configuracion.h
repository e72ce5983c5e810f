#pragma once
// Per-workstation settings: values under application name, section and key, kept
// in one INI file per application name in the user's configuration folder
// (~/.config/orbelia/<application>.ini). The environment variable
// ORBELIA_CONFIG_DIR, or FijarCarpetaConfiguración, points it elsewhere (tests).
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace plataforma {

QString LeerAjuste(const QString& aplicación, const QString& sección, const QString& clave,
                   const QString& defecto = QString());
void GuardarAjuste(const QString& aplicación, const QString& sección, const QString& clave, const QString& valor);
// Deletes one key, or the whole section when clave is empty.
void BorrarAjuste(const QString& aplicación, const QString& sección, const QString& clave = QString());
// Every key of a section with its value, in key order.
std::vector<std::pair<QString, QString>> TodosLosAjustes(const QString& aplicación, const QString& sección);

QString CarpetaConfiguración();
void FijarCarpetaConfiguración(const QString& carpeta);
// The user's data folder for the program (databases, images): ~/.local/share/orbelia,
// or ORBELIA_DATA_DIR.
QString CarpetaDatos();

}  // namespace plataforma
