// The back-office program: only an administrator enters; every kind of
// document lists its rows in the browse grid on both engines; the chosen or a
// new document opens in its editor through the public openers with the
// configuration string the user's rights give, first through stand-ins that
// record what each editor receives, then through the real editors.
#include "oficina_base.h"

#include "basedatos/compras/tablas_compras.h"
#include "basedatos/documentos/asientos.h"
#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/documentos/documentos_saldados.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/compras/sub_compra_saludable.h"
#include "baseria/formularios/modal.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/formato/formatear.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/grid/super_grid.h"
#include "vendora/oficina/programa_oficina.h"

#include <QAction>
#include <QListWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {

using vendora::ClasesOficina;
using vendora::VentanaOficina;

class Oficina : public BaseOficina {
protected:
    long long Contar(const QString& sql) { return c_->Consultar(sql).Campo(0).Entero(); }
};

TEST_P(Oficina, SoloUnAdministradorEntra) {
    comun::VariablesBaseria().TipoUsuario = 0;
    EXPECT_EQ(vendora::AbrirVentanaOficina(), nullptr);
    EXPECT_TRUE(diálogos_->Mostró("Sólo un administrador puede entrar a la oficina."));
    comun::VariablesBaseria().TipoUsuario = 1;
    EXPECT_NE(vendora::AbrirVentanaOficina(), nullptr);
}

// Every kind's rows are read on both engines; the invoices, products and
// contacts are those of the demo, with the invoices' totals under the grid.
TEST_P(Oficina, CadaClaseListaSusDocumentos) {
    VentanaOficina v;
    ASSERT_EQ(v.Clases()->count(), int(ClasesOficina().size()));
    for (int i = 0; i < v.Clases()->count(); ++i) {
        SCOPED_TRACE(ClasesOficina()[std::size_t(i)].título);
        diálogos_->Limpiar();
        v.Clases()->setCurrentRow(i);
        EXPECT_EQ(v.ClaseActual(), i);
        EXPECT_TRUE(diálogos_->mensajes.empty()) << diálogos_->mensajes.front().texto.toStdString();
        EXPECT_EQ(v.AcciónNuevo()->isEnabled(), ClasesOficina()[std::size_t(i)].nuevo);
    }
    struct Caso {
        const char* clase;
        const char* cuenta;
    } casos[] = {{"Facturas de venta", "SELECT COUNT(*) FROM Facturas WHERE IdFactura > 0"},
                 {"Productos", "SELECT COUNT(*) FROM Productos"},
                 {"Contactos", "SELECT COUNT(*) FROM Contactos WHERE IdContacto > 0"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.clase);
        v.Clases()->setCurrentRow(Clase(k.clase));
        const long long filas = Contar(QString::fromUtf8(k.cuenta));
        EXPECT_GT(filas, 0);
        EXPECT_EQ(v.Grid()->CantidadRegistros(), filas);
    }
    v.Clases()->setCurrentRow(Clase("Facturas de venta"));
    plataforma::Decimal neto;
    // Void invoices and accounts still open at the till sold nothing yet.
    for (plataforma::Registros r = c_->Consultar("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura > 0 "
                                                 "AND IdEstado <> 2 AND Numeración <> '*'");
         !r.Fin();
         r.MoverSiguiente())
        neto += r.Campo(0).Decimal();
    EXPECT_EQ(v.Grid()->TotalizarColumna("NetoFactura"), telarin::FormatearTexto(plataforma::Valor(neto), 7));
    v.resize(1000, 600);
    const QImage foto = v.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(foto, QStringLiteral("oficina_facturas_%1.png").arg(pruebas::NombreMotor(GetParam()))));
    // The grid shows its rows: its area is not one flat colour.
    const QRect zona = v.Grid()->geometry();
    QSet<QRgb> colores;
    for (int y = zona.top(); y < zona.top() + zona.height() / 3; y += 2)
        for (int x = zona.left(); x < zona.right(); x += 3) colores.insert(foto.pixel(x, y));
    EXPECT_GT(colores.size(), 3);
}

