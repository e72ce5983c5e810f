// The back office's lists and what they lead to: a document's journal entry in
// its viewer (lines, totals, export); new purchase orders and deals; title
// filters that take what each column holds; void and open documents marked and
// out of the totals, and a credit sale named as credit; every document kind
// printed through its template, to a preview and a PDF on a workstation
// without a printer. On both engines.
#include "oficina_base.h"

#include "basedatos/compras/tablas_compras.h"
#include "basedatos/documentos/contabilizacion.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/documentos/visor_asiento.h"
#include "baseria/despachos/sub_despacho.h"
#include "baseria/editores/marco_documento.h"
#include "baseria/formularios/modal.h"
#include "baseria/herramientas/impresion_rapida.h"
#include "baseria/tesoreria/sub_recibo.h"
#include "telarin/grid/grid_editable.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/emergentes/filtro_titulos_columnas.h"
#include "telarin/formato/formatear.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/exportar_excel_frm.h"
#include "telarin/grid/super_grid.h"
#include "telarin/informes/impresion_diseno.h"
#include "telarin/informes/impresoras.h"
#include "telarin/titulos/filtro_columna.h"
#include "telarin/titulos/titulos_columnas.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/oficina/programa_oficina.h"
#include "vendora/plantillas/programa_plantillas.h"

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfDocument>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using plataforma::Decimal;
using vendora::ClasesOficina;
using vendora::VentanaOficina;

class OficinaListas : public BaseOficina {
protected:
    // The text the current row shows in the column of a field.
    static QString Mostrado(VentanaOficina& v, const char* campo) {
        const auto& títulos = v.Grid()->Titulos();
        for (std::size_t i = 0; i < títulos.size(); ++i)
            if (títulos[i]->CampoTexto() == QString::fromUtf8(campo)) return v.Grid()->MS()->Texto(v.Grid()->MS()->Fila(), int(i));
        ADD_FAILURE() << campo;
        return QStringLiteral("?");
    }
    // The current row's cell of a field, in the window's coordinates.
    static QRect Celda(VentanaOficina& v, const char* campo) {
        telarin::CeldasGrid* ms = v.Grid()->MS();
        const auto& títulos = v.Grid()->Titulos();
        for (std::size_t i = 0; i < títulos.size(); ++i)
            if (títulos[i]->CampoTexto() == QString::fromUtf8(campo))
                return ms->visualRect(ms->model()->index(ms->Fila(), int(i))).translated(ms->viewport()->mapTo(&v, QPoint()));
        ADD_FAILURE() << campo;
        return {};
    }
    static int Oscuros(const QImage& foto, const QRect& r) {
        return pruebas::ContarPíxeles(foto, [](QRgb p) { return qGray(p) < 90; }, r.adjusted(2, 2, -2, -2));
    }
    Decimal Suma(const QString& sql, const plataforma::Valores& v = {}) { return c_->Consultar(sql, v).Campo(0).Decimal(); }
    QString Texto(const QString& sql, const plataforma::Valores& v = {}) {
        return c_->Consultar(sql, v).Campo(0).TextoInvariante();
    }
    QString Motor() const { return pruebas::NombreMotor(GetParam()); }
};

