/*
 * Runs the export wizard: a side menu switches between three pages (columns, format, file name),
 * and its fourth entry performs the export. Preparar loads the captions and the row source and has
 * to come before an export, since without a source Exportar returns at once. Each list item
 * carries its caption's original index, so the order of the selected list becomes the column order
 * asked of the source. The chosen format number selects the extension, the dialog filter and the
 * writer alike. The object is reused between exports, so Preparar resets the choices of the
 * previous one.
 */
#include "telarin/grid/exportar_excel_frm.h"

#include "lustrin/propiedades.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/barras/menu_superior.h"
#include "telarin/botones/boton2014.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/nucleo/sesion.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QUrl>

namespace telarin {

namespace {
// Both arrays are indexed by the format number, so their order must match the radio buttons of the
// second page and the choice of writer in Exportar.
const char* kExtensiones[] = {"xlsx", "ods", "txt"};
const char* kFiltros[] = {"Libro de Excel (*.xlsx)", "Hoja de cálculo (*.ods)", "Archivo de texto (*.txt)"};
}  // namespace

// Places the controls at fixed positions given in twips, without layouts, and connects each one to
// the public method that does its work, so that code can drive the wizard through the same methods
// as the user.
ExportarExcelFrm::ExportarExcelFrm(QWidget* padre) : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("EXPORTACIÓN DE DATOS"));
    resize(TwipsAPíxelesX(8205), TwipsAPíxelesY(5775));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(pal);
    setAutoFillBackground(true);
    auto* barra = new BarrT(this);
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Título"), QStringLiteral("EXPORTACIÓN DE DATOS"));
    p.Escribir(QStringLiteral("CantidadBotones"), 1);
    p.Escribir(QStringLiteral("PropiedadesBotones"), QStringLiteral("0|0;|;X|"));
    barra->LeerPropiedades(p);
    barra->setGeometry(0, 0, width(), TwipsAPíxelesY(405));
    connect(barra, &BarrT::Operacion, this, [this](int) { close(); });

    wizar_ = new MenuSuperior(this);
    wizar_->setEstilo(2);
    // The position of an entry here is the index that Click passes to Paso: the first three match
    // the pages in the order they are added below, the fourth exports.
    wizar_->setPropiedadesBotones(
        QStringLiteral("Seleccionar campos|2200;Formato de exportación|2200;Asignar nombre|2200;Exportar|2200;"));
    wizar_->setGeometry(0, TwipsAPíxelesY(405), TwipsAPíxelesX(2395), height() - TwipsAPíxelesY(405));
    connect(wizar_, &MenuSuperior::Click, this, [this](int i, int, const QString&) { Paso(i); });

    páginas_ = new QStackedWidget(this);
    páginas_->setGeometry(TwipsAPíxelesX(2400), TwipsAPíxelesY(400), TwipsAPíxelesX(5775), TwipsAPíxelesY(5340));
    QFont negrita(QStringLiteral("Arial"), 8);
    negrita.setBold(true);
    auto blanca = [] {
        auto* w = new QWidget;
        w->setAutoFillBackground(true);
        QPalette pw = w->palette();
        pw.setColor(QPalette::Window, Qt::white);
        w->setPalette(pw);
        return w;
    };
    QWidget* p0 = blanca();
    lstAll_ = new QListWidget(p0);
    lstAll_->setFont(negrita);
    lstAll_->setGeometry(TwipsAPíxelesX(120), TwipsAPíxelesY(120), TwipsAPíxelesX(2200), TwipsAPíxelesY(5070));
    lstSelected_ = new QListWidget(p0);
    lstSelected_->setFont(negrita);
    lstSelected_->setGeometry(TwipsAPíxelesX(2835), TwipsAPíxelesY(120), TwipsAPíxelesX(2200), TwipsAPíxelesY(5070));
    // The position of a caption is the command number that Mover expects.
    const char* textos[] = {">", ">>", "<", "<<"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new Boton2014(p0);
        b->setObjectName(QStringLiteral("Cmd%1").arg(i));
        b->setCaption(QString::fromUtf8(textos[i]));
        b->setGeometry(TwipsAPíxelesX(2400), TwipsAPíxelesY(1440 + 480 * i), TwipsAPíxelesX(375), TwipsAPíxelesY(330));
        connect(b, &Boton2014::Click, this, [this, i] { Mover(i); });
    }
    páginas_->addWidget(p0);

    QWidget* p1 = blanca();
    const char* opciones[] = {"Microsoft Excel (.xlsx)", "Hoja de cálculo de Open Office (.ods)", "Archivo de Texto (.txt)"};
    // The group makes the three buttons exclusive, and Preparar reaches it through each button, so
    // every button has to be in it.
    auto* grupo = new QButtonGroup(p1);
    for (int i = 0; i < 3; ++i) {
        opt_[i] = new QRadioButton(QString::fromUtf8(opciones[i]), p1);
        opt_[i]->setFont(negrita);
        opt_[i]->move(TwipsAPíxelesX(720), TwipsAPíxelesY(960 + 1200 * i));
        grupo->addButton(opt_[i], i);
        // "clicked" is emitted for the user's clicks but not for setChecked, so ElegirFormato can
        // check the button itself without being called again.
        connect(opt_[i], &QRadioButton::clicked, this, [this, i] { ElegirFormato(i); });
    }
    páginas_->addWidget(p1);

    QWidget* p2 = blanca();
    auto* cmdArchivo = new Boton2014(p2);
    cmdArchivo->setObjectName(QStringLiteral("CmdArchivo"));
    cmdArchivo->setCaption(QStringLiteral("Nombre del archivo"));
    cmdArchivo->setGeometry(TwipsAPíxelesX(720), TwipsAPíxelesY(3960), TwipsAPíxelesX(3495), TwipsAPíxelesY(300));
    connect(cmdArchivo, &Boton2014::Click, this, [this] { ElegirArchivo(); });
    txtCampo_ = new QLineEdit(p2);
    // Read-only, so the user sets the path through the save dialog and not by typing.
    txtCampo_->setReadOnly(true);
    txtCampo_->setGeometry(TwipsAPíxelesX(360), TwipsAPíxelesY(4320), TwipsAPíxelesX(4095), TwipsAPíxelesY(300));
    páginas_->addWidget(p2);
}

