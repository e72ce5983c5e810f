// The application menu panel on a company database: the general menu and each
// user's own menu from their rights, the accordion, the task area, the timer,
// the options menu and the menu-editing grid.
#include "barras_ayudas_prueba.h"
#include "menu_base_prueba.h"
#include "plataforma/configuracion.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/menu/menu_item.h"
#include "telarin/menu/menu_panel.h"
#include "soporte/imagenes_prueba.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>

using namespace telarin;
using namespace pruebas_barras;

namespace {

class PanelMenú : public ConBaseMenú {
protected:
    void SetUp() override {
        ConBaseMenú::SetUp();
        // A skip inside the base SetUp only returns from that function. Without this check the
        // inserts below would run on a null c_ when the engine is not available.
        if (IsSkipped()) return;
        // Each row covers one rule of the general menu. Groups follow Posición, so Ventas (1)
        // comes before Ocultos (3) and Inventario (5). The title "-" makes a group without
        // entries, and the rows with menu "NA" or Visible 0 do not appear at all.
        c_->Ejecutar(QStringLiteral(
            "INSERT INTO Formularios (IdObjeto, Título, Menú, Posición, Visible, Categoría) VALUES "
            "(10, 'Clientes', 'Ventas', 1, 1, 101), (11, 'Facturas', 'Ventas', 2, 1, 102), "
            "(20, 'Productos', 'Inventario', 5, 1, 201), (21, '-', 'Ocultos', 3, 1, 0), "
            "(30, 'Configuración', 'NA', 0, 1, 0), (40, 'Invisible', 'Extra', 9, 0, 0)"));
        // User 1: Clientes and Productos (Facturas withheld). User 2: Facturas in a
        // group of their own, and Productos. User 4: no rights at all.
        c_->Ejecutar(QStringLiteral(
            "INSERT INTO UsuariosPermisos (IdUsuarioAutorizado, IdFormulario, Deshabilitar, MenuPersonalizado) VALUES "
            "(1, 10, 0, ''), (1, 11, 1, ''), (1, 20, 0, NULL), (2, 11, 0, 'Mis cosas'), (2, 20, 0, '')"));
        // Users 2 and 4 ask for their own menu in their own row, which makes the panel's switch
        // unnecessary for them.
        c_->Ejecutar(QStringLiteral("UPDATE Usuarios SET SwMenuPersonalizado = 1 WHERE IdUsuario IN (2, 4)"));
    }
    // The groups of a panel: each title with its entries' captions.
    static QStringList Grupos(const Menu& m) {
        // Each group becomes one text such as "Ventas:Clientes,Facturas". A group without entries
        // ends in the colon, as in "Ocultos:", so a whole panel can be compared in one check.
        QStringList grupos;
        for (int g = 0; g < m.CantidadGrupos(); ++g) {
            QStringList entradas;
            for (int i = 0; i < m.Cmd(g)->CantidadEntradas(); ++i) entradas << m.Cmd(g)->SubMenú(i)->Caption();
            grupos << m.Cmd(g)->Cmd()->Caption() + QStringLiteral(":") + entradas.join(u',');
        }
        return grupos;
    }
    void Usuario(const char* id) { Sesión().IdUsuarioSesión = QString::fromUtf8(id); }
};

TEST_P(PanelMenú, ElMenúGeneralYElDeCadaUsuario) {
    struct Caso {
        const char* usuario;
        bool personalizado;  // the "Menú personalizado" switch
        QStringList grupos;
    };
    // The general menu ignores rights, so user 1 sees Facturas there although it is withheld. In
    // the personal menu Facturas goes, and so does Ocultos, for which the user has no permission
    // row. For user 2 Facturas moves to "Mis cosas", while Productos, with an empty personal
    // group, stays under Inventario.
    const Caso casos[] = {
        {"1", false, {"Ventas:Clientes,Facturas", "Ocultos:", "Inventario:Productos"}},
        {"1", true, {"Ventas:Clientes", "Inventario:Productos"}},
        // Their Usuarios row asks for their own menu, whatever the switch.
        {"2", false, {"Mis cosas:Facturas", "Inventario:Productos"}},
        // No rights: no group of the database.
        {"4", false, {"Prueba:"}},
    };
    for (const Caso& c : casos) {
        Usuario(c.usuario);
        Menu panel;
        // Set before LlenarMenú, which chooses between the general and the personal menu while it
        // loads.
        panel.MnuPropiedades(4)->setChecked(c.personalizado);
        panel.LlenarMenú(c_);
        EXPECT_EQ(Grupos(panel), c.grupos) << c.usuario << " " << c.personalizado;
        EXPECT_TRUE(panel.TM().isActive());
        // Marks are saved when a panel is destroyed, as LasMarcasSeGuardanAlCerrar checks. The
        // switch is cleared so that this case leaves no checked mark behind for later panels.
        panel.MnuPropiedades(4)->setChecked(false);
    }
}

TEST_P(PanelMenú, LasEntradasLlevanSuIdOLaCategoría) {
    Menu panel;
    panel.show();
    panel.LlenarMenú(c_);
    QSignalSpy clic(&panel, &Menu::Click);
    // The second entry of Ventas is Facturas, so the signal carries its IdObjeto, 11.
    Clic(panel.Cmd(0)->SubMenú(1));
    ASSERT_EQ(clic.count(), 1);
    EXPECT_EQ(clic[0][0].toInt(), 11);

    // The setting is stored under the controls' application name followed by "empresa", the same
    // text passed to LlenarMenú below. With it on, an entry reports its Categoría, so Facturas
    // gives 102 instead of 11.
    plataforma::GuardarAjuste(AplicaciónControles() + QStringLiteral("empresa"), QStringLiteral("Variables"),
                              QStringLiteral("SwFuncionesCartera"), QStringLiteral("1"));
    Menu cartera;
    cartera.LlenarMenú(c_, QStringLiteral("empresa"));
    QSignalSpy clicCartera(&cartera, &Menu::Click);
    // This panel is never shown, so the entry is triggered directly and not with the mouse.
    cartera.Cmd(0)->ClicEntrada(1);
    ASSERT_EQ(clicCartera.count(), 1);
    EXPECT_EQ(clicCartera[0][0].toInt(), 102);
}

TEST_P(PanelMenú, UnSoloGrupoAbiertoYUnaSolaCarga) {
    Menu panel;
    panel.show();
    panel.LlenarMenú(c_);
    ASSERT_EQ(panel.CantidadGrupos(), 3);
    // The first group is already open after loading. Clicking the third title must therefore both
    // open that group and close the first.
    EXPECT_EQ(panel.Cmd(0)->Apariencia(), 1);
    Clic(panel.Cmd(2)->Cmd());
    EXPECT_EQ(panel.GrupoAbierto(), 2);
    EXPECT_EQ(panel.Cmd(0)->Apariencia(), 0);
    EXPECT_EQ(panel.Cmd(2)->Apariencia(), 1);
    // The groups stack with 10 twips between them.
    EXPECT_NEAR(panel.Cmd(1)->y(), panel.Cmd(0)->y() + panel.Cmd(0)->height() + TwipsAPíxelesY(10), 1);
    // Every group stands at the same left edge with the same width as the first.
    for (int g = 1; g < panel.CantidadGrupos(); ++g) {
        EXPECT_EQ(panel.Cmd(g)->x(), panel.Cmd(0)->x()) << g;
        EXPECT_EQ(panel.Cmd(g)->width(), panel.Cmd(0)->width()) << g;
    }
    // The engine's name is part of the file name, so the run on one engine does not overwrite the
    // picture of the other.
    EXPECT_TRUE(pruebas::GuardarImagen(panel.grab().toImage(),
                                       QStringLiteral("menu_panel_%1.png").arg(pruebas::NombreMotor(GetParam()))));
    // Desplegar is called from code here, and it must leave the mouse pointer where it was.
    const QPoint puntero = QCursor::pos();
    panel.Desplegar(2);
    EXPECT_EQ(QCursor::pos(), puntero);
    // A second loading adds no group.
    panel.LlenarMenú(c_);
    EXPECT_EQ(panel.CantidadGrupos(), 3);
    // A stored value that is no small number reaches the caller.
    c_->Ejecutar(QStringLiteral("UPDATE Usuarios SET SwMenuPersonalizado = 900 WHERE IdUsuario = 1"));
    // A new panel is needed, since a second load on the first one adds nothing. The session's user
    // is 1, whose row now holds 900.
    Menu otro;
    EXPECT_THROW(otro.LlenarMenú(c_), std::invalid_argument);
}

TEST_P(PanelMenú, LasTareasDelUsuario) {
    const QDate hoy = QDate::currentDate();
    // User 1 has three tasks, but Lejana is 30 days away with only 5 days' notice, so it is not
    // listed. Otra belongs to user 2. That leaves the two tasks due today.
    c_->Ejecutar(QStringLiteral("INSERT INTO UsuariosTareas (IdUsuarioTarea, Título, Descripción, IdClasificación, "
                                "FechaTarea, DíasAviso) VALUES (1, 'Llamar', 'al cliente', 1, ?, 0), "
                                "(1, 'Pagar', 'Arriendo', 4, ?, 0), (1, 'Lejana', 'x', 1, ?, 5), "
                                "(2, 'Otra', 'y', 1, ?, 0)"),
                 {hoy, hoy, hoy.addDays(30), hoy});
    Menu panel;
    panel.show();
    // Mark 1 turns the task area on. It is set before loading, so that LlenarMenú fills the tasks
    // as well.
    panel.MnuPropiedades(1)->setChecked(true);
    panel.LlenarMenú(c_);
    ASSERT_EQ(panel.CantidadTareas(), 2);
    EXPECT_TRUE(panel.PtrTareas()->isVisible());
    EXPECT_EQ(panel.CmdT(0)->Caption(), QStringLiteral("Llamar"));
    // The help text depends on the class of the task: class 1 shows title and description, while
    // the task of class 4 shows its description alone.
    EXPECT_EQ(panel.CmdT(0)->TextoAyuda(), QStringLiteral("Llamar - al cliente"));
    EXPECT_EQ(panel.CmdT(1)->TextoAyuda(), QStringLiteral("Arriendo"));
    QSignalSpy tarea(&panel, &Menu::EjecutarTarea);
    Clic(panel.CmdT(1));
    ASSERT_EQ(tarea.count(), 1);
    // The second argument of the signal is the task's IdClasificación, as text.
    EXPECT_EQ(tarea[0][1].toString(), QStringLiteral("4"));
    QSignalSpy nueva(&panel, &Menu::NuevaTarea);
    Clic(panel.BT()->Botón(0));
    EXPECT_EQ(nueva.count(), 1);
    // Switched off, the list stays as it is until the panel is rebuilt.
    panel.MnuPropiedades(1)->setChecked(false);
    // The rows are deleted while the mark is off. A refresh that ignored the mark would empty the
    // list and fail the next check.
    c_->Ejecutar(QStringLiteral("DELETE FROM UsuariosTareas"));
    panel.LlenarTareas();
    EXPECT_EQ(panel.CantidadTareas(), 2);
    panel.MnuPropiedades(1)->setChecked(true);
    panel.LlenarTareas();
    EXPECT_EQ(panel.CantidadTareas(), 0);
    // With no tasks left, the area itself is hidden too.
    EXPECT_FALSE(panel.PtrTareas()->isVisible());
}

TEST_P(PanelMenú, ElTemporizadorRecargaYSondea) {
    Menu panel;
    // The notice counter starts at 61, so the very first tick polls and sets it back to 0 instead
    // of waiting for a full round.
    EXPECT_EQ(panel.ContadorAvisos(), 61);
    panel.TickTM();
    // The first tick polls the support service (no server set: nothing asked).
    EXPECT_EQ(panel.ContadorAvisos(), 0);
    EXPECT_EQ(panel.ContadorTareas(), 1);
    // The task counter stood at 1 after the first tick, so nine more bring it to 10. The eleventh
    // tick sets it back to 0.
    for (int i = 0; i < 9; ++i) panel.TickTM();
    EXPECT_EQ(panel.ContadorTareas(), 10);
    panel.TickTM();
    EXPECT_EQ(panel.ContadorTareas(), 0);
}

TEST_P(PanelMenú, LasMarcasSeGuardanAlCerrar) {
    {
        // The inner block destroys the panel, and that is the moment when its marks are written.
        Menu panel;
        EXPECT_FALSE(panel.MnuPropiedades(2)->isChecked());
        panel.MnuPropiedades(2)->setChecked(true);
    }
    // The mark is stored as the text "True". The new panel below has to read that same text back
    // as checked.
    EXPECT_EQ(plataforma::LeerAjuste(AplicaciónControles(), QStringLiteral("Menu"), QStringLiteral("Vencimientos")),
              QStringLiteral("True"));
    Menu otro;
    EXPECT_TRUE(otro.MnuPropiedades(2)->isChecked());
    EXPECT_FALSE(otro.MnuPropiedades(3)->isChecked());
}

TEST_P(PanelMenú, PersonalizarElMenúEscribeLaCategoría) {
    Menu panel;
    panel.show();
    panel.Personalizar();
    // All three permission rows of user 1 are in the grid, the withheld Facturas included, so row
    // 2 is Productos.
    ASSERT_EQ(panel.MS()->rowCount(), 3);
    EXPECT_EQ(panel.MS()->item(0, 0)->text(), QStringLiteral("Clientes"));
    // The first column only names the form and is locked. The second holds the personal group and
    // can be edited.
    EXPECT_FALSE(panel.MS()->item(0, 0)->flags() & Qt::ItemIsEditable);
    // Changing the cell is enough to write it to the database. No save step comes between this
    // line and the query below.
    panel.MS()->item(2, 1)->setText(QStringLiteral("Bodega"));
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT MenuPersonalizado FROM UsuariosPermisos WHERE "
                                           "IdUsuarioAutorizado = 1 AND IdFormulario = 20"))
                  .Campo(0)
                  .Texto(),
              QStringLiteral("Bodega"));
    // The user's own menu now files Productos under that group.
    Menu propio;
    propio.MnuPropiedades(4)->setChecked(true);
    propio.LlenarMenú(c_);
    // Only Productos moves. Clientes has an empty personal group and stays under Ventas.
    EXPECT_EQ(Grupos(propio), (QStringList{"Ventas:Clientes", "Bodega:Productos"}));
    panel.SalirPersonalizar();
    EXPECT_FALSE(panel.MS()->isVisible());
}

