/*
 * Runs a modal form that creates or edits a waiter: a row of Contactos plus the login account in
 * Usuarios that shares its id. A new waiter starts on a panel that asks for the document number;
 * once that yields a contact, the second panel is loaded and shown, while editing goes straight to
 * the second panel. The id, the new-contact flag, the missing-account flag and the login-changed
 * flag carry the state between the handlers and decide what a save writes and what leaving undoes.
 * Saving checks the login and password first and then writes both tables in one transaction.
 * Leaving deletes a contact created by this opening and answers "0".
 */
#include "baseria/empleados/sub_p_venta_mesero.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/contactos/clientes_contactos.h"
#include "baseria/empleados/clave_administrador.h"
#include "baseria/empleados/sub_empleado.h"
#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "baseria/sesion/claves.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/textbox/textbox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace baseria {

namespace {

// How Construir sets up a box: the lista and libre kinds both become combo boxes and differ only
// in ValidarLista (1 against 0), casilla becomes a check box with its own caption, and fija is
// locked against typing.
enum ClaseMesero { kTextoMesero, kListaMesero, kLibreMesero, kCasillaMesero, kFijaMesero };

// One box of the contact panel. The índice is its subscript in Txt and must be unique and below
// the 27 that Construir reserves; fuente and lista are read only for the two combo kinds, and
// formato 0 sets no format. Two entries may share a column: boxes 7 and 8 both read
// FechaNacimiento, one shown as the date and the other, locked, as the age.
struct CampoMesero {
    int índice;
    const char* columna;
    ClaseMesero clase;
    const char* fuente;
    const char* lista;
    const char* rótulo;
    short formato;
    int fila, columnaGrid, ancho;
};

// clang-format off
const CampoMesero kCamposMesero[] = {
    {0, "DocNúmero", kTextoMesero, "", "", "Documento Número", 0, 0, 0, 1},
    {23, "SWEmpleado", kFijaMesero, "", "", "", 0, 0, 0, 1},
    {1, "LugarDocumento", kLibreMesero, "Contactos", "LugarDocumento,LugarDocumento", "Lugar del documento", 0, 0, 1, 1},
    {5, "EstadoCivil", kLibreMesero, "Contactos", "EstadoCivil,EstadoCivil", "Estado Civil", 0, 0, 2, 1},
    {6, "TipoSangre", kTextoMesero, "", "", "RH", 0, 0, 3, 1},
    {24, "Empresa", kTextoMesero, "", "", "Primer nombre", 0, 1, 0, 1},
    {2, "Nombres", kTextoMesero, "", "", "Segundo nombre", 0, 1, 1, 1},
    {3, "PrimerApellido", kTextoMesero, "", "", "Primer apellido", 0, 1, 2, 1},
    {4, "SegundoApellido", kTextoMesero, "", "", "Segundo apellido", 0, 1, 3, 1},
    {7, "FechaNacimiento", kTextoMesero, "", "", "Fecha Nacimiento", 26, 2, 0, 1},
    {8, "FechaNacimiento", kFijaMesero, "", "", "Edad", 38, 2, 1, 1},
    {9, "LugarNacimiento", kLibreMesero, "Contactos", "LugarNacimiento,LugarNacimiento", "Lugar de nacimiento", 0, 2, 2, 1},
    {13, "Zona", kTextoMesero, "", "", "Zona", 0, 2, 3, 1},
    {10, "Dirección", kTextoMesero, "", "", "Dirección residencia", 0, 3, 0, 2},
    {25, "IdDepartamento", kListaMesero, "ConfDepartamentos", "Id,Departamento,Codigo", "Departamento", 0, 3, 2, 1},
    {11, "IdCiudad", kListaMesero, "Conf_Ciudades_Consulta", "Id,Municipio", "Ciudad ", 0, 3, 3, 1},
    {12, "Barrio", kLibreMesero, "Contactos", "Barrio,Barrio", "Barrio", 0, 4, 0, 1},
    {14, "Teléfono1", kTextoMesero, "", "", "Teléfono 1", 17, 4, 1, 1},
    {15, "Teléfono2", kTextoMesero, "", "", "Teléfono 2", 17, 4, 2, 1},
    {16, "Teléfono3", kTextoMesero, "", "", "Teléfono 3", 17, 4, 3, 1},
    {17, "CorreoElectronico", kTextoMesero, "", "", "E-Mail", 0, 5, 0, 1},
    {19, "IdBancoCuenta", kListaMesero, "LST_Bancos", "Id,NombreBanco", "Banco", 0, 5, 1, 1},
    {20, "IdTipoCuenta", kListaMesero, "LST_BancosTipoCuentas", "Id,TipoCuenta", "Tipo de cuenta", 0, 5, 2, 1},
    {21, "CuentaNúmero", kTextoMesero, "", "", "Cuenta Número", 0, 5, 3, 1},
    {22, "NombreCuenta", kTextoMesero, "", "", "Nombre de la cuenta", 0, 6, 0, 2},
    {26, "SwMécanico", kCasillaMesero, "", "", "Mecánico", 0, 6, 2, 1},
    {18, "SwConductor", kCasillaMesero, "", "", "Conductor", 0, 6, 3, 1},
};
// clang-format on

constexpr double kIzqMesero = 200, kColMesero = 2560, kArrMesero = 200, kFilaMesero = 600, kCajaMesero = 300;
// Works out at 10480 by 6000 twips: four columns of 2560 with the margins, and nine rows (0 to 8)
// of 600. Row 8 holds the passwords, so a further row needs a larger factor here.
constexpr double kAnchoPanelMesero = 4 * kColMesero + 2 * kIzqMesero - 160, kAltoPanelMesero = 9 * kFilaMesero + 2 * kArrMesero + 200;

// Column 1 starts at 200 + 2560 = 2760.
double XMesero(int c) { return kIzqMesero + c * kColMesero; }
double YMesero(int f) { return kArrMesero + f * kFilaMesero; }
// The 160 taken off is the gap to the next column: one column gives 2400 and two give 4960.
double AnchoMesero(int span) { return span * kColMesero - 160; }

QLabel* RótuloMesero(QWidget* padre, const QString& texto, int puntos = 8) {
    auto* l = new QLabel(texto, padre);
    QFont f(QStringLiteral("Liberation Sans"), puntos);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:#37474F;background:transparent"));
    return l;
}

// Both panels occupy the same rectangle of the form, so each paints an opaque background of its
// own; a plain child widget would let what lies behind show through.
QWidget* PanelMesero(QWidget* padre, const QString& nombre) {
    auto* w = new QWidget(padre);
    w->setObjectName(nombre);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(0xF7, 0xF9, 0xFB));
    w->setPalette(p);
    return w;
}

