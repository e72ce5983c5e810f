// The task area of the menu panel: the user's pending tasks as buttons, and the
// operation that turns monthly obligations into tasks.
#include "comun/bdatos_funciones.h"
#include "telarin/barras/copia_boton.h"
#include "telarin/barras/medidas_barras.h"
#include "telarin/botones/boton2014.h"
#include "telarin/formato/fechas.h"
#include "telarin/menu/menu_panel.h"
#include "telarin/menu/texto_ayuda.h"
#include "telarin/nucleo/sesion.h"

#include <QAction>
#include <QDate>
#include <QGuiApplication>
#include <QScreen>

namespace telarin {

using namespace barras;

// Rebuilds the task buttons from the database, and does nothing while the first mnuPropiedades_
// action is unchecked. tareas_ and tagsTareas_ run in parallel by index, so they must grow and
// shrink together. Button 0 is the model the others are copied from, which is why it is hidden
// between fills but never deleted.
void Menu::LlenarTareas() {
    if (!mnuPropiedades_[0]->isChecked()) return;
    // The rows are fetched before any button is removed, so a failed call leaves the previous
    // tasks on view and usable.
    plataforma::Registros filas;
    try {
        bool ok = false;
        // A session user that does not read as an integer is passed as a null parameter instead of
        // as the 0 that toInt returns on failure.
        const int usuario = Sesión().IdUsuarioSesión.trimmed().toInt(&ok);
        filas = ConexiónControles()
                    ->LlamarProcedimiento(QStringLiteral("TareasUsuarioLlenar"),
                                          {{QStringLiteral("IdUsuario"),
                                            ok ? plataforma::Valor(usuario) : plataforma::Valor::Nulo()}})
                    .registros;
    } catch (const std::exception&) {
        // The list stays as it was.
        return;
    }
    while (tareas_.size() > 1) {
        delete tareas_.back();
        tareas_.pop_back();
        tagsTareas_.pop_back();
    }
    tareas_[0]->hide();
    tareasCargadas_ = 0;
    try {
        double y = 0;
        int i = 0;
        for (; !filas.Fin(); filas.MoverSiguiente(), ++i) {
            Boton2014* b = tareas_[0];
            if (i > 0) {
                b = CopiarBotón(tareas_[0], fondoTareas_);
                tareas_.push_back(b);
                // The empty tag goes in together with the button, before the row's fields are
                // read; if reading one throws, both vectors still have the same length.
                tagsTareas_.push_back(QString());
            }
            b->show();
            Ubicar(b, 5, y, Ancho(fondoTareas_), Alto(tareas_[0]));
            const QString título = filas.Campo(QStringLiteral("Título")).Texto();
            const long long tipo = filas.Campo(QStringLiteral("SWTipoTarea")).Entero();
            const QString descripción = filas.Campo(QStringLiteral("Descripción")).Texto();
            b->setCaption(título);
            tagsTareas_[std::size_t(i)] = filas.Campo(QStringLiteral("IdTarea")).Texto();
            b->setIdRepartidor(filas.Campo(QStringLiteral("SWTipoTarea")).Texto());
            // For types 1 to 3 the help joins both texts, as in "Arriendo - Local del centro"; for
            // other types it is the description alone.
            b->setTextoAyuda(tipo >= 1 && tipo <= 3 ? título + QStringLiteral(" - ") + descripción : descripción);
            // Button 0 outlives each refill, and connecting it again would emit EjecutarTarea
            // twice for one click, so a property marks it as done. Buttons from 1 up are new in
            // every fill and need connecting each time.
            if (i > 0 || !b->property("conectada").toBool()) {
                // The tag and IdRepartidor are read at the click, not captured now, so the single
                // connection of button 0 still gives the task of the latest fill.
                connect(b, &Boton2014::Click, this, [this, i, b] { emit EjecutarTarea(tagsTareas_[std::size_t(i)], b->IdRepartidor()); });
                // The help text shows centred near the bottom of the screen.
                connect(b, &Boton2014::AbrirAyudas, this, [](QString& texto) {
                    const QScreen* pantalla = QGuiApplication::primaryScreen();
                    // At 15 twips per pixel a screen 1080 pixels high measures 16200 twips, which
                    // puts Y at 15780; MostrarAyuda places the window above that.
                    const double alto = pantalla ? TwY(pantalla->geometry().height()) : 11520;
                    TextoAyudafrm::Instancia().MostrarAyuda(0, int(alto - 420), texto);
                });
                connect(b, &Boton2014::MouseOut, this, [] { TextoAyudafrm::Descargar(); });
                b->setProperty("conectada", true);
            }
            y += Alto(b) + 30;
            // Counted once the row is fully set up, so when the very first row fails the count
            // stays 0 and the whole area is hidden below.
            ++tareasCargadas_;
        }
    } catch (const std::exception&) {
        // A row that cannot be read ends the list there.
    }
    ptrTareas_->setVisible(tareasCargadas_ > 0);
}

// Inserts a task for each selected obligation that is near or past its due day and has none for
// this month. The whole loop sits in one try, so a failure on one obligation also skips those
// after it, while the tasks already inserted are not undone here.
void Menu::GenerarTareasObligaciones() {
    try {
        const QDate hoy = QDate::currentDate();
        const QString mesAño = hoy.toString(QStringLiteral("MM/yyyy"));
        plataforma::Registros filas = ConexiónControles()->Consultar(
            QStringLiteral("SELECT Id, NombreObligación, DíaVencimiento, IdResponsable FROM ObligacionesFinacieras "
                           "WHERE SwActiva = 0 AND IdTipo = 4 ORDER BY Id"));
        for (; !filas.Fin(); filas.MoverSiguiente()) {
            const long long id = filas.Campo(0).Entero();
            // On the 10th the test is 16 > day, which lets through due days up to 15. Only day
            // numbers are compared: on the 28th an obligation due on the 2nd counts as past and
            // not as due next month.
            const long long díaVencimiento = filas.Campo(2).Entero();
            // Only obligations due within five days (or already past) this month.
            if (!(hoy.day() + 6 > díaVencimiento)) continue;
            // One task per obligation and month.
            const QString idMes = hoy.toString(QStringLiteral("yyyyMM")) + QString::number(id);
            // "-1" is taken as not found. The key is the year and month in six digits followed by
            // the obligation's id, so the fixed width keeps the two parts from running into each
            // other.
            if (comun::BuscarCampos(QStringLiteral("IdMes"), QStringLiteral("UsuarioTareasConsulta"),
                                    QStringLiteral("IdMes=?"), {idMes}) != QStringLiteral("-1"))
                continue;
            QString vence = QString::number(díaVencimiento) + u'/' + mesAño;
            // When the due day does not make a date in this month, as 31 in a month of 30 days,
            // the last seven characters (month and year) are kept and the day becomes 01.
            if (!EsFecha(vence)) vence = QStringLiteral("01/") + vence.right(7);
            const auto fecha = LeerFecha(vence);
            const QString nombre = filas.Campo(1).Texto();
            const QString descripción = nombre + QStringLiteral(" - ") + NombreMes(hoy.month()).toUpper();
            // The values follow the order of the column names, so the two lists must be changed
            // together. If LeerFecha yields nothing, the due date goes in as text.
            comun::EjecutarSQL(
                QStringLiteral("INSERT INTO UsuariosTareas (IdRegistroObligación, Número, FechaTarea, IdUsuarioTarea, "
                               "Título, Descripción, IdClasificación, DíasAviso) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, 0, fecha ? plataforma::Valor(fecha->date()) : plataforma::Valor(vence), filas.Campo(3), nombre,
                 descripción, 4, 5});
        }
    } catch (const std::exception&) {
        // Any other failure ends the operation silently.
    }
}

}  // namespace telarin
