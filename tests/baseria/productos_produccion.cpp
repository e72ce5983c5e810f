// The production order editor, on both engines: the tasks' standard minutes
// and their total, the incentive rules and the amounts refused, leaving a new
// order (nothing of its opening remains), discarding and saving an existing
// one (sizes, tasks and pictures), the lock, the customer and product commands,
// and the opening through the deals opener with a picture of every page.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/basedatos.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/productos/sub_produccion_producto.h"
#include "baseria/productos/sub_producto_inf_basico.h"
#include "productos_fotos.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/imagenes_bd/almacen_imagenes.h"
#include "telarin/imagenes_bd/imagenes_arreglo.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/textbox/textbox.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <map>

namespace {

using baseria::productos::SubProduccionProducto;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;
using P = SubProduccionProducto;

// Reads the text with a decimal point and takes the result unchecked, so it must be given a valid
// number.
Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

// The images folder and the session user of the picture store.
class CarpetaImágenes {
public:
    // The session is shared by the whole test program, so its old values are copied before they
    // are replaced.
    CarpetaImágenes() : anterior_(telarin::Sesión().RutaImagenes), usuario_(telarin::Sesión().IdUsuarioSesión) {
        telarin::Sesión().RutaImagenes = carpeta_.path();
        telarin::Sesión().IdUsuarioSesión = QStringLiteral("7");
    }
    // The session gets its values back in the body, before carpeta_ is destroyed and deletes its
    // folder, so it does not keep a path that no longer exists.
    ~CarpetaImágenes() {
        telarin::Sesión().RutaImagenes = anterior_;
        telarin::Sesión().IdUsuarioSesión = usuario_;
    }
    // A drawing of a garment in the colour, as a file the user would load.
    QString Archivo(const QColor& color, const QString& nombre) {
        QImage i(160, 120, QImage::Format_RGB32);
        i.fill(Qt::white);
        QPainter p(&i);
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        // A block of 80 x 90 = 7200 pixels in the colour on white, which the drawing test later
        // looks for on the design page.
        p.drawRect(QRect(40, 20, 80, 90));
        // The painter must let go of the image before it is saved.
        p.end();
        const QString ruta = QDir(carpeta_.path()).filePath(nombre);
        // PNG loses nothing, so the colour found later can be compared with the one asked for.
        i.save(ruta, "PNG");
        return ruta;
    }

private:
    // Removed with everything in it when the object is destroyed.
    QTemporaryDir carpeta_;
    QString anterior_, usuario_;
};

class Produccion : public ConDocumentos {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        // The table's name is pasted into the statements below, so an empty one has to stop the
        // test here.
        ASSERT_FALSE(telarin::TablaImagenes().isEmpty());
        for (const char* t : {"Negocios", "ProduccionServicios", "ProduccionReferencias", "Vehículos"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        // Removes the design pictures by name and leaves the rest of the image table alone.
        c_->Ejecutar(QStringLiteral("DELETE FROM %1 WHERE NombreImagen = 'Diseñoprenda'").arg(telarin::TablaImagenes()));
        // Task types (category 4), the machines, and the operations with their standard minutes.
        c_->Ejecutar(QStringLiteral("INSERT INTO ConfproductosSubCategorías (IdSubCategoría, SubCategoría, IdCategoria) "
                                    "VALUES (41, 'Costura', 4), (42, 'Terminación', 4)"));
        // The machine types are the same texts the operations carry in Marca.
        c_->Ejecutar(QStringLiteral("INSERT INTO Vehículos (Placa, TipoVehículo) VALUES ('M-1', 'Plana'), ('M-2', 'Fileteadora')"));
        pegar_ = Operación("Pegar cuello", "12", 41, "Plana");
        filetear_ = Operación("Filetear costados", "7", 41, "Fileteadora");
        planchar_ = Operación("Planchar", "3", 42, "");
        camisa_ = c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Productos (NombreProducto, ListaVentas, PrecioVenta, IdUsuario) "
                                                           "VALUES ('Camisa polo', 1, 38000, 7)"),
                                            {}, QStringLiteral("IdProducto"))
                      .Entero();
        // The quote and the bar in the name test SQL and field separators wherever the customer is
        // read or shown.
        cliente_ = Cliente("Confecciones 'La Aguja' | Ltda", "900123456", "Cra 7 # 12-30", "3104567890");
    }
    // Inserts an operation, which is a product of category 4 with its minutes in Duración and its
    // machine in Marca. It shares its name with the form's Operación, which runs a command
    // instead.
    long long Operación(const char* nombre, const char* minutos, int tipo, const char* máquina) {
        const long long id = c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Productos (NombreProducto, IdCategoría, Duración, IdSubCategoría, "
                                                        "Marca, IdUsuario) VALUES (?, 4, ?, ?, ?, 7)"),
                                         {QString::fromUtf8(nombre), D(minutos), tipo, QString::fromUtf8(máquina)},
                                         QStringLiteral("IdProducto"))
            .Entero();
        minutosDados_[id] = D(minutos);
        return id;
    }
    // A customer takes two rows: the contact with its data, and a Clientes row with the same key.
    // The contact goes first because it provides that key.
    long long Cliente(const char* nombre, const char* nit, const char* dirección, const char* teléfono) {
        const long long id = c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Contactos (Empresa, DocNúmero, Dirección, Teléfono1) "
                                                                      "VALUES (?, ?, ?, ?)"),
                                                       {QString::fromUtf8(nombre), QString::fromUtf8(nit),
                                                        QString::fromUtf8(dirección), QString::fromUtf8(teléfono)},
                                                       QStringLiteral("IdContacto"))
                                 .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente) VALUES (?)"), {id});
        return id;
    }
    // The deal row the deals list creates before it opens the editor.
    long long Orden(const char* código = "0007") {
        // The number joins a prefix to the code: "0007" gives "OP010007".
        return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Negocios (Código, Numeración, Referencia, IdUsuario) VALUES "
                                                        "(?, ?, 'REF-POLO', 7)"),
                                         {QString::fromUtf8(código), QStringLiteral("OP01") + QString::fromUtf8(código)},
                                         QStringLiteral("IdNegocio"))
            .Entero();
    }
    // Returns each row as one text with its fields joined by bars, which makes whole results easy
    // to compare. Null is written as <nulo> so that it is not confused with an empty text.
    QStringList Filas(const QString& sql, const plataforma::Valores& v = {}) {
        QStringList filas;
        for (plataforma::Registros r = c_->Consultar(sql, v); !r.Fin(); r.MoverSiguiente()) {
            QStringList campos;
            for (int i = 0; i < r.CantidadCampos(); ++i) campos << (r.Campo(i).EsNulo() ? "<nulo>" : r.Campo(i).TextoInvariante());
            filas << campos.join(u'|');
        }
        return filas;
    }
    // Everything an order may leave behind.
    QStringList Todo() {
        // The rows are ordered by key so that two snapshots can be compared as lists. Pictures
        // count by key, owner, form and version, and products by key only, so a changed product
        // name would not show here.
        return Filas(QStringLiteral("SELECT * FROM Negocios ORDER BY IdNegocio")) +
               Filas(QStringLiteral("SELECT * FROM ProduccionServicios ORDER BY Id")) +
               Filas(QStringLiteral("SELECT * FROM ProduccionReferencias ORDER BY Id")) +
               Filas(QStringLiteral("SELECT Id, IdFiltro, Formulario, Versión FROM %1 WHERE NombreImagen = 'Diseñoprenda' ORDER BY Id")
                         .arg(telarin::TablaImagenes())) +
               Filas(QStringLiteral("SELECT IdProducto FROM Productos ORDER BY IdProducto"));
    }
    // Sets the value first and then reports it, so the form's handlers find the box already
    // changed.
    static void Teclear(telarin::TextBox* t, const Valor& v) {
        t->setText(v);
        emit t->CambioValor(v);
    }
    // The user picks a row of a header look-up box.
    static void ElegirCaja(telarin::TextBox* t, const QString& datos) {
        // The box keeps only the key, the part before the first bar, while the signal carries the
        // whole row for the form to fill its other boxes.
        t->setText(Valor(datos.section(u'|', 0, 0).toLongLong()));
        emit t->CambioValor(Valor(datos));
    }
    // The user types into a cell and leaves it with Enter (the grid's own path).
    static void Celda(telarin::GridEditable* g, int fila, int columna, const QString& texto) {
        // The cell must be selected and clicked before Txt is used, since that one box serves as
        // editor for the cell in use. In the tasks grid, column 0 is the task number and column 4
        // its minutes.
        g->MS()->FijarCelda(fila, columna);
        g->ClicCelda();
        g->Txt()->setText(Valor(texto));
        g->TeclaMovimiento(QStringLiteral("13"));
    }
    // The user picks an operation in the task's look-up cell: its key is stored
    // and the grid reports the chosen row's fields.
    void ElegirOperación(P& f, int fila, long long operación) {
        // The order of the fields matters: key, name, minutes, task type and machine are what the
        // editor reads from the row reported for a task.
        const QStringList r = Filas(QStringLiteral("SELECT IdProducto, NombreProducto, Duración, IdSubCategoría, Marca FROM Productos "
                                                   "WHERE IdProducto = ?"),
                                    {operación});
        // A failed ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_EQ(r.size(), 1);
        f.MS->MS()->FijarCelda(fila, 1);
        f.MS->ClicCelda();
        // The key is stored in the row before the change is reported, as the grid does when the
        // user picks from the list.
        f.MS->Save_Fields(QStringLiteral("IdServicio"), Valor(operación));
        // Filas writes nulls as <nulo>, and that mark has to be turned back into an empty field or
        // it would be taken as a value.
        emit f.MS->CambioColumna(fila, 1, QString(r[0]).replace(QStringLiteral("<nulo>"), QString()));
        // Writes the row now, so that the queries and totals that follow see it.
        ASSERT_TRUE(f.MS->GrabarRegistros());
    }
    // Command 2 acts on the page in view, so the tasks page has to be shown first.
    static void Tarea(P& f) {
        f.MostrarPágina(P::kPáginaTareas);
        f.Operación(2);
    }
    // Adds a size through command 2 on its own page and then writes the fields straight into the
    // new row. The row itself takes a negative quantity; that is refused later, when the order is
    // saved.
    static void Talla(P& f, const char* plu, const char* talla, const char* cantidad) {
        f.MostrarPágina(P::kPáginaTallas);
        f.Operación(2);
        f.MsTallas->Save_Fields(QStringLiteral("PLU"), Valor(QString::fromUtf8(plu)));
        f.MsTallas->Save_Fields(QStringLiteral("TALLA"), Valor(QString::fromUtf8(talla)));
        f.MsTallas->Save_Fields(QStringLiteral("Cantidad"), Valor(D(cantidad)));
        ASSERT_TRUE(f.MsTallas->GrabarRegistros());
    }
    // The standard minutes an operation was given, not what the column gave back.
    Decimal Minutos(long long operación) { return minutosDados_.at(operación); }
    // Filled by the fixture's Operación. Looking up a key that it did not create throws.
    std::map<long long, Decimal> minutosDados_;
    long long pegar_ = 0, filetear_ = 0, planchar_ = 0, camisa_ = 0, cliente_ = 0;
    // As a member it redirects the session before SetUp runs and restores it after the test has
    // ended.
    CarpetaImágenes carpeta_;
};