// Gives the text up to its first blank after trimming, so " Ana María" gives "Ana"; a text without
// blanks comes back whole and an empty one stays empty.
QString PrimeraPalabraMesero(const QString& texto) {
    const QString t = texto.trimmed();
    const int blanco = t.indexOf(u' ');
    return blanco < 0 ? t : t.left(blanco);
}

// The refusal message in Grabar spells out this number, so the two have to change together.
constexpr int kLargoMínimoClaveMesero = 4;

}  // namespace

// Accepts letters and digits of any script plus "." and "_", so "peña.2" passes while "ana ruiz"
// fails on its blank. An empty login fails too, because the pattern needs at least one character.
// PropuestaLogin filters by the same set, and a change to one must be made in the other.
bool LoginVálido(const QString& login) {
    static const QRegularExpression patrón(QStringLiteral("^[\\p{L}\\p{N}._]+$"), QRegularExpression::UseUnicodePropertiesOption);
    return patrón.match(login).hasMatch();
}

SubP_Venta_Mesero::SubP_Venta_Mesero(QWidget* padre) : SubFormulario(padre) { Construir(); }

void SubP_Venta_Mesero::Construir() {
    setWindowTitle(QStringLiteral("INFORMACION DEL USUARIO"));
    FijarFondo(QColor(0xEC, 0xEF, 0xF3));
    CrearBarrT(QStringLiteral("INFORMACION DEL USUARIO"), QStringLiteral("0|0;Cancelar|Grabar cambios y salir;|"),
               {IconoBarra::Salir, IconoBarra::Grabar});
    // The tool bar has to exist by now, since the top of both panels and the height of the form
    // are derived from its height.
    const double arriba = TwY(BarrT->height()) + 80;
    FijarTamañoTwips(kAnchoPanelMesero + 120, arriba + kAltoPanelMesero + 120);
    CrearMarco();

    // The validation panel.
    QWidget* validación = PanelMesero(this, QStringLiteral("Fondo0"));
    UbicarTwips(validación, 20, arriba, kAnchoPanelMesero, kAltoPanelMesero);
    auto* título = RótuloMesero(validación, QStringLiteral("Validación del documento"), 11);
    UbicarTwips(título, 240, 120, 5700, 330);
    UbicarTwips(RótuloMesero(validación, QStringLiteral("Número del documento")), 240, 560, 5700, 240);
    TxtCedula = new telarin::TextBox(validación);
    TxtCedula->setObjectName(QStringLiteral("TxtCedula"));
    UbicarTwips(TxtCedula, 240, 820, 4300, 380);
    auto* validar = new QPushButton(QStringLiteral("Validar"), validación);
    UbicarTwips(validar, 4700, 820, 1260, 380);
    auto* ayuda = new QLabel(QStringLiteral("Ingrese el Número del documento y presione la tecla enter  para validar o "
                                            "presione clic en el boton de validar"),
                             validación);
    ayuda->setWordWrap(true);
    ayuda->setStyleSheet(QStringLiteral("color:#546E7A;background:transparent"));
    UbicarTwips(ayuda, 240, 1340, 5700, 760);
    connect(TxtCedula, &telarin::TextBox::CambioValor, this,
            [this](const plataforma::Valor& v) { TxtCedula_CambioValor(v.Texto()); });
    // The button passes on whatever the box holds, so it and the box's own change signal end in
    // the same handler.
    connect(validar, &QPushButton::clicked, this, [this] { TxtCedula_CambioValor(TxtCedula->Text().Texto()); });

    // The waiter's panel.
    QWidget* panel = PanelMesero(this, QStringLiteral("Fondo1"));
    UbicarTwips(panel, 20, arriba, kAnchoPanelMesero, kAltoPanelMesero);
    // The order is relied on everywhere else: 0 is the validation panel and 1 the contact panel.
    Fondo = {validación, panel};
    // The table fills the subscripts 0 to 26. A subscript left out would stay null, which the
    // loops over Txt allow for but the direct uses such as Txt[24] do not.
    Txt.assign(27, nullptr);
    for (const CampoMesero& c : kCamposMesero) {
        auto* t = new telarin::TextBox(panel);
        t->setObjectName(QStringLiteral("Txt%1").arg(c.índice));
        t->setDataField(QString::fromUtf8(c.columna));
        const QString rótulo = QString::fromUtf8(c.rótulo);
        switch (c.clase) {
        case kListaMesero:
        case kLibreMesero:
            t->setApariencia(telarin::TextBox::ComboBox);
            t->setRowSource(QString::fromUtf8(c.fuente));
            t->setListField(QString::fromUtf8(c.lista));
            t->setValidarLista(c.clase == kListaMesero ? 1 : 0);
            break;
        case kCasillaMesero:
            t->setApariencia(telarin::TextBox::CheckBox);
            t->setCaption(rótulo);
            break;
        case kFijaMesero: t->setLocked(true); break;
        case kTextoMesero: break;
        }
        if (c.formato) t->setFormatoTexto(c.formato);
        if (c.formato == 26 || c.formato == 38) t->setAlignment(telarin::TextBox::Centro);
        double x = XMesero(c.columnaGrid), w = AnchoMesero(c.ancho);
        // Box 0 gives up 480 twips so that box 23 fits in the same cell: box 0 runs from 200 to
        // 2120, and box 23 takes the last 400 of the cell, from 2200 to 2600.
        if (c.índice == 0) w -= 480;
        if (c.índice == 23) {
            x = XMesero(0) + AnchoMesero(1) - 400;
            w = 400;
        }
        UbicarTwips(t, x, YMesero(c.fila) + 240, w, kCajaMesero);
        // Check boxes carry their text as a caption, and box 23 has no text, so neither gets a
        // label.
        if (!rótulo.isEmpty() && c.clase != kCasillaMesero) {
            QLabel* l = RótuloMesero(panel, rótulo);
            UbicarTwips(l, XMesero(c.columnaGrid), YMesero(c.fila), AnchoMesero(c.ancho), 240);
            LblTítulos[c.índice] = l;
        }
        Txt[std::size_t(c.índice)] = t;
    }
    // Keys 100 and 101 lie above the box subscripts, so these captions cannot replace the label of
    // a box.
    UbicarTwips(LblTítulos[100] = RótuloMesero(panel, QStringLiteral("Roles del usuario")), XMesero(2), YMesero(6) - 40, AnchoMesero(2), 240);
    LblTítulos[101] = RótuloMesero(panel, QStringLiteral("Nombre de usuario"));
    UbicarTwips(LblTítulos[101], XMesero(0), YMesero(7), AnchoMesero(1), 240);
    TxtUsuario = new QLineEdit(panel);
    TxtUsuario->setObjectName(QStringLiteral("TxtUsuario"));
    UbicarTwips(TxtUsuario, XMesero(0), YMesero(7) + 240, AnchoMesero(1), kCajaMesero);
    // textEdited fires for typing but not for setText, so loading a stored login does not mark it
    // as changed. Cmd_Click fills the box with setText and therefore sets the flag itself.
    connect(TxtUsuario, &QLineEdit::textEdited, this, [this] { TxtUsuario_CambioValor(); });
    Cmd = new QPushButton(QStringLiteral("Crear login"), panel);
    UbicarTwips(Cmd, XMesero(1), YMesero(7) + 220, 1600, kCajaMesero + 40);
    connect(Cmd, &QPushButton::clicked, this, [this] { Cmd_Click(); });
    TxtHabilitar = new QCheckBox(QStringLiteral("Deshabilitar usuario"), panel);
    TxtHabilitar->setObjectName(QStringLiteral("TxtHabilitar0"));
    UbicarTwips(TxtHabilitar, XMesero(2), YMesero(7) + 240, AnchoMesero(1), kCajaMesero);
    // clicked is not emitted by setChecked, so the handler can put the box back, and the loaders
    // can set it, without asking for confirmation again.
    connect(TxtHabilitar, &QCheckBox::clicked, this, [this](bool m) { TxtHabilitar_Click(m); });
    const char* claves[] = {"Contraseña inicial", "Repita la contraseña"};
    for (int i = 0; i < 2; ++i) {
        LblClave[std::size_t(i)] = RótuloMesero(panel, QString::fromUtf8(claves[i]));
        UbicarTwips(LblClave[std::size_t(i)], XMesero(i), YMesero(8), AnchoMesero(1), 240);
        TxtClave[std::size_t(i)] = new QLineEdit(panel);
        TxtClave[std::size_t(i)]->setObjectName(QStringLiteral("TxtClave%1").arg(i));
        TxtClave[std::size_t(i)]->setEchoMode(QLineEdit::Password);
        UbicarTwips(TxtClave[std::size_t(i)], XMesero(i), YMesero(8) + 240, AnchoMesero(1), kCajaMesero);
    }

    // Connected after every box has been built, since the handler reaches from one box to another
    // (7 to 8, 25 to 11).
    for (std::size_t i = 0; i < Txt.size(); ++i)
        if (Txt[i])
            connect(Txt[i], &telarin::TextBox::CambioValor, this, [this, i](const plataforma::Valor&) { Txt_CambioValor(int(i)); });
    OrganizarSubFormularioWizar(*this);
    auto* teclas = new FiltroTeclas(this, [this](int t, Qt::KeyboardModifiers) { return Tecla(t); });
    teclas->Vigilar(this);
}

