#include "telarin/informes/actualizar_informes.h"

#include "telarin/formato/formatear.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

namespace telarin {

using plataforma::Decimal;
using plataforma::Valor;

Decimal NúmeroInforme(const Valor& v) {
    if (v.tipo() == Valor::Tipo::Entero || v.tipo() == Valor::Tipo::Decimal) return v.Decimal();
    if (v.tipo() == Valor::Tipo::Real) return Decimal::DesdeDoble(v.Doble());
    if (v.tipo() != Valor::Tipo::Texto) return Decimal();
    static const QRegularExpression inicio(QStringLiteral("^\\s*([-+]?\\d+(?:[.,]\\d+)?)"));
    const auto m = inicio.match(v.Texto());
    if (!m.hasMatch()) return Decimal();
    return Decimal::Leer(m.captured(1)).value_or(Decimal());
}

void InformeBásicoTotales::Agregar(const std::vector<CampoInforme>& columnas, const std::vector<Valor>& valores) {
    const bool primero = registros_ == 0;
    ++registros_;
    for (std::size_t i = 0; i < columnas.size() && i < campos_.size(); ++i) {
        Acumulado& a = campos_[i];
        const Decimal d = NúmeroInforme(valores[i]);
        if (primero) {
            a.primero = valores[i].Texto();
            a.mayor = a.menor = d;
        } else {
            a.mayor = std::max(a.mayor, d);
            a.menor = std::min(a.menor, d);
        }
        a.suma += d;
        ++a.cuenta;
    }
}

void InformeBásicoTotales::Sumar(const std::vector<CampoInforme>& columnas, const InformeBásicoTotales& otra) {
    if (otra.registros_ == 0) return;
    if (registros_ == 0) {
        *this = otra;
        return;
    }
    registros_ += otra.registros_;
    for (std::size_t i = 0; i < columnas.size() && i < campos_.size() && i < otra.campos_.size(); ++i) {
        Acumulado& a = campos_[i];
        const Acumulado& b = otra.campos_[i];
        a.suma += b.suma;
        a.cuenta += b.cuenta;
        a.mayor = std::max(a.mayor, b.mayor);
        a.menor = std::min(a.menor, b.menor);
    }
}

Valor InformeBásicoTotales::ValorCampo(std::size_t i, FunciónInforme f) const {
    if (i >= campos_.size()) return Valor();
    const Acumulado& a = campos_[i];
    switch (f) {
    case FunciónInforme::Suma: return Valor(a.suma);
    case FunciónInforme::Promedio: return Valor(a.cuenta == 0 ? Decimal() : a.suma / Decimal(a.cuenta));
    case FunciónInforme::Mayor: return Valor(a.mayor);
    case FunciónInforme::Menor: return Valor(a.menor);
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
            const bool numérico = campo.EsNúmero() && número;
            cumple = numérico ? NúmeroInforme(campo) == *número : campo.Texto().trimmed() == valor;
        } else {
            if (!número) continue;  // cannot be tested: no filter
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

bool Vacío(const Valor& v) { return v.EsNulo() || v.EsVacío(); }

int Comparar(const Valor& a, const Valor& b) {
    if (Vacío(a) || Vacío(b)) return Vacío(a) == Vacío(b) ? 0 : (Vacío(a) ? -1 : 1);
    if (a.EsNúmero() && b.EsNúmero()) {
        if (a.tipo() == Valor::Tipo::Real || b.tipo() == Valor::Tipo::Real) {
            const double x = a.Doble(), y = b.Doble();
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        const Decimal x = a.Decimal(), y = b.Decimal();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    auto fecha = [](const Valor& v) { return v.tipo() == Valor::Tipo::Fecha || v.tipo() == Valor::Tipo::FechaHora; };
    if (fecha(a) && fecha(b)) {
        const QDateTime x = a.FechaHora(), y = b.FechaHora();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return QString::compare(a.Texto(), b.Texto(), Qt::CaseInsensitive);
}

}  // namespace

ResultadoInforme ActualizarInformes::LlenarInforme(GridInforme& grid, const plataforma::Registros& registros,
                                                   const QString& definición, int SWInfGrupo,
                                                   const std::vector<int>* filas) {
    LecturaConfiguración l = LeerConfiguraciónCampos(definición);
    if (!l.Correcta()) return {false, l.error};
    const std::vector<CampoInforme>& columnas = l.campos;
    if (columnas.empty()) return {false, QString::fromUtf8("El informe no tiene columnas.")};
    const QString desconocido = CampoDesconocido(columnas, registros.NombresCampos());
    if (!desconocido.isEmpty())
        return {false, QString::fromUtf8("El campo «%1» del informe no existe en los datos.").arg(desconocido)};

    const std::size_t k = columnas.size();
    std::vector<int> índices;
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
    std::stable_sort(índices.begin(), índices.end(), [&](int x, int y) {
        for (std::size_t i = 0; i < k; ++i) {
            const int c = Comparar(datos[std::size_t(x)][std::size_t(campo[i])], datos[std::size_t(y)][std::size_t(campo[i])]);
            if (c != 0) return c < 0;
        }
        return false;
    });

    std::vector<bool> agrupa(k);
    for (std::size_t i = 0; i < k; ++i) agrupa[i] = columnas[i].Función() == FunciónInforme::Agrupar;
    auto clave = [&](int registro, bool sóloPrimera) {
        QString s;
        for (std::size_t i = 0; i < k; ++i) {
            if (!agrupa[i]) continue;
            s += datos[std::size_t(registro)][std::size_t(campo[i])].Texto().toCaseFolded() + u'|';
            if (sóloPrimera) break;
        }
        return s;
    };

    grid.FijarColumnas(int(k));
    grid.FijarFilas(0);
    int filasUsadas = 0;
    auto agregarFila = [&] {
        grid.FijarFilas(++filasUsadas);
        return filasUsadas - 1;
    };
    auto escribirTotales = [&](const InformeBásicoTotales& lista, int modo) {
        const int r = filasUsadas - 1;
        for (std::size_t i = 0; i < k; ++i) {
            const FunciónInforme f = columnas[i].Función();
            if (f == FunciónInforme::Agrupar || f == FunciónInforme::Expresión) {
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
    int guardado = 0;
    std::vector<Valor> valores(k);
    const std::size_t n = índices.size();
    for (std::size_t j = 0; j < n; ++j) {
        const int registro = índices[j];
        const int r = agregarFila();
        for (std::size_t i = 0; i < k; ++i) {
            valores[i] = datos[std::size_t(registro)][std::size_t(campo[i])];
            if (valores[i].EsNulo()) valores[i] = Valor(QString());
            grid.FijarTexto(r, int(i), FormatearTexto(valores[i], columnas[i].Formato()));
        }
        grupo.Agregar(columnas, valores);
        const bool último = j + 1 == n;
        if (!último && clave(índices[j + 1], false) == clave(registro, false)) continue;
        const bool mostrado = CumpleCondiciones(columnas, grupo);
        if (mostrado) {
            agregarFila();
            escribirTotales(grupo, 0);
            general.Sumar(columnas, grupo);
            if (SWInfGrupo == 1) exterior.Sumar(columnas, grupo);
        } else {
            filasUsadas = guardado;
            grid.FijarFilas(filasUsadas);
        }
        grupo = InformeBásicoTotales(k);
        if (SWInfGrupo != 1 && mostrado) agregarFila();
        guardado = filasUsadas;
        if (SWInfGrupo == 1 && (último || clave(índices[j + 1], true) != clave(registro, true))) {
            if (!exterior.Vacía()) {
                agregarFila();
                escribirTotales(exterior, 1);
                agregarFila();
            }
            exterior = InformeBásicoTotales(k);
            guardado = filasUsadas;
        }
    }
    agregarFila();
    escribirTotales(general, 2);
    for (std::size_t i = 0; i < k; ++i) grid.FijarAlineación(int(i), columnas[i].Alineación());
    return {};
}

AvisoActualizando::AvisoActualizando(QWidget* dueño) {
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
        const QPoint centro = dueño->mapToGlobal(dueño->rect().center());
        v->move(centro - QPoint(v->width() / 2, v->height() / 2));
    }
    v->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ventana_ = v;
}

AvisoActualizando::~AvisoActualizando() {
    if (ventana_) ventana_->close();
}

}  // namespace telarin
