/*
 * Adapts the shared movement editor to stock exits and gives a loss its extra columns. The
 * constructor hands the exit description to the base class and then adjusts a few boxes.
 * AbrirCierre stores the closing before it chooses the kind, because CamposNuevos reads idCierre_
 * to tie the loss to a cash day. Both static openers run the form modally and answer its
 * Resultado().
 */
#include "baseria/productos/sub_productos_salidas.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "telarin/textbox/textbox.h"

namespace baseria::productos {

namespace {

// Runs while the program loads. A missing argument reads as an empty text, so a missing new flag
// becomes 0.
const bool registradoSalidas = [] {
    RegistrarAbridor(QStringLiteral("SubProductosSalidas"), [](const QStringList& a) {
        return SubProductosSalidas::Modificar(a.value(0), static_cast<unsigned char>(a.value(1).toInt()));
    });
    RegistrarAbridor(QStringLiteral("SubProductosSalidas.NuevoCierre"),
                     [](const QStringList& a) { return SubProductosSalidas::NuevoCierre(a.value(0)); });
    return true;
}();

}  // namespace

SubProductosSalidas::SubProductosSalidas(QWidget* padre)
    : MovimientoInventario(DescripciónMovimiento(true), 5, 7, true, padre) {
    Txt[kEmpresa]->setToolTip(QStringLiteral("Empresa contable"));
    Txt[kParte]->setToolTip(QStringLiteral("Nombre del proveedor"));
    Txt[kDocumento]->setToolTip(QStringLiteral("Número de factura o documento"));
    Txt[kBodega]->setToolTip(QStringLiteral("Bodega de donde sale la mercancía"));
    Txt[kBodega]->setFiltroCombo(QStringLiteral("SwBodega=1"));
}

QString SubProductosSalidas::Modificar(const QString& id, unsigned char nuevo) {
    SubProductosSalidas f;
    f.AbrirMovimiento(id, nuevo);
    MostrarModal(f);
    return f.Resultado();
}

std::vector<std::pair<QString, plataforma::Valor>> SubProductosSalidas::CamposNuevos(int tipo) const {
    if (tipo != kTipoPérdida) return {};
    // A closing set by AbrirCierre wins; otherwise the lowest open IdCierre is taken, 12 when 12
    // and 15 are open.
    long long día = idCierre_;
    if (día <= 0) {
        // The cash day this user has open: the loss counts in it.
        const plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT IdCierre FROM CierreDiarioCaja WHERE IdEstado = 0 AND IdUsuario = ? "
                           "ORDER BY IdCierre LIMIT 1"),
            {comun::VariablesBaseria().IdUsuario.toLongLong()});
        if (!r.Fin()) día = r.Campo(0).Entero();
    }
    // Without a cash day the column is left out, not written as 0.
    if (día <= 0) return {{QStringLiteral("SWPerdidas"), plataforma::Valor(1)}};
    return {{QStringLiteral("SWPerdidas"), plataforma::Valor(1)}, {QStringLiteral("IdCierre"), plataforma::Valor(día)}};
}

bool SubProductosSalidas::AbrirCierre(const QString& idCierre) {
    // A text that is no number gives 0, and CamposNuevos then looks for the open day.
    idCierre_ = idCierre.trimmed().toLongLong();
    FondoTipos->hide();
    return ElegirTipo(kTipoPérdida);
}

QString SubProductosSalidas::NuevoCierre(const QString& idCierre) {
    SubProductosSalidas f;
    if (!f.AbrirCierre(idCierre)) return QStringLiteral("0");
    MostrarModal(f);
    return f.Resultado();
}

}  // namespace baseria::productos
