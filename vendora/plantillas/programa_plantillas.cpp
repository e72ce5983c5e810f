/*
 * Runs the template designer as a program and also registers it, with two printing tools, as
 * openers called by name. Start-up goes in a fixed order: openers, database, theme, login, then
 * the window; a failed database, login or window ends it there. In the window, actual_ holds the
 * id of the open template, and choosing another, making a new one or closing first passes through
 * PuedeDejarPlantilla, which compares the designer's document with the stored one.
 */
#include "vendora/plantillas/programa_plantillas.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/visor_asiento.h"
#include "baseria/sesion/seguridad_lib.h"
#include "telarin/informes/importar_impresion.h"
#include "telarin/informes/impresion_plantilla_nomina.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/informes/disenador_plantillas.h"
#include "telarin/informes/plantillas.h"
#include "plataforma/contenedor_documento.h"
#include "vendora/inicio.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QToolBar>
#include <memory>

namespace vendora {

namespace {
const QString kNombrePrograma = QStringLiteral("Orbelia Plantillas");
}

VentanaPlantillas::VentanaPlantillas(QWidget* padre) : QMainWindow(padre) {
    setWindowTitle(QStringLiteral("Diseño de plantillas de impresión"));
    auto* barra = addToolBar(QStringLiteral("Plantillas"));
    barra->addWidget(new QLabel(QStringLiteral(" Plantilla: "), barra));
    plantillas_ = new QComboBox(barra);
    plantillas_->setMinimumWidth(320);
    barra->addWidget(plantillas_);
    // A new template (command 71) comes from the template store's form; the
    // control raises NuevoDocumento with its id, and it starts without settings.
    barra->addAction(QStringLiteral("Nueva"), this, [this] {
        // The check comes first because command 71 ends in NuevoDocumento, whose handler replaces
        // the open document.
        if (PuedeDejarPlantilla()) diseñador_->EjecutarFunción(71, QString());
    });
    diseñador_ = new telarin::DiseñadorPlantillas(this);
    diseñador_->Control().FijarCreadorDocumento(
        [] { return baseria::AbrirPorNombre(QStringLiteral("NuevoFrm")).value_or(QString()).toInt(); });
    diseñador_->Control().NuevoDocumento.Conectar(this, [this](int id) {
        // The list is refilled before findData so that the new id is in it; selecting by code does
        // not emit activated, so AbrirPlantilla is called here.
        LlenarPlantillas();
        plantillas_->setCurrentIndex(plantillas_->findData(id));
        AbrirPlantilla(id);
    });
    setCentralWidget(diseñador_);
    connect(plantillas_, &QComboBox::activated, this, [this](int i) {
        const int id = plantillas_->itemData(i).toInt();
        // Choosing the open template again does nothing, which keeps its unsaved edits from being
        // loaded over.
        if (id <= 0 || id == actual_) return;
        // Edits not saved are kept, saved or discarded as the user says.
        if (!PuedeDejarPlantilla()) {
            // The combo box has already moved, so it is put back on the template that is still
            // open.
            plantillas_->setCurrentIndex(plantillas_->findData(actual_));
            return;
        }
        AbrirPlantilla(id);
    });
    LlenarPlantillas();
    // The template the list shows is the one open.
    if (plantillas_->count() > 0) AbrirPlantilla(plantillas_->itemData(0).toInt());
    resize(1000, 720);  // with its frame, inside a 1024 x 768 screen
}

bool VentanaPlantillas::AbrirPlantilla(int id) {
    // Set before the designer opens the template, so HayCambios compares against the new id.
    actual_ = id;
    return diseñador_->Abrir(id);
}

// Loads the stored template afresh and compares both documents as XML text, so the reference is
// what is stored now, not what was first opened. Without an open template or a readable stored one
// it answers false.
bool VentanaPlantillas::HayCambios() {
    if (actual_ <= 0) return false;
    plataforma::DocumentoTexto guardado;
    telarin::EstadoPlantilla estado;
    if (telarin::CargarDocumentoImpresión(actual_, guardado, estado) != telarin::ResultadoCarga::Cargada) return false;
    return plataforma::DocumentoAXml(guardado) != plataforma::DocumentoAXml(diseñador_->Documento());
}

bool VentanaPlantillas::PuedeDejarPlantilla() {
    if (!HayCambios()) return true;
    const plataforma::Respuesta r =
        plataforma::MsgBox(QStringLiteral("La plantilla tiene cambios sin guardar. ¿Desea guardarlos?"),
                           plataforma::SíNoCancelar + plataforma::Pregunta, kNombrePrograma);
    // Yes lets the template go only if Grabar succeeds; No discards the edits, and Cancel answers
    // false like a failed save.
    if (r == plataforma::Sí) return diseñador_->Grabar();
    return r == plataforma::No;
}

void VentanaPlantillas::closeEvent(QCloseEvent* e) {
    if (PuedeDejarPlantilla()) e->accept();
    else e->ignore();
}

void VentanaPlantillas::LlenarPlantillas() {
    plantillas_->clear();
    try {
        for (auto r = comun::ConexiónCompartida()->Consultar(
                 QStringLiteral("SELECT IdImpresión, NombreImpresión FROM Impresión ORDER BY IdImpresión"));
             !r.Fin(); r.MoverSiguiente())
            plantillas_->addItem(QStringLiteral("%1 - %2").arg(r.Campo(0).Entero()).arg(r.Campo(1).Texto()),
                                 int(r.Campo(0).Entero()));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kNombrePrograma);
    }
}