// Command 2 adds a task on the tasks page only, numbered after the tasks shown
// and done on the order's quantity (typed with a decimal comma); choosing an
// operation fills its minutes, machine and task type; the total under the list
// is the sum of the tasks' minutes, chosen or typed, and follows a deletion; a
// new task number reorders the list; the save stores what the total showed.
TEST_P(Produccion, TareasYTotalDeMinutos) {
    // One task of a case. Both fields may be given: the operation is chosen first and the typed
    // minutes then replace its own.
    struct PasoTarea {
        // A pointer, so that null can mean that no operation is chosen.
        long long* operación;    // chosen operation, or none
        const char* minutos;     // minutes typed into the SAM cell afterwards, or none
    };
    struct Caso {
        const char* nombre;
        std::vector<PasoTarea> tareas;
        int borrar;  // the row deleted afterwards; -1 none
    };
    // Minutes with a fraction: with the 3 of ironing the total must be 4.5, which a column or a
    // sum of whole numbers would lose.
    long long pespuntear = Operación("Pespuntear bolsillo", "1.5", 41, "Plana");
    // Expected totals, in order: 0, 1.5 + 3 = 4.5, 12, 12 + 7 + 0.75 = 19.75, 2.5 + 7 = 9.5
    // because the typed minutes replace the 3, and 12 + 3 = 15 once the second task is deleted.
    const Caso casos[] = {
        {"sin tareas", {}, -1},
        {"una operación de minuto y medio", {{&pespuntear, nullptr}, {&planchar_, nullptr}}, -1},
        {"una operación", {{&pegar_, nullptr}}, -1},
        {"operaciones y minutos tecleados", {{&pegar_, nullptr}, {&filetear_, nullptr}, {nullptr, "0,75"}}, -1},
        {"minutos tecleados sobre los de la operación", {{&planchar_, "2,5"}, {&filetear_, nullptr}}, -1},
        {"una tarea borrada", {{&pegar_, nullptr}, {&filetear_, nullptr}, {&planchar_, nullptr}}, 1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const long long id = Orden();
        P f;
        f.AbrirProducción(QString::number(id), QStringLiteral("0"), 0);
        // Typed before any task exists, so the tasks added below must carry 120.5.
        Teclear(f.Txt[P::kCantidad], Valor(QStringLiteral("120,5")));
        // On the customer and design pages the add command must do nothing, which the count of 0
        // below confirms.
        for (int página : {P::kPáginaCliente, P::kPáginaDiseño}) {
            f.MostrarPágina(página);
            f.Operación(2);
        }
        EXPECT_EQ(Contar(QStringLiteral("ProduccionServicios"), QStringLiteral("IdProduccion = ?"), {id}), 0);
        std::vector<Decimal> minutos;
        for (std::size_t i = 0; i < k.tareas.size(); ++i) {
            Tarea(f);
            ASSERT_EQ(f.MS->CantidadRegistros(), int(i) + 1);
            const int fila = int(i);
            // Stays at 0 for a task with neither an operation nor typed minutes.
            Decimal m;
            if (k.tareas[i].operación) {
                ElegirOperación(f, fila, *k.tareas[i].operación);
                m = Minutos(*k.tareas[i].operación);
            }
            if (k.tareas[i].minutos) {
                Celda(f.MS, fila, 4, QString::fromUtf8(k.tareas[i].minutos));
                // The cell takes a decimal comma, while the parser used for the expected value
                // wants a point.
                m = *Decimal::Leer(QString::fromUtf8(k.tareas[i].minutos).replace(u',', u'.'));
            }
            minutos.push_back(m);
        }
        if (k.borrar >= 0) {
            // The delete command works on the selected row, so the row is selected first. The Yes
            // is queued before the command because it asks while it runs.
            f.MS->MS()->FijarCelda(k.borrar, 0);
            f.MS->ClicCelda();
            diálogos_->respuestas.push_back(plataforma::Sí);
            f.Operación(3);
            // The same position leaves the expected list, so the sum follows the deletion.
            minutos.erase(minutos.begin() + k.borrar);
        }
        Decimal suma;
        for (const Decimal& m : minutos) suma += m;
        ASSERT_EQ(f.Totales().size(), 1u);
        // Checked while the editor is open; after saving, the stored minutes are added up again
        // and must give the same figure.
        EXPECT_EQ(f.Totales()[0], suma);
        // Every task carries the order's quantity and its own number.
        EXPECT_EQ(Contar(QStringLiteral("ProduccionServicios"), QStringLiteral("IdProduccion = ? AND Cantidad = 120.5"), {id}),
                  long(minutos.size()));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        // SUM over no rows is null, which is what the case without tasks gives; COALESCE makes it
        // 0.
        EXPECT_EQ(Uno(QStringLiteral("SELECT COALESCE(SUM(SAM), 0) FROM ProduccionServicios WHERE IdProduccion = ?"), {id}).Decimal(),
                  suma);
        EXPECT_EQ(Uno(QStringLiteral("SELECT Cantidad FROM Negocios WHERE IdNegocio = ?"), {id}).Decimal(), D("120.5"));
    }

    // The chosen operation's machine and task type, the type's name in its cell,
    // and the list read again in the order of the retyped numbers.
    const long long id = Orden();
    P f;
    f.AbrirProducción(QString::number(id), QStringLiteral("0"), 0);
    // Three tasks are added in this order and so get the numbers 1, 2 and 3.
    for (long long* op : {&pegar_, &filetear_, &planchar_}) {
        Tarea(f);
        ElegirOperación(f, f.MS->CantidadRegistros() - 1, *op);
    }
    // Read in the order the rows were inserted, so the numbers given to the tasks can be checked
    // together with the type, machine and minutes each took from its operation.
    EXPECT_EQ(Filas(QStringLiteral("SELECT OrdenTarea, IdServicio, IdSubCategoria, TipoMaquina, SAM FROM ProduccionServicios "
                                   "WHERE IdProduccion = ? ORDER BY Id"),
                    {id}),
              (QStringList{QStringLiteral("1|%1|41|Plana|12").arg(pegar_), QStringLiteral("2|%1|41|Fileteadora|7").arg(filetear_),
                           QStringLiteral("3|%1|42|<nulo>|3").arg(planchar_)}));
    // The row stores 41, but the cell must show the name of that task type.
    EXPECT_EQ(f.MS->CeldaValor(0, 2), "Costura");
    // The third task goes from 3 to 0, so the order becomes 0, 1, 2: ironing, collar, sides.
    Celda(f.MS, 2, 0, QStringLiteral("0"));
    // Taken from the grid and not from the table, because what is checked is the order in which
    // the list is shown.
    const telarin::FilasEditables* r = f.MS->Registros();
    ASSERT_NE(r, nullptr);
    QStringList orden;
    for (int i = 0; i < r->CantidadRegistros(); ++i)
        orden << r->ValorEn(i, r->ÍndiceCampo(QStringLiteral("IdServicio"))).TextoInvariante();
    EXPECT_EQ(orden, (QStringList{QString::number(planchar_), QString::number(pegar_), QString::number(filetear_)}));
    f.Operación(1);
}

// The incentive rules, price and quantity are stored as typed (decimal comma);
// a negative or non-numeric amount, a size or task with negative amounts is
// refused on saving with a message: the editor stays open, nothing is written.
TEST_P(Produccion, IncentivosYMontosRechazados) {
    // A case gives either a column with its stored value, for an accepted entry, or a message, for
    // a refused one. Which of the two is filled decides the checks that run.
    struct Caso {
        const char* nombre;
        std::function<void(P&)> hacer;
        const char* columna;   // the column stored, when accepted
        const char* guardado;  // its stored value
        const char* mensaje;   // the refusal, when refused
    };
    // Makes the action of typing a text into a box. It captures by copy because the action runs
    // long after this call has ended.
    auto caja = [](int i, const char* texto) {
        return [i, texto](P& f) { Teclear(f.Txt[std::size_t(i)], Valor(QString::fromUtf8(texto))); };
    };
    // Accepted amounts are typed with a comma and compared with a point: "0,85" must be stored as
    // 0.85. The last two cases put the bad amount in a grid row and not in a box of the header.
    const Caso casos[] = {
        {"base de incentivo", caja(P::kBaseIncentivo, "0,85"), "BaseIncentivo", "0.85", nullptr},
        {"valor del incentivo", caja(P::kValorIncentivo, "1500"), "ValorIncentivo", "1500", nullptr},
        {"valor del punto", caja(P::kValorIncentivo2, "250,5"), "ValorIncentivo2", "250.5", nullptr},
        {"ajuste del incentivo", caja(P::kAjusteIncentivos, "0,6"), "AjusteIncentivos", "0.6", nullptr},
        {"precio", caja(P::kPrecio, "38500"), "Precio", "38500", nullptr},
        {"incentivo negativo", caja(P::kValorIncentivo, "-1500"), nullptr, nullptr, "no puede ser negativo"},
        {"base que no es número", caja(P::kBaseIncentivo, "alta"), nullptr, nullptr, "no es un número"},
        {"cantidad negativa", caja(P::kCantidad, "-3"), nullptr, nullptr, "no puede ser negativo"},
        {"talla con cantidad negativa", [](P& f) { Talla(f, "7701", "M", "-2"); }, nullptr, nullptr, "no pueden ser negativos"},
        {"tarea con minutos negativos",
         [](P& f) {
             Tarea(f);
             Celda(f.MS, 0, 4, QStringLiteral("-1,5"));
         },
         nullptr, nullptr, "no pueden ser negativos"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const long long id = Orden();
        P f;
        f.AbrirProducción(QString::number(id), QStringLiteral("0"), 0);
        // Taken after opening and before the entry, so the refused save is the only thing that
        // could change the row.
        const QStringList antes = Filas(QStringLiteral("SELECT * FROM Negocios WHERE IdNegocio = ?"), {id});
        k.hacer(f);
        // Messages shown while typing are dropped, so the last one belongs to the save.
        diálogos_->Limpiar();
        f.Operación(1);
        if (k.columna) {
            ASSERT_TRUE(f.Cerrada());
            EXPECT_EQ(Uno(QStringLiteral("SELECT %1 FROM Negocios WHERE IdNegocio = ?").arg(QString::fromUtf8(k.columna)), {id})
                          .Decimal(),
                      D(k.guardado));
            continue;
        }
        EXPECT_FALSE(f.Cerrada());
        ASSERT_FALSE(diálogos_->mensajes.empty());
        // Compares a part of the text, since the full message may also name the field.
        EXPECT_TRUE(diálogos_->mensajes.back().texto.contains(QString::fromUtf8(k.mensaje)))
            << diálogos_->mensajes.back().texto.toStdString();
        // Covers the order's header only. The size or task with the negative amount was already
        // written as a row of its grid.
        EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM Negocios WHERE IdNegocio = ?"), {id}), antes);
    }
}

// Leaving a new order removes the order with every task, size and picture of
// its opening, in the editor and through the deals opener, which answers "0";
// what another workstation wrote meanwhile for another order stays.
TEST_P(Produccion, CancelarOrdenNuevaNoDejaNada) {
    // Created before the snapshot, so it belongs to what must still be there at the end.
    const long long otra = Orden("0001");
    const QStringList antes = Todo();
    // Both ways in must clean up alike: the form opened directly, and the opener that the deals
    // list uses.
    for (const char* camino : {"editor", "abridor"}) {
        SCOPED_TRACE(camino);
        // The order is made after the snapshot, so its own Negocios row must also be gone for the
        // final comparison to hold.
        const long long id = Orden("0002");
        auto llenar = [&](P& f) {
            Teclear(f.Txt[P::kCantidad], Valor(QStringLiteral("40")));
            Tarea(f);
            ElegirOperación(f, 0, pegar_);
            // A second task with no operation, so that an unfinished row is also removed.
            Tarea(f);
            Talla(f, "7701", "S", "15");
            Talla(f, "7702", "M", "25");
            f.Img->ImagenDesdeArchivo(carpeta_.Archivo(QColor(30, 90, 200), QStringLiteral("diseño.png")));
            // A second connection writes for the other order while this editor is open, as another
            // workstation would. A cleanup that removed everything newer than the opening would
            // take these rows too.
            auto otraConexión = pruebas_contabilidad::OtraConexión(*c_);
            otraConexión->Ejecutar(QStringLiteral("INSERT INTO ProduccionServicios (IdProduccion, OrdenTarea, SAM) VALUES (?, 1, 4)"),
                                   {otra});
            otraConexión->Ejecutar(QStringLiteral("INSERT INTO ProduccionReferencias (IdProduccion, PLU) VALUES (?, '9901')"), {otra});
            // Proves that there was something to remove; otherwise an empty table at the end would
            // mean nothing.
            EXPECT_GT(Contar(QStringLiteral("ProduccionReferencias"), QStringLiteral("IdProduccion = ?"), {id}), 0);
            f.Operación(0);
            EXPECT_TRUE(f.Cerrada());
        };
        // Compared as a string, because == on two const char pointers compares addresses.
        if (std::string(camino) == "editor") {
            P f;
            // "1" marks the order as new, which is what makes leaving delete it. The tests of
            // existing orders pass "0".
            f.AbrirProducción(QString::number(id), QStringLiteral("1"), 0);
            llenar(f);
            EXPECT_EQ(f.Resultado(), "0");
        } else {
            baseria::ConductorModal conductor([&](QDialog& d) {
                auto* f = dynamic_cast<P*>(&d);
                ASSERT_NE(f, nullptr);
                llenar(*f);
            });
            // Document 10 is the production order. The 1 in the first field of the options says
            // that it is new.
            EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(10, QString::number(id), QStringLiteral("1|0|0|0|4")), "0");
        }
        // The other workstation's rows are still there. They are deleted next because the snapshot
        // was taken before them.
        EXPECT_EQ(Contar(QStringLiteral("ProduccionServicios"), QStringLiteral("IdProduccion = ?"), {otra}), 1);
        EXPECT_EQ(Contar(QStringLiteral("ProduccionReferencias"), QStringLiteral("IdProduccion = ?"), {otra}), 1);
        c_->Ejecutar(QStringLiteral("DELETE FROM ProduccionServicios WHERE IdProduccion = ?"), {otra});
        c_->Ejecutar(QStringLiteral("DELETE FROM ProduccionReferencias WHERE IdProduccion = ?"), {otra});
        EXPECT_EQ(Todo(), antes);
    }
}

// An existing order: discarding its changes puts back its header, tasks, sizes
// and pictures; saving stores them; either way the opener answers its id.
TEST_P(Produccion, DescartarYGrabarOrdenExistente) {
    const long long id = Orden();
    {
        P f;
        f.AbrirProducción(QString::number(id), QStringLiteral("0"), 0);
        Tarea(f);
        ElegirOperación(f, 0, pegar_);
        Tarea(f);
        ElegirOperación(f, 1, filetear_);
        Talla(f, "7701", "S", "10");
        f.Img->ImagenDesdeArchivo(carpeta_.Archivo(QColor(30, 90, 200), QStringLiteral("azul.png")));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
    }
    ASSERT_EQ(Contar(telarin::TablaImagenes(), QStringLiteral("IdFiltro = ? AND NombreImagen = 'Diseñoprenda' AND Formulario = 'Produccion'"),
                     {QString::number(id)}),
              1);
    const QStringList antes = Todo();
    int vistas = 0;
    // Captured by reference by the conductor, so the same changes are made twice, first discarded
    // and then saved.
    bool grabar = false;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<P*>(&d);
        ASSERT_NE(f, nullptr);
        ++vistas;
        // On the second opening this also shows that the discard brought back the deleted task and
        // removed the added size.
        EXPECT_EQ(f->MS->CantidadRegistros(), 2);
        EXPECT_EQ(f->MsTallas->CantidadRegistros(), 1);
        // The size's name carries quotes, which must not break the statement that stores it.
        Talla(*f, "7702", "M 'entallada'", "20");
        f->MostrarPágina(P::kPáginaTareas);
        // Deletes the first task, the collar, so only the sides may remain after a save.
        f->MS->MS()->FijarCelda(0, 0);
        f->MS->ClicCelda();
        diálogos_->respuestas.push_back(plataforma::Sí);
        f->Operación(3);
        f->MostrarPágina(P::kPáginaTallas);
        f->MsTallas->MS()->FijarCelda(0, 0);
        f->MsTallas->ClicCelda();
        // Each deletion asks for its own confirmation, so each needs a Yes in the queue.
        diálogos_->respuestas.push_back(plataforma::Sí);
        f->Operación(3);
        // Replaces the blue design with a red one; the discard has to bring the blue one's row
        // back.
        f->Img->ImagenDesdeArchivo(carpeta_.Archivo(QColor(200, 30, 30), QStringLiteral("roja.png")));
        Teclear(f->Txt[P::kObservación], Valor(QStringLiteral("Cuello 'italiano' | botones de nácar")));
        if (grabar) {
            f->Operación(1);
        } else {
            // Leaving with changes asks whether to keep them, and No discards them.
            diálogos_->respuestas.push_back(plataforma::No);
            f->Operación(0);
        }
        EXPECT_TRUE(f->Cerrada());
    });
    baseria::AdministraciónLib lib;
    // Even when the changes are dropped the opener answers the key, because the order goes on
    // existing. A new order that is left answers "0".
    EXPECT_EQ(lib.DocumentoBásico(10, QString::number(id), QStringLiteral("0|0|0|0|4")), QString::number(id));
    EXPECT_EQ(Todo(), antes);
    grabar = true;
    EXPECT_EQ(lib.DocumentoBásico(10, QString::number(id), QStringLiteral("0|0|0|0|4")), QString::number(id));
    // Both calls must have opened the editor, or the checks in the conductor would not have run.
    EXPECT_EQ(vistas, 2);
    // Size 7701 was deleted and 7702 added, so a single row is left.
    EXPECT_EQ(Filas(QStringLiteral("SELECT PLU, TALLA, Cantidad FROM ProduccionReferencias WHERE IdProduccion = ?"), {id}),
              QStringList{"7702|M 'entallada'|20"});
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdServicio FROM ProduccionServicios WHERE IdProduccion = ?"), {id}),
              QStringList{QString::number(filetear_)});
    EXPECT_EQ(Uno(QStringLiteral("SELECT Observación FROM Negocios WHERE IdNegocio = ?"), {id}).Texto(),
              "Cuello 'italiano' | botones de nácar");
    // Still one picture: the new design takes the place of the old one and is not added next to
    // it.
    EXPECT_EQ(Contar(telarin::TablaImagenes(), QStringLiteral("IdFiltro = ? AND NombreImagen = 'Diseñoprenda'"), {QString::number(id)}), 1);
}

