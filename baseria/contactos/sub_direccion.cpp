/*
 * Lets the user edit one address in a modal dialog and hands the result back as a string.
 * Modificar runs the whole exchange: Iniciar seeds both the box and resultado_, the modal loop
 * runs, and Resultado is read after it ends. The button copies the box into resultado_ before
 * closing, while Escape closes without touching it.
 */
#include "baseria/contactos/sub_direccion.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <QPushButton>

namespace baseria {

SubDireccion::SubDireccion(QWidget* padre) : SubFormulario(padre) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    FijarTamañoTwips(6200, 900);
    FijarFondo(QColor(224, 224, 224));
    CrearMarco();
    Marco->setBorderColor(QColor(192, 192, 192));
    UbicarTwips(Marco, 0, 0, 6200, 900);
    auto* rótulo = new QLabel(QStringLiteral("Número"), this);
    QFont f(QStringLiteral("Liberation Sans"), 8);
    f.setBold(true);
    rótulo->setFont(f);
    rótulo->setStyleSheet(QStringLiteral("color:#37474F;background:transparent"));
    UbicarTwips(rótulo, 120, 30, 3525, 200);
    telarin::TextBox* t = CrearTxt(QStringLiteral("Dirección"), 120, 240, 4600, 330);
    t->setFormatoTexto(60);
    Boton20141 = new QPushButton(QStringLiteral("Cerrar"), this);
    UbicarTwips(Boton20141, 4860, 220, 1200, 375);
    connect(Boton20141, &QPushButton::clicked, this, [this] { Boton20141_Click(); });
    OrganizarSubFormulario(*this);
    auto* teclas = new FiltroTeclas(this, [this](int k, Qt::KeyboardModifiers) { return Tecla(k); });
    teclas->Vigilar(this);
}

void SubDireccion::Iniciar(const QString& dirección) {
    resultado_ = dirección;
    cerrada_ = false;
    // Txt[0] is the address box, the single text box the constructor creates.
    Txt[0]->setText(dirección);
}

void SubDireccion::Boton20141_Click() {
    resultado_ = Txt[0]->Text().Texto();
    Cerrar();
}

bool SubDireccion::Tecla(int tecla) {
    if (tecla != Qt::Key_Escape) return false;
    Cerrar();
    return true;
}

void SubDireccion::Cerrar() {
    cerrada_ = true;
    // Both ways of closing end with the same code 0, so the dialog's result cannot tell them
    // apart; the answer travels in resultado_.
    done(0);
}

QString SubDireccion::Modificar(const QString& dirección) {
    SubDireccion d;
    d.Iniciar(dirección);
    MostrarModal(d);
    // The text is returned by value, so it outlives the local dialog.
    return d.Resultado();
}

void RegistrarSubDireccion() {
    // value(0) gives an empty address when the opener is called without arguments.
    RegistrarAbridor(QStringLiteral("SubDireccionContacto"),
                     [](const QStringList& a) { return SubDireccion::Modificar(a.value(0)); });
}

}  // namespace baseria
