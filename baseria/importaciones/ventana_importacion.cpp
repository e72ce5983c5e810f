/*
 * Carries the user from choosing a workbook to a saved report, leaving the writing of rows to the
 * subclass's Importar. AbrirArchivo sets the path and LlenarHojas lists its sheets; ImportarDatos
 * then reads the chosen sheet and runs Importar on the same thread, with Avance as callback.
 * Avance handles pending events so that a click on Cancelar can be noticed, and answers from
 * cancelar_. The panel over the form shows first the progress and then the report, which stays in
 * informe_ for GuardarInforme.
 */
#include "baseria/importaciones/ventana_importacion.h"

#include "comun/conexion_compartida.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/progreso/progressbar.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

namespace baseria::importaciones {

namespace {

QLabel* Rótulo(QWidget* padre, const QString& texto, double x, double y, double ancho, bool grande = false) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), grande ? 9.75 : 8, true));
    UbicarTwips(l, x, y, ancho, grande ? 280 : 240);
    return l;
}

// Milliseconds since the first call, which starts the clock; used to space out repaints.
qint64 Ahora() {
    static QElapsedTimer reloj = [] {
        QElapsedTimer r;
        r.start();
        return r;
    }();
    return reloj.elapsed();
}

}  // namespace

VentanaImportación::VentanaImportación(double ancho, double alto, double yArchivo, double yHoja, double yPanel,
                                       QWidget* padre)
    : SubFormulario(padre) {
    FijarTamañoTwips(ancho, alto);
    FijarFondo(Qt::white);
    CrearBarrT(QString(), QStringLiteral("0|0|0;||Configuración avanzada de los gastos;||"), {IconoBarra::Salir});
    Rótulo(this, QStringLiteral("Nombre del archivo"), 240, yArchivo - 240, 3000);
    telarin::TextBox* archivo = CrearTxt(QString(), 240, yArchivo, ancho - 2745, 300);
    // Locked so that the path comes from AbrirArchivo, which refreshes the sheet list with it; a
    // typed path would leave the sheets of another file.
    archivo->setLocked(true);
    Rótulo(this, QStringLiteral("Nombre de la Hoja"), 240, yHoja - 240, 3000);
    CmbHojas = new QComboBox(this);
    UbicarTwips(CmbHojas, 240, yHoja, ancho - 2745, 300);
    const char* textos[] = {"Abrir", "Importar datos"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new telarin::Boton2014(this);
        b->setCaption(QString::fromUtf8(textos[i]));
        UbicarTwips(b, ancho - 2340, i == 0 ? yArchivo : yHoja, 1935, 300);
        // Cmd is used by index elsewhere: 0 and 1 are made here, and 2 Cancelar, 3 Guardar informe
        // and 4 Cerrar follow further down, so the order of creation must stay.
        Cmd.push_back(b);
    }
    QObject::connect(Cmd[0], &telarin::Boton2014::Click, this, [this] { AbrirArchivo(); });
    QObject::connect(Cmd[1], &telarin::Boton2014::Click, this, [this] { ImportarDatos(); });

    // The progress panel, which becomes the report when the import ends.
    PtrAvance = new QWidget(this);
    // A child widget paints no background by default, and the form beneath would show through the
    // panel.
    PtrAvance->setAutoFillBackground(true);
    QPalette p = PtrAvance->palette();
    p.setColor(QPalette::Window, Qt::white);
    PtrAvance->setPalette(p);
    UbicarTwips(PtrAvance, 0, yPanel, ancho - 165, alto - yPanel - 60);
    const double anchoPanel = ancho - 165;
    LblRegistros = Rótulo(PtrAvance, QStringLiteral("Estructura de importación"), 240, 120, anchoPanel - 480, true);
    LblRegistros->setWordWrap(true);
    UbicarTwips(LblRegistros, 240, 120, anchoPanel - 480, 520);
    Pgr = new telarin::ProgressBar(PtrAvance);
    UbicarTwips(Pgr, 240, 700, anchoPanel - 480, 270);
    TxtInforme = new QPlainTextEdit(PtrAvance);
    TxtInforme->setReadOnly(true);
    TxtInforme->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, false));
    // For the product window, 4800 high with the panel at 600, this is 4140 and the report gets
    // 4140 - 700 - 480 = 2960; 300 is the least it may shrink to. The report starts at 700 like
    // the bar, as MostrarPanel shows one or the other.
    const double altoPanel = alto - yPanel - 60;
    UbicarTwips(TxtInforme, 240, 700, anchoPanel - 480, std::max(300.0, altoPanel - 700 - 480));
    const char* otros[] = {"Cancelar", "Guardar informe", "Cerrar"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new telarin::Boton2014(PtrAvance);
        b->setCaption(QString::fromUtf8(otros[i]));
        Cmd.push_back(b);
    }
    UbicarTwips(Cmd[2], anchoPanel - 2175, 1080, 1935, 300);
    UbicarTwips(Cmd[3], anchoPanel - 4230, altoPanel - 420, 1935, 300);
    UbicarTwips(Cmd[4], anchoPanel - 2175, altoPanel - 420, 1935, 300);
    QObject::connect(Cmd[2], &telarin::Boton2014::Click, this, [this] { Cancelar(); });
    QObject::connect(Cmd[3], &telarin::Boton2014::Click, this, [this] { GuardarInforme(); });
    QObject::connect(Cmd[4], &telarin::Boton2014::Click, this, [this] { accept(); });
    PtrAvance->hide();
}

