#include "telarin/grid/filtro_filas.h"

#include "plataforma/decimal.h"
#include "telarin/formato/catalogo.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>

namespace telarin {

using plataforma::Decimal;
using plataforma::Valor;

ClaseValor ClaseDeFormato(int formato) {
    const QString t = TipoExportaciónFormato(formato);
    if (t == QLatin1String("1")) return ClaseValor::Número;
    if (t == QLatin1String("2")) return ClaseValor::Fecha;
    if (t == QLatin1String("3")) return ClaseValor::Hora;
    return ClaseValor::Texto;
}

namespace {

// The kind a value carries itself, for a field no column shows.
ClaseValor ClaseDeValor(const Valor& v) {
    switch (v.tipo()) {
    case Valor::Tipo::Entero:
    case Valor::Tipo::Decimal:
    case Valor::Tipo::Real: return ClaseValor::Número;
    case Valor::Tipo::Fecha:
    case Valor::Tipo::FechaHora: return ClaseValor::Fecha;
    case Valor::Tipo::Hora: return ClaseValor::Hora;
    default: return ClaseValor::Texto;
    }
}

std::optional<Decimal> NúmeroDe(const Valor& v) {
    if (v.EsNúmero()) return v.Decimal();
    if (v.tipo() != Valor::Tipo::Texto) return std::nullopt;
    QString t = v.Texto().trimmed();
    t.remove(u'$');
    return Decimal::Leer(t.trimmed());
}

std::optional<QDate> FechaDe(const Valor& v) {
    if (v.tipo() == Valor::Tipo::Fecha || v.tipo() == Valor::Tipo::FechaHora) return v.Fecha();
    if (v.tipo() != Valor::Tipo::Texto) return std::nullopt;
    const QString t = v.Texto().trimmed();
    QDate f = QDate::fromString(t.left(10), Qt::ISODate);
    if (!f.isValid()) f = QDate::fromString(t.section(u' ', 0, 0), QStringLiteral("d/M/yyyy"));
    return f.isValid() ? std::optional<QDate>(f) : std::nullopt;
}

std::optional<QTime> HoraDe(const Valor& v) {
    if (v.tipo() == Valor::Tipo::FechaHora) return v.FechaHora().time();
    if (v.tipo() != Valor::Tipo::Texto && v.tipo() != Valor::Tipo::Hora) return std::nullopt;
    const QString t = v.TextoInvariante().trimmed();
    for (const char* forma : {"H:mm:ss", "H:mm"}) {
        const QTime h = QTime::fromString(t, QString::fromLatin1(forma));
        if (h.isValid()) return h;
    }
    return std::nullopt;
}

// The value of a row in the kind; none when it is NULL or does not read.
std::optional<Valor> ValorEnClase(const Valor& v, ClaseValor clase) {
    if (v.EsNulo() || v.EsVacío()) return std::nullopt;
    switch (clase) {
    case ClaseValor::Número:
        if (auto n = NúmeroDe(v)) return Valor(*n);
        return std::nullopt;
    case ClaseValor::Fecha:
        if (auto f = FechaDe(v)) return Valor(*f);
        return std::nullopt;
    case ClaseValor::Hora:
        if (auto h = HoraDe(v)) return Valor(*h);
        return std::nullopt;
    case ClaseValor::Texto: return Valor(v.Texto());
    }
    return std::nullopt;
}

template <typename T>
int Signo(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Both already in the kind.
int CompararEnClase(const Valor& a, const Valor& b, ClaseValor clase) {
    switch (clase) {
    case ClaseValor::Número: return Signo(a.Decimal(), b.Decimal());
    case ClaseValor::Fecha: return Signo(a.Fecha(), b.Fecha());
    case ClaseValor::Hora: return Signo(a.TextoInvariante(), b.TextoInvariante());
    case ClaseValor::Texto: {
        const int c = a.Texto().compare(b.Texto(), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
    return 0;
}

bool Compara(int c, const QString& op) {
    if (op == QLatin1String("=")) return c == 0;
    if (op == QLatin1String("<>")) return c != 0;
    if (op == QLatin1String(">")) return c > 0;
    if (op == QLatin1String(">=")) return c >= 0;
    if (op == QLatin1String("<")) return c < 0;
    if (op == QLatin1String("<=")) return c <= 0;
    return false;
}

}  // namespace

std::optional<Valor> LeerValorTecleado(const QString& texto, ClaseValor clase) {
    switch (clase) {
    case ClaseValor::Texto: return Valor(texto);
    case ClaseValor::Número: {
        QString t = texto.trimmed();
        t.remove(u'$');
        if (auto n = Decimal::Leer(t.trimmed())) return Valor(*n);
        return std::nullopt;
    }
    case ClaseValor::Fecha: {
        const QDate f = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
        if (f.isValid()) return Valor(f);
        return std::nullopt;
    }
    case ClaseValor::Hora:
        if (auto h = HoraDe(Valor(texto))) return Valor(*h);
        return std::nullopt;
    }
    return std::nullopt;
}

int CompararValores(const Valor& a, const Valor& b, ClaseValor clase) {
    const auto x = ValorEnClase(a, clase), y = ValorEnClase(b, clase);
    if (!x || !y) return x ? 1 : (y ? -1 : 0);
    return CompararEnClase(*x, *y, clase);
}

std::optional<FiltroFilas> FiltroFilas::Preparar(const std::vector<FiltroColumna>& filtros, const QStringList& campos,
                                                 const FormatoDeCampo& formatoDe, QString* error) {
    auto rechazo = [error](const QString& motivo) {
        if (error) *error = motivo;
        return std::optional<FiltroFilas>();
    };
    FiltroFilas r;
    for (const FiltroColumna& f : filtros) {
        if (!f.Activo()) continue;
        Condición c;
        for (int i = 0; i < campos.size() && c.campo < 0; ++i)
            if (campos[i].compare(f.campo, Qt::CaseInsensitive) == 0) c.campo = i;
        if (c.campo < 0) return rechazo(QStringLiteral("El campo %1 no existe").arg(f.campo));
        const int formato = formatoDe ? formatoDe(f.campo) : -1;
        c.clase = formato >= 0 ? ClaseDeFormato(formato) : ClaseValor::Texto;
        const std::size_t necesarios = f.forma == FiltroColumna::Forma::Rango ? 2 : 1;
        if (f.valores.size() < necesarios) return rechazo(QStringLiteral("Filtro incompleto en %1").arg(f.campo));
        if (f.forma == FiltroColumna::Forma::Rango) {
            c.operador.clear();
        } else {
            c.operador = f.forma == FiltroColumna::Forma::Comparación ? f.operador : QStringLiteral("=");
            if (!OperadoresFiltro().contains(c.operador))
                return rechazo(QStringLiteral("Operador no valido: %1").arg(c.operador));
        }
        for (std::size_t i = 0; i < necesarios; ++i) {
            const Valor& v = f.valores[i];
            const auto leído = v.EsNúmero() && c.clase == ClaseValor::Número ? std::optional<Valor>(Valor(v.Decimal()))
                                                                            : LeerValorTecleado(v.Texto(), c.clase);
            if (!leído) return rechazo(QStringLiteral("Valor no valido para %1: %2").arg(f.campo, v.Texto()));
            c.valores.push_back(*leído);
        }
        r.condiciones_.push_back(std::move(c));
    }
    return r;
}

bool FiltroFilas::Cumple(plataforma::FilaRegistros fila) const {
    for (const Condición& c : condiciones_) {
        if (std::size_t(c.campo) >= fila.size()) return false;
        const auto v = ValorEnClase(fila[std::size_t(c.campo)], c.clase);
        if (!v) return false;
        if (c.operador.isEmpty()) {
            if (!(CompararEnClase(*v, c.valores[0], c.clase) > 0 && CompararEnClase(*v, c.valores[1], c.clase) < 0))
                return false;
        } else if (!Compara(CompararEnClase(*v, c.valores[0], c.clase), c.operador)) {
            return false;
        }
    }
    return true;
}

std::optional<std::vector<ClaveOrden>> LeerOrden(const QString& texto, const QStringList& campos,
                                                 const FormatoDeCampo& formatoDe) {
    std::vector<ClaveOrden> claves;
    if (texto.trimmed().isEmpty()) return claves;
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    for (const QString& parte : texto.split(u',')) {
        const QStringList palabras = parte.trimmed().split(blancos, Qt::SkipEmptyParts);
        if (palabras.isEmpty() || palabras.size() > 2) return std::nullopt;
        ClaveOrden k;
        for (int i = 0; i < campos.size() && k.campo < 0; ++i)
            if (campos[i].compare(palabras[0], Qt::CaseInsensitive) == 0) k.campo = i;
        if (k.campo < 0) return std::nullopt;
        if (palabras.size() == 2) {
            if (palabras[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) k.descendente = true;
            else if (palabras[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0) return std::nullopt;
        }
        const int formato = formatoDe ? formatoDe(campos[k.campo]) : -1;
        k.claseDeColumna = formato >= 0;
        if (k.claseDeColumna) k.clase = ClaseDeFormato(formato);
        claves.push_back(k);
    }
    return claves;
}

std::vector<int> FilasVisibles(const plataforma::Registros& filas, const FiltroFilas& filtro,
                               const std::vector<ClaveOrden>& orden) {
    std::vector<int> r;
    const auto& todas = filas.Filas();
    for (std::size_t i = 0; i < todas.size(); ++i)
        if (filtro.Cumple(todas[i])) r.push_back(int(i));
    if (orden.empty()) return r;
    // A field no column shows takes the kind of its first value.
    std::vector<ClaveOrden> claves = orden;
    for (ClaveOrden& k : claves) {
        if (k.claseDeColumna) continue;
        for (const auto& f : todas) {
            const Valor& v = f[std::size_t(k.campo)];
            if (v.EsNulo() || v.EsVacío()) continue;
            k.clase = ClaseDeValor(v);
            break;
        }
    }
    std::stable_sort(r.begin(), r.end(), [&](int a, int b) {
        for (const ClaveOrden& k : claves) {
            const int c = CompararValores(todas[std::size_t(a)][std::size_t(k.campo)], todas[std::size_t(b)][std::size_t(k.campo)], k.clase);
            if (c != 0) return k.descendente ? c > 0 : c < 0;
        }
        return false;
    });
    return r;
}

}  // namespace telarin
