// Product conversion on both engines: entry lines from the recipe by quantity
// or percentage, each carrying its share of the value that leaves, a failing
// regeneration that keeps the old lines, and the card with its Total cells,
// leaving and its picture.
#include "despachos_soporte.h"

#include "soporte/imagenes_prueba.h"
#include "vendora/produccion/sub_producto_convertir.h"

#include "plataforma/valor.h"
#include "telarin/formato/formatear.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

using namespace pruebas_despachos;
namespace P = vendora::produccion;

namespace {

// The recipe of one unit of the pig: per resulting product the units it gives
// by quantity (Cantidad) or by percentage (Porcentaje), and its share of the
// price (PorcentajePrecio): 10 legs (or 0.4) with half the price, 4 ribs
// (or 0.6) with the rest.
struct FilaReceta {
    const char *cantidad, *porcentaje, *porcentajePrecio;
};
const FilaReceta kReceta[] = {{"10", "0.4", "0.5"}, {"4", "0.6", "0.5"}};

// The units a recipe row gives per unit converted under a conversion kind.
Decimal Divisor(const FilaReceta& f, int tipo) { return D(tipo == 0 ? f.cantidad : f.porcentaje); }
// The unit price of a resulting product when one unit converted is worth p:
// its share of p spread over the units it gives.
Decimal PrecioResultante(const FilaReceta& f, int tipo, Decimal p) { return p * D(f.porcentajePrecio) / Divisor(f, tipo); }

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
        for (std::size_t i = 0; i < std::size(kReceta); ++i)
            c_->Ejecutar("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad, Porcentaje, PorcentajePrecio, "
                         "Tipo) VALUES (?, ?, ?, ?, ?, 0)",
                         {productos_[0], productos_[i + 1], D(kReceta[i].cantidad), D(kReceta[i].porcentaje),
                          D(kReceta[i].porcentajePrecio)});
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
    // "product:quantity:unit price:purchase price" of the lines the recipe gives
    // for q units converted at p each.
    QStringList LíneasEsperadas(int tipo, Decimal q, Decimal p) {
        QStringList l;
        for (std::size_t i = 0; i < std::size(kReceta); ++i) {
            const Decimal precio = p > Decimal() ? PrecioResultante(kReceta[i], tipo, p) : Decimal();
            l << QStringLiteral("%1:%2:%3:%3").arg(i + 1).arg((q * Divisor(kReceta[i], tipo)).Texto(), precio.Texto());
        }
        return l;
    }
    // What the entry lines of an exit are worth: quantity times unit price.
    Decimal ValorEntradas(const QString& salida) {
        Decimal v;
        plataforma::Registros r = c_->Consultar(
            "SELECT Cantidad, PrecioUnidad FROM ProductosOtrasEntradas WHERE IdMovimientoSalida = ?", {salida.toLongLong()});
        for (; !r.Fin(); r.MoverSiguiente()) v += r.Campo(0).Decimal() * r.Campo(1).Decimal();
        return v;
    }
    QList<long long> productos_;
};

TEST_P(Conversion, LineasDeLaReceta) {
    const QString s = P::CrearConversión();
    struct {
        int tipo;
        const char *q, *p;
    } casos[] = {
        {0, "2", "1000"},     // by quantity: 20 legs and 8 ribs
        {0, "1", "1000"},     // one unit
        {1, "2", "1000"},     // by percentage
        {1, "3", "1234.5"},  // a price that does not divide evenly
        {0, "3", "0"},        // no price: quantities only
    };
    for (const auto& k : casos) {
        c_->Ejecutar("INSERT INTO ProductosOtrasEntradas (IdMovimientoSalida, IdProducto, Cantidad) VALUES (?, ?, 99)",
                     {s.toLongLong(), productos_[0]});  // a hand-made line goes too
        P::RegenerarConversión(s, productos_[0], k.tipo, D(k.q), D(k.p));
        EXPECT_EQ(Líneas(s), LíneasEsperadas(k.tipo, D(k.q), D(k.p))) << k.tipo << " " << k.q << " " << k.p;
        // The stock enters at the value that leaves: q units at p, the shares adding up to one.
        EXPECT_EQ(ValorEntradas(s).Redondear(2), (D(k.q) * D(k.p)).Redondear(2)) << k.tipo << " " << k.q << " " << k.p;
    }
    // A zero quantity with a price fails as a whole: the old lines stay.
    EXPECT_THROW(P::RegenerarConversión(s, productos_[0], 0, D("0"), D("1000")), std::exception);
    EXPECT_EQ(Líneas(s), LíneasEsperadas(0, D("3"), Decimal()));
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
    const Decimal piernas = PrecioResultante(kReceta[0], 0, D("1000")), costillas = PrecioResultante(kReceta[1], 0, D("1000"));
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
            // Amounts in the workstation's notation: the price as money, the
            // Total as quantity times price (the legs carry half of 2 x 1000).
            EXPECT_EQ(ms->MS()->Texto(0, 2), telarin::FormatearTexto(plataforma::Valor(piernas), 7));
            EXPECT_EQ(ms->MS()->Texto(0, 3),
                      telarin::FormatearTexto(plataforma::Valor(D("2") * D("1000") * D(kReceta[0].porcentajePrecio)), 2));
            Teclear(ms, 1, 1, QStringLiteral("3"));  // Total follows: 3 ribs at their price
            EXPECT_EQ(ms->MS()->Texto(1, 3), telarin::FormatearTexto(plataforma::Valor(D("3") * costillas), 2));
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
    EXPECT_EQ(Líneas(id), (QStringList{QStringLiteral("1:%1:%2:%2").arg((D("2") * D(kReceta[0].cantidad)).Texto(), piernas.Texto()),
                                       QStringLiteral("2:3:%1:%1").arg(costillas.Texto()),
                                       QStringLiteral("%1:0:0:0").arg(-productos_[0])}));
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