// The editor each kind opens, and what it receives, with stand-ins in place of
// the editors: the chosen row's id, the new flag, and the lock the user's edit
// right gives.
TEST_P(Oficina, ElElegidoYUnNuevoAbrenSuEditorConLosDerechosDelUsuario) {
    VentanaOficina v;
    struct Llamada {
        QString editor;
        QStringList argumentos;
    };
    std::vector<Llamada> llamadas;
    std::vector<std::unique_ptr<baseria::AbridorTemporal>> editores;
    for (const char* nombre : {"SubFactura", "SubCompra_Saludable", "SubProducto", "SubEmpleado"})
        editores.push_back(std::make_unique<baseria::AbridorTemporal>(QString::fromUtf8(nombre), [&llamadas, nombre](const QStringList& a) {
            llamadas.push_back({QString::fromUtf8(nombre), a});
            return QStringLiteral("0");
        }));

    // A chosen invoice, editable for a user with the edit right, locked without it.
    // The first invoice that nothing settles (a settled one opens read-only).
    QString factura;
    for (plataforma::Registros r = c_->Consultar("SELECT IdFactura FROM Facturas WHERE IdFactura > 0 ORDER BY IdFactura");
         !r.Fin() && factura.isEmpty(); r.MoverSiguiente())
        if (basedatos::DocumentoRetenido(*c_, basedatos::ClaseDocumento::FacturaVenta, r.Campo(0).Entero()).isEmpty())
            factura = r.Campo(0).TextoInvariante();
    ASSERT_FALSE(factura.isEmpty());
    for (const char* derecho : {"1", "0"}) {
        SCOPED_TRACE(derecho);
        comun::VariablesVendora().SWEditarDocumentos = QString::fromLatin1(derecho);
        v.Clases()->setCurrentRow(Clase("Facturas de venta"));
        ASSERT_TRUE(IrA(v, "IdFactura", factura));
        llamadas.clear();
        v.AbrirActual();
        ASSERT_EQ(llamadas.size(), 1u);
        EXPECT_EQ(llamadas[0].editor, "SubFactura");
        EXPECT_EQ(llamadas[0].argumentos, (QStringList{factura, "0", QString::fromLatin1(derecho) == "1" ? "0" : "1"}));
    }
    comun::VariablesVendora().SWEditarDocumentos = QStringLiteral("0");

    // A new purchase: its header is written (the company's first purchase asks
    // for its number), then opened new and editable whatever the edit right.
    v.Clases()->setCurrentRow(Clase("Compras"));
    const long long antes = Contar("SELECT COUNT(*) FROM Compras");
    llamadas.clear();
    diálogos_->entradas = {QStringLiteral("1")};
    v.AbrirNuevo();
    ASSERT_EQ(Contar("SELECT COUNT(*) FROM Compras"), antes + 1);
    const QString compra = c_->Consultar("SELECT MAX(IdCompra) FROM Compras").Campo(0).TextoInvariante();
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].editor, "SubCompra_Saludable");
    EXPECT_EQ(llamadas[0].argumentos, (QStringList{compra, "1", "0"}));
    // The grid lists it after the editor closed.
    EXPECT_TRUE(IrA(v, "IdCompra", compra));

    // A new product: the product editor makes its own record ("-1", new); the
    // chosen contact opens in the contact wizard with its roles.
    v.Clases()->setCurrentRow(Clase("Productos"));
    llamadas.clear();
    v.AbrirNuevo();
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].editor, "SubProducto");
    EXPECT_EQ(llamadas[0].argumentos.mid(0, 2), (QStringList{"-1", "1"}));
    v.Clases()->setCurrentRow(Clase("Contactos"));
    ASSERT_TRUE(IrA(v, "IdContacto", "10"));
    llamadas.clear();
    v.AbrirActual();
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].editor, "SubEmpleado");
    // The demo's supplier 10: no employee, no customer, a supplier.
    EXPECT_EQ(llamadas[0].argumentos, (QStringList{"Modificar", "10", "0", "0|0|1"}));
}

