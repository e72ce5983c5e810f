// A sales invoice or a purchase the back office created with "Nuevo" and has not
// saved is a draft, on both engines: it owes nothing, so no debts list, no
// pending list of a receipt or voucher and no note's list offers it, and no
// receipt, voucher or note line may name it, whoever writes the line; once its
// editor saves it, it is listed and can be paid like any other. Every case ends
// with the debts equal to the ledger.
#include "tesoreria_datos.h"

#include "basedatos/tesoreria/borradores.h"
#include "baseria/compras/sub_compra_basica.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/tesoreria/sub_egreso.h"
#include "baseria/tesoreria/sub_recibo.h"
#include "baseria/ventas/sub_factura.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <functional>
#include <memory>

namespace {

using baseria::editores::MarcoDocumento;
using baseria::tesoreria::EditorPago;
using baseria::tesoreria::SubEgreso;
using baseria::tesoreria::SubRecibo;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_tesoreria::D;

class Borradores : public pruebas_tesoreria::BaseTesorería {
protected:
    void SetUp() override {
        BaseTesorería::SetUp();
        if (!c_) return;
        // The supplier charges VAT, as the customer's invoices do.
        c_->Ejecutar(QStringLiteral("UPDATE Proveedores SET FacturaIva = 1 WHERE IdProveedor = 8"));
    }

    // A line typed into the document's grid: written at once, as the grid does.
    static void Línea(MarcoDocumento& f, const char* cantidad, const char* precio, const char* iva) {
        f.NuevaLínea();
        const int fila = f.MS->CantidadRegistros() - 1;
        ASSERT_GE(fila, 0);
        ASSERT_TRUE(f.MS->RefrescarFila(fila, 0));
        f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D(cantidad)));
        f.MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(D(precio)));
        f.MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(D(iva)));
        ASSERT_TRUE(f.MS->GrabarRegistros());
    }

    // The ids a payment editor's pending list offers.
    static std::vector<long long> Ofrecidos(EditorPago& f, const char* clave) {
        std::vector<long long> ids;
        const telarin::FilasEditables* r = f.MSCuentaPendientes->Registros();
        for (int i = 0; i < f.MSCuentaPendientes->CantidadRegistros(); ++i)
            ids.push_back(r->ValorEn(i, r->ÍndiceCampo(QString::fromUtf8(clave))).Entero());
        return ids;
    }

    // Runs a statement that must be refused with `mensaje`, writing nothing.
    void Rehusada(const QString& sql, const plataforma::Valores& valores, const char* mensaje) {
        try {
            c_->Ejecutar(sql, valores);
            ADD_FAILURE() << "accepted: " << sql.toStdString();
        } catch (const plataforma::ErrorBaseDatos& e) {
            EXPECT_TRUE(e.Mensaje().contains(QString::fromUtf8(mensaje))) << e.Mensaje().toStdString();
        }
    }
};

