/*
 * Lets the user choose the customer of a document and create or edit customer and patient cards.
 * FichaPorDocumento holds the common path: a panel asks for the document number, validation finds
 * or creates the contact, its data are loaded, and saving writes them back in one transaction.
 * SubCliente and SubPaciente lay out the boxes by index and must call CrearPanel in their
 * constructors, before either Iniciar method. The nuevo_ flag links validation with leaving: a
 * contact created by this card is deleted again unless it gets saved. Forms live on the stack of
 * their static entries, which read the answer after the modal call.
 */
#include "vendora/dialogos/fichas_clientes.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/contactos/clientes_contactos.h"
#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <QPushButton>

namespace vendora {

namespace {

// The label belongs to padre through Qt, so the result can be ignored. CrearPanel does use it, to
// give the panel's title a larger font and height.
QLabel* RótuloFichaCliente(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    QFont f(QStringLiteral("Liberation Sans"), 8);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:#37474F;background:transparent"));
    baseria::UbicarTwips(l, x, y, ancho, 240);
    return l;
}

// Chooses how CajaFichaCliente sets up a box: free text, a list fed from a table, a checkbox, or a
// locked box that only shows its value.
enum ClaseCampoFicha { kTextoFicha, kListaFicha, kCasillaFicha, kFijaFicha };

// A bound box with its caption above it.
telarin::TextBox* CajaFichaCliente(QWidget* padre, const QString& columna, const QString& rótulo, double x, double y, double ancho,
                       ClaseCampoFicha clase = kTextoFicha, const QString& fuente = QString(), const QString& lista = QString(),
                       short formato = 0) {
    auto* t = new telarin::TextBox(padre);
    t->setDataField(columna);
    switch (clase) {
    // fuente and lista are used only by this kind: the table that feeds the list and the columns
    // it brings, with the value's own id first.
    case kListaFicha:
        t->setApariencia(telarin::TextBox::ComboBox);
        t->setRowSource(fuente);
        t->setListField(lista);
        t->setValidarLista(1);
        break;
    case kCasillaFicha:
        t->setApariencia(telarin::TextBox::CheckBox);
        t->setCaption(rótulo);
        break;
    case kFijaFicha: t->setLocked(true); break;
    case kTextoFicha: break;
    }
    if (formato) t->setFormatoTexto(formato);
    // y is the top of the caption and the box starts 250 twips below it. A row at 560 has its box
    // from 810 to 1140, which is why rows 600 twips apart, the next one at 1160, do not overlap.
    baseria::UbicarTwips(t, x, y + 250, ancho, 330);
    // A checkbox carries its caption itself, so a label would repeat it. It still sits 250 twips
    // lower, in line with the other boxes of its row.
    if (clase != kCasillaFicha && !rótulo.isEmpty()) RótuloFichaCliente(padre, rótulo, x, y, ancho);
    return t;
}

// The session user of the point of sale.
QString UsuarioFichaCliente() { return comun::VariablesVendora().IdUsuario; }

}  // namespace

// --- SubClienteDocumento ---

SubClienteDocumento::SubClienteDocumento(QWidget* padre) : SubFormulario(padre) {
    setWindowTitle(QStringLiteral("CLIENTE"));
    FijarTamañoTwips(7800, 1900);
    FijarFondo(Qt::white);
    CrearMarco();
    CrearBarrT(QStringLiteral("CLIENTE"), QStringLiteral("0;Salir;"), {baseria::IconoBarra::Salir});
    // Both boxes bring the same extra columns and start with IdCliente. Txt_CambioValor depends on
    // that first place to take the id from a chosen row.
    const QString más = QStringLiteral(",Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención");
    // The two boxes are bound to the same IdCliente and differ in the second column: one searches
    // by name and the other by document number. Their order fixes the indexes 0 and 1 used to keep
    // them in step.
    Txt.push_back(CajaFichaCliente(this, QStringLiteral("IdCliente"), QStringLiteral("Cliente"), 200, 560, 4400, kListaFicha,
                       QStringLiteral("ClientesConsulta"), QStringLiteral("IdCliente,Empresa") + más));
    Txt.push_back(CajaFichaCliente(this, QStringLiteral("IdCliente"), QStringLiteral("NIT O C.C."), 4700, 560, 1900, kListaFicha,
                       QStringLiteral("ClientesConsulta"), QStringLiteral("IdCliente,DocNúmero") + más));
    Cmd[0] = new QPushButton(QStringLiteral("✔"), this);
    Cmd[0]->setToolTip(QStringLiteral("Aceptar"));
    baseria::UbicarTwips(Cmd[0], 6700, 810, 900, 330);
    Cmd[1] = new QPushButton(QStringLiteral("Crear cliente"), this);
    baseria::UbicarTwips(Cmd[1], 200, 1300, 2200, 420);
    Cmd[1]->setStyleSheet(QStringLiteral("QPushButton{background:#1565C0;color:white;font-weight:bold;border-radius:3px}"));
    connect(Cmd[0], &QPushButton::clicked, this, [this] { Operación(0); });
    connect(Cmd[1], &QPushButton::clicked, this, [this] { CrearCliente(); });
    // The index is captured by value because the loop variable is gone when the signal arrives; it
    // tells the handler which box changed and so which one to fill.
    for (int i = 0; i < 2; ++i)
        connect(Txt[std::size_t(i)], &telarin::TextBox::CambioValor, this,
                [this, i](const plataforma::Valor& v) { Txt_CambioValor(i, v.Texto()); });
    baseria::OrganizarSubFormulario(*this);
    auto* teclas = new baseria::FiltroTeclas(this, [this](int t, Qt::KeyboardModifiers m) { return Tecla(t, m); });
    teclas->Vigilar(this);
}

// The customer received is already the answer, so closing without touching anything returns it.
// Both boxes look up the same id.
void SubClienteDocumento::Iniciar(const QString& idClienteAux) {
    elección_ = idClienteAux;
    cerrada_ = false;
    for (telarin::TextBox* t : Txt) t->LlenarDatos(idClienteAux, 0);
}

void SubClienteDocumento::Txt_CambioValor(int índice, const QString& valor) {
    // A choice from a box's list arrives as the whole list row ("id|name|
    // address|..."); the customer is its first field, which the caller takes
    // as the document's customer and the other box looks up.
    const QString id = comun::Campo_MT(valor, 0, QStringLiteral("|")).trimmed();
    // An emptied box does not clear the choice: the last valid customer remains the answer.
    if (id.isEmpty()) return;
    elección_ = id;
    // 1 - índice is the other box. A row "15|Empresa X|..." chosen in box 0 sets the choice to
    // "15" and makes box 1 show the document number of customer 15.
    Txt[std::size_t(1 - índice)]->LlenarDatos(id, 0);
}

// Opens the contact form by its registered name. "0" is also the answer passed for a cancelled
// opening, so that case and a discarded contact end in the same check.
void SubClienteDocumento::CrearCliente() {
    const QString r =
        baseria::AbrirOCancelar(QStringLiteral("SubContactoElectronico"), {QStringLiteral("Nuevo")}, QStringLiteral("0"));
    // Neither "0" (a discarded contact) nor an empty answer (none validated) changes the choice.
    if (r.isEmpty() || r == QLatin1String("0")) return;
    // The new contact becomes the choice and is shown in both boxes, but the form stays open: the
    // user still has to accept it.
    elección_ = r;
    for (telarin::TextBox* t : Txt) t->LlenarDatos(r, 0);
}

// The ✔ button and the toolbar's Salir both arrive here and close with the current choice. Only
// Esc changes the answer on leaving.
void SubClienteDocumento::Operación(int) { Cerrar(); }

// Returns true only for the keys it handles, so the others go on to the boxes.
bool SubClienteDocumento::Tecla(int tecla, Qt::KeyboardModifiers modificadores) {
    if (tecla == Qt::Key_Escape) {
        // Esc discards any choice made, including the customer the form was opened with, and
        // answers the fixed id "3".
        elección_ = QStringLiteral("3");
        Cerrar();
    } else if (tecla == Qt::Key_F10) {
        // Only the plus of the numeric keypad creates a customer; the one on the main keyboard can
        // still be typed in a box.
        Cerrar();
    } else if (tecla == Qt::Key_Plus && (modificadores & Qt::KeypadModifier)) {
        CrearCliente();
    } else {
        return false;
    }
    return true;
}

void SubClienteDocumento::Cerrar() {
    cerrada_ = true;
    done(0);
}

QString SubClienteDocumento::Nuevo(const QString& idClienteAux) {
    SubClienteDocumento d;
    d.Iniciar(idClienteAux);
    baseria::MostrarModal(d);
    return d.Elección();
}

// --- FichaPorDocumento ---

FichaPorDocumento::FichaPorDocumento(QWidget* padre) : SubFormulario(padre) {}

// Builds the validation panel over the card and leaves it hidden; IniciarNuevo shows it and a
// successful validation hides it again. The title spans the width less 240 twips on each side, so
// 7660 gives 7180.
QWidget* FichaPorDocumento::CrearPanel(const QString& título, double ancho, double alto) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Fondo0"));
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("#Fondo0{background:white;border:1px solid #90A4AE}"));
    baseria::UbicarTwips(panel, 120, 460, ancho, alto);
    auto* t = RótuloFichaCliente(panel, título, 240, 120, ancho - 480);
    t->setFont(QFont(QStringLiteral("Liberation Sans"), 11, QFont::Bold));
    baseria::UbicarTwips(t, 240, 120, ancho - 480, 330);
    RótuloFichaCliente(panel, QStringLiteral("Número del documento"), 240, 560, 4000);
    TxtNúmero = new telarin::TextBox(panel);
    TxtNúmero->setObjectName(QStringLiteral("TxtNumero"));
    baseria::UbicarTwips(TxtNúmero, 240, 820, 4000, 380);
    auto* validar = new QPushButton(QStringLiteral("Validar"), panel);
    baseria::UbicarTwips(validar, 4400, 820, 1200, 380);
    auto* instrucción = new QLabel(QStringLiteral("Ingrese el Número del documento y presione la tecla enter  para "
                                                  "validar o presione clic en el boton de validar"),
                                   panel);
    instrucción->setWordWrap(true);
    instrucción->setStyleSheet(QStringLiteral("color:#546E7A;background:transparent"));
    baseria::UbicarTwips(instrucción, 240, 1300, 5400, 700);
    // The box's own change and the Validar button end in the same method, so both follow the same
    // checks.
    connect(TxtNúmero, &telarin::TextBox::CambioValor, this,
            [this](const plataforma::Valor& v) { TxtNúmero_CambioValor(v.Texto()); });
    connect(validar, &QPushButton::clicked, this, [this] { TxtNúmero_CambioValor(TxtNúmero->Text().Texto()); });
    // Fondo[0] is used without a check by both Iniciar methods, and SubCliente hangs its fixed
    // buttons from it, so this assignment has to come before them.
    Fondo = {panel};
    panel->hide();
    return panel;
}

