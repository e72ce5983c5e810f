#include "telarin/formato/empresas.h"

#include "telarin/nucleo/sesion.h"

#include <QStringList>
#include <vector>

namespace telarin {

namespace {

// The cache split into records and fields, kept beside the text it came from so
// that formatting a grid does not split the text once per cell.
struct EmpresasLeídas {
    QString origen;
    std::vector<QStringList> registros;
};

// A field's text with the separators written as "\p" (";") and "\b" ("|"), and
// the backslash as "\\", so that any text survives the cache.
QString Escapar(const QString& campo) {
    QString r;
    r.reserve(campo.size());
    for (QChar c : campo) {
        if (c == u'\\') r += QStringLiteral("\\\\");
        else if (c == u';') r += QStringLiteral("\\p");
        else if (c == u'|') r += QStringLiteral("\\b");
        else r += c;
    }
    return r;
}

QString Desescapar(const QString& campo) {
    if (!campo.contains(u'\\')) return campo;
    QString r;
    for (qsizetype i = 0; i < campo.size(); ++i) {
        const QChar c = campo[i];
        if (c != u'\\' || i + 1 >= campo.size()) {
            r += c;
            continue;
        }
        const QChar s = campo[++i];
        r += s == u'p' ? QChar(u';') : s == u'b' ? QChar(u'|') : s;
    }
    return r;
}

int CampoPorCódigo(int código) {
    switch (código) {
    case 46: return 1;   // Nombre
    case 47: return 2;   // Regimen
    case 48: return 3;   // NitCedula
    case 49: return 4;   // Dirección
    case 50: return 5;   // Ciudad
    case 51: return 6;   // Telefonos
    case 52: return 7;   // ResoluciónFactura
    case 53: return 8;   // FechaResolución
    case 54: return 9;   // RangoPermitido
    case 55: return 10;  // ResoluciónPuntoVenta
    case 56: return 11;  // FechaResoluciónPunto
    case 57: return 12;  // RangoPermitidoPunto
    case 58: return 13;  // Banco
    case 62: return 13;  // Banco ("Empresa Nombre del banco")
    case 63: return 14;  // CuentaNumero ("Empresa Cuenta Número")
    case 64: return 15;  // CorreoElectrónico
    case 65: return 16;  // CorreoElectrónico_2
    default: return -1;
    }
}

}  // namespace

const std::vector<QStringList>& RegistrosEmpresas() {
    static EmpresasLeídas leídas;
    const QString& datos = Sesión().DatosEmpresas;
    if (datos != leídas.origen || (leídas.registros.empty() && !datos.isEmpty())) {
        leídas.registros.clear();
        if (!datos.isEmpty())
            for (const QString& r : datos.split(u';')) {
                if (r.isEmpty()) continue;
                QStringList campos = r.split(u'|');
                for (QString& c : campos) c = Desescapar(c);
                leídas.registros.push_back(campos);
            }
        leídas.origen = datos;
    }
    return leídas.registros;
}

void CargarEmpresasContables() {
    SesiónControles& s = Sesión();
    s.DatosEmpresas.clear();
    auto conexión = ConexiónControles();
    plataforma::Registros r = conexión->Consultar(QStringLiteral(
        "SELECT IdEmpresa, Nombre, Regimen, NitCedula, Dirección, Ciudad, Telefonos, ResoluciónFactura, "
        "FechaResolución, RangoPermitido, ResoluciónPuntoVenta, FechaResoluciónPunto, RangoPermitidoPunto, "
        "Banco, CuentaNumero, CorreoElectrónico, CorreoElectrónico_2 FROM EmpresasContables ORDER BY IdEmpresa"));
    QString datos;
    for (; !r.Fin(); r.MoverSiguiente()) {
        if (!datos.isEmpty()) datos += u';';
        for (int i = 0; i < r.CantidadCampos(); ++i) {
            if (i > 0) datos += u'|';
            datos += Escapar(r.Campo(i).Texto());  // NULL gives an empty field
        }
    }
    s.DatosEmpresas = datos;
}

QString CampoEmpresa(int código, long long idEmpresa) {
    int campo = CampoPorCódigo(código);
    if (campo < 0) return {};
    const QString id = QString::number(idEmpresa);
    for (const QStringList& registro : RegistrosEmpresas()) {
        if (registro.isEmpty() || registro[0].trimmed() != id) continue;
        return campo < registro.size() ? registro[campo] : QStringLiteral("-1");
    }
    return QStringLiteral("-1");
}

}  // namespace telarin
