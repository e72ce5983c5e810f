/*
 * Reads dates and times from text or database values and writes them back as figures or Spanish
 * words. LeerMomento cuts a text at its first colon, gives the time to LeerHora and the rest to
 * LeerParteFecha; MomentoDeValor adds the other value types and applies the final range check.
 * Readers answer an empty optional for input they cannot take in full, instead of guessing. The
 * writers build their text digit by digit through Agregar, so the locale does not change the
 * result.
 */
#include "telarin/formato/fechas.h"

#include "telarin/formato/letras.h"

#include <array>
#include <cmath>

namespace telarin {

namespace {

// Day zero of the date serials used by OLE Automation. Numbers count days from here, and a time
// without a date is placed on this day.
const QDate& DíaCero() {
    static const QDate cero(1899, 12, 30);
    return cero;
}

bool AñoAdmitido(int año) { return año >= 100 && año <= 9999; }

// Only ASCII digits count. QChar::isDigit would also accept digits of other scripts, and
// subtracting '0' from those gives wrong values.
bool EsDígito(QChar c) { return c >= u'0' && c <= u'9'; }
bool EsLetra(QChar c) { return c.isLetter(); }

// Digits of a whole number written with at least `ancho` places, appended to s.
void Agregar(QString& s, int n, int ancho) {
    char16_t buf[12];
    int i = 12;
    bool negativo = n < 0;
    // Widening before the negation keeps the smallest int from overflowing.
    unsigned v = negativo ? unsigned(-(long long)n) : unsigned(n);
    do {
        buf[--i] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v && i > 1);
    while (12 - i < ancho && i > 1) buf[--i] = u'0';
    // The loops stop at index 1, which keeps a place free for the sign. The width counts digits
    // only, so -5 with width 2 gives "-05".
    if (negativo) buf[--i] = u'-';
    s.append(QStringView(buf + i, 12 - i));
}

// 1 to 12 for a Spanish month name or its first three letters, 0 otherwise.
int MesPorNombre(const QString& palabra) {
    static const std::array<const char*, 12> nombres = {"enero", "febrero", "marzo", "abril", "mayo", "junio",
                                                        "julio", "agosto", "septiembre", "octubre",
                                                        "noviembre", "diciembre"};
    QString p = palabra.toLower();
    if (p == QLatin1String("setiembre") || p == QLatin1String("set") || p == QLatin1String("sept")) return 9;
    for (int i = 0; i < 12; ++i) {
        QLatin1String n(nombres[std::size_t(i)]);
        // Three letters are enough to tell the twelve months apart, "mar" from "may" included.
        // Other shortenings, such as "marz", are refused.
        if (p == n || (p.size() == 3 && n.startsWith(p))) return i + 1;
    }
    return 0;
}

// A piece of a date text: a run of digits or a run of letters.
struct PiezaFecha {
    // The digit count is kept beside the value because it decides the meaning: "05" and "5" are
    // both 5, but only a run of four digits can open a year-first date.
    bool número = false;
    int valor = 0;
    int dígitos = 0;
    QString palabra;
};

// Needs exactly three pieces, with the separators freely mixed. Without a four-digit year in front
// the order is day, month, year, so "03/04/2024" is 3 April.
std::optional<QDate> LeerParteFecha(QStringView t) {
    std::array<PiezaFecha, 3> piezas;
    int n = 0;
    int i = 0;
    const int largo = int(t.size());
    while (i < largo) {
        QChar c = t[i];
        if (c == u'/' || c == u'-' || c == u'.' || c == u' ' || c == u',') {
            ++i;
            continue;
        }
        // Checked before the array is indexed, so a fourth piece ends the reading instead of
        // writing past the third.
        if (n == 3) return std::nullopt;
        PiezaFecha& p = piezas[std::size_t(n)];
        if (EsDígito(c)) {
            int j = i;
            long long v = 0;
            while (j < largo && EsDígito(t[j])) {
                v = v * 10 + (t[j].unicode() - u'0');
                // Refuses the seventh digit of a run, which keeps the value well inside an int.
                if (j - i > 5) return std::nullopt;
                ++j;
            }
            p.número = true;
            p.valor = int(v);
            p.dígitos = j - i;
            i = j;
            ++n;
        } else if (EsLetra(c)) {
            int j = i;
            while (j < largo && EsLetra(t[j])) ++j;
            QStringView palabra = t.mid(i, j - i);
            i = j;
            // "de" is skipped without using up a piece, so "27 de Enero de 2010" yields 27, Enero
            // and 2010.
            if (palabra.compare(QLatin1String("de"), Qt::CaseInsensitive) == 0) continue;
            p.número = false;
            p.palabra = palabra.toString();
            ++n;
        } else {
            return std::nullopt;
        }
    }
    if (n != 3) return std::nullopt;
    int d, m, y;
    if (piezas[0].número && piezas[0].dígitos == 4) {
        // Year first: yyyy-mm-dd.
        if (!piezas[1].número || !piezas[2].número || piezas[1].dígitos > 2 || piezas[2].dígitos > 2)
            return std::nullopt;
        y = piezas[0].valor;
        m = piezas[1].valor;
        d = piezas[2].valor;
    } else {
        if (!piezas[0].número || piezas[0].dígitos > 2 || !piezas[2].número) return std::nullopt;
        d = piezas[0].valor;
        if (piezas[1].número) {
            if (piezas[1].dígitos > 2) return std::nullopt;
            m = piezas[1].valor;
        } else {
            m = MesPorNombre(piezas[1].palabra);
            if (m == 0) return std::nullopt;
        }
        // Two-digit years turn at 30: "29" is 2029 and "30" is 1930. Years of one or three digits
        // are refused.
        if (piezas[2].dígitos == 2)
            y = piezas[2].valor < 30 ? 2000 + piezas[2].valor : 1900 + piezas[2].valor;
        else if (piezas[2].dígitos == 4)
            y = piezas[2].valor;
        else
            return std::nullopt;
    }
    if (!AñoAdmitido(y)) return std::nullopt;
    // QDate checks the day against the month, so 31/02 is refused here.
    QDate f(y, m, d);
    if (!f.isValid()) return std::nullopt;
    return f;
}

}  // namespace

// Takes hours and two-digit minutes, optionally two-digit seconds with a fraction, and an optional
// am/pm mark: "9:05" is read, "9:5" is not.
std::optional<QTime> LeerHora(const QString& texto) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // A trailing am/pm mark, written "am", "a.m.", "a. m." in either case.
    int mitad = 0;  // 1 am, 2 pm
    {
        int fin = int(t.size());
        int k = fin - 1;
        QString marca;
        // Walks back from the end to the last digit, leaving out blanks and dots: "3:05 p. m."
        // collects "pm" and is then cut to "3:05".
        while (k >= 0 && !EsDígito(t[k])) {
            if (t[k] != u' ' && t[k] != u'.') marca.prepend(t[k].toLower());
            --k;
        }
        if (!marca.isEmpty()) {
            if (marca == QLatin1String("am"))
                mitad = 1;
            else if (marca == QLatin1String("pm"))
                mitad = 2;
            else
                return std::nullopt;
            t.truncate(k + 1);
        }
    }
    int partes[3] = {0, 0, 0};
    int dígitos[3] = {0, 0, 0};
    int n = 0;
    int milésimas = 0;
    int i = 0;
    const int largo = int(t.size());
    while (i < largo) {
        if (n >= 3) return std::nullopt;
        int j = i;
        int v = 0;
        while (j < largo && EsDígito(t[j]) && j - i < 3) v = v * 10 + (t[j++].unicode() - u'0');
        if (j == i) return std::nullopt;
        partes[n] = v;
        dígitos[n] = j - i;
        ++n;
        if (j == largo) break;
        if (t[j] == u':') {
            i = j + 1;
            // A colon must be followed by another group, so "10:" is refused.
            if (i == largo) return std::nullopt;
            continue;
        }
        if (t[j] == u'.' && n == 3) {
            // Fractions of a second, as the database writes them.
            int k = j + 1, escala = 100;
            if (k == largo) return std::nullopt;
            for (; k < largo; ++k) {
                if (!EsDígito(t[k])) return std::nullopt;
                milésimas += (t[k].unicode() - u'0') * escala;
                // The scale runs 100, 10, 1 and then 0, so digits after the third are still
                // checked but add nothing: ".1234567" gives 123 milliseconds.
                escala /= 10;
            }
            break;
        }
        return std::nullopt;
    }
    if (n < 2 || dígitos[0] > 2 || dígitos[1] != 2 || (n == 3 && dígitos[2] != 2)) return std::nullopt;
    int h = partes[0];
    if (mitad) {
        // With a mark the hour must be 1 to 12. Then 12 am becomes 0, 12 pm stays 12 and 3 pm
        // becomes 15.
        if (h < 1 || h > 12) return std::nullopt;
        if (mitad == 1 && h == 12) h = 0;
        if (mitad == 2 && h != 12) h += 12;
    }
    QTime hora(h, partes[1], partes[2], milésimas);
    if (!hora.isValid()) return std::nullopt;
    return hora;
}

