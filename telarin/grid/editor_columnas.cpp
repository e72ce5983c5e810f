/*
 * Edits a grid's column layout held as one string, copia_, in which ";" ends a record and "|"
 * parts its fields. Cargar sets the string, MostrarColumna copies one record into the controls and
 * GuardarColumna writes the controls back, so the string may lag behind the screen until that
 * write-back. ElegirColumna, Operación and AgregarCampo decide when it runs, steered by columna_,
 * the record on show, and editado_, whether a pick must save it. The two derived dialogs add
 * commands 4 and 5 and differ in where the layout goes: a saved setting or the grid itself.
 */
#include "telarin/grid/editor_columnas.h"

#include "comun/funciones_standar.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/formato/catalogo.h"
#include "telarin/grid/grid_formatos.h"
#include "telarin/grid/herramientas_grid.h"
#include "telarin/grid/super_grid.h"
#include "telarin/nucleo/sesion.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

namespace telarin {

namespace {
const QString kReg = QStringLiteral(";");
const QString kCampo = QStringLiteral("|");
bool EsLista(int campo) { return campo >= 3 && campo <= 6; }
}  // namespace

EditorColumnasConsulta::EditorColumnasConsulta(int campos, QWidget* padre) : QDialog(padre), campos_(campos) {
    auto* principal = new QHBoxLayout(this);
    auto* izquierda = new QVBoxLayout;
    lstCampos_ = new QListWidget(this);
    QFont arial(QStringLiteral("Arial"), 9);
    arial.setBold(true);
    lstCampos_->setFont(arial);
    QPalette pl = lstCampos_->palette();
    pl.setColor(QPalette::Base, QColor(255, 255, 225));
    lstCampos_->setPalette(pl);
    izquierda->addWidget(lstCampos_);
    principal->addLayout(izquierda, 1);

    auto* derecha = new QWidget(this);
    auto* capaDerecha = new QVBoxLayout(derecha);
    auto* formulario = new QFormLayout;
    // The order here is the order on screen; the numbers are the field positions in the record.
    // Field 8 therefore follows the width, and field 7 is absent because función_ carries it.
    std::vector<std::pair<int, const char*>> etiquetas = {{0, "Nombre del Campo"}, {1, "Título del campo"},
                                                          {2, "Ancho de la columna"}, {8, "Cantidad de caracteres para buscar"},
                                                          {3, "Alineación de la columna"}, {4, "Formato de presentación"},
                                                          {5, "Presentación del filtro"}, {6, "Llenado del filtro"}};
    for (const auto& [campo, etiqueta] : etiquetas) {
        // With campos_ = 5 the form holds fields 0 to 4, and the pointers for the others stay
        // null.
        if (campo >= campos_) continue;
        QWidget* control;
        if (EsLista(campo)) {
            auto* l = new QComboBox(derecha);
            // The chosen index itself is what GuardarColumna stores, so the entries of these lists
            // must keep their order: "Centro" is saved as 2, and moving it would change the
            // meaning of stored layouts.
            if (campo == 3) l->addItems({QStringLiteral("Izquierda"), QStringLiteral("Derecho"), QStringLiteral("Centro")});
            if (campo == 4)
                for (int i = 0; i <= ÚltimoCódigoFormato; ++i) l->addItem(NombreFormato(i));
            if (campo == 5)
                l->addItems({QStringLiteral("Título"), QStringLiteral("Título Texto"), QStringLiteral("Título Combo"),
                             QStringLiteral("Combo Box"), QStringLiteral("Selección"), QStringLiteral("Estado")});
            if (campo == 6)
                l->addItems({QStringLiteral("Auto Llenado"), QStringLiteral("Día"), QStringLiteral("Mes"), QStringLiteral("Año"),
                             QStringLiteral("SI-NO"), QStringLiteral("Estado documentos"), QStringLiteral("Estado Contratos"),
                             QStringLiteral("Selección"), QStringLiteral("Sin Valores"), QStringLiteral("Empresas")});
            // Qt sends activated for a user's choice and not for setCurrentIndex, so filling the
            // lists in MostrarColumna leaves editado_ alone.
            connect(l, &QComboBox::activated, this, [this] { editado_ = true; });
            listas_[std::size_t(campo)] = l;
            control = l;
        } else {
            auto* c = new QLineEdit(derecha);
            if (campo == 0) c->setReadOnly(true);
            if (campo == 2 || campo == 8) c->setValidator(new QIntValidator(0, 9999999, c));
            if (campo == 8) c->setAlignment(Qt::AlignRight);
            // Typing marks the column as edited, so that picking another one keeps it.
            connect(c, &QLineEdit::textEdited, this, [this] { editado_ = true; });
            cajas_[std::size_t(campo)] = c;
            control = c;
        }
        formulario->addRow(QString::fromUtf8(etiqueta), control);
    }
    capaDerecha->addLayout(formulario);
    botonera_ = new QWidget(derecha);
    auto* botones = new QHBoxLayout(botonera_);
    botones->setContentsMargins(0, 0, 0, 0);
    const char* textos[] = {"+", "−", "▲", "▼"};
    const char* ayudas[] = {"Agegar Campo", "Borrar campo", "Subir columna", "Bajar columna"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(textos[i]), botonera_);
        b->setObjectName(QStringLiteral("CmdOperacion%1").arg(i));
        b->setToolTip(QString::fromUtf8(ayudas[i]));
        b->setFixedWidth(32);
        connect(b, &QPushButton::clicked, this, [this, i] { Operación(i); });
        botones->addWidget(b);
    }
    botones->addStretch();
    capaDerecha->addStretch();
    capaDerecha->addWidget(botonera_);
    principal->addWidget(derecha, 2);

