#include "basedatos/documentos/impuestos_retenciones.h"

#include "plataforma/decimal.h"
#include "plataforma/decimal_fino.h"

namespace basedatos {

namespace {

plataforma::Decimal DecimalImpuestos(const char* texto) { return *plataforma::Decimal::Leer(QString::fromLatin1(texto)); }

struct TipoImpuestoInicial {
    const char* nombre;
    const char* nombreCompleto;
    const char* porcentaje;  // a fraction
    const char* código;      // "01" VAT, "04" consumption tax
};

struct RetenciónInicial {
    int id;
    const char* nombre;
    const char* porcentaje;  // a fraction
    const char* base;        // the smallest base withheld
    int clasificación;       // 5: computed on the tax amount
    const char* cuenta;
    const char* nombreCuenta;
};

}  // namespace

void CargarImpuestosYRetenciones(plataforma::Conexión& c) {
    static const TipoImpuestoInicial tipos[] = {
        {"IVA 19 %", "Impuesto sobre las ventas 19 %", "0.19", "01"},
        {"IVA 5 %", "Impuesto sobre las ventas 5 %", "0.05", "01"},
        {"INC 8 %", "Impuesto nacional al consumo 8 %", "0.08", "04"},
        {"EXENTO", "Exento de IVA", "0", "01"},
    };
    // The bases are those of 2025 (27 UVT on purchases, 4 UVT on services, at
    // 49.799 a UVT); the company updates them each year. Concept 9 is the
    // withholding on VAT, computed on the tax amount.
    static const RetenciónInicial retenciones[] = {
        {1, "Retención compras 2,5 %", "0.025", "1345000", 1, "236540", "Retención en la fuente por compras"},
        {2, "Retención servicios 4 %", "0.04", "199000", 2, "236525", "Retención en la fuente por servicios"},
        {3, "Retención honorarios 10 %", "0.10", "0", 3, "236515", "Retención en la fuente por honorarios"},
        {4, "ReteICA 9,66 por mil", "0.00966", "199000", 4, "236805", "Impuesto de industria y comercio retenido"},
        {9, "Rete IVA 15 %", "0.15", "0", 5, "236705", "Impuesto a las ventas retenido"},
    };
    plataforma::EnTransacción(c, [&] {
        for (const TipoImpuestoInicial& t : tipos)
            c.Ejecutar(QStringLiteral("INSERT INTO Conf_ImpuestoDetalles (Nombre, NombreCompleto, Porcentaje, Codigo) "
                                      "VALUES (?, ?, ?, ?)"),
                       {QString::fromUtf8(t.nombre), QString::fromUtf8(t.nombreCompleto), DecimalImpuestos(t.porcentaje),
                        QString::fromLatin1(t.código)});
        for (const RetenciónInicial& r : retenciones) {
            const QString cuenta = QString::fromLatin1(r.cuenta);
            c.Ejecutar(QStringLiteral("INSERT INTO PUC (Id, IdClase, NombreCuenta, CódigoCuenta, Grupo1, Grupo2, Grupo3, "
                                      "Grupo4, SwRecibeMovimiento) VALUES (?, ?, ?, ?, ?, ?, ?, '00', 1) "
                                      "ON CONFLICT DO NOTHING"),
                       {cuenta, cuenta.left(1).toInt(), QString::fromUtf8(r.nombreCuenta),
                        cuenta.mid(0, 2) + u'-' + cuenta.mid(2, 2) + u'-' + cuenta.mid(4, 2), cuenta.mid(0, 2),
                        cuenta.mid(2, 2), cuenta.mid(4, 2)});
            c.Ejecutar(QStringLiteral("INSERT INTO Retenciones_FE (IdRetencion, Retencion, Porcentaje, BaseCobro, "
                                      "IdClasificacion, IdPuc) VALUES (?, ?, ?, ?, ?, ?)"),
                       {r.id, QString::fromUtf8(r.nombre), plataforma::DecimalFino::Leer(QString::fromLatin1(r.porcentaje))->ComoValor(),
                        DecimalImpuestos(r.base),
                        r.clasificación, cuenta});
            // The same concept offered to customers and suppliers by the
            // header's single withholding (the invoice's "Retención" list):
            // every concept but the one computed on the tax amount, which the
            // header's Rete IVA box carries.
            if (r.clasificación != 5)
                c.Ejecutar(QStringLiteral("INSERT INTO ConfTablaRetenciones (IdRetención, NombreRetención, BaseRetención, "
                                          "PorcentajeRetención) VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                           {r.id, QString::fromUtf8(r.nombre), DecimalImpuestos(r.base),
                            plataforma::DecimalFino::Leer(QString::fromLatin1(r.porcentaje))->ComoValor()});
        }
    });
}

QString GuiónTasaReteIcaSembrada() {
    // Only the concept as it was seeded (its id, its name and the four-place
    // rounding of its rate): a rate a company set itself is left as it is.
    return QStringLiteral("UPDATE Retenciones_FE SET Porcentaje = 0.00966 WHERE IdRetencion = 4 AND "
                          "Retencion = 'ReteICA 9,66 por mil' AND Porcentaje = 0.0097");
}

}  // namespace basedatos