// A receipt, voucher or note made with "Nuevo" is a draft when its editor
// opens: nothing of it counts for any other reader until its first save.
TEST_P(Oficina, LosPagosYNotasNuevosSonBorradores) {
    VentanaOficina v;
    std::vector<QString> abiertos;
    std::vector<std::unique_ptr<baseria::AbridorTemporal>> editores;
    for (const char* nombre : {"SubRecibo", "SubEgreso", "SubNotasClientes", "SubNotasClientes_Elect", "SubNotasProveedores",
                               "SubNotasProveedores_Elect"})
        editores.push_back(std::make_unique<baseria::AbridorTemporal>(QString::fromUtf8(nombre), [&abiertos, nombre](const QStringList&) {
            abiertos.push_back(QString::fromUtf8(nombre));
            return QStringLiteral("0");
        }));
    const struct {
        const char* clase;
        const char* tabla;
        const char* clave;
    } casos[] = {{"Recibos de caja", "RecibosCaja", "IdPago"},
                 {"Comprobantes de egreso", "Egresos", "IdPago"},
                 {"Notas de clientes", "NotasDebito", "IdNota"},
                 {"Notas de proveedores", "NotasCrédito", "IdNota"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.clase);
        const QString tabla = QString::fromUtf8(k.tabla), clave = QString::fromUtf8(k.clave);
        const long long antes = Contar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(clave, tabla));
        v.Clases()->setCurrentRow(Clase(k.clase));
        abiertos.clear();
        diálogos_->entradas = {QStringLiteral("1")};
        v.AbrirNuevo();
        ASSERT_EQ(abiertos.size(), 1u);
        const long long nuevo = Contar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(clave, tabla));
        ASSERT_GT(nuevo, antes);
        EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT SwBorrador FROM %1 WHERE %2 = ?").arg(tabla, clave), {nuevo})
                      .Campo(0)
                      .Entero(),
                  1);
    }
}

// Once through the real editors: the chosen invoice shows its lines; a new
// purchase opens on its new header, and leaving it leaves that number void.
TEST_P(Oficina, LosEditoresRealesAbrenElElegidoYElNuevo) {
    VentanaOficina v;
    // The first invoice that nothing settles (a settled one opens read-only).
    QString factura;
    for (plataforma::Registros r = c_->Consultar("SELECT IdFactura FROM Facturas WHERE IdFactura > 0 ORDER BY IdFactura");
         !r.Fin() && factura.isEmpty(); r.MoverSiguiente())
        if (basedatos::DocumentoRetenido(*c_, basedatos::ClaseDocumento::FacturaVenta, r.Campo(0).Entero()).isEmpty())
            factura = r.Campo(0).TextoInvariante();
    ASSERT_FALSE(factura.isEmpty());
    const long long líneas = Contar(QStringLiteral("SELECT COUNT(*) FROM FacturasDetalles WHERE IdFactura = %1").arg(factura.toLongLong()));
    ASSERT_GT(líneas, 0);
    v.Clases()->setCurrentRow(Clase("Facturas de venta"));
    ASSERT_TRUE(IrA(v, "IdFactura", factura));
    int vistos = 0;
    {
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<baseria::ventas::SubFactura*>(&d);
            ASSERT_NE(f, nullptr);
            ++vistos;
            EXPECT_EQ(f->MS->CantidadRegistros(), líneas);
            EXPECT_FALSE(f->SoloLectura());
            f->Operación(0);
        });
        v.AbrirActual();
    }
    EXPECT_EQ(vistos, 1);

    v.Clases()->setCurrentRow(Clase("Compras"));
    const long long antes = Contar("SELECT COUNT(*) FROM Compras");
    diálogos_->entradas = {QStringLiteral("1")};
    {
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<baseria::compras::SubCompra_Saludable*>(&d);
            ASSERT_NE(f, nullptr);
            ++vistos;
            EXPECT_EQ(Contar("SELECT COUNT(*) FROM Compras"), antes + 1);
            EXPECT_FALSE(f->SoloLectura());
            EXPECT_TRUE(pruebas::GuardarImagen(f->grab().toImage(),
                                               QStringLiteral("oficina_compra_nueva_%1.png").arg(pruebas::NombreMotor(GetParam()))));
            f->Operación(0);
        });
        v.AbrirNuevo();
    }
    EXPECT_EQ(vistos, 2);
    // Left new with nothing typed: it leaves no trace.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Compras"), antes);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ComprasDetalles"), 0);
}