    // The panel belongs to no layout, so Operación gives it the dialog's current size each time it
    // opens it.
    ptrAgregar_ = new QFrame(this);
    static_cast<QFrame*>(ptrAgregar_)->setFrameShape(QFrame::Box);
    ptrAgregar_->setAutoFillBackground(true);
    auto* capaAgregar = new QVBoxLayout(ptrAgregar_);
    capaAgregar->addWidget(new QLabel(QStringLiteral("Elija el campo que desea agregar"), ptrAgregar_));
    lstAgregar_ = new QListWidget(ptrAgregar_);
    lstAgregar_->setFont(arial);
    connect(lstAgregar_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { AgregarCampo(lstAgregar_->row(it)); });
    capaAgregar->addWidget(lstAgregar_);
    ptrAgregar_->hide();

    connect(lstCampos_, &QListWidget::currentRowChanged, this, [this](int i) {
        if (!llenando_ && i >= 0) ElegirColumna(i);
    });
    resize(600, 430);
}

// Null for a number outside 0 to 8, for a field edited in a list, for field 7 and for one this
// dialog does not carry.
QLineEdit* EditorColumnasConsulta::Caja(int campo) const { return campo >= 0 && campo < 9 ? cajas_[std::size_t(campo)] : nullptr; }
QComboBox* EditorColumnasConsulta::Lista(int campo) const { return campo >= 0 && campo < 9 ? listas_[std::size_t(campo)] : nullptr; }

int EditorColumnasConsulta::Cantidad() const { return copia_.isEmpty() ? 0 : comun::DevolverElementosMatrix(copia_, kReg); }

// "-1" is taken as an empty layout. editado_ goes false before the first pick so that values left
// from an earlier layout are not written into the new string, and columna_ = -1 keeps
// ElegirColumna(0) from returning early. ElegirColumna leaves editado_ true, so it is cleared
// again: an untouched first column is not rewritten when another is picked.
void EditorColumnasConsulta::Cargar(const QString& disposición) {
    copia_ = disposición == QLatin1String("-1") ? QString() : disposición;
    ptrAgregar_->hide();
    LlenarLista();
    editado_ = false;
    columna_ = -1;
    if (Cantidad() > 0) {
        ElegirColumna(0);
        editado_ = false;
    }
}

void EditorColumnasConsulta::LlenarLista() {
    llenando_ = true;
    lstCampos_->clear();
    for (int i = 0; i < Cantidad(); ++i) lstCampos_->addItem(comun::DevolverCampoMatrixD(copia_, i, 0, 1, kReg, kCampo));
    llenando_ = false;
}

