// The timed-service screen on both engines: registering an entry with the
// customer chooser's answers, the time column, the orders about to end with
// the timer, finishing orders, service lines, and the picture of the screen.
#include "despachos_soporte.h"

#include "baseria/formularios/sub_formulario.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/titulos/titulos_columnas.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_editable.h"
#include "vendora/tiempo/p_venta_control_tiempo.h"
#include "vendora/touch/factura_punto.h"

#include <QApplication>
#include <QDateTime>

using namespace pruebas_despachos;
using vendora::P_Venta_ControlTiempo;

namespace {

class PantallaTiempo : public BaseDespachos {
protected:
    void SetUp() override {
        BaseDespachos::SetUp();
        if (!c_) return;
        Limpiar();
        cliente_ = std::make_unique<baseria::AbridorTemporal>("SubClienteDocumento",
                                                              [this](const QStringList&) { return respuestaCliente_; });
        tiempo_ = std::make_unique<baseria::AbridorTemporal>("SubIngresoTiempo", [this](const QStringList& a) {
            ordenesDialogo_ << a.value(0);
            if (respuestaTiempo_ == "0") c_->Ejecutar("DELETE FROM Servicios WHERE IdFactura = ?", {a.value(0)});
            else
                c_->Ejecutar("UPDATE Servicios SET FechaEntrada = ?, HoraEntrada = '10:45', FechaSalida = ?, "
                             "HoraSalida = '12:15' WHERE IdFactura = ?",
                             {QDate::currentDate(), QDate::currentDate(), a.value(0)});
            return respuestaTiempo_;
        });
        pago_ = std::make_unique<baseria::AbridorTemporal>("CerrarCuenta0", [this](const QStringList& a) {
            pagos_ << a.value(0);
            return QStringLiteral("0");
        });
        servicio_ = std::make_unique<baseria::AbridorTemporal>("SeleccionarServicio",
                                                               [this](const QStringList&) { return respuestaServicio_; });
    }
    void TearDown() override {
        cliente_.reset();
        tiempo_.reset();
        pago_.reset();
        servicio_.reset();
        if (c_) Limpiar();
        BaseDespachos::TearDown();
    }
    void Limpiar() {
        c_->Ejecutar("DELETE FROM ServiciosDetalles");
        c_->Ejecutar("DELETE FROM Servicios");
    }
    void Orden(const char* código, const char* entrada, const char* salida, int minutosFalta, int cliente = 3) {
        const QDateTime fin = QDateTime::currentDateTime().addSecs(qint64(minutosFalta) * 60);
        c_->Ejecutar("INSERT INTO Servicios (IdFactura, CódigoFactura, IdCliente, FechaEntrada, HoraEntrada, FechaSalida, "
                     "HoraSalida, IdEstado) VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
                     {código, QString(código).mid(2), cliente, QDate::currentDate(), entrada, fin.date(),
                      minutosFalta == 999 ? QString(salida) : fin.time().toString("HH:mm")});
        if (minutosFalta == 999) c_->Ejecutar("UPDATE Servicios SET HoraSalida = ? WHERE IdFactura = ?", {salida, código});
    }
    long long T60() { return Número("SELECT IdProducto FROM Productos WHERE CódigoProducto = 'T60'"); }

