#pragma once
// The invisible set-up control through which a host hands the control library
// its application name, folders, logged-in user and shared connection. Its
// members only store what they are given in the session values (sesion.h);
// several of these controls may exist, and the last call wins.
#include "plataforma/conexion.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace telarin {

class ConfiguraciónRespaldo : public QWidget {
    // No Q_OBJECT: the meta-object compiler does not read accented class names,
    // and the class declares no signals of its own.
public:
    explicit ConfiguraciónRespaldo(QWidget* padre = nullptr);

    // Stores the application name and the two folders, and decides the decimal
    // and grouping marks from the workstation's settings.
    void RespaldoConfiguración(const QString& NombreAplicación_A, const QString& CarpetaConfiguración_A,
                               const QString& CarpetaImagenes_a = QString());
    // Makes the connection the shared one and rebuilds the company cache from it.
    // A failure of that rebuild reaches the caller (plataforma::ErrorBaseDatos);
    // the connection is in place by then.
    void InformaciónDatos(std::shared_ptr<plataforma::Conexión> Conexión);
    // Opens the theme editor with its top-left corner at (X, Y), screen twips, and
    // returns when it closes.
    void ConfigurarTemas(int X, int Y);
    QString AplicaciónName() const;
    void Id_Usuario(const QString& IdUsuario_Aux);
    // Writes the initial theme and its three date stamps.
    void IniciarTemas();
    void ActivarMayusculas(unsigned char SWValor);
};

}  // namespace telarin
