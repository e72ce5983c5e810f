// The designer's dialogs and the reports around it: the form links keep what was
// typed and store it whole, saved grid reports whose names carry the list's
// separators, the largest and smallest of dates and texts, the find dialog's
// labels, mail sent off the screen's thread, and the print settings.
#include "comun/conexion_compartida.h"
#include "nucleo_sesion_prueba.h"
#include "plataforma/configuracion.h"
#include "plataforma/correo.h"
#include "plataforma/dialogos.h"
#include "soporte/demo_compartida.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/informes/actualizar_informes.h"
#include "telarin/informes/dialogos_disenador.h"
#include "telarin/informes/disenador_plantillas.h"
#include "telarin/informes/plantillas.h"
#include "telarin/informes/enviar_correo.h"
#include "telarin/informes/grid_informe.h"
#include "telarin/informes/impresion_diseno.h"
#include "telarin/informes/impresoras.h"
#include "telarin/informes/informes_basicos.h"
#include "telarin/nucleo/sesion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextBlock>
#include <QTextList>
#include <QThread>
#include <QToolBar>
#include <QAction>
#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace telarin;
using plataforma::Registros;
using plataforma::Valor;
using pruebas::MotorPrueba;

namespace {

// A cell that never received an item has a null pointer in Qt; it reads here as empty text.
QString Texto(QTableWidget* g, int f, int c) { return g->item(f, c) ? g->item(f, c)->text() : QString(); }

// How many pixels of an image are plainly red: a warning's text drawn in red.
int PíxelesRojos(const QImage& imagen) {
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            // The thresholds leave room for the softened edges of letters: (200, 40, 40) counts as
            // red, while the pale (200, 150, 150) does not.
            if (c.red() > 120 && c.green() < 90 && c.blue() < 90) ++n;
        }
    return n;
}

}  // namespace

// ---- without a database ----------------------------------------------------------

TEST(ArreglosInformes, MayorYMenorDeFechasTextosYNumeros) {
    pruebas::SesiónLimpia sesión;
    // The expected "-1500,5" depends on the decimal comma, so it is set here instead of being
    // taken from the machine.
    plataforma::FijarSeparadorDecimal(u',');
    pruebas::SesiónLimpia::Marcas(u',');
    // Builds one column of a report definition. Fecha with function 3 and format 26 gives
    // "Fecha|Fecha|1200|0|26|1|0|3|NA||;", the field name serving also as its title.
    auto col = [](const char* campo, int función, int formato) {
        return QStringLiteral("%1|%1|1200|0|%2|1|0|%3|NA||;").arg(QString::fromUtf8(campo)).arg(formato).arg(función);
    };
    const QDate d1(2024, 12, 5), d2(2025, 1, 20), d3(2024, 3, 1);
    // The values tell the comparisons apart. By character code "ajiaco" would come after "Zumo",
    // but it must be the smallest text; as text "9" would beat "100", but the figures compare as
    // numbers. The row of nulls must count neither as smallest nor as largest.
    std::vector<plataforma::Valores> filas = {
        {Valor("Caja"), Valor(d1), Valor("Bandeja paisa"), Valor(*plataforma::Decimal::Leer("-1500.5")), Valor("10")},
        {Valor("Caja"), Valor(d2), Valor("ajiaco"), Valor(*plataforma::Decimal::Leer("200")), Valor("9")},
        {Valor("Caja"), Valor(d3), Valor("Zumo"), Valor(*plataforma::Decimal::Leer("35.25")), Valor("100")},
        {Valor("Caja"), Valor::Nulo(), Valor::Nulo(), Valor::Nulo(), Valor::Nulo()},
    };
    const Registros r({"Grupo", "Fecha", "Plato", "Valor", "Cifra"}, filas);
    struct Caso {
        int función;  // 3 Mayor, 4 Menor
        QString fecha, plato, valor, cifra;
    };
    for (const Caso& caso : {Caso{3, "20/01/2025", "Zumo", "200", "100"}, Caso{4, "01/03/2024", "ajiaco", "-1500,5", "9"}}) {
        SCOPED_TRACE(caso.función);
        const QString def = col("Grupo", 0, 0) + col("Fecha", caso.función, 26) + col("Plato", caso.función, 0) +
                            col("Valor", caso.función, 0) + col("Cifra", caso.función, 0);
        GridMemoria g;
        const ResultadoInforme res = ActualizarInformes::LlenarInforme(g, r, def, 0);
        ASSERT_TRUE(res.correcto) << res.error.toStdString();
        // The grand total is the last row. The four data rows fill 0 to 3, which puts the group's
        // total in row 4; with a single group both totals must agree.
        const int total = g.Filas() - 1;
        ASSERT_EQ(g.Texto(total, 0), QStringLiteral("Total General"));
        for (int fila : {total, 4}) {  // the group's total and the grand total
            EXPECT_EQ(g.Texto(fila, 1), caso.fecha);
            EXPECT_EQ(g.Texto(fila, 2), caso.plato);
            EXPECT_EQ(g.Texto(fila, 3), caso.valor);
            EXPECT_EQ(g.Texto(fila, 4), caso.cifra);
        }
    }
}

