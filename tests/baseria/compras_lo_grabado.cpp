// The supplier side of "what an opening has typed and not saved is nobody
// else's truth", on both engines: workstation A types in a saved purchase,
// voucher or supplier note (each line written at once); nothing else writes
// or posts that document as if the typing were saved, and the debts equal
// the ledger at every step.
#include "tesoreria_datos.h"

#include "baseria/compras/sub_compra_basica.h"
#include "baseria/documentos/sub_asientos_contables_modificar.h"
#include "baseria/editores/marco_documento.h"

#include <memory>

namespace {

using baseria::editores::MarcoDocumento;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_tesoreria::D;

class LoGrabadoProveedor : public pruebas_tesoreria::BaseTesorería {
protected:
    void SetUp() override {
        BaseTesorería::SetUp();
        if (!c_) return;
        comun::VariablesBaseria().UsuarioNombre = QStringLiteral("ANA");
        b_ = pruebas_contabilidad::OtraConexión(*c_);
    }
    void TearDown() override {
        b_.reset();
        BaseTesorería::TearDown();
    }

    // A purchase from supplier 8 invoiced with VAT: 3 × 20,000 at 19 % VAT and
    // 2 × 15,000 at 8 % consumption tax, a 4 % discount on the second line, and
    // a withholding row of 2.5 % of the base; its totals and entry as its save
    // writes them.
    long long CompraConImpuestos() {
        const long long id =
            c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, NúmeroFactura, IdEmpresa, "
                                                     "IdProveedor, FacturarIVA, IdUsuario, FechaCompra) "
                                                     "VALUES ('OC0100000091', '91', 'FP-91', 1, 8, 1, 7, ?)"),
                                      {QDate(2026, 11, 3)}, QStringLiteral("IdCompra"))
                .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, Cantidad, PrecioUnidad, IvaPorcentaje, "
                                    "ICO, Descuento) VALUES (?, 7, 3, 20000, 0.19, 0, 0), (?, 7, 2, 15000, 0, 0.08, 0.04)"),
                     {id, id});
        c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdUsuario, IdConcepto, BaseCobro, Porcentaje) "
                                    "VALUES (?, 7, 1, 0, 0.025)"),
                     {id});
        basedatos::RecalcularRetencionesCompra(*c_, id);
        basedatos::GrabarTotalesCompra(*c_, id, basedatos::RetenciónÚnicaGuardada(*c_, id, false));
        Contabilizar(2, id);
        return id;
    }

    // The grid column of a line's field in an editor.
    static int Columna(const MarcoDocumento& f, const char* campo) {
        const QStringList columnas = f.Descripción().columnas.split(u';');
        for (int i = 0; i < columnas.size(); ++i)
            if (columnas[i].section(u'|', 0, 0) == QString::fromUtf8(campo)) return i;
        return -1;
    }
    QString ÚltimoMensaje() {
        return diálogos_->mensajes.empty() ? QString() : diálogos_->mensajes.back().texto;
    }
    QStringList Cantidades(long long compra) {
        QStringList r;
        for (plataforma::Registros f = c_->Consultar(
                 QStringLiteral("SELECT Cantidad FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número"), {compra});
             !f.Fin(); f.MoverSiguiente())
            r << f.Campo(0).Decimal().Texto();
        return r;
    }

    std::shared_ptr<plataforma::Conexión> b_;
};

// The journal entry editor's "post again" on a purchase another opening is
// typing in is refused with the line naming who edits it, and the entry stays
// the one of its last save; once that editor leaves without saving, the
// purchase is its last save again and "post again" writes that same entry.
TEST_P(LoGrabadoProveedor, RecontabilizarDesdeElAsientoNoTomaLoTecleado) {
    const long long compra = CompraConImpuestos();
    const QStringList asientoGrabado = LíneasAsiento(2, compra);
    const QStringList cantidadesGrabadas = Cantidades(compra);
    ASSERT_FALSE(asientoGrabado.isEmpty());
    const long long asiento =
        Uno(QStringLiteral("SELECT Id FROM AsientosContables WHERE TipoDocumento = 2 AND IdRegistro = ?"), {compra}).Entero();

    baseria::compras::SubCompra_Basica editor;
    editor.Abrir(QString::number(compra), 0, 0);
    ASSERT_FALSE(editor.SoloLectura());
    const int cantidad = Columna(editor, "Cantidad");
    ASSERT_GE(cantidad, 0);
    Teclear(editor, 0, "Cantidad", cantidad, "4");
    ASSERT_NE(Cantidades(compra), cantidadesGrabadas);

    baseria::SubAsientosContables_Modificar asientos;
    asientos.AbrirModificar(QString::number(asiento));
    diálogos_->Limpiar();
    asientos.Operación(4);
    EXPECT_TRUE(ÚltimoMensaje().contains(QStringLiteral("La compra está en edición por ANA"))) << ÚltimoMensaje().toStdString();
    EXPECT_FALSE(asientos.Cerrada());
    EXPECT_EQ(LíneasAsiento(2, compra), asientoGrabado);

    diálogos_->respuestas = {plataforma::No, plataforma::Sí};
    editor.Operación(0);
    ASSERT_TRUE(editor.Cerrada()) << ÚltimoMensaje().toStdString();
    EXPECT_EQ(Cantidades(compra), cantidadesGrabadas);

    diálogos_->Limpiar();
    asientos.Operación(4);
    EXPECT_TRUE(diálogos_->mensajes.empty()) << ÚltimoMensaje().toStdString();
    EXPECT_EQ(LíneasAsiento(2, compra), asientoGrabado);
    EXPECT_EQ(Cantidades(compra), cantidadesGrabadas);
    diálogos_->respuestas = {plataforma::No};
    asientos.Operación(0);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b_);
}

}  // namespace

DOCUMENTOS_EN_AMBOS_MOTORES(LoGrabadoProveedor);
