/*
 * Edits a working copy of the grid's column string through one set of controls that shows a single
 * record at a time. MostrarPágina loads the copy, ElegirColumna writes the controls back into the
 * old record before it shows the new one, and Aplicar, or adding a column, returns the copy to the
 * grid. copia_ holds the text, columna_ the record the controls stand for (-1 for none), and
 * editado_ says whether the controls must be stored before they are refilled. llenando_ mutes the
 * list's selection signal while the code itself changes the list.
 */
#include "telarin/grid/columnas_grid.h"

#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "plataforma/dialogos.h"
#include "telarin/formato/catalogo.h"
#include "telarin/grid/grid_editable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

namespace telarin {

namespace {
const QString kRegColGrid = QStringLiteral(";");
const QString kCampoColGrid = QStringLiteral("|");
constexpr int kCampos = 15;

// These fields are stored as the index of the combo box line, so the order of the lines added in
// the constructor is part of the stored format.
bool EsListaColGrid(int campo) { return campo >= 3 && campo <= 5; }
}  // namespace

ColumnasGrid::ColumnasGrid(GridEditable* grid, QWidget* padre) : QDialog(padre), grid_(grid) {
    setWindowTitle(QStringLiteral("Columnas del grid"));
    auto* principal = new QHBoxLayout(this);
    auto* izquierda = new QVBoxLayout;
    lstCampos_ = new QListWidget(this);
    izquierda->addWidget(lstCampos_);
    auto* botones = new QHBoxLayout;
    const char* textos[] = {"+", "−", "▲", "▼", "…"};
    const char* ayudas[] = {"Agegar Campo", "Borrar campo", "Subir columna", "Bajar columna", "Datos de conexión"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(textos[i]), this);
        b->setObjectName(QStringLiteral("CmdOperacion%1").arg(i));
        b->setToolTip(QString::fromUtf8(ayudas[i]));
        b->setFixedWidth(32);
        connect(b, &QPushButton::clicked, this, [this, i] { Operación(i); });
        botones->addWidget(b);
    }
    izquierda->addLayout(botones);
    auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), this);
    connect(aplicar, &QPushButton::clicked, this, &ColumnasGrid::Aplicar);
    izquierda->addWidget(aplicar);
    principal->addLayout(izquierda, 1);

    auto* derecha = new QWidget(this);
    auto* formulario = new QFormLayout(derecha);
    // Together with the three check boxes below, these pairs give each field from 0 to 14 exactly
    // one control. MostrarColumna and GuardarColumna rely on this: a field that is neither list
    // nor check box is used as a text box without a null test.
    const std::pair<int, const char*> etiquetas[] = {
        {0, "Nombre del Campo"}, {1, "Título del campo"}, {2, "Ancho"}, {14, "Cantidad de caracteres en búsquedas"},
        {3, "Alineación de la columna"}, {4, "Formato de presentación"}, {5, "Presentación del Texto"},
        {6, "Tabla de Conversión"}, {7, "Campos de consulta"}, {8, "Campo adicional"},
        {12, "Lista de registos de selección"}, {13, "Filtro del campo"}};
    for (const auto& [campo, etiqueta] : etiquetas) {
        QWidget* control;
        if (EsListaColGrid(campo)) {
            auto* l = new QComboBox(derecha);
            if (campo == 3) l->addItems({QStringLiteral("Izquierda"), QStringLiteral("Derecho"), QStringLiteral("Centro")});
            if (campo == 5)
                l->addItems({QStringLiteral("Texto"), QStringLiteral("Check Box"), QStringLiteral("Combo Box"),
                             QStringLiteral("Oculto"), QStringLiteral("Combo Actualizable")});
            // The activated signal, like textEdited and clicked below, is sent for the user's
            // actions and not when code sets the value, so filling the controls in MostrarColumna
            // does not mark the column as edited.
            connect(l, &QComboBox::activated, this, [this] { editado_ = true; });
            listas_[std::size_t(campo)] = l;
            control = l;
        } else {
            auto* c = new QLineEdit(derecha);
            if (campo == 2 || campo == 14) c->setValidator(new QIntValidator(-1, 9999999, c));
            connect(c, &QLineEdit::textEdited, this, [this] { editado_ = true; });
            cajas_[std::size_t(campo)] = c;
            control = c;
        }
        formulario->addRow(QString::fromUtf8(etiqueta), control);
    }
    auto* fila = new QHBoxLayout;
    const std::pair<int, const char*> marcas[] = {{9, "Validar lista"}, {10, "Lock"}, {11, "Ocultar separador"}};
    for (const auto& [campo, texto] : marcas) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), derecha);
        connect(c, &QCheckBox::clicked, this, [this] { editado_ = true; });
        casillas_[std::size_t(campo)] = c;
        fila->addWidget(c);
    }
    formulario->addRow(fila);
    principal->addWidget(derecha, 2);

    // The two panels stand in front of the field boxes when shown.
    ptrAgregar_ = new QFrame(derecha);
    static_cast<QFrame*>(ptrAgregar_)->setFrameShape(QFrame::Box);
    ptrAgregar_->setAutoFillBackground(true);
    auto* capaAgregar = new QVBoxLayout(ptrAgregar_);
    capaAgregar->addWidget(new QLabel(QStringLiteral("Doble clic para agregar:"), ptrAgregar_));
    lstAgregar_ = new QListWidget(ptrAgregar_);
    connect(lstAgregar_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) { AgregarCampo(lstAgregar_->row(it)); });
    capaAgregar->addWidget(lstAgregar_);
    ptrAgregar_->hide();

    ptrConexión_ = new QFrame(derecha);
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

    connect(lstCampos_, &QListWidget::currentRowChanged, this, [this](int i) {
        if (!llenando_ && i >= 0) ElegirColumna(i);
    });
    resize(720, 440);
}