// isVisibleTo asks whether the panel would be seen once the form is shown, so it is already true
// after IniciarNuevo, before the form itself appears on screen.
bool FichaPorDocumento::PanelVisible() const { return !Fondo.empty() && Fondo[0]->isVisibleTo(this); }

// Starts with no contact and an empty answer. The panel is raised above the boxes so that the
// document number is asked before the card can be filled in.
void FichaPorDocumento::IniciarNuevo() {
    idContacto_.clear();
    resultado_.clear();
    nuevo_ = false;
    cerrada_ = false;
    Fondo[0]->show();
    Fondo[0]->raise();
    TxtNúmero->setFocus();
}

// Opens the card directly on a known contact, without the panel. nuevo_ is false, so leaving never
// deletes this contact.
void FichaPorDocumento::IniciarModificar(const QString& idContacto) {
    idContacto_ = idContacto;
    resultado_ = idContacto;
    nuevo_ = false;
    cerrada_ = false;
    Fondo[0]->hide();
    Cargar();
}

// A customer has the same id in Contactos and in Clientes, so one id loads both groups of boxes. A
// card that leaves TxtCliente empty, as SubPaciente does, skips the second table.
void FichaPorDocumento::Cargar() {
    baseria::LlenarCampos(*this, QStringLiteral("Contactos"), QStringLiteral("IdContacto"), idContacto_);
    if (!TxtCliente.empty())
        baseria::LlenarCamposClientesProveedor(TxtCliente, QStringLiteral("Clientes"), QStringLiteral("IdCliente"),
                                               idContacto_);
}