// The word stands at positions 0, 8, 17 and 28, four times when case is ignored and twice, at 0
// and 28, when it matters.
TEST(ArreglosInformes, BuscarDiceCuantasHayCualEsYCuandoNoHay) {
    QTextEdit editor;
    editor.setPlainText("uno dos Uno tres UNO cuatro uno");
    BuscarReemplazarFrm f(&editor);
    f.Texto()->setText("uno");
    struct Paso {
        bool mayúsculas, atrás;
        QString cuenta, paso;
        int inicio;
    };
    // The steps build on each other, since every click searches from the selection the last one
    // left. From 8, matching case skips "UNO" at 17 and lands on 28; the next click finds nothing
    // ahead and stays there; going back while ignoring case then reaches 17, the third of four.
    const Paso pasos[] = {
        {false, false, "Encontradas 4 palabras", "Palabra 1 de 4, posición 0", 0},
        {false, false, "Encontradas 4 palabras", "Palabra 2 de 4, posición 8", 8},
        {true, false, "Encontradas 2 palabras", "Palabra 2 de 2, posición 28", 28},
        {true, false, "Encontradas 2 palabras", "No se encontró «uno» hacia adelante.", 28},
        {false, true, "Encontradas 4 palabras", "Palabra 3 de 4, posición 17", 17},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.paso.toStdString());
        f.Mayúsculas()->setChecked(p.mayúsculas);
        f.Atrás()->setChecked(p.atrás);
        f.Siguiente()->click();
        EXPECT_EQ(f.Cuenta(), p.cuenta);
        EXPECT_EQ(f.Paso(), p.paso);
        EXPECT_EQ(editor.textCursor().selectionStart(), p.inicio);
    }
    f.Texto()->setText("cinco");
    f.Siguiente()->click();
    EXPECT_EQ(f.Cuenta(), "Encontradas 0 palabras");
    // When the word is nowhere in the text the message names no direction, unlike the step above,
    // where it only had no further match ahead.
    EXPECT_EQ(f.Paso(), "No se encontró «cinco».");
    EXPECT_EQ(f.Aviso(), "No se encontró «cinco».");
    f.adjustSize();
    f.show();
    const QImage imagen = f.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(imagen, "disenador_buscar_no_hallado.png"));
    // The not-found line is drawn in red under the count.
    EXPECT_GT(PíxelesRojos(imagen), 20);
}

