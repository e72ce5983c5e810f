/*
 * Reads and resizes the text that defines a query's columns: sections split by "¦", each a list of
 * records split by ";" whose fields are split by "|". SecciónColumnas picks a section,
 * LeerColumnasConsulta turns one into columns, and CambiarCantidadTablas adds or removes sections
 * at the end.
 */
#include "telarin/grid/columnas_consulta.h"

#include "comun/funciones_standar.h"
#include "telarin/grid/definicion_columnas.h"

#include <QStringList>
#include <optional>

namespace telarin {

namespace {

const QString kSecciónColConsulta = QStringLiteral("¦");

std::optional<int> EnteroColConsulta(const QString& t) {
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

LecturaColumnasConsulta LeerColumnasConsulta(const QString& sección) {
    LecturaColumnasConsulta r;
    const int n = CantidadColumnasDefinidas(sección);
    const QStringList registros = sección.split(u';');
    for (int i = 0; i < n; ++i) {
        const QString& registro = registros[i];
        auto campo = [&](int k) { return registro.isEmpty() ? QStringLiteral("-1") : comun::Campo_MT(registro, k, QStringLiteral("|")); };
        ColumnaConsulta c;
        c.campo = campo(0);
        c.título = campo(1);
        const auto ancho = EnteroColConsulta(campo(2)), alineación = EnteroColConsulta(campo(3)), formato = EnteroColConsulta(campo(4)),
                   apariencia = EnteroColConsulta(campo(5)), llenado = EnteroColConsulta(campo(6)), caracteres = EnteroColConsulta(campo(8));
        // An empty record answers "-1" for each field, so its format fails the 0 to 255 range and
        // it is reported as erroneous; the columns read before it stay in the result.
        if (!ancho || !alineación || !formato || *formato < 0 || *formato > 255 || !apariencia || !llenado || !caracteres) {
            r.registroErróneo = i;
            return r;
        }
        c.ancho = *ancho;
        c.alineación = *alineación;
        c.formato = *formato;
        c.apariencia = *apariencia;
        c.llenado = *llenado;
        c.caracteresBuscar = *caracteres == -1 ? 1 : *caracteres;
        c.totalizar = campo(9).trimmed() != QLatin1String("0");
        r.columnas.push_back(c);
    }
    return r;
}

// An empty section comes back empty, whereas "-1" means there is none at that index.
QString SecciónColumnas(const QString& texto, int índice) {
    if (índice < 0) return QStringLiteral("-1");
    const QStringList secciones = texto.split(kSecciónColConsulta);
    return índice < secciones.size() ? secciones[índice] : QStringLiteral("-1");
}

QString CambiarCantidadTablas(const QString& texto, int anterior, int nueva) {
    if (nueva <= 0) return texto;
    QString t = texto;
    if (!t.contains(kSecciónColConsulta)) t += kSecciónColConsulta;
    if (nueva > anterior) {
        // Each mark adds one empty section: "A¦B" going from 2 to 3 becomes "A¦B¦".
        t += kSecciónColConsulta.repeated(nueva - anterior);
    } else {
        // From the last down, so a removal does not shift the indexes still to go: 3 to 1 removes
        // 2, then 1.
        for (int i = anterior - 1; i >= nueva; --i) {
            const QString r = comun::BorrarCampoMatrix(t, i, kSecciónColConsulta);
            t = r == QLatin1String("-1") ? QString() : r;
        }
        if (t.isEmpty()) t = kSecciónColConsulta.repeated(nueva);
    }
    return t;
}

}  // namespace telarin