// Takes the typed number to a contact and opens the card on it. Once the panel is hidden the
// method does nothing, so a late change of the number box cannot replace the contact already
// loaded.
void FichaPorDocumento::TxtNúmero_CambioValor(const QString& número) {
    if (!PanelVisible()) return;
    const auto c = baseria::ValidarDocumentoContacto(número, baseria::kAvisoClienteExiste, false, UsuarioFichaCliente());
    // With no contact returned, the panel stays and the focus goes back to the number for another
    // try; neither the id nor the answer has changed yet.
    if (!c) {
        TxtNúmero->setFocus();
        return;
    }
    idContacto_ = c->id;
    resultado_ = c->id;
    // Remembers whether validation has just created the contact, which decides if leaving has to
    // delete it.
    nuevo_ = c->nuevo;
    Fondo[0]->hide();
    // Runs before Cargar, which reads the Clientes row of this same id.
    baseria::ValidarCliente(idContacto_, UsuarioFichaCliente());
    Cargar();
    // Called after Cargar because SubPaciente uses it to put contract data over the loaded boxes;
    // loading afterwards would overwrite them. The argument is true for a contact that already
    // existed.
    ContactoElegido(!c->nuevo);
    if (Txt.size() > 1) Txt[1]->setFocus();
}

// 0 leaves without saving and answers "0"; 1 checks, writes and answers the contact's id. Other
// indexes are ignored.
void FichaPorDocumento::Operación(int índice) {
    if (índice == 0) {
        // If the contact created by this card cannot be deleted, the card stays open with nuevo_
        // still set, so leaving again retries the deletion. For an existing contact the deletion
        // is not attempted.
        if (nuevo_ && !baseria::BorrarContactoCreado(idContacto_)) return;
        nuevo_ = false;
        Cerrar(QStringLiteral("0"));
        return;
    }
    if (índice != 1) return;
    // Without a usable id, as when Grabar is pressed with the panel still up, there is no row to
    // update and the card closes with an empty answer.
    const auto id = baseria::IdContactoVálido(idContacto_);
    if (!id) {
        Cerrar(QString());  // nothing validated: nothing to write
        return;
    }
    if (const std::optional<QString> rechazo = baseria::NombreContactoInválido(Txt)) {
        plataforma::MsgBox(*rechazo, plataforma::Crítico, QStringLiteral("Contacto"));
        return;  // the card stays with what was typed
    }
    try {
        // Both tables are written in one transaction: if the write to Clientes fails, the one to
        // Contactos is undone too and the card is not left half saved.
        plataforma::EnTransacción(*comun::ConexiónCompartida(), [&] {
            baseria::EscribirCambios(Txt, QStringLiteral("Contactos"), QStringLiteral("IdContacto"), *id);
            if (!TxtCliente.empty())
                baseria::EscribirCambios(TxtCliente, QStringLiteral("Clientes"), QStringLiteral("IdCliente"), *id);
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        // After a database error the card remains open with the typed data. nuevo_ has not been
        // cleared, so leaving now still removes a contact created here.
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Contacto"));
        return;
    }
    // From here on the contact belongs to the database and leaving must not delete it, so the flag
    // is cleared only after the transaction has succeeded.
    nuevo_ = false;
    Cerrar(idContacto_);
}

// Single way out of the card. cerrada_ lets the static entries tell a close made here from a
// window closed by other means.
void FichaPorDocumento::Cerrar(const QString& resultado) {
    resultado_ = resultado;
    cerrada_ = true;
    done(0);
}

// --- SubCliente ---

SubCliente::SubCliente(QWidget* padre) : FichaPorDocumento(padre) {
    setWindowTitle(QStringLiteral("CLIENTE"));
    FijarTamañoTwips(7900, 4900);
    FijarFondo(QColor(0xF4, 0xF6, 0xF8));
    CrearMarco();
    CrearBarrT(QStringLiteral("CLIENTE"), QStringLiteral("0|0;Salir sin grabar|Grabar cambios y salir;|"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar});
    // Columns are 2400 wide with a gap of 160, so each starts 2560 after the previous one: 240,
    // 2800 and 5360. A box over two columns measures 2 * 2400 + 160 = 4960.
    const double c0 = 240, c1 = 2800, c2 = 5360, a = 2400;
    // The places are reserved first because the boxes are created in screen order, not in index
    // order. Other methods use fixed indexes, such as 1 for the name and 8 for the contact person.
    Txt.assign(10, nullptr);
    Txt[0] = CajaFichaCliente(this, QStringLiteral("DocNúmero"), QStringLiteral("N.I.T. o Cedula"), c0, 560, a);
    Txt[1] = CajaFichaCliente(this, QStringLiteral("Empresa"), QStringLiteral("Nombre del cliente  o  la empresa "), c1, 560, 2 * a + 160);
    Txt[8] = CajaFichaCliente(this, QStringLiteral("NombreContacto"), QStringLiteral("Nombre del contacto"), c0, 1160, 2 * a + 160);
    Txt[9] = CajaFichaCliente(this, QStringLiteral("CargoContacto"), QStringLiteral("Cargo"), c2, 1160, a);
    // Fills Txt[2] to Txt[4] with Teléfono1 to Teléfono3, one per column.
    for (int i = 0; i < 3; ++i) {
        Txt[std::size_t(2 + i)] = CajaFichaCliente(this, QStringLiteral("Teléfono%1").arg(i + 1), QStringLiteral("Teléfono %1").arg(i + 1),
                                       c0 + i * 2560, 1760, a, kTextoFicha, {}, {}, 17);
        Txt[std::size_t(2 + i)]->setAlignment(telarin::TextBox::Centro);
    }
    Txt[5] = CajaFichaCliente(this, QStringLiteral("Dirección"), QStringLiteral("Dirección"), c0, 2360, 2 * a + 160);
    Txt[7] = CajaFichaCliente(this, QStringLiteral("FechaNacimiento"), QStringLiteral("Fecha de nacimiento"), c2, 2360, a, kTextoFicha, {},
                  {}, 26);
    Txt[6] = CajaFichaCliente(this, QStringLiteral("CorreoElectronico"), QStringLiteral("Correo electrónico"), c0, 2960, 2 * a + 160);
    auto* fondo = new QWidget(this);
    fondo->setObjectName(QStringLiteral("FondoCliente"));
    fondo->setStyleSheet(QStringLiteral("#FondoCliente{background:#E3EDF7;border:1px solid #B0C4DE}"));
    fondo->setAttribute(Qt::WA_StyledBackground);
    baseria::UbicarTwips(fondo, 120, 3560, 7660, 1260);
    // These boxes are kept apart from Txt because they are loaded from and written to Clientes,
    // not Contactos. They are children of fondo, so their coordinates start at its corner.
    TxtCliente.assign(6, nullptr);
    TxtCliente[0] = CajaFichaCliente(fondo, QStringLiteral("ValorCupo"), QStringLiteral("Valor cupo"), 120, 60, 1500, kTextoFicha, {}, {}, 7);
    TxtCliente[0]->setAlignment(telarin::TextBox::Derecho);
    TxtCliente[1] = CajaFichaCliente(fondo, QStringLiteral("DíasFactura"), QStringLiteral("Plazo"), 1720, 60, 700);
    TxtCliente[1]->setAlignment(telarin::TextBox::Derecho);
    TxtCliente[2] = CajaFichaCliente(fondo, QStringLiteral("IdRetención"), QStringLiteral("Retención"), 2520, 60, 1900, kListaFicha,
                         QStringLiteral("ConfTablaRetenciones"), QStringLiteral("IdRetención,NombreRetención"));
    TxtCliente[3] = CajaFichaCliente(fondo, QStringLiteral("AplicaRetención"), QStringLiteral("Aplica retención"), 2520, 560, 1900,
                         kCasillaFicha);
    TxtCliente[4] = CajaFichaCliente(fondo, QStringLiteral("IdVendedor"), QStringLiteral("Asesor"), 4520, 60, 1500, kListaFicha,
                         QStringLiteral("Empleados"), QStringLiteral("IdEmpleado,NombreEmpleado"));
    TxtCliente[5] = CajaFichaCliente(fondo, QStringLiteral("ListaPrecio"), QStringLiteral("Lista de precios"), 6120, 60, 1420, kListaFicha,
                         QStringLiteral("ClientesListaPrecio"), QStringLiteral("Id,NombreLista"));
    CrearPanel(QStringLiteral("Validación del Cliente"), 7660, 3000);
    const char* fijos[] = {"General", "Especial"};
    // The buttons are children of the panel, so they are seen only while a document is being asked
    // for and not when a card is modified.
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(fijos[i]), Fondo[0]);
        b->setStyleSheet(QStringLiteral("QPushButton{background:#37474F;color:white;font:bold 12pt 'Liberation Sans';"
                                        "border-radius:4px}"));
        baseria::UbicarTwips(b, 5900, 560 + i * 1100, 1600, 900);
        // General answers customer 2 and Especial customer 69. These ids are fixed in the code, so
        // those records have to exist with these numbers.
        const int id = i == 0 ? 2 : 69;
        connect(b, &QPushButton::clicked, this, [this, id] { Fijo(id); });
        CmdFijo[std::size_t(i)] = b;
    }
    // Keeps the contact person's name equal to the customer's; see Txt_CambioValor.
    connect(Txt[1], &telarin::TextBox::CambioValor, this, [this](const plataforma::Valor&) { Txt_CambioValor(1); });
    baseria::OrganizarSubFormulario(*this);
    auto* teclas = new baseria::FiltroTeclas(this, [this](int t, Qt::KeyboardModifiers) { return Tecla(t); });
    teclas->Vigilar(this);
}

