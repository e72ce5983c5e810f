/*
 * Shows one hotel room and drives its check-in, guest list and check-out. Mostrar comes first: it
 * keeps the room id that saving and check-out use, reads the room row and offers the button that
 * fits its state. From then on ingreso_ steers the actions: while it is empty, saving inserts a
 * new stay; once it is set, saving, adding guests and check-out all address that stay. Saving and
 * check-out each write the stay and the room's occupied flag in one transaction and hide the block
 * on success. Ubicar stores the panel size, which Distribuir uses again whenever the block is
 * resized.
 */
#include "vendora/touch/bloque_habitacion.h"

#include "baseria/abridores/registro_abridores.h"
#include "basedatos/puntoventa/tablas_habitaciones.h"
#include "baseria/formularios/sub_formulario.h"
#include "lustrin/propiedades.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"
#include "vendora/touch/ajustes_touch.h"

#include <QDate>
#include <QLabel>
#include <QPainter>

namespace vendora::touch {

using plataforma::ErrorBaseDatos;
using plataforma::Valor;

namespace {
const QString TítuloHabitación = QStringLiteral("Habitaciones");
// Besides being shown, this text is compared in GrabarIngreso's catch to recognise a stay that was
// closed meanwhile, so the throw and the test must share this constant.
const QString SalidaYaRegistrada = QStringLiteral("La salida de esta habitación ya fue registrada");

// Takes twips. Sizes below zero are cut to 0, because Distribuir subtracts margins from a block
// that may still be tiny: a width of 50 less 80 would be -30 and becomes 0.
void Colocar(QWidget* w, double x, double y, double ancho, double alto) {
    w->setGeometry(Px(x), Px(y), std::max(0, Px(ancho)), std::max(0, Px(alto)));
}

// The button comes back without a place: the constructor positions CmdCliente itself, and
// Distribuir positions the others.
telarin::Boton2014* Botón(QWidget* padre, const QString& caption) {
    auto* b = new telarin::Boton2014(padre);
    b->setButtonType(telarin::Boton2014::Personalizado);
    b->setColorScheme(telarin::Boton2014::Custom);
    b->setBackColor(lustrin::Rgb(0x2F, 0x5D, 0x8A));
    b->setForeColor(16777215);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    b->setFont(f);
    b->setCaption(caption);
    return b;
}

// Read at each call instead of being kept, so a stay or guest row carries the user set at the
// moment it is written.
Valor Usuario() { return Valor(EnteroInicial(comun::VariablesVendora().IdUsuario)); }

void Mensaje(const QString& texto) { plataforma::MsgBox(texto, plataforma::Información, TítuloHabitación); }
}  // namespace

BloqueHabitacion::BloqueHabitacion(QWidget* padre) : QWidget(padre) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, lustrin::ColorQt(lustrin::SistemaCaraBotón));
    setPalette(p);
    QFont negrita(QStringLiteral("Arial"));
    negrita.setPointSize(10);
    negrita.setBold(true);
    auto* l0 = new QLabel(QStringLiteral("Habitación:"), this);
    Colocar(l0, 150, 150, 1300, 350);
    auto* l1 = new QLabel(QStringLiteral("Cap"), this);
    Colocar(l1, 150, 550, 1300, 350);
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(this);
        l->setFont(negrita);
        Colocar(l, 1500, 150 + 400 * i, 3500, 350);
        LblCampo.push_back(l);
    }
    // DataField names the column of the room row that Mostrar puts into the label.
    LblCampo[0]->setProperty("DataField", QStringLiteral("NombreGenerico"));
    LblCampo[1]->setProperty("DataField", QStringLiteral("Capacidad"));
    // The order fixes the indexes used throughout: 0 checks in, 1 checks out, 2 saves. The
    // connections below, the calls to MostrarBotón and the handler of the boxes rely on it.
    const char* títulos[] = {"Registrar ingreso", "Registrar Salida", "Grabar ingreso"};
    for (int i = 0; i < 3; ++i) {
        auto* b = Botón(this, QString::fromUtf8(títulos[i]));
        b->hide();
        Cmd.push_back(b);
    }
    connect(Cmd[0], &telarin::Boton2014::Click, this, [this] { RegistrarIngreso(); });
    connect(Cmd[1], &telarin::Boton2014::Click, this, [this] { RegistrarSalida(); });
    connect(Cmd[2], &telarin::Boton2014::Click, this, [this] { GrabarIngreso(); });
    CmdSalir = Botón(this, QStringLiteral("X"));
    connect(CmdSalir, &telarin::Boton2014::Click, this, [this] { Salir(); });

    FrmCliente = new QWidget(this);
    struct Caja {
        const char* etiqueta;
        const char* campo;
        short formato;
    } cajas[] = {{"Cliente", "IdCliente", 0},
                 {"Fecha Ingreso", "Ingreso", 32},
                 {"Fecha salida", "Salida", 32},
                 {"Días", "Dias", 1},
                 {"Personas", "Personas", 1}};
    // Positions matter here too: box 0 must stay the customer, which NuevoCliente fills, and box 2
    // the departure, which RegistrarIngreso presets and GrabarIngreso reads. Rows lie 450 twips
    // apart, so box 2 starts at 100 + 450 x 2 = 1000.
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromUtf8(cajas[i].etiqueta), FrmCliente);
        Colocar(l, 100, 100 + 450 * i, 1500, 380);
        auto* t = new telarin::TextBox(FrmCliente);
        t->setDataField(QString::fromUtf8(cajas[i].campo));
        t->setFormatoTexto(cajas[i].formato);
        if (i == 0) {
            t->setApariencia(telarin::TextBox::ComboBox);
            t->setRowSource(QStringLiteral("ClientesConsulta"));
            t->setListField(
                QStringLiteral("IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención"));
            t->setValidarLista(1);
        }
        Colocar(t, 1650, 100 + 450 * i, i == 0 ? 3600 : 2600, 380);
        // A changed value replaces the button on offer by the save button, so an occupied room
        // that was offering its check-out offers saving instead.
        connect(t, &telarin::TextBox::CambioValor, this, [this](const Valor&) {
            MostrarBotón(2);
            Cmd[2]->raise();
        });
        TxtHab.push_back(t);
    }
    CmdCliente = Botón(FrmCliente, QStringLiteral("+"));
    CmdCliente->setTextoAyuda(QStringLiteral("Crear un nuevo cliente"));
    Colocar(CmdCliente, 5300, 100, 450, 380);
    connect(CmdCliente, &telarin::Boton2014::Click, this, [this] { NuevoCliente(); });
    Bth = new telarin::BarrT(FrmCliente);
    {
        lustrin::ConjuntoPropiedades p;
        p.Escribir(QStringLiteral("Título"), QStringLiteral("Huespedes"));
        p.Escribir(QStringLiteral("CantidadBotones"), 2);
        p.Escribir(QStringLiteral("PropiedadesBotones"), QStringLiteral("|0;Agregar Huespedes |Borrar Huespedes ;|"));
        p.Escribir(QStringLiteral("BotonIcon0"), baseria::ImagenIconoBarra(baseria::IconoBarra::Agregar));
        p.Escribir(QStringLiteral("BotonIcon1"), baseria::ImagenIconoBarra(baseria::IconoBarra::Borrar));
        Bth->LeerPropiedades(p);
    }
    connect(Bth, &telarin::BarrT::Operacion, this, [this](int i) { OperacionHuespedes(i); });
    MsHuespedes = new telarin::GridEditable(FrmCliente);
    MsHuespedes->setLockGrid(1);
    MsHuespedes->setConexionTabla(QStringLiteral("HabitacionesHuespedes"));
    // The number column is as wide as its title, the guest takes the rest.
    MsHuespedes->GuardarPropiedades(QStringLiteral("IdCliente|IdCliente|5200|0|0|2|ContactosConsulta|IdContacto,Nombre||0|0|0|||2;"
                                                   "Numero|Numero|1000|1|0|0||||0|0|0|||2;"));
    FrmCliente->hide();
}