// The form is created on first use, which needs a running QApplication, and is never deleted, so
// no widget destructor runs after the application object is gone.
ExportarExcelFrm& ExportarExcelFrm::Instancia() {
    static ExportarExcelFrm* v = new ExportarExcelFrm;
    return *v;
}

int ExportarExcelFrm::PáginaActual() const { return páginas_->currentIndex(); }

void ExportarExcelFrm::Preparar(const QStringList& títulos, Fuente fuente) {
    fuente_ = std::move(fuente);
    lstAll_->clear();
    lstSelected_->clear();
    for (int i = 0; i < títulos.size(); ++i) {
        auto* it = new QListWidgetItem(títulos[i]);
        // The index travels with the item between the lists and identifies the column even when
        // two captions are equal.
        it->setData(Qt::UserRole, i);
        lstSelected_->addItem(it);
    }
    formato_ = -1;
    for (QRadioButton* o : opt_) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for the moment of clearing.
        o->group()->setExclusive(false);
        o->setChecked(false);
        o->group()->setExclusive(true);
    }
    txtCampo_->clear();
    últimoArchivo_.clear();
    páginas_->setCurrentIndex(0);
}

void ExportarExcelFrm::VerExportar(const QStringList& títulos, Fuente fuente) {
    Preparar(títulos, std::move(fuente));
    setModal(false);
    show();
    raise();
}

// takeItem gives up ownership of the item and addItem hands it to the other list, so an item
// always has one owner. Items are appended, which is how the user reorders: with A, B, C selected,
// moving A out and back gives B, C, A.
void ExportarExcelFrm::Mover(int comando) {
    auto pasar = [](QListWidget* de, QListWidget* a, int fila) {
        QListWidgetItem* it = de->takeItem(fila);
        a->addItem(it);
        return it;
    };
    switch (comando) {
    case 0:
    case 2: {
        QListWidget* de = comando == 0 ? lstAll_ : lstSelected_;
        QListWidget* a = comando == 0 ? lstSelected_ : lstAll_;
        const int fila = de->currentRow();
        // The test for a negative row must come before currentItem, which is null when there is no
        // current row.
        if (de->count() == 0 || fila < 0 || !de->currentItem()->isSelected()) return;
        QListWidgetItem* it = pasar(de, a, fila);
        a->setCurrentItem(it);
        // The selection stays at the same position so that repeated presses move successive items.
        // After taking row 4 of 5, min(4, 3) selects the new last row.
        if (de->count() > 0) de->setCurrentRow(std::min(fila, de->count() - 1));
        break;
    }
    case 1:
    case 3: {
        QListWidget* de = comando == 1 ? lstAll_ : lstSelected_;
        QListWidget* a = comando == 1 ? lstSelected_ : lstAll_;
        QListWidgetItem* último = nullptr;
        while (de->count() > 0) último = pasar(de, a, 0);
        if (último) a->setCurrentItem(último);
        break;
    }
    default: break;
    }
}