// Replaces whatever box 8 held, even a different contact name, each time the name box reports a
// change. Other indexes are ignored.
void SubCliente::Txt_CambioValor(int índice) {
    // The name of the customer is also its contact person's, written with the next save.
    if (índice == 1) Txt[8]->LlenarDatos(Txt[1]->Text(), 0, 1);
}

// Answers a fixed customer without validating or saving. The panel is still up at this point, so
// no contact has been created and there is nothing to delete.
void SubCliente::Fijo(int idCliente) { Cerrar(QString::number(idCliente)); }

// Esc and F10 go through Operación like the toolbar, so they follow the same deletion and checks
// before closing.
bool SubCliente::Tecla(int tecla) {
    if (tecla == Qt::Key_Escape) Operación(0);
    else if (tecla == Qt::Key_F10) Operación(1);
    else return false;
    return true;
}

// Creates a card and returns the contact's id, "0" when left, or an empty text when saved with
// nothing validated.
QString SubCliente::Nuevo() {
    SubCliente f;
    f.IniciarNuevo();
    baseria::MostrarModal(f);
    // A window closed without passing through Cerrar is treated as leaving, so a contact created
    // by the validation is deleted and the answer becomes "0".
    if (!f.Cerrada()) f.Operación(0);
    return f.Resultado();
}