// Overwrites the controls without saving them, so callers run GuardarColumna first or drop the old
// values on purpose.
void EditorColumnasConsulta::MostrarColumna(int i) {
    columna_ = i;
    for (int k = 0; k < campos_; ++k) {
        const QString texto = comun::DevolverCampoMatrixD(copia_, i, k, 1, kReg, kCampo);
        const int número = std::max(0, comun::DevolverCampoMatrixD(copia_, i, k, 0, kReg, kCampo).toInt());
        if (k == 7) función_ = QString::number(número);
        else if (k == 8) cajas_[8]->setText(texto.isEmpty() || texto == QLatin1String("-1") ? QStringLiteral("1") : texto);
        else if (EsLista(k)) listas_[std::size_t(k)]->setCurrentIndex(std::min(número, listas_[std::size_t(k)]->count() - 1));
        else if (k == 2) cajas_[2]->setText(QString::number(número));
        else cajas_[std::size_t(k)]->setText(texto);
    }
    llenando_ = true;
    lstCampos_->setCurrentRow(i);
    llenando_ = false;
}

// Rebuilds the whole record from the controls in field order, with field 7 coming from función_.
// Nothing is written when columna_ names no record, as after loading an empty layout, which leaves
// it at -1.
void EditorColumnasConsulta::GuardarColumna() {
    if (columna_ < 0 || columna_ >= Cantidad()) return;
    QStringList campos;
    for (int k = 0; k < campos_; ++k) {
        if (k == 7) campos << función_;
        else if (EsLista(k)) campos << QString::number(listas_[std::size_t(k)]->currentIndex());
        else campos << cajas_[std::size_t(k)]->text();
    }
    // A "|" or ";" typed in a box would split the record: they are not kept.
    for (QString& c : campos) c.remove(u'|').remove(u';');
    if (campos[2].isEmpty()) campos[2] = QStringLiteral("0");
    copia_ = comun::GrabarCampoMatrix(copia_, columna_, campos.join(kCampo), kReg);
}

// Picking the column already on show does nothing. For another one, edited values are saved before
// MostrarColumna overwrites the controls. editado_ is then set, so a column reached this way is
// written back at the next pick even if nobody typed in it.
void EditorColumnasConsulta::ElegirColumna(int i) {
    if (i < 0 || i >= Cantidad() || i == columna_) return;
    if (editado_) GuardarColumna();
    MostrarColumna(i);
    editado_ = true;
}

void EditorColumnasConsulta::Operación(int i) {
    const int n = Cantidad();
    switch (i) {
    case 0:
        if (ListarCamposTabla()) {
            ptrAgregar_->setGeometry(rect());
            ptrAgregar_->show();
            ptrAgregar_->raise();
        } else {
            plataforma::MsgBox(QStringLiteral("No se puede agregar campos por que falta información de conexión"), plataforma::Crítico,
                               QStringLiteral("Fallo en conexión"));
        }
        break;
    case 1:
        if (n <= 1) {
            plataforma::MsgBox(QStringLiteral("El grid debe de tener minimo una columnas"), plataforma::Crítico, AplicaciónControles());
            break;
        }
        if (plataforma::MsgBox(QStringLiteral("Desea quitar el campo de la lista?"), plataforma::SíNo, QStringLiteral("Quitar campo")) !=
            plataforma::Sí)
            break;
        // MostrarColumna is called below, not ElegirColumna, because removing column 0 shows the
        // new column 0, and ElegirColumna would take that index as already on show.
        copia_ = comun::BorrarCampoMatrix(copia_, columna_, kReg);
        LlenarLista();
        editado_ = false;
        // The column before the removed one is shown; the removed values go nowhere.
        MostrarColumna(std::max(0, columna_ - 1));
        break;
    case 2:
        // Saved before the move so that pending edits travel with their record. Column 2 moved up
        // becomes column 1, and MostrarColumna follows it there; at the top only the save happens.
        GuardarColumna();
        if (columna_ > 0 && n >= 2) {
            copia_ = comun::SubirCampoMatrix(copia_, columna_, kReg);
            LlenarLista();
            editado_ = false;
            MostrarColumna(columna_ - 1);
        }
        break;
    case 3:
        GuardarColumna();
        if (columna_ + 1 < n) {
            copia_ = comun::BajarCampoMatrix(copia_, columna_, kReg);
            LlenarLista();
            editado_ = false;
            MostrarColumna(columna_ + 1);
        }
        break;
    default: OperaciónPropia(i); break;
    }
}