// Asks relative to the form, so the answer is right even while the form itself has not been shown
// yet.
bool SubP_Venta_Mesero::PanelValidaciónVisible() const { return Fondo[0]->isVisibleTo(this); }

// contactoNuevo_ starts true although no contact exists yet; Salir also requires a valid id before
// it deletes, so leaving from the validation panel removes nothing.
void SubP_Venta_Mesero::IniciarNuevo() {
    idContacto_ = QStringLiteral("0");
    contactoNuevo_ = true;
    cuentaFalta_ = false;
    loginCambió_ = false;
    cerrada_ = false;
    Fondo[1]->hide();
    Fondo[0]->show();
    Fondo[0]->raise();
    TxtCedula->setFocus();
}

// Opens on the contact panel with cuentaFalta_ false, so the password boxes stay hidden and a save
// on this path never inserts an account.
void SubP_Venta_Mesero::IniciarModificar(const QString& idRegistroAux) {
    contactoNuevo_ = false;
    cuentaFalta_ = false;
    loginCambió_ = false;
    cerrada_ = false;
    idContacto_ = idRegistroAux;
    Fondo[0]->hide();
    Fondo[1]->show();
    Cargar();
    const QString habilitada =
        comun::BuscarCampo(QStringLiteral("Habilitada"), QStringLiteral("Usuarios"), QStringLiteral("IdUsuario = ?"),
                           {IdContactoVálido(idContacto_).value_or(0)});
    TxtHabilitar->setChecked(habilitada.trimmed() == QLatin1String("1"));
    BuscarNombreUsuario();
    // MostrarClaves judges by cuentaFalta_, which is false here whether or not Usuarios has a row,
    // so the query below must come after it to have the last word on the check box.
    MostrarClaves();
    // A contact without an account has nothing to disable.
    TxtHabilitar->setEnabled(!comun::ConexiónCompartida()
                                  ->Consultar(QStringLiteral("SELECT 1 FROM Usuarios WHERE IdUsuario = ?"),
                                              {IdContactoVálido(idContacto_).value_or(0)})
                                  .Fin());
}