// Numbers outside 0 to 2 are ignored, as they would index past the arrays.
void ExportarExcelFrm::ElegirFormato(int formato) {
    if (formato < 0 || formato > 2) return;
    formato_ = formato;
    opt_[formato]->setChecked(true);
    // A file chosen for another format takes this format's extension.
    if (!txtCampo_->text().isEmpty()) {
        const QFileInfo f(txtCampo_->text());
        // completeBaseName drops only the last extension: "datos.v2.xlsx" becomes "datos.v2.ods".
        // The new path no longer equals rutaConfirmada_, so Exportar asks before replacing such a
        // file.
        txtCampo_->setText(f.path() + u'/' + f.completeBaseName() + u'.' + QString::fromUtf8(kExtensiones[formato]));
    }
}

void ExportarExcelFrm::ElegirArchivo() {
    // Without a chosen format the dialog offers text files, but formato_ stays -1; choosing a
    // format later corrects the extension.
    const int f = formato_ < 0 ? 2 : formato_;
    QString ruta = plataforma::Diálogos().GuardarArchivo(QStringLiteral("Exportar datos"), QString(), QString::fromUtf8(kFiltros[f]));
    if (ruta.isEmpty()) return;
    // Kept before the extension is added, because the dialog asked only about this exact path. If
    // it answers "datos", the field shows "datos.xlsx", and Exportar asks on its own if that file
    // exists.
    rutaConfirmada_ = ruta;
    const QString ext = QString::fromUtf8(kExtensiones[f]);
    if (QFileInfo(ruta).suffix().compare(ext, Qt::CaseInsensitive) != 0) ruta += u'.' + ext;
    txtCampo_->setText(ruta);
}

void ExportarExcelFrm::Paso(int índice) {
    if (índice >= 0 && índice <= 2) {
        páginas_->setCurrentIndex(índice);
        return;
    }
    if (índice != 3) return;
    Exportar();
    // The form closes whatever the outcome; ÚltimoArchivo tells whether a file was written.
    close();
}

void ExportarExcelFrm::Exportar() {
    // Cleared first, so that each early return below reads as "nothing written".
    últimoArchivo_.clear();
    if (formato_ < 0 || !fuente_) return;
    // A missing file name is asked for now; cancelling leaves the field empty and ends the export.
    if (txtCampo_->text().isEmpty()) ElegirArchivo();
    const QString ruta = txtCampo_->text();
    if (ruta.isEmpty()) return;
    if (ruta != rutaConfirmada_ && QFileInfo::exists(ruta) &&
        plataforma::MsgBox(QStringLiteral("El archivo %1 ya existe. ¿Desea reemplazarlo?").arg(QDir::toNativeSeparators(ruta)),
                           plataforma::SíNo | plataforma::Exclamación, AplicaciónControles()) != plataforma::Sí)
        return;
    std::vector<int> columnas;
    for (int i = 0; i < lstSelected_->count(); ++i) columnas.push_back(lstSelected_->item(i)->data(Qt::UserRole).toInt());
    // The rows are read only once the path and any replacement are settled, so a refusal costs no
    // query.
    const std::optional<TablaExportada> tabla = fuente_(columnas);
    if (!tabla) return;
    const ResultadoExportación r = formato_ == 0   ? ExportarDatosExcel(*tabla, ruta)
                                   : formato_ == 1 ? ExportarDatosCalc(*tabla, ruta)
                                                   : ExportarDatosTexto(*tabla, ruta);
    if (!r.correcto) {
        plataforma::MsgBox(r.error, plataforma::Crítico, AplicaciónControles());
        return;
    }
    últimoArchivo_ = ruta;
    // With the "offscreen" platform there is no desktop to show the file on, so it is not opened.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

// Escape takes the same way out as the title bar's button.
void ExportarExcelFrm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace telarin