// Shows button i and hides the other two; an index that matches none, such as the -1 passed by
// Mostrar, hides all three.
void BloqueHabitacion::MostrarBotón(int i) {
    for (int k = 0; k < 3; ++k) Cmd[std::size_t(k)]->setVisible(k == i);
}

// Everything of the previous room is cleared before the read, so an error in the first query
// leaves empty labels, no button and no stay number behind.
void BloqueHabitacion::Mostrar(const QString& idHabitación) {
    habitación_ = idHabitación;
    ingreso_.reset();
    const Valor id(EnteroInicial(idHabitación));
    for (QLabel* l : LblCampo) l->clear();
    MostrarBotón(-1);
    FrmCliente->hide();
    auto c = comun::ConexiónCompartida();
    try {
        plataforma::Registros r = c->Consultar(QStringLiteral("SELECT * FROM puntoVenta_Mesa WHERE Id = ?"), {id});
        if (!r.Fin()) {
            for (QLabel* l : LblCampo) l->setText(r.Campo(l->property("DataField").toString()).Texto());
            // The return in this branch matters: without it the check-in button further down would
            // replace the check-out button of an occupied room.
            if (r.Campo(QStringLiteral("SwOcupada")).Entero() == 1) {
                MostrarBotón(1);
                if (auto n = basedatos::IngresoAbiertoHabitación(*c, id)) LlenarIngreso(*n);
                return;
            }
        }
        MostrarBotón(0);
    } catch (const ErrorBaseDatos& e) {
        Mensaje(e.Mensaje());
    }
}

