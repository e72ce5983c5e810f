/*
 * Turns records and a definition text into the rows of a grouped report. Llenar settles the
 * columns, gives every chosen record one sort key per column, sorts record positions instead of
 * the records, and then walks that order once. On the walk each record writes a detail row and
 * feeds the totals of the current group; when the group ends, CumpleCondiciones decides whether
 * its totals are merged upwards or its rows are taken back. Totals flow from the group list into
 * the outer and grand lists, so a dropped group reaches neither. The waiting window at the end
 * shares no state with the filling.
 */
#include "telarin/informes/actualizar_informes.h"

#include "telarin/formato/formatear.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

namespace telarin {

using plataforma::Decimal;
using plataforma::Valor;

// Dates, nulls and binary values count as 0, and so does a text without a leading number. A text
// such as "12.5 kg" is cut to "12.5" before Decimal::Leer sees it, and a reading that fails also
// gives 0, so callers can add the result unchecked.
Decimal NúmeroInforme(const Valor& v) {
    if (v.tipo() == Valor::Tipo::Entero || v.tipo() == Valor::Tipo::Decimal) return v.Decimal();
    if (v.tipo() == Valor::Tipo::Real) return Decimal::DesdeDoble(v.Doble());
    if (v.tipo() != Valor::Tipo::Texto) return Decimal();
    // At most one separator followed by digits is taken, so "12.5.3" is read as "12.5".
    static const QRegularExpression inicio(QStringLiteral("^\\s*([-+]?\\d+(?:[.,]\\d+)?)"));
    const auto m = inicio.match(v.Texto());
    if (!m.hasMatch()) return Decimal();
    return Decimal::Leer(m.captured(1)).value_or(Decimal());
}

namespace {

using Extremo = InformeBásicoTotales::Extremo;

// Class 0 means that the value takes no part in the comparison: empty, null, binary, or a text of
// blanks only. A text that Decimal::Leer accepts joins class 1, so the text "10" ranks above the
// number 9 instead of being compared letter by letter.
Extremo LeerExtremo(const Valor& v) {
    Extremo e;
    switch (v.tipo()) {
    case Valor::Tipo::Vacío:
    case Valor::Tipo::Nulo:
    case Valor::Tipo::Binario: return e;
    case Valor::Tipo::Entero:
    case Valor::Tipo::Decimal:
    case Valor::Tipo::Real:
        e.clase = 1;
        e.número = NúmeroInforme(v);
        return e;
    case Valor::Tipo::Fecha:
    case Valor::Tipo::FechaHora:
    case Valor::Tipo::Hora:
        e.clase = 2;
        e.momento = v.FechaHora();
        return e;
    default: {
        const QString t = v.Texto().trimmed();
        if (t.isEmpty()) return e;
        if (const auto d = Decimal::Leer(t)) {
            e.clase = 1;
            e.número = *d;
            return e;
        }
        e.clase = 3;
        e.texto = t;
        return e;
    }
    }
}

// The class decides before the value, so in a mixed column any text ranks above any date, and any
// date above any number. Values are compared only within one class, where the matching field of
// both readings is filled.
int CompararExtremos(const Extremo& a, const Extremo& b) {
    if (a.clase != b.clase) return a.clase < b.clase ? -1 : 1;
    switch (a.clase) {
    case 1: return a.número < b.número ? -1 : (b.número < a.número ? 1 : 0);
    case 2: return a.momento < b.momento ? -1 : (b.momento < a.momento ? 1 : 0);
    case 3: return a.texto.compare(b.texto, Qt::CaseInsensitive);
    default: return 0;
    }
}

}  // namespace

void InformeBásicoTotales::Acumulado::Extremos(const Valor& v) { Extremos(LeerExtremo(v), v); }

// An empty `mayor` or `menor` means none so far, so the first value that counts becomes both. The
// reading has to be replaced together with its value, because the next comparison looks at the
// reading only. Numbers are stored as the Decimal read, even when they came as text. The
// comparisons are strict, so on a tie, such as "ABC" after "Abc", the earlier value stays.
void InformeBásicoTotales::Acumulado::Extremos(const Extremo& e, const Valor& v) {
    if (e.clase == 0) return;
    if (mayor.EsVacío() || CompararExtremos(e, mayorLeído) > 0) {
        mayor = e.clase == 1 ? Valor(e.número) : v;
        mayorLeído = e;
    }
    if (menor.EsVacío() || CompararExtremos(e, menorLeído) < 0) {
        menor = e.clase == 1 ? Valor(e.número) : v;
        menorLeído = e;
    }
}

// Each value is read for what its column shows: its largest and smallest for
// "Mayor" and "Menor", its amount for "Suma" and "Promedio"; every column counts.
void InformeBásicoTotales::Agregar(const std::vector<FunciónInforme>& funciones, const std::vector<Valor>& valores) {
    // `valores` must reach as far as the shorter of `funciones` and the list's columns; its own
    // length is not checked.
    const bool primero = registros_ == 0;
    ++registros_;
    for (std::size_t i = 0; i < funciones.size() && i < campos_.size(); ++i) {
        Acumulado& a = campos_[i];
        if (primero) a.primero = valores[i].Texto();
        switch (funciones[i]) {
        case FunciónInforme::Mayor:
        case FunciónInforme::Menor: a.Extremos(valores[i]); break;
        case FunciónInforme::Suma:
        case FunciónInforme::Promedio: a.suma += NúmeroInforme(valores[i]); break;
        default: break;
        }
        // Blank values count too, and "Promedio" divides by this count: 10, blank and 20 give 30 /
        // 3 = 10.
        ++a.cuenta;
    }
}

void InformeBásicoTotales::Sumar(const std::vector<CampoInforme>& columnas, const InformeBásicoTotales& otra) {
    if (otra.registros_ == 0) return;
    // The whole copy also brings over `primero`, which the merge below leaves alone. An outer list
    // therefore keeps the first values of the first group merged into it, and its total label is
    // built from them.
    if (registros_ == 0) {
        *this = otra;
        return;
    }
    registros_ += otra.registros_;
    for (std::size_t i = 0; i < columnas.size() && i < campos_.size() && i < otra.campos_.size(); ++i) {
        Acumulado& a = campos_[i];
        const Acumulado& b = otra.campos_[i];
        // Sums and counts are merged rather than averages, so an outer average weighs every record
        // alike: 10 and 20 in one group and 60 in another give 90 / 3 = 30, not the mean of 15 and
        // 60.
        a.suma += b.suma;
        a.cuenta += b.cuenta;
        // The stored reading is handed on, so a value already read is not read again.
        if (!b.mayor.EsVacío()) a.Extremos(b.mayorLeído, b.mayor);
        if (!b.menor.EsVacío()) a.Extremos(b.menorLeído, b.menor);
    }
}

// A position past the last column gives an empty value. An average over no records is 0 instead of
// a division by zero, while "Mayor" and "Menor" without any value give null.
Valor InformeBásicoTotales::ValorCampo(std::size_t i, FunciónInforme f) const {
    if (i >= campos_.size()) return Valor();
    const Acumulado& a = campos_[i];
    switch (f) {
    case FunciónInforme::Suma: return Valor(a.suma);
    case FunciónInforme::Promedio: return Valor(a.cuenta == 0 ? Decimal() : a.suma / Decimal(a.cuenta));
    case FunciónInforme::Mayor: return a.mayor.EsVacío() ? Valor::Nulo() : a.mayor;
    case FunciónInforme::Menor: return a.menor.EsVacío() ? Valor::Nulo() : a.menor;
    case FunciónInforme::Contar: return Valor(a.cuenta);
    default: return Valor(a.primero);
    }
}

QString InformeBásicoTotales::Campo(std::size_t i, FunciónInforme f) const { return ValorCampo(i, f).Texto(); }

QString CamposOrden(const std::vector<CampoInforme>& columnas) {
    QStringList l;
    for (const CampoInforme& c : columnas) l << c.Campo().trimmed();
    return l.join(u',');
}

// Filters test the totals of the group, not its records: with a sum column and "> 100", records of
// 60 and 50 pass together as 110. Every filter that can be tested must hold, and the first that
// fails ends the check.
bool CumpleCondiciones(const std::vector<CampoInforme>& columnas, const InformeBásicoTotales& grupo) {
    for (std::size_t i = 0; i < columnas.size(); ++i) {
        const QString op = columnas[i].Operador();
        const QString valor = columnas[i].ValorFiltro().trimmed();
        if (op == QLatin1String("NA") || valor.isEmpty()) continue;
        const FunciónInforme f = columnas[i].Función();
        const Valor campo = grupo.ValorCampo(i, f);
        const std::optional<Decimal> número = Decimal::Leer(valor);
        bool cumple = true;
        if (op == QLatin1String("=")) {
            // Amounts are compared only when both sides are numbers; otherwise the trimmed texts
            // must match exactly, including upper and lower case.
            const bool numérico = campo.EsNúmero() && número;
            cumple = numérico ? NúmeroInforme(campo) == *número : campo.Texto().trimmed() == valor;
        } else {
            if (!número) continue;  // cannot be tested: no filter
            // A null total, from a "Mayor" or "Menor" that met no value, is tested as 0 here.
            const Decimal d = NúmeroInforme(campo);
            if (op == QLatin1String(">")) cumple = d > *número;
            else if (op == QLatin1String(">=")) cumple = d >= *número;
            else if (op == QLatin1String("<")) cumple = d < *número;
            else if (op == QLatin1String("<=")) cumple = d <= *número;
            else if (op == QLatin1String("<>")) cumple = d != *número;
            else continue;
        }
        if (!cumple) return false;
    }
    return true;
}

namespace {

// A value as the sort and the grouping compare it: empty first, then numbers,
// dates and texts. Texts are replaced by their rank among the column's distinct
// texts compared without regard to case, so that sorting and grouping compare
// numbers only.
struct ClaveOrdenInforme {
    int clase = 0;  // 0 empty, 1 number, 2 date, 3 text
    // Holds the amount, the milliseconds since the epoch or the text rank, according to `clase`.
    // It stays 0 for empty values, so all of them are equal.
    double número = 0;
};

// Has to agree with CompararClaveOrdenInforme returning 0, because grouping compares only
// neighbours in the sorted order.
bool operator==(const ClaveOrdenInforme& a, const ClaveOrdenInforme& b) { return a.clase == b.clase && a.número == b.número; }

int CompararClaveOrdenInforme(const ClaveOrdenInforme& a, const ClaveOrdenInforme& b) {
    if (a.clase != b.clase) return a.clase < b.clase ? -1 : 1;
    return a.número < b.número ? -1 : (b.número < a.número ? 1 : 0);
}

}  // namespace

ResultadoInforme ActualizarInformes::LlenarInforme(GridInforme& grid, const plataforma::Registros& registros,
                                                   const QString& definición, int SWInfGrupo,
                                                   const std::vector<int>* filas) {
    return Llenar(grid, registros, nullptr, definición, SWInfGrupo, filas);
}

ResultadoInforme ActualizarInformes::LlenarInforme(GridInforme& grid,
                                                   const std::shared_ptr<const plataforma::Registros>& registros,
                                                   const QString& definición, int SWInfGrupo,
                                                   const std::vector<int>* filas) {
    // A null pointer is handled as an empty set of records instead of being dereferenced.
    if (!registros) return Llenar(grid, plataforma::Registros(), nullptr, definición, SWInfGrupo, filas);
    return Llenar(grid, *registros, registros, definición, SWInfGrupo, filas);
}

// `compartidos` is either null or points to the same records as `registros`. It only decides how
// detail rows reach the grid: as references to a shared record, or as values handed over.
ResultadoInforme ActualizarInformes::Llenar(GridInforme& grid, const plataforma::Registros& registros,
                                            const std::shared_ptr<const plataforma::Registros>& compartidos,
                                            const QString& definición, int SWInfGrupo, const std::vector<int>* filas) {
    LecturaConfiguración l = LeerConfiguraciónCampos(definición);
    if (!l.Correcta()) return {false, l.error};
    const std::vector<CampoInforme>& columnas = l.campos;
    if (columnas.empty()) return {false, QString::fromUtf8("El informe no tiene columnas.")};
    // The field positions taken further down index the rows without a check, so unknown names have
    // to be refused here.
    const QString desconocido = CampoDesconocido(columnas, registros.NombresCampos());
    if (!desconocido.isEmpty())
        return {false, QString::fromUtf8("El campo «%1» del informe no existe en los datos.").arg(desconocido)};

    const std::size_t k = columnas.size();
    std::vector<int> índices;
    // Positions out of range are skipped, but a position listed twice is reported and totalled
    // twice.
    if (filas) {
        for (int f : *filas)
            if (f >= 0 && f < registros.CantidadRegistros()) índices.push_back(f);
    } else {
        índices.resize(std::size_t(registros.CantidadRegistros()));
        for (std::size_t i = 0; i < índices.size(); ++i) índices[i] = int(i);
    }
    if (índices.empty()) return {};
    std::vector<int> campo(k);
    for (std::size_t i = 0; i < k; ++i) campo[i] = registros.ÍndiceCampo(columnas[i].Campo().trimmed());
    const auto& datos = registros.Filas();
    // Sort keys are read once per record; texts become ranks.
    const std::size_t total = datos.size();
    // Keys are addressed by record position, not by place in `índices`: with 3 columns, column 1
    // of record 2 is at 2 * 3 + 1 = 7. Records left out by `filas` keep blank keys that are not
    // read.
    std::vector<ClaveOrdenInforme> orden(total * k);
    std::vector<bool> agrupa(k);
    for (std::size_t i = 0; i < k; ++i) agrupa[i] = columnas[i].Función() == FunciónInforme::Agrupar;
    for (std::size_t i = 0; i < k; ++i) {
        // Texts are gathered as read, and only the distinct ones are folded.
        QHash<QString, int> leídos;
        std::vector<std::pair<int, int>> pendientes;  // record, text number
        for (int r : índices) {
            const Valor& v = datos[std::size_t(r)][std::size_t(campo[i])];
            ClaveOrdenInforme& c = orden[std::size_t(r) * k + i];
            switch (v.tipo()) {
            case Valor::Tipo::Vacío:
            case Valor::Tipo::Nulo: break;
            case Valor::Tipo::Entero:
            case Valor::Tipo::Decimal:
            case Valor::Tipo::Real:
                c.clase = 1;
                c.número = v.Doble();
                break;
            case Valor::Tipo::Fecha:
            case Valor::Tipo::FechaHora:
                c.clase = 2;
                c.número = double(v.FechaHora().toMSecsSinceEpoch());
                break;
            // All other kinds, a time of day included, are ranked by their text. An empty text
            // keeps class 0 and so falls into the same group as null.
            default: {
                const QString t = v.Texto();
                if (t.isEmpty()) break;
                c.clase = 3;
                auto it = leídos.constFind(t);
                // The size is taken before the insertion, so texts are numbered 0, 1, 2 and so on,
                // and the numbers can index `rango` below.
                if (it == leídos.constEnd()) it = leídos.insert(t, int(leídos.size()));
                // The rank is unknown until the whole column has been read, so the record waits
                // here with its text number.
                pendientes.emplace_back(r, *it);
                break;
            }
            }
        }
        if (leídos.isEmpty()) continue;
        // Each text read becomes the rank of its folded form among the distinct folded forms.
        std::vector<std::pair<QString, int>> plegados;
        plegados.reserve(std::size_t(leídos.size()));
        for (auto it = leídos.cbegin(); it != leídos.cend(); ++it) plegados.emplace_back(it.key().toCaseFolded(), it.value());
        std::sort(plegados.begin(), plegados.end());
        // Maps text number to rank. Texts "b", "A" and "a", numbered 0, 1 and 2, sort folded as a,
        // a, b; `rango` becomes 1, 0, 0, and "A" and "a" fall into one group.
        std::vector<int> rango(plegados.size());
        int actual = -1;
        for (std::size_t j = 0; j < plegados.size(); ++j) {
            if (j == 0 || plegados[j].first != plegados[j - 1].first) ++actual;
            rango[std::size_t(plegados[j].second)] = actual;
        }
        for (const auto& [r, t] : pendientes) orden[std::size_t(r) * k + i].número = rango[std::size_t(t)];
    }
    // Columns weigh from left to right, so records of one group are sure to be adjacent only when
    // the "Agrupar" columns stand before the others. Records equal in every column keep their
    // incoming order.
    std::stable_sort(índices.begin(), índices.end(), [&](int x, int y) {
        const ClaveOrdenInforme* a = &orden[std::size_t(x) * k];
        const ClaveOrdenInforme* b = &orden[std::size_t(y) * k];
        for (std::size_t i = 0; i < k; ++i) {
            const int c = CompararClaveOrdenInforme(a[i], b[i]);
            if (c != 0) return c < 0;
        }
        return false;
    });
    // Two records are in one group when their "Agrupar" values agree (the
    // outer group: the first of them).
    auto mismoGrupo = [&](int x, int y, bool sóloPrimera) {
        for (std::size_t i = 0; i < k; ++i) {
            if (!agrupa[i]) continue;
            if (!(orden[std::size_t(x) * k + i] == orden[std::size_t(y) * k + i])) return false;
            if (sóloPrimera) return true;
        }
        // Without any "Agrupar" column this is reached at once, and all records form a single
        // group.
        return true;
    };

    grid.FijarColumnas(int(k));
    grid.FijarFilas(0);
    int filasUsadas = 0;
    auto agregarFila = [&] {
        grid.FijarFilas(++filasUsadas);
        return filasUsadas - 1;
    };
    // Writes into the last row, so agregarFila must be called first. `modo` is 0 for a group, 1
    // for an outer group and 2 for the grand total.
    auto escribirTotales = [&](const InformeBásicoTotales& lista, int modo) {
        const int r = filasUsadas - 1;
        for (std::size_t i = 0; i < k; ++i) {
            const FunciónInforme f = columnas[i].Función();
            if (f == FunciónInforme::Agrupar || f == FunciónInforme::Expresión) {
                // Only column 0 triggers the label; later grouping or expression columns stay
                // blank. When SWInfGrupo is 1, a group's label goes to column 1 and names the
                // second column's value, which leaves column 0 to the label of the outer total.
                if (i != 0) continue;
                if (modo == 2) grid.FijarTexto(r, 0, QStringLiteral("Total General"));
                else if (modo == 1 || SWInfGrupo != 1) grid.FijarTexto(r, 0, QStringLiteral("Total ") + lista.Campo(0, f));
                else if (k > 1) grid.FijarTexto(r, 1, QStringLiteral("Total ") + lista.Campo(1, FunciónInforme::Agrupar));
            } else if (f == FunciónInforme::Contar) {
                grid.FijarTexto(r, int(i), lista.Campo(i, f));
            } else {
                grid.FijarTexto(r, int(i), FormatearTexto(lista.ValorCampo(i, f), columnas[i].Formato()));
            }
        }
    };

    InformeBásicoTotales grupo(k), exterior(k), general(k);
    // Number of rows that are final; a dropped group shrinks the grid back to it.
    int guardado = 0;
    std::vector<Valor> valores(k);
    std::vector<int> formatos(k);
    std::vector<FunciónInforme> funciones(k);
    for (std::size_t i = 0; i < k; ++i) {
        formatos[i] = columnas[i].Formato();
        funciones[i] = columnas[i].Función();
    }
    const std::size_t n = índices.size();
    grid.Reservar(int(n));
    // Without the outer level, a group of two records and a group of one give rows 0 and 1 detail,
    // 2 total, 3 blank, 4 detail, 5 total, 6 blank and 7 the grand total.
    for (std::size_t j = 0; j < n; ++j) {
        const int registro = índices[j];
        const int r = agregarFila();
        const auto fila = datos[std::size_t(registro)];
        // The values may have been moved into the grid on the previous pass, so the size is
        // restored first.
        valores.resize(k);
        for (std::size_t i = 0; i < k; ++i) {
            const Valor& v = fila[std::size_t(campo[i])];
            valores[i] = v.EsNulo() ? Valor(QString()) : v;
        }
        // Must come before the values are moved into the grid below.
        grupo.Agregar(funciones, valores);
        // The detail row goes in whole: the grid formats what it shows.
        if (compartidos) {
            grid.FijarRegistro(r, compartidos, registro, campo, formatos);
        } else {
            grid.FijarValores(r, std::move(valores), formatos);
            valores.clear();
        }
        const bool último = j + 1 == n;
        // `último` is tested first, so the position after the last record is not read.
        if (!último && mismoGrupo(índices[j + 1], registro, false)) continue;
        const bool mostrado = CumpleCondiciones(columnas, grupo);
        if (mostrado) {
            agregarFila();
            escribirTotales(grupo, 0);
            general.Sumar(columnas, grupo);
            if (SWInfGrupo == 1) exterior.Sumar(columnas, grupo);
        } else {
            // With 4 final rows and three detail rows of this group, the count falls from 7 back
            // to 4, and the next group writes over the same rows.
            filasUsadas = guardado;
            grid.FijarFilas(filasUsadas);
        }
        grupo = InformeBásicoTotales(k);
        if (SWInfGrupo != 1 && mostrado) agregarFila();
        guardado = filasUsadas;
        // Comes after the group has been merged, so that the outer total includes the last group.
        // If all its groups were dropped, `exterior` is empty and no total row is written.
        if (SWInfGrupo == 1 && (último || !mismoGrupo(índices[j + 1], registro, true))) {
            if (!exterior.Vacía()) {
                agregarFila();
                escribirTotales(exterior, 1);
                agregarFila();
            }
            exterior = InformeBásicoTotales(k);
            // Makes the outer total and its blank row final too; otherwise a later dropped group
            // would remove them.
            guardado = filasUsadas;
        }
    }
    // Written even when every group was dropped; its sums are then 0.
    agregarFila();
    escribirTotales(general, 2);
    for (std::size_t i = 0; i < k; ++i) grid.FijarAlineación(int(i), columnas[i].Alineación());
    return {};
}

AvisoActualizando::AvisoActualizando(QWidget* dueño) {
    // Without a QApplication no widget can be created, so `ventana_` stays null and the destructor
    // does nothing.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    auto* v = new QFrame(dueño ? dueño->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint);
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->setFrameShape(QFrame::Box);
    v->setStyleSheet(QStringLiteral("QFrame { background: white; border: 1px solid #c0c0c0; }"));
    auto* e = new QLabel(QStringLiteral("Actualizando informe"), v);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    e->setStyleSheet(QStringLiteral("border: none; color: palette(highlight);"));
    auto* lay = new QVBoxLayout(v);
    lay->addWidget(e, 0, Qt::AlignCenter);
    v->setWindowTitle(QStringLiteral(" Actualizando"));
    v->resize(385, 89);  // 5775 x 1335 twips
    if (dueño) {
        // The window is top-level and is placed in screen coordinates, so the owner's centre has
        // to be mapped to the screen.
        const QPoint centro = dueño->mapToGlobal(dueño->rect().center());
        v->move(centro - QPoint(v->width() / 2, v->height() / 2));
    }
    v->show();
    // Lets the window be painted before the caller's work blocks the event loop. Clicks and keys
    // are held back, so the user cannot start another action from inside this call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ventana_ = v;
}

AvisoActualizando::~AvisoActualizando() {
    if (ventana_) ventana_->close();
}

}  // namespace telarin