// "Ver asiento contable" of a paid invoice shows its entry's lines, each
// amount as posted, with balanced totals under them; the header names the
// entry and its document; nothing is clipped or laid over another; "Exportar"
// writes the lines and the totals.
TEST_P(OficinaListas, ElAsientoSeVeConSusLineasTotalesYSeExporta) {
    const QString factura = QStringLiteral("1");
    int vistos = 0;
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("asiento.txt"));
    {
        baseria::ConductorModal conductor([&](QDialog& d) {
            if (auto* e = dynamic_cast<telarin::ExportarExcelFrm*>(&d)) {
                e->ElegirFormato(2);
                diálogos_->archivos = {archivo};
                e->Paso(3);
                return;
            }
            auto* v = dynamic_cast<baseria::VisorAsientoContable*>(&d);
            ASSERT_NE(v, nullptr);
            ++vistos;
            const long long asiento = v->IdAsiento().toLongLong();
            EXPECT_EQ(Texto("SELECT IdRegistro FROM AsientosContables WHERE Id = ?", {asiento}), factura);
            EXPECT_EQ(v->LblCódigo->text(), Texto("SELECT CódigoDocumento FROM AsientosContables WHERE Id = ?", {asiento}));
            // Every line as posted, in order.
            plataforma::Registros l = c_->Consultar(
                "SELECT IdPuc, Débito, Crédito FROM AsientosContablesDetalles WHERE Id = ? ORDER BY IdDetalle", {asiento});
            ASSERT_GT(l.CantidadRegistros(), 1);
            ASSERT_EQ(v->MS->CantidadRegistros(), l.CantidadRegistros());
            Decimal débitos, créditos;
            for (int f = 0; !l.Fin(); l.MoverSiguiente(), ++f) {
                SCOPED_TRACE(f);
                v->MS->MS()->FijarCelda(f, 0);
                EXPECT_EQ(v->MS->InformacionRegistroActual("Cuenta").TextoInvariante(), l.Campo(0).TextoInvariante());
                EXPECT_EQ(v->MS->InformacionRegistroActual("Débito").Decimal(), l.Campo(1).Decimal());
                EXPECT_EQ(v->MS->InformacionRegistroActual("Crédito").Decimal(), l.Campo(2).Decimal());
                EXPECT_FALSE(v->MS->InformacionRegistroActual("NombreCuenta").Texto().isEmpty());
                débitos += l.Campo(1).Decimal();
                créditos += l.Campo(2).Decimal();
            }
            EXPECT_EQ(débitos, créditos);
            EXPECT_EQ(v->MS->TotalizarColumna("Débito"), telarin::FormatearTexto(plataforma::Valor(débitos), 7));
            EXPECT_EQ(v->MS->TotalizarColumna("Crédito"), telarin::FormatearTexto(plataforma::Valor(créditos), 7));
            v->show();
            const QImage foto = v->grab().toImage();
            EXPECT_TRUE(pruebas::GuardarImagen(foto, QStringLiteral("visor_asiento_%1.png").arg(Motor())));
            // No caption is cut off, none lies over another or over the grid.
            const std::vector<QLabel*> rótulos = {v->LblCódigo, v->LblDocumento, v->LblFechas, v->LblTercero,
                                                  v->LblObservación};
            for (QLabel* r : rótulos) {
                SCOPED_TRACE(r->text().toStdString());
                EXPECT_LE(r->fontMetrics().horizontalAdvance(r->text()), r->width());
                EXPECT_LE(r->fontMetrics().height(), r->height());
                EXPECT_FALSE(r->geometry().intersects(v->MS->geometry()));
                for (QLabel* o : rótulos) {
                    if (o == r) continue;
                    EXPECT_FALSE(r->geometry().intersects(o->geometry())) << o->text().toStdString();
                }
            }
            // Every account name and third party shows whole in its column.
            for (int f = 0; f < v->MS->MS()->Filas(); ++f)
                for (int col : {1, 2}) {
                    const QString t = v->MS->MS()->Texto(f, col);
                    EXPECT_LE(QFontMetrics(v->MS->MS()->font()).horizontalAdvance(t) + 8, v->MS->Titulos()[std::size_t(col)]->width())
                        << t.toStdString();
                }
            // The totals row under the lines carries dark figures.
            const QRect totales = v->MS->Totales().back()->geometry().translated(v->MS->pos());
            EXPECT_GT(pruebas::ContarPíxeles(foto, [](QRgb p) { return qGray(p) < 90; }, totales), 20);
            // The grid shows the lines: its upper part is not one flat colour.
            const QRect líneas(v->MS->x(), v->MS->y(), v->MS->width(), v->MS->height() / 3);
            EXPECT_GT(pruebas::ContarPíxeles(foto, [](QRgb p) { return qGray(p) < 90; }, líneas), 100);
            v->Operación(1);
            v->Operación(0);
        });
        // The back office's and the template designer's setups install the viewer.
        for (void (*instalar)() : {&vendora::RegistrarAbridoresOficina, &vendora::RegistrarAbridoresPlantillas}) {
            baseria::FijarVisorAsiento(nullptr);
            instalar();
            baseria::VerDocumentoContable(factura, QStringLiteral("1"));
        }
    }
    EXPECT_EQ(vistos, 2);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString exportado = QString::fromUtf8(f.readAll());
    const Decimal total = Suma("SELECT SUM(d.Débito) FROM AsientosContablesDetalles d JOIN AsientosContables a ON a.Id = d.Id "
                               "WHERE a.TipoDocumento = 1 AND a.IdRegistro = 1");
    const QString totalTexto = telarin::FormatearTexto(plataforma::Valor(total), 7);
    EXPECT_TRUE(exportado.contains(QStringLiteral("Cuenta\tNombre de la cuenta\tTercero\tDébito\tCrédito")))
        << exportado.toStdString();
    EXPECT_TRUE(exportado.contains(QStringLiteral("TOTALES\t\t\t") + totalTexto + u'\t' + totalTexto)) << exportado.toStdString();
}