// Fills each box from the column named in its DataField; when the contact is not found, the boxes
// are filled with nulls, which clears what they held.
void SubP_Venta_Mesero::Cargar() {
    // While this is set Txt_CambioValor ignores changes, so filling the name boxes cannot replace
    // the login with a proposal. It is cleared after the catch, so a failed read does not leave
    // the handlers switched off.
    cargando_ = true;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT * FROM Contactos WHERE IdContacto = ?"), {IdContactoVálido(idContacto_).value_or(0)});
        for (telarin::TextBox* t : Txt)
            if (t) t->LlenarDatos(ValorMostradoEmpleado(*t, r.Fin() ? plataforma::Valor::Nulo() : r.Campo(t->DataField())), 0);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::SóloAceptar);
    }
    cargando_ = false;
    // The handler that normally narrows the cities was silenced during the load, so the filter is
    // applied here for the department just loaded.
    FiltrarCiudadDepartamento();
}

void SubP_Venta_Mesero::BuscarNombreUsuario() {
    plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT Login FROM Usuarios WHERE IdUsuario = ?"), {IdContactoVálido(idContacto_).value_or(0)});
    TxtUsuario->setText(r.Fin() ? QString() : r.Campo(0).Texto());
}

// The passwords are read only when an account is to be created, so they are shown only when one is
// missing. Callers must have set cuentaFalta_ and idContacto_ first.
void SubP_Venta_Mesero::MostrarClaves() {
    for (int i = 0; i < 2; ++i) {
        TxtClave[std::size_t(i)]->setVisible(cuentaFalta_);
        LblClave[std::size_t(i)]->setVisible(cuentaFalta_);
    }
    // Only an existing account can be disabled or enabled.
    TxtHabilitar->setEnabled(!cuentaFalta_ && IdContactoVálido(idContacto_).has_value());
}