// The number is ignored: a bar operation closes the window as rejected, Cerrar as accepted.
void VentanaImportación::Operación(int) { reject(); }

void VentanaImportación::AbrirArchivo() {
    const QString ruta = plataforma::Diálogos().AbrirArchivo(QStringLiteral("Hoja de calculo"), QString(),
                                                             QStringLiteral("Archivos por lotes (*.xlsx)"));
    // An empty path means the dialog was left without a choice; the earlier file and its sheets
    // stay.
    if (ruta.isEmpty()) return;
    Txt[0]->setText(plataforma::Valor(ruta));
    LlenarHojas();
}

void VentanaImportación::LlenarHojas() {
    // Cleared before opening, so a file that fails to open leaves no sheet to choose and
    // ImportarDatos refuses to start.
    CmbHojas->clear();
    try {
        CmbHojas->addItems(LibroXlsx::Abrir(Txt[0]->Text().Texto()).Hojas());
    } catch (const ErrorLibro& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Exclamación, QStringLiteral("Importar datos"));
    }
}

void VentanaImportación::MostrarPanel(bool importando) {
    PtrAvance->show();
    PtrAvance->raise();
    Pgr->setVisible(importando);
    Cmd[2]->setVisible(importando);
    TxtInforme->setVisible(!importando);
    Cmd[3]->setVisible(!importando);
    Cmd[4]->setVisible(!importando);
}

bool VentanaImportación::Avance(int fila, int última) {
    // The window is repainted, and the cancel button heard, every 50 ms at the most.
    if (Ahora() - últimoRepintado_ >= 50 || fila == última) {
        Pgr->setMax(std::max(1, última));
        Pgr->setValue(std::min(fila, última));
        LblRegistros->setText(QStringLiteral("Importando registro %1 de %2").arg(fila).arg(última));
        QApplication::processEvents();
        // Taken after the events have run, so the time they use does not count towards the next 50
        // ms.
        últimoRepintado_ = Ahora();
    }
    return !cancelar_;
}

void VentanaImportación::ImportarDatos() {
    if (Txt[0]->Text().Texto().isEmpty() || CmbHojas->currentText().isEmpty()) {
        plataforma::MsgBox(QStringLiteral("Elija el archivo y la hoja que desea importar"), plataforma::Exclamación,
                           QStringLiteral("Importar datos"));
        return;
    }
    MostrarPanel(true);
    LblRegistros->setText(QStringLiteral("Calculando el tamaño del archivo"));
    // Reading the workbook blocks this thread, so the panel and its text need their chance to be
    // painted first.
    QApplication::processEvents();
    HojaLibro hoja;
    try {
        hoja = LibroXlsx::Abrir(Txt[0]->Text().Texto()).LeerHoja(CmbHojas->currentText());
    } catch (const ErrorLibro& e) {
        PtrAvance->hide();
        plataforma::MsgBox(e.Mensaje(), plataforma::Exclamación, QStringLiteral("Importar datos"));
        return;
    }
    // Reset here, or a cancel from an earlier run would stop this one before its first row.
    cancelar_ = false;
    // Far enough back for the first row to pass the 50 ms test in Avance: even with the clock at 0
    // the gap is 1000.
    últimoRepintado_ = -1000;
    informe_ = Importar(*comun::ConexiónCompartida(), hoja, [this](int fila, int última) { return Avance(fila, última); });
    MostrarPanel(false);
    LblRegistros->setText(informe_.Resumen());
    QStringList líneas;
    for (const InformeImportación::Renglón& r : informe_.renglones)
        líneas << QStringLiteral("Fila %1: %2").arg(r.fila).arg(r.motivo);
    TxtInforme->setPlainText(líneas.isEmpty() ? QStringLiteral("Todas las filas se importaron.") : líneas.join(u'\n'));
    plataforma::MsgBox(informe_.Resumen(), plataforma::Información, QStringLiteral("Importar datos"));
}

bool VentanaImportación::GuardarInforme() {
    const QString ruta = plataforma::Diálogos().GuardarArchivo(QStringLiteral("Guardar informe"), QString(),
                                                               QStringLiteral("Texto (*.txt)"));
    if (ruta.isEmpty()) return false;
    QFile f(ruta);
    // The write is tried once the file is open, and a failure of either gives the same message. A
    // false result also stands for a dialog left without a file name.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) || f.write(informe_.Texto().toUtf8()) < 0) {
        plataforma::MsgBox(QStringLiteral("No se pudo escribir el informe en ") + ruta, plataforma::Crítico,
                           QStringLiteral("Guardar informe"));
        return false;
    }
    return true;
}

}  // namespace baseria::importaciones
