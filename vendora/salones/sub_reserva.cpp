/*
 * Runs two small modal cards: one creates or edits a room booking, the other picks a room. In
 * both, a static Nuevo builds the card on the stack, fills it through Abrir, shows it modally and
 * returns a text, where "0" means nothing was saved or chosen. Bar buttons and keys end in the
 * same methods, since an event filter on the child widgets passes Escape, F10 and the keypad plus
 * to Tecla before a box sees them. RegistrarAbridoresReservas makes both cards available by name.
 */
#include "vendora/salones/sub_reserva.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/textbox/textbox.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>

namespace vendora {

using baseria::UbicarTwips;
using plataforma::Valor;

namespace {

const QString kTabla = QStringLiteral("HabitacionesReservas");
const QString kClave = QStringLiteral("Numero");
const QString kCamposClientes =
    QStringLiteral("IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención");

QLabel* Rótulo(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    UbicarTwips(l, x, y, ancho, 240);
    return l;
}

// Turns a text box into a drop-down fed by the given source and fields. It returns the same box,
// so the caller can go on setting it up in one expression.
telarin::TextBox* Lista(telarin::TextBox* t, const QString& origen, const QString& campos) {
    t->setApariencia(telarin::TextBox::ComboBox);
    t->setRowSource(origen);
    t->setListField(campos);
    t->setValidarLista(1);
    return t;
}

// The small button right of a box.
telarin::Boton2014* BotónPequeño(QWidget* padre, const QString& texto, const QString& ayuda, double x, double y) {
    auto* b = new telarin::Boton2014(padre);
    b->setCaption(texto);
    b->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    b->setToolTip(ayuda);
    UbicarTwips(b, x, y, 330, 330);
    return b;
}

// Qt marks keypad keys with KeypadModifier. Testing it leaves the plus of the main keyboard free
// for typing in a box.
bool EsMásDelTeclado(int tecla, Qt::KeyboardModifiers m) {
    return tecla == Qt::Key_Plus && (m & Qt::KeypadModifier);
}

// Lets the form see the keys of all its parts before they do.
void VerTeclasAntes(QWidget* formulario) {
    // findChildren searches at all depths but finds only widgets that already exist, so the
    // constructors call this last. A widget added afterwards would not be filtered.
    for (QWidget* w : formulario->findChildren<QWidget*>()) w->installEventFilter(formulario);
}

// Qt sends ShortcutOverride ahead of the KeyPress for a key that might be a shortcut, so the
// filters have to deal with both.
bool EsTeclaPrevia(QEvent* e) { return e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride; }

}  // namespace

// ---------------------------------------------------------------------------
// SubReserva

SubReserva::SubReserva(QWidget* padre) : SubFormulario(padre) {
    setWindowFlag(Qt::FramelessWindowHint);
    FijarTamañoTwips(5550, 2745);
    CrearMarco();
    CrearBarrT(QStringLiteral("RESERVA"), QStringLiteral("0|0;Cancelar cambios|Grabar;|"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar});

    // Txt(0) to Txt(5), in the order their indexes give.
    Rótulo(this, QStringLiteral("Cliente"), 240, 1260, 3000);
    Lista(CrearTxt(QStringLiteral("IdCliente"), 240, 1500, 4620, 330), QStringLiteral("ClientesConsulta"), kCamposClientes)
        ->setToolTip(QStringLiteral("Cliente de la reserva"));
    // The order of these rows matters: Abrir fills the boxes as Txt[1], Txt[2] and Txt[3]. Boxes
    // 1590 wide placed 1740 apart leave gaps of 150, and the last ends at 3720 + 1590 = 5310,
    // which is 240 short of the card's width, like the left margin.
    const struct {
        const char* rótulo;
        const char* campo;
        double x;
    } fechas[] = {{"Fecha", "Fecha", 240}, {"Fecha Reserva", "FechaInicio", 1980}, {"Fecha fin", "FechaFin", 3720}};
    for (const auto& f : fechas) {
        Rótulo(this, QString::fromUtf8(f.rótulo), f.x, 600, 1600);
        telarin::TextBox* t = CrearTxt(QString::fromUtf8(f.campo), f.x, 840, 1590, 330);
        t->setFormatoTexto(26);
        t->setAlignment(telarin::TextBox::Centro);
        t->setValidarLista(1);
    }
    Rótulo(this, QStringLiteral("Habitación"), 240, 1920, 3000);
    Lista(CrearTxt(QStringLiteral("IdHabitacion"), 240, 2160, 3300, 330), QStringLiteral("Habitaciones"),
          QStringLiteral("Id,NombreHabitacion"));
    Rótulo(this, QStringLiteral("Cantidad personas"), 3720, 1920, 1600);
    telarin::TextBox* personas = CrearTxt(QStringLiteral("Personas"), 3720, 2160, 1590, 330);
    personas->setFormatoTexto(1);
    personas->setAlignment(telarin::TextBox::Derecho);
    personas->setValidarLista(1);

    CmdCliente = BotónPequeño(this, QStringLiteral("+"), QStringLiteral("Crear un nuevo cliente"), 4980, 1500);
    QObject::connect(CmdCliente, &telarin::Boton2014::Click, this, [this] { NuevoCliente(); });
    VerTeclasAntes(this);
}

QString SubReserva::Nuevo(const QString& idReserva) {
    SubReserva f;
    f.Abrir(idReserva);
    baseria::MostrarModal(f);
    return f.Resultado();
}

// Only a whole number above zero opens an existing booking: " 12 " edits number 12, while "",
// "abc", "0" and "-3" all start a new card. The state of an earlier opening is reset here too.
void SubReserva::Abrir(const QString& idReserva) {
    bool esNúmero = false;
    const long long n = idReserva.trimmed().toLongLong(&esNúmero);
    nueva_ = !esNúmero || n <= 0;
    número_ = nueva_ ? QStringLiteral("0") : QString::number(n);
    resultado_ = QStringLiteral("0");
    cerrada_ = false;
    if (nueva_) {
        // A new card proposes a booking made today for one night from today;
        // the row is written on saving.
        const QDate hoy = QDate::currentDate();
        // Every box is emptied first. Those left empty, such as the customer and the room, are
        // then omitted from the INSERT unless the user fills them.
        for (telarin::TextBox* t : Txt) t->LlenarDatos(Valor::Nulo(), 0);
        Txt[1]->LlenarDatos(Valor(hoy), 0);
        Txt[2]->LlenarDatos(Valor(hoy), 0);
        // The end date is counted in calendar days, so a card opened on 31 December proposes 1
        // January.
        Txt[3]->LlenarDatos(Valor(hoy.addDays(1)), 0);
    } else {
        baseria::LlenarCampos(*this, kTabla, kClave, número_);
    }
    baseria::OrganizarSubFormulario(*this);
}

// Returns true only when the booking is stored, and Operación closes the card on that answer
// alone. An existing booking is updated under número_; a new one is inserted and número_ takes the
// key the database gave it.
bool SubReserva::Grabar() {
    if (!nueva_) {
        // A refused write has been shown; the card stays open with what was typed.
        return baseria::GrabarDatosSubFormulario(*this, kTabla, kClave, número_) == 0;
    }
    // columnas and valores grow in step, so the value at each position belongs to the column at
    // the same position. Starting with the user keeps the INSERT valid even when every box is
    // empty.
    QStringList columnas{QStringLiteral("IdUsuario")};
    plataforma::Valores valores{Valor(comun::VariablesBaseria().IdUsuario.toLongLong())};
    for (telarin::TextBox* t : Txt) {
        const telarin::DatoGrabar d = t->DatosGrabar();
        if (d.valor.EsNulo() || d.valor.EsVacío()) continue;  // the column keeps its default
        columnas << d.columna;
        valores.push_back(d.valor);
    }
    QStringList marcas;
    // One placeholder per column: three columns give "?,?,?". The values travel separately as
    // parameters and never become part of the SQL text.
    for (qsizetype i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
    try {
        número_ = comun::ConexiónCompartida()
                      ->InsertarDevolviendoId(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                  .arg(kTabla, columnas.join(u','), marcas.join(u',')),
                                              valores, kClave)
                      .TextoInvariante();
    } catch (const plataforma::ErrorBaseDatos& e) {
        // número_ is untouched here because the exception came before its assignment. The card is
        // still a new one, and saving again retries the INSERT.
        plataforma::MsgBox(e.Mensaje(), plataforma::SóloAceptar);
        return false;
    }
    // From here on the row exists, so another Grabar on this card updates it instead of inserting
    // a second booking.
    nueva_ = false;
    return true;
}

// The result is stored before done ends the modal loop, because Nuevo reads it right after. The
// dialog code is 0 for "0" and 1 for a booking number.
void SubReserva::Cerrar(const QString& resultado) {
    resultado_ = resultado;
    cerrada_ = true;
    done(resultado == QLatin1String("0") ? 0 : 1);
}

void SubReserva::Operación(int índice) {
    if (índice == 1) {
        // número_ is read after Grabar, so a new booking closes with its fresh key. When saving
        // fails the card stays open.
        if (Grabar()) Cerrar(número_);
    } else if (índice == 0) {
        Cerrar(QStringLiteral("0"));
    }
}

void SubReserva::NuevoCliente() {
    const QString id = baseria::AbrirOCancelar(QStringLiteral("SubContactoElectronico"), {}, QStringLiteral("0"));
    // An empty answer or "0" means no customer was created, and the one already in the box stays.
    if (id.trimmed().isEmpty() || id.trimmed() == QLatin1String("0")) return;
    Txt[0]->LlenarDatos(Valor(id.trimmed()), 0, 0);
}

// Returns true when the key has been dealt with, which stops it from reaching the focused box. F10
// counts as dealt with even when the save fails.
bool SubReserva::Tecla(int tecla, Qt::KeyboardModifiers modificadores) {
    if (tecla == Qt::Key_Escape) {
        Cerrar(QStringLiteral("0"));
        return true;
    }
    if (tecla == Qt::Key_F10) {
        Operación(1);
        return true;
    }
    if (EsMásDelTeclado(tecla, modificadores)) {
        NuevoCliente();
        return true;
    }
    return false;
}

// The three keys of this card pass through here twice: first as ShortcutOverride, which is only
// accepted, then as KeyPress, which runs Tecla. Acting on the first as well would run the
// operation twice. Other events go to the base class.
bool SubReserva::eventFilter(QObject* objeto, QEvent* evento) {
    if (EsTeclaPrevia(evento)) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const bool nuestra = k->key() == Qt::Key_Escape || k->key() == Qt::Key_F10 ||
                             EsMásDelTeclado(k->key(), k->modifiers());
        if (nuestra) {
            // The override is accepted so that the key arrives as a key press here.
            if (evento->type() == QEvent::ShortcutOverride) {
                evento->accept();
                return true;
            }
            return Tecla(k->key(), k->modifiers());
        }
    }
    return SubFormulario::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------
// SubHabitaciones

SubHabitaciones::SubHabitaciones(QWidget* padre) : SubFormulario(padre) {
    setWindowFlag(Qt::FramelessWindowHint);
    FijarTamañoTwips(4305, 1350);
    CrearMarco();
    CrearBarrT(QStringLiteral("HABITACIÓN"), QStringLiteral("0;Salir sin elegir;"), {baseria::IconoBarra::Salir});
    Rótulo(this, QStringLiteral("Habitación"), 240, 600, 3000);
    telarin::TextBox* t = Lista(CrearTxt(QStringLiteral("IdHabitacion"), 240, 840, 3360, 330),
                                QStringLiteral("Habitaciones"), QStringLiteral("Id,NombreHabitacion"));
    // elegida_ follows the box on each change, so Aceptar does not need to read the box.
    QObject::connect(t, &telarin::TextBox::CambioValor, this,
                     [this](const Valor& v) { elegida_ = v.TextoInvariante(); });
    CmdAceptar = BotónPequeño(this, QStringLiteral("✓"), QStringLiteral("Aceptar"), 3720, 840);
    QObject::connect(CmdAceptar, &telarin::Boton2014::Click, this, [this] { Aceptar(); });
    VerTeclasAntes(this);
}

QString SubHabitaciones::Nuevo(const QString& idHabitación) {
    SubHabitaciones f;
    f.Abrir(idHabitación);
    baseria::MostrarModal(f);
    return f.Elegida();
}

void SubHabitaciones::Abrir(const QString& idHabitación) {
    // A blank argument becomes "0", the value Cerrar reads as no room.
    elegida_ = idHabitación.trimmed().isEmpty() ? QStringLiteral("0") : idHabitación.trimmed();
    cerrada_ = false;
    Txt[0]->LlenarDatos(Valor(elegida_), 0, 0);
    baseria::OrganizarSubFormulario(*this);
}

void SubHabitaciones::Cerrar() {
    cerrada_ = true;
    done(elegida_ == QLatin1String("0") ? 0 : 1);
}

void SubHabitaciones::Aceptar() {
    // A change to an empty value leaves elegida_ blank. Turning it into "0" makes Cerrar end with
    // code 0 instead of 1.
    if (elegida_.trimmed().isEmpty()) elegida_ = QStringLiteral("0");
    Cerrar();
}

// Leaving drops the choice, including the room passed to Abrir: a card opened with "5" and then
// cancelled returns "0", not "5".
void SubHabitaciones::Operación(int) {
    elegida_ = QStringLiteral("0");
    Cerrar();
}

bool SubHabitaciones::Tecla(int tecla, Qt::KeyboardModifiers modificadores) {
    if (tecla == Qt::Key_Escape) {
        Operación(0);
        return true;
    }
    if (tecla == Qt::Key_F10) {
        Aceptar();
        return true;
    }
    // The keypad plus has no action on this card, but it is still reported as handled, so no plus
    // sign lands in the room box.
    return EsMásDelTeclado(tecla, modificadores);
}

// Works like the filter of SubReserva: accept the override, then act on the key press.
bool SubHabitaciones::eventFilter(QObject* objeto, QEvent* evento) {
    if (EsTeclaPrevia(evento)) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const bool nuestra = k->key() == Qt::Key_Escape || k->key() == Qt::Key_F10 ||
                             EsMásDelTeclado(k->key(), k->modifiers());
        if (nuestra) {
            if (evento->type() == QEvent::ShortcutOverride) {
                evento->accept();
                return true;
            }
            return Tecla(k->key(), k->modifiers());
        }
    }
    return SubFormulario::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------

void RegistrarAbridoresReservas() {
    // Each opener passes on its first argument, or "0" when the list is empty. For SubReserva that
    // "0" opens a new card; for SubHabitaciones it starts with no room chosen.
    baseria::RegistrarAbridor(QStringLiteral("SubReserva"),
                              [](const QStringList& a) { return SubReserva::Nuevo(a.value(0, QStringLiteral("0"))); });
    baseria::RegistrarAbridor(QStringLiteral("SubHabitaciones"), [](const QStringList& a) {
        return SubHabitaciones::Nuevo(a.value(0, QStringLiteral("0")));
    });
}

}  // namespace vendora