// The purchases list shows every withholding of a purchase (its rows, its
// single withholding and its VAT withholding) and the net to pay, as the
// purchase totals them; the vouchers list shows the money each paid out, as
// its entry takes it from the cash account (a void one paid nothing).
TEST_P(Oficina, ComprasYEgresosDicenElNetoYLoPagado) {
    basedatos::CargarCuentasPredeterminadas(*c_, 1);
    c_->Ejecutar("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero) VALUES (9001, 'Proveedor de la lista', '900901')");
    const long long compra =
        c_->InsertarDevolviendoId("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, FechaCompra, IdUsuario, "
                                  "FacturarIVA, IdProveedor, NúmeroFactura, ReteIva, AplicaRetención, Retención, "
                                  "BaseRetención, Descuento, ValorDescuento) VALUES ('OC01LISTA0001', 'L-1', 1, ?, 1, 1, "
                                  "9001, 'FV-L1', 28.5, 1, 0.025, 1000, 0.05, 20)",
                                  {QDate(2026, 11, 20)}, "IdCompra")
            .Entero();
    c_->Ejecutar("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, Cantidad, PrecioUnidad, IvaPorcentaje, "
                 "Descuento, UnidadesxEmpaque) VALUES (?, 1, 1, 2, 1000, 0.19, 0.1, 1), (?, 1, 1, 3, 350, 0.19, 0, 1)",
                 {compra, compra});
    c_->Ejecutar("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto, BaseCobro, Porcentaje, ValorRetencion) "
                 "VALUES (?, 5, 0, 0.01, 28.5)",
                 {compra});
    basedatos::GrabarTotalesCompra(*c_, compra, basedatos::RetenciónÚnicaGuardada(*c_, compra, true));
    const basedatos::TotalesCompra t = basedatos::TotalesDeCompra(*c_, compra);
    // Every kind of withholding is there to be shown.
    ASSERT_NE(t.retencionesFilas, plataforma::Decimal());
    ASSERT_NE(t.retenciónÚnica, plataforma::Decimal());
    ASSERT_NE(t.reteIva, plataforma::Decimal());

    // Two vouchers of the supplier: one pays the purchase with a withholding
    // and a discount and takes a note; the other is void.
    const auto egreso = [&](const char* código, int anulado) {
        const long long id =
            c_->InsertarDevolviendoId("INSERT INTO Egresos (CódigoPago, CódigoEgreso, IdEmpresa, IdProveedor, IdCuenta, "
                                      "FechaPago, IdUsuario, SwAnulado) VALUES (?, ?, 1, 9001, 0, ?, 1, ?)",
                                      {QString::fromUtf8(código), QString::fromUtf8(código), QDate(2026, 11, 25), anulado},
                                      "IdPago")
                .Entero();
        c_->Ejecutar("INSERT INTO EgresosDetalles (IdPago, IdFactura, Valor, Retención, Descuento, SWNotaDébito, "
                     "SwNotaCredito, IdProveedor) VALUES (?, ?, ?, 12.5, 10, 0, 0, 9001), (?, 77, -100, 0, 0, 1, 0, 9001)",
                     {id, compra, t.neto, id});
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(4) + " ?", {QString::number(id)});
        return QString::number(id);
    };
    const QString pagado = egreso("EG-L1", 0), anulado = egreso("EG-L2", 1);
    const plataforma::Decimal caja =
        c_->Consultar("SELECT SUM(d.Crédito) FROM AsientosContablesDetalles d JOIN AsientosContables a ON a.Id = d.Id "
                      "JOIN ConfCuentasContables k ON k.IdPuc = d.IdPuc AND k.IdEmpresa = 1 AND k.Concepto = 'Caja' "
                      "WHERE a.TipoDocumento = 4 AND a.IdRegistro = ?",
                      {pagado.toLongLong()})
            .Campo(0)
            .Decimal();
    ASSERT_GT(caja, plataforma::Decimal());

    VentanaOficina v;
    v.resize(1400, 600);
    v.Clases()->setCurrentRow(Clase("Compras"));
    ASSERT_TRUE(IrA(v, "IdCompra", QString::number(compra)));
    EXPECT_EQ(v.Grid()->InformacionRegistroActual("Retenciones").Decimal(), t.retenciones);
    EXPECT_EQ(v.Grid()->InformacionRegistroActual("NetoPagar").Decimal(), t.neto);
    EXPECT_TRUE(pruebas::GuardarImagen(v.grab().toImage(), QStringLiteral("oficina_compras_%1.png").arg(pruebas::NombreMotor(GetParam()))));

    v.Clases()->setCurrentRow(Clase("Comprobantes de egreso"));
    ASSERT_TRUE(IrA(v, "IdPago", pagado));
    EXPECT_EQ(v.Grid()->InformacionRegistroActual("Pagado").Decimal(), caja);
    ASSERT_TRUE(IrA(v, "IdPago", anulado));
    EXPECT_EQ(v.Grid()->InformacionRegistroActual("Pagado").Decimal(), plataforma::Decimal());
    EXPECT_TRUE(pruebas::GuardarImagen(v.grab().toImage(), QStringLiteral("oficina_egresos_%1.png").arg(pruebas::NombreMotor(GetParam()))));
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Oficina);

}  // namespace
