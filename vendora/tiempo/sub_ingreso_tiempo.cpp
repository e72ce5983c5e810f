/*
 * Lays out a dialog with fixed positions, loads one service order into it and writes the chosen
 * time back to the database. Modificar builds the dialog, runs Preparar and shows it only if the
 * order could be read; the save and leave actions then end in Operación. Elegir, FijarEntrada and
 * typing in the entry hour all lead to CalcularSalida, which derives the exit from the text of the
 * entry boxes and from elegida_. productos_ and opt_ share one index, with position 0 for "NA".
 * Preparar has to come before Operación, because it sets the order code and the mode that saving
 * and leaving depend on.
 */
#include "vendora/tiempo/sub_ingreso_tiempo.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using baseria::UbicarTwips;
using plataforma::Valor;

namespace {

QFont Fuente(int puntos, bool negrita) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(puntos);
    f.setBold(negrita);
    return f;
}

}  // namespace

// Creates the fixed part only: the option frame stays empty until Preparar knows which products
// exist. Of the text boxes just the entry hour can be edited; the others show loaded or derived
// values.
SubIngresoTiempo::SubIngresoTiempo(QWidget* padre) : SubFormulario(padre) {
    setWindowTitle(QStringLiteral("Ingreso"));
    FijarTamañoTwips(6600, 7980);
    FijarFondo(Qt::white);
    CrearMarco();
    // The order of the buttons matters: Operación takes 0 as leave and 1 as save.
    CrearBarrT(QStringLiteral("TIEMPO DEL SERVICIO"), QStringLiteral("0|0;Salir|Grabar;|"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar});
    auto etiqueta = [this](const QString& t, double x, double y, double w) {
        auto* l = new QLabel(t, this);
        l->setFont(Fuente(9, true));
        UbicarTwips(l, x, y, w, 260);
        return l;
    };
    auto caja = [this](double x, double y, double w, bool bloqueada) {
        auto* t = new QLineEdit(this);
        t->setReadOnly(bloqueada);
        t->setAlignment(Qt::AlignCenter);
        UbicarTwips(t, x, y, w, 330);
        return t;
    };
    etiqueta(QStringLiteral("Usuario"), 240, 560, 1000);
    lblCliente_ = new QLabel(this);
    lblCliente_->setFont(Fuente(11, true));
    lblCliente_->setToolTip(QStringLiteral("Persona que trae el vehículo"));
    UbicarTwips(lblCliente_, 1200, 540, 5100, 330);
    etiqueta(QStringLiteral("Inicio"), 240, 1000, 3000);
    etiqueta(QStringLiteral("Fecha"), 240, 1280, 1500);
    etiqueta(QStringLiteral("Hora"), 1900, 1280, 1200);
    txtFechaEntrada_ = caja(240, 1540, 1550, true);
    txtHoraEntrada_ = caja(1900, 1540, 1100, false);
    // textEdited fires for the user's typing but not for setText, so code that fills this box must
    // call CalcularSalida itself, as FijarEntrada does.
    connect(txtHoraEntrada_, &QLineEdit::textEdited, this, [this] { CalcularSalida(); });
    etiqueta(QStringLiteral("Fin"), 3400, 1000, 3000);
    etiqueta(QStringLiteral("Fecha"), 3400, 1280, 1500);
    etiqueta(QStringLiteral("Hora"), 5060, 1280, 1200);
    txtFechaSalida_ = caja(3400, 1540, 1550, true);
    txtHoraSalida_ = caja(5060, 1540, 1100, true);
    // The order's date and the mechanic who does the work, as the order has them.
    etiqueta(QStringLiteral("Fecha"), 240, 1980, 1500);
    etiqueta(QStringLiteral("Atendido por"), 1900, 1980, 3000);
    txtFechaCita_ = caja(240, 2240, 1550, true);
    txtFechaCita_->setToolTip(QStringLiteral("Fecha de la cita"));
    txtMecánico_ = caja(1900, 2240, 4260, true);
    txtMecánico_->setToolTip(QStringLiteral("Profesional que realizo el trabajo"));
    marcoOpciones_ = new QWidget(this);
    UbicarTwips(marcoOpciones_, 240, 2750, 6120, 5050);
    // The frame goes below the title bar, behind the boxes.
    baseria::OrganizarSubFormulario(*this);
}

