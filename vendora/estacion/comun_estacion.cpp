#include "vendora/estacion/comun_estacion.h"

#include "baseria/formularios/sub_formulario.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/botones/boton2014.h"
#include "telarin/formato/formatear.h"
#include "vendora/inicio.h"

#include <QHeaderView>
#include <QTableWidget>

namespace vendora {

using plataforma::Decimal;

QString Variable(const QString& clave, const QString& defecto) {
    return plataforma::LeerAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), clave, defecto);
}

long long VariableNúmero(const QString& clave) {
    bool ok = false;
    const long long n = Variable(clave).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

long long IdDeTexto(const QString& texto) {
    bool ok = false;
    const long long n = texto.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

long long UsuarioSesión() { return IdDeTexto(comun::VariablesVendora().IdUsuario); }

telarin::Boton2014* BotónTáctil(QWidget* padre, const QString& caption, lustrin::ColorOle fondo,
                                lustrin::ColorOle letra, int puntos) {
    auto* b = new telarin::Boton2014(padre);
    b->setButtonType(telarin::Boton2014::Personalizado);
    b->setColorScheme(telarin::Boton2014::Custom);
    b->setBackColor(fondo);
    b->setBackOver(fondo);
    b->setForeColor(letra);
    b->setForeOver(letra);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(puntos);
    f.setBold(true);
    b->setFont(f);
    b->setCaption(caption);
    return b;
}

QString Formato(Decimal valor, int código) { return telarin::FormatearTexto(plataforma::Valor(valor), código); }

std::optional<Decimal> Añadir(Decimal valor, const QString& dígitos) {
    QString t = valor.Texto();
    if (t == QLatin1String("0")) t.clear();
    t += dígitos;
    const QString entero = t.section(u'.', 0, 0);
    if (entero.size() > 12) return std::nullopt;
    return Decimal::Leer(t);
}

std::optional<QString> Teclear(const QString& tecleado, const QString& tecla) {
    const QChar marca = plataforma::SeparadorDecimal();
    if (tecla.isEmpty()) return std::nullopt;
    QString t = tecleado == QLatin1String("0") ? QString() : tecleado;
    // Several digits at once are typed one after the other.
    for (const QChar c : tecla) {
        if (c == marca) {
            if (t.contains(marca)) return std::nullopt;
            t = (t.isEmpty() ? QStringLiteral("0") : t) + marca;
            continue;
        }
        if (!c.isDigit()) return std::nullopt;
        t += c;
        const qsizetype punto = t.indexOf(marca);
        if ((punto < 0 ? t.size() : punto) > 12) return std::nullopt;
        if (punto >= 0 && t.size() - punto - 1 > 4) return std::nullopt;
    }
    return t;
}

Decimal ValorTecleado(const QString& tecleado) {
    QString t = tecleado;
    if (t.endsWith(plataforma::SeparadorDecimal())) t.chop(1);
    return t.isEmpty() ? Decimal() : plataforma::LeerImporteTecleado(t).value_or(Decimal());
}

Decimal QuitarÚltimo(Decimal valor) {
    QString t = valor.Texto();
    t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return Decimal::Leer(t).value_or(Decimal());
}

Decimal RedondearPar(Decimal valor) {
    const std::int64_t u = valor.Unidades();
    std::int64_t entero = u / Decimal::Factor;
    const std::int64_t resto = u % Decimal::Factor;
    const std::int64_t medio = Decimal::Factor / 2;
    const std::int64_t absResto = resto < 0 ? -resto : resto;
    const int signo = u < 0 ? -1 : 1;
    if (absResto > medio || (absResto == medio && entero % 2 != 0)) entero += signo;
    return Decimal::DesdeUnidades(entero * Decimal::Factor);
}

QTableWidget* CrearLista(QWidget* padre, const std::vector<ColumnaLista>& columnas) {
    auto* t = new QTableWidget(0, int(columnas.size()), padre);
    QStringList títulos;
    for (std::size_t i = 0; i < columnas.size(); ++i) {
        títulos << columnas[i].título;
        t->setColumnWidth(int(i), baseria::PxX(columnas[i].ancho));
    }
    t->setHorizontalHeaderLabels(títulos);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setStretchLastSection(true);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(11);
    t->setFont(f);
    return t;
}

bool LlenarLista(QTableWidget* lista, const std::vector<ColumnaLista>& columnas, const QString& clave,
                 const QString& sql, const plataforma::Valores& valores) {
    lista->setRowCount(0);
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(sql, valores);
        for (int fila = 0; !r.Fin(); r.MoverSiguiente(), ++fila) {
            lista->insertRow(fila);
            QVariantMap campos;
            for (int i = 0; i < r.CantidadCampos(); ++i) campos[r.NombreCampo(i).toLower()] = r.Campo(i).TextoInvariante();
            for (std::size_t c = 0; c < columnas.size(); ++c) {
                const plataforma::Valor& v = r.Campo(columnas[c].campo);
                const QString texto =
                    columnas[c].formato > 0 ? telarin::FormatearTexto(v, columnas[c].formato) : v.Texto();
                auto* celda = new QTableWidgetItem(texto);
                if (columnas[c].formato > 0) celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (c == 0) {
                    celda->setData(Qt::UserRole, r.Campo(clave).TextoInvariante());
                    celda->setData(Qt::UserRole + 1, campos);
                }
                lista->setItem(fila, int(c), celda);
            }
        }
        if (lista->rowCount() > 0) lista->selectRow(0);
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return false;
    }
}

QString ClaveFila(const QTableWidget* lista, int fila) {
    const QTableWidgetItem* c = lista->item(fila, 0);
    return c ? c->data(Qt::UserRole).toString() : QString();
}

QString CampoFila(const QTableWidget* lista, int fila, const QString& campo) {
    const QTableWidgetItem* c = lista->item(fila, 0);
    return c ? c->data(Qt::UserRole + 1).toMap().value(campo.toLower()).toString() : QString();
}

}  // namespace vendora
