/*
 * Edits one row of PicoPlaca, either an existing one or one inserted just before the window shows.
 * Both ways in set nuevo_ and id_ first, then load the fields, lay the window out and show it.
 * Operación relies on those two members: id_ is the row it saves or deletes, and nuevo_ tells
 * whether leaving has to remove it.
 */
#include "baseria/formularios/sub_pico_placa.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>

namespace baseria {

namespace {
const QString kTabla = QStringLiteral("PicoPlaca");
const QString kClave = QStringLiteral("Id");
}  // namespace

SubPicoPlaca::SubPicoPlaca(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(3915, 1665);
    CrearMarco();
    CrearBarrT(QStringLiteral("PICO Y PLACA"), QStringLiteral("0|0;Salir sin grabar|Grabar;|"),
               {IconoBarra::Salir, IconoBarra::Grabar});
    auto* fecha = new QLabel(QStringLiteral("Fecha"), this);
    UbicarTwips(fecha, 240, 640, 900, 300);
    // The first argument is the DataField, the column this box edits, so it has to match a column
    // name of PicoPlaca.
    telarin::TextBox* t0 = CrearTxt(QStringLiteral("Fecha"), 1200, 600, 2400, 330);
    t0->setFormatoTexto(26);
    t0->setToolTip(QStringLiteral("Fecha del día de pico y placa"));
    auto* dígito = new QLabel(QStringLiteral("Digito"), this);
    UbicarTwips(dígito, 240, 1080, 900, 300);
    telarin::TextBox* t1 = CrearTxt(QStringLiteral("DigitoPlaca"), 1200, 1040, 2400, 330);
    t1->setAlignment(telarin::TextBox::Derecho);
    t1->setToolTip(QStringLiteral("Digito de la placa para e que aplica el pico y placa"));
}

QString SubPicoPlaca::Nuevo() {
    nuevo_ = 1;
    // The new row's own id, so that a failed insert never leads to editing or
    // deleting an older row.
    try {
        // Inserting first gives the new day an Id, so loading and saving work exactly as they do
        // for an existing row.
        id_ = comun::ConexiónCompartida()
                  ->InsertarDevolviendoId(QStringLiteral("INSERT INTO PicoPlaca (IdUsuario) VALUES (?)"),
                                          {comun::VariablesBaseria().IdUsuario}, kClave)
                  .Texto();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::SóloAceptar);
        // With no row to edit, "0" is returned before anything is loaded or shown.
        id_ = QStringLiteral("0");
        return id_;
    }
    LlenarCampos(*this, kTabla, kClave, id_);
    OrganizarSubFormulario(*this);
    MostrarModal(*this);
    // Read after the window has closed: Operación may have set it to "0" meanwhile.
    return id_;
}

void SubPicoPlaca::Modificar(const QString& id) {
    nuevo_ = 0;
    id_ = id;
    LlenarCampos(*this, kTabla, kClave, id_);
    OrganizarSubFormulario(*this);
    MostrarModal(*this);
}

void SubPicoPlaca::Operación(int índice) {
    if (índice == 0) {
        // Only a row inserted by Nuevo is deleted; leaving the edit of an existing day keeps its
        // row.
        if (nuevo_ == 1) {
            comun::EjecutarSQL(QStringLiteral("DELETE FROM PicoPlaca WHERE Id = ?"), {id_});
            id_ = QStringLiteral("0");
        }
    } else if (índice == 1) {
        GrabarDatosSubFormulario(*this, kTabla, kClave, id_);
    }
    done(índice == 1 ? 1 : 0);
}

}  // namespace baseria
