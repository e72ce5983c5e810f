/*
 * Two modal dialogs with which the user builds, from the grid's columns, a filter of up to four
 * criteria and a sort of up to four fields. MostrarFiltros and MostrarOrdenar reset their dialog,
 * show it and return the stored result, which stays empty unless Aplicar succeeds. The filter
 * comes back as SQL text with "?" marks plus the values to bind, in the same order; the sort comes
 * back as a text of field names and directions. The filter dialog also keeps its fields, operators
 * and connectors in the settings, and Restaurar must run after the lists are filled.
 */
#include "telarin/grid/filtros_orden_avanzados.h"

#include "comun/funciones_standar.h"
#include "lustrin/propiedades.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/columnas_consulta.h"
#include "telarin/grid/filtro_filas.h"
#include "telarin/grid/herramientas_grid.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/nucleo/sesion.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace telarin {

namespace {

// The offered operators are also the accepted ones, since Aplicar checks against this list before
// putting an operator into the SQL. "*" is not SQL: it means "contains" and becomes a LIKE.
const QStringList& Operadores() {
    static const QStringList l = {QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral(">="), QStringLiteral("<"),
                                  QStringLiteral("<="), QStringLiteral("<>"), QStringLiteral("*")};
    return l;
}

// A field name cannot be bound to a "?" and is joined into the SQL text, so Aplicar first requires
// this form: a letter or "_", then letters, digits or "_". "Año" passes; "Fecha Alta" and
// "2Nombre" do not.
bool EsIdentificador(const QString& nombre) {
    static const QRegularExpression re(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    return re.match(nombre).hasMatch();
}

// "%", "_" and "\" of a typed text stand for themselves in a LIKE pattern.
QString PatrónContiene(const QString& t) {
    QString e = t;
    // The backslash has to be escaped first, or the ones added for "%" and "_" would be doubled.
    // "50%" becomes "50\%", and the pattern returned is "%50\%%".
    e.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return u'%' + e + u'%';
}

// The bar takes its width from the dialog at this moment, so the dialog must be resized before the
// call. The dialog is its parent and deletes it.
BarrT* CrearBarra(QDialog* d, const QString& título) {
    auto* b = new BarrT(d);
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Título"), título);
    p.Escribir(QStringLiteral("CantidadBotones"), 1);
    p.Escribir(QStringLiteral("PropiedadesBotones"), QStringLiteral("0|0;|;X|"));
    b->LeerPropiedades(p);
    b->setGeometry(0, 0, d->width(), TwipsAPíxelesY(405));
    return b;
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is lifted for
// the moment it takes to clear both. The two buttons must be in the same group, as only the group
// of `a` is changed.
void Ninguno(QRadioButton* a, QRadioButton* b) {
    a->group()->setExclusive(false);
    a->setChecked(false);
    b->setChecked(false);
    a->group()->setExclusive(true);
}

}  // namespace

// Gives both dialogs their field list from the grid's column text, in column order.
std::vector<CampoLista> CamposDeColumnas(const QString& columnasActivas) {
    std::vector<CampoLista> r;
    for (const ColumnaConsulta& c : LeerColumnasConsulta(columnasActivas).columnas)
        r.push_back({c.campo, c.título, c.formato, c.apariencia});
    return r;
}

// --- Advanced filter ---

SubFiltrosAvanzados::SubFiltrosAvanzados(QWidget* padre) : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Filtros Avanzados"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(TwipsAPíxelesX(7635), TwipsAPíxelesY(4965));
    barra_ = CrearBarra(this, QStringLiteral("FILTROS AVANZADOS"));
    // Closing with the bar goes through Cerrar, so the choices are remembered even though no
    // filter is applied.
    connect(barra_, &BarrT::Operacion, this, [this](int) { Cerrar(); });
    auto* aplicar = new Boton2014(this);
    aplicar->setObjectName(QStringLiteral("CmdFiltro"));
    aplicar->setCaption(QStringLiteral("Aplicar"));
    aplicar->setTextoAyuda(QStringLiteral("Aplicar el filtro"));
    aplicar->setGeometry(width() - TwipsAPíxelesX(1500), TwipsAPíxelesY(40), TwipsAPíxelesX(900), TwipsAPíxelesY(320));
    connect(aplicar, &Boton2014::Click, this, [this] { Aplicar(); });
    const char* etiquetas[] = {"Primer criterio de consulta", "Segundo criterio de consulta", "Tercer criterio de consulta",
                               "Cuarto  criterio de consulta"};
    const int tops[] = {240, 1440, 2640, 3840};
    // Builds the four criteria, all with the same parts at index k. Only the first three have a
    // Y/O pair, which joins criterion k to k + 1, and only the last three have the "X", since the
    // first cannot be removed.
    for (int k = 0; k < 4; ++k) {
        auto* m = new QWidget(this);
        marco_[std::size_t(k)] = m;
        m->setGeometry(TwipsAPíxelesX(120), TwipsAPíxelesY(tops[k] + 200), TwipsAPíxelesX(7400), TwipsAPíxelesY(k == 3 ? 1095 : 1135));
        auto* l = new QLabel(QString::fromUtf8(etiquetas[k]), m);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->move(0, 0);
        auto* campo = new QComboBox(m);
        campo->setGeometry(0, TwipsAPíxelesY(300), TwipsAPíxelesX(2600), TwipsAPíxelesY(330));
        // The activated signal comes only from the user's choice, so the setCurrentText inside
        // ElegirCampo does not call it again.
        connect(campo, &QComboBox::activated, this, [this, k, campo](int) { ElegirCampo(k, campo->currentText()); });
        txt_[std::size_t(k)] = campo;
        auto* op = new QComboBox(m);
        // An editable operator can be left blank, which Aplicar takes as "=". It also lets any
        // text be typed, hence the check there.
        op->setEditable(true);
        op->setGeometry(TwipsAPíxelesX(2700), TwipsAPíxelesY(300), TwipsAPíxelesX(650), TwipsAPíxelesY(330));
        operador_[std::size_t(k)] = op;
        auto* v = new QLineEdit(m);
        v->setGeometry(TwipsAPíxelesX(3450), TwipsAPíxelesY(300), TwipsAPíxelesX(k == 0 ? 3850 : 3480), TwipsAPíxelesY(330));
        valor_[std::size_t(k)] = v;
        if (k < 3) {
            auto* grupo = new QButtonGroup(m);
            y_[std::size_t(k)] = new QRadioButton(QStringLiteral("Y"), m);
            o_[std::size_t(k)] = new QRadioButton(QStringLiteral("O"), m);
            grupo->addButton(y_[std::size_t(k)]);
            grupo->addButton(o_[std::size_t(k)]);
            y_[std::size_t(k)]->move(TwipsAPíxelesX(2700), TwipsAPíxelesY(720));
            o_[std::size_t(k)]->move(TwipsAPíxelesX(3300), TwipsAPíxelesY(720));
            // The clicked signal is not sent by setChecked, so ElegirConector can check the button
            // itself without being called back.
            connect(y_[std::size_t(k)], &QRadioButton::clicked, this, [this, k] { ElegirConector(k, true); });
            connect(o_[std::size_t(k)], &QRadioButton::clicked, this, [this, k] { ElegirConector(k, false); });
        }
        if (k > 0) {
            auto* x = new Boton2014(m);
            x->setCaption(QStringLiteral("X"));
            x->setTextoAyuda(QStringLiteral("Quitar filtro"));
            x->setGeometry(TwipsAPíxelesX(7000), 0, TwipsAPíxelesX(255), TwipsAPíxelesY(255));
            connect(x, &Boton2014::Click, this, [this, k] { QuitarCriterio(k); });
        }
    }
}

// Gives the field behind a title, or an empty text when there is none. Día, Mes and Año are their
// own field names and are answered before the list is searched.
QString SubFiltrosAvanzados::NombreCampo(const QString& título) const {
    if (título == QLatin1String("Día") || título == QLatin1String("Mes") || título == QLatin1String("Año")) return título;
    for (const CampoLista& c : lista_)
        if (c.título.compare(título, Qt::CaseInsensitive) == 0) return c.campo;
    return QString();
}

// Brings the dialog back to a blank state before each use. The order matters: Restaurar looks
// titles up in `lista_` and selects them in the combos, so it comes last.
void SubFiltrosAvanzados::Preparar(const QString& tabla, const std::vector<CampoLista>& campos, const QString& nombreAjustes) {
    tabla_ = tabla;
    ajustes_ = nombreAjustes;
    lista_ = campos;
    // The blank first entry stands for "no field"; ElegirCampo and Aplicar recognise it by
    // trimming.
    QStringList títulos = {QStringLiteral(" ")};
    bool hay[3] = {false, false, false};
    const QString fechas[] = {QStringLiteral("Día"), QStringLiteral("Mes"), QStringLiteral("Año")};
    for (const CampoLista& c : campos) {
        títulos << c.título;
        // Día, Mes and Año are added below only when the grid has no field of that name, so they
        // are not listed twice.
        for (int i = 0; i < 3; ++i) hay[i] = hay[i] || c.campo == fechas[i];
    }
    for (int i = 0; i < 3; ++i)
        if (!hay[i]) {
            títulos << fechas[i];
            lista_.push_back({fechas[i], fechas[i], 1, 0});
        }
    for (int k = 0; k < 4; ++k) {
        txt_[std::size_t(k)]->clear();
        txt_[std::size_t(k)]->addItems(títulos);
        txt_[std::size_t(k)]->setCurrentIndex(0);
        operador_[std::size_t(k)]->clear();
        operador_[std::size_t(k)]->addItems(Operadores());
        // Filling an empty combo selects its first entry, "=", so the text is cleared again
        // afterwards.
        operador_[std::size_t(k)]->setCurrentText(QString());
        valor_[std::size_t(k)]->clear();
        campoValor_[std::size_t(k)].clear();
        formatoValor_[std::size_t(k)] = 0;
        if (k < 3) Ninguno(y_[std::size_t(k)], o_[std::size_t(k)]);
    }
    MostrarHasta(0);
    texto_.clear();
    // Cleared here so that closing the dialog returns an empty filter and not the one from the
    // previous use.
    resultado_ = FiltroSQL();
    Restaurar();
}

// An empty filter comes back both when the dialog is closed and when it is applied with no field
// chosen; the caller cannot tell the two apart from the result.
FiltroSQL SubFiltrosAvanzados::MostrarFiltros(const QString& tabla, const std::vector<CampoLista>& campos,
                                              const QString& nombreAjustes) {
    Preparar(tabla, campos, nombreAjustes);
    MostrarDiálogoGrid(*this);
    return resultado_;
}

// Shows criteria 0 to k, with k from 0 to 3, and fits the height to the last one. Hidden criteria
// keep their contents, but Aplicar stops at `último_` and so leaves them out.
void SubFiltrosAvanzados::MostrarHasta(int k) {
    último_ = k;
    for (int i = 0; i < 4; ++i) marco_[std::size_t(i)]->setVisible(i <= k);
    const int bordes[] = {1565, 2765, 3965, 4925};
    resize(width(), TwipsAPíxelesY(bordes[k] + 200));
}

void SubFiltrosAvanzados::ElegirCampo(int k, const QString& título) {
    txt_[std::size_t(k)]->setCurrentText(título);
    // Only the field name is dropped for a blank title; the typed value stays, and Aplicar skips
    // the criterion because its title is blank.
    if (título.trimmed().isEmpty()) {
        campoValor_[std::size_t(k)].clear();
        return;
    }
    campoValor_[std::size_t(k)] = NombreCampo(título);
    formatoValor_[std::size_t(k)] = 0;
    // The format is kept with the criterion because Aplicar uses it to decide how the typed value
    // is read.
    for (const CampoLista& c : lista_)
        if (c.campo == campoValor_[std::size_t(k)]) formatoValor_[std::size_t(k)] = c.formato;
    // The old value was typed for another field and may not suit the new one's kind.
    valor_[std::size_t(k)]->clear();
}

void SubFiltrosAvanzados::ElegirOperador(int k, const QString& operador) { operador_[std::size_t(k)]->setCurrentText(operador); }
void SubFiltrosAvanzados::FijarValor(int k, const QString& valor) { valor_[std::size_t(k)]->setText(valor); }

void SubFiltrosAvanzados::ElegirConector(int k, bool y) {
    (y ? y_ : o_)[std::size_t(k)]->setChecked(true);
    // The dialog only grows here. Changing Y to O under a criterion that already has a next one
    // leaves the visible criteria as they are.
    if (!restaurando_ && k + 1 > último_) MostrarHasta(k + 1);
}

// Clears criterion k and the connector above it, which led to it. The first criterion cannot be
// removed, and an index beyond the visible ones is ignored.
void SubFiltrosAvanzados::QuitarCriterio(int k) {
    if (k < 1 || k > último_) return;
    txt_[std::size_t(k)]->setCurrentIndex(0);
    operador_[std::size_t(k)]->setCurrentText(QString());
    // Selecting the blank entry from code does not send activated, so the field name has to be
    // cleared by hand.
    campoValor_[std::size_t(k)].clear();
    valor_[std::size_t(k)]->clear();
    Ninguno(y_[std::size_t(k - 1)], o_[std::size_t(k - 1)]);
    MostrarHasta(k - 1);
}

// Checks and joins the visible criteria. Any error shows a message and returns false with the
// dialog open and `resultado_` untouched, because the result is built in local variables and
// stored only once all criteria have passed.
bool SubFiltrosAvanzados::Aplicar() {
    FiltroSQL r;
    QString texto;
    for (int k = 0; k <= último_; ++k) {
        // A criterion without a field is skipped, not refused, even if it has an operator or a
        // value.
        if (txt_[std::size_t(k)]->currentText().trimmed().isEmpty()) continue;
        const QString campo = campoValor_[std::size_t(k)];
        QString op = operador_[std::size_t(k)]->currentText().trimmed();
        if (op.isEmpty()) op = QStringLiteral("=");
        if (campo.isEmpty() || !EsIdentificador(campo)) {
            plataforma::MsgBox(QStringLiteral("El campo \"") + txt_[std::size_t(k)]->currentText() +
                                   QStringLiteral("\" no pertenece a la lista de campos"),
                               plataforma::Exclamación, AplicaciónControles());
            return false;
        }
        if (!Operadores().contains(op)) {
            plataforma::MsgBox(QStringLiteral("El operador \"") + op + QStringLiteral("\" no es válido"), plataforma::Exclamación,
                               AplicaciónControles());
            return false;
        }
        const QString v = valor_[std::size_t(k)]->text();
        QString sql, legible;
        plataforma::Valor valor;
        if (op == QLatin1String("*")) {
            // The CAST lets the search run on numbers and dates as well as text, and UPPER on both
            // sides ignores case. For "ana" in Nombre the bound value is "%ana%". The typed text
            // is not read by kind here, so part of a number or date can be searched for.
            sql = QStringLiteral("UPPER(CAST(") + campo + QStringLiteral(" AS VARCHAR(4000))) LIKE UPPER(?) ESCAPE '\\'");
            valor = plataforma::Valor(PatrónContiene(v));
            legible = campo + QStringLiteral(" Like '%") + v + QStringLiteral("%'");
        } else {
            // The value is bound in the column's own kind, so a number column is compared with a
            // number. Text that does not read, such as "12abc" for a number, stops the whole
            // filter.
            const auto leído = LeerValorTecleado(v, ClaseDeFormato(formatoValor_[std::size_t(k)]));
            if (!leído) {
                plataforma::MsgBox(QStringLiteral("El valor \"") + v + QStringLiteral("\" no es válido para el campo ") +
                                       txt_[std::size_t(k)]->currentText(),
                                   plataforma::Exclamación, AplicaciónControles());
                return false;
            }
            valor = *leído;
            sql = campo + u' ' + op + QStringLiteral(" ?");
            legible = campo + op + u'\'' + v + u'\'';
        }
        // The first criterion used gets no connector, even when it is not the first on screen. No
        // parentheses are written, so SQL joins And before Or: "A Or B And C" means A Or (B And
        // C).
        if (!r.texto.isEmpty()) {
            // The connector chosen under the frame before this criterion.
            const bool y = k > 0 && y_[std::size_t(k - 1)]->isChecked();
            r.texto += y ? QStringLiteral(" And ") : QStringLiteral(" Or ");
            texto += y ? QStringLiteral(" And ") : QStringLiteral(" Or ");
        }
        r.texto += sql;
        // Values are added in the same step as their "?", so position n in the list belongs to the
        // nth mark.
        r.valores.push_back(valor);
        texto += legible;
    }
    resultado_ = r;
    texto_ = texto;
    // Saved before accept, while the widgets still hold what was applied.
    GuardarAjustes();
    accept();
    return true;
}

void SubFiltrosAvanzados::Cerrar() {
    GuardarAjustes();
    reject();
}

// Writes the state of all four criteria, hidden ones included, under names numbered from 1 while
// the arrays count from 0. Typed values are not saved. Without a settings name nothing is written.
void SubFiltrosAvanzados::GuardarAjustes() {
    if (ajustes_.isEmpty()) return;
    const QString s = QStringLiteral("Filtros");
    for (int n = 1; n <= 4; ++n) {
        const int k = n - 1;
        const QString i = QString::number(n);
        plataforma::GuardarAjuste(ajustes_, s, QStringLiteral("Campo") + i, txt_[std::size_t(k)]->currentText().trimmed());
        plataforma::GuardarAjuste(ajustes_, s, QStringLiteral("Validador") + i, operador_[std::size_t(k)]->currentText());
        plataforma::GuardarAjuste(ajustes_, s, QStringLiteral("CampoNombre") + i, campoValor_[std::size_t(k)]);
        plataforma::GuardarAjuste(ajustes_, s, QStringLiteral("ListField") + i,
                                  campoValor_[std::size_t(k)].isEmpty() ? QString()
                                                                         : campoValor_[std::size_t(k)] + u',' + campoValor_[std::size_t(k)]);
        plataforma::GuardarAjuste(ajustes_, s, QStringLiteral("RowSource") + i, campoValor_[std::size_t(k)].isEmpty() ? QString() : tabla_);
        plataforma::GuardarAjuste(ajustes_, s, QStringLiteral("Formato") + i, QString::number(formatoValor_[std::size_t(k)]));
        plataforma::GuardarAjuste(ajustes_, s, QStringLiteral("Apariencia") + i, QStringLiteral("0"));
    }
    for (int k = 0; k < 3; ++k) {
        // Each connector is stored as two settings: the pair under the first criterion uses
        // OptCampo_0 for Y and OptCampo_10 for O, and the third uses 2 and 12.
        plataforma::GuardarAjuste(ajustes_, s, QStringLiteral("OptCampo_%1").arg(k), y_[std::size_t(k)]->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
        plataforma::GuardarAjuste(ajustes_, s, QStringLiteral("OptCampo_%1").arg(10 + k), o_[std::size_t(k)]->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

// Reads back what GuardarAjustes wrote, on top of the blank state left by Preparar. Value boxes
// stay empty, as their text is not stored.
void SubFiltrosAvanzados::Restaurar() {
    if (ajustes_.isEmpty()) return;
    restaurando_ = true;
    const QString s = QStringLiteral("Filtros");
    // Accepts "True" in any case as well as "1" and "-1"; any other text, an empty one included,
    // counts as false.
    auto verdad = [](const QString& t) { return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1") || t == QLatin1String("-1"); };
    for (int n = 1; n <= 4; ++n) {
        const int k = n - 1;
        const QString i = QString::number(n);
        const QString título = plataforma::LeerAjuste(ajustes_, s, QStringLiteral("Campo") + i);
        const QString op = plataforma::LeerAjuste(ajustes_, s, QStringLiteral("Validador") + i, QStringLiteral("="));
        // A saved field that is no longer among the grid's columns is not restored.
        if (!título.isEmpty() && !NombreCampo(título).isEmpty()) ElegirCampo(k, título);
        operador_[std::size_t(k)]->setCurrentText(op);
        if (n >= 2 && !op.isEmpty()) {
            // The connector that leads to a criterion belongs to the one before it: for the third
            // (n = 3, k = 2) m is 1, so OptCampo_1 and OptCampo_11 are read.
            const int m = k - 1;
            if (verdad(plataforma::LeerAjuste(ajustes_, s, QStringLiteral("OptCampo_%1").arg(m)))) y_[std::size_t(m)]->setChecked(true);
            if (verdad(plataforma::LeerAjuste(ajustes_, s, QStringLiteral("OptCampo_%1").arg(10 + m)))) o_[std::size_t(m)]->setChecked(true);
            MostrarHasta(k);
        }
    }
    restaurando_ = false;
}

// --- Advanced sort ---

SubOrdenarAvanzado::SubOrdenarAvanzado(QWidget* padre) : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Ordenar por múltiples campos"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(TwipsAPíxelesX(5130), TwipsAPíxelesY(4605));
    BarrT* barra = CrearBarra(this, QStringLiteral("ORDENAR"));
    // Closing rejects directly: unlike the filter dialog, this one stores no settings.
    connect(barra, &BarrT::Operacion, this, [this](int) { reject(); });
    auto* aplicar = new Boton2014(this);
    aplicar->setObjectName(QStringLiteral("CmdFiltrar"));
    aplicar->setCaption(QStringLiteral("Ordenar"));
    aplicar->setGeometry(width() - TwipsAPíxelesX(1500), TwipsAPíxelesY(40), TwipsAPíxelesX(900), TwipsAPíxelesY(320));
    connect(aplicar, &Boton2014::Click, this, [this] { Aplicar(); });
    const int tops[] = {240, 1320, 2400, 3480};
    // Builds four equal sort levels. Each has its own button group, so choosing a direction in one
    // level does not clear it in another.
    for (int k = 0; k < 4; ++k) {
        auto* m = new QWidget(this);
        m->setGeometry(TwipsAPíxelesX(120), TwipsAPíxelesY(tops[k] + 200), TwipsAPíxelesX(4900), TwipsAPíxelesY(1000));
        auto* l = new QLabel(k == 0 ? QStringLiteral("Ordenar por") : QStringLiteral("Luego por"), m);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        auto* campo = new QComboBox(m);
        campo->setGeometry(0, TwipsAPíxelesY(300), TwipsAPíxelesX(3100), TwipsAPíxelesY(330));
        txt_[std::size_t(k)] = campo;
        auto* grupo = new QButtonGroup(m);
        asc_[std::size_t(k)] = new QRadioButton(QStringLiteral("Ascedente"), m);
        desc_[std::size_t(k)] = new QRadioButton(QStringLiteral("Descedente"), m);
        grupo->addButton(asc_[std::size_t(k)]);
        grupo->addButton(desc_[std::size_t(k)]);
        asc_[std::size_t(k)]->move(TwipsAPíxelesX(3250), TwipsAPíxelesY(250));
        desc_[std::size_t(k)]->move(TwipsAPíxelesX(3250), TwipsAPíxelesY(560));
    }
}

// Resets the four levels and preselects ascending for the first. The result is cleared so that
// closing the dialog returns an empty text.
void SubOrdenarAvanzado::Preparar(const std::vector<CampoLista>& campos) {
    lista_ = campos;
    QStringList títulos = {QStringLiteral(" ")};
    for (const CampoLista& c : campos) títulos << c.título;
    for (int k = 0; k < 4; ++k) {
        txt_[std::size_t(k)]->clear();
        txt_[std::size_t(k)]->addItems(títulos);
        Ninguno(asc_[std::size_t(k)], desc_[std::size_t(k)]);
    }
    asc_[0]->setChecked(true);
    resultado_.clear();
}

// An empty text means that the dialog was closed or that no field was chosen.
QString SubOrdenarAvanzado::MostrarOrdenar(const std::vector<CampoLista>& campos) {
    Preparar(campos);
    MostrarDiálogoGrid(*this);
    return resultado_;
}

// The combo is not editable, so a title it does not list leaves the current choice unchanged.
void SubOrdenarAvanzado::ElegirCampo(int k, const QString& título) { txt_[std::size_t(k)]->setCurrentText(título); }
void SubOrdenarAvanzado::ElegirSentido(int k, bool ascendente) { (ascendente ? asc_ : desc_)[std::size_t(k)]->setChecked(true); }

// Writes the chosen levels from top to bottom, the first being the main key, and skips blank ones.
// The form is the one LeerOrden reads: "Nombre Asc,Fecha Desc".
void SubOrdenarAvanzado::Aplicar() {
    QString r;
    for (int k = 0; k < 4; ++k) {
        const QString t = txt_[std::size_t(k)]->currentText().trimmed();
        if (t.isEmpty()) continue;
        QString campo;
        // The list gives titles, but the sort text needs field names. When two columns share a
        // title, the first one is taken.
        for (const CampoLista& c : lista_)
            if (c.título.compare(t, Qt::CaseInsensitive) == 0) {
                campo = c.campo;
                break;
            }
        if (!r.isEmpty()) r += u',';
        r += campo + (asc_[std::size_t(k)]->isChecked() ? QStringLiteral(" Asc") : QStringLiteral(" Desc"));
    }
    resultado_ = r;
    accept();
}

}  // namespace telarin