// Lists the table's columns that the layout lacks, each row of lstAgregar_ matching the entry of
// tiposAgregar_ at the same position. The answer is false without an open connection or a table
// name, after a standard exception, and also when no column is left to add.
bool EditorColumnasConsulta::ListarCamposTabla() {
    lstAgregar_->clear();
    tiposAgregar_.clear();
    try {
        auto c = ConexiónControles();
        const QString tabla = TablaDatos().trimmed();
        if (!c || !c->Abierta() || tabla.isEmpty()) return false;
        plataforma::Registros r =
            c->LlamarProcedimiento(QStringLiteral("sp_columns"), {{QStringLiteral("table_name"), plataforma::Valor(tabla)}}).registros;
        // The map sorts the names and keeps the first type code if a name comes twice; the list
        // and the type vector are then filled in one pass to stay in step.
        std::map<QString, int> nuevos;
        for (; !r.Fin(); r.MoverSiguiente()) {
            const QString nombre = r.Campo(QStringLiteral("COLUMN_NAME")).TextoInvariante();
            bool está = false;
            for (int i = 0; i < Cantidad() && !está; ++i)
                está = comun::DevolverCampoMatrixD(copia_, i, 0, 1, kReg, kCampo).compare(nombre, Qt::CaseInsensitive) == 0;
            if (!está) nuevos.emplace(nombre, int(r.Campo(QStringLiteral("DATA_TYPE")).Entero()));
        }
        for (const auto& [nombre, tipo] : nuevos) {
            lstAgregar_->addItem(nombre);
            tiposAgregar_.push_back(tipo);
        }
    } catch (const std::exception&) {
        lstAgregar_->clear();
        tiposAgregar_.clear();
        return false;
    }
    return lstAgregar_->count() > 0;
}

// Builds nine fields in record order, the column name doubling as caption. For a column "Total"
// whose type gives format 2 the text is "Total|Total|1200|", then alignment, 2, appearance and
// fill mode, and lastly "1|1"; any other format ends in "0|1". The closing ";" is added by
// AgregarCampo.
QString EditorColumnasConsulta::RegistroNuevo(const QString& n, int t) const {
    const int formato = FormatoPorTipoDato(t);
    return QStringList{n, n, QStringLiteral("1200"), QString::number(AlineaciónPorTipoDato(t)), QString::number(formato),
                       QString::number(AparienciaPorTipoDato(t)), QString::number(LlenadoPorTipoDato(t)),
                       formato == 2 ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("1")}
        .join(kCampo);
}

// Appends at the end of the string, so a working copy that is not empty must already end with ";".
// Agregada runs once copia_ holds the new record. Setting columna_ to -1 and editado_ to false
// then lets ElegirColumna show the last record without writing the old controls into it.
void EditorColumnasConsulta::AgregarCampo(int línea) {
    if (línea < 0 || línea >= lstAgregar_->count()) return;
    if (editado_) GuardarColumna();
    copia_ += RegistroNuevo(lstAgregar_->item(línea)->text(), tiposAgregar_[std::size_t(línea)]) + kReg;
    Agregada();
    LlenarLista();
    columna_ = -1;
    editado_ = false;
    ElegirColumna(Cantidad() - 1);
    ptrAgregar_->hide();
}

// --- Run-time column chooser ---

Propiedades::Propiedades(QWidget* padre) : EditorColumnasConsulta(9, padre) {
    setWindowTitle(QStringLiteral("Propiedades"));
    // The cast holds because the base constructor gives the button row a QHBoxLayout.
    auto* capa = static_cast<QHBoxLayout*>(Botonera()->layout());
    auto* restaurar = new QPushButton(QStringLiteral("↺"), Botonera());
    restaurar->setObjectName(QStringLiteral("CmdOperacion4"));
    restaurar->setToolTip(QStringLiteral("Restaurar la configuración inicial"));
    connect(restaurar, &QPushButton::clicked, this, [this] { Operación(4); });
    auto* guardar = new QPushButton(QStringLiteral("Guardar"), Botonera());
    guardar->setObjectName(QStringLiteral("CmdOperacion5"));
    guardar->setToolTip(QStringLiteral("Guardar la configuración"));
    connect(guardar, &QPushButton::clicked, this, [this] { Operación(5); });
    capa->addWidget(restaurar);
    capa->addWidget(guardar);
}

void Propiedades::Preparar(const QString& disposición, const QString& tabla, const QString& nombreAjustes) {
    tabla_ = tabla.trimmed();
    ajustes_ = nombreAjustes;
    Cargar(disposición);
}

short Propiedades::Mostrar(const QString& disposición, const QString& tabla, const QString& nombreAjustes) {
    Propiedades d;
    d.Preparar(disposición, tabla, nombreAjustes);
    MostrarDiálogoGrid(d);
    return 0;
}

