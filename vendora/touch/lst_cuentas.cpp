/*
 * Shows the departments as a column of buttons and lets the user choose which of them appear.
 * Column and dialog share the setting "ListaDepartamentos" and meet nowhere else: the dialog
 * writes it on closing, and the column reads it in LlenarCategorías, so a new choice shows after
 * the next call of that method. A button's index is the department's position in the stored list,
 * and the same index travels in both signals. Sizes are kept in layout units and turned into
 * pixels by Px when a widget is placed.
 */
#include "vendora/touch/lst_cuentas.h"

#include "baseria/formularios/modal.h"
#include "comun/bdatos_funciones.h"
#include "comun/funciones_standar.h"
#include "telarin/botones/boton2014.h"
#include "vendora/touch/ajustes_touch.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace vendora::touch {

using telarin::Boton2014;

namespace {
const QString Separador = QStringLiteral("|");
const QString ClaveLista = QStringLiteral("ListaDepartamentos");

// Width and height are held to at least one pixel, so a very small or negative computed size still
// gives a valid geometry.
void Ubicar(QWidget* w, double x, double y, double ancho, double alto) {
    w->setGeometry(Px(x), Px(y), std::max(1, Px(ancho)), std::max(1, Px(alto)));
}
}  // namespace

std::vector<long long> EntradasListaDepartamentos(const QString& lista) {
    std::vector<long long> r;
    if (lista.isEmpty()) return r;
    // Splitting "7|3|" gives three parts, the last one empty. The loop is bounded by the element
    // count as well as by the parts, which keeps the tail after the last separator out of the
    // result.
    const int n = comun::DevolverElementosMatrix(lista, Separador);
    const QStringList partes = lista.split(Separador);
    for (int p = 0; p < n && p < partes.size(); ++p) r.push_back(EnteroInicial(partes[p]));
    return r;
}

QString TextoListaDepartamentos(const std::vector<long long>& entradas) {
    QString t;
    for (long long id : entradas) t += QString::number(id) + Separador;
    return t;
}

// A null name comes back as an empty text. LlenarCategorías leaves such a department out of the
// column, while the dialog still lists it.
std::vector<Departamento> LeerDepartamentos() {
    std::vector<Departamento> r;
    plataforma::Registros filas = comun::LLenarRegistros(
        QStringLiteral("SELECT IdSubCategoría, SubCategoría FROM ConfproductosSubCategorías WHERE IdCategoria = 3 "
                       "ORDER BY IdSubCategoría"));
    for (; !filas.Fin(); filas.MoverSiguiente())
        r.push_back({filas.Campo(0).Entero(), filas.Campo(1).EsNulo() ? QString() : filas.Campo(1).Texto()});
    return r;
}

// --- Column ---

LstCuentas::LstCuentas(QWidget* padre) : QWidget(padre) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, lustrin::ColorQt(ColorVariable(QStringLiteral("Color_Departamentos"), 16777215)));
    setPalette(p);
    double alto = NúmeroInicial(Variable(QStringLiteral("AltoDepartmento"), QStringLiteral("300")));
    if (alto < 300) alto = 300;
    altoBotón_ = alto;
    // Button 0 is created here and must stay in cmd_, since LlenarCategorías uses cmd_[0] without
    // a check even when no department takes that position.
    Boton2014* b = CrearBoton(0);
    b->setCaption(QStringLiteral("Boton1"));
    b->show();
    orden_ = {0};
    UbicarBotones();
}

// Creates a hidden button and enters it in cmd_ under its index; the caller sets the caption and
// shows it. The click handler captures the index, so a button keeps one position for life. An
// index already in cmd_ would have its pointer replaced, which is why LlenarCategorías looks it up
// with Boton first.
Boton2014* LstCuentas::CrearBoton(int Index) {
    auto* b = new Boton2014(this);
    b->setButtonType(Boton2014::Personalizado);
    b->setColorScheme(Boton2014::Custom);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    b->setFont(f);
    b->setBackColor(ColorVariable(QStringLiteral("Color_Botones"), 0));
    b->setForeColor(ColorVariable(QStringLiteral("Color_Letra_Departementos"), 2353463));
    b->hide();
    cmd_[Index] = b;
    connect(b, &Boton2014::Click, this, [this, Index] { Presionar(Index); });
    return b;
}

Boton2014* LstCuentas::Boton(int Index) const {
    auto it = cmd_.find(Index);
    return it == cmd_.end() ? nullptr : it->second;
}