// Answers false when the order has no row or the database fails. It can be called again on the
// same dialog: choice, result and options all start over.
bool SubIngresoTiempo::Preparar(const QString& idRegistro, unsigned char swNuevo) {
    orden_ = idRegistro.trimmed();
    nuevo_ = swNuevo;
    elegida_ = 0;
    resultado_ = QStringLiteral("0");
    try {
        plataforma::Conexión& c = *comun::ConexiónCompartida();
        // The mechanic comes through a LEFT JOIN, so an order without one still loads and shows a
        // blank name; an order missing from OrdenServiciosConsulta gives no row at all.
        plataforma::Registros r = c.Consultar(
            QStringLiteral("SELECT o.Empresa, s.FechaEntrada, s.HoraEntrada, s.FechaFactura, m.Nombre FROM Servicios s "
                           "JOIN OrdenServiciosConsulta o ON o.IdFactura = s.IdFactura LEFT JOIN ContactosConsulta m "
                           "ON m.IdContacto = s.IdMecanico AND m.SwMécanico = 1 WHERE s.IdFactura = ?"),
            {orden_});
        if (r.Fin()) return false;
        lblCliente_->setText(r.Campo(0).Texto());
        txtFechaCita_->setText(r.Campo(3).EsNulo() ? QString() : r.Campo(3).Fecha().toString(QStringLiteral("dd/MM/yyyy")));
        txtMecánico_->setText(r.Campo(4).EsNulo() ? QString() : r.Campo(4).Texto());
        // Only the first ten characters count, so a text such as "2030-01-05 00:00:00" still reads
        // as a date. A missing or unreadable date becomes today, and an empty hour the current
        // time.
        QDate f = QDate::fromString(r.Campo(1).Texto().left(10), QStringLiteral("yyyy-MM-dd"));
        if (!f.isValid()) f = QDate::currentDate();
        QString h = r.Campo(2).Texto().trimmed();
        if (h.isEmpty()) h = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        // On a first call productos_ is still empty here; CalcularSalida then counts 0 minutes and
        // the exit equals the entry.
        FijarEntrada(f, h);
        // The options: "NA" and one per time product.
        productos_.assign(1, {0, 0});
        plataforma::Registros p = c.Consultar(
            QStringLiteral("SELECT IdProducto, NombreProducto, Mínimo FROM Productos "
                           "WHERE ListaVentas = 1 AND NombreGenérico = 'Tiempo' ORDER BY NombreProducto"));
        QStringList captions{QStringLiteral("NA")};
        // Counting starts at 1 because 0 is "NA", which keeps caption, product and button on the
        // same index. A null Mínimo counts as 0 minutes and a fraction is cut off, 30.5 giving 30.
        for (int i = 1; !p.Fin(); p.MoverSiguiente(), ++i) {
            captions << QStringLiteral("%1 .....%2").arg(i).arg(p.Campo(1).Texto());
            productos_.push_back({p.Campo(0).Entero(), p.Campo(2).EsNulo() ? 0 : int(p.Campo(2).Decimal().ADoble())});
        }
        // Clearing the vector alone would leave the buttons of an earlier call alive in the frame,
        // since it holds bare pointers.
        for (QRadioButton* o : opt_) delete o;
        opt_.clear();
        for (int i = 0; i < captions.size(); ++i) {
            auto* o = new QRadioButton(captions[i], marcoOpciones_);
            o->setFont(Fuente(12, true));
            UbicarTwips(o, 0, i * 500.0, 6015, 480);
            // clicked is not emitted by setChecked, so the setChecked in Elegir does not call back
            // into Elegir.
            connect(o, &QRadioButton::clicked, this, [this, i] { Elegir(i); });
            opt_.push_back(o);
        }
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return false;
    }
}

void SubIngresoTiempo::FijarEntrada(const QDate& fecha, const QString& hora) {
    txtFechaEntrada_->setText(fecha.toString(QStringLiteral("dd/MM/yyyy")));
    txtHoraEntrada_->setText(hora);
    CalcularSalida();
}

// An index outside the products is ignored and the earlier choice stays.
void SubIngresoTiempo::Elegir(int opción) {
    if (opción < 0 || opción >= int(productos_.size())) return;
    elegida_ = opción;
    if (opción < int(opt_.size())) opt_[std::size_t(opción)]->setChecked(true);
    CalcularSalida();
}

QString SubIngresoTiempo::HoraSalida() const { return txtHoraSalida_->text(); }
QString SubIngresoTiempo::FechaCita() const { return txtFechaCita_->text(); }
QString SubIngresoTiempo::AtendidoPor() const { return txtMecánico_->text(); }