std::unique_ptr<VentanaPlantillas> AbrirVentanaPlantillas() {
    if (comun::VariablesBaseria().TipoUsuario == 0) {
        plataforma::MsgBox(QStringLiteral("Sólo un administrador puede diseñar las plantillas de impresión."),
                           plataforma::Exclamación, kNombrePrograma);
        return nullptr;
    }
    return std::make_unique<VentanaPlantillas>();
}

void RegistrarAbridoresPlantillas() {
    // "Ver asiento contable" shows the entry in its window.
    baseria::InstalarVisorAsiento();
    baseria::RegistrarAbridor(QStringLiteral("DiseñadorPlantillas"), [](const QStringList&) {
        auto v = AbrirVentanaPlantillas();
        if (!v) return QStringLiteral("0");
        // The window outlives this call: release gives up the unique_ptr's ownership and
        // WA_DeleteOnClose makes Qt delete it when closed.
        v->setAttribute(Qt::WA_DeleteOnClose);
        v.release()->show();
        return QStringLiteral("1");
    });
    baseria::RegistrarAbridor(QStringLiteral("ImportarImpresión"), [](const QStringList& a) {
        bool ok = false;
        const int id = a.value(0).toInt(&ok);
        // A missing argument reads as empty text, fails toInt and answers "0", the same as an id
        // below 1.
        if (!ok || id < 1) return QStringLiteral("0");
        telarin::ImportarImpresión v;
        return QString::number(v.Importar(id));
    });
    baseria::RegistrarAbridor(QStringLiteral("ImpresiónPlantillaNómina"), [](const QStringList& a) {
        telarin::ImpresiónPlantillaNómina v;
        return v.MostrarImpresión(a.value(0));
    });
}

int IniciarProgramaPlantillas(QApplication& app) {
    RegistrarAbridoresPlantillas();
    app.setApplicationName(kNombrePrograma);
    plataforma::FijarNombreAplicación(kNombrePrograma);
    CargarTraduccionesQt(app);
    // Exit code 1 is kept for a database that could not be prepared; a login given up and a user
    // refused both end with 0.
    if (!PrepararBaseDemo()) return 1;
    PrepararTemaInicial();
    baseria::SeguridadLib seguridad;
    if (seguridad.AbrirInicioSesión(kNombrePrograma) != 1) return 0;
    auto ventana = AbrirVentanaPlantillas();
    if (!ventana) return 0;
    ventana->show();
    return app.exec();
}

}  // namespace vendora