// Leaving without saving answers "0", not the id received, so the caller can tell that nothing was
// written.
QString SubCliente::Modificar(const QString& id) {
    SubCliente f;
    f.IniciarModificar(id);
    baseria::MostrarModal(f);
    if (!f.Cerrada()) f.Operación(0);
    return f.Resultado();
}

// --- SubPaciente ---

SubPaciente::SubPaciente(QWidget* padre) : FichaPorDocumento(padre) {
    setWindowTitle(QStringLiteral("PACIENTE"));
    FijarTamañoTwips(10500, 5000);
    FijarFondo(QColor(0xF4, 0xF6, 0xF8));
    CrearMarco();
    CrearBarrT(QStringLiteral("PACIENTE"), QStringLiteral("0|0;Salir sin grabar|Grabar cambios y salir;|"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar});
    // One place for each of the 25 boxes, all filled below by index. The indexes follow neither
    // the screen nor the tab order: 23 and 24 are in the first row.
    Txt.assign(25, nullptr);
    const double a = 2400;
    // Column and row to twips: x(3) is 240 + 3 * 2560 = 7920 and y(6) is 560 + 6 * 600 = 4160. The
    // last row therefore ends at 4740, inside the form's height of 5000.
    auto x = [](int c) { return 240.0 + c * 2560; };
    auto y = [](int f) { return 560.0 + f * 600; };
    // Locked, since the document number identifies the contact and is settled in the validation
    // panel.
    Txt[0] = CajaFichaCliente(this, QStringLiteral("DocNúmero"), QStringLiteral("Documento Número"), x(0), y(0), a, kFijaFicha);
    Txt[23] = CajaFichaCliente(this, QStringLiteral("IdTipoDocumento"), QStringLiteral("Tipo de documento"), x(1), y(0), a, kListaFicha,
                   QStringLiteral("ConfTipoDocumento"), QStringLiteral("Id,TipoDocumento,SwEmpresa,SwDigito"));
    Txt[1] = CajaFichaCliente(this, QStringLiteral("LugarDocumento"), QStringLiteral("Lugar del documento"), x(2), y(0), a);
    // Sexo and RH share the fourth column: 1150 each with a gap of 100 add up to its width of
    // 2400.
    Txt[24] = CajaFichaCliente(this, QStringLiteral("Sexo"), QStringLiteral("Sexo"), x(3), y(0), 1150);
    Txt[7] = CajaFichaCliente(this, QStringLiteral("TipoSangre"), QStringLiteral("RH"), x(3) + 1250, y(0), 1150);
    // For a patient the column Empresa holds the first name alone, while SubCliente shows the same
    // column as the full name of the customer.
    Txt[2] = CajaFichaCliente(this, QStringLiteral("Empresa"), QStringLiteral("Primer nombre"), x(0), y(1), a);
    Txt[3] = CajaFichaCliente(this, QStringLiteral("Nombres"), QStringLiteral("Segundo nombre"), x(1), y(1), a);
    Txt[4] = CajaFichaCliente(this, QStringLiteral("PrimerApellido"), QStringLiteral("Primer apellido"), x(2), y(1), a);
    Txt[5] = CajaFichaCliente(this, QStringLiteral("SegundoApellido"), QStringLiteral("Segundo apellido"), x(3), y(1), a);
    Txt[6] = CajaFichaCliente(this, QStringLiteral("EstadoCivil"), QStringLiteral("Estado civil"), x(0), y(2), a);
    Txt[8] = CajaFichaCliente(this, QStringLiteral("FechaNacimiento"), QStringLiteral("Nacimiento"), x(1), y(2), 1500, kTextoFicha,
                  {}, {}, 26);
    // Bound to the same date as Txt[8] but locked and with another format, it shows the age
    // instead of the date.
    Txt[9] = CajaFichaCliente(this, QStringLiteral("FechaNacimiento"), QStringLiteral("Edad"), x(1) + 1600, y(2), 800, kFijaFicha, {}, {},
                  38);
    Txt[10] = CajaFichaCliente(this, QStringLiteral("LugarNacimiento"), QStringLiteral("Lugar de nacimiento"), x(2), y(2), a);
    Txt[17] = CajaFichaCliente(this, QStringLiteral("CargoContacto"), QStringLiteral("Ocupacion"), x(3), y(2), a);
    Txt[11] = CajaFichaCliente(this, QStringLiteral("Teléfono1"), QStringLiteral("Teléfono 1"), x(0), y(3), a);
    Txt[12] = CajaFichaCliente(this, QStringLiteral("Teléfono2"), QStringLiteral("Celular"), x(1), y(3), a);
    Txt[13] = CajaFichaCliente(this, QStringLiteral("IdDepartamento"), QStringLiteral("Departamento"), x(2), y(3), a, kListaFicha,
                   QStringLiteral("ConfDepartamentos"), QStringLiteral("Id,Departamento,Codigo"));
    Txt[14] = CajaFichaCliente(this, QStringLiteral("IdCiudad"), QStringLiteral("Ciudad"), x(3), y(3), a, kListaFicha,
                   QStringLiteral("Conf_Ciudades_Consulta"), QStringLiteral("Id,Municipio"));
    Txt[15] = CajaFichaCliente(this, QStringLiteral("Dirección"), QStringLiteral("Dirección"), x(0), y(4), 2 * a + 160, kTextoFicha, {}, {},
                   60);
    Txt[16] = CajaFichaCliente(this, QStringLiteral("CorreoElectronico"), QStringLiteral("Correo electrónico"), x(2), y(4), 2 * a + 160);
    Txt[18] = CajaFichaCliente(this, QStringLiteral("ARL"), QStringLiteral("ARL"), x(0), y(5), a);
    Txt[19] = CajaFichaCliente(this, QStringLiteral("EPS"), QStringLiteral("EPS"), x(1), y(5), a);
    Txt[20] = CajaFichaCliente(this, QStringLiteral("Referencia1"), QStringLiteral("Contacto"), x(0), y(6), 2 * a + 160);
    Txt[21] = CajaFichaCliente(this, QStringLiteral("TeléfonoR1"), QStringLiteral("Teléfono"), x(2), y(6), a);
    Txt[22] = CajaFichaCliente(this, QStringLiteral("RelaciónR1"), QStringLiteral("Relacion"), x(3), y(6), a);
    // The validation panel covers the whole card.
    CrearPanel(QStringLiteral("Validación del documento"), 10260, 4440);
    connect(Txt[8], &telarin::TextBox::CambioValor, this, [this](const plataforma::Valor&) { Txt_CambioValor(8); });
    baseria::OrganizarSubFormulario(*this);
}