TEST(ArreglosInformes, ElCorreoSaleEnSegundoPlanoYFallaEnEspañol) {
    QTemporaryDir carpeta;
    plataforma::FijarCarpetaConfiguración(carpeta.filePath("config"));
    plataforma::DiálogosDePrueba diálogos;
    // A server that takes the connection and says nothing.
    const int escucha = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(escucha, 0);
    // The zeroed address leaves the port at 0, so bind picks a free one and getsockname reads back
    // which it was.
    sockaddr_in dirección{};
    dirección.sin_family = AF_INET;
    dirección.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(escucha, reinterpret_cast<sockaddr*>(&dirección), sizeof dirección), 0);
    // The system completes connections to a listening socket before anyone accepts them. The
    // client therefore gets through and then waits for a greeting that does not come.
    ASSERT_EQ(listen(escucha, 4), 0);
    socklen_t largo = sizeof dirección;
    getsockname(escucha, reinterpret_cast<sockaddr*>(&dirección), &largo);
    const quint16 puerto = ntohs(dirección.sin_port);

    plataforma::AjustesCorreo a;
    a.servidor = "127.0.0.1";
    a.puerto = puerto;
    a.usuario = "caja@fogon.example";
    a.clave = "s3cr3t-clave";
    a.remitente = "caja@fogon.example";
    // One second bounds the client's wait, so the test stays short even if the timer below never
    // hangs up.
    a.segundosEspera = 1;
    ASSERT_TRUE(plataforma::GuardarAjustesCorreo(a));

    RedactorDePrueba redactor([](const plataforma::MensajeCorreo& b) {
        plataforma::MensajeCorreo m = b;
        m.para = "cliente@ejemplo.example";
        return std::optional(m);
    });
    // While the message waits for the server, the screen's events run: a timer
    // fires, sees the notice, and the server then hangs up.
    bool durante = false;
    QString aviso;
    // The timer is queued now but can only fire when this thread's event loop runs, which happens
    // inside EnviarDocumentoPorCorreo. If sending held up the screen, durante would still be false
    // afterwards.
    QTimer::singleShot(0, [&] {
        durante = true;
        if (QWidget* w = QApplication::activeModalWidget()) {
            if (auto* l = w->findChild<QLabel*>("LblEnviando")) aviso = l->text();
            EXPECT_TRUE(pruebas::GuardarImagen(w->grab().toImage(), "informes_enviando_correo.png"));
        }
        // The call to accept blocks this thread until a client has connected, so the connection
        // must come from another one. Closing it without a word produces the error text expected
        // below.
        const int conexión = accept(escucha, nullptr, nullptr);
        if (conexión >= 0) close(conexión);
    });
    plataforma::DocumentoTexto d;
    QTextCursor(d.Cuerpo()).insertText("Cuenta de la mesa 4");
    QString e;
    EXPECT_FALSE(EnviarDocumentoPorCorreo(d, "Cuenta 4", "*", "Su cuenta", &e));
    close(escucha);
    EXPECT_TRUE(durante);
    // The notice names the address filled in at the compose window, not the "*" the call was
    // given.
    EXPECT_EQ(aviso, QStringLiteral("Enviando el correo a cliente@ejemplo.example…"));
    EXPECT_EQ(e, QStringLiteral("No se pudo enviar el correo por 127.0.0.1:%1: el servidor cortó la conexión o respondió algo "
                                "inesperado.").arg(puerto));
    // The waiting notice must be closed by the time the call returns, or it would go on blocking
    // the other windows.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Every reason of the mail library reads in Spanish.
    for (int código : {6, 7, 28, 67, 64, 35, 60, 52, 56, 26, 999}) {
        const QString m = plataforma::MotivoEnvío(código);
        EXPECT_TRUE(m.startsWith(QStringLiteral("el ")) || m.startsWith(QStringLiteral("no "))) << m.toStdString();
    }
    // The temporary folder is deleted when the test ends, so the setting must not go on pointing
    // to it.
    plataforma::FijarCarpetaConfiguración(QString());
}

