/*
 * Shows the login window as a modal dialog, fades it in behind a splash, and turns the fields into
 * a call to ValidarIngreso. ValidarUsuario loads the saved settings, runs the dialog and returns
 * the outcome that the button clicks left in resultado_. Clicks and the Enter key meet in
 * CmdOperación_Click, which passes logins to Ingresar. After a success the image folder of the
 * chosen company is prepared; then, as on a cancel, the fade-out timer closes the window. The
 * widget arrays are addressed by fixed numbers that the helpers, the click handler and the fades
 * share, so an index must mean the same widget in all of them.
 */
#include "baseria/sesion/iniciar_sesion.h"

#include "baseria/formularios/modal.h"
#include "baseria/formularios/sub_formulario.h"
#include "baseria/sesion/ajustes_ingreso.h"
#include "baseria/sesion/ingreso.h"
#include "baseria/sesion/iniciar_sesion_imagenes.h"
#include "baseria/sesion/sub_lista_empresa.h"
#include "baseria/sesion/transparencia.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"
#include "telarin/nucleo/configuracion_respaldo.h"
#include "telarin/nucleo/pantalla.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>

namespace baseria {

namespace {

// Section name for the image folder setting; PrepararCarpetasImagenes must read and save under the
// same one.
const QString kVariables = QStringLiteral("Variables");

// Positions are relative to padre, so a label inside the panel counts from the panel's corner. The
// parent owns the label, as with the two helpers below, and deletes it with the window.
QLabel* Rótulo(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    UbicarTwips(l, x, y, ancho, 300);
    return l;
}

// The index must be the slot of TxtCampo the result is stored in, because it also becomes the
// object name: 4 gives "TxtCampo4".
QLineEdit* Campo(QWidget* padre, int índice, double x, double y, double ancho, const QString& ayuda = QString()) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(QStringLiteral("TxtCampo%1").arg(índice));
    t->setToolTip(ayuda);
    UbicarTwips(t, x, y, ancho, 330);
    return t;
}

// One index sets the object name and the picture here, and the case that CmdOperación_Click runs
// when the button is stored in that same slot.
telarin::Boton2014* Botón(QWidget* padre, int índice, const QString& ayuda, double x, double y, double lado) {
    auto* b = new telarin::Boton2014(padre);
    b->setObjectName(QStringLiteral("CmdOperación%1").arg(índice));
    b->setButtonType(telarin::Boton2014::FlatHighlight);
    b->setCaption(QString());
    b->setPicturePosition(telarin::Boton2014::cbBackground);
    b->setPictureNormal(ImagenBotónInicio(índice));
    b->setTextoAyuda(ayuda);
    b->setToolTip(ayuda);
    UbicarTwips(b, x, y, lado, lado);
    return b;
}

// False for an empty path, a missing one or a plain file; a link that leads to a folder counts as
// one.
bool EsCarpeta(const QString& ruta) { return !ruta.isEmpty() && QFileInfo(ruta).isDir(); }

}  // namespace