// Database errors go up to Mostrar, which shows them. The query tests SwSalida again because the
// stay may have been closed since its number was looked up; in that case ingreso_ stays empty and
// the form stays hidden.
void BloqueHabitacion::LlenarIngreso(long long número) {
    auto c = comun::ConexiónCompartida();
    plataforma::Registros r = c->Consultar(
        QStringLiteral("SELECT * FROM HabitacionesIngresos WHERE Numero = ? AND SwSalida = 0"), {Valor(número)});
    if (r.Fin()) return;
    ingreso_ = número;
    // Each box names its own column, so this loop does not depend on the order of the boxes.
    for (telarin::TextBox* t : TxtHab) t->LlenarDatos(r.Campo(t->DataField()), 0);
    MsHuespedes->LlenarGrid(QStringLiteral("SELECT * FROM HabitacionesHuespedes WHERE IdIngreso = ?"), {Valor(número)});
    FrmCliente->show();
}

void BloqueHabitacion::RegistrarIngreso() {
    // The stay is written when it is saved: until then only the boxes hold it.
    MostrarBotón(2);
    // With no number held, the next GrabarIngreso takes the insert path instead of updating the
    // stay shown before.
    ingreso_.reset();
    for (telarin::TextBox* t : TxtHab) t->LlenarDatos(Valor(), 0, 0);
    TxtHab[2]->LlenarDatos(Valor(QDate::currentDate()), 0, 0);
    // -1 is used as the number of a stay without guests, so the query clears the rows of the
    // previous stay.
    MsHuespedes->LlenarGrid(QStringLiteral("SELECT * FROM HabitacionesHuespedes WHERE IdIngreso = -1"));
    FrmCliente->show();
}

// Saves a new stay or the edits of an open one. Refusals inside the transaction are thrown, not
// returned, so that they reach the catch; the block then stays open with the typed values.
void BloqueHabitacion::GrabarIngreso() {
    auto c = comun::ConexiónCompartida();
    const Valor habitación(EnteroInicial(habitación_));
    try {
        plataforma::EnTransacción(*c, [&] {
            long long número = 0;
            if (!ingreso_) {
                basedatos::IngresoHabitación nuevo;
                nuevo.idHabitación = habitación;
                nuevo.idUsuario = Usuario();
                nuevo.salida = TxtHab[2]->ValorInicial();
                // An empty result means that the room already has an open stay, and the throw ends
                // the save before the room row is touched.
                const std::optional<qint64> n = basedatos::RegistrarIngresoHabitación(*c, nuevo);
                if (!n) throw ErrorBaseDatos(plataforma::CategoríaError::SentenciaRechazada, basedatos::kHabitaciónOcupada);
                número = *n;
            } else {
                número = *ingreso_;
            }
            c->Ejecutar(QStringLiteral("UPDATE puntoVenta_Mesa SET SwOcupada = 1 WHERE Id = ?"), {habitación});
            std::vector<telarin::DatoGrabar> cambios;
            // Only changed boxes take part: editing just the number of persons leaves the customer
            // and the dates out of the UPDATE.
            for (telarin::TextBox* t : TxtHab)
                if (t->CambioValorInicial() == 1) cambios.push_back(t->DatosGrabar());
            // An existing stay is updated even when no box changed: the statement then sets
            // SwSalida to the 0 it already has, and its row count still tells whether the stay is
            // open. A new stay without changes needs no second write.
            if (!cambios.empty() || ingreso_) {
                telarin::AsignacionesGrabar a = telarin::UnirDatosGrabar(cambios);
                plataforma::Valores valores = a.valores;
                // The stay number goes last because its placeholder stands in the WHERE clause,
                // after those of the SET list.
                valores.push_back(Valor(número));
                const QString sql = cambios.empty()
                                        ? QStringLiteral("UPDATE HabitacionesIngresos SET SwSalida = 0 WHERE Numero = ? AND SwSalida = 0")
                                        : QStringLiteral("UPDATE HabitacionesIngresos SET ") + a.sql +
                                              QStringLiteral(" WHERE Numero = ? AND SwSalida = 0");
                // A stay closed meanwhile on another workstation is not reopened.
                if (c->Ejecutar(sql, valores) == 0)
                    throw ErrorBaseDatos(plataforma::CategoríaError::SentenciaRechazada, SalidaYaRegistrada);
            }
            ingreso_ = número;
        });
    } catch (const ErrorBaseDatos& e) {
        // A stay closed meanwhile is forgotten, so a further save would insert a new one. After
        // another error while editing, the number is kept and a retry updates the same stay.
        if (!ingreso_ || e.Mensaje() == SalidaYaRegistrada) ingreso_.reset();
        Mensaje(e.Mensaje());
        return;
    }
    hide();
}

