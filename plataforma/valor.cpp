/*
 * Converts a stored value to text, number, date or bytes, whatever type it was stored as. The
 * methods switch on tipo(), which is the variant's index, so the enum and the variant's list must
 * keep the same order, or std::get would throw. TextoConFormato changes only decimals, doubles,
 * dates and date-times and leaves the rest to TextoInvariante. Conversions that make no sense give
 * 0, an invalid date or empty bytes rather than an error. The decimal mark is one setting shared
 * by the whole process.
 */
#include "plataforma/valor.h"

#include <atomic>
#include <cmath>

namespace plataforma {

namespace {
// Atomic, since it may be read in one thread while another sets it; FijarSeparadorDecimal stores
// nothing but a point or a comma.
std::atomic<char16_t> g_separador{u','};

QString NúmeroRealTexto(double d) {
    if (!std::isfinite(d)) return QStringLiteral("0");
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
    QString s = QString::number(d, 'g', 15);
    // Very small or large numbers come out with an exponent, so they are rewritten with ten fixed
    // places: 1e-05 becomes 0.0000100000, and the trimming below leaves 0.00001.
    if (s.contains(u'e') || s.contains(u'E')) s = QString::number(d, 'f', 10);
    // Without this test the zeros of a whole number such as 100 would be cut off.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

QString ConMarca(QString s) {
    QChar marca = SeparadorDecimal();
    // The text comes from TextoInvariante, with a point and no grouping marks, so the decimal
    // point is all there is to replace.
    if (marca != u'.') s.replace(u'.', marca);
    return s;
}
}  // namespace

QChar SeparadorDecimal() { return QChar(g_separador.load()); }
QChar SeparadorMiles() { return SeparadorDecimal() == u'.' ? u',' : u'.'; }
void FijarSeparadorDecimal(QChar marca) {
    g_separador = (marca == u'.') ? u'.' : u',';
}

QString Valor::TextoInvariante() const {
    switch (tipo()) {
    case Tipo::Vacío:
    case Tipo::Nulo: return {};
    case Tipo::Texto: return std::get<QString>(dato_);
    case Tipo::Entero: return QString::number(std::get<long long>(dato_));
    case Tipo::Decimal: return std::get<plataforma::Decimal>(dato_).Texto();
    case Tipo::Real: return NúmeroRealTexto(std::get<double>(dato_));
    case Tipo::Fecha: return std::get<QDate>(dato_).toString(Qt::ISODate);
    case Tipo::FechaHora: return std::get<QDateTime>(dato_).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Tipo::Hora: return std::get<QTime>(dato_).toString(QStringLiteral("HH:mm:ss"));
    case Tipo::Binario: return QString::fromLatin1(std::get<QByteArray>(dato_).toBase64());
    }
    return {};
}

QString Valor::TextoConFormato() const {
    switch (tipo()) {
    case Tipo::Decimal:
    case Tipo::Real: return ConMarca(TextoInvariante());
    case Tipo::Fecha: return std::get<QDate>(dato_).toString(QStringLiteral("dd/MM/yyyy"));
    case Tipo::FechaHora: {
        const QDateTime& f = std::get<QDateTime>(dato_);
        // Midnight counts as having no time, so a date-time at 00:00 is shown as a plain date.
        if (f.time() == QTime(0, 0)) return f.date().toString(QStringLiteral("dd/MM/yyyy"));
        return f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default: return TextoInvariante();
    }
}

// Inside the class the name Decimal means this method, so the type has to be written
// plataforma::Decimal.
plataforma::Decimal Valor::Decimal() const {
    switch (tipo()) {
    case Tipo::Entero: return plataforma::Decimal(std::get<long long>(dato_));
    case Tipo::Decimal: return std::get<plataforma::Decimal>(dato_);
    case Tipo::Real: return plataforma::Decimal::DesdeDoble(std::get<double>(dato_));
    case Tipo::Texto: return plataforma::Decimal::Leer(std::get<QString>(dato_)).value_or(plataforma::Decimal());
    default: return {};
    }
}

long long Valor::Entero() const {
    switch (tipo()) {
    case Tipo::Entero: return std::get<long long>(dato_);
    case Tipo::Real: return std::llround(std::get<double>(dato_));
    case Tipo::Decimal:
    // Goes through Decimal() so that a text follows the same reading rules; units are
    // ten-thousandths, so 120000 / 10000 gives 12.
    case Tipo::Texto: return Decimal().Redondear(0).Unidades() / plataforma::Decimal::Factor;
    default: return 0;
    }
}

double Valor::Doble() const {
    switch (tipo()) {
    case Tipo::Entero: return double(std::get<long long>(dato_));
    case Tipo::Real: return std::get<double>(dato_);
    case Tipo::Decimal: return std::get<plataforma::Decimal>(dato_).ADoble();
    case Tipo::Texto: {
        QString t = std::get<QString>(dato_).trimmed();
        // Accepts either mark: "1234,5" becomes "1234.5", while "1.234,5" ends up with two points,
        // fails to parse and gives 0.
        t.replace(u',', u'.');
        bool ok = false;
        double d = t.toDouble(&ok);
        return ok ? d : 0.0;
    }
    default: return 0.0;
    }
}

QDate Valor::Fecha() const {
    switch (tipo()) {
    case Tipo::Fecha: return std::get<QDate>(dato_);
    case Tipo::FechaHora: return std::get<QDateTime>(dato_).date();
    case Tipo::Texto: {
        const QString& t = std::get<QString>(dato_);
        // The first ten characters are the date in both shapes tried, so a time after it is
        // ignored.
        QDate f = QDate::fromString(t.left(10), Qt::ISODate);
        if (!f.isValid()) f = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
        return f;
    }
    default: return {};
    }
}

QDateTime Valor::FechaHora() const {
    switch (tipo()) {
    case Tipo::FechaHora: return std::get<QDateTime>(dato_);
    case Tipo::Fecha: return QDateTime(std::get<QDate>(dato_), QTime(0, 0));
    case Tipo::Texto: {
        const QString& t = std::get<QString>(dato_);
        // Databases hand dates back as "yyyy-MM-dd HH:mm:ss" (or with a "T"):
        // read that shape by position, since the general parser costs tens of
        // microseconds a cell on a document of a few hundred lines.
        if (t.size() >= 19 && t[4] == u'-' && t[7] == u'-' && (t[10] == u' ' || t[10] == u'T') && t[13] == u':' &&
            t[16] == u':') {
            // Reads a fixed run of digits; -1 marks a character that is not a digit, and the
            // caller then leaves the fast path. The size test above keeps the positions within the
            // text.
            auto número = [&t](int desde, int cifras) {
                int n = 0;
                for (int i = desde; i < desde + cifras; ++i) {
                    const char16_t c = t[i].unicode();
                    if (c < u'0' || c > u'9') return -1;
                    n = n * 10 + (c - u'0');
                }
                return n;
            };
            const int año = número(0, 4), mes = número(5, 2), día = número(8, 2);
            const int hora = número(11, 2), minuto = número(14, 2), segundo = número(17, 2);
            if (año > 0 && mes >= 0 && día >= 0 && hora >= 0 && minuto >= 0 && segundo >= 0) {
                const QDate d(año, mes, día);
                const QTime h(hora, minuto, segundo);
                // Digits in the right places may still be no real date or time, such as month 13;
                // those fall through to the general parser.
                if (d.isValid() && h.isValid()) return QDateTime(d, h);
            }
        }
        QDateTime f = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!f.isValid()) f = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        // Last resort: a text with a readable date but no time in these shapes gives that date at
        // midnight.
        if (!f.isValid()) {
            QDate d = Fecha();
            if (d.isValid()) f = QDateTime(d, QTime(0, 0));
        }
        return f;
    }
    default: return {};
    }
}

QByteArray Valor::Binario() const {
    if (tipo() == Tipo::Binario) return std::get<QByteArray>(dato_);
    // A text gives its own UTF-8 bytes; the base64 that TextoInvariante writes for binary data is
    // not decoded here.
    if (tipo() == Tipo::Texto) return std::get<QString>(dato_).toUtf8();
    return {};
}

}  // namespace plataforma