QLineEdit* ColumnasGrid::Caja(int campo) const { return campo >= 0 && campo < kCampos ? cajas_[std::size_t(campo)] : nullptr; }
QComboBox* ColumnasGrid::Lista(int campo) const { return campo >= 0 && campo < kCampos ? listas_[std::size_t(campo)] : nullptr; }
QCheckBox* ColumnasGrid::Casilla(int campo) const { return campo >= 0 && campo < kCampos ? casillas_[std::size_t(campo)] : nullptr; }

void ColumnasGrid::MostrarPágina() {
    conexión_[0]->setText(grid_->ConexionServidor());
    conexión_[1]->setText(grid_->ConexionBdatos());
    conexión_[2]->setText(grid_->ConexionTabla());
    QComboBox* formatos = listas_[4];
    formatos->clear();
    for (int i = 0; i <= 65; ++i) formatos->addItem(NombreFormato(i));
    copia_ = grid_->DevolverPropiedades();
    if (copia_.isEmpty()) return;
    LlenarLista();
    lstCampos_->raise();
    // Clearing the flag keeps the controls' earlier contents out of the fresh copy, and -1 makes
    // column 0 differ from the current one; otherwise ElegirColumna could return at once.
    editado_ = false;
    columna_ = -1;
    ElegirColumna(0);
    editado_ = false;
}

void ColumnasGrid::LlenarLista() {
    llenando_ = true;
    lstCampos_->clear();
    const int n = comun::DevolverElementosMatrix(copia_, kRegColGrid);
    for (int i = 0; i < n; ++i) lstCampos_->addItem(comun::DevolverCampoMatrixD(copia_, i, 0, 1, kRegColGrid, kCampoColGrid));
    llenando_ = false;
}

