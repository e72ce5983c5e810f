/*
 * Picks a row's colour from rule or history texts and builds the caption under a totals column. A
 * rule record is cut into fields, its operator name is looked up in OperadoresColor, and the
 * position found selects the rule function to run. Each of these functions answers with the colour
 * itself, and 0 doubles as "does not hold", which lets the search go on to the next record.
 * ColorCondicional reads the history setting and leaves the decision to ColorCondicionalHistorial.
 */
#include "telarin/grid/grid_funciones.h"

#include "comun/funciones_standar.h"
#include "plataforma/configuracion.h"
#include "telarin/formato/formatear.h"
#include "telarin/grid/herramientas_grid.h"
#include "telarin/nucleo/sesion.h"

#include <QStringList>

namespace telarin {

using plataforma::Decimal;

namespace {

QString CampoReglaGrid(const QString& regla, int i) { return comun::Campo_MT(regla, i, QStringLiteral("|")); }

// A colour field that is not a whole number gives 0, so such a rule counts as not holding.
qint64 ColorDeReglaGrid(const QString& regla) {
    bool ok = false;
    const qint64 c = CampoReglaGrid(regla, 0).trimmed().toLongLong(&ok);
    return ok ? c : 0;
}

Decimal NúmeroReglaGrid(const QString& t) {
    if (auto d = NúmeroLocal(t)) return *d;
    return NúmeroAlInicio(t);
}

// -1, 0, 1 as the operator table says: numbers when both texts are of the same
// kind, else the texts by their character codes.
int CompararReglaGrid(const QString& v, const QString& r) {
    // With a decimal comma, "9" against "10" compares as numbers and gives -1. "12 kg" against "9
    // kg" are both non-numeric, so their leading 12 and 9 decide and give 1. "9" against "abc" is
    // mixed and goes by character codes, giving -1.
    const bool nv = NúmeroLocal(v).has_value(), nr = NúmeroLocal(r).has_value();
    if (nv == nr) {
        const Decimal a = NúmeroReglaGrid(v), b = NúmeroReglaGrid(r);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    const int c = QString::compare(v, r, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

qint64 Si(bool cumple, const QString& regla) { return cumple ? ColorDeReglaGrid(regla) : 0; }

}  // namespace

// Compares the texts exactly instead of going through CompararReglaGrid, so "5" does not match
// "5,0" here.
qint64 ReglaIgualA(const QString& regla, const QString& valor) { return Si(valor == CampoReglaGrid(regla, 2), regla); }
qint64 ReglaMayorQue(const QString& regla, const QString& valor) { return Si(CompararReglaGrid(valor, CampoReglaGrid(regla, 2)) > 0, regla); }
qint64 ReglaMayorOIgualQue(const QString& regla, const QString& valor) { return Si(CompararReglaGrid(valor, CampoReglaGrid(regla, 2)) >= 0, regla); }
qint64 ReglaMenorQue(const QString& regla, const QString& valor) { return Si(CompararReglaGrid(valor, CampoReglaGrid(regla, 2)) < 0, regla); }
qint64 ReglaMenorOIgualQue(const QString& regla, const QString& valor) { return Si(CompararReglaGrid(valor, CampoReglaGrid(regla, 2)) <= 0, regla); }
qint64 ReglaDiferenteDe(const QString& regla, const QString& valor) { return Si(CompararReglaGrid(valor, CampoReglaGrid(regla, 2)) != 0, regla); }

qint64 ReglaEntre(const QString& regla, const QString& valor) {
    const QString r = CampoReglaGrid(regla, 2);
    // Value and lower bound must be of the same kind, while the upper bound must be a number in
    // any case. Both ends are included: "12 kg" holds for a rule from "10 kg" to "20", since 10 <=
    // 12 <= 20.
    if (NúmeroLocal(valor).has_value() != NúmeroLocal(r).has_value()) return 0;
    const auto tope = NúmeroLocal(CampoReglaGrid(regla, 3));
    if (!tope) return 0;  // an upper bound that is no number holds for nothing
    const Decimal v = NúmeroReglaGrid(valor);
    return Si(NúmeroReglaGrid(r) <= v && v <= *tope, regla);
}

// The order is tied to the table of functions in ColorCondicionalHistorial, which is indexed by
// position in this list. Moving or adding a name here without the same change there would run
// another operator's function or read past the table.
const QStringList& OperadoresColor() {
    static const QStringList l = {QStringLiteral("Igual a"),   QStringLiteral("Mayor que"),
                                  QStringLiteral("Mayor o igual que"), QStringLiteral("Menor que"),
                                  QStringLiteral("Menor o igual que"), QStringLiteral("Entre"),
                                  QStringLiteral("Diferente de")};
    return l;
}

QString HistorialColores(const QString& nombreAjustes) {
    return plataforma::LeerAjuste(nombreAjustes + AplicaciónControles(), QStringLiteral("Configuraciones"),
                                  QStringLiteral("HistorialFormato"));
}

qint64 ColorCondicional(const QString& reglas, qint64 colorAlterno, const QString& valor, int paridad, int swReglas,
                        int swHistorial, const QString& nombreAjustes) {
    // The setting is read only when the history will decide the colour. A caller colouring many
    // rows avoids a reading per row by calling ColorCondicionalHistorial directly.
    const QString historial = swReglas != 1 && swHistorial == 1 ? HistorialColores(nombreAjustes) : QString();
    return ColorCondicionalHistorial(reglas, colorAlterno, valor, paridad, swReglas, swHistorial, historial);
}

qint64 ColorCondicionalHistorial(const QString& reglas, qint64 colorAlterno, const QString& valor, int paridad,
                                 int swReglas, int swHistorial, const QString& historial) {
    const qint64 sinColor = paridad == 0 ? colorAlterno : 0;
    if (swReglas == 1) {
        using Regla = qint64 (*)(const QString&, const QString&);
        static const Regla rutinas[] = {ReglaIgualA,         ReglaMayorQue, ReglaMayorOIgualQue, ReglaMenorQue,
                                        ReglaMenorOIgualQue, ReglaEntre,    ReglaDiferenteDe};
        const int n = comun::DevolverElementosMatrix(reglas, QStringLiteral(";"));
        for (int i = 0; i < n; ++i) {
            const QString regla = comun::Campo_MT(reglas, i, QStringLiteral(";"));
            const int op = OperadoresColor().indexOf(CampoReglaGrid(regla, 1));
            if (op < 0) continue;
            // For "255|Mayor que|10;65280|Mayor que|5;" and the value "7", the first rule gives 0
            // because 7 is not above 10, and the second returns 65280. Record order is therefore
            // priority.
            if (const qint64 c = rutinas[op](regla, valor); c != 0) return c;
        }
        return sinColor;
    }
    if (swHistorial == 1) {
        const QStringList registros = historial.split(u';');
        // Stops before the last piece, which is what follows the final ";". A record without its
        // closing ";" is thus ignored: "A|255;B|128" offers only A.
        for (int i = 0; i + 1 < registros.size(); ++i) {
            if (registros[i].isEmpty()) continue;
            if (CampoReglaGrid(registros[i], 0).compare(valor, Qt::CaseInsensitive) != 0) continue;
            const QString color = CampoReglaGrid(registros[i], 1);
            bool ok = false;
            const qint64 c = color.trimmed().toLongLong(&ok);
            // The first matching key ends the search even when its colour is 0, so the alternate
            // colour is not used then. A colour such as "255 rojo" falls back to its leading
            // number, 255.
            return ok ? c : qint64(NúmeroAlInicio(color).Unidades() / Decimal::Factor);
        }
        return sinColor;
    }
    return sinColor;
}

QString FormatoTotalColumna(const QString& resumen, int formato, int posición) {
    const QStringList partes = resumen.split(u'\\');
    // A part that is absent or unreadable counts as 0. With "1500\3\4500", format 5 shows the sum
    // 4500 and format 12 the average 1500.
    auto valor = [&](int i) {
        const auto d = i < partes.size() ? NúmeroLocal(partes[i]) : std::nullopt;
        return plataforma::Valor(d.value_or(Decimal()));
    };
    if (formato >= 1 && formato <= 10) return FormatearTexto(valor(2), formato);
    if (formato >= 11 && formato <= 14) return FormatearTexto(valor(0), formato);
    return posición == 0 ? QStringLiteral("    TOTALES") : QString();
}

}  // namespace telarin