// Adds the minutes to a full date and time so that the date carries over: 22:30 plus 120 minutes
// gives 00:30 on the next day. While the hour cannot be read, as with a half-typed "9:", the exit
// is emptied instead of keeping a stale value.
void SubIngresoTiempo::CalcularSalida() {
    const QDate f = QDate::fromString(txtFechaEntrada_->text(), QStringLiteral("dd/MM/yyyy"));
    const QTime h = QTime::fromString(txtHoraEntrada_->text().trimmed(), QStringLiteral("H:mm"));
    if (!f.isValid() || !h.isValid()) {
        txtHoraSalida_->clear();
        txtFechaSalida_->clear();
        fechaSalida_ = QDate();
        return;
    }
    const int minutos = elegida_ < int(productos_.size()) ? productos_[std::size_t(elegida_)].second : 0;
    const QDateTime salida = QDateTime(f, h).addSecs(qint64(minutos) * 60);
    fechaSalida_ = salida.date();
    txtFechaSalida_->setText(salida.date().toString(QStringLiteral("dd/MM/yyyy")));
    txtHoraSalida_->setText(salida.time().toString(QStringLiteral("HH:mm")));
}

void SubIngresoTiempo::Operación(int índice) {
    if (índice == 1) {
        // "NA" carries product id 0, so it is refused here like having no choice.
        const long long producto = elegida_ < int(productos_.size()) ? productos_[std::size_t(elegida_)].first : 0;
        if (producto <= 0) {
            plataforma::MsgBox(QStringLiteral("Seleccione el tiempo del servicio"), plataforma::Información,
                               QStringLiteral("Orbelia"));
            return;
        }
        // The hour is free text, so it is checked again with the same formats CalcularSalida uses;
        // passing here means that the exit was computed too.
        const QDate entrada = QDate::fromString(txtFechaEntrada_->text(), QStringLiteral("dd/MM/yyyy"));
        const QTime hora = QTime::fromString(txtHoraEntrada_->text().trimmed(), QStringLiteral("H:mm"));
        if (!entrada.isValid() || !hora.isValid()) {
            plataforma::MsgBox(QStringLiteral("La hora de entrada no es válida"), plataforma::Información,
                               QStringLiteral("Orbelia"));
            return;
        }
        try {
            plataforma::Conexión& c = *comun::ConexiónCompartida();
            // The entry and exit times and the service line are stored together or not at all. On
            // a database error the message is shown and the dialog stays open with its choice
            // intact.
            plataforma::EnTransacción(c, [&] {
                plataforma::Registros p =
                    c.Consultar(QStringLiteral("SELECT PrecioVenta FROM Productos WHERE IdProducto = ?"), {producto});
                // A product that is not found or has no price is charged at zero.
                const Valor precio = p.Fin() || p.Campo(0).EsNulo() ? Valor(plataforma::Decimal()) : Valor(p.Campo(0).Decimal());
                // The hour is stored with two digits, so a typed "9:05" is kept as "09:05".
                c.Ejecutar(QStringLiteral("UPDATE Servicios SET FechaEntrada = ?, HoraEntrada = ?, FechaSalida = ?, "
                                          "HoraSalida = ? WHERE IdFactura = ?"),
                           {entrada, hora.toString(QStringLiteral("HH:mm")), fechaSalida_, HoraSalida(), orden_});
                c.Ejecutar(QStringLiteral("INSERT INTO ServiciosDetalles (IdFactura, IdUsuario, IdProducto, PrecioUnidad) "
                                          "VALUES (?, ?, ?, ?)"),
                           {orden_, comun::VariablesVendora().IdUsuario.toLongLong(), producto, precio});
            });
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje());
            return;
        }
        // Set only after the transaction has gone through, and before closing, because Modificar
        // reads it once the dialog ends.
        resultado_ = nuevo_ == 1 ? QString::number(producto) : orden_;
        done(1);
    } else if (índice == 0) {
        // Only a new order is deleted; an existing one keeps its row. If the delete fails, the
        // message is shown and the dialog still closes with "0".
        if (nuevo_ == 1) {
            try {
                comun::ConexiónCompartida()->Ejecutar(QStringLiteral("DELETE FROM Servicios WHERE IdFactura = ?"), {orden_});
            } catch (const plataforma::ErrorBaseDatos& e) {
                plataforma::MsgBox(e.Mensaje());
            }
            orden_ = QStringLiteral("0");
        }
        resultado_ = QStringLiteral("0");
        done(0);
    }
}

// Escape goes through Operación so that leaving by keyboard also deletes a new order; F10 passes
// the same checks as the save button.
void SubIngresoTiempo::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Operación(0);
        return;
    }
    if (e->key() == Qt::Key_F10) {
        Operación(1);
        return;
    }
    SubFormulario::keyPressEvent(e);
}

QString SubIngresoTiempo::Modificar(const QString& idRegistro, unsigned char swNuevo) {
    SubIngresoTiempo f;
    if (!f.Preparar(idRegistro, swNuevo)) return QStringLiteral("0");
    baseria::MostrarModal(f);
    return f.Resultado();
}