// "Nuevo" makes a purchase order and a deal numbered per company, and opens
// each in its editor new and editable; a second one takes the next number.
TEST_P(OficinaListas, NuevoAbreOrdenesDeCompraYNegocios) {
    VentanaOficina v;
    std::vector<QStringList> llamadas;
    std::vector<std::unique_ptr<baseria::AbridorTemporal>> editores;
    for (const char* nombre : {"SubPedidoxEmpaque", "SubNegocioProducto", "SubNegocioCarpinteria", "SubProduccionProducto"})
        editores.push_back(std::make_unique<baseria::AbridorTemporal>(QString::fromUtf8(nombre), [&llamadas, nombre](const QStringList& a) {
            llamadas.push_back(QStringList{QString::fromUtf8(nombre)} + a);
            return QStringLiteral("0");
        }));
    struct Caso {
        const char* clase;
        const char* tabla;
        const char* clave;
        const char* código;
        const char* prefijo;
        const char* editor;
    } casos[] = {{"Órdenes de compra", "Pedidos", "IdPedido", "CódigoPedido", "PD", "SubPedidoxEmpaque"},
                 {"Negocios", "Negocios", "IdNegocio", "Código", "NG", "SubNegocioProducto"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.clase);
        v.Clases()->setCurrentRow(Clase(k.clase));
        ASSERT_TRUE(v.AcciónNuevo()->isEnabled());
        QStringList códigos;
        for (int vez = 0; vez < 2; ++vez) {
            llamadas.clear();
            v.AbrirNuevo();
            const QString id = Texto(QStringLiteral("SELECT MAX(%1) FROM %2").arg(k.clave, k.tabla));
            ASSERT_FALSE(id.isEmpty());
            ASSERT_EQ(llamadas.size(), 1u);
            EXPECT_EQ(llamadas[0], (QStringList{k.editor, id, "1", "0"}));
            plataforma::Registros r = c_->Consultar(
                QStringLiteral("SELECT Numeración, %1, IdEmpresa, IdUsuario FROM %2 WHERE %3 = ?").arg(k.código, k.tabla, k.clave),
                {id.toLongLong()});
            EXPECT_TRUE(r.Campo(0).Texto().startsWith(QString::fromUtf8(k.prefijo))) << r.Campo(0).Texto().toStdString();
            EXPECT_EQ(r.Campo(2).Entero(), comun::VariablesVendora().IdEmpresa);
            EXPECT_EQ(r.Campo(3).Entero(), 1);
            códigos << r.Campo(1).Texto();
            // The list shows it after the editor closed.
            EXPECT_TRUE(IrA(v, k.clave, id));
        }
        EXPECT_EQ(códigos[1].toLongLong(), códigos[0].toLongLong() + 1) << códigos.join(',').toStdString();
    }
}

// Text columns filter by their values (names can be typed), dates and amounts
// by an operator and a value typed as the column shows it.
TEST_P(OficinaListas, LosFiltrosDeTitulosTomanLoQueCadaColumnaTiene) {
    VentanaOficina v;
    v.show();
    for (int i = 0; i < int(ClasesOficina().size()); ++i) {
        SCOPED_TRACE(ClasesOficina()[std::size_t(i)].título);
        v.Clases()->setCurrentRow(i);
        for (telarin::TítulosColumnas* t : v.Grid()->Titulos()) {
            if (t->isHidden()) continue;
            SCOPED_TRACE(t->CampoTexto().toStdString());
            const int formato = t->FormatoColumna();
            EXPECT_EQ(t->Appearance(), formato == 0 && t->AlineacionColumna() == 0 ? 2 : 1);
            // The text filter's values come from the kind's own rows.
            if (t->Appearance() == 2) {
                EXPECT_FALSE(t->TablaFiltro().isEmpty());
            }
        }
    }
    // The vouchers list a supplier by name: typed letters reach the box
    // and the names holding them are offered.
    v.Clases()->setCurrentRow(Clase("Comprobantes de egreso"));
    const QString proveedor = Texto("SELECT p.Nombre FROM Egresos e JOIN ContactosConsulta p ON p.IdContacto = e.IdProveedor");
    ASSERT_GE(proveedor.size(), 4);
    telarin::TítulosColumnas* títuloProveedor = nullptr;
    for (telarin::TítulosColumnas* t : v.Grid()->Titulos())
        if (t->CampoTexto() == QLatin1String("Proveedor")) títuloProveedor = t;
    ASSERT_NE(títuloProveedor, nullptr);
    telarin::FiltroTítulosColumnas& filtro = telarin::FiltroTítulosColumnas::Instancia();
    filtro.Preparar(0, 0, QStringLiteral("2|3000|Proveedor|%1|0|*").arg(títuloProveedor->TablaFiltro()), 1);
    filtro.show();
    QTest::keyClicks(filtro.Texto(0), proveedor.left(4).toLower());
    EXPECT_EQ(filtro.Texto(0)->text().toLower(), proveedor.left(4).toLower());
    ASSERT_GE(filtro.Lista()->count(), 1);
    EXPECT_EQ(filtro.Lista()->item(0)->text(), proveedor);
    {
        // The list lays its items out when the event loop runs.
        QCoreApplication::processEvents();
        const QImage foto = filtro.grab().toImage();
        EXPECT_TRUE(pruebas::GuardarImagen(foto, QStringLiteral("oficina_filtro_nombre_%1.png").arg(Motor())));
        // The name offered shows whole in the list, wider than its column: text
        // on it, and no bar to scroll it sideways.
        const QRect fila = filtro.Lista()->visualItemRect(filtro.Lista()->item(0)).translated(
            filtro.Lista()->viewport()->mapTo(&filtro, QPoint()));
        EXPECT_GT(pruebas::ContarPíxeles(foto, [](QRgb p) { return qGray(p) < 160; }, fila), 20);
        EXPECT_LE(filtro.Lista()->fontMetrics().horizontalAdvance(proveedor), filtro.Lista()->viewport()->width());
        EXPECT_FALSE(filtro.Lista()->horizontalScrollBar()->isVisible());
    }
    filtro.hide();
    EXPECT_TRUE(v.Grid()->AplicarFiltros({telarin::FiltroColumna::Igual(QStringLiteral("Proveedor"), proveedor.toLower())}));
    EXPECT_EQ(v.Grid()->CantidadRegistros(),
              c_->Consultar("SELECT COUNT(*) FROM Egresos e JOIN ContactosConsulta p ON p.IdContacto = e.IdProveedor "
                            "WHERE p.Nombre = ?",
                            {proveedor})
                  .Campo(0)
                  .Entero());
    // An operator's value takes a date or an amount as typed; letters stay out.
    struct Caso {
        const char* tecleado;
        const char* queda;
    } casos[] = {{"14/03/2026", "14/03/2026"}, {"1.500,50", "1.500,50"}, {"-20", "-20"}, {"a1b2", "12"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tecleado);
        filtro.Preparar(0, 0, QStringLiteral("1|1300|FechaPago||0|*"), 1);
        filtro.show();
        QTest::keyClicks(filtro.Texto(0), QString::fromUtf8(k.tecleado));
        EXPECT_EQ(filtro.Texto(0)->text(), QString::fromUtf8(k.queda));
        filtro.hide();
    }
    v.Grid()->ActualizarEstado(7, 0, 0, 0);
    ASSERT_TRUE(v.Grid()->AplicarFiltros({telarin::FiltroColumna::Comparar(QStringLiteral("FechaPago"), QStringLiteral(">=14/03/2026"))}));
    EXPECT_EQ(v.Grid()->CantidadRegistros(), c_->Consultar("SELECT COUNT(*) FROM Egresos WHERE FechaPago >= ?", {QDate(2026, 3, 14)})
                                                 .Campo(0)
                                                 .Entero());
}

