// Deleting a line on the keyboard sale screens, on both engines: an invoice
// line goes with its recipe's stock exits and its serial link, through the
// line procedure, by the command box and by the delete button alike.
#include "ventas_soporte.h"

#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "vendora/ventas/venta_tecnologia.h"
#include "vendora/ventas/ventas_directas.h"

#include <QLineEdit>
#include <functional>

using namespace pruebas_ventas;

namespace {

class VentasLineas : public BaseVentas {
protected:
    void Escribir(vendora::ventas::PantallaVentaTeclado& p, const char* texto) {
        p.TxtComandos()->setText(QString::fromUtf8(texto));
        p.EnterComandos();
    }
    // What a line leaves behind once gone: stock exits and serial links of
    // lines that no longer exist.
    long long Huérfanos() {
        return Número("SELECT count(*) FROM ProductosSeriales WHERE IdFacturaDetalle > ? AND IdFacturaDetalle NOT IN "
                      "(SELECT Número FROM FacturasDetalles)",
                      {maxLínea_}) +
               Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE IdSalida > ? AND NúmeroVenta NOT IN "
                      "(SELECT Número FROM FacturasDetalles)",
                      {maxSalida_});
    }
};

TEST_P(VentasLineas, BorrarUnaLineaQuitaSusSalidasYSuSerial) {
    c_->Ejecutar("UPDATE Productos SET SWFormulaSalida = 1 WHERE IdProducto = 4");
    baseria::AbridorTemporal tipo(QStringLiteral("SubTipoDocumento"), [](const QStringList&) { return QStringLiteral("1"); });
    baseria::AbridorTemporal cliente(QStringLiteral("SubClienteDocumento"), [](const QStringList&) { return QStringLiteral("3"); });
    struct Caso {
        const char* nombre;
        bool tecnología;  // the serial-goods screen, else the direct sale
        bool comando;     // "-N" in the command box, else the delete button
    } casos[] = {{"directa, comando", false, true}, {"directa, botón", false, false}, {"seriales, botón", true, false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        vendora::ventas::P_Venta_Tecnología t;
        vendora::ventas::P_VentasDirectas d;
        vendora::ventas::PantallaVentaTeclado* p = nullptr;
        std::function<void(int)> operación;
        if (k.tecnología) {
            t.AbrirPunto(false);
            t.Nuevo();
            p = &t;
            operación = [&](int i) { t.Operación(i); };
        } else {
            d.AbrirPunto(false);
            p = &d;
            operación = [&](int i) { d.Operación(i); };
        }
        Escribir(*p, "SN-9");
        Escribir(*p, "102*2");
        const long long id = p->IdDocumento().toLongLong();
        ASSERT_GT(id, 0);
        ASSERT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {id}), 2);
        ASSERT_EQ(Número("SELECT count(*) FROM ProductosSeriales WHERE IdFacturaDetalle IN (SELECT Número FROM "
                         "FacturasDetalles WHERE IdFactura = ?)",
                         {id}),
                  1);
        ASSERT_GT(Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE NúmeroVenta IN (SELECT Número FROM "
                         "FacturasDetalles WHERE IdFactura = ?)",
                         {id}),
                  0);
        // Both lines deleted, the first answered No once.
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            diálogos_->respuestas.push_back(vuelta == 0 ? plataforma::No : plataforma::Sí);
            if (k.comando) {
                Escribir(*p, "-1");
            } else {
                p->MS()->MS()->FijarCelda(0, 1);
                operación(7);
            }
            EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {id}), vuelta == 0 ? 2 : 2 - vuelta);
        }
        EXPECT_EQ(Huérfanos(), 0);
        operación(4);  // the empty new document goes
        diálogos_->respuestas.clear();
    }
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Ventas, VentasLineas);