void ColumnasGrid::MostrarColumna(int i) {
    columna_ = i;
    for (int k = 0; k < kCampos; ++k) {
        const QString texto = comun::DevolverCampoMatrixD(copia_, i, k, 1, kRegColGrid, kCampoColGrid);
        const int número = comun::DevolverCampoMatrixD(copia_, i, k, 0, kRegColGrid, kCampoColGrid).toInt();
        // A search length that is empty or "-1" is shown as 2, and that 2 goes into the record the
        // next time the column is stored.
        if (k == 14) cajas_[14]->setText(texto.isEmpty() || texto == QLatin1String("-1") ? QStringLiteral("2") : texto);
        else if (EsListaColGrid(k)) listas_[std::size_t(k)]->setCurrentIndex(número);
        else if (casillas_[std::size_t(k)]) casillas_[std::size_t(k)]->setChecked(número != 0);
        else if (k == 2) cajas_[2]->setText(QString::number(número));
        else cajas_[std::size_t(k)]->setText(texto);
    }
    llenando_ = true;
    lstCampos_->setCurrentRow(i);
    llenando_ = false;
}

// Rebuilds the whole record from the controls, in field order, and puts it in place of record
// columna_. With no column on show or an index beyond the copy it does nothing, which lets callers
// set columna_ to -1 to prevent a store.
void ColumnasGrid::GuardarColumna() {
    const int n = comun::DevolverElementosMatrix(copia_, kRegColGrid);
    if (columna_ < 0 || columna_ >= n) return;
    QStringList campos;
    for (int k = 0; k < kCampos; ++k) {
        if (EsListaColGrid(k)) campos << QString::number(std::max(0, listas_[std::size_t(k)]->currentIndex()));
        else if (casillas_[std::size_t(k)]) campos << (casillas_[std::size_t(k)]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        else campos << cajas_[std::size_t(k)]->text();
    }
    // A "|" or ";" typed in a box would split the record: they are not kept.
    for (QString& c : campos) {
        c.remove(u'|');
        c.remove(u';');
    }
    // The number check on the width box lets it be left empty; the record then gets 0.
    if (campos[2].isEmpty()) campos[2] = QStringLiteral("0");
    copia_ = comun::GrabarCampoMatrix(copia_, columna_, campos.join(kCampoColGrid), kRegColGrid);
    lstCampos_->item(columna_)->setText(campos[0]);
}

// Storing comes before showing because MostrarColumna overwrites both the controls and columna_.
// Choosing the column already on show returns early and leaves its unsaved edits in the controls.
void ColumnasGrid::ElegirColumna(int i) {
    if (i == columna_) return;
    if (editado_) GuardarColumna();
    MostrarColumna(i);
    // With the flag set, leaving this column stores it even if the user touched nothing. Callers
    // that want a clean start reset it after the call.
    editado_ = true;
}

void ColumnasGrid::Aplicar() {
    // The edits of the column on show go in too; they would be lost otherwise.
    if (editado_) GuardarColumna();
    grid_->GuardarPropiedades(copia_);
}

// Fills the list of columns that can be added and the parallel list of type codes. It answers
// false without an open connection or a table name, after an exception, and also when the grid
// already has every column the query returned.
bool ColumnasGrid::ListarCamposTabla() {
    lstAgregar_->clear();
    tiposAgregar_.clear();
    try {
        auto c = comun::ConexiónCompartida();
        // The table name comes straight from the panel's box, so it counts before the panel is
        // accepted; the server and database boxes play no part in this query.
        const QString tabla = conexión_[2]->text().trimmed();
        if (!c || !c->Abierta() || tabla.isEmpty()) return false;
        plataforma::Registros r =
            c->LlamarProcedimiento(QStringLiteral("sp_columns"), {{QStringLiteral("table_name"), plataforma::Valor(tabla)}}).registros;
        const int n = comun::DevolverElementosMatrix(copia_, kRegColGrid);
        // The map sorts the names and keeps one entry for each. Both lists are then filled in the
        // same pass, so position i in tiposAgregar_ is the type of line i.
        std::map<QString, int> nuevos;
        for (; !r.Fin(); r.MoverSiguiente()) {
            const QString nombre = r.Campo(QStringLiteral("COLUMN_NAME")).TextoInvariante();
            bool está = false;
            for (int i = 0; i < n && !está; ++i) está = comun::DevolverCampoMatrixD(copia_, i, 0, 1, kRegColGrid, kCampoColGrid) == nombre;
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

void ColumnasGrid::AgregarCampo(int línea) {
    if (línea < 0 || línea >= lstAgregar_->count()) return;
    const QString n = lstAgregar_->item(línea)->text();
    const int t = tiposAgregar_[std::size_t(línea)];
    // Fifteen values in field order: the name doubles as caption, the width starts at 1200,
    // alignment and format follow from the data type, and the search length is 2.
    const QStringList campos = {n, n, QStringLiteral("1200"), QString::number(AlineaciónPorTipoDato(t)),
                                QString::number(FormatoPorTipoDato(t)), QStringLiteral("0"), QString(), QString(), QString(),
                                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString(), QString(),
                                QStringLiteral("2")};
    if (editado_) GuardarColumna();
    copia_ += campos.join(kCampoColGrid) + kRegColGrid;
    grid_->GuardarPropiedades(copia_);
    LlenarLista();
    // editado_ may still be set here, but GuardarColumna ignores column -1, so the old controls
    // are not written over the new record.
    columna_ = -1;
    ElegirColumna(lstCampos_->count() - 1);
    ptrAgregar_->hide();
}

void ColumnasGrid::Operación(int índice) {
    const int n = comun::DevolverElementosMatrix(copia_, kRegColGrid);
    switch (índice) {
    case 0:
        if (ListarCamposTabla()) {
            ptrAgregar_->setGeometry(ptrAgregar_->parentWidget()->rect());
            ptrAgregar_->show();
            ptrAgregar_->raise();
        } else {
            plataforma::MsgBox(QStringLiteral("No se puede agregar campos por que falta información de conexión"), plataforma::Crítico,
                               QStringLiteral("Fallo en conexión"));
        }
        break;
    case 1:
        if (n > 1) {
            if (plataforma::MsgBox(QStringLiteral("Desea quitar el campo de la lista?"), plataforma::SíNo, QStringLiteral("Quitar campo")) !=
                plataforma::Sí)
                return;
            copia_ = comun::BorrarCampoMatrix(copia_, columna_, kRegColGrid);
            LlenarLista();
            // The column before the removed one is shown next: removing column 3 shows column 2,
            // and removing column 0 shows the new column 0.
            const int anterior = std::max(0, columna_ - 1);
            // The flag and columna_ are reset because the controls still hold the removed column,
            // which must not be stored over the record that took its place.
            editado_ = false;
            columna_ = -1;
            ElegirColumna(anterior);
            editado_ = false;
        } else {
            plataforma::MsgBox(QStringLiteral("El grid debe de tener minimo una columnas"), plataforma::Crítico,
                               plataforma::NombreAplicación());
        }
        break;
    case 2:
    case 3: {
        // The move works on stored records, so the controls must be stored first. They then still
        // match the moved column, and only columna_ and the selected line need to change. At
        // either end of the list the command stops after storing.
        GuardarColumna();
        const int destino = índice == 2 ? columna_ - 1 : columna_ + 1;
        if (destino < 0 || destino >= n) return;
        copia_ = índice == 2 ? comun::SubirCampoMatrix(copia_, columna_, kRegColGrid) : comun::BajarCampoMatrix(copia_, columna_, kRegColGrid);
        LlenarLista();
        editado_ = false;
        columna_ = destino;
        llenando_ = true;
        lstCampos_->setCurrentRow(destino);
        llenando_ = false;
        break;
    }
    case 4:
        ptrConexión_->setGeometry(ptrConexión_->parentWidget()->rect());
        ptrConexión_->show();
        ptrConexión_->raise();
        break;
    case 5:
        // Accepting the panel writes the three values to the grid directly; they are no part of
        // the column string and do not wait for Aplicar.
        grid_->setConexionServidor(conexión_[0]->text());
        grid_->setConexionBdatos(conexión_[1]->text());
        grid_->setConexionTabla(conexión_[2]->text());
        ptrConexión_->hide();
        break;
    default: break;
    }
}

}  // namespace telarin