// For each kind: a document saved before, then a draft with a line of 2 × 30,000
// + 19 % VAT (71,400). While it is a draft: the debts lists, the customer's
// total debt, the receipt's or voucher's pending list offer the saved document
// only; a payment line naming the draft (a new one, or one changed to name it)
// and a note tied to it are refused with the Spanish reason; the debts equal the
// ledger. Saved by its editor, it is listed for 71,400 and a receipt or voucher
// pays it.
TEST_P(Borradores, UnBorradorNoSeOfreceNiSePagaHastaGrabarlo) {
    struct Caso {
        const char* nombre;
        bool venta;
    };
    for (const Caso& k : {Caso{"factura de venta", true}, Caso{"compra", false}}) {
        SCOPED_TRACE(k.nombre);
        const long long grabado = k.venta ? Factura("1000") : Compra("1000");
        const long long borrador =
            (k.venta ? baseria::NuevaFacturaVenta(Estación(), "1", "5", "0", "0", 1, 0, 0)
                     : baseria::NuevaFacturaCompra(Estación(), "1", "8", "0", "", 0, "0", 1))
                .toLongLong();
        ASSERT_GT(borrador, 0);
        const QString tabla = k.venta ? QStringLiteral("Facturas") : QStringLiteral("Compras");
        const QString clave = k.venta ? QStringLiteral("IdFactura") : QStringLiteral("IdCompra");
        const QString deudas = k.venta ? QStringLiteral("CuentasXCobrar") : QStringLiteral("CuentasXPagar");
        auto marca = [&] {
            return Uno(QStringLiteral("SELECT SwBorrador FROM %1 WHERE %2 = ?").arg(tabla, clave), {borrador}).Entero();
        };

        std::unique_ptr<MarcoDocumento> documento;
        if (k.venta) documento = std::make_unique<baseria::ventas::SubFactura>();
        else documento = std::make_unique<baseria::compras::SubCompra_Basica>();
        documento->Abrir(QString::number(borrador), 1, 0);
        Línea(*documento, "2", "30000", "0.19");
        EXPECT_EQ(marca(), 1);

        // No debts list and no pending list offers it.
        EXPECT_EQ(Contar(deudas, clave + QStringLiteral(" = ?"), {borrador}), 0);
        EXPECT_EQ(Contar(deudas, clave + QStringLiteral(" = ?"), {grabado}), 1);
        if (k.venta) {
            EXPECT_EQ(Contar(QStringLiteral("PendientesRecibo"), QStringLiteral("IdFactura = ?"), {borrador}), 0);
            EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM ClientesTotalDeudas WHERE IdCliente = 5"), {}), D("1000"));
        }
        const long long pago = k.venta ? NuevoRecibo() : NuevoEgreso();
        std::unique_ptr<EditorPago> editor;
        if (k.venta) editor = std::make_unique<SubRecibo>();
        else editor = std::make_unique<SubEgreso>();
        editor->Abrir(QString::number(pago), 1, 0);
        editor->Txt[k.venta ? int(SubRecibo::kCliente) : int(SubEgreso::kProveedor)]->LlenarDatos(Valor(k.venta ? 5 : 8), 0, 1);
        editor->LlenarDeudas();
        EXPECT_EQ(Ofrecidos(*editor, k.venta ? "IdFactura" : "IdCompra"), std::vector<long long>{grabado});
        // The list as the user sees it: the saved document only.
        editor->Operación(2);
        ASSERT_FALSE(editor->Fondo0->isHidden());
        EXPECT_EQ(Ofrecidos(*editor, k.venta ? "IdFactura" : "IdCompra"), std::vector<long long>{grabado});
        Foto(*editor, QStringLiteral("tesoreria_borrador_%1_%2.png")
                          .arg(k.venta ? QStringLiteral("recibo") : QStringLiteral("egreso"), pruebas::NombreMotor(GetParam())));

        // A line naming it is refused, whoever writes it: a new line, a line
        // changed to name it, a note tied to it.
        const char* rehúso = k.venta ? basedatos::kReciboDeBorrador : basedatos::kEgresoDeBorrador;
        const QString líneas = k.venta ? QStringLiteral("Reciboscajadetalle") : QStringLiteral("EgresosDetalles");
        Rehusada(QStringLiteral("INSERT INTO %1 (IdPago, IdFactura, Debe, Valor, Concepto) VALUES (?, ?, 71400, 71400, "
                                "'Pago factura')")
                     .arg(líneas),
                 {pago, borrador}, rehúso);
        if (k.venta)
            Rehusada(QStringLiteral("INSERT INTO NotasDebito (Numeración, CódigoNota, IdEmpresa, IdCliente, IdFactura, "
                                    "PUC_credito, IdUsuario) VALUES ('ND0100000009', 'N9', 1, 5, ?, '130505', 7)"),
                     {borrador}, basedatos::kNotaClienteDeBorrador);
        else
            Rehusada(QStringLiteral("INSERT INTO NotasCrédito (Numeración, CódigoNota, IdEmpresa, IdProveedor, IdFactura, "
                                    "PUC_Debito, IdUsuario) VALUES ('NC0100000009', '9', 1, 8, ?, '220505', 7)"),
                     {borrador}, basedatos::kNotaProveedorDeBorrador);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
        // (From here the payment holds a line it has not posted yet: the debts
        // are checked against the ledger once it is saved.)
        ASSERT_TRUE(editor->AgregarDeuda(0));
        Rehusada(QStringLiteral("UPDATE %1 SET IdFactura = ? WHERE IdPago = ?").arg(líneas), {borrador, pago}, rehúso);
        EXPECT_EQ(Contar(líneas, QStringLiteral("IdFactura = ?"), {borrador}), 0);

        // Saved by its editor: it owes its 71,400 and the payment takes it.
        documento->Operación(1);
        ASSERT_TRUE(documento->Cerrada())
            << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
        EXPECT_EQ(marca(), 0);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM %1 WHERE %2 = ?").arg(deudas, clave), {borrador}), D("71400"));
        editor->LlenarDeudas();
        const std::vector<long long> ofrecidos = Ofrecidos(*editor, k.venta ? "IdFactura" : "IdCompra");
        const auto fila = std::find(ofrecidos.begin(), ofrecidos.end(), borrador);
        ASSERT_NE(fila, ofrecidos.end());
        ASSERT_TRUE(editor->AgregarDeuda(int(fila - ofrecidos.begin())));
        editor->Operación(1);
        ASSERT_TRUE(editor->Cerrada())
            << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM %1 WHERE %2 = ?").arg(deudas, clave), {borrador}), Decimal());
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM %1 WHERE %2 = ?").arg(deudas, clave), {grabado}), Decimal());
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
        CasoSiguiente();
    }
}

