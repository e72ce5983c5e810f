#pragma once
// A value as it travels between the database, the helpers and the controls.
// Keeps the three kinds of nothing apart: Vacío (never set), Nulo (NULL from the
// database) and the empty text.
#include "plataforma/decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <variant>
#include <vector>

namespace plataforma {

class Valor {
public:
    enum class Tipo { Vacío, Nulo, Texto, Entero, Decimal, Real, Fecha, FechaHora, Hora, Binario };

    Valor() = default;
    static Valor Nulo() { Valor v; v.dato_ = NuloT{}; return v; }
    Valor(const QString& t) : dato_(t) {}
    Valor(QString&& t) : dato_(std::move(t)) {}
    Valor(const char* t) : dato_(QString::fromUtf8(t)) {}
    Valor(int n) : dato_(static_cast<long long>(n)) {}
    Valor(long n) : dato_(static_cast<long long>(n)) {}
    Valor(long long n) : dato_(n) {}
    Valor(plataforma::Decimal d) : dato_(d) {}
    Valor(double d) : dato_(d) {}
    Valor(const QDate& f) : dato_(f) {}
    Valor(const QDateTime& f) : dato_(f) {}
    Valor(const QTime& h) : dato_(h) {}
    Valor(const QByteArray& b) : dato_(b) {}
    Valor(QByteArray&& b) : dato_(std::move(b)) {}

    Tipo tipo() const { return static_cast<Tipo>(dato_.index()); }
    bool EsVacío() const { return tipo() == Tipo::Vacío; }
    bool EsNulo() const { return tipo() == Tipo::Nulo; }
    bool EsNúmero() const { return tipo() == Tipo::Entero || tipo() == Tipo::Decimal || tipo() == Tipo::Real; }

    // The value as the user's workstation would write it: numbers with the decimal
    // mark of the settings (default ","), dates dd/mm/yyyy, date-times
    // dd/mm/yyyy hh:mm:ss, times hh:mm:ss; NULL and Vacío give the empty text.
    QString Texto() const {
        if (const QString* t = std::get_if<QString>(&dato_)) return *t;
        return TextoConFormato();
    }
    // The value in the form SQL and parsing expect: numbers with a point, dates ISO.
    QString TextoInvariante() const;
    // Numeric readings; a text is read leniently ("1.234,5" is not accepted, "1234,5" and
    // "1234.5" are). Anything unreadable gives 0.
    long long Entero() const;
    plataforma::Decimal Decimal() const;
    double Doble() const;
    QDate Fecha() const;
    QDateTime FechaHora() const;
    QByteArray Binario() const;

    friend bool operator==(const Valor& a, const Valor& b) { return a.dato_ == b.dato_; }

private:
    QString TextoConFormato() const;
    struct VacíoT { bool operator==(const VacíoT&) const = default; };
    struct NuloT { bool operator==(const NuloT&) const = default; };
    std::variant<VacíoT, NuloT, QString, long long, plataforma::Decimal, double, QDate, QDateTime, QTime,
                 QByteArray>
        dato_;
};

using Valores = std::vector<Valor>;

// The workstation's decimal mark for values shown as text (setting "SeparadorDecimal"
// of section "Regional", default ","). The grouping mark is the other of "," and ".".
QChar SeparadorDecimal();
QChar SeparadorMiles();
void FijarSeparadorDecimal(QChar marca);

}  // namespace plataforma