TEST(ArreglosInformes, MiembrosDeEdicionDelDisenador) {
    plataforma::DiálogosDePrueba diálogos;
    DiseñadorPlantillas w;
    QTextEdit& e = w.Editor();
    w.Documento().Limpiar();
    e.setDocument(w.Documento().Cuerpo());
    // Collects the signals of the whole test in order. It is compared only at the end, so an event
    // fired by the size or list steps would also show up there.
    std::vector<QString> eventos;
    w.FieldEntered.Conectar([&](int id) { eventos.push_back(QStringLiteral("entra %1").arg(id)); });
    w.FieldLeft.Conectar([&](int id) { eventos.push_back(QStringLiteral("sale %1").arg(id)); });
    w.DesActivarEncabezado.Conectar([&] { eventos.push_back(QStringLiteral("cuerpo")); });

    // Sizes: each run keeps its own, moved by one point; nothing stays selected.
    QTextCursor c(e.document());
    QTextCharFormat diez, catorce;
    diez.setFontPointSize(10);
    catorce.setFontPointSize(14);
    c.insertText("Total ", diez);
    c.insertText("IVA", catorce);
    // Lists the font size of each run in the first paragraph, a run being a stretch of text with
    // one format.
    auto tamaños = [&] {
        QStringList r;
        for (auto it = e.document()->begin().begin(); !it.atEnd(); ++it)
            r << QString::number(it.fragment().charFormat().fontPointSize());
        return r;
    };
    // The selection covers two letters inside the 10-point run, yet both runs are expected to
    // grow, from 10 to 11 and from 14 to 15. The command works on more than the selection, and it
    // leaves the cursor at the start.
    c.setPosition(2);
    c.setPosition(4, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
    EXPECT_EQ(w.SelLength(), 2);
    w.AumentarTamañoLetras();
    EXPECT_EQ(tamaños(), (QStringList{"11", "15"}));
    EXPECT_EQ(w.SelLength(), 0);
    EXPECT_EQ(e.textCursor().position(), 0);
    w.DisminuirTamañoLetras();
    w.DisminuirTamañoLetras();
    // Two steps down from 11 and 15, now with nothing selected, give 9 and 13; the difference
    // between the runs is kept.
    EXPECT_EQ(tamaños(), (QStringList{"9", "13"}));

    // List levels of the paragraphs selected; a plain paragraph stays plain.
    QTextCursor fin(e.document());
    fin.movePosition(QTextCursor::End);
    fin.insertBlock();
    fin.insertText("uno");
    QTextListFormat lista;
    lista.setStyle(QTextListFormat::ListDecimal);
    lista.setIndent(1);
    fin.createList(lista);
    // A block inserted inside a list joins that list, so "dos" becomes its second item without
    // another createList.
    fin.insertBlock();
    fin.insertText("dos");
    QTextCursor sel(e.document());
    sel.setPosition(0);
    sel.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    e.setTextCursor(sel);
    // One entry per paragraph: its list level, or "-" when it belongs to no list.
    auto niveles = [&] {
        QStringList r;
        for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next())
            r << (b.textList() ? QString::number(b.textList()->format().indent()) : QStringLiteral("-"));
        return r;
    };
    EXPECT_EQ(niveles(), (QStringList{"-", "1", "1"}));
    w.NumeraciónIncrementarNivel();
    EXPECT_EQ(niveles(), (QStringList{"-", "2", "2"}));
    // Two steps down from level 2 end at 1, not 0: the first level is the floor, and the
    // paragraphs remain in their list.
    w.NumeraciónDecrementarNivel();
    w.NumeraciónDecrementarNivel();
    EXPECT_EQ(niveles(), (QStringList{"-", "1", "1"}));

    // Insertion mode and fields entered and left.
    EXPECT_TRUE(w.InsertionMode());
    // Insertion mode is the opposite of Qt's overwrite mode, so switching one off must switch the
    // other on.
    w.setInsertionMode(false);
    EXPECT_TRUE(e.overwriteMode());
    w.setInsertionMode(true);
    QTextCursor f(e.document());
    f.movePosition(QTextCursor::End);
    f.insertText(" ");
    const int campo = w.Documento().InsertarCampo(f, plataforma::tipos_campo::Combinado, "MERGEFIELD|Total|0|0|0|0|0|0|0|0|", "«Total»");
    EXPECT_EQ(w.FieldType(campo), plataforma::tipos_campo::Combinado);
    // An id that belongs to no field gives type 0 instead of failing.
    EXPECT_EQ(w.FieldType(0), 0);
    QTextCursor en(e.document());
    en.movePosition(QTextCursor::End);
    // Two places back from the end lies inside the text «Total» of the field just inserted, which
    // should report it as entered. Moving to position 0 then reports it as left.
    en.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, 2);
    e.setTextCursor(en);
    en.setPosition(0);
    e.setTextCursor(en);
    // Into the header, and back to the body.
    w.EjecutarFunción(0, "1");
    // The button is found by its label and triggered as a user would, which returns to part 0 and
    // raises the "cuerpo" event.
    for (QAction* a : w.findChild<QToolBar*>()->actions())
        if (a->text() == "Cuerpo") a->trigger();
    EXPECT_EQ(w.ParteActiva(), 0);
    EXPECT_EQ(eventos, (std::vector<QString>{QStringLiteral("entra %1").arg(campo), QStringLiteral("sale %1").arg(campo),
                                             QStringLiteral("cuerpo")}));
}

// ---- on the demo company ---------------------------------------------------------

class ArreglosDisenador : public pruebas::ConDemoCompartida {};

