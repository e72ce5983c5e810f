/*
 * Lets the user choose the images folder and keeps it as a setting. Modificar fills the text box,
 * lays the window out and shows it; Cmd_Click puts a picked folder in the box, and button 1 writes
 * the box's text to the setting. Loading and storing use the same application name, section and
 * key, so a stored folder is the one found next time.
 */
#include "baseria/herramientas/explorador_imagenes.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/bdatos_funciones.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "telarin/botones/boton2014.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>

namespace baseria {

namespace {
const QString kVariablesExploradorImágenes = QStringLiteral("Variables");
const QString kClaveExploradorImágenes = QStringLiteral("CarpetaImagenes");
}  // namespace

// The two names are joined without a separator: "Ventas" and "Empresa1" give "VentasEmpresa1".
// Each database therefore has its own folder under the same program.
QString AplicaciónImagenes() {
    const comun::VariablesSesión& v = comun::VariablesBaseria();
    return v.NombreAplicación + v.Catalogo;
}

ExploradorImagenes::ExploradorImagenes(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(6000, 1900);
    CrearMarco();
    CrearBarrT(QStringLiteral("CARPETA DE IMÁGENES"), QStringLiteral("|0;Cancelar cambios|;|"),
               {IconoBarra::Salir, IconoBarra::Grabar});
    auto* lbl = new QLabel(QStringLiteral("Carpeta de almacenamiento de las imagenes"), this);
    UbicarTwips(lbl, 240, 620, 5400, 300);
    // This is Txt[0], which loading, picking and storing all use. It is bound to no column, since
    // the folder is a setting and not a table field.
    CrearTxt(QString(), 240, 1000, 4200, 345);
    Cmd = new telarin::Boton2014(this);
    Cmd->setObjectName(QStringLiteral("Cmd"));
    Cmd->setCaption(QStringLiteral("Buscar..."));
    UbicarTwips(Cmd, 4560, 990, 1200, 375);
    QObject::connect(Cmd, &telarin::Boton2014::Click, this, [this] { Cmd_Click(); });
}

void ExploradorImagenes::Cargar() {
    Txt[0]->setText(plataforma::Valor(plataforma::LeerAjuste(AplicaciónImagenes(), kVariablesExploradorImágenes, kClaveExploradorImágenes,
                                                             comun::VariablesBaseria().CarpetaImagenes)));
}

void ExploradorImagenes::Modificar() {
    Cargar();
    OrganizarSubFormulario(*this);
    MostrarModal(*this);
}

void ExploradorImagenes::Cmd_Click() {
    const QString carpeta = comun::Buscar_Carpeta(QStringLiteral(" ... Seleccione una carpeta "));
    if (carpeta.isEmpty()) return;
    Txt[0]->setText(plataforma::Valor(carpeta));
    comun::VariablesBaseria().CarpetaImagenes = carpeta;
}

void ExploradorImagenes::Operación(int índice) {
    if (índice == 0) {
        done(0);
    } else if (índice == 1) {
        // What gets stored is the text in the box, not the session's CarpetaImagenes. Indices
        // other than 0 and 1 leave the window open.
        plataforma::GuardarAjuste(AplicaciónImagenes(), kVariablesExploradorImágenes, kClaveExploradorImágenes, Txt[0]->Text().Texto());
        done(1);
    }
}

}  // namespace baseria