std::optional<Momento> LeerMomento(QStringView texto) {
    QStringView t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    QTime hora(0, 0);
    // The first colon locates the time; stepping back over the digits before it finds where the
    // hour starts. In "27/01/2010 15:30" the colon is at 13 and the hour at 11, which leaves the
    // first ten characters as the date.
    int dosPuntos = int(t.indexOf(u':'));
    QStringView parteFecha = t;
    if (dosPuntos >= 0) {
        int inicio = dosPuntos;
        while (inicio > 0 && EsDígito(t[inicio - 1])) --inicio;
        if (inicio < 2) return std::nullopt;  // a time with no date
        QChar antes = t[inicio - 1];
        // Besides a blank, the "T" of ISO 8601 may stand between date and time.
        if (antes != u' ' && antes != u'T' && antes != u't') return std::nullopt;
        auto h = LeerHora(t.mid(inicio).toString());
        if (!h) return std::nullopt;
        hora = *h;
        parteFecha = t.left(inicio - 1);
    }
    auto f = LeerParteFecha(parteFecha.trimmed());
    if (!f) return std::nullopt;
    return Momento{*f, hora};
}

std::optional<QDateTime> LeerFecha(const QString& texto) {
    auto m = LeerMomento(texto);
    if (!m) return std::nullopt;
    // This QDateTime is in local time, whereas the Momento it comes from is just a date and a time
    // with no zone.
    return QDateTime(m->fecha, m->hora);
}