// Copies the birth date to the age box, which would otherwise keep the age of the previous date
// until the next load.
void SubPaciente::Txt_CambioValor(int índice) {
    if (índice == 8) Txt[9]->LlenarDatos(Txt[8]->Text(), 0);
}

// Completes the card of an existing contact with data of its employment contract, found with the
// contact's id as IdEmpleado. A contact just created is skipped.
void SubPaciente::ContactoElegido(bool existía) {
    if (!existía) return;
    // The active employment contract shows its occupational-risk insurer and
    // health insurer; they are written only when the user saves the card.
    const QString contrato = comun::BuscarCampo(QStringLiteral("IdContrato"), QStringLiteral("ContratosConsulta"),
                                                QStringLiteral("IdEstado = 0 AND IdEmpleado = ?"),
                                                {baseria::IdContactoVálido(idContacto_).value_or(0)});
    // An empty or non-numeric answer converts to 0, so not finding a contract also ends here and
    // the boxes keep what Cargar put in them.
    if (contrato.toLongLong() <= 0) return;
    const QString valores = comun::BuscarCampos(QStringLiteral("RiesgosProfesionales, Salud"),
                                                QStringLiteral("ContratoTrabajos"), QStringLiteral("IdContrato = ?"),
                                                {contrato.toLongLong()});
    // "-1" is the answer when the contract's row gives no values; without this check it would be
    // shown as the name of an insurer.
    if (valores == QLatin1String("-1")) return;
    // The two values arrive joined as "A|B", in the order of the query: A goes to ARL and B to
    // EPS, in place of what the contact had stored.
    Txt[18]->setText(comun::Campo_MT(valores, 0, QStringLiteral("|")));
    Txt[19]->setText(comun::Campo_MT(valores, 1, QStringLiteral("|")));
}

