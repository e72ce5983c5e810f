#pragma once
// Small builders the dispatch layouts describe themselves with: header boxes,
// grid columns and button bars.
#include "baseria/editores/marco_documento.h"

#include <initializer_list>

namespace baseria::despachos::detalle {

// Boxes loaded and saved but never seen lie out of the window.
inline constexpr double kFuera = -4000;

inline editores::CajaDocumento Caja(const char* campo, const char* rótulo, double x, double y, double ancho,
                                    short formato = 0, int apariencia = 0, const char* origen = "",
                                    const char* campos = "") {
    editores::CajaDocumento k;
    k.campo = QString::fromUtf8(campo);
    k.rótulo = QString::fromUtf8(rótulo);
    k.x = x, k.y = y, k.ancho = ancho, k.formato = formato, k.apariencia = apariencia;
    k.origen = QString::fromUtf8(origen);
    k.campos = QString::fromUtf8(campos);
    return k;
}
inline editores::CajaDocumento Oculta(const char* campo, short formato = 0) {
    return Caja(campo, "", kFuera, kFuera, 1200, formato);
}
inline editores::CajaDocumento Empleado(const char* campo, const char* rótulo, double x, double y, double ancho) {
    return Caja(campo, rótulo, x, y, ancho, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado");
}
inline editores::CajaDocumento Marca(const char* campo, const char* rótulo, double x, double y, double ancho) {
    return Caja(campo, rótulo, x, y, ancho, 0, 1);
}

// One grid column: field ("%" computed), caption, width in twips, alignment,
// format code and, for a look-up, its source, fields, the field shown beside it
// and the list filter.
struct Columna {
    const char* campo;
    const char* título;
    int ancho;
    int alineación = 0;
    int formato = 0;
    const char* origen = "";
    const char* campos = "";
    const char* aux = "";
    const char* filtro = "";
    int bloqueada = 0;
    int buscar = 1;  // characters typed before the look-up searches
};

inline QString Columnas(std::initializer_list<Columna> columnas) {
    QString s;
    for (const Columna& c : columnas) {
        const bool consulta = *c.origen != '\0';
        s += QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|")
                 .arg(QString::fromUtf8(c.campo), QString::fromUtf8(c.título))
                 .arg(c.ancho)
                 .arg(c.alineación)
                 .arg(c.formato)
                 .arg(consulta ? 2 : 0)
                 .arg(QString::fromUtf8(c.origen), QString::fromUtf8(c.campos), QString::fromUtf8(c.aux));
        s += QStringLiteral("%1|%2|0||%3|%4;").arg(consulta ? 1 : 0).arg(c.bloqueada).arg(QString::fromUtf8(c.filtro)).arg(c.buscar);
    }
    return s;
}

// The frame's variation row of a layout, with the box that shows its code.
inline editores::FilaVariación Variación(const char* editor, int txtCódigo) {
    editores::FilaVariación v = *editores::VariaciónDe(QString::fromUtf8(editor));
    v.txtCódigo = txtCódigo;
    return v;
}

// The leading buttons of the dispatch bars, and their tips.
inline void Botones(editores::DescripciónEditor& d, int cantidad, const QStringList& avisos) {
    static const IconoBarra kIconos[] = {IconoBarra::Salir,  IconoBarra::Grabar,    IconoBarra::Agregar, IconoBarra::BorrarDetalle,
                                         IconoBarra::Buscar, IconoBarra::Funciones, IconoBarra::Precio};
    QStringList banderas, rótulos;
    for (int i = 0; i < cantidad; ++i) {
        banderas << QStringLiteral("0");
        rótulos << QString();
        d.iconos.push_back(kIconos[i]);
    }
    d.botones = banderas.join(u'|') + u';' + avisos.mid(0, cantidad).join(u'|') + u';' + rótulos.join(u'|');
}

// The customer look-ups of the default header, by name and by tax id.
inline const char* const kCamposCliente =
    "IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención,IdVendedor,ListaPrecio";
inline const char* const kCamposNit =
    "IdCliente,DocNúmero,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención,IdVendedor,ListaPrecio";

inline const QString kTítulo = QStringLiteral("DESPACHO DE MERCANCIA");

}  // namespace baseria::despachos::detalle
