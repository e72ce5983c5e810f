// Product conversion on both engines: entry lines from the recipe by quantity
// or percentage, prices shared exactly, a failing regeneration that keeps the
// old lines, and the card with its Total cells, leaving and its picture.
#include "despachos_soporte.h"

#include "soporte/imagenes_prueba.h"
#include "vendora/produccion/sub_producto_convertir.h"

#include "plataforma/valor.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

using namespace pruebas_despachos;
namespace P = vendora::produccion;

namespace {

class Conversion : public BaseDespachos {
protected:
    void SetUp() override {
        BaseDespachos::SetUp();
        if (!c_) return;
        P::RegistrarAbridoresConversión();
        for (const char* t : {"CV-CERDO|Cerdo en canal|1000|0", "CV-PIERNA|Pierna de cerdo|0|0", "CV-COSTILLA|Costilla|0|0"}) {
            const QStringList k = QString::fromUtf8(t).split(u'|');
            productos_ << c_->InsertarDevolviendoId("INSERT INTO Productos (CódigoProducto, NombreProducto, PrecioCosto, "
                                                    "TipoConversión) VALUES (?, ?, ?, ?)",
                                                    {k[0], k[1], D(k[2].toUtf8().constData()), k[3].toInt()}, "IdProducto")
                              .Entero();
        }
        // Per unit: 10 legs (or 0.4 by percentage) with half the price, 4 ribs with the rest.
        c_->Ejecutar("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad, Porcentaje, PorcentajePrecio, Tipo) "
                     "VALUES (?, ?, 10, 0.4, 0.5, 0), (?, ?, 4, 0.6, 0.5, 0)",
                     {productos_[0], productos_[1], productos_[0], productos_[2]});
    }
    void TearDown() override {
        if (c_) {
            c_->Ejecutar("DELETE FROM ProductosOtrasEntradas WHERE IdMovimientoSalida > 0");
            c_->Ejecutar("DELETE FROM ProductosOtrasSalidas WHERE SwConvertir = 1");
            c_->Ejecutar("DELETE FROM ProductoDetalle WHERE IdProductoDetalle = ?", {productos_.value(0)});
            for (long long p : productos_) c_->Ejecutar("DELETE FROM Productos WHERE IdProducto = ?", {p});
        }
        BaseDespachos::TearDown();
    }
    // "product:quantity:unit price:purchase price" of each entry of an exit.
    QStringList Líneas(const QString& salida) {
        plataforma::Registros r = c_->Consultar(
            "SELECT IdProducto, Cantidad, PrecioUnidad, PrecioCompra FROM ProductosOtrasEntradas "
            "WHERE IdMovimientoSalida = ? ORDER BY IdEntrada",
            {salida.toLongLong()});
        QStringList l;
        for (; !r.Fin(); r.MoverSiguiente())
            l << QStringLiteral("%1:%2:%3:%4")
                     .arg(r.Campo(0).Entero() - productos_[0])
                     .arg(r.Campo(1).Decimal().Texto(), r.Campo(2).Decimal().Texto(), r.Campo(3).Decimal().Texto());
        return l;
    }
    QList<long long> productos_;
};

TEST_P(Conversion, LineasDeLaReceta) {
    const QString s = P::CrearConversión();
    struct {
        int tipo;
        const char *q, *p;
        QStringList líneas;
    } casos[] = {
        {0, "2", "1000", {"1:20:25:25", "2:8:62.5:62.5"}},          // 1000 x 0.5 / 20, 1000 x 0.5 / 8
        {1, "2", "1000", {"1:0.8:625:625", "2:1.2:416.6667:416.6667"}},  // by percentage
        {0, "3", "0", {"1:30:0:0", "2:12:0:0"}},                    // no price: quantities only
    };
    for (const auto& k : casos) {
        c_->Ejecutar("INSERT INTO ProductosOtrasEntradas (IdMovimientoSalida, IdProducto, Cantidad) VALUES (?, ?, 99)",
                     {s.toLongLong(), productos_[0]});  // a hand-made line goes too
        P::RegenerarConversión(s, productos_[0], k.tipo, D(k.q), D(k.p));
        EXPECT_EQ(Líneas(s), k.líneas) << k.tipo << " " << k.q << " " << k.p;
    }
    // A zero quantity with a price fails as a whole: the old lines stay.
    EXPECT_THROW(P::RegenerarConversión(s, productos_[0], 0, D("0"), D("1000")), std::exception);
    EXPECT_EQ(Líneas(s), casos[2].líneas);
    // A product without a recipe leaves no lines.
    P::RegenerarConversión(s, productos_[1], 0, D("2"), D("1000"));
    EXPECT_TRUE(Líneas(s).isEmpty());
}

// Types a value into a cell of the grid's editor and finishes it with Enter.
void Teclear(telarin::GridEditable* g, int fila, int columna, const QString& valor) {
    g->MS()->FijarCelda(fila, columna);
    g->Txt()->setText(plataforma::Valor(valor));
    g->TeclaMovimiento(QStringLiteral("13"));
}

TEST_P(Conversion, TarjetaNuevaTotalesYSalir) {
    QString salida;
    QString id;
    {
        telarin::EmergentesDePrueba listas;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto& f = dynamic_cast<P::SubProductoConvertir&>(d);
            salida = f.Resultado();
            f.show();  // laid out as the user sees it
            f.Txt[2]->setText(plataforma::Valor(QStringLiteral("2")));
            // The product picked by name: the code box follows, the price comes from its row.
            listas->respuestas.push_back(QStringLiteral("%1|Cerdo en canal|0|1000").arg(productos_[0]));
            f.Txt[1]->AbrirLista(QString());
            EXPECT_EQ(f.Txt[1]->CampoTexto()->Texto(), "Cerdo en canal");
            EXPECT_EQ(f.Txt[0]->CampoTexto()->Texto(), "CV-CERDO");
            EXPECT_EQ(f.Txt[3]->CampoTexto()->Texto(), "$ 1.000,0");
            telarin::GridEditable* ms = f.Ms;
            ASSERT_EQ(ms->CantidadRegistros(), 2);
            // Amounts in the workstation's notation: 20 x 25 = 500, the price as money.
            EXPECT_EQ(ms->MS()->Texto(0, 3), "500,0");
            EXPECT_EQ(ms->MS()->Texto(0, 2), "$ 25,0");
            Teclear(ms, 1, 1, QStringLiteral("3"));  // Total follows: 3 x 62.5
            EXPECT_EQ(ms->MS()->Texto(1, 3), "187,5");
            f.Operación(2);
            EXPECT_EQ(ms->CantidadRegistros(), 3);
            // The new line deleted after the grid's confirmation, then added again.
            ms->MS()->FijarCelda(2, 1);
            diálogos_->respuestas.push_back(plataforma::Sí);
            f.Operación(3);
            EXPECT_EQ(ms->CantidadRegistros(), 2);
            f.Operación(2);
            EXPECT_EQ(ms->CantidadRegistros(), 3);
            f.resize(f.size());
            const QImage imagen = f.grab().toImage();
            EXPECT_TRUE(pruebas::GuardarImagen(imagen, "produccion_conversion.png"));
            f.Operación(1);
        });
        id = baseria::AbrirOCancelar("SubProductoConvertir", {"Nuevo"}, QString());
    }
    EXPECT_EQ(id, salida);
    EXPECT_EQ(Líneas(id), (QStringList{"1:20:25:25", "2:3:62.5:62.5", QStringLiteral("%1:0:0:0").arg(-productos_[0])}));
    // Both product boxes are bound to IdProducto: written once, on both engines.
    EXPECT_EQ(Número("SELECT IdProducto FROM ProductosOtrasSalidas WHERE IdSalida = ?", {id.toLongLong()}), productos_[0]);
    EXPECT_EQ(Texto("SELECT Cantidad FROM ProductosOtrasSalidas WHERE IdSalida = ?", {id.toLongLong()}).toDouble(), 2);
    // Reopened: the kind comes from the product's row. Leaving the opened one
    // answers "0" and deletes nothing; leaving a new one leaves nothing.
    c_->Ejecutar("UPDATE Productos SET TipoConversión = 1 WHERE IdProducto = ?", {productos_[0]});
    for (const char* modo : {"Modificar", "Nuevo"}) {
        QString otra;
        int tipo = -1;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto& f = dynamic_cast<P::SubProductoConvertir&>(d);
            otra = f.Resultado();
            tipo = f.TipoConversión();
            f.Txt[2]->setText(plataforma::Valor(QStringLiteral("1")));
            f.ElegirProducto(productos_[0]);
            f.Operación(0);
        });
        EXPECT_EQ(baseria::AbrirOCancelar("SubProductoConvertir", {modo, id}, QString()), "0");
        if (QString(modo) == "Modificar") {
            EXPECT_EQ(tipo, 1);
        }
        if (QString(modo) == "Nuevo") {
            EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE IdSalida = ?", {otra.toLongLong()}), 0);
            EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasEntradas WHERE IdMovimientoSalida = ?", {otra.toLongLong()}), 0);
        }
    }
    EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE IdSalida = ?", {id.toLongLong()}), 1);
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Conversion);
