// The command "new dispatch": the header is created, numbered, before the
// editor opens on it.
#include "basedatos/documentos/numeracion.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/despachos/sub_despacho.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"

#include <QDate>

namespace baseria::despachos {

long long NuevoDespacho(plataforma::Conexión& c, long long idEmpresa, long long idUsuario, int cifras) {
    long long id = 0;
    plataforma::EnTransacción(c, [&] {
        // The company's next number comes from its counter, as a dispatch moved
        // in from another company takes it, past any number already in use (the
        // unique index on company and number stands behind it).
        basedatos::PedidoNúmero pedido;
        pedido.tabla = QStringLiteral("Despachos");
        pedido.columna = QStringLiteral("Numeración");
        pedido.idEmpresa = idEmpresa;
        pedido.sobreUsados = true;
        const QString n = QString::number(basedatos::TomarNúmero(c, pedido));
        const QString numeración = QStringLiteral("DM") + comun::DevolverCódigoCifras(cifras, n, 0, int(idEmpresa));
        const QDate hoy = QDate::currentDate();
        id = c.InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO Despachos (IdEmpresa, Numeración, CódigoDespacho, FechaFactura, FechaVencimiento, "
                                 "IdUsuario, IdElaborado, AplicarIva) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
                  {idEmpresa, numeración, comun::DevolverCódigoCifras(cifras, n, 1, int(idEmpresa)), hoy, hoy, idUsuario,
                   idUsuario},
                  QStringLiteral("IdDespacho"))
                 .Entero();
        basedatos::AnotarNúmero(c, QStringLiteral("Despachos"), idEmpresa, 0, numeración, id);
    });
    return id;
}

QString AbrirNuevoDespacho(const QString& configuración) {
    const comun::VariablesSesión& s = comun::VariablesBaseria();
    long long id = 0;
    try {
        id = NuevoDespacho(*comun::ConexiónCompartida(), s.IdEmpresa, s.IdUsuario.toLongLong(), s.CifrasDocumentos.toInt());
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("DESPACHO DE MERCANCIA"));
        return QStringLiteral("0");
    }
    // The editor of the company's format, told that the header is new.
    QStringList campos = configuración.split(u'|');
    while (campos.size() < 5) campos << QStringLiteral("0");
    campos[0] = QStringLiteral("1");
    return AdministraciónLib().DocumentoBásico(8, QString::number(id), campos.join(u'|'));
}

}  // namespace baseria::despachos