// Moves a new entry from the validation panel to the contact panel. The first check drops a
// repeated call, for instance from the box's signal after the button, once the panel has changed.
// If no contact results, the form stays where it is and the focus returns to the number.
void SubP_Venta_Mesero::TxtCedula_CambioValor(const QString& número) {
    if (!PanelValidaciónVisible()) return;
    const std::optional<ContactoElegido> c = ValidarDocumentoContacto(
        número.trimmed(),
        QStringLiteral("Ya existe un contacto con este número de documento,\r Revise y modifique los datos necesarios"), true);
    if (!c) {
        TxtCedula->setFocus();
        return;
    }
    idContacto_ = c->id;
    contactoNuevo_ = c->nuevo;
    // A contact just created cannot have an account, so the query runs only for one that already
    // existed. An existing contact without a row in Usuarios is treated like a new one here: it
    // may get a login and password.
    cuentaFalta_ = c->nuevo || comun::ConexiónCompartida()
                                   ->Consultar(QStringLiteral("SELECT 1 FROM Usuarios WHERE IdUsuario = ?"),
                                               {IdContactoVálido(idContacto_).value_or(0)})
                                   .Fin();
    // Loading comes before box 23 is set, as it would otherwise overwrite the mark with the stored
    // value.
    Cargar();
    // Saving marks the contact as an employee.
    if (Txt[23]->Text().Texto().trimmed() != QLatin1String("1")) Txt[23]->setText(QStringLiteral("1"));
    TxtHabilitar->setChecked(!cuentaFalta_ &&
                             comun::BuscarCampo(QStringLiteral("Habilitada"), QStringLiteral("Usuarios"),
                                                QStringLiteral("IdUsuario = ?"), {IdContactoVálido(idContacto_).value_or(0)})
                                     .trimmed() == QLatin1String("1"));
    Fondo[0]->hide();
    Fondo[1]->show();
    Fondo[1]->raise();
    MostrarClaves();
    Txt[24]->setFocus();
}