// Builds every widget once and ends by starting the fade-in. The ticks arrive only when an event
// loop runs, so ValidarUsuario can still fill the fields through Cargar before the first one.
IniciarSesión::IniciarSesión(QWidget* padre) : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint) {
    setModal(true);
    setWindowTitle(QStringLiteral("INICIAR SESIÓN"));
    resize(PxX(6000), PxY(4900));

    Título = new QLabel(QStringLiteral("INICIAR SESIÓN"), this);
    Título->setObjectName(QStringLiteral("Título"));
    QFont grande = Título->font();
    grande.setPointSizeF(13);
    grande.setBold(true);
    Título->setFont(grande);
    Título->setStyleSheet(QStringLiteral("color: white;"));
    UbicarTwips(Título, 360, 300, 5000, 420);

    LblCaption[0] = Rótulo(this, QStringLiteral("Usuario:"), 360, 1200, 1400);
    LblCaption[1] = Rótulo(this, QStringLiteral("Contraseña:"), 360, 1650, 1400);
    LblCaption[2] = Rótulo(this, QStringLiteral("Empresa:"), 360, 2100, 1400);
    TxtCampo[0] = Campo(this, 0, 1800, 1160, 3700);
    TxtCampo[1] = Campo(this, 1, 1800, 1610, 3700);
    TxtCampo[1]->setEchoMode(QLineEdit::Password);
    Txt3 = new QComboBox(this);
    Txt3->setObjectName(QStringLiteral("Txt3"));
    Txt3->setEditable(true);
    // A company typed by hand is used for the login but is not added to the drop-down list when
    // Enter is pressed.
    Txt3->setInsertPolicy(QComboBox::NoInsert);
    UbicarTwips(Txt3, 1800, 2060, 3700, 345);

    // Button 1 is created last although its number is second: Qt's default Tab order follows
    // creation, and this way it matches the positions from left to right (1800, 2500, 3200, 3900,
    // 4900).
    CmdOperación[0] = Botón(this, 0, QStringLiteral("Iniciar sesión en la oficina de forma local"), 1800, 2700, 600);
    CmdOperación[2] =
        Botón(this, 2, QStringLiteral("Iniciar sesión en la nube o de forma remota a la oficina"), 2500, 2700, 600);
    CmdOperación[3] = Botón(
        this, 3, QStringLiteral("Iniciar sesión en la base de datos de prueba para realizar talleres de aprendizaje"),
        3200, 2700, 600);
    CmdOperación[4] = Botón(this, 4, QStringLiteral("Configurar conexiones"), 3900, 2700, 600);
    CmdOperación[1] = Botón(this, 1, QStringLiteral("Cancelar el inicio de sesión"), 4900, 2700, 600);

    // The connection panel, laid out below the window's visible part and moved
    // into place when the window loads.
    Fondo[0] = new QWidget(this);
    Fondo[0]->setObjectName(QStringLiteral("Fondo0"));
    Fondo[0]->setAutoFillBackground(true);
    Fondo[0]->setStyleSheet(QStringLiteral("#Fondo0 { background: #EEF2F6; border: 1px solid #9AA8B6; }"));
    UbicarTwips(Fondo[0], 240, 4000, 5520, 2820);
    QWidget* panel = Fondo[0];
    Label1 = new QLabel(QStringLiteral("CONFIGURACIÓN"), panel);
    QFont negrita = Label1->font();
    negrita.setBold(true);
    Label1->setFont(negrita);
    UbicarTwips(Label1, 120, 90, 3000, 300);
    const QString ayudaLocal = QStringLiteral("Nombre del computador o del servidor local");
    LblCaption[3] = Rótulo(panel, QStringLiteral("Servidor datos"), 120, 480, 1620);
    TxtCampo[2] = Campo(panel, 2, 1780, 440, 3570, ayudaLocal);
    LblCaption[4] = Rótulo(panel, QStringLiteral("Servidor remoto"), 120, 860, 1620);
    TxtCampo[4] = Campo(panel, 4, 1780, 820, 3570, QStringLiteral("Dirección IP o dominio de conexión remoto"));
    LblCaption[5] = Rótulo(panel, QStringLiteral("B.D. capacitación"), 120, 1240, 1620);
    TxtCampo[5] = Campo(panel, 5, 1780, 1200, 3570, QStringLiteral("Empresa de conexión para la capacitación"));
    LblCaption[7] = Rótulo(panel, QStringLiteral("Usuario nube"), 120, 1620, 1620);
    TxtCampo[6] = Campo(panel, 6, 1780, 1580, 3570, ayudaLocal);
    LblCaption[8] = Rótulo(panel, QStringLiteral("Clave nube"), 120, 2000, 1620);
    TxtCampo[7] = Campo(panel, 7, 1780, 1960, 3570, ayudaLocal);
    TxtCampo[7]->setEchoMode(QLineEdit::Password);
    Chk = new telarin::CheckBox(panel);
    Chk->setObjectName(QStringLiteral("Chk"));
    Chk->setCaption(QStringLiteral("Conf nube"));
    // The bytes run blue, green, red here, the reverse of the style sheet: #EEF2F6 becomes
    // 0xF6F2EE.
    Chk->setBackColor(0xF6F2EE);  // the panel's colour
    UbicarTwips(Chk, 120, 2300, 1800, 300);
    // The two buttons below the last field, beside the check box, clear of the panel's edge.
    CmdOperación[5] = Botón(panel, 5, QStringLiteral("Regresar al inicio de sesión"), 4250, 2320, 420);
    CmdOperación[6] = Botón(panel, 6, QStringLiteral("Crear lista de empresas"), 4850, 2320, 420);
    Fondo[0]->hide();

    // The splash, over everything while the window fades in.
    Fondo[1] = new QLabel(this);
    Fondo[1]->setObjectName(QStringLiteral("Fondo1"));
    Fondo[1]->setGeometry(0, 0, PxX(6000), PxY(3930));
    static_cast<QLabel*>(Fondo[1])->setPixmap(ImagenPresentación(Fondo[1]->size()));
    // A child of the splash, so it disappears when MostrarControles hides the splash and needs no
    // hiding of its own.
    LblCaption[6] = new QLabel(QStringLiteral("Ventas claras, cuentas en orden"), Fondo[1]);
    LblCaption[6]->setStyleSheet(QStringLiteral("color: #E6F0FA;"));
    LblCaption[6]->setGeometry(24, PxY(2500), PxX(5400), PxY(400));

    ConfiguraciónRespaldo = new telarin::ConfiguraciónRespaldo(this);

    // No field has index 3; that slot stays without a widget, which is why MostrarControles tests
    // for null before showing a field.
    for (int i : {0, 1, 2, 4, 5, 6, 7}) TxtCampo[std::size_t(i)]->installEventFilter(this);
    if (Txt3->lineEdit()) Txt3->lineEdit()->installEventFilter(this);
    // Every slot must already hold a button: neither this loop nor the one in MostrarControles
    // tests for null. The index is captured by value, so each button keeps its own number after
    // the loop ends.
    for (std::size_t i = 0; i < CmdOperación.size(); ++i)
        QObject::connect(CmdOperación[i], &telarin::Boton2014::Click, this, [this, i] { CmdOperación_Click(int(i)); });
    QObject::connect(Chk, &telarin::CheckBox::Click, this, [this] { Chk_Click(); });

    // The fade steps: a tick as a user saw it, one clock tick of 15.6 ms.
    Timer1.setInterval(telarin::IntervaloTics(1));
    Timer2.setInterval(telarin::IntervaloTics(1));
    QObject::connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    QObject::connect(&Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });

    // Window load: the panel moves into place, the lower area is cut off, and
    // the login controls wait hidden behind the splash.
    // Below the title band (the top 23% of the window), clear of the window's
    // lower edge.
    UbicarTwips(Fondo[0], 240, 990, 5520, 2820);
    // The moved panel ends at 990 + 2820 = 3810 twips, inside the new height of 3930. The splash
    // has that same height and covers the whole window.
    resize(PxX(6000), PxY(3930));
    pasoEntrada_ = pasoSalida_ = 0;
    Aplicar_Transparencia(this, 0);  // it appears with the first step of the fade
    for (QWidget* w : std::initializer_list<QWidget*>{Título, LblCaption[0], LblCaption[1], LblCaption[2], TxtCampo[0],
                                                     TxtCampo[1], Txt3, CmdOperación[0], CmdOperación[1],
                                                     CmdOperación[2], CmdOperación[3], CmdOperación[4]})
        w->hide();
    Fondo[1]->raise();
    Timer1.start();
}

