/*
 * Fills a session object from the database and formats document codes. LlenarVariables depends on
 * its order: the row of IdUsuario gives IdEmpresa, which selects the company row, and the options
 * of row Id 0 and the list of formats follow. Rows arrive as one text joined by "|", which
 * Campo_MT takes apart by position.
 */
#include "comun/variables.h"

#include "comun/bdatos_funciones.h"
#include "comun/funciones_standar.h"
#include "plataforma/decimal.h"

#include <algorithm>
#include <stdexcept>

namespace comun {

// Function-local statics of functions with external linkage: this static
// library is linked into more than one shared library, and every caller must
// reach the same copy (see conexion_compartida.cpp).
VariablesSesión& VariablesBaseria() {
    static VariablesSesión variables;
    return variables;
}

VariablesSesión& VariablesVendora() {
    static VariablesSesión variables;
    return variables;
}

namespace {

// A whole number between mínimo and máximo (blanks around allowed, a decimal
// part rounded); anything else throws.
int Entero(const QString& texto, int mínimo, int máximo, const char* qué) {
    QString t = texto.trimmed();
    bool ok = false;
    // A plain integer is read here; text such as "2.6" fails and goes through Decimal, which
    // rounds it to 3.
    long long n = t.toLongLong(&ok);
    if (!ok) {
        auto d = plataforma::Decimal::Leer(t);
        if (!d) throw std::invalid_argument(std::string(qué) + " no es un número: '" + texto.toStdString() + "'");
        n = d->Redondear(0).Unidades() / plataforma::Decimal::Factor;
    }
    // Checked while n is still a long long, so the narrowing to int below cannot change the value.
    if (n < mínimo || n > máximo)
        throw std::invalid_argument(std::string(qué) + " fuera de rango: " + std::to_string(n));
    return int(n);
}

constexpr int kMín16 = -32768, kMáx16 = 32767;

}  // namespace

void LlenarVariables(VariablesSesión& v) {
    const QString usuario =
        BuscarCampos(QStringLiteral("IdCuenta,IdEmpresa,SWTodasEmpresa,SWBúsquedaRápida,SWCambiarCuenta,"
                                    "SWAdministrador,SWEditarDocumentos"),
                     QStringLiteral("UsuariosConsulta"), QStringLiteral("IdUsuario = ?"), {v.IdUsuario});
    if (usuario != QLatin1String("-1")) {
        v.IdCuenta = Campo_MT(usuario, 0, QStringLiteral("|"));
        // A value refused here or on the next line throws before the company and the options are
        // read; IdCuenta is already replaced by then.
        v.IdEmpresa = Entero(Campo_MT(usuario, 1, QStringLiteral("|")), kMín16, kMáx16, "IdEmpresa");
        v.SWTodasEmpresa = Entero(Campo_MT(usuario, 2, QStringLiteral("|")), 0, 255, "SWTodasEmpresa");
        // Positions follow the column list of the query, where 3 and 4 are SWBúsquedaRápida and
        // SWCambiarCuenta; a column inserted there shifts these indexes.
        v.SWAdministrador = Campo_MT(usuario, 5, QStringLiteral("|"));
        v.SWEditarDocumentos = Campo_MT(usuario, 6, QStringLiteral("|"));
    } else {
        v.IdCuenta = QStringLiteral("0");
        v.IdEmpresa = 0;
        v.SWTodasEmpresa = 0;
        v.SWAdministrador = QStringLiteral("0");
        v.SWEditarDocumentos = QStringLiteral("0");
    }

    // A missing company or option row gives "-1" in every field read from it.
    const QString empresa = BuscarCampos(QStringLiteral("AplicarRetenciónCompras,FacturarIVA,IdCuenta,CifrasDocumentos"),
                                         QStringLiteral("EmpresasContables"), QStringLiteral("IdEmpresa = ?"),
                                         {v.IdEmpresa});
    // Without a row the whole text is "-1": Campo_MT returns it as element 0 and answers "-1" for
    // the later indexes too.
    v.AplicarRetenciónCompras = Campo_MT(empresa, 0, QStringLiteral("|"));
    v.FacturarIVA = Campo_MT(empresa, 1, QStringLiteral("|"));

    const QString opciones = BuscarCampos(
        QStringLiteral("SWIvaIncluido,SWActivarMayúsculas,SWActivarSeguridadWindows,SWVariasEmpresa,"
                       "ProductoEspecial,EmpresaProductoEspecial,SWComprasTallerInventario,SwFormato_CobroPuntoVenta"),
        QStringLiteral("OpcionesIniciales"), QStringLiteral("Id = ?"), {0});
    v.SWIvaIncluido = Campo_MT(opciones, 0, QStringLiteral("|"));
    v.SWActivarMayúsculas = Campo_MT(opciones, 1, QStringLiteral("|"));
    v.SWVariasEmpresa = Campo_MT(opciones, 3, QStringLiteral("|"));
    try {
        // The switch is inverted: a stored 0 gives 1 and 1 gives 0, while the "-1" of a missing
        // row passes the range check and gives 2.
        v.SWComprasTallerInventario =
            1 - Entero(Campo_MT(opciones, 6, QStringLiteral("|")), kMín16, kMáx16, "SWComprasTallerInventario");
    } catch (const std::exception&) {
        // An unreadable switch keeps the value it had.
    }
    v.CifrasDocumentos = Campo_MT(empresa, 3, QStringLiteral("|"));
    v.SwFormato_CobroPuntoVenta = Campo_MT(opciones, 7, QStringLiteral("|"));
    v.ListaFormatos = LlenarListaFormatos();
}

QString DevolverCódigoCifras(int cifras, const QString& número, int plano, int idEmpresa) {
    const QString ceros = QStringLiteral("000000000000");
    if (plano != 0) {
        // With cifras 6, "123" becomes "000123"; cifras 2 is raised to 4, so "7" becomes "0007"
        // and "12345" comes back whole.
        const int ancho = std::max(cifras, 4);
        if (número.size() > ancho) return número;
        return (ceros + número).right(ancho);
    }
    // Company 3 with number "123" gives "0300000123"; right keeps the last two and the last eight
    // characters, so the code is ten long.
    return (QStringLiteral("00") + QString::number(idEmpresa)).right(2) + (ceros + número).right(8);
}

QString LlenarListaFormatos() {
    static const char* const kColumnas[] = {"IdFormatoFactura",    "IdFormatoCompra",     "IdFormatoProducto",
                                            "SwFormato_Despachos", "SwFormatoCotización", "SwFormatoNegocios"};
    QStringList campos;
    for (const char* columna : kColumnas) {
        QString valor = BuscarCampo(QString::fromUtf8(columna), QStringLiteral("OpcionesIniciales"),
                                    QStringLiteral("Id = ?"), {0});
        // The size before the append is the index of the current column, so 3 means
        // SwFormato_Despachos; reordering kColumnas requires changing this number.
        if (campos.size() == 3 && valor == QLatin1String("-1")) valor = QStringLiteral("0");
        campos << valor;
    }
    return campos.join(u'|');
}

}  // namespace comun