// Joins the first words of boxes 24 and 3, drops the characters a login may not hold, and adds a
// number until no other user has the result. "Ana María" and "Ruiz Gómez" give "AnaRuiz"; if that
// is taken, "AnaRuiz1" is tried, then "AnaRuiz2". The contact's own row is left out of the count,
// so its present login remains available to it. If nothing usable remains, the proposal is empty.
QString SubP_Venta_Mesero::PropuestaLogin() const {
    QString base = PrimeraPalabraMesero(Txt[24]->Text().Texto()) + PrimeraPalabraMesero(Txt[3]->Text().Texto());
    // Only the characters a login may hold.
    QString limpia;
    for (QChar ch : base)
        if (ch.isLetterOrNumber() || ch == u'.' || ch == u'_') limpia += ch;
    if (limpia.isEmpty()) return QString();
    const long long id = IdContactoVálido(idContacto_).value_or(0);
    QString candidato = limpia;
    for (int n = 1;; ++n) {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Login = ? AND IdUsuario <> ?"), {candidato, id});
        if (r.Fin() || r.Campo(0).Entero() == 0) return candidato;
        candidato = limpia + QString::number(n);
    }
}

// The proposal queries the database, so a failure is reported here and leaves both the login text
// and its changed flag as they were.
void SubP_Venta_Mesero::Cmd_Click() {
    try {
        TxtUsuario->setText(PropuestaLogin());
        loginCambió_ = true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico);
    }
}

void SubP_Venta_Mesero::TxtUsuario_CambioValor() { loginCambió_ = true; }

// Limits the cities of box 11 to the department chosen in box 25, using the Codigo column of that
// box's list rather than its Id. With no department, or "-1", the code is empty. Apostrophes are
// removed because the code is placed between quotes in the filter text.
void SubP_Venta_Mesero::FiltrarCiudadDepartamento() {
    const QString v = Txt[25]->CamposValores();
    QString código = v.isEmpty() || v == QLatin1String("-1") ? QString() : comun::Campo_MT(v, 2, QStringLiteral("|"));
    código.remove(u'\'');
    Txt[11]->setFiltroCombo(QStringLiteral("CodigoDepartamento='") + código + u'\'');
}

// Calls the change handler itself, so the dependent boxes follow the choice without relying on the
// box's signal.
void SubP_Venta_Mesero::ElegirValor(int índice, const QString& valor) {
    Txt[std::size_t(índice)]->LlenarDatos(valor, 0, 1);
    Txt_CambioValor(índice);
}