// Must run before the dialog is shown, since Ingresar reads its arguments from these widgets. The
// folder is only remembered here; it is used after a successful login.
void IniciarSesión::Cargar(const QString& dirImagenes) {
    raízImágenes_ = dirImagenes;
    QString nombre = LeerVariable(QStringLiteral("NombreUsuario"));
    // "SA" in any letter case is not offered again as the default name; it and an empty setting
    // both become "Admin".
    if (nombre.isEmpty() || nombre.compare(QLatin1String("SA"), Qt::CaseInsensitive) == 0)
        nombre = QStringLiteral("Admin");
    TxtCampo[0]->setText(nombre);
    Txt3->clear();
    Txt3->addItems(LeerListaEmpresas());
    TxtCampo[2]->setText(LeerVariable(QStringLiteral("Servidor")));
    // Set after the list is filled: adding items to an empty combo box selects the first one,
    // which would replace the saved company in the edit box.
    Txt3->setEditText(LeerVariable(QStringLiteral("Bdatos"), QStringLiteral("demo.db")));
    TxtCampo[4]->setText(LeerVariable(QStringLiteral("ServidorRemoto")));
    TxtCampo[5]->setText(LeerVariable(QStringLiteral("BDCapacitacion"), QStringLiteral("Capacitacion")));
    TxtCampo[6]->setText(LeerVariable(QStringLiteral("UserNube")));
    TxtCampo[7]->setText(LeerContraseñaNube());
    // A saved text that is not a number reads as 0.
    Chk->setValue(LeerVariable(QStringLiteral("Seguridad"), QStringLiteral("0")).trimmed().toInt());
}