void LstCuentas::LlenarCategorías() {
    const std::vector<long long> lista = EntradasListaDepartamentos(Variable(ClaveLista));
    const std::vector<Departamento> departamentos = LeerDepartamentos();
    // Maps a position to its department, sorted by position. The pointers refer to elements of
    // departamentos, which is not changed while they are in use.
    std::map<int, const Departamento*> porPosición;
    int índice = 0;
    std::vector<std::pair<int, const Departamento*>> creados;  // in the order of the rows
    for (const Departamento& d : departamentos) {
        if (d.nombre.size() < 2) continue;
        // Without a stored list the departments are numbered 0, 1, 2 in id order. With the list
        // "7|3|12|" and rows 3 and 7, department 3 gets position 1 and department 7 position 0;
        // position 2 stays unused when 12 has no row.
        int posición = índice;
        if (!lista.empty()) {
            auto it = std::find(lista.begin(), lista.end(), d.id);
            if (it == lista.end()) continue;
            posición = int(it - lista.begin());
            if (porPosición.count(posición)) continue;  // an id listed twice shows once
        }
        porPosición[posición] = &d;
        creados.emplace_back(posición, &d);
        ++índice;
    }
    // The column stacks the shown departments in position order, with no gap.
    orden_.clear();
    for (auto& [posición, d] : porPosición) orden_.push_back(posición);
    if (!porPosición.count(0)) cmd_[0]->hide();
    for (auto& [posición, d] : creados) {
        Boton2014* b = Boton(posición);
        if (!b) b = CrearBoton(posición);
        b->setCaption(d->nombre);
        b->setProperty("Tag", QString::number(d->id));
        b->show();
    }
    UbicarBotones();
    // The signals go out after the buttons are in place, in row order and not in position order,
    // so a receiver must go by the index it is given. The pad of panel_productos.cpp returns to
    // page 0 after each of them, which is why actual_ is set to 0 next.
    for (auto& [posición, d] : creados) emit AgregoDepartamento(short(posición), QString::number(d->id), d->nombre);
    actual_ = 0;
}

void LstCuentas::UbicarBotones() {
    // Stacks by rank in orden_ and not by index, so an unused position takes no room. With a
    // height of 300 the tops are 70, 420 and 770.
    double arriba = 70;
    for (int posición : orden_) {
        Boton2014* b = Boton(posición);
        if (!b) continue;
        Ubicar(b, izquierdaBotón_, arriba, anchoBotón_, altoBotón_);
        arriba += altoBotón_ + 50;
    }
}

void LstCuentas::CambiarTamaño() {
    const double ancho = Tw(width()), alto = Tw(height());
    marco_ = QRectF(20, 30, marco_.width(), marco_.height());
    // A column of 100 units or less keeps the former frame and button width. At a width of 2000
    // the frame becomes 1970 and the buttons 1850 wide.
    if (alto > 100) marco_.setHeight(alto - 70);
    if (ancho > 100) {
        marco_.setWidth(ancho - 30);
        anchoBotón_ = ancho - 150;
    }
    izquierdaBotón_ = 70;
    UbicarBotones();
    update();
}

void LstCuentas::Presionar(int Index) {
    // Pressing the current department again reports nothing. actual_ changes before the signal, so
    // a receiver that asks DepartamentoActual gets the new index.
    if (Index == actual_) return;
    actual_ = Index;
    emit CambioDepartamento(short(Index));
}

void LstCuentas::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    CambiarTamaño();
}

void LstCuentas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPen pluma(QColor(0xE0, 0xE0, 0xE0));
    pluma.setWidth(3);
    p.setPen(pluma);
    p.drawRect(QRectF(Px(marco_.left()), Px(marco_.top()), Px(marco_.width()), Px(marco_.height())));
}

// --- Filter dialog ---