// A void invoice and receipt are marked and out of the totals, as is an
// account still open at the till; a credit sale with a deposit reads
// "CRÉDITO", a paid one its receipt's account.
TEST_P(OficinaListas, LasListasMarcanLoAnuladoYTotalizanLoVigente) {
    // The demo's first invoice sold on credit: its receipt took part of it.
    const QString crédito = QStringLiteral("1");
    c_->Ejecutar("UPDATE Reciboscajadetalle SET Valor = ? WHERE IdFactura = 1", {Decimal::DesdeUnidades(100000000LL)});
    ASSERT_GT(Suma("SELECT Debe FROM FacturasConsulta WHERE IdFactura = 1"), Decimal());
    // A paid invoice made in the back office, paid by a receipt of the cash account, then a void one.
    const QString pagada = QStringLiteral("2");
    ASSERT_LE(Suma("SELECT Debe FROM FacturasConsulta WHERE IdFactura = 2"), Decimal());
    const QString cuenta = Texto("SELECT k.NombreCuenta FROM Reciboscajadetalle d JOIN RecibosCaja r ON r.IdPago = d.IdPago "
                                 "JOIN TablaCuentas k ON k.IdCuenta = r.IdCuenta WHERE d.IdFactura = 2 ORDER BY r.IdPago");
    ASSERT_FALSE(cuenta.isEmpty());
    // A void invoice: another one sold and voided.
    const long long anulada =
        c_->InsertarDevolviendoId("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdUsuario, FechaFactura, IdEstado, "
                                  "SwRegistrar, AplicarIva, IdCliente) VALUES ('FA0000001003', '1003', 0, 1, ?, 1, 1, 1, 0)",
                                  {QDate(2026, 3, 14)}, "IdFactura")
            .Entero();
    c_->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad, "
                 "IvaPorcentaje) VALUES (?, 1, 0, 3, 2, 8000, 0.08)",
                 {anulada});
    ASSERT_TRUE(baseria::AnularDocumento(1, QString::number(anulada)));
    ASSERT_EQ(Texto("SELECT IdEstado FROM Facturas WHERE IdFactura = ?", {anulada}), "2");
    const QString abierta = QStringLiteral("3");  // the demo's open table
    ASSERT_EQ(Texto("SELECT Numeración FROM Facturas WHERE IdFactura = 3"), "*");

    VentanaOficina v;
    v.resize(1400, 600);
    v.Clases()->setCurrentRow(Clase("Facturas de venta"));
    struct Caso {
        QString id;
        QString forma, estado;
        bool cuenta;  // counts in the totals
    } casos[] = {{crédito, "CRÉDITO", "", true},
                 {pagada, cuenta, "", true},
                 {QString::number(anulada), "ANULADA", "ANULADA", false},
                 {abierta, "", "ABIERTA", false}};
    Decimal vigentes;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.id.toStdString());
        ASSERT_TRUE(IrA(v, "IdFactura", k.id));
        EXPECT_EQ(v.Grid()->InformacionRegistroActual("FormaPago").Texto(), k.forma);
        EXPECT_EQ(v.Grid()->InformacionRegistroActual("Estado").Texto(), k.estado);
        const Decimal neto = Suma("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?", {k.id.toLongLong()});
        ASSERT_GT(neto, Decimal());
        if (k.cuenta) {
            EXPECT_EQ(v.Grid()->InformacionRegistroActual("NetoFactura").Decimal(), neto);
            vigentes += neto;
        } else {
            // A NULL reads -1 from the grid; the cell shows nothing.
            EXPECT_EQ(Mostrado(v, "NetoFactura"), QString());
        }
    }
    EXPECT_EQ(v.Grid()->TotalizarColumna("NetoFactura"), telarin::FormatearTexto(plataforma::Valor(vigentes), 7));
    // The view says the same to the till's lists.
    EXPECT_EQ(Texto("SELECT FormaPago FROM FacturasConsulta WHERE IdFactura = ?", {anulada}), "ANULADA");
    const QImage foto = v.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(foto, QStringLiteral("oficina_facturas_estados_%1.png").arg(Motor())));
    // On screen the void invoice carries its mark and no amount; a counted one its amount.
    ASSERT_TRUE(IrA(v, "IdFactura", QString::number(anulada)));
    EXPECT_GT(Oscuros(foto, Celda(v, "Estado")), 20);
    EXPECT_EQ(Oscuros(foto, Celda(v, "NetoFactura")), 0);
    ASSERT_TRUE(IrA(v, "IdFactura", crédito));
    EXPECT_EQ(Oscuros(foto, Celda(v, "Estado")), 0);
    EXPECT_GT(Oscuros(foto, Celda(v, "NetoFactura")), 20);

    // A void receipt: marked, out of the totals.
    v.Clases()->setCurrentRow(Clase("Recibos de caja"));
    ASSERT_TRUE(baseria::AnularDocumento(3, QStringLiteral("1")));
    v.Recargar();
    ASSERT_TRUE(IrA(v, "IdPago", QStringLiteral("1")));
    EXPECT_EQ(v.Grid()->InformacionRegistroActual("Estado").Texto(), "ANULADO");
    EXPECT_EQ(Mostrado(v, "Valor"), QString());
    const Decimal recibo1 = Suma("SELECT SUM(Valor) FROM Reciboscajadetalle WHERE IdPago = 1");
    ASSERT_GT(recibo1, Decimal());
    const Decimal vigentesRecibos = Suma("SELECT SUM(d.Valor) FROM Reciboscajadetalle d JOIN RecibosCaja r ON r.IdPago = d.IdPago "
                                         "WHERE r.SwAnulado = 0");
    EXPECT_EQ(v.Grid()->TotalizarColumna("Valor"), telarin::FormatearTexto(plataforma::Valor(vigentesRecibos), 7));
    const QImage recibos = v.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(recibos, QStringLiteral("oficina_recibos_estados_%1.png").arg(Motor())));
    ASSERT_TRUE(IrA(v, "IdPago", QStringLiteral("1")));
    EXPECT_GT(Oscuros(recibos, Celda(v, "Estado")), 20);
    EXPECT_EQ(Oscuros(recibos, Celda(v, "Valor")), 0);
}