TEST_P(ArreglosDisenador, LasLigasDeFormulariosGuardanLoEscritoYTodoJunto) {
    c_->Ejecutar("INSERT INTO Formularios (IdObjeto, Título) VALUES (900, 'Facturas de venta')");
    c_->Ejecutar("INSERT INTO Formularios (IdObjeto, Título) VALUES (901, 'Cotizaciones')");
    // Makes the database itself refuse one particular value, so the dialog meets a real error
    // while storing. SQLite takes the condition and the abort inside the trigger; PostgreSQL needs
    // a function for the trigger to call.
    if (GetParam() == MotorPrueba::SQLite) {
        c_->Ejecutar("CREATE TRIGGER liga_refusada BEFORE UPDATE ON ImpresionesFormularios "
                     "WHEN NEW.CampoFormulario = 'FALLA' BEGIN SELECT RAISE(ABORT, 'liga refusada'); END");
    } else {
        c_->Ejecutar("CREATE FUNCTION liga_refusada() RETURNS trigger AS $$ BEGIN IF NEW.CampoFormulario = 'FALLA' THEN "
                     "RAISE EXCEPTION 'liga refusada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        c_->Ejecutar("CREATE TRIGGER liga_refusada BEFORE UPDATE ON ImpresionesFormularios "
                     "FOR EACH ROW EXECUTE FUNCTION liga_refusada()");
    }
    // Reads what is stored for template 32, one "form|field|menu" text per row, in the order the
    // rows were created.
    auto filas = [&] {
        QStringList r;
        for (auto f = c_->Consultar("SELECT IdFormulario, CampoFormulario, Menú FROM ImpresionesFormularios "
                                    "WHERE IdImpresión = 32 ORDER BY Id");
             !f.Fin(); f.MoverSiguiente())
            r << QStringLiteral("%1|%2|%3").arg(f.Campo(0).Texto(), f.Campo(1).Texto(), f.Campo(2).Texto());
        return r;
    };
    MnúConfiguraciónFormularios m;
    QStringList antes;
    {
        // The dialog is modal, so Configuración does not return while it is open. The steps are
        // handed over beforehand and run on the dialog once it appears.
        ConductorDiálogosDiseño conductor([&](QDialog& d) {
            auto& f = dynamic_cast<MnúConfiguraciónFormularios&>(d);
            QTableWidget* g = f.Grid();
            f.Agregar();
            f.Agregar();
            ASSERT_EQ(g->rowCount(), 2);
            // Taken after two blank rows were added and before anything is typed. Finding the same
            // listing later shows that no typed text reached the database.
            antes = filas();
            static_cast<QComboBox*>(g->cellWidget(0, 0))->setCurrentIndex(2);
            g->item(0, 1)->setText("IdCotización");
            g->item(0, 2)->setText("3");
            g->item(1, 1)->setText("Borrador");
            // "+" and "-" keep what was typed in the other rows.
            f.Agregar();
            ASSERT_EQ(g->rowCount(), 3);
            EXPECT_EQ(Texto(g, 0, 1), "IdCotización");
            EXPECT_EQ(Texto(g, 0, 2), "3");
            EXPECT_EQ(static_cast<QComboBox*>(g->cellWidget(0, 0))->currentText(), "Facturas de venta");
            EXPECT_EQ(Texto(g, 1, 1), "Borrador");
            g->item(2, 1)->setText("IdFactura");
            // Deleting acts on the current row, so "Borrador" is selected first; "IdFactura" then
            // moves up from row 2 to row 1.
            g->setCurrentCell(1, 1);
            f.Borrar();
            ASSERT_EQ(g->rowCount(), 2);
            EXPECT_EQ(Texto(g, 0, 1), "IdCotización");
            EXPECT_EQ(Texto(g, 1, 1), "IdFactura");
            if (GetParam() == MotorPrueba::SQLite) {
                f.adjustSize();
                EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), "disenador_formularios_escritos.png"));
            }
            // One row the database refuses: nothing of the others is stored.
            g->item(1, 1)->setText("FALLA");
            f.BotónAceptar()->click();
            EXPECT_TRUE(f.Aviso().contains("liga refusada")) << f.Aviso().toStdString();
            EXPECT_NE(f.result(), QDialog::Accepted);
            EXPECT_EQ(filas(), antes);
            // The refused dialog is still open with its contents, so correcting the one cell and
            // accepting again must be enough to store both rows.
            g->item(1, 1)->setText("IdFactura");
            f.BotónAceptar()->click();
        });
        m.Configuración("1|1|32", "0|impresióncotizaciones|idcotización");
    }
    const QStringList después = filas();
    ASSERT_EQ(después.size(), 2);
    // The 900 is the id of "Facturas de venta", the form picked in the combo box; the database
    // stores the id and not the title.
    EXPECT_EQ(después[0], "900|IdCotización|3");
    // No form was picked for this row, so its first part is left out of the comparison. The menu
    // was never typed and stays empty after the bar.
    EXPECT_EQ(después[1].section('|', 1), "IdFactura|");
    // PostgreSQL requires the table in DROP TRIGGER, while SQLite does not accept it there.
    c_->Ejecutar("DROP TRIGGER liga_refusada" + QString(GetParam() == MotorPrueba::SQLite ? "" : " ON ImpresionesFormularios"));
}