// Opened locked: every box is read-only, the save and row commands are hidden
// and refuse, the grids, pictures and the customer and product commands are
// locked; leaving writes nothing.
TEST_P(Produccion, OrdenBloqueadaNoEscribe) {
    // The task and the size are written with SQL, so the grids have rows that the locked commands
    // could harm.
    const long long id = Orden();
    c_->Ejecutar(QStringLiteral("INSERT INTO ProduccionServicios (IdProduccion, OrdenTarea, SAM) VALUES (?, 1, 12)"), {id});
    c_->Ejecutar(QStringLiteral("INSERT INTO ProduccionReferencias (IdProduccion, PLU, TALLA, Cantidad) VALUES (?, '7701', 'S', 5)"), {id});
    const QStringList antes = Todo();
    bool visto = false;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<P*>(&d);
        ASSERT_NE(f, nullptr);
        // Shows after the call that the lambda ran at all.
        visto = true;
        for (std::size_t i = 0; i < f->Txt.size(); ++i) EXPECT_TRUE(f->Txt[i]->Locked()) << i;
        EXPECT_NE(f->MS->LockGrid(), 0);
        EXPECT_NE(f->MsTallas->LockGrid(), 0);
        for (QToolButton* b : f->Cmd) EXPECT_FALSE(b->isEnabled());
        // Commands 2 and 3 are called on both grid pages although their buttons are hidden. The
        // final snapshot shows whether any row was added or deleted.
        for (int p : {P::kPáginaTareas, P::kPáginaTallas}) {
            f->MostrarPágina(p);
            f->Operación(2);
            f->Operación(3);
        }
        // Called directly, past the disabled button, so the command itself has to refuse.
        f->Cmd_Click(1);
        f->Operación(1);
        // The save refuses as well and does not close the form; leaving is the one way out.
        EXPECT_FALSE(f->Cerrada());
        f->Operación(0);
        EXPECT_TRUE(f->Cerrada());
    });
    // Field 0 not 1, field 1 not 0, field 2 not 1: the opener locks.
    EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(10, QString::number(id), QStringLiteral("0|1|0|0|4")), QString::number(id));
    EXPECT_TRUE(visto);
    EXPECT_EQ(Todo(), antes);
}