// Every document kind of the back office prints the chosen document through
// its template, as the point of sale prints: on a workstation without a
// printer, the preview shows the document filled in and saves it as a PDF.
// Products and contacts are no documents and print nothing.
TEST_P(OficinaListas, CadaClaseImprimeElDocumentoElegidoConSuPlantilla) {
    telarin::ImpresorasDePrueba impresoras;
    impresoras->instaladas.clear();
    const QDate día(2026, 3, 20);
    const int empresa = comun::VariablesVendora().IdEmpresa;
    // The kinds the demo has none of.
    const long long compra =
        c_->InsertarDevolviendoId("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, FechaCompra, IdUsuario, "
                                  "FacturarIVA, IdProveedor, NúmeroFactura) VALUES ('OC010000IMPR', 'CI-77', ?, ?, 1, 1, 10, "
                                  "'FV-9911')",
                                  {empresa, día}, "IdCompra")
            .Entero();
    c_->Ejecutar("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad, "
                 "IvaPorcentaje, UnidadesxEmpaque) VALUES (?, 1, 1, 8, 24, 2500, 0.19, 1)",
                 {compra});
    basedatos::GrabarTotalesCompra(*c_, compra, basedatos::RetenciónÚnicaGuardada(*c_, compra, true));
    const long long pedido =
        c_->InsertarDevolviendoId("INSERT INTO Pedidos (Numeración, CódigoPedido, IdEmpresa, IdUsuario, FechaPedido, "
                                  "IdProveedor, IdCompra) VALUES ('PD010000IMPR', 'OP-55', ?, 1, ?, 10, 0)",
                                  {empresa, día}, "IdPedido")
            .Entero();
    c_->Ejecutar("INSERT INTO PedidosDetalles (IdPedido, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad) "
                 "VALUES (?, 1, 1, 8, 12, 2500)",
                 {pedido});
    const long long nota =
        c_->InsertarDevolviendoId("INSERT INTO NotasCrédito (Numeración, CódigoNota, DocumentoProveedor, IdEmpresa, "
                                  "IdProveedor, IdUsuario, Fecha, SwAnulado) VALUES ('NP010000IMPR', 'NP-12', 'DEV-4040', ?, "
                                  "10, 1, ?, 0)",
                                  {empresa, día}, "IdNota")
            .Entero();
    c_->Ejecutar("INSERT INTO NotasCréditoDetalles (IdNota, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad) "
                 "VALUES (?, 1, 1, 8, 2, 2500)",
                 {nota});
    const long long despacho =
        c_->InsertarDevolviendoId("INSERT INTO Despachos (Numeración, CódigoDespacho, IdEmpresa, IdUsuario, IdCliente, "
                                  "FechaFactura, Observaciones) VALUES ('DM010000IMPR', 'DS-31', ?, 1, 2, ?, "
                                  "'Entregar por la puerta de atrás')",
                                  {empresa, día}, "IdDespacho")
            .Entero();
    c_->Ejecutar("INSERT INTO DespachosDetalles (IdDespacho, IdUsuario, IdProducto, Cantidad) VALUES (?, 1, 8, 6)", {despacho});
    const long long negocio =
        c_->InsertarDevolviendoId("INSERT INTO Negocios (Código, Numeración, NombreNegocio, IdEmpresa, IdUsuario, Fecha, "
                                  "IdCliente, IdProducto, Precio) VALUES ('NG-8', 'NG010000IMPR', 'Banquete de bodas', ?, 1, "
                                  "?, 2, 3, 2400000)",
                                  {empresa, día}, "IdNegocio")
            .Entero();
    const long long entrada =
        c_->InsertarDevolviendoId("INSERT INTO ProductosOtrasEntradas (IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                  "PrecioUnidad, NúmeroDocumento, Descripción, Fecha) VALUES (1, ?, 8, 48, 2300, 'REM-5521', "
                                  "'Gaseosas del proveedor', ?)",
                                  {empresa, QDateTime(día, QTime(9, 30))}, "IdEntrada")
            .Entero();
    const QString producto = Texto("SELECT NombreProducto FROM Productos WHERE IdProducto = 8");
    const QString nombreEmpresa = Texto("SELECT Nombre FROM EmpresasContables WHERE IdEmpresa = ?", {empresa});
    ASSERT_FALSE(nombreEmpresa.isEmpty());

    struct Caso {
        const char* clase;
        const char* título;  // of the preview: the document's kind and number
        const char* clave;
        QString id;
        QStringList textos;  // on the page
    };
    const std::vector<Caso> casos = {
        {"Facturas de venta", "VISTA PREVIA FACTURA DE VENTA 1001", "IdFactura", "1", {"FACTURA DE VENTA", "1001", "BANDEJA PAISA", nombreEmpresa}},
        {"Compras", "VISTA PREVIA COMPRA CI-77", "IdCompra", QString::number(compra), {"COMPRA", "CI-77", "FV-9911", producto, nombreEmpresa}},
        {"Recibos de caja", "VISTA PREVIA RECIBO DE CAJA 0001", "IdPago", "1", {"RECIBO DE CAJA", "0001"}},
        {"Comprobantes de egreso", "VISTA PREVIA COMPROBANTE DE EGRESO 0001", "IdPago", "1", {"COMPROBANTE DE EGRESO", "0001"}},
        {"Cotizaciones", "VISTA PREVIA COTIZACIÓN ", "IdCotización", "1", {"COTIZACIÓN", "POSTRE DE NATAS"}},
        {"Órdenes de compra", "VISTA PREVIA ORDEN DE COMPRA OP-55", "IdPedido", QString::number(pedido), {"ORDEN DE COMPRA", "OP-55", producto, "$ 30.000", nombreEmpresa}},
        {"Notas de clientes", "VISTA PREVIA NOTA DE CLIENTE ", "IdNota", "1", {"NOTA CRÉDITO", "CERVEZA NACIONAL"}},
        {"Notas de proveedores", "VISTA PREVIA NOTA DE PROVEEDOR DEV-4040", "IdNota", QString::number(nota), {"NOTA DE PROVEEDOR", "NP-12", "DEV-4040", producto, nombreEmpresa}},
        {"Despachos", "VISTA PREVIA DESPACHO DS-31", "IdDespacho", QString::number(despacho), {"DESPACHO DE MERCANCÍA", "DS-31", "puerta de atrás", producto, nombreEmpresa}},
        {"Recibir órdenes de compra", "VISTA PREVIA ORDEN DE COMPRA OP-55", "IdPedido", QString::number(pedido), {"ORDEN DE COMPRA", "OP-55"}},
        {"Negocios", "VISTA PREVIA NEGOCIO NG-8", "IdNegocio", QString::number(negocio), {"NEGOCIO", "NG-8", "Banquete de bodas", "$ 2.400.000", nombreEmpresa}},
        {"Entradas de inventario", "VISTA PREVIA ENTRADA DE INVENTARIO ", "IdEntrada", QString::number(entrada),
         {"ENTRADA DE INVENTARIO", "REM-5521", "Gaseosas del proveedor", producto, "$ 110.400", nombreEmpresa}},
        {"Salidas de inventario", "VISTA PREVIA SALIDA DE INVENTARIO ", "IdSalida", "1", {"SALIDA DE PRODUCTOS", "Botellas rotas"}},
    };
    VentanaOficina v;
    QTemporaryDir dir;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.clase);
        v.Clases()->setCurrentRow(Clase(k.clase));
        ASSERT_TRUE(v.AcciónImprimir()->isEnabled());
        ASSERT_TRUE(IrA(v, k.clave, k.id));
        diálogos_->Limpiar();
        diálogos_->respuestas = {plataforma::Sí};
        const QString ruta = dir.filePath(QStringLiteral("%1.pdf").arg(Clase(k.clase)));
        diálogos_->archivos = {ruta};
        int vistas = 0;
        {
            baseria::ConductorModal conductor([&](QDialog& d) {
                auto* p = dynamic_cast<baseria::VistaPreviaDocumento*>(&d);
                ASSERT_NE(p, nullptr);
                ++vistas;
                EXPECT_TRUE(p->BarrT->Título().startsWith(QString::fromUtf8(k.título))) << p->BarrT->Título().toStdString();
                const QString texto = p->Vista->Txt().TextoPlano();
                for (const QString& t : k.textos) EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
                EXPECT_FALSE(texto.contains(QStringLiteral("«"))) << texto.toStdString();
                if (GetParam() == pruebas::MotorPrueba::SQLite) {
                    p->show();
                    const QImage foto = p->grab().toImage();
                    EXPECT_TRUE(pruebas::GuardarImagen(foto, QStringLiteral("oficina_imprimir_%1.png").arg(Clase(k.clase))));
                    const QRect hoja = p->Vista->geometry().adjusted(20, 20, -20, -20);
                    EXPECT_GT(pruebas::ContarPíxeles(foto, [](QRgb c) { return qGray(c) < 60; }, hoja), 50);
                }
                p->Operación(1);
            });
            EXPECT_TRUE(v.ImprimirActual());
        }
        EXPECT_EQ(vistas, 1);
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No hay ninguna impresora instalada.\n¿Desea ver el documento y "
                                                     "guardarlo como PDF?")));
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(ruta), QPdfDocument::Error::None);
        EXPECT_TRUE(pdf.getAllText(0).text().simplified().remove(' ').contains(QString(k.textos.at(1)).remove(' ')))
            << pdf.getAllText(0).text().toStdString();
    }
    for (const char* clase : {"Productos", "Contactos"}) {
        v.Clases()->setCurrentRow(Clase(clase));
        EXPECT_FALSE(v.AcciónImprimir()->isEnabled()) << clase;
        EXPECT_FALSE(v.ImprimirActual()) << clase;
    }
}