TEST_P(ArreglosDisenador, InformesConPuntoYComaOBarraSeReabren) {
    // Each name contains one of the marks the list format uses itself: ";" between records, "|"
    // before the id and "¦" (0xA6) at the end of the list.
    const QString nombres[] = {"Ventas; caja", "Meseros|turno 2", "Cajas ¦ mes"};
    std::vector<int> ids;
    for (const QString& n : nombres)
        ids.push_back(int(c_->InsertarDevolviendoId(
                               "INSERT INTO ImpresiónInformes (IdFormulario, IndexGrid, ConfiguraciónCampos, IdUsuario, NombreInforme) "
                               "VALUES (7, 1, 'Mesero|Mesero|1700|0|0|1|0|0|NA||;', 1, ?)",
                               {n}, "Id")
                          .Entero()));
    const std::vector<InformeGuardado> leídos = InformesGuardados(7, 1);
    ASSERT_EQ(leídos.size(), 3u);
    // The list as a grid writes it, "name|id" records joined by ";".
    QString lista;
    // Produces texts such as "Ventas; caja|5;Meseros|turno 2|6". Cutting at every ";" or "|" would
    // split the names, so the reader has to tell the marks inside a name from the real separators.
    for (std::size_t i = 0; i < 3; ++i) lista += (i ? ";" : "") + nombres[i] + "|" + QString::number(ids[i]);
    lista += QChar(0xA6);
    // The reports read from the table and those parsed from the list text must behave alike in the
    // window.
    for (const auto& informes : {leídos, LeerListaInformes(lista)}) {
        SubInformesLista v(informes);
        EXPECT_EQ(v.Enlaces(), (QStringList{"Nuevo Informe", nombres[0], nombres[1], nombres[2]}));
        for (int i = 0; i < 3; ++i) {
            SubInformesLista w(informes);
            // Entry 0 is "Nuevo Informe", so report i is chosen at i + 1. The answer is its
            // database id, not its position or name.
            w.Elegir(i + 1);
            EXPECT_EQ(w.Respuesta(), QString::number(ids[std::size_t(i)]));
        }
    }
    // The reports were saved for grid 1 of form 7, so another grid of the same form must not show
    // them.
    EXPECT_TRUE(InformesGuardados(7, 2).empty());
}