// The customer chosen by tax number fills the name box, address and telephone;
// the new-customer command takes the contact made by the contact editor (through
// the registry); the new-product command opens the basic product record, whose
// saved product becomes the order's product.
TEST_P(Produccion, ClienteYProductoNuevos) {
    const long long id = Orden();
    P f;
    f.AbrirProducción(QString::number(id), QStringLiteral("0"), 0);
    // A row as the tax number box reports it: the customer's key, then the number, the address and
    // the telephone.
    ElegirCaja(f.Txt[P::kNit], QStringLiteral("%1|900123456|Cra 7 # 12-30|3104567890|30|0|0").arg(cliente_));
    // The text of the box may have more fields after the key, so only the part before the first
    // bar is compared.
    EXPECT_EQ(f.Txt[P::kCliente]->Text().TextoInvariante().section(u'|', 0, 0), QString::number(cliente_));
    EXPECT_EQ(f.Txt[P::kDirección]->Text().Texto(), "Cra 7 # 12-30");
    EXPECT_EQ(f.Txt[P::kTeléfono]->Text().Texto(), "3104567890");

    // Created beforehand so that the answer given in place of the contact editor is the key of a
    // real customer.
    const long long nuevo = Cliente("Textiles del Norte", "800999111", "Calle 10 # 4-5", "6012223344");
    {
        // Lives in its own block so that it is gone before the next one takes the same name.
        baseria::AbridorTemporal contactos(QStringLiteral("SubEmpleado"), [&](const QStringList& a) {
            EXPECT_EQ(a, (QStringList{QStringLiteral("Nuevo"), QStringLiteral("2")}));
            return QString::number(nuevo);
        });
        // Command 0 opens the contact editor for a new customer; command 1, further down, opens
        // the product record.
        f.Cmd_Click(0);
    }
    EXPECT_EQ(f.Txt[P::kNit]->Text().TextoInvariante().section(u'|', 0, 0), QString::number(nuevo));
    EXPECT_EQ(f.Txt[P::kDirección]->Text().Texto(), "Calle 10 # 4-5");
    {
        // "0" is the answer of a cancelled editor, and the customer chosen before must stay.
        baseria::AbridorTemporal cancelado(QStringLiteral("SubEmpleado"), [](const QStringList&) { return QStringLiteral("0"); });
        f.Cmd_Click(0);
    }
    EXPECT_EQ(f.Txt[P::kNit]->Text().TextoInvariante().section(u'|', 0, 0), QString::number(nuevo));

    // The catalogue's codes: a typed one, a bar code and one with letters. Each
    // product made from the order takes the next free code, and is saved.
    for (const char* código : {"0041", "7702004003508", "ABC77"})
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (NombreProducto, CódigoProducto, IdUsuario) VALUES (?, ?, 7)"),
                     {QStringLiteral("Catálogo %1").arg(QString::fromUtf8(código)), QString::fromUtf8(código)});
    long long producto = 0;
    QStringList códigos;
    // Two products are made so that the second code has to count the first: after "0041" come
    // "0042" and "0043". The bar code and "ABC77" must not move the sequence.
    for (const char* nombre : {"Pantalón cargo", "Chaqueta jean"}) {
        SCOPED_TRACE(nombre);
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* b = dynamic_cast<baseria::productos::SubProductoInfBasico*>(&d);
            ASSERT_NE(b, nullptr);
            // The record has its key and its code as soon as it opens, before a name is typed.
            producto = b->Resultado().toLongLong();
            códigos << Uno(QStringLiteral("SELECT CódigoProducto FROM Productos WHERE IdProducto = ?"), {producto}).Texto();
            Teclear(b->Txt[baseria::productos::SubProductoInfBasico::kNombre], Valor(QString::fromUtf8(nombre)));
            b->Operación(1);
            EXPECT_TRUE(b->Cerrada());
        });
        f.Cmd_Click(1);
        ASSERT_GT(producto, 0);
        EXPECT_EQ(Uno(QStringLiteral("SELECT NombreProducto FROM Productos WHERE IdProducto = ?"), {producto}).Texto(),
                  QString::fromUtf8(nombre));
    }
    EXPECT_EQ(códigos, (QStringList{QStringLiteral("0042"), QStringLiteral("0043")}));
    // The order keeps the last product made, the jacket.
    EXPECT_EQ(f.Txt[P::kProducto]->Text().TextoInvariante().section(u'|', 0, 0), QString::number(producto));
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    // The address and telephone stored are those of the new customer, not of the one chosen first.
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdCliente, DirecciónCliente, TeléfonoCliente, IdProducto FROM Negocios WHERE IdNegocio = ?"), {id}),
              QStringList{QStringLiteral("%1|Calle 10 # 4-5|6012223344|%2").arg(nuevo).arg(producto)});
}