// "Ver asiento" of the list shows the entry of the chosen document as posted;
// a document without an entry (a void one) is not posted from the list: the
// user is told. Kinds that post nothing have no entry to show.
TEST_P(OficinaListas, DesdeLaListaSeVeElAsientoSinContabilizar) {
    ASSERT_TRUE(baseria::RevisarMovimientoContable(1, QStringLiteral("1"), 1));
    const QString asiento = Texto("SELECT Id FROM AsientosContables WHERE TipoDocumento = 1 AND IdRegistro = 1");
    ASSERT_FALSE(asiento.isEmpty());
    ASSERT_TRUE(baseria::AnularDocumento(1, QStringLiteral("2")));
    VentanaOficina v;
    v.Clases()->setCurrentRow(Clase("Facturas de venta"));
    ASSERT_TRUE(v.AcciónAsiento()->isEnabled());
    QStringList vistos;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* visor = dynamic_cast<baseria::VisorAsientoContable*>(&d);
        ASSERT_NE(visor, nullptr);
        vistos << visor->IdAsiento();
    });
    ASSERT_TRUE(IrA(v, "IdFactura", "1"));
    EXPECT_TRUE(v.VerAsientoActual());
    EXPECT_EQ(vistos, QStringList{asiento});
    ASSERT_TRUE(IrA(v, "IdFactura", "2"));
    diálogos_->Limpiar();
    EXPECT_TRUE(v.VerAsientoActual());
    EXPECT_EQ(vistos.size(), 1);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("La factura está anulada: no tiene asiento")));
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM AsientosContables WHERE TipoDocumento = 1 AND IdRegistro = 2"), "0");
    for (const char* clase : {"Cotizaciones", "Órdenes de compra", "Negocios", "Productos", "Contactos"}) {
        v.Clases()->setCurrentRow(Clase(clase));
        EXPECT_FALSE(v.AcciónAsiento()->isEnabled()) << clase;
        EXPECT_FALSE(v.VerAsientoActual()) << clase;
    }
    // Dispatches and stock entries make no entry: "Ver asiento" says so.
    const struct {
        const char* clase;
        const char* mensaje;
    } sinAsiento[] = {{"Despachos", "Los despachos no generan asiento contable."},
                      {"Entradas de inventario", "Las entradas de inventario no generan asiento contable."}};
    for (const auto& k : sinAsiento) {
        SCOPED_TRACE(k.clase);
        v.Clases()->setCurrentRow(Clase(k.clase));
        EXPECT_TRUE(v.AcciónAsiento()->isEnabled());
        diálogos_->Limpiar();
        const long long asientos = Texto("SELECT COUNT(*) FROM AsientosContables").toLongLong();
        EXPECT_TRUE(v.VerAsientoActual());
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_EQ(diálogos_->mensajes.back().texto, QString::fromUtf8(k.mensaje));
        EXPECT_EQ(vistos.size(), 1);
        EXPECT_EQ(Texto("SELECT COUNT(*) FROM AsientosContables").toLongLong(), asientos);
    }
}

