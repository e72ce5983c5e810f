#include "baseria/productos/sub_productos_salidas.h"

#include "baseria/abridores/registro_abridores.h"
#include "telarin/textbox/textbox.h"

namespace baseria::productos {

namespace {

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

std::vector<std::pair<QString, plataforma::Valor>> SubProductosSalidas::CamposNuevos() const {
    if (idCierre_ <= 0) return {};
    return {{QStringLiteral("IdCierre"), plataforma::Valor(idCierre_)}};
}

bool SubProductosSalidas::AbrirCierre(const QString& idCierre) {
    idCierre_ = idCierre.trimmed().toLongLong();
    FondoTipos->hide();
    return ElegirTipo(4);
}

QString SubProductosSalidas::NuevoCierre(const QString& idCierre) {
    SubProductosSalidas f;
    if (!f.AbrirCierre(idCierre)) return QStringLiteral("0");
    MostrarModal(f);
    return f.Resultado();
}

}  // namespace baseria::productos
