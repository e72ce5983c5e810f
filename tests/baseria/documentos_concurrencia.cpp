// Several workstations numbering invoices at once on one database: every number
// is issued once and none is skipped.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "baseria/documentos/documentos_encabezados.h"

#include <QSet>
#include <atomic>
#include <thread>

namespace {

using pruebas_contabilidad::ConDocumentos;

// Each thread has its own connection and session, so the database is all they share when a number
// is issued.
class Concurrencia : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {};

TEST_P(Concurrencia, OchoPuestosCreanFacturasSinRepetirNiSaltarNumeros) {
    constexpr int kPuestos = 8, kFacturas = 500;
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasResoluciones (IdEmpresa, SwActiva, SwFactura, CodigoInicio) "
                                "VALUES (1, 1, 1, 1)"));
    std::vector<std::shared_ptr<plataforma::Conexión>> conexiones;
    // Every connection is opened on the main thread and then used by one worker, which picks it by
    // its index.
    for (int i = 0; i < kPuestos; ++i) conexiones.push_back(pruebas_contabilidad::OtraConexión(*c_));
    std::atomic<int> fallidas{0};
    std::vector<std::thread> hilos;
    for (int i = 0; i < kPuestos; ++i)
        hilos.emplace_back([&, i] {
            // The session travels with the call instead of coming from shared variables, and its
            // user ids run from 100 to 107.
            comun::VariablesSesión sesión;
            sesión.IdUsuario = QString::number(100 + i);
            sesión.CifrasDocumentos = QStringLiteral("4");
            for (int n = 0; n < kFacturas; ++n)
                if (baseria::NuevaFacturaVenta({*conexiones[std::size_t(i)], sesión}, "1", "0", "0", "0", 1, 0, 0) ==
                    QLatin1String("0"))
                    ++fallidas;
        });
    // Joining first makes the failure count final and every invoice visible to the query below.
    for (std::thread& h : hilos) h.join();
    EXPECT_EQ(fallidas.load(), 0);

    plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT CódigoFactura, Numeración FROM Facturas"));
    QSet<long long> números;
    for (; !r.Fin(); r.MoverSiguiente()) {
        números.insert(r.Campo(0).TextoInvariante().toLongLong());
        // The last eight digits of the long number must equal the short code, so FA0100000012 goes
        // with 12.
        EXPECT_EQ(r.Campo(1).TextoInvariante().right(8).toLongLong(), r.Campo(0).TextoInvariante().toLongLong());
    }
    // The set drops duplicates, so a size of 4000 rules out repeats and the loop below rules out
    // gaps.
    EXPECT_EQ(números.size(), kPuestos * kFacturas);
    for (long long n = 1; n <= kPuestos * kFacturas; ++n) EXPECT_TRUE(números.contains(n)) << n;
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

DOCUMENTOS_EN_AMBOS_MOTORES(Concurrencia);

}  // namespace