SubFiltrarDepartamentos::SubFiltrarDepartamentos(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Lista de departamentos visibles"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFixedSize(Px(9450), Px(8565 - 400));

    auto* cabecera = new QLabel(this);
    cabecera->setAutoFillBackground(true);
    QPalette pc = cabecera->palette();
    pc.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    cabecera->setPalette(pc);
    Ubicar(cabecera, 0, 0, 9450, 450);
    auto* lbl14 = new QLabel(QStringLiteral("Registrar primero en empleados"), cabecera);
    Ubicar(lbl14, 150, 100, 6000, 300);

    auto* lblTodos = new QLabel(QStringLiteral("Departamentos"), this);
    Ubicar(lblTodos, 150, 550, 4300, 300);
    auto* lblVisibles = new QLabel(QStringLiteral("Departametnos Visibles"), this);
    Ubicar(lblVisibles, 5000, 550, 4300, 300);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    f.setBold(true);
    lstAll = new QListWidget(this);
    lstSelected = new QListWidget(this);
    for (QListWidget* l : {lstAll, lstSelected}) l->setFont(f);
    Ubicar(lstAll, 150, 850, 4300, 7180);
    Ubicar(lstSelected, 5000, 850, 4300, 7180);
    const char* títulos[] = {">", ">>", "<", "<<"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new Boton2014(this);
        b->setButtonType(Boton2014::Personalizado);
        b->setCaption(QString::fromUtf8(títulos[i]));
        Ubicar(b, 4530, 2500 + i * 600, 400, 450);
        connect(b, &Boton2014::Click, this, [this, i] { Pasar(i); });
        CmdPasar.push_back(b);
    }
}

void SubFiltrarDepartamentos::Cargar() {
    // A stored list is taken by its entries: a value without a final "|" would
    // otherwise glue the next id to its last fragment.
    const std::vector<long long> entradas = EntradasListaDepartamentos(Variable(ClaveLista));
    // lista_ is kept in the form where every entry ends in "|", so Pasar can append to it
    // directly: a stored "7|3" becomes "7|". Ids without a department appear in neither list but
    // stay in lista_ and are stored again.
    lista_ = TextoListaDepartamentos(entradas);
    lstAll->clear();
    lstSelected->clear();
    // Both lists are filled in id order, so a row in lstSelected says nothing about the entry's
    // place in lista_.
    for (const Departamento& d : LeerDepartamentos()) {
        auto* item = new QListWidgetItem(d.nombre);
        item->setData(Qt::UserRole, d.id);
        (std::find(entradas.begin(), entradas.end(), d.id) != entradas.end() ? lstSelected : lstAll)->addItem(item);
    }
}

QString SubFiltrarDepartamentos::Abrir() {
    Cargar();
    baseria::MostrarModal(*this);
    // Pasar changes lista_ alone; the setting is written here, once the dialog has closed.
    GuardarVariable(ClaveLista, lista_);
    return QString();
}

void SubFiltrarDepartamentos::Pasar(int Index) {
    // takeItem hands the item over without deleting it, and addItem gives it to the other list, so
    // item is still valid when its id is read. The source selects the row that moved up, or its
    // new last row, so repeated presses move one item after another.
    auto mover = [](QListWidget* de, QListWidget* a, int fila) {
        QListWidgetItem* item = de->takeItem(fila);
        a->addItem(item);
        a->setCurrentItem(item);
        if (de->count() > 0) de->setCurrentRow(std::min(fila, de->count() - 1));
        return item->data(Qt::UserRole).toLongLong();
    };
    switch (Index) {
    case 0:
        if (lstAll->count() > 0 && lstAll->currentRow() >= 0 && lstAll->currentItem()->isSelected())
            lista_ += QString::number(mover(lstAll, lstSelected, lstAll->currentRow())) + Separador;
        break;
    case 1:
        while (lstAll->count() > 0) lista_ += QString::number(mover(lstAll, lstSelected, 0)) + Separador;
        break;
    case 2:
        if (lstSelected->count() > 0 && lstSelected->currentRow() >= 0 && lstSelected->currentItem()->isSelected()) {
            const long long id = mover(lstSelected, lstAll, lstSelected->currentRow());
            std::vector<long long> entradas = EntradasListaDepartamentos(lista_);
            // The entry is looked up by id because row and position differ: with "7|3|12|",
            // department 3 is the first row but entry 1.
            auto it = std::find(entradas.begin(), entradas.end(), id);
            if (it != entradas.end())
                lista_ = comun::BorrarCampoMatrix(lista_, int(it - entradas.begin()), Separador);
            // A result of "-1" is taken as an empty list, so that it does not stay behind as an
            // entry.
            if (lista_ == QLatin1String("-1")) lista_.clear();
        }
        break;
    case 3:
        // Clearing the text as a whole also drops listed ids that have no department and so no row
        // to move.
        lista_.clear();
        while (lstSelected->count() > 0) mover(lstSelected, lstAll, 0);
        break;
    default:
        break;
    }
}

}  // namespace vendora::touch