// Each page of an order with its customer, tasks, sizes and design, drawn.
TEST_P(Produccion, SeDibujaCadaPágina) {
    const long long id = Orden();
    // The header is written with SQL because this test is about what the pages show, not about
    // typing.
    c_->Ejecutar(QStringLiteral("UPDATE Negocios SET Fecha = '2026-12-01', Fecha_Inicio = '2026-12-03', Fecha_Fin = '2026-12-20', "
                                "IdCliente = ?, DirecciónCliente = 'Cra 7 # 12-30', TeléfonoCliente = '3104567890', IdEmpresa = 1, "
                                "IdProducto = ?, Precio = 38000, Cantidad = 1200, CicloProduccion = 'C-12', Campaña = 'Navidad', "
                                "TipoCampaña = 'Temporada', BaseIncentivo = 0.85, ValorIncentivo = 1500, ValorIncentivo2 = 250, "
                                "AjusteIncentivos = 0.5, Observación = 'Cuello italiano, botones de nácar' WHERE IdNegocio = ?"),
                 {cliente_, camisa_, id});
    int n = 1;
    // Numbers the tasks 1, 2 and 3 and copies each operation's minutes and machine as the editor
    // does: Duración goes to SAM and Marca to TipoMaquina.
    for (long long op : {pegar_, filetear_, planchar_})
        c_->Ejecutar(QStringLiteral("INSERT INTO ProduccionServicios (IdProduccion, OrdenTarea, IdServicio, IdSubCategoria, TipoMaquina, "
                                    "SAM, Cantidad, SAM_Afectado) SELECT ?, ?, IdProducto, IdSubCategoría, Marca, Duración, 1200, 1 "
                                    "FROM Productos WHERE IdProducto = ?"),
                     {id, n++, op});
    // The sizes add up to the order's quantity: 300 + 500 + 400 = 1200.
    c_->Ejecutar(QStringLiteral("INSERT INTO ProduccionReferencias (IdProduccion, PLU, TALLA, Cantidad) VALUES "
                                "(?, '7701', 'S', 300), (?, '7702', 'M', 500), (?, '7703', 'L', 400)"),
                 {id, id, id});
    {
        // A first form stores the design and is destroyed, so the one drawn below has to read it
        // back from the image store.
        P f;
        f.AbrirProducción(QString::number(id), QStringLiteral("0"), 0);
        f.Img->ImagenDesdeArchivo(carpeta_.Archivo(QColor(30, 90, 200), QStringLiteral("diseño.png")));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
    }
    P f;
    f.AbrirProducción(QString::number(id), QStringLiteral("0"), 0);
    f.show();
    QCoreApplication::processEvents();
    // The incentive adjustment is a share: shown as one, not rounded to a peso.
    auto* ajuste = f.Txt[P::kAjusteIncentivos]->findChild<QPlainTextEdit*>();
    ASSERT_NE(ajuste, nullptr);
    // Looks at the text shown inside the box and not at its value: 0.5 must appear as 50,00%.
    EXPECT_EQ(ajuste->toPlainText().trimmed(), "50,00%");
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        f.MostrarPágina(p);
        // Lets the page change be laid out and painted before it is checked and photographed.
        QCoreApplication::processEvents();
        pruebas_productos::SinEncimarse(f);
        const QImage imagen = f.grab().toImage();
        // The page and the engine are both in the name, so the eight pictures do not overwrite one
        // another.
        EXPECT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("produccion_%1_%2.png").arg(p).arg(pruebas::NombreMotor(GetParam()))));
        if (p == P::kPáginaDiseño) {
            // The stored design is on the page.
            auto azul = [](QRgb c) { return pruebas::DistanciaColor(c, qRgb(30, 90, 200)) < 30; };
            // The drawing has 7200 blue pixels. The lower limit and the colour tolerance leave
            // room for the picture being scaled on the page.
            EXPECT_GT(pruebas::ContarPíxeles(imagen, azul), 2000);
        }
    }
    f.Operación(0);
}

