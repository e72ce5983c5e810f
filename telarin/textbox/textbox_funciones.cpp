/*
 * Answers the text box's small questions from the arguments alone. Format codes are classed in two
 * ways: numeric ones by a fixed range, date ones by the export type in the format catalogue.
 * LlenarDatos takes its defaults from here, and both it and AbrirLista split lookup rows with
 * LeerFilaLista, using the column count from ColumnasListField.
 */
#include "telarin/textbox/textbox_funciones.h"

#include "telarin/formato/catalogo.h"

#include <algorithm>

namespace telarin {

unsigned char TextosNoVacíos(const QString& a, const QString& b) { return !a.isEmpty() && !b.isEmpty() ? 1 : 0; }

QString BorrarEnCursor(const QString& texto, const QString& seleccionado, int posición) {
    const int largo = static_cast<int>(texto.size());
    if (posición != largo || !seleccionado.isEmpty()) {
        // For "abcde" with "cd" selected at 2, p is 2 and resto is 1, which leaves "abe". The
        // limits keep a caret outside the text from giving a negative length.
        const int p = std::clamp(posición, 0, largo);
        const int resto = std::max(0, largo - p - static_cast<int>(seleccionado.size()));
        return texto.left(p) + texto.right(resto);
    }
    return texto.left(std::max(0, largo - 1));
}

unsigned char BorraTodoElTexto(const QString& texto, const QString& seleccionado, int) {
    return (seleccionado == texto || texto.size() <= 1) ? 1 : 0;
}

bool EsFormatoFecha(int código) { return TipoExportaciónFormato(código) == QLatin1String("2"); }

bool FechaAdmitida(const QDate& fecha) {
    return fecha.isValid() && fecha.year() >= AñoMínimoAdmitido && fecha.year() <= AñoMáximoAdmitido;
}

QString MensajeFechaNoAdmitida() {
    return QStringLiteral("Fecha Incorrecta: escriba una fecha entre 01/01/%1 y 31/12/%2")
        .arg(AñoMínimoAdmitido)
        .arg(AñoMáximoAdmitido);
}

plataforma::Valor ValorPorDefectoFormato(const plataforma::Valor& valor, int código) {
    if (!valor.EsNulo()) return valor;
    if (código == 20 || código == 21) return valor;
    // Codes 18 and 19 start at 0 although EsFormatoNumérico does not count them as numeric.
    if ((código >= 1 && código <= 16) || código == 18 || código == 19) return plataforma::Valor(0);
    // An empty date shows empty (not as 01/01/1900, a date nobody wrote).
    return plataforma::Valor(QString());
}

unsigned char EsFormatoNumérico(int código) { return código >= 1 && código <= 16 ? 1 : 0; }

// Right and Enter wrap to the next row. In a grid of 3 columns and 2 rows, "39" from column 2, row
// 0 gives "0|1|1|0", and from the last cell "2|1|0|1". Up and Left stop at the first cell without
// raising the end flag.
QString MoverCeldaTecla(int columna, int columnas, int fila, int filas, const QString& tecla) {
    int c = columna, f = fila;
    bool fin = false;
    if (tecla == QLatin1String("39") || tecla == QLatin1String("13")) {
        if (c + 1 < columnas) {
            ++c;
        } else if (f + 1 < filas) {
            c = 0;
            ++f;
        } else {
            fin = true;
        }
    } else if (tecla == QLatin1String("38")) {
        if (f >= 1) --f;
    } else if (tecla == QLatin1String("40")) {
        if (f + 1 < filas) ++f;
        else fin = true;
    } else if (tecla == QLatin1String("37")) {
        if (c >= 1) {
            --c;
        } else if (f >= 1) {
            --f;
            c = columnas - 1;
        }
    }
    const bool movió = c != columna || f != fila;
    return QStringLiteral("%1|%2|%3|%4").arg(c).arg(f).arg(movió ? 1 : 0).arg(fin ? 1 : 0);
}

PartesFilaLista LeerFilaLista(const QString& fila, int columnas, bool claveMostrada) {
    if (claveMostrada) {
        // "text|text": the separator sits in the middle, whatever the text holds.
        const qsizetype mitad = (fila.size() - 1) / 2;
        // "a|b|a|b" has 7 characters and its middle one, at 3, is "|" between equal halves, so
        // both parts are "a|b". An empty row fails the odd-length test before fila.at is reached.
        if (fila.size() % 2 == 1 && fila.at(mitad) == u'|' && fila.left(mitad) == fila.mid(mitad + 1))
            return {fila.left(mitad), fila.left(mitad)};
    }
    // A field the row lacks reads "-1", as a missing field of a "|" list does.
    const QString falta = QStringLiteral("-1");
    if (fila.isEmpty()) return {falta, falta};
    const QStringList partes = fila.split(u'|');
    PartesFilaLista r;
    r.clave = partes.at(0);
    if (partes.size() < 2) {
        r.mostrado = falta;
        return r;
    }
    // With 3 columns, "7|A|B|x" splits into 4 parts, one too many, so the shown text takes two of
    // them and becomes "A|B". A row with fewer parts than columns gives 0, not a negative count.
    const qsizetype sobrantes = std::max<qsizetype>(0, partes.size() - std::max(columnas, 2));
    r.mostrado = partes.mid(1, 1 + sobrantes).join(u'|');
    return r;
}

int ColumnasListField(const QString& listField) {
    return listField.trimmed().isEmpty() ? 2 : static_cast<int>(listField.split(u',').size());
}

}  // namespace telarin