// Once through the real editors: the new order and the new deal open on their
// new headers, editable, showing the number they took.
TEST_P(OficinaListas, LosEditoresRealesAbrenLaOrdenYElNegocioNuevos) {
    VentanaOficina v;
    struct Caso {
        const char* clase;
        const char* tabla;
        const char* clave;
        const char* código;
    } casos[] = {{"Órdenes de compra", "Pedidos", "IdPedido", "CódigoPedido"},
                 {"Negocios", "Negocios", "IdNegocio", "Código"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.clase);
        v.Clases()->setCurrentRow(Clase(k.clase));
        int vistos = 0;
        {
            baseria::ConductorModal conductor([&](QDialog& d) {
                auto* e = dynamic_cast<baseria::editores::MarcoDocumento*>(&d);
                ASSERT_NE(e, nullptr);
                ++vistos;
                const QString id = Texto(QStringLiteral("SELECT MAX(%1) FROM %2").arg(k.clave, k.tabla));
                EXPECT_FALSE(e->SoloLectura());
                const QString código =
                    Texto(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(k.código, k.tabla, k.clave), {id.toLongLong()});
                ASSERT_FALSE(código.isEmpty());
                EXPECT_TRUE(e->LblCódigo->text().contains(código)) << e->LblCódigo->text().toStdString();
                e->show();
                EXPECT_TRUE(pruebas::GuardarImagen(e->grab().toImage(),
                                                   QStringLiteral("oficina_nuevo_%1_%2.png").arg(QString::fromUtf8(k.tabla), Motor())));
                e->Operación(0);
            });
            v.AbrirNuevo();
        }
        EXPECT_EQ(vistos, 1);
        EXPECT_TRUE(diálogos_->mensajes.empty()) << diálogos_->mensajes.front().texto.toStdString();
    }
}