// A document in the books is no draft, whichever path posted it (the purchase's
// "view entry" posts an unsaved purchase): posting marks it saved, so that the
// lists keep saying what the ledger says.
TEST_P(Borradores, UnBorradorContabilizadoQuedaGrabado) {
    struct Caso {
        const char* nombre;
        int tipo;
        std::function<QString()> crear;
        const char* detalles;
        const char* clave;
        const char* tabla;
        const char* deudas;
    };
    const Caso casos[] = {
        {"factura de venta", 1, [&] { return baseria::NuevaFacturaVenta(Estación(), "1", "5", "0", "0", 1, 0, 0); },
         "FacturasDetalles", "IdFactura", "Facturas", "CuentasXCobrar"},
        {"compra", 2, [&] { return baseria::NuevaFacturaCompra(Estación(), "1", "8", "0", "", 0, "0", 1); },
         "ComprasDetalles", "IdCompra", "Compras", "CuentasXPagar"},
    };
    Compra("1000");  // the company's purchases are numbered already
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const long long id = k.crear().toLongLong();
        ASSERT_GT(id, 0);
        c_->Ejecutar(QStringLiteral("INSERT INTO %1 (%2, IdUsuario, Cantidad, PrecioUnidad, IvaPorcentaje) "
                                    "VALUES (?, 7, 2, 30000, 0.19)")
                         .arg(QString::fromUtf8(k.detalles), QString::fromUtf8(k.clave)),
                     {id});
        const QString lista = QStringLiteral("SELECT Debe FROM %1 WHERE %2 = ?").arg(QString::fromUtf8(k.deudas), QString::fromUtf8(k.clave));
        EXPECT_TRUE(c_->Consultar(lista, {id}).Fin());
        Contabilizar(k.tipo, id);
        EXPECT_EQ(Uno(QStringLiteral("SELECT SwBorrador FROM %1 WHERE %2 = ?").arg(QString::fromUtf8(k.tabla), QString::fromUtf8(k.clave)),
                      {id})
                      .Entero(),
                  0);
        EXPECT_EQ(Cifra(lista, {id}), D("71400"));
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

}  // namespace

DOCUMENTOS_EN_AMBOS_MOTORES(Borradores);