TEST_P(ArreglosDisenador, DobleCaraYPDFASeTomanDeLosAjustes) {
    QTemporaryDir carpeta;
    // Kept so that the folder in force before the test can be put back at the end.
    const QString anterior = plataforma::CarpetaConfiguración();
    plataforma::FijarCarpetaConfiguración(carpeta.filePath("config"));
    // The template must ask for double-sided printing, because the setting under test only decides
    // along which edge the sheet is turned.
    c_->Ejecutar("UPDATE Impresión SET SwDobleCara = 1 WHERE IdImpresión = 53");
    ImpresorasDePrueba impresoras;
    struct Caso {
        const char* bordeCorto;
        const char* pdfA;
        DobleCara dobleCara;
        bool esPdfA;
    };
    // The order matters, as settings stay in the folder from one round to the next. The first
    // round stores nothing and so checks the defaults; the second sets short edge without PDF/A;
    // the third overwrites both values.
    for (const Caso& caso : {Caso{nullptr, nullptr, DobleCara::BordeLargo, false}, Caso{"1", "0", DobleCara::BordeCorto, false},
                             Caso{"0", "1", DobleCara::BordeLargo, true}}) {
        SCOPED_TRACE(caso.dobleCara == DobleCara::BordeCorto ? "borde corto" : caso.esPdfA ? "pdf/a" : "nada");
        if (caso.bordeCorto) plataforma::GuardarAjuste(AplicaciónControles(), "Impresión", "DobleCaraBordeCorto", caso.bordeCorto);
        if (caso.pdfA) plataforma::GuardarAjuste(AplicaciónControles(), "Impresión", "ExportarPDFA", caso.pdfA);
        ImpresiónDiseño v;
        ASSERT_TRUE(v.VistaPrevia(53, "3")) << v.ÚltimoError().toStdString();
        // Drops the job of the round before, so the one counted below belongs to this round.
        impresoras->trabajos.clear();
        ASSERT_TRUE(v.ImprimirxDispositivo(impresoras->instaladas.value(0)));
        ASSERT_EQ(impresoras->trabajos.size(), 1u);
        EXPECT_EQ(impresoras->trabajos[0].trabajo.dobleCara, caso.dobleCara);
        const QString pdf = carpeta.filePath("precuenta.pdf");
        ASSERT_EQ(v.CrearPDFAutomatico(pdf), pdf);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A PDF/A file declares itself in its XMP metadata with pdfaid:part, so looking for that
        // name in the raw bytes tells the two kinds of export apart.
        EXPECT_EQ(f.readAll().contains("pdfaid:part"), caso.esPdfA);
    }
    plataforma::FijarCarpetaConfiguración(anterior);
}

TEST_P(ArreglosDisenador, NuevaPlantillaPorLaOrden71) {
    DiseñadorPlantillas w;
    ASSERT_TRUE(w.Abrir(23));
    // Kept to show later both that the copy was opened with its settings and that a cancelled form
    // changed nothing.
    const QString título = w.Documento().título;
    // The template store's form: a new row here carries a copy of the invoice,
    // settings included; a cancelled form answers 0.
    int respuesta = 0;
    // Takes the place of the form that creates a template. While respuesta is 0 it acts as
    // cancelled; afterwards it adds a row, copies the invoice's document into it and returns the
    // new id.
    w.Control().FijarCreadorDocumento([&] {
        if (respuesta == 0) return 0;
        const int id = CrearRegistroImpresión("Factura copia", 0, 0);
        c_->Ejecutar("UPDATE Impresión SET DocumentoTexto = (SELECT DocumentoTexto FROM Impresión WHERE IdImpresión = 23) "
                     "WHERE IdImpresión = ?",
                     {id});
        return id;
    });
    std::vector<int> avisados;
    // Opens the new template while the order is still running. Its title is the invoice's at this
    // moment and empty once EjecutarFunción returns, so the settings are cleared after this
    // handler and not before it.
    w.Control().NuevoDocumento.Conectar([&](int id) {
        avisados.push_back(id);
        ASSERT_TRUE(w.Abrir(id));
        EXPECT_EQ(w.Documento().título, título);  // loaded with its settings
    });
    w.EjecutarFunción(71, "");
    EXPECT_TRUE(avisados.empty());
    EXPECT_EQ(w.Documento().título, título);
    // After a cancelled form the invoice, template 23, stays open and no new id has been
    // announced.
    EXPECT_EQ(w.Control().IdImpresiónActual(), 23);
    respuesta = 1;
    w.EjecutarFunción(71, "");
    ASSERT_EQ(avisados.size(), 1u);
    EXPECT_EQ(w.Control().IdImpresiónActual(), avisados[0]);
    EXPECT_TRUE(w.Documento().título.isEmpty());  // the new template binds to no data yet
    // With no data bound there is nothing to merge, so the count is 0, while the copied text of
    // the invoice is still in place.
    EXPECT_EQ(w.Control().CombinarDocumento(), 0);
    EXPECT_TRUE(w.Documento().TextoPlano().contains("FACTURA"));
}

// A TEST_P has no runs of its own until it is instantiated with parameters. The plain TESTs at the
// top need no database and stay outside this.
INSTANCIAR_EN_AMBOS_MOTORES(Ambos, ArreglosDisenador);