std::optional<QDateTime> FechaDeValor(const plataforma::Valor& valor, bool aceptarHora) {
    auto m = MomentoDeValor(valor, aceptarHora);
    if (!m) return std::nullopt;
    return QDateTime(m->fecha, m->hora);
}

std::optional<Momento> MomentoDeValor(const plataforma::Valor& valor, bool aceptarHora) {
    using T = plataforma::Valor::Tipo;
    std::optional<Momento> r;
    switch (valor.tipo()) {
    case T::Fecha: r = Momento{valor.Fecha(), QTime(0, 0)}; break;
    case T::FechaHora: {
        const QDateTime f = valor.FechaHora();
        r = Momento{f.date(), f.time()};
        break;
    }
    case T::Hora:
        // Text in another form gives an invalid QTime, which the check at the end turns into an
        // empty answer.
        if (aceptarHora) r = Momento{DíaCero(), QTime::fromString(valor.TextoInvariante(), QStringLiteral("HH:mm:ss"))};
        break;
    case T::Texto: {
        const QString t = valor.TextoInvariante();
        r = LeerMomento(t);
        // The time-only reading comes second, so a text with a full date keeps its own day and a
        // bare "10:30" lands on day zero.
        if (!r && aceptarHora)
            if (auto h = LeerHora(t)) r = Momento{DíaCero(), *h};
        break;
    }
    case T::Entero:
    case T::Decimal:
    case T::Real: {
        double d = valor.Doble();
        // Rules out NaN, infinity and huge values before the conversion to whole days; the exact
        // limit is set by the year check at the end.
        if (!std::isfinite(d) || std::fabs(d) > 3.0e6) return std::nullopt;
        double días = std::trunc(d);
        // The fraction counts forward from midnight even for negative numbers: 2.5 is 1900-01-01
        // 12:00, and -1.25 is 1899-12-29 06:00.
        long long segundos = std::llround(std::fabs(d - días) * 86400.0);
        // Rounding can reach a full day, which addSecs would wrap to 00:00 of the same date, so it
        // is held at 23:59:59.
        if (segundos >= 86400) segundos = 86399;
        r = Momento{DíaCero().addDays((long long)días), QTime(0, 0).addSecs(int(segundos))};
        break;
    }
    default: break;
    }
    // The one exit check for all value types; a type with no case, or a time when aceptarHora is
    // false, arrives here with r still empty.
    if (!r || !r->fecha.isValid() || !r->hora.isValid() || !AñoAdmitido(r->fecha.year())) return std::nullopt;
    return r;
}

QString NombreMes(int mes) {
    static const std::array<const char16_t*, 12> nombres = {u"enero", u"febrero", u"marzo", u"abril", u"mayo",
                                                            u"junio", u"julio", u"agosto", u"septiembre",
                                                            u"octubre", u"noviembre", u"diciembre"};
    if (mes < 1 || mes > 12) return {};
    return QString::fromUtf16(nombres[std::size_t(mes - 1)]);
}

