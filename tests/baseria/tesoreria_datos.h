#pragma once
// The data of the treasury tests: a company with a cash account, the customer 5
// and the supplier 8 (also an employee), a resolution numbering vouchers and
// receipts by month, and the documents they pay: invoices, purchases, notes,
// each saved as its editor saves it (its header totals and its entry), so that
// every test ends with the debts equal to the ledger.
#include "basedatos/compras/tablas_compras.h"
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "basedatos/documentos/numeracion.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/formularios/modal.h"
#include "baseria/tesoreria/sub_egreso.h"
#include "baseria/tesoreria/sub_recibo.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <iostream>

namespace pruebas_tesoreria {

using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;

inline Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

// Every treasury test ends with the debts equal to the ledger.
class BaseTesorería : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"ConsecutivosDocumentos", "EgresosDetallesReferencia", "TablaCuentas"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        c_->Ejecutar(QStringLiteral("INSERT INTO TablaCuentas (IdCuenta, NombreCuenta, CuentaCaja, Efectivo) VALUES "
                                    "(1, 'CAJA GENERAL', '110505', 1)"));
        // The customer 5 and the supplier 8 (also an employee).
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Teléfono1, SWEmpleado) VALUES "
                                    "(5, 'Cliente O''Brien Ltda', '900100', '3001', 0), "
                                    "(8, 'Proveedor de carnes', '800200', '3002', 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente) VALUES (5)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor) VALUES (8)"));
        // One resolution numbers vouchers and receipts by month.
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasResoluciones (Id, IdEmpresa, SwActiva, SwEgreso, SwReciboCaja, "
                                    "SwControlMes, CodigoInicio) VALUES (3, 1, 1, 1, 1, 1, 1)"));
    }

    baseria::Estación Estación() { return {*c_, comun::VariablesBaseria()}; }

    // Between the cases of a table: the debts checked against the ledger, then
    // the company empty again, as at the start of a test.
    void CasoSiguiente() {
        TearDown();
        SetUp();
    }

    long long NuevoRecibo() {
        return baseria::NuevoReciboEncabezado(Estación(), "5", "1", "1", "0", "0").toLongLong();
    }
    long long NuevoEgreso() {
        return baseria::NuevoEgresoEncabezado(Estación(), "8", "1", "1", "0", "0", "0").toLongLong();
    }

    // A sale on credit to customer 5 worth `valor` (no VAT) with a withholding
    // (a row of the invoice, as the electronic invoice keeps it): the customer
    // owes `valor` less it.
    long long Factura(const char* valor, const char* retención = "0") {
        const long long id = c_->InsertarDevolviendoId(
                                   QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, "
                                                  "AplicarIva, IdCliente, IdUsuario, SwRegistrar) "
                                                  "VALUES (?, ?, 1, ?, 0, 5, 7, 1)"),
                                   {QStringLiteral("FA0100000%1").arg(++facturas_, 3, 10, QLatin1Char('0')),
                                    QStringLiteral("F'%1").arg(facturas_), QDate(2026, 11, 2)},
                                   QStringLiteral("IdFactura"))
                                   .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, Cantidad, PrecioUnidad) "
                                    "VALUES (?, 7, 1, ?)"),
                     {id, D(valor)});
        if (D(retención) != Decimal())
            c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdFactura, IdUsuario, IdConcepto, ValorRetencion) "
                                        "VALUES (?, 7, 1, ?)"),
                         {id, D(retención)});
        Contabilizar(1, id);
        return id;
    }
    // A purchase from supplier 8 worth `valor` with its withholding (a row of
    // concept 1, as the withholdings' grid keeps it).
    long long Compra(const char* valor, const char* retención = "0", const char* número = "FP-1") {
        const long long id =
            c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, NúmeroFactura, "
                                                     "IdEmpresa, IdProveedor, FacturarIVA, IdUsuario, "
                                                     "FechaCompra) VALUES (?, ?, ?, 1, 8, 0, 7, ?)"),
                                      {QStringLiteral("OC01%1").arg(++compras_, 8, 10, QLatin1Char('0')),
                                       QString::number(compras_), QString::fromUtf8(número), QDate(2026, 11, 3)},
                                      QStringLiteral("IdCompra"))
                .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, Cantidad, PrecioUnidad) "
                                    "VALUES (?, 7, 1, ?)"),
                     {id, D(valor)});
        if (D(retención) != Decimal())
            c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdUsuario, IdConcepto, ValorRetencion) "
                                        "VALUES (?, 7, 1, ?)"),
                         {id, D(retención)});
        // The header's totals as a save writes them, from the lines and rows.
        basedatos::GrabarTotalesCompra(*c_, id, basedatos::RetenciónÚnicaGuardada(*c_, id, false));
        Contabilizar(2, id);
        return id;
    }
    long long NotaProveedor(const char* valor) {
        const long long id = c_->InsertarDevolviendoId(
                                   QStringLiteral("INSERT INTO NotasCrédito (Numeración, CódigoNota, DocumentoProveedor, "
                                                  "IdEmpresa, IdProveedor, PUC_Debito, IdUsuario) "
                                                  "VALUES ('NC0100000001', '1', 'NP''7', 1, 8, '220505', 7)"),
                                   {}, QStringLiteral("IdNota"))
                                   .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasCréditoDetalles (IdNota, IdUsuario, Cantidad, PrecioUnidad) "
                                    "VALUES (?, 7, 1, ?)"),
                     {id, D(valor)});
        Contabilizar(7, id);
        return id;
    }
    long long NotaCliente(const char* valor) {
        const long long id = c_->InsertarDevolviendoId(
                                   QStringLiteral("INSERT INTO NotasDebito (Numeración, CódigoNota, IdEmpresa, IdCliente, "
                                                  "PUC_credito, IdUsuario) VALUES ('ND0100000001', 'N1', 1, 5, '130505', 7)"),
                                   {}, QStringLiteral("IdNota"))
                                   .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, IdUsuario, Cantidad, PrecioUnidad) "
                                    "VALUES (?, 7, 1, ?)"),
                     {id, D(valor)});
        Contabilizar(8, id);
        return id;
    }

    // Posts a document as its editor's save does: the posting procedure of its
    // type, in place of any entry it had.
    void Contabilizar(int tipo, long long id) {
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(tipo) + QStringLiteral(" ?"), {QString::number(id)});
    }

    Decimal Cifra(const QString& sql, const plataforma::Valores& v) { return Uno(sql, v).Decimal(); }

    // Types an amount into a line's cell as the grid does: the field, then the
    // committed column.
    static void Teclear(baseria::editores::MarcoDocumento& f, int fila, const char* campo, int columna, const char* valor) {
        // The cursor on the line (the grid reads its lines again first).
        ASSERT_TRUE(f.MS->RefrescarFila(fila, 0));
        ASSERT_EQ(f.MS->RegistroActual().toInt(), fila);
        f.MS->Save_Fields(QString::fromUtf8(campo), Valor(D(valor)));
        emit f.MS->CambioColumna(fila, columna, QString::fromUtf8(valor));
        ASSERT_TRUE(f.MS->GrabarRegistros());
    }

    static void Foto(QWidget& w, const QString& nombre) {
        w.resize(w.size());
        const QImage img = w.grab().toImage();
        ASSERT_TRUE(img.save(QDir(QCoreApplication::applicationDirPath()).filePath(nombre)));
    }

    int facturas_ = 0, compras_ = 0;
};

}  // namespace pruebas_tesoreria