// Runs the tests of the fixture once for each engine.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, Produccion);

// A database made before production orders opens and gets the order's columns
// and its two tables; its deals keep their rows.
class EsquemaProduccion : public ::testing::TestWithParam<pruebas::MotorPrueba> {};

// Builds an old database by cutting the present schema down, puts a row in it, brings it up to
// date and checks both the new structure and the old row.
TEST_P(EsquemaProduccion, UnaBaseAnteriorRecibeLasOrdenes) {
    basedatos::RegistrarProcedimientosYFunciones();
    auto c = pruebas::BaseVacía(GetParam());
    SALTAR_SIN_MOTOR(c);
    // The columns the old deals table keeps. The rest are dropped from the copy, so a column added
    // to the schema later is treated as new here without changing this test.
    const QStringList anteriores{"IdNegocio", "Código", "Referencia", "IdUsuario", "NombreNegocio"};
    // A copy, so the cuts below do not touch the schema that the update uses.
    basedatos::Esquema antes = basedatos::EsquemaEmpresa();
    // Taken by reference, since the columns have to be erased from the copy's own table.
    for (basedatos::Tabla& t : antes.tablas)
        if (t.nombre == QLatin1String("Negocios"))
            std::erase_if(t.columnas, [&](const basedatos::Columna& k) { return !anteriores.contains(k.nombre); });
    // Matches by prefix for the first name, so tables whose names begin with ProduccionServicios
    // go too.
    std::erase_if(antes.tablas, [](const basedatos::Tabla& t) { return t.nombre.startsWith(QLatin1String("ProduccionServicios")) ||
                                                                        t.nombre == QLatin1String("ProduccionReferencias"); });
    // Nor the views that read the deals' later columns.
    std::erase_if(antes.vistas, [](const basedatos::Vista& v) { return v.sql.contains(QLatin1String("FROM Negocios")); });
    basedatos::AplicarEsquema(*c, antes);
    // If the table were already there, finding it after the update would prove nothing.
    ASSERT_FALSE(basedatos::ExisteTabla(*c, QStringLiteral("ProduccionServicios")));
    // Inserted before the update, as a deal the user already had.
    const long long id = c->InsertarDevolviendoId(QStringLiteral("INSERT INTO Negocios (NombreNegocio) VALUES ('Obra norte')"), {},
                                                  QStringLiteral("IdNegocio"))
                             .Entero();

    // Runs on a database that already holds data, so it must add columns and tables without
    // building the deals table again from nothing.
    basedatos::CrearOActualizarEsquema(*c);

    const QStringList columnas = basedatos::ColumnasEnBase(*c, QStringLiteral("Negocios"));
    // A sample of the order's columns, compared without regard to case because an engine may give
    // names back in another one.
    for (const char* n : {"Fecha_Fin", "IdCliente", "Cantidad", "BaseIncentivo", "ValorIncentivo2", "AjusteIncentivos"})
        EXPECT_TRUE(columnas.contains(QString::fromUtf8(n), Qt::CaseInsensitive)) << n;
    EXPECT_TRUE(basedatos::ExisteTabla(*c, QStringLiteral("ProduccionServicios")));
    EXPECT_TRUE(basedatos::ExisteTabla(*c, QStringLiteral("ProduccionReferencias")));
    // Also selects Cantidad, so the query fails if the added column cannot be read for a row older
    // than it.
    EXPECT_EQ(c->Consultar(QStringLiteral("SELECT NombreNegocio, Cantidad FROM Negocios WHERE IdNegocio = ?"), {id}).Campo(0).Texto(),
              "Obra norte");
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, EsquemaProduccion);

}  // namespace