// Counts from 1 for Monday to 7 for Sunday, the numbering of QDate::dayOfWeek.
QString NombreDíaSemana(int díaSemana) {
    static const std::array<const char16_t*, 7> nombres = {u"lunes", u"martes", u"miércoles", u"jueves",
                                                           u"viernes", u"sábado", u"domingo"};
    if (díaSemana < 1 || díaSemana > 7) return {};
    return QString::fromUtf16(nombres[std::size_t(díaSemana - 1)]);
}

QString TextoFecha(const QDate& f) {
    QString s;
    s.reserve(10);
    Agregar(s, f.day(), 2);
    s += u'/';
    Agregar(s, f.month(), 2);
    s += u'/';
    Agregar(s, f.year(), 4);
    return s;
}

QString TextoFechaHora(const QDateTime& fh) { return TextoFechaHora(Momento{fh.date(), fh.time()}); }

// Milliseconds are dropped, not rounded. LeerMomento can read the result back.
QString TextoFechaHora(const Momento& m) {
    QString s = TextoFecha(m.fecha);
    s += u' ';
    const QTime& h = m.hora;
    Agregar(s, h.hour(), 2);
    s += u':';
    Agregar(s, h.minute(), 2);
    s += u':';
    Agregar(s, h.second(), 2);
    return s;
}

// Someone born on 29 February completes the year on 1 March when there is no leap day: from
// 2000-02-29, 2023-02-28 gives 22 and the next day 23.
int AñosCumplidos(const QDate& nacimiento, const QDate& hoy) {
    int años = hoy.year() - nacimiento.year();
    bool antesDelCumpleaños = hoy.month() < nacimiento.month() ||
                              (hoy.month() == nacimiento.month() && hoy.day() < nacimiento.day());
    return antesDelCumpleaños ? años - 1 : años;
}

QString MesEnLetras(const QString& texto) {
    // The leading number of the text, read as a plain number with "." as the
    // decimal mark; blanks inside it are skipped and reading stops at anything else.
    QString número;
    bool punto = false;
    int i = 0;
    while (i < texto.size() && (texto[i] == u' ' || texto[i] == u'\t')) ++i;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+')) número += texto[i++];
    for (; i < texto.size(); ++i) {
        QChar c = texto[i];
        if (EsDígito(c))
            número += c;
        else if (c == u'.' && !punto) {
            punto = true;
            número += c;
        } else if (c != u' ' && c != u'\t')
            break;
    }
    bool ok = false;
    double v = número.toDouble(&ok);
    // Text with no leading number counts as 0, which falls outside 1 to 12 and so answers "NA".
    if (!ok) v = 0;
    double mes = std::nearbyint(v);  // the default rounding mode sends halves to the even neighbour
    // Tested after rounding, so 12.5 becomes 12 and still gives "DICIEMBRE", while 0.5 becomes 0
    // and gives "NA".
    if (mes < 1 || mes > 12) return QStringLiteral("NA");
    return NombreMes(int(mes)).toUpper();
}

// "5/3/2024" gives "05 de MARZO de 2024"; text that is not a date gives an empty text.
QString FechaEnLetras(const QString& texto) {
    auto f = LeerMomento(texto);
    if (!f) return {};
    QDate d = f->fecha;
    QString s;
    Agregar(s, d.day(), 2);
    s += QLatin1String(" de ") + NombreMes(d.month()).toUpper() + QLatin1String(" de ");
    Agregar(s, d.year(), 4);
    return s;
}

QString FechaEnLetrasDías(const QString& texto) {
    auto f = LeerMomento(texto);
    if (!f) return {};
    QDate d = f->fecha;
    QString día, año;
    Agregar(día, d.day(), 2);
    Agregar(año, d.year(), 4);
    const QString mes = NombreMes(d.month()).toUpper();
    const QString añoEnLetras = NúmeroEnLetras(plataforma::Decimal(d.year()), 1);
    // The first of the month needs singular wording. The other days use the plural form, which
    // starts with a blank; both repeat day and year in figures in brackets.
    if (d.day() == 1)
        return QLatin1String("al un (") + día + QStringLiteral(") día del mes de ") + mes + QLatin1String(" de ") +
               añoEnLetras + u'(' + año + u')';
    return QLatin1String(" a los ") + NúmeroEnLetras(plataforma::Decimal(d.day()), 1) + QLatin1String(" (") + día +
           QStringLiteral(") días del mes de ") + mes + QLatin1String(" de ") + añoEnLetras + u'(' + año + u')';
}

}  // namespace telarin