// The condition SwSalida = 0 lets a stay be closed once: a second workstation updates no row, n is
// 0, and the throw comes before the room's flag is cleared. With no stay loaded, -1 is bound as
// its number.
void BloqueHabitacion::RegistrarSalida() {
    auto c = comun::ConexiónCompartida();
    const Valor habitación(EnteroInicial(habitación_));
    try {
        plataforma::EnTransacción(*c, [&] {
            const long long n = c->Ejecutar(
                QStringLiteral("UPDATE HabitacionesIngresos SET Salida = CURRENT_TIMESTAMP, SwSalida = 1 "
                               "WHERE Numero = ? AND SwSalida = 0"),
                {Valor(ingreso_.value_or(-1))});
            if (n == 0) throw ErrorBaseDatos(plataforma::CategoríaError::SentenciaRechazada, SalidaYaRegistrada);
            c->Ejecutar(QStringLiteral("UPDATE puntoVenta_Mesa SET SwOcupada = 0 WHERE Id = ?"), {habitación});
        });
    } catch (const ErrorBaseDatos& e) {
        Mensaje(e.Mensaje());
        return;
    }
    hide();
}

// "0" is the fallback handed to AbrirOCancelar; it and an empty id both leave the customer box as
// it was.
void BloqueHabitacion::NuevoCliente() {
    const QString id = baseria::AbrirOCancelar(QStringLiteral("SubContactoElectronico"), {}, QStringLiteral("0"));
    if (id == QLatin1String("0") || id.isEmpty()) return;
    TxtHab[0]->LlenarDatos(Valor(id), 0, 0);
}

// Guests are written at once and not together with the form, so each row needs the number of a
// stay that is already saved.
void BloqueHabitacion::OperacionHuespedes(int Index) {
    if (Index != 0) return;  // "Borrar Huespedes " does nothing
    if (!ingreso_) {
        Mensaje(QStringLiteral("Grabe el ingreso antes de agregar huespedes"));
        return;
    }
    const QString id = baseria::AbrirOCancelar(QStringLiteral("SubContactoElectronico"), {}, QStringLiteral("0"));
    if (id == QLatin1String("0") || id.isEmpty()) return;
    // Counted before the insert and used afterwards as the row to refresh: with three guests in
    // the grid, row 3 is refreshed.
    const int filas = MsHuespedes->CantidadRegistros();
    try {
        comun::ConexiónCompartida()->Ejecutar(
            QStringLiteral("INSERT INTO HabitacionesHuespedes (IdIngreso, IdCliente, IdUsuario) VALUES (?, ?, ?)"),
            {Valor(*ingreso_), Valor(EnteroInicial(id)), Usuario()});
    } catch (const ErrorBaseDatos& e) {
        Mensaje(e.Mensaje());
        return;
    }
    MsHuespedes->RefrescarFila(filas, -1);
}

void BloqueHabitacion::Salir() { hide(); }

// The panel size is stored before the block is placed, since the resize this can trigger runs
// Distribuir, which reads it. The explicit call covers an unchanged size, for which Qt sends no
// resize event.
void BloqueHabitacion::Ubicar(double W, double H, double anchoFranja) {
    W_ = W;
    H_ = H;
    Colocar(this, 0, 10, anchoFranja + 100, H - 80);
    Distribuir();
}

void BloqueHabitacion::Distribuir() {
    const double ancho = Tw(width()), alto = Tw(height());
    // The form must be placed before the grid, whose height is derived from it. A block 9000 twips
    // high gives a form of 9000 - 1800 = 7200 and a grid of 7200 - 3000 = 4200.
    Colocar(FrmCliente, 30, 1000, ancho - 80, std::max(0.0, alto - 1000 - 800));
    const double anchoFrm = ancho - 80;
    const double L = 100;
    Colocar(MsHuespedes, L, 2950, anchoFrm - 2 * L, std::max(300.0, Tw(FrmCliente->height()) - 3000));
    Colocar(Bth, L, 2500, anchoFrm - 2 * L, 420);
    // The three action buttons share one place because one is shown at a time. It is derived from
    // the panel size, not the block's: with H_ at 9000 the top is 9000 - 1010 = 7990.
    for (telarin::Boton2014* b : Cmd) Colocar(b, W_ - 2100, H_ - 600 - 10 - 400, 1900, 450);
    Colocar(CmdSalir, ancho - 600, 100, 450, 400);
}

void BloqueHabitacion::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Distribuir();
}

// The frame follows the current size: starting at 10 twips, it ends 30 short of the right edge and
// 20 short of the bottom.
void BloqueHabitacion::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(0x80, 0x80, 0x80));
    const double ancho = Tw(width()), alto = Tw(height());
    p.drawRect(QRectF(Px(10), Px(10), Px(ancho - 40), Px(alto - 30)));
}

}  // namespace vendora::touch