// The first argument is ignored; the user name comes from the settings or from what is typed. The
// result is read only after the modal run has ended, and a standard exception on the way is shown
// as a message.
short IniciarSesión::ValidarUsuario(const QString&, const QString& dirImagenes) {
    try {
        Cargar(dirImagenes);
        MostrarModal(*this);
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::SóloAceptar);
    }
    return resultado_;
}

// Cancelling with Esc also ends here through QDialog, possibly in the middle of a fade, so both
// timers are stopped to keep a late tick from acting on a closed window. The code r is Qt's own;
// ValidarUsuario returns resultado_ instead.
void IniciarSesión::done(int r) {
    cerrada_ = true;
    Timer1.stop();
    Timer2.stop();
    QDialog::done(r);
}

// ---------------------------------------------------------------- fades

void IniciarSesión::Timer1_Timer() {
    // The values run 10, 20 and so on; the 26th tick reaches 260, the first not below 255, and
    // ends the fade.
    pasoEntrada_ += 10;
    Aplicar_Transparencia(this, pasoEntrada_);
    if (pasoEntrada_ >= 255) {
        Timer1.stop();
        MostrarControles();
    }
}

void IniciarSesión::MostrarControles() {
    Fondo[1]->hide();
    Título->show();
    // The loops also reach the labels, fields and buttons of the connection panel, but those stay
    // invisible until button 4 shows the panel, because Qt shows a child only together with its
    // parent.
    for (QLabel* l : LblCaption)
        if (l && l != LblCaption[6]) l->show();
    for (QLineEdit* t : TxtCampo)
        if (t) t->show();
    Txt3->show();
    for (telarin::Boton2014* b : CmdOperación) b->show();
    // Cargar leaves a user name in the first field, so the password is the next thing to type.
    TxtCampo[1]->setFocus();
}

void IniciarSesión::Timer2_Timer() {
    pasoSalida_ += 10;
    // Twelve ticks lower the opacity from 245 to 135; the thirteenth gives 125, below 130, and
    // closes the window while it is still half visible.
    const int opacidad = 255 - pasoSalida_;
    if (opacidad < 130) {
        Timer2.stop();
        done(resultado_);
    } else {
        Aplicar_Transparencia(this, opacidad);
    }
}

// ---------------------------------------------------------------- buttons

void IniciarSesión::CmdOperación_Click(int índice) {
    // Cleared before each action, so that cancelling after a refused login returns 0.
    resultado_ = 0;
    try {
        switch (índice) {
        case 0:
        case 2:
        case 3: Ingresar(índice); break;
        case 1: Timer2.start(); break;
        case 4:
            Fondo[0]->show();
            Fondo[0]->raise();
            break;
        case 5: Fondo[0]->hide(); break;
        case 6: SubListaEmpresa::VerLista(); break;
        default: break;
        }
    } catch (...) {
        resultado_ = 0;
    }
}

void IniciarSesión::Ingresar(int índice) {
    // All three kinds of login share the count: four refusals are allowed.
    if (intentos_ > 3) {
        Timer2.start();
        return;
    }
    // Button 0 uses the local server and the chosen company, 2 the remote server with that
    // company, and 3 the local server with the training database.
    const QString servidor = índice == 2 ? TxtCampo[4]->text() : TxtCampo[2]->text();
    const QString base = índice == 3 ? TxtCampo[5]->text() : Txt3->currentText();
    resultado_ = ValidarIngreso(TxtCampo[0]->text(), TxtCampo[1]->text(), servidor, base, TxtCampo[6]->text(),
                                TxtCampo[7]->text());
    if (resultado_ <= 0) {
        ++intentos_;
        TxtCampo[1]->setFocus();
        return;
    }
    // Only a local login saves the fields, the remote and cloud ones included. After button 2 or 3
    // the next start shows the values saved before.
    if (índice == 0) GuardarAjustesLocales();
    // Must be set before PrepararCarpetasImagenes, which builds the folder name and the settings
    // key from it.
    baseElegida_ = base;
    PrepararCarpetasImagenes();
    // The user's number is valid only now: ValidarIngreso fills the session values on success.
    ConfiguraciónRespaldo->Id_Usuario(comun::VariablesBaseria().IdUsuario);
    Timer2.start();
}