void SubP_Venta_Mesero::Txt_CambioValor(int índice) {
    if (cargando_) return;
    switch (índice) {
    // A change to either name replaces the text in the login box with a new proposal, even when
    // the user already has a login, and the save then writes it.
    case 3:
    case 24: Cmd_Click(); break;
    // Box 8 shows the age from the same date, so it is refilled whenever the date changes.
    case 7: Txt[8]->LlenarDatos(Txt[7]->Text(), 0); break;
    case 25: FiltrarCiudadDepartamento(); break;
    default: break;
    }
}

// Takes effect at once, outside Grabar, so leaving the form later does not undo it. A checked box
// is stored as 1 in Habilitada, and 1 therefore stands for a disabled account, matching the 0 that
// new accounts get. The box has already flipped when this runs, so each refusal has to flip it
// back.
void SubP_Venta_Mesero::TxtHabilitar_Click(bool marcada) {
    const auto id = IdContactoVálido(idContacto_);
    auto volver = [this, marcada] { TxtHabilitar->setChecked(!marcada); };
    if (!id || cuentaFalta_) {
        volver();
        return;
    }
    // The administrator's password is requested only after a yes to the question.
    if (plataforma::MsgBox(QStringLiteral("Desea cambiar el estadod e la cuenta"), plataforma::SíNo, QString()) != plataforma::Sí ||
        !SubClaveAdministrador::Confirmar()) {
        volver();
        return;
    }
    // Any result other than 0 counts as a failure, and the box returns to the state still stored.
    if (comun::EjecutarSQL(QStringLiteral("UPDATE Usuarios SET Habilitada = ? WHERE IdUsuario = ?"), {marcada ? 1 : 0, *id}) != 0)
        volver();
}

// Answers true when the form may close and false when it must stay open. The checks run before
// anything is written, and without a valid contact there is nothing to save, so the form just
// closes.
bool SubP_Venta_Mesero::Grabar() {
    const auto id = IdContactoVálido(idContacto_);
    if (!id) return true;
    const QString login = TxtUsuario->text().trimmed();
    auto refusar = [](const QString& texto, QWidget* foco) {
        plataforma::MsgBox(texto, plataforma::Exclamación, QStringLiteral("Usuario"));
        if (foco) foco->setFocus();
        return false;
    };
    // With an account missing, an empty login means that only the contact is saved. With an
    // account present, a login that was changed to empty still goes through the checks and is
    // refused.
    const bool crearCuenta = cuentaFalta_ && !login.isEmpty();
    const bool cambiarLogin = !cuentaFalta_ && loginCambió_;
    if (crearCuenta || cambiarLogin) {
        if (!LoginVálido(login))
            return refusar(QStringLiteral("El nombre de usuario sólo puede tener letras, números, \".\" y \"_\""), TxtUsuario);
        // Leaves out the user's own row, so keeping the same login is not taken for a duplicate.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Login = ? AND IdUsuario <> ?"), {login, *id});
        if (!r.Fin() && r.Campo(0).Entero() > 0)
            return refusar(QStringLiteral("El nombre de usuario ") + login + QStringLiteral(" ya existe"), TxtUsuario);
    }
    QString hash;
    if (crearCuenta) {
        const QString clave = TxtClave[0]->text();
        // The password is measured and compared as typed, blanks included: "abc" is refused and
        // "abcd" passes.
        if (clave.size() < kLargoMínimoClaveMesero)
            return refusar(QStringLiteral("La contraseña debe tener al menos 4 caracteres"), TxtClave[0]);
        if (clave != TxtClave[1]->text())
            return refusar(QStringLiteral("Las contraseñas no coinciden"), TxtClave[1]);
        // Comes after the other checks, so the administrator is not called for an entry that would
        // be refused anyway. Declining keeps the form open with its contents.
        if (!SubClaveAdministrador::Confirmar()) return false;
        hash = CifrarClave(clave);
    }
    try {
        auto& c = *comun::ConexiónCompartida();
        // The contact and its account are written together: if the login statement fails, the
        // contact's changes are rolled back too.
        plataforma::EnTransacción(c, [&] {
            EscribirCambios(Txt, QStringLiteral("Contactos"), QStringLiteral("IdContacto"), *id);
            if (crearCuenta) {
                // A new waiter changes the initial password at the first login.
                c.Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login, SWMesero, Clave, CambiarPróximo, Habilitada) "
                                          "VALUES (?, ?, 1, ?, 1, 0)"),
                           {*id, login, hash});
            } else if (cambiarLogin) {
                c.Ejecutar(QStringLiteral("UPDATE Usuarios SET Login = ?, SWMesero = 1 WHERE IdUsuario = ?"), {login, *id});
            }
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Usuario"));
        return false;
    }
    TxtClave[0]->clear();
    TxtClave[1]->clear();
    // Only after a successful write does the contact stop being new; after a failed one the flag
    // stays, so Salir can still delete it.
    contactoNuevo_ = false;
    return true;
}

