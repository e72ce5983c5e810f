// The counter of a document kind: created once from the numbers already issued,
// then the only authority for the next number.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "baseria/documentos/documentos_encabezados.h"

namespace {

using pruebas_contabilidad::ConDocumentos;

class Numeracion : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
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

// A resolution of the user's own comes before the company's; a number past the
// resolution's last one is refused and leaves the counter where it was.
TEST_P(Numeracion, LaResoluciónPropiaPrimeroYLaAgotadaNoGastaNúmeros) {
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasResoluciones (Id, IdEmpresa, IdContacto, SwPersonal, SwActiva, "
                                "SwFactura, CodigoInicio, CodigoFinal) VALUES (41, 1, 0, 0, 1, 1, 1, 2), "
                                "(42, 1, 7, 1, 1, 1, 500, 0), (43, 1, 7, 1, 0, 1, 900, 0), (44, 1, 8, 1, 1, 1, 700, 0)"));
    EXPECT_EQ(NuevaFactura(), "500");
    c_->Ejecutar(QStringLiteral("UPDATE FacturasResoluciones SET SwActiva = 0 WHERE Id = 42"));
    EXPECT_EQ(NuevaFactura(), "1");
    EXPECT_EQ(NuevaFactura(), "2");
    EXPECT_EQ(baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 0), "0");
    ASSERT_FALSE(diálogos_->mensajes.empty());
    EXPECT_TRUE(diálogos_->mensajes.back().texto.contains(QStringLiteral("agotada")))
        << diálogos_->mensajes.back().texto.toStdString();
    EXPECT_EQ(Uno(QStringLiteral("SELECT Ultimo FROM ConsecutivosDocumentos WHERE IdResolucion = 41")).Entero(), 2);
    c_->Ejecutar(QStringLiteral("UPDATE FacturasResoluciones SET CodigoFinal = 3 WHERE Id = 41"));
    EXPECT_EQ(NuevaFactura(), "3");
}

DOCUMENTOS_EN_AMBOS_MOTORES(Numeracion);

}  // namespace