void IniciarSesión::GuardarAjustesLocales() {
    GuardarVariable(QStringLiteral("NombreUsuario"), TxtCampo[0]->text());
    GuardarVariable(QStringLiteral("Servidor"), TxtCampo[2]->text());
    GuardarVariable(QStringLiteral("Bdatos"), Txt3->currentText());
    GuardarVariable(QStringLiteral("ServidorRemoto"), TxtCampo[4]->text());
    GuardarVariable(QStringLiteral("BDCapacitacion"), TxtCampo[5]->text());
    GuardarVariable(QStringLiteral("UserNube"), TxtCampo[6]->text());
    // The cloud password goes to its own file, readable by its owner only.
    GuardarContraseñaNube(TxtCampo[7]->text());
}

void IniciarSesión::PrepararCarpetasImagenes() {
    comun::VariablesSesión& v = comun::VariablesBaseria();
    const QString raíz = raízImágenes_.isEmpty() ? QDir(plataforma::CarpetaDatos()).filePath(QStringLiteral("Imagenes"))
                                                 : raízImágenes_;
    // With the root /datos/Imagenes and the company demo.db the default is
    // /datos/Imagenes/demo.db_Imagenes/.
    const QString defecto = QDir(raíz).filePath(baseElegida_ + QStringLiteral("_Imagenes")) + u'/';
    // The company is part of the key, so each one keeps its own image folder.
    const QString aplicación = v.NombreAplicación + baseElegida_;
    QString carpeta = plataforma::LeerAjuste(aplicación, kVariables, QStringLiteral("CarpetaImagenes"), defecto);
    if (!EsCarpeta(carpeta)) {
        // A configured folder that is missing is created first; the default replaces it only when
        // that fails or the setting is empty. mkpath also creates missing parent folders.
        if (carpeta.isEmpty() || !QDir().mkpath(carpeta)) {
            carpeta = defecto;
            QDir().mkpath(carpeta);
        }
    }
    // A missing folder only brings a warning; the login continues.
    if (!EsCarpeta(carpeta))
        plataforma::MsgBox(
            QStringLiteral("No se podrán imprimir las imágenes porque no se pudieron crear las carpetas de configuración"),
            plataforma::Crítico, QStringLiteral("Carpetas de configuración"));
    plataforma::GuardarAjuste(aplicación, kVariables, QStringLiteral("CarpetaImagenes"), carpeta);
    v.CarpetaImagenes = carpeta;
    ConfiguraciónRespaldo->RespaldoConfiguración(AplicaciónSesión(), QString(), carpeta);
}

// Saved at the click and not with the other fields, because the login takes "Seguridad" from the
// settings and gets no argument for it. Cancelling the window does not undo the change.
void IniciarSesión::Chk_Click() { GuardarVariable(QStringLiteral("Seguridad"), QString::number(Chk->Value())); }

// ---------------------------------------------------------------- fields

bool IniciarSesión::eventFilter(QObject* objeto, QEvent* evento) {
    // Only line edits are handled; the edit box inside the company list is one too, so it behaves
    // like the other fields.
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    if (!campo) return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        // Entering a field selects its whole text (after the click that placed the caret).
        QTimer::singleShot(0, campo, [campo] { campo->selectAll(); });
    } else if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // The company is the last box of the login: Enter there logs in
            // (locally, as the first button does), and so does Enter in the
            // password when the company is already there; elsewhere it moves on.
            const bool conEmpresa = !Txt3->currentText().trimmed().isEmpty();
            // With a company present, Enter in the password logs in; without one it moves on. In
            // the user name and the panel's fields it only moves the focus.
            if (campo == Txt3->lineEdit() || (campo == TxtCampo[1] && conEmpresa)) CmdOperación_Click(0);
            else focusNextChild();
            // The key is consumed here; otherwise QDialog could also take Enter as a press of its
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void IniciarSesión::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PintarFondoInicio(p, rect());
}

}  // namespace baseria
