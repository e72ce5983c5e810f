/*
 * Builds the side panel where a report's columns are ticked and given a function, operator and
 * filter. Its state is text: records ending in ";" with "|" between fields, field 0 the column's
 * name and field 1 its caption. columnas_ holds the columns on offer in list order, definición_
 * the ticked ones and filtros_ those ticked in the second list. Set the report type before
 * CargarMenú, which fills lists and combos for that type. llenando_ and listo_ keep the panel's
 * own changes from being taken for the user's; results leave through Operación, CambiarColumnas
 * and CambiarInforme.
 */
#include "telarin/informes/menu_informes.h"

#include "comun/funciones_standar.h"
#include "plataforma/dialogos.h"
#include "telarin/informes/configuracion_campos.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/temas/tema.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace telarin {

namespace {

// A list ends in ";", so the split leaves one empty element at the end: "a;b;" gives "a", "b", ""
// and the last is dropped. Empty text gives no records; a last record without its ";" is lost.
QStringList RegistrosMenuInformes(const QString& lista) {
    QStringList r = lista.split(u';');
    r.removeLast();
    return r;
}

QString Unir(const QStringList& registros) {
    QString s;
    for (const QString& r : registros) s += r + u';';
    return s;
}

// The position of the first record whose field `campo` equals `valor` without regard to case.
int PosiciónMenuInformes(const QStringList& registros, int campo, const QString& valor) {
    // Empty records are passed over, or a search for an empty value would match them; -1 means no
    // match.
    for (int i = 0; i < registros.size(); ++i)
        if (!registros[i].isEmpty() && registros[i].section(u'|', campo, campo).compare(valor, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString CampoMenuInformes(const QString& registro, int i) { return registro.split(u'|').value(i); }

// A short record is padded with empty fields up to the position: setting field 3 of "a|b" to "x"
// gives "a|b||x".
QString FijarCampo(const QString& registro, int i, const QString& valor) {
    QStringList f = registro.split(u'|');
    while (f.size() <= i) f.append(QString());
    f[i] = valor;
    return f.join(u'|');
}

QLabel* BarraTítulo(const QString& texto, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setContentsMargins(6, 3, 6, 3);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(255, 192, 128));
    l->setPalette(p);
    return l;
}

QFrame* Bloque(QWidget* padre) {
    auto* f = new QFrame(padre);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

}  // namespace

MenuInformes::MenuInformes(QWidget* padre) : QWidget(padre) {
    setAutoFillBackground(true);
    auto* raíz = new QVBoxLayout(this);
    raíz->setContentsMargins(1, 0, 1, 1);
    raíz->setSpacing(0);

    fondoLista_ = Bloque(this);
    auto* l0 = new QVBoxLayout(fondoLista_);
    l0->setContentsMargins(1, 1, 1, 1);
    l0->setSpacing(0);
    títulos_[0] = BarraTítulo(QStringLiteral("Campo de columnas"), fondoLista_);
    lst_[0] = new QListWidget(fondoLista_);
    QFont negrita(QStringLiteral("Arial"), 9);
    negrita.setBold(true);
    lst_[0]->setFont(negrita);
    lst_[0]->setFrameShape(QFrame::NoFrame);
    l0->addWidget(títulos_[0]);
    l0->addWidget(lst_[0], 1);
    raíz->addWidget(fondoLista_, 3);

    fondoPropiedades_ = Bloque(this);
    auto* l1 = new QVBoxLayout(fondoPropiedades_);
    l1->setContentsMargins(1, 1, 1, 6);
    títulos_[1] = BarraTítulo(QStringLiteral("Campo de columnas"), fondoPropiedades_);
    l1->addWidget(títulos_[1]);
    auto* rejilla = new QGridLayout;
    rejilla->setContentsMargins(8, 4, 8, 0);
    QFont fl(QStringLiteral("Arial"), 8);
    fl.setBold(true);
    const char* etiquetas[4] = {"Campo de Datos", "Función del campo de datos", "Formato del campo de datos", "Campo de columnas"};
    // Labels and combos are made here but not placed; Distribuir puts them in the grid, as their
    // arrangement depends on the report type.
    for (int i = 0; i < 4; ++i) {
        lblTítulos_[i] = new QLabel(QString::fromUtf8(etiquetas[i]), fondoPropiedades_);
        lblTítulos_[i]->setFont(fl);
        cmb_[i] = new QComboBox(fondoPropiedades_);
        cmb_[i]->setFont(fl);
        cmb_[i]->setToolTip(QStringLiteral("Modifica el sub total de la columna"));
    }
    txtFiltro_ = new QLineEdit(fondoPropiedades_);
    txtFiltro_->setFont(QFont(QStringLiteral("Arial"), 8));
    l1->addLayout(rejilla);
    // Distribuir gets the grid back from this property and casts it from void*, so name and type
    // have to match there.
    fondoPropiedades_->setProperty("rejilla", QVariant::fromValue<void*>(rejilla));
    raíz->addWidget(fondoPropiedades_);

    fondoFiltros_ = Bloque(this);
    auto* l2 = new QVBoxLayout(fondoFiltros_);
    l2->setContentsMargins(1, 1, 1, 1);
    l2->setSpacing(0);
    títulos_[2] = BarraTítulo(QStringLiteral("Campos para los Filtros"), fondoFiltros_);
    lst_[1] = new QListWidget(fondoFiltros_);
    lst_[1]->setFont(negrita);
    lst_[1]->setFrameShape(QFrame::NoFrame);
    l2->addWidget(títulos_[2]);
    l2->addWidget(lst_[1], 1);
    raíz->addWidget(fondoFiltros_, 2);

    fondoMenu_ = Bloque(this);
    auto* l3 = new QVBoxLayout(fondoMenu_);
    l3->setContentsMargins(8, 6, 8, 6);
    chk_ = new QCheckBox(QStringLiteral("Total de  grupo"), fondoMenu_);
    QFont fc = chk_->font();
    fc.setBold(true);
    chk_->setFont(fc);
    l3->addWidget(chk_);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    const QStyle* s = style();
    const QIcon iconos[4] = {QIcon(), s->standardIcon(QStyle::SP_BrowserReload), s->standardIcon(QStyle::SP_DialogSaveButton),
                             s->standardIcon(QStyle::SP_FileDialogDetailedView)};
    const char* consejos[4] = {"Cerrar el informe", "Mostrar el informe", "Grabar el informe", "Cambiar el nombre del informe"};
    // Going from 3 down to 0 puts the close button at the right end; the index is also the
    // operation number passed to Operación.
    for (int i = 3; i >= 0; --i) {
        cmd_[i] = new QPushButton(fondoMenu_);
        cmd_[i]->setToolTip(QString::fromUtf8(consejos[i]));
        cmd_[i]->setFixedSize(34, 30);
        if (i == 0) {
            cmd_[i]->setText(QStringLiteral("X"));
            cmd_[i]->setStyleSheet(QStringLiteral("QPushButton { background: rgb(255,128,128); font-weight: bold; }"));
        } else {
            cmd_[i]->setIcon(iconos[i]);
        }
        const int índice = i;
        connect(cmd_[i], &QPushButton::clicked, this,
                [this, índice] { Operación(índice, definición_, chk_->isChecked() ? 1 : 0); });
    }
    for (int i = 3; i >= 0; --i) botones->addWidget(cmd_[i]);
    l3->addLayout(botones);
    raíz->addWidget(fondoMenu_);
    raíz->addStretch(0);

    for (int i = 0; i < 2; ++i) {
        // itemChanged also fires when an item's text changes, which is why code that alters items
        // sets llenando_ first.
        connect(lst_[i], &QListWidget::itemChanged, this, [this, i](QListWidgetItem* item) { CambioMarca(i, item); });
        connect(lst_[i], &QListWidget::currentRowChanged, this, [this](int r) {
            if (listo_ && r >= 0) MostrarPropiedades(r);
        });
    }
    // activated comes from the user's choice and not from setCurrentIndex. In type 0, combo 0
    // stores its index in field 7 and combo 1 its text in field 8; otherwise the choice goes to
    // CambiarInforme with the combo's number.
    for (int i = 0; i < 4; ++i)
        connect(cmb_[i], &QComboBox::activated, this, [this, i](int elegido) {
            if (!listo_) return;
            if (tipoInforme_ == 0) {
                if (i == 0) EscribirCampo(7, QString::number(elegido));
                else if (i == 1) EscribirCampo(8, cmb_[1]->itemText(elegido));
                return;
            }
            const QStringList cols = RegistrosMenuInformes(columnas_);
            QString valor;
            switch (i) {
            case 0: valor = cols.value(elegido); break;
            case 1: valor = QString::number(elegido); break;
            case 2: valor = cmb_[2]->itemText(elegido); break;
            // Entry 0 is "*", passed on as empty text, so entry 2 is record 1.
            default: valor = elegido == 0 ? QString() : cols.value(elegido - 1); break;
            }
            CambiarInforme(valor, i);
        });
    connect(txtFiltro_, &QLineEdit::editingFinished, this, [this] {
        const QString v = txtFiltro_->text();
        // The value is stored inside the definition's own separators.
        if (v.contains(u'|') || v.contains(u';') || v.contains(QChar(0xA6))) {
            plataforma::MsgBox(QString::fromUtf8("El valor del filtro no puede llevar los caracteres | ; ¦"), plataforma::Exclamación);
            const int r = lst_[0]->currentRow();
            // A refused value is replaced by the one stored in field 9 of the current row.
            txtFiltro_->setText(r >= 0 ? CampoMenuInformes(RegistrosMenuInformes(columnas_).value(r), 9) : QString());
            return;
        }
        EscribirCampo(9, v);
    });
    AplicarTema();
    Distribuir();
    resize(246, 422);  // 3690 x 6330 twips
}

void MenuInformes::AplicarTema() {
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorQt(LeerColorTema(QString::fromUtf8("ColorFondoMenú"), 0xFFFFFF)));
    setPalette(p);
    const QColor títulos = ColorQt(LeerColorTema(QStringLiteral("FondoTitulosGrid"), 0x80C0FF));
    const QColor letra = ColorQt(LeerColorTema(QString::fromUtf8("ColorLetraMenúActivo"), 0x000000));
    for (QLabel* t : títulos_) {
        QPalette q = t->palette();
        q.setColor(QPalette::Window, títulos);
        q.setColor(QPalette::WindowText, letra);
        t->setPalette(q);
    }
    // Button 0 is skipped to keep its red background.
    for (int i = 1; i < 4; ++i)
        cmd_[i]->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }").arg(títulos.name(), letra.name()));
}

// Rearranges the controls but does not refill the lists and combos; that waits for the next
// CargarMenú.
void MenuInformes::setTipoInforme(unsigned char v) {
    tipoInforme_ = v;
    Distribuir();
}

// Takes everything out of the grid and hides it, then places what the type needs, so it can run
// any number of times. Type 0 shows the subtotal function, operator, filter value and button bar;
// other types show four combos and the filter list.
void MenuInformes::Distribuir() {
    auto* rejilla = static_cast<QGridLayout*>(fondoPropiedades_->property("rejilla").value<void*>());
    for (int i = 0; i < 4; ++i) {
        rejilla->removeWidget(lblTítulos_[i]);
        rejilla->removeWidget(cmb_[i]);
        lblTítulos_[i]->hide();
        cmb_[i]->hide();
    }
    rejilla->removeWidget(txtFiltro_);
    txtFiltro_->hide();
    fondoMenu_->hide();
    if (tipoInforme_ == 0) {
        lblTítulos_[0]->setText(QString::fromUtf8("Función del SubTotal"));
        lblTítulos_[1]->setText(QStringLiteral("Filtro"));
        lblTítulos_[2]->setText(QStringLiteral("Valor del filtro"));
        rejilla->addWidget(lblTítulos_[0], 0, 0, 1, 2);
        rejilla->addWidget(cmb_[0], 1, 0, 1, 2);
        rejilla->addWidget(lblTítulos_[1], 2, 0);
        rejilla->addWidget(lblTítulos_[2], 2, 1);
        rejilla->addWidget(cmb_[1], 3, 0);
        rejilla->addWidget(txtFiltro_, 3, 1);
        cmb_[1]->setFixedWidth(58);
        rejilla->setColumnStretch(1, 1);
        for (int i = 0; i < 3; ++i) lblTítulos_[i]->show();
        cmb_[0]->show();
        cmb_[1]->show();
        txtFiltro_->show();
        fondoMenu_->show();
        fondoFiltros_->hide();
        títulos_[0]->setText(QStringLiteral("Campo de columnas"));
        títulos_[1]->setText(QStringLiteral("Campo de columnas"));
    } else {
        const char* etiquetas[4] = {"Campo de Datos", "Función del campo de datos", "Formato del campo de datos", "Campo de columnas"};
        // Undoes the fixed 58-pixel width of the type 0 layout, which set both the minimum and the
        // maximum.
        cmb_[1]->setMinimumWidth(0);
        cmb_[1]->setMaximumWidth(QWIDGETSIZE_MAX);
        for (int i = 0; i < 4; ++i) {
            lblTítulos_[i]->setText(QString::fromUtf8(etiquetas[i]));
            rejilla->addWidget(lblTítulos_[i], 2 * i, 0, 1, 2);
            rejilla->addWidget(cmb_[i], 2 * i + 1, 0, 1, 2);
            lblTítulos_[i]->show();
            cmb_[i]->show();
        }
        fondoFiltros_->show();
        títulos_[0]->setText(QStringLiteral("Campos de Filas"));
        títulos_[1]->setText(QStringLiteral("Valor calculado"));
        títulos_[2]->setText(QStringLiteral("Campos para los Filtros"));
    }
}

// Starts over for another report: clears the state, normalises the column records, reads the saved
// definition when the id is positive, fills the lists and, if something was saved, runs operation
// 1 at once to show it.
void MenuInformes::CargarMenú(const QString& PropiedadesColumnas_m, int IdInforme_Aux) {
    idInforme_ = IdInforme_Aux;
    definición_.clear();
    filtros_.clear();
    guardada_.clear();
    listo_ = false;
    QStringList cols = RegistrosMenuInformes(PropiedadesColumnas_m);
    for (QString& r : cols) r = RegistroColumnaInforme(r);
    columnas_ = Unir(cols);
    if (idInforme_ > 0) {
        try {
            auto c = ConexiónControles();
            if (c && c->Abierta()) {
                plataforma::Registros f = c->Consultar(QString::fromUtf8("SELECT ConfiguraciónCampos FROM ImpresiónInformes WHERE Id = ?"),
                                                       {plataforma::Valor(idInforme_)});
                if (!f.Fin()) guardada_ = f.Campo(0).Texto();
            }
        } catch (const std::exception&) {
            guardada_.clear();
        }
    }
    LlenarListas();
    // Taken from the saved text rather than from the ticks, which keeps the saved order of
    // columns.
    definición_ = guardada_;
    listo_ = true;
    // Lets pending paints happen before the operation starts; user input is held back so that no
    // click arrives halfway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!definición_.isEmpty()) Operación(1, definición_, chk_->isChecked() ? 1 : 0);
}

// Adds the items in record order, so row i of a list is record i of columnas_; the other methods
// depend on this. llenando_ stops CambioMarca from treating the initial ticks as the user's.
void MenuInformes::LlenarListas() {
    llenando_ = true;
    lst_[0]->clear();
    lst_[1]->clear();
    for (QComboBox* c : cmb_) c->clear();
    cmb_[3]->addItem(QStringLiteral("*"));
    QStringList cols = RegistrosMenuInformes(columnas_);
    const QStringList guardados = RegistrosMenuInformes(guardada_);
    for (int i = 0; i < cols.size(); ++i) {
        auto* item = new QListWidgetItem(CampoMenuInformes(cols[i], 1), lst_[0]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        if (tipoInforme_ == 1) {
            auto* f = new QListWidgetItem(CampoMenuInformes(cols[i], 1), lst_[1]);
            f->setFlags(f->flags() | Qt::ItemIsUserCheckable);
            f->setCheckState(Qt::Unchecked);
            cmb_[0]->addItem(CampoMenuInformes(cols[i], 1));
            cmb_[3]->addItem(CampoMenuInformes(cols[i], 1));
        } else if (idInforme_ > 0) {
            const int p = PosiciónMenuInformes(guardados, 0, CampoMenuInformes(cols[i], 0));
            if (p >= 0) {
                item->setCheckState(Qt::Checked);
                // The saved record replaces the one on offer, so its function, operator and filter
                // show up when the row is selected.
                cols[i] = guardados[p];
            }
        }
    }
    columnas_ = Unir(cols);
    if (tipoInforme_ == 1) {
        cmb_[1]->addItems({QStringLiteral("Suma"), QStringLiteral("Promedio"), QStringLiteral("Mayor"), QStringLiteral("Menor"),
                           QStringLiteral("Contar")});
        cmb_[2]->addItems({QStringLiteral("##,##0"), QStringLiteral("##,##0.0"), QStringLiteral("##,##0.00"), QStringLiteral("##,##0.000"),
                           QStringLiteral("$ ##,##0"), QStringLiteral("$ ##,##0.0"), QStringLiteral("$ ##,##0.00"),
                           QStringLiteral("$ ##,##0.000")});
    } else {
        // Field 7 stores a position in this list, so reordering the names changes what saved
        // reports mean.
        cmb_[0]->addItems(NombresFuncionesInforme());
        cmb_[1]->addItems(OperadoresFiltroInforme());
    }
    llenando_ = false;
}

void MenuInformes::MostrarPropiedades(int r) {
    const bool antes = listo_;
    listo_ = false;
    const QString registro = RegistrosMenuInformes(columnas_).value(r);
    bool ok = false;
    int función = CampoMenuInformes(registro, 7).trimmed().toInt(&ok);
    // A missing, non-numeric or out-of-range function falls back to entry 0, as does an unknown
    // operator below.
    if (!ok || función < 0 || función >= cmb_[0]->count()) función = 0;
    if (tipoInforme_ == 0) {
        cmb_[0]->setCurrentIndex(función);
        const int op = cmb_[1]->findText(CampoMenuInformes(registro, 8));
        cmb_[1]->setCurrentIndex(op < 0 ? 0 : op);
        txtFiltro_->setText(CampoMenuInformes(registro, 9));
    }
    (void)antes;
    listo_ = true;
}

// Lists 0 and 1 share this method: the tick edits definición_ or filtros_, and the whole changed
// text goes out through CambiarColumnas.
void MenuInformes::CambioMarca(int lista, QListWidgetItem* item) {
    if (llenando_) return;
    QListWidget* l = lst_[lista];
    const int r = l->row(item);
    const QString registro = RegistrosMenuInformes(columnas_).value(r);
    QString& destino = lista == 0 ? definición_ : filtros_;
    QStringList def = RegistrosMenuInformes(destino);
    if (item->checkState() == Qt::Checked) {
        // Appended at the end, so the definition follows the order of ticking, not the list's. The
        // record comes from columnas_ and thus brings edits made while it was unticked.
        def.append(registro);
    } else {
        // Removed by field name: two columns may share a caption.
        const int p = PosiciónMenuInformes(def, 0, CampoMenuInformes(registro, 0));
        if (p >= 0) def.removeAt(p);
    }
    destino = Unir(def);
    // Unticking a filter does not move the selection. MostrarPropiedades is called outright
    // because setCurrentRow signals nothing when the row is already current.
    if (lista == 0 || item->checkState() == Qt::Checked) {
        l->setCurrentRow(r);
        MostrarPropiedades(r);
    }
    CambiarColumnas(destino, lista);
}

// Writes to columnas_ and, if the column is ticked, to definición_ as well; updating one alone
// would lose the value on the next tick or leave it out of the report. Does nothing without a
// current row in the first list.
void MenuInformes::EscribirCampo(int posición, const QString& valor) {
    const int r = lst_[0]->currentRow();
    if (r < 0) return;
    QStringList cols = RegistrosMenuInformes(columnas_);
    if (r >= cols.size()) return;
    cols[r] = FijarCampo(cols[r], posición, valor);
    const QString nombre = CampoMenuInformes(cols[r], 0);
    columnas_ = Unir(cols);
    QStringList def = RegistrosMenuInformes(definición_);
    const int p = PosiciónMenuInformes(def, 0, nombre);
    if (p >= 0) {
        def[p] = FijarCampo(def[p], posición, valor);
        definición_ = Unir(def);
    }
}

// listo_ is off while the row changes, so the signal does not load the properties and the direct
// call does it once. An unknown name gives row -1, which clears the selection.
void MenuInformes::SeleccionarCampo(const QString& NombreCampo) {
    const int r = PosiciónMenuInformes(RegistrosMenuInformes(columnas_), 0, NombreCampo);
    listo_ = false;
    lst_[0]->setCurrentRow(r);
    if (r < 0) lst_[0]->clearSelection();
    listo_ = true;
    if (r >= 0) MostrarPropiedades(r);
}

// Accepts fields 1 to 4: field 0 is the name records are found by, and 7 to 9 are edited through
// the panel's controls. Both copies are updated, and the row is then selected.
void MenuInformes::CambiarPropiedad(const QString& NombreCampo, int IdCampo, const QString& Valor) {
    if (IdCampo < 1 || IdCampo > 4) return;
    // The value goes inside the definition's separators.
    QString v = Valor;
    // Separators are dropped here, not refused as in the filter box: "A|B;C" becomes "ABC".
    v.remove(u'|').remove(u';').remove(QChar(0xA6));
    QStringList cols = RegistrosMenuInformes(columnas_);
    const int r = PosiciónMenuInformes(cols, 0, NombreCampo);
    if (r >= 0) {
        cols[r] = FijarCampo(cols[r], IdCampo, v);
        columnas_ = Unir(cols);
    }
    QStringList def = RegistrosMenuInformes(definición_);
    const int p = PosiciónMenuInformes(def, 0, NombreCampo);
    if (p >= 0) {
        def[p] = FijarCampo(def[p], IdCampo, v);
        definición_ = Unir(def);
    }
    if (r >= 0) {
        SeleccionarCampo(NombreCampo);
        if (IdCampo == 1) {
            // setText fires itemChanged; without the guard CambioMarca would see a ticked item and
            // append its record a second time.
            llenando_ = true;
            lst_[0]->item(r)->setText(v);
            llenando_ = false;
        }
    }
}

}  // namespace telarin