TEST_P(PanelMenú, ObligacionesQueVencenSeVuelvenTareas) {
    const int hoy = QDate::currentDate().day();
    // Only rows with SwActiva 0 are considered here, so the one with 1 makes no task although it
    // falls due today. Day 40 is at least 9 days later than any day of a month, which keeps Lejana
    // out on whatever date the test runs.
    c_->Ejecutar(QStringLiteral("INSERT INTO ObligacionesFinacieras (SwActiva, NombreObligación, DíaVencimiento, IdTipo, "
                                "IdResponsable) VALUES (0, 'Arriendo', ?, 4, 2), (0, 'Lejana', 40, 4, 2), "
                                "(1, 'Inactiva', ?, 4, 2)"),
                 {hoy, hoy});
    Menu panel;
    // Run twice on purpose: the second run must find the task already made, so the table still
    // holds a single row.
    panel.GenerarTareasObligaciones();
    panel.GenerarTareasObligaciones();
    plataforma::Registros r = c_->Consultar(QStringLiteral(
        "SELECT Título, Descripción, IdUsuarioTarea, IdClasificación, DíasAviso FROM UsuariosTareas"));
    ASSERT_EQ(r.CantidadRegistros(), 1);
    EXPECT_EQ(r.Campo(0).Texto(), QStringLiteral("Arriendo"));
    EXPECT_TRUE(r.Campo(1).Texto().startsWith(QStringLiteral("Arriendo - ")));
    // The task goes to the obligation's IdResponsable, 2, and takes its IdTipo, 4, as its class.
    // It gets 5 days of notice.
    EXPECT_EQ(r.Campo(2).Entero(), 2);
    EXPECT_EQ(r.Campo(3).Entero(), 4);
    EXPECT_EQ(r.Campo(4).Entero(), 5);
}

// Runs the tests of this fixture once for each engine. Without this line the TEST_P cases would
// have no parameter to run with.
MENU_EN_AMBOS_MOTORES(PanelMenú);

}  // namespace