    QString respuestaCliente_ = "0", respuestaTiempo_ = "0", respuestaServicio_ = "0";
    QStringList ordenesDialogo_, pagos_;
    std::unique_ptr<baseria::AbridorTemporal> cliente_, tiempo_, pago_, servicio_;
};

TEST_P(PantallaTiempo, RegistroSegunElSelectorDeClientes) {
    comun::VariablesVendora().SwFormato_CobroPuntoVenta = "0";
    P_Venta_ControlTiempo w;
    w.AbrirPunto(false);
    const long long facturas = Número("SELECT count(*) FROM Facturas");
    // "0": nothing is created.
    respuestaCliente_ = "0";
    w.RegistrarIngreso();
    EXPECT_TRUE(ordenesDialogo_.isEmpty());
    EXPECT_EQ(Número("SELECT count(*) FROM Servicios"), 0);
    // The time dialog left: the order is gone, no invoice.
    respuestaCliente_ = "3";
    respuestaTiempo_ = "0";
    w.RegistrarIngreso();
    ASSERT_EQ(ordenesDialogo_.size(), 1);
    EXPECT_EQ(Número("SELECT count(*) FROM Servicios"), 0);
    EXPECT_EQ(Número("SELECT count(*) FROM Facturas"), facturas);
    // Customer 3 with a product: order, invoice with the product's line in the
    // cash day, payment asked for the invoice.
    respuestaTiempo_ = QString::number(T60());
    w.RegistrarIngreso();
    ASSERT_EQ(ordenesDialogo_.size(), 2);
    const QString orden = ordenesDialogo_.back();
    const long long factura = Número("SELECT MAX(IdFactura) FROM Facturas");
    EXPECT_EQ(Texto("SELECT CódigoRemisión FROM Facturas WHERE IdFactura = ?", {factura}), orden);
    EXPECT_EQ(Número("SELECT PrecioUnidad FROM FacturasDetalles WHERE IdFactura = ?", {factura}), 10000);
    EXPECT_GT(Número("SELECT IdCierre FROM Facturas WHERE IdFactura = ?", {factura}), 0);
    EXPECT_EQ(pagos_, QStringList{QString::number(factura)});
    // Another customer id.
    respuestaCliente_ = "11";
    w.RegistrarIngreso();
    EXPECT_EQ(Número("SELECT IdCliente FROM Servicios WHERE IdFactura = ?", {ordenesDialogo_.back()}), 11);
    EXPECT_EQ(w.MsServicios()->CantidadRegistros(), 2);
    // The time column: 10:45 to 12:15.
    EXPECT_EQ(w.MsServicios()->CeldaValor(0, 2), "90");
}

TEST_P(PantallaTiempo, ProximosATerminarYTerminar) {
    Orden("SE000001", "23:30", "00:30", 999);
    Orden("SE000002", "10:00", "", 4);
    Orden("SE000003", "10:00", "", 5);
    Orden("SE000004", "10:00", "", -2);
    P_Venta_ControlTiempo w;
    w.AbrirPunto(false);
    ASSERT_EQ(w.MsServicios()->CantidadRegistros(), 4);
    EXPECT_EQ(w.MsServicios()->CeldaValor(0, 2), "60");  // forward across midnight
    EXPECT_EQ(w.Timer1()->interval(), 500);
    w.Timer1_Timer();
    EXPECT_EQ(w.Timer1()->interval(), 30000);
    // 4 and the one past are listed (SE000001 ends at 00:30 of today or tomorrow).
    QStringList lista;
    for (int i = 0; i < w.MsSalir()->CantidadRegistros(); ++i) lista << w.MsSalir()->CeldaValor(i, 0);
    EXPECT_TRUE(lista.contains("Cliente por defecto") || w.MsSalir()->CantidadRegistros() >= 2);
    EXPECT_GE(w.MsSalir()->CantidadRegistros(), 2);
    EXPECT_LE(w.MsSalir()->CantidadRegistros(), 3);
    // A service line needs an open order row and a price.
    respuestaServicio_ = QString::number(T60());
    w.AgregarServicio();
    EXPECT_EQ(Número("SELECT count(*) FROM ServiciosDetalles"), 1);
    w.resize(baseria::PxX(17235), baseria::PxY(10890));
    w.show();
    QApplication::processEvents();
    // The ticket's titles up to "Total" stand whole inside it: "Total" is not cut
    // (the columns after it lie beyond, reached by scrolling).
    const QWidget* ticket = w.Factura();
    bool total = false;
    for (const telarin::TítulosColumnas* t : w.Factura()->Ms()->Columnas()) {
        if (!t->isVisibleTo(ticket) || t->width() <= 1) continue;
        SCOPED_TRACE(t->Caption().toStdString());
        EXPECT_LE(t->mapTo(ticket, QPoint(t->width() - 1, 0)).x(), ticket->width() - 1);
        if (t->Caption() == QLatin1String("Total")) {
            total = true;
            break;
        }
    }
    EXPECT_TRUE(total);
    EXPECT_TRUE(pruebas::GuardarImagen(w.grab().toImage(), "tiempo_pantalla.png"));
    // Finishing the current order and one from the list after Yes.
    w.TerminarOrden();
    EXPECT_EQ(w.MsServicios()->CantidadRegistros(), 3);
    w.Timer1_Timer();  // the list follows at the next tick
    const long long antes = Número("SELECT count(*) FROM Servicios WHERE IdEstado = 1");
    diálogos_->respuestas.push_back(plataforma::No);
    w.TerminarDeLista();
    EXPECT_EQ(Número("SELECT count(*) FROM Servicios WHERE IdEstado = 1"), antes);
    diálogos_->respuestas.push_back(plataforma::Sí);
    w.TerminarDeLista();
    EXPECT_EQ(Número("SELECT count(*) FROM Servicios WHERE IdEstado = 1"), antes + 1);
    w.hide();
}

TEST_P(PantallaTiempo, SinOrdenesNadaSeAgrega) {
    P_Venta_ControlTiempo w;
    w.AbrirPunto(false);
    EXPECT_TRUE(w.Cmd(3)->isHidden());  // "Historial" answers nothing
    respuestaServicio_ = QString::number(T60());
    w.AgregarServicio();
    w.TerminarOrden();
    EXPECT_EQ(Número("SELECT count(*) FROM ServiciosDetalles"), 0);
    // "Facturar" without pending lines toggles the product panel.
    EXPECT_TRUE(w.Fondo1()->isHidden());
    w.Cmd_Click(4);
    EXPECT_FALSE(w.Fondo1()->isHidden());
    EXPECT_EQ(w.MesaActual(), "1");
    w.Cmd_Click(4);
    EXPECT_TRUE(w.Fondo1()->isHidden());
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Motores, PantallaTiempo);
