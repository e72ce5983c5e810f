// The counter of a document kind: created once from the numbers already issued,
// then the only authority for the next number.
#include "basedatos/contabilidad_fixture.h"
#include "baseria/documentos/documentos_encabezados.h"

namespace {

using pruebas_contabilidad::ConDocumentos;

class Numeracion : public ConDocumentos {
protected:
    QString NuevaFactura() {
        const QString id = baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 0);
        return Uno(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {id}).TextoInvariante();
    }
};

TEST_P(Numeracion, ElContadorNaceDeLosNumerosEmitidosYLuegoManda) {
    // An older database: invoices issued before the counter existed.
    c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (Numeración, IdEmpresa, IdResolucion) VALUES "
                                "('FA0100000007', 1, 0), ('FA0100000003', 1, 0), ('FA0200000090', 2, 0)"));
    EXPECT_EQ(NuevaFactura(), "8");
    // From then on the counter decides: a number typed by hand does not move it.
    c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (Numeración, IdEmpresa, IdResolucion) VALUES ('FA0100000050', 1, 0)"));
    EXPECT_EQ(NuevaFactura(), "9");
    // A counter that holds no number yet is read from the issued numbers again.
    c_->Ejecutar(QStringLiteral("UPDATE ConsecutivosDocumentos SET Ultimo = 0"));
    EXPECT_EQ(NuevaFactura(), "51");
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

DOCUMENTOS_EN_AMBOS_MOTORES(Numeracion);

}  // namespace
