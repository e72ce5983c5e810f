// Product conversion on both engines: entry lines from the recipe by quantity
// or percentage, prices shared exactly, a failing regeneration that keeps the
// old lines, and the card with its Total cells, leaving and its picture.
#include "despachos_soporte.h"

#include "soporte/imagenes_prueba.h"
#include "vendora/produccion/sub_producto_convertir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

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

TEST_P(Conversion, TarjetaNuevaTotalesYSalir) {
    QString salida;
    QString id;
    {
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto& f = dynamic_cast<P::SubProductoConvertir&>(d);
            salida = f.Resultado();
            f.findChild<QLineEdit*>("Txt2")->setText("2");
            f.ElegirProducto(productos_[0]);
            EXPECT_EQ(f.findChild<QComboBox*>("Txt1")->currentText(), "Cerdo en canal");
            EXPECT_EQ(f.findChild<QComboBox*>("Txt0")->currentText(), "CV-CERDO");
            EXPECT_EQ(f.findChild<QLineEdit*>("Txt3")->text(), "1000");
            auto* ms = f.findChild<QTableWidget*>();
            ASSERT_EQ(ms->rowCount(), 2);
            EXPECT_EQ(ms->item(0, 3)->text(), "500");
            ms->item(1, 1)->setText("3");  // Total follows: 3 x 62.5
            EXPECT_EQ(ms->item(1, 3)->text(), "187.5");
            f.Operación(2);
            EXPECT_EQ(ms->rowCount(), 3);
            f.resize(f.size());
            EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), "produccion_conversion.png"));
            f.Operación(1);
        });
        id = baseria::AbrirOCancelar("SubProductoConvertir", {"Nuevo"}, QString());
    }
    EXPECT_EQ(id, salida);
    EXPECT_EQ(Líneas(id), (QStringList{"1:20:25:25", "2:3:62.5:62.5", QStringLiteral("%1:0:0:0").arg(-productos_[0])}));
    EXPECT_EQ(Número("SELECT IdProducto FROM ProductosOtrasSalidas WHERE IdSalida = ?", {id.toLongLong()}), productos_[0]);
    // Leaving the opened one answers "0" and deletes nothing; leaving a new one leaves nothing.
    for (const char* modo : {"Modificar", "Nuevo"}) {
        QString otra;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto& f = dynamic_cast<P::SubProductoConvertir&>(d);
            otra = f.Resultado();
            f.findChild<QLineEdit*>("Txt2")->setText("1");
            f.ElegirProducto(productos_[0]);
            f.Operación(0);
        });
        EXPECT_EQ(baseria::AbrirOCancelar("SubProductoConvertir", {modo, id}, QString()), "0");
        if (QString(modo) == "Nuevo") {
            EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE IdSalida = ?", {otra.toLongLong()}), 0);
            EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasEntradas WHERE IdMovimientoSalida = ?", {otra.toLongLong()}), 0);
        }
    }
    EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE IdSalida = ?", {id.toLongLong()}), 1);
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Conversion);
