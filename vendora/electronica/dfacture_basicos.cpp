/*
 * Builds the text records of an electronic invoice from row sets already read, without touching
 * the database. Fields are separated by "|", records by "%" or "%%", the parts of a detail line by
 * "$$" and the lines by "¬", which is why ValorCampo refuses these marks inside data. Rows are
 * read through Fila, which throws on a missing column, and most records grow in Registro, which
 * checks and formats values as it appends them. A field is known only by its position, so the
 * order of the name tables and of the chained calls is part of the format.
 */
#include "vendora/electronica/dfacture_basicos.h"

#include "plataforma/decimal.h"

#include <QDate>
#include <QDateTime>

namespace vendora::electronica {

using plataforma::Registros;
using plataforma::Valor;

namespace {

const QChar kLínea(0x00AC);  // "¬" between the lines of the lines block

// One row of a row set, read by column name.
struct Fila {
    // Held by reference, so the row set must outlive the Fila.
    const Registros& r;
    std::size_t i;
    const Valor& operator[](const QString& nombre) const {
        const int c = r.ÍndiceCampo(nombre);
        // A column absent from the view is an error rather than an empty field, so a renamed
        // column cannot silently blank part of the invoice.
        if (c < 0) throw ErrorFacturaElectrónica(QStringLiteral("Falta la columna %1").arg(nombre));
        return r.Filas()[i][static_cast<std::size_t>(c)];
    }
};

// Builds a record field by field, checking every value.
class Registro {
public:
    // The tag is element 0 of the list, so the list's size is at each moment the number of the
    // next field.
    explicit Registro(const QString& tag) : tag_(tag), campos_{tag} {}
    // Appends without the separator check, so it is meant for constants and for text already
    // formatted here, not for raw data.
    Registro& Texto(const QString& fijo) { campos_ << fijo; return *this; }
    Registro& Valor(const plataforma::Valor& v, int formato = -1) {
        // The size before appending is the field number shown in an error: the first value after
        // the tag is field 1. The check runs before formatting, on the value's own text.
        QString t = ValorCampo(v, tag_, static_cast<int>(campos_.size()));
        if (formato >= 0) t = FormatoValorDe(v, t, formato);
        campos_ << t;
        return *this;
    }
    // Each empty field adds one closing bar: tag "01B", one value "X" and Vacíos(4) give
    // "01B|X||||".
    Registro& Vacíos(int n) { for (int k = 0; k < n; ++k) campos_ << QString(); return *this; }
    QString Fin() const { return campos_.join(QLatin1Char('|')); }

private:
    // Numbers and dates are formatted from the typed value, so the result does not depend on how
    // Texto() writes them. Other values, such as a date held in a text column, go through
    // FormatoValor; a null one arrives as empty text and stays empty.
    static QString FormatoValorDe(const plataforma::Valor& v, const QString& t, int formato) {
        if (formato == 0 && v.EsNúmero())
            return v.Decimal().Redondear(2).Fijo(2);
        if (formato == 1 && v.tipo() == plataforma::Valor::Tipo::FechaHora)
            return v.FechaHora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A date without time is written at midnight, ending in "00:00:00".
        if (formato == 1 && v.tipo() == plataforma::Valor::Tipo::Fecha)
            return QDateTime(v.Fecha(), QTime(0, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (formato == 2 && (v.tipo() == plataforma::Valor::Tipo::Fecha || v.tipo() == plataforma::Valor::Tipo::FechaHora))
            return v.Fecha().toString(QStringLiteral("yyyy-MM-dd"));
        return FormatoValor(t, formato);
    }
    QString tag_;
    QStringList campos_;
};

// Tries the formats in order and takes the first valid reading. With slashes the day comes first,
// so "05/03" of a year is 5 March, and a text without a time reads as midnight.
std::optional<QDateTime> LeerFecha(const QString& t) {
    static const char* const formatos[] = {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                                           "yyyy-MM-dd", "dd/MM/yyyy H:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz"};
    for (const char* f : formatos) {
        const QDateTime d = QDateTime::fromString(t.trimmed(), QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

// For dates a record cannot do without: an unreadable or invalid value throws, with qué completing
// the message, as in "La factura no tiene fecha".
QDate FechaDe(const Valor& v, const char* qué) {
    QDate d;
    if (v.tipo() == Valor::Tipo::Fecha || v.tipo() == Valor::Tipo::FechaHora) d = v.Fecha();
    else if (auto f = LeerFecha(v.TextoInvariante())) d = f->date();
    if (!d.isValid()) throw ErrorFacturaElectrónica(QStringLiteral("La factura no tiene %1").arg(QString::fromUtf8(qué)));
    return d;
}

// Text must be a whole number once trimmed, so "12" passes and "12,5" throws.
long long NúmeroEntero(const Valor& v, const QString& qué) {
    if (v.tipo() == Valor::Tipo::Entero) return v.Entero();
    bool ok = false;
    const long long n = v.TextoInvariante().trimmed().toLongLong(&ok);
    if (!ok) throw ErrorFacturaElectrónica(QStringLiteral("%1 no es un número").arg(qué));
    return n;
}

// Null and empty throw instead of counting as 0, since a withholding total of 0 makes its row be
// skipped and a missing amount would vanish unnoticed.
plataforma::Decimal Importe(const Valor& v, const QString& qué) {
    if (v.EsNulo() || v.EsVacío()) throw ErrorFacturaElectrónica(QStringLiteral("%1 está vacío").arg(qué));
    if (v.EsNúmero()) return v.Decimal();
    auto d = plataforma::Decimal::Leer(v.TextoInvariante().trimmed());
    if (!d) throw ErrorFacturaElectrónica(QStringLiteral("%1 no es un número").arg(qué));
    return *d;
}

// Order of fields 1 to 19 of record 01. The names must match the view's columns exactly, with
// their odd spellings and mixed case.
const char* const kCliente01[] = {"Empresa", "IdTipoPersona", "SegundoNombre", "Apellidos", "DocNúmero",
                                  "IdTipoDocumento", "CorreoElectronico", "Teléfono1", "Notificar",
                                  "ActividadEconomica", "NombreComercial", "NombreContacto", "Nota",
                                  "DigitoVerificacion", "telefax", "Cont_1", "Cont_2", "Cont_3", "Cont_4"};
const char* const kCliente01E[] = {"IdEstablecimiento", "NombreComercial", "DocNúmero", "DigitoVerificacion",
                                   "MatriculaMercantil", "prefijoFacturacion", "IdTipoDocumento"};
// Fields 1 to 25 of the address records 01C and 01D, which share this table.
const char* const kDirección[] = {"Acuidadode", "AlaAtencionde", "Bloque", "buzon", "Calle", "CalleAdicional", "Ciudad",
                                  "codigoDepartamento", "correccionHusoHorario", "departamento", "departamentoOrg",
                                  "Direccion", "distrito", "habitacion", "Lenguaje", "municipio", "nombreEdificio",
                                  "numeroEdificio", "numeroParcela", "Pais", "piso", "region", "SubDivision",
                                  "ubicacion", "zonaPostal"};
// A column and its format: -1 as it comes, 0 two decimals, 1 date and time, 2 date alone.
struct CampoF {
    const char* nombre;
    int formato;
};
// Record 02 starts with a fixed "01", so these twenty columns fill fields 2 to 21.
const CampoF kEncabezado[] = {{"Codigo", -1}, {"Prefijo1", -1}, {"Fecha", 1}, {"FechaVence", 1}, {"Moneda", -1},
                              {"Propina", 0}, {"Descuento", 0}, {"SubTotal", 0}, {"NetoFactura", 0},
                              {"CantidadDecimales", -1}, {"FechaFinPeriodoFacturacion", -1},
                              {"FechaInicioPeriodoFacturacion", -1}, {"FechaPagoImpuestos", -1},
                              {"CargosAplicados", 0}, {"TipoOperacion", -1}, {"TotalAnticipos", 0},
                              {"totalBaseImponible", 0}, {"totalBrutoConImpuesto", 0}, {"totalCargosAplicados", 0},
                              {"totalProductos", -1}};
// Entry k is field k + 1 of record 03. BloqueDetalleDe depends on these positions by number (6, 8,
// 9 and 23 as indexes, 26 to 30 as fields), so inserting a name here means changing them there and
// in its loop limit.
const char* const kLínea03[] = {
    "CantEmpaque", "CantReal", "CantRealUniMedid", "CantUnidades", "Cod_Fabircante", "Cod_Ident_Pais",
    "CódigoProducto", "Cod_Tip_Precio", "Descripcion", "DescripcionTecnica", "EstandarCodigo", "EstandarCodigoId",
    "estandarCodigoIdentificador", "estandarCodigoProducto", "estandarOrganizacion", "estandarSubcodigoProducto",
    "mandatorioNumeroIdentificacion", "mandatorioNumeroIdentificacionDV", "mandatorioTipoIdentificacion", "marca",
    "modelo", "muestraGratis", "NombreFabricante", "Nota", "precioReferencia", "precioTotal",
    "precioTotalSinImpuestos", "PrecioVentaUnitario", "secuencia", "Seriales", "subCodigoFabricante",
    "subcodigoProducto", "tipoAIU", "unidadMedida", "informacionAdicional", "Ext_1", "Ext_2", "Ext_3", "Ext_Valor"};

// Reads the literal as UTF-8, so accented column names such as "CódigoProducto" match.
QString N(const char* s) { return QString::fromUtf8(s); }

// Shared by the invoice discount 02C and the line discount 03A. With an empty secuencia the
// seventh field comes from the row's own column; a line passes its position in the invoice
// instead.
QString RegistroDescuento(const Fila& f, const QString& tag, const QString& secuencia) {
    Registro r(tag);
    r.Valor(f[QStringLiteral("Codigo")]).Valor(f[QStringLiteral("Descripcion")]).Valor(f[QStringLiteral("Indicador")]);
    r.Valor(f[QStringLiteral("ValorDescuento")], 0).Valor(f[QStringLiteral("ValorBase")], 0).Valor(f[QStringLiteral("Porcentaje")], 0);
    if (secuencia.isEmpty()) r.Valor(f[QStringLiteral("Secuencia")]);
    else r.Texto(secuencia);
    return r.Vacíos(5).Fin();
}

}  // namespace

QString FormatoNúmero(const QString& texto) {
    if (texto.isEmpty()) return texto;
    const auto d = plataforma::Decimal::Leer(texto.trimmed());
    // Text that is not a number is returned untouched, and empty text stays empty rather than
    // becoming "0.00". "12.5" gives "12.50".
    if (!d) return texto;
    return d->Redondear(2).Fijo(2);
}

QString FormatoValor(const QString& texto, int tipo) {
    if (texto.isEmpty()) return texto;
    switch (tipo) {
    case 0: return FormatoNúmero(texto);
    case 1: {
        const auto f = LeerFecha(texto);
        // A date that none of the known formats reads is passed on as it came, without an error.
        return f ? f->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : texto;
    }
    case 2: {
        const auto f = LeerFecha(texto);
        return f ? f->date().toString(QStringLiteral("yyyy-MM-dd")) : texto;
    }
    default: return texto;
    }
}

// Reformats one field of a finished record. The tag counts as field 0, so field "1" of "02|5|x"
// with type 0 gives "02|5.00|x". A field number that is not a number or lies outside the record
// throws.
QString FormatoCampoElectrónico(const QString& registro, const QString& campo, int tipo) {
    bool ok = false;
    const int n = campo.trimmed().toInt(&ok);
    QStringList c = registro.split(QLatin1Char('|'));
    if (!ok || n < 0 || n >= c.size())
        throw ErrorFacturaElectrónica(QStringLiteral("El registro %1 no tiene el campo %2").arg(c.first(), campo));
    c[n] = FormatoValor(c[n], tipo);
    return c.join(QLatin1Char('|'));
}

QString ValorCampo(const plataforma::Valor& v, const QString& registro, int campo) {
    if (v.EsNulo() || v.EsVacío()) return {};
    QString t = v.Texto();
    // "\r\n" is replaced first so that it becomes one space; the other order would leave two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    // A separator in the data would shift each field after it, so the value is refused with its
    // record and field number and the user corrects the source. A single "$" is allowed; a single
    // "%" is not, as it already parts two records.
    for (const QString& s : {QStringLiteral("|"), QStringLiteral("%"), QStringLiteral("$$"), QString(kLínea)})
        if (t.contains(s))
            throw ErrorFacturaElectrónica(
                QStringLiteral("El campo %1 del registro %2 contiene \"%3\", que separa los registros de la factura "
                               "electrónica. Corrija el dato antes de enviar.")
                    .arg(campo).arg(registro, s));
    return t;
}

QString CampoFila(const Registros& r, const QString& nombre, const QString& registro, int campo) {
    // "-1" tells a missing row apart from a row whose value is empty.
    if (r.Fin()) return QStringLiteral("-1");
    return ValorCampo(r.Campo(nombre), registro, campo);
}

// Notificar must be exactly "NO", in capitals and without spaces around it. The option is compared
// as a number, so " 1 " counts as 1, and text that is not a number means no substitution.
bool SustituirCliente(const QString& notificar, const QString& opción1100) {
    if (notificar != QLatin1String("NO")) return false;
    const auto d = plataforma::Decimal::Leer(opción1100.trimmed());
    return d && *d == plataforma::Decimal(1);
}

// Only the first row is used; without a customer the record carries "-1" in place of its fields.
QString Registro01(const Registros& cliente) {
    if (cliente.Filas().empty()) return QStringLiteral("01|-1|");
    Fila f{cliente, 0};
    Registro r(QStringLiteral("01"));
    for (const char* c : kCliente01) r.Valor(f[N(c)]);
    return r.Vacíos(1).Fin();
}

QString Registro01E(const Registros& cliente) {
    if (cliente.Filas().empty()) return QStringLiteral("01E|-1");
    Fila f{cliente, 0};
    Registro r(QStringLiteral("01E"));
    for (const char* c : kCliente01E) r.Valor(f[N(c)]);
    return r.Fin();
}

// One 01B record per row, joined by a single "%". No rows give an empty text, and BloquePartes
// then has two "%" in a row at that point.
QString RegistroDetalleTributarioDe(const Registros& d) {
    QStringList l;
    for (std::size_t i = 0; i < d.Filas().size(); ++i)
        l << Registro(QStringLiteral("01B")).Valor(Fila{d, i}[QStringLiteral("Codigo")]).Vacíos(4).Fin();
    return l.join(QLatin1Char('%'));
}

QString BloquePartes(const Registros& cliente, const Registros& detalle, const Registros& dirección) {
    // The address is checked again under its place in 01A, field 2, so an error raised here names
    // that record.
    const QString correo = cliente.Filas().empty() ? QStringLiteral("-1")
                                                   : ValorCampo(Fila{cliente, 0}[QStringLiteral("CorreoElectronico")],
                                                                QStringLiteral("01A"), 2);
    const QString r01A = QStringLiteral("01A|0|%1|2019-07-31 13:01:01|Mensaje programadito||1235467|||||").arg(correo);
    // Writes the same first address row under the tag it is given, once for 01C and once for 01D.
    // Without an address the record keeps only "-1" and empty fields.
    auto dir = [&](const QString& tag) {
        if (dirección.Filas().empty()) return tag + QStringLiteral("|-1|||||");
        Fila f{dirección, 0};
        Registro r(tag);
        for (const char* c : kDirección) r.Valor(f[N(c)]);
        return r.Vacíos(5).Fin();
    };
    // Records 01, 01A, 01B, 01E and 01F are joined by a single "%", and "%%" sets off 01C and 01D.
    return Registro01(cliente) + QLatin1Char('%') + r01A + QLatin1Char('%') + RegistroDetalleTributarioDe(detalle) +
           QLatin1Char('%') + Registro01E(cliente) + QStringLiteral("%01F|O-13|04|||||%%") + dir(QStringLiteral("01C")) +
           QStringLiteral("%%") + dir(QStringLiteral("01D"));
}

QString RegistroEncabezadoDe(const Registros& fe) {
    // Unlike a missing customer or address, a missing header row stops the invoice.
    if (fe.Filas().empty()) throw ErrorFacturaElectrónica(QStringLiteral("La factura no tiene datos de factura electrónica"));
    Fila f{fe, 0};
    Registro r(QStringLiteral("02"));
    r.Texto(QStringLiteral("01"));
    for (const CampoF& c : kEncabezado) r.Valor(f[N(c.nombre)], c.formato);
    return r.Vacíos(1).Fin();
}

// Takes only the first discount row; with none, 02C is sent bare like 02A and 02B.
QString BloqueDescuentosDe(const Registros& d) {
    const QString c = d.Filas().empty() ? QStringLiteral("02C|") : RegistroDescuento(Fila{d, 0}, QStringLiteral("02C"), {});
    return QStringLiteral("02A|%%02B|%%") + c;
}

// Gathers the 02G details in g and the 02H totals in h, taxes before withholdings in both. The
// "%%" between the groups is written even when both are empty.
QString BloqueImpuestosDe(const Registros& imp, const Registros& ret, const Registros& tot, const Registros& retTot) {
    QStringList g, h;
    auto g02 = [&](const Registros& rs, bool retención) {
        for (std::size_t i = 0; i < rs.Filas().size(); ++i) {
            Fila f{rs, i};
            // Withholdings of zero or less are left out, while a tax row at zero is kept. The
            // amount is read only for withholdings, so an empty one throws there but leaves an
            // empty field in a tax row.
            if (retención && !(Importe(f[QStringLiteral("TotalImpuestos")], QStringLiteral("TotalImpuestos")) > plataforma::Decimal(0)))
                continue;
            Registro r(QStringLiteral("02G"));
            // The empty text holds the third field open, which puts the percentage in the fourth.
            r.Valor(f[QStringLiteral("BaseImpuesto")], 0).Valor(f[QStringLiteral("CodigoImpuesto")]).Texto({});
            // A withholding's percentage gets two decimals; a tax's goes as it came.
            r.Valor(f[QStringLiteral("PorcentajeImpuesto")], retención ? 0 : -1);
            r.Valor(f[QStringLiteral("UnidadMedida")]).Valor(f[QStringLiteral("UnidadMedidaTributo")]);
            r.Valor(f[QStringLiteral("TotalImpuestos")], 0).Valor(f[QStringLiteral("ValorTributoUnidad")], 0);
            g << r.Vacíos(5).Fin();
        }
    };
    auto h02 = [&](const Registros& rs, bool retención) {
        for (std::size_t i = 0; i < rs.Filas().size(); ++i) {
            Fila f{rs, i};
            // Read for taxes and withholdings alike, so here an empty total throws in both.
            const plataforma::Decimal total = Importe(f[QStringLiteral("TotalImpuestos")], QStringLiteral("TotalImpuestos"));
            if (retención && !(total > plataforma::Decimal(0))) continue;
            if (f[QStringLiteral("CodigoImpuesto")].EsNulo())
                throw ErrorFacturaElectrónica(QStringLiteral("Un total de impuestos no tiene CodigoImpuesto"));
            // A total of 19000 under code 01 gives "02H|01|19000.00||||".
            h << Registro(QStringLiteral("02H")).Valor(f[QStringLiteral("CodigoImpuesto")]).Texto(total.Redondear(2).Fijo(2)).Vacíos(4).Fin();
        }
    };
    g02(imp, false);
    g02(ret, true);
    h02(tot, false);
    h02(retTot, true);
    return g.join(QLatin1Char('%')) + QStringLiteral("%%") + h.join(QLatin1Char('%'));
}

QString RegistroFormaPagoDe(const Registros& fp, const Registros& factura) {
    QStringList l;
    for (std::size_t i = 0; i < fp.Filas().size(); ++i) {
        Fila f{fp, i};
        Registro r(QStringLiteral("02J"));
        r.Valor(f[QStringLiteral("CodigoBanco")]).Valor(f[QStringLiteral("CodigoCanalPago")]).Valor(f[QStringLiteral("CodigoReferencia")]);
        r.Valor(f[QStringLiteral("FechaVence")], 2).Valor(f[QStringLiteral("IdMedioPago")]).Valor(f[QStringLiteral("IdFormaPago")]);
        r.Valor(f[QStringLiteral("NombreBanco")]).Valor(f[QStringLiteral("NumeroDeReferencia")]).Valor(f[QStringLiteral("NumeroDias")]);
        r.Valor(f[QStringLiteral("NumeroTranferencia")]);
        l << r.Vacíos(5).Fin();
    }
    // The invoice's own dates are looked at only when there are no payment rows, so a missing
    // invoice matters only from here on.
    if (!l.isEmpty()) return l.join(QLatin1Char('%'));
    if (factura.Filas().empty()) throw ErrorFacturaElectrónica(QStringLiteral("No existe la factura"));
    Fila f{factura, 0};
    const QDate desde = FechaDe(f[QStringLiteral("FechaFactura")], "fecha");
    const QDate vence = FechaDe(f[QStringLiteral("FechaVencimiento")], "fecha de vencimiento");
    // Builds one record with the same fifteen fields as a real row: due date in field 4, fixed
    // values in 5 and 6, and the days between the two dates in field 9. An invoice of 1 March due
    // on 31 March gives 30.
    return QStringLiteral("02J||||%1|1|2|||%2||||||").arg(vence.toString(QStringLiteral("yyyy-MM-dd"))).arg(desde.daysTo(vence));
}

QString Registro02KDe(const Registros& factura) {
    if (factura.Filas().empty()) throw ErrorFacturaElectrónica(QStringLiteral("No existe la factura"));
    Fila f{factura, 0};
    const Valor& remisión = f[N("CódigoRemisión")];
    // Without a remission code only the bare tag is sent, and the invoice date is not checked.
    if (remisión.EsNulo() || remisión.Texto().isEmpty()) return QStringLiteral("02K|");
    Registro r(QStringLiteral("02K"));
    r.Valor(f[QStringLiteral("IdCliente")]);
    // This record writes its date day first with dashes, unlike the year-first dates of the other
    // records.
    r.Texto(FechaDe(f[QStringLiteral("FechaFactura")], "fecha").toString(QStringLiteral("dd-MM-yyyy")));
    r.Valor(remisión);
    return r.Vacíos(9).Fin();
}

// The payment block for callers that already hold both row sets.
QString BloquePagoDe(const Registros& fp, const Registros& factura) {
    return RegistroFormaPagoDe(fp, factura) + QStringLiteral("%%") + Registro02KDe(factura) + QStringLiteral("%%02N|");
}

// Writes two 02I records in every case, one for the remarks and one for the seller, so their
// number stays fixed. With neither, the block is "02L|%%02M|%%02I||%02I||".
QString BloqueNotasDe(const Registros& fe) {
    if (fe.Filas().empty()) throw ErrorFacturaElectrónica(QStringLiteral("La factura no tiene datos de factura electrónica"));
    Fila f{fe, 0};
    const QString obs = ValorCampo(f[QStringLiteral("Observaciones")], QStringLiteral("02I"), 1);
    const QString notas = obs.isEmpty() ? QStringLiteral("02I||") : QStringLiteral("02I|") + obs;
    // IdVendedor must hold a whole number; 0 means no seller and leaves the second record empty.
    const long long vendedor = NúmeroEntero(f[QStringLiteral("IdVendedor")], QStringLiteral("IdVendedor"));
    const QString vend = vendedor != 0
                             ? QStringLiteral("02I|Vendedor: ") + ValorCampo(f[QStringLiteral("Vendedor")], QStringLiteral("02I"), 1)
                             : QStringLiteral("02I||");
    return QStringLiteral("02L|%%02M|%%") + notas + QLatin1Char('%') + vend;
}

QString SerialesDe(const Registros& s, long long número) {
    QStringList l;
    const int c = s.ÍndiceCampo(QStringLiteral("IdFacturaDetalle"));
    for (std::size_t i = 0; i < s.Filas().size(); ++i) {
        // Keeps only the serials of the given line, as the row set may cover the whole invoice. A
        // set without the IdFacturaDetalle column counts as having no serials instead of throwing.
        if (c < 0 || s.Filas()[i][static_cast<std::size_t>(c)].Entero() != número) continue;
        l << ValorCampo(Fila{s, i}[QStringLiteral("Email_1")], QStringLiteral("03"), 30);
    }
    if (l.isEmpty()) return {};
    // Two serials A1 and B2 give "IMEI: A1,B2"; with no match the label is omitted as well.
    const QString t = QStringLiteral("IMEI: ") + l.join(QLatin1Char(','));
    return t;
}

// Builds one group per invoice line: record 03, then 03A when the line has a discount, then 03C
// and 03D when it bears a tax.
QString BloqueDetalleDe(const Registros& líneas, const Registros& descuentos, const Registros& seriales) {
    QStringList grupos;
    const int cDet = descuentos.ÍndiceCampo(QStringLiteral("IdDetalle"));
    // Counts lines from 1 in the order given. It goes into field 29 of record 03 and into the
    // line's 03A, which ties the two together.
    short secuencia = 0;
    for (std::size_t i = 0; i < líneas.Filas().size(); ++i) {
        Fila f{líneas, i};
        ++secuencia;
        // The line's database number is used only to find its discount and serials; the record
        // itself carries secuencia.
        const long long número = NúmeroEntero(f[N("Número")], N("Número"));
        QStringList v;
        // The limit must equal the number of names in kLínea03.
        for (int k = 0; k < 39; ++k) {
            const int campo = k + 1;
            // Fields 29 and 30 are worked out here, so the columns of those names are not read
            // from the row.
            if (campo == 29) { v << QString::number(secuencia); continue; }
            if (campo == 30) { v << SerialesDe(seriales, número); continue; }
            const plataforma::Valor& x = f[N(kLínea03[k])];
            QString t = ValorCampo(x, QStringLiteral("03"), campo);
            // Only the three price fields 26 to 28 get two decimals; quantities and the reference
            // price go as they came.
            if (campo >= 26 && campo <= 28) t = (x.EsNúmero() ? x.Decimal().Redondear(2).Fijo(2) : FormatoNúmero(t));
            v << t;
        }
        // Description and note rules: a short text gets the product code after it.
        const QString código = v[6];
        QString descripción = v[8];
        // An empty description takes the technical one, and only that replacement is lengthened
        // when it has fewer than 21 characters: "Cable" with code 770 becomes "Cable Código:770".
        // A short description of its own is left alone.
        if (descripción.isEmpty()) {
            descripción = v[9];
            if (descripción.size() < 21) descripción += QStringLiteral(" Código:") + código;
        }
        v[8] = descripción;
        QString nota = v[23];
        // Uses the description settled above, so it must come after it. "Teclado inalámbrico" with
        // the note "rojo" gives 24 characters and is kept; "Cable rojo" has 10, so the note
        // becomes "Cable Código:770". A note of 21 or more is not touched.
        if (nota.size() < 21) {
            nota = descripción + QLatin1Char(' ') + nota;
            if (nota.size() < 21) nota = descripción + QStringLiteral(" Código:") + código;
        }
        v[23] = nota;
        QString grupo = QStringLiteral("03|") + v.join(QLatin1Char('|')) + QLatin1Char('|');
        if (cDet >= 0) {
            for (std::size_t d = 0; d < descuentos.Filas().size(); ++d) {
                if (descuentos.Filas()[d][static_cast<std::size_t>(cDet)].Entero() != número) continue;
                grupo += QStringLiteral("$$") + RegistroDescuento(Fila{descuentos, d}, QStringLiteral("03A"), QString::number(secuencia));
                // Only the first discount found for the line is written.
                break;
            }
        }
        const plataforma::Valor& tipo = f[QStringLiteral("IdTipoImpuesto")];
        // A line whose tax type is null, 0 or negative gets neither 03C nor 03D.
        if (!tipo.EsNulo() && tipo.Entero() > 0) {
            const plataforma::Valor& valorIva = f[QStringLiteral("ValorIva")];
            Registro c(QStringLiteral("03C"));
            c.Valor(f[QStringLiteral("SubTotalParaImpuestos")], 0).Valor(f[QStringLiteral("CodigoImpuesto")]);
            c.Valor(f[QStringLiteral("Ext_1")]).Valor(f[QStringLiteral("IvaPorcentaje")]).Valor(f[QStringLiteral("unidadMedidaImpuestos")]);
            c.Texto(QStringLiteral("94")).Valor(valorIva, 0).Valor(f[QStringLiteral("valorTributoUnidad")]);
            const QString r03C = c.Vacíos(5).Fin();
            // 03D repeats the tax code and amount already checked and formatted for 03C: element 0
            // is the tag, 2 the code and 7 the amount. Code 01 with 1900 gives
            // "03D|01|1900.00|||||". Splitting on "|" is reliable because ValorCampo refuses it in
            // data; a field added to 03C before the amount would move these indexes.
            const QStringList cc = r03C.split(QLatin1Char('|'));
            grupo += QStringLiteral("$$") + r03C + QStringLiteral("$$03D|") + cc[2] + QLatin1Char('|') + cc[7] + QStringLiteral("|||||");
        }
        grupos << grupo;
    }
    return grupos.join(kLínea);
}

}  // namespace vendora::electronica