// Deletes the contact only if this opening created it. When the deletion fails the form stays open
// and keeps the id, so leaving can be tried again. Otherwise the id becomes "0", which is what
// Nuevo and Modificar then answer, also for an existing contact left unsaved.
void SubP_Venta_Mesero::Salir() {
    if (contactoNuevo_ && IdContactoVálido(idContacto_)) {
        if (!BorrarContactoCreado(idContacto_)) return;
    }
    contactoNuevo_ = false;
    idContacto_ = QStringLiteral("0");
    Cerrar();
}

// 0 leaves and 1 saves and closes; other numbers do nothing. After a save without a valid contact
// the answer is normalised to "0".
void SubP_Venta_Mesero::Operación(int índice) {
    if (índice == 0) {
        Salir();
    } else if (índice == 1) {
        if (!Grabar()) return;
        if (!IdContactoVálido(idContacto_)) idContacto_ = QStringLiteral("0");
        Cerrar();
    }
}

// Answers true for the keys it handles, Escape and F10, and false for the rest.
bool SubP_Venta_Mesero::Tecla(int tecla) {
    if (tecla == Qt::Key_Escape) Operación(0);
    else if (tecla == Qt::Key_F10) Operación(1);
    else return false;
    return true;
}

// Salir may leave the form open when the deletion fails, so cerrada_ is read again afterwards and
// the close is ignored in that case.
void SubP_Venta_Mesero::closeEvent(QCloseEvent* e) {
    if (!cerrada_) Salir();
    if (cerrada_) e->accept();
    else e->ignore();
}

// Replaces the dialog's default, which would hide the form without passing through Salir and leave
// a newly created contact behind.
void SubP_Venta_Mesero::reject() {
    if (!cerrada_) Salir();
}

// cerrada_ is set before done, so a close or reject arriving from then on does not run Salir a
// second time. The passwords are cleared on this path too, as leaving does not go through the end
// of Grabar.
void SubP_Venta_Mesero::Cerrar() {
    TxtClave[0]->clear();
    TxtClave[1]->clear();
    cerrada_ = true;
    done(0);
}

QString SubP_Venta_Mesero::Nuevo() {
    SubP_Venta_Mesero f;
    f.IniciarNuevo();
    MostrarModal(f);
    // If the modal loop ended without passing through Cerrar, the form is left as with command 0,
    // so an unsaved new contact is not kept.
    if (!f.Cerrada()) f.Operación(0);
    return f.IdContacto();
}

QString SubP_Venta_Mesero::Modificar(const QString& idRegistroAux) {
    SubP_Venta_Mesero f;
    f.IniciarModificar(idRegistroAux);
    MostrarModal(f);
    if (!f.Cerrada()) f.Operación(0);
    return f.IdContacto();
}

// The first argument selects the action regardless of case, and anything but "Modificar",
// including no arguments at all, opens a new waiter. value() gives an empty text for a missing
// argument instead of failing.
void RegistrarSubP_Venta_Mesero() {
    RegistrarAbridor(QStringLiteral("SubP_Venta_Mesero"), [](const QStringList& a) {
        if (a.value(0).compare(QLatin1String("Modificar"), Qt::CaseInsensitive) == 0)
            return SubP_Venta_Mesero::Modificar(a.value(1));
        return SubP_Venta_Mesero::Nuevo();
    });
}

}  // namespace baseria