// Same course as SubCliente::Nuevo: a window closed by other means also goes through the leaving
// path, so a created contact is not left behind.
QString SubPaciente::Nuevo() {
    SubPaciente f;
    f.IniciarNuevo();
    baseria::MostrarModal(f);
    if (!f.Cerrada()) f.Operación(0);
    return f.Resultado();
}

// Has no answer, so it does not look at how the card was closed: nuevo_ stays false for an
// existing contact and there is nothing to delete.
void SubPaciente::Modificar(const QString& id) {
    SubPaciente f;
    f.IniciarModificar(id);
    baseria::MostrarModal(f);
}

// Registers the forms by name. For the two cards, a first argument "Modificar", in any letter
// case, edits the contact whose id is the second; anything else, or no argument at all, starts a
// new card.
void RegistrarFichasClientes() {
    baseria::RegistrarAbridor(QStringLiteral("SubClienteDocumento"),
                              [](const QStringList& a) { return SubClienteDocumento::Nuevo(a.value(0)); });
    baseria::RegistrarAbridor(QStringLiteral("SubCliente"), [](const QStringList& a) {
        if (a.value(0).compare(QLatin1String("Modificar"), Qt::CaseInsensitive) == 0) return SubCliente::Modificar(a.value(1));
        return SubCliente::Nuevo();
    });
    baseria::RegistrarAbridor(QStringLiteral("SubPaciente"), [](const QStringList& a) {
        if (a.value(0).compare(QLatin1String("Modificar"), Qt::CaseInsensitive) == 0) {
            // Modifying a patient answers an empty text, unlike SubCliente, which returns the id
            // or "0".
            SubPaciente::Modificar(a.value(1));
            return QString();
        }
        return SubPaciente::Nuevo();
    });
}

}  // namespace vendora