// Command 4 hands the settings name to ReiniciarColumnasGrid and leaves copia_ unsaved, edits
// included. Command 5 stores copia_; with an empty settings name nothing is stored, yet the dialog
// closes in the same way.
void Propiedades::OperaciónPropia(int i) {
    if (i == 4) {
        ReiniciarColumnasGrid(ajustes_);
        accept();
    } else if (i == 5) {
        // The column on show goes in too; its edits would be lost otherwise.
        GuardarColumna();
        if (!ajustes_.isEmpty())
            plataforma::GuardarAjuste(ajustes_, QStringLiteral("Variables"), QStringLiteral("PropiedadesColumnas"), copia_);
        accept();
    }
}

// --- Design-time page ---

ColumnasConfiguración::ColumnasConfiguración(SuperGrid* grid, QWidget* padre) : EditorColumnasConsulta(9, padre), grid_(grid) {
    setWindowTitle(QStringLiteral("Columnas Configuración"));
    auto* capa = static_cast<QHBoxLayout*>(Botonera()->layout());
    auto* datos = new QPushButton(QStringLiteral("…"), Botonera());
    datos->setObjectName(QStringLiteral("CmdOperacion4"));
    datos->setToolTip(QStringLiteral("Datos de conexión"));
    connect(datos, &QPushButton::clicked, this, [this] { Operación(4); });
    auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), Botonera());
    connect(aplicar, &QPushButton::clicked, this, [this] { Aplicar(); });
    capa->addWidget(datos);
    capa->addWidget(aplicar);

    ptrConexión_ = new QFrame(this);
    static_cast<QFrame*>(ptrConexión_)->setFrameShape(QFrame::Box);
    ptrConexión_->setAutoFillBackground(true);
    auto* capaConexión = new QFormLayout(ptrConexión_);
    const char* títulos[] = {"Servidor de datos", "Base de datos o catalogo", "Tabla o consulta de registros"};
    for (int i = 0; i < 3; ++i) {
        conexión_[std::size_t(i)] = new QLineEdit(ptrConexión_);
        capaConexión->addRow(QString::fromUtf8(títulos[i]), conexión_[std::size_t(i)]);
    }
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), ptrConexión_);
    aceptar->setObjectName(QStringLiteral("CmdOperacion5"));
    connect(aceptar, &QPushButton::clicked, this, [this] { Operación(5); });
    capaConexión->addRow(aceptar);
    ptrConexión_->hide();
}

// Reads the box and not the grid, so the add list follows whatever table name the panel holds,
// accepted or not.
QString ColumnasConfiguración::TablaDatos() const { return conexión_[2]->text(); }

void ColumnasConfiguración::MostrarPágina() {
    conexión_[0]->setText(grid_->ConexionServidor());
    conexión_[1]->setText(grid_->ConexionBdatos());
    conexión_[2]->setText(grid_->ConexionTablaActual());
    Cargar(grid_->DevolverPropiedades());
}

void ColumnasConfiguración::Aplicar() {
    GuardarColumna();
    grid_->GuardarPropiedades(copia_);
}

// A new column reaches the grid at once, whereas removals and moves wait for Aplicar or for the
// next added column.
void ColumnasConfiguración::Agregada() { grid_->GuardarPropiedades(copia_); }

void ColumnasConfiguración::OperaciónPropia(int i) {
    if (i == 4) {
        ptrConexión_->setGeometry(rect());
        ptrConexión_->show();
        ptrConexión_->raise();
    } else if (i == 5) {
        grid_->setConexionServidor(conexión_[0]->text());
        grid_->setConexionBdatos(conexión_[1]->text());
        // Only this grid's section of the table names changes.
        QString tablas = grid_->ConexionTabla();
        const int secciones = comun::DevolverElementosMatrix(tablas, QStringLiteral("¦"));
        // An empty setting, or an index above the section count, leaves no section to replace, and
        // the typed name becomes the whole setting.
        if (tablas.isEmpty() || grid_->IndexFormulario() > secciones) grid_->setConexionTabla(conexión_[2]->text());
        else grid_->setConexionTabla(comun::GrabarCampoMatrix(tablas, grid_->IndexFormulario(), conexión_[2]->text(), QStringLiteral("¦")));
        ptrConexión_->hide();
    }
}

}  // namespace telarin