// A receipt another opening edits is listed at its last save: its line deleted
// in the real editor (written at once), the receipts list still shows what it
// took, in its cell and in the column's total; once the editor leaves without
// saving, the same.
TEST_P(OficinaListas, ElReciboEnEdiciónSeListaComoSeGrabó) {
    // A receipt of the back office on the demo's credit invoice: part of its
    // debt and a withholding, into the cash account.
    const QString cliente = Texto("SELECT IdCliente FROM Facturas WHERE IdFactura = 1");
    const long long recibo = baseria::NuevoReciboEncabezado(cliente, "1", "0", "0", "0").toLongLong();
    ASSERT_GT(recibo, 0);
    c_->Ejecutar("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Concepto, Debe, Valor, Retención, SWNotaDébito) "
                 "VALUES (?, 1, 'Abono factura 1', 9000, 5000, 250, 0)",
                 {recibo});
    auto listado = [&](VentanaOficina& v) {
        v.Recargar();
        EXPECT_TRUE(IrA(v, "IdPago", QString::number(recibo)));
        return std::make_pair(v.Grid()->InformacionRegistroActual("Valor").Decimal(),
                              v.Grid()->TotalizarColumna("Valor").toStdString());
    };
    VentanaOficina v;
    v.resize(1400, 600);
    v.Clases()->setCurrentRow(Clase("Recibos de caja"));
    const auto grabado = listado(v);
    ASSERT_EQ(grabado.first, Suma("SELECT SUM(Valor) FROM Reciboscajadetalle WHERE IdPago = ?", {recibo}));

    baseria::tesoreria::SubRecibo editor;
    editor.Abrir(QString::number(recibo), 0, 0);
    ASSERT_FALSE(editor.SoloLectura());
    ASSERT_TRUE(editor.MS->RefrescarFila(0, 0));
    diálogos_->respuestas.push_back(plataforma::Sí);
    editor.Operación(3);
    ASSERT_EQ(Texto("SELECT COUNT(*) FROM Reciboscajadetalle WHERE IdPago = ?", {recibo}), "0") << "deleted at once";
    EXPECT_EQ(listado(v), grabado);
    EXPECT_TRUE(pruebas::GuardarImagen(v.grab().toImage(), QStringLiteral("oficina_recibo_en_edicion_%1.png").arg(Motor())));

    diálogos_->respuestas = {plataforma::No, plataforma::Sí};
    editor.Operación(0);
    ASSERT_TRUE(editor.Cerrada());
    EXPECT_EQ(listado(v), grabado);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, OficinaListas);

}  // namespace
