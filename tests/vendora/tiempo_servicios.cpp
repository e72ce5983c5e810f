// Service orders sold by time on both engines: order codes, the service
// invoice's numbering, the minutes left of the view, the minutes of an order,
// and the time-entry dialog with its picture.
#include "despachos_soporte.h"

#include "baseria/formularios/modal.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/barras/barrt.h"
#include "vendora/tiempo/ordenes_servicios.h"
#include "vendora/tiempo/sub_ingreso_tiempo.h"

#include <QDateTime>
#include <QRadioButton>

using namespace pruebas_despachos;
namespace O = OrdenesServiciosCls;

namespace {

class Tiempo : public BaseDespachos {
protected:
    void SetUp() override {
        BaseDespachos::SetUp();
        if (c_) Limpiar();
    }
    void TearDown() override {
        if (c_) Limpiar();
        BaseDespachos::TearDown();
    }
    void Limpiar() {
        c_->Ejecutar("DELETE FROM ServiciosDetalles");
        c_->Ejecutar("DELETE FROM Servicios");
        c_->Ejecutar("DELETE FROM ConsecutivosDocumentos WHERE Tabla = 'Servicios' OR IdEmpresa IN (7, 8)");
        c_->Ejecutar("DELETE FROM NumeraciónDocumentos WHERE IdEmpresa IN (7, 8)");
        c_->Ejecutar("DELETE FROM Facturas WHERE IdEmpresa IN (7, 8)");
    }
    // An open order of customer 3 leaving `minutos` whole minutes from now.
    void OrdenQueSale(const char* código, int minutos) {
        const QDateTime salida = QDateTime::currentDateTime().addSecs(qint64(minutos) * 60);
        c_->Ejecutar("INSERT INTO Servicios (IdFactura, CódigoFactura, IdCliente, HoraEntrada, FechaSalida, HoraSalida, "
                     "IdEstado) VALUES (?, ?, 3, '08:00', ?, ?, 0)",
                     {código, QString(código).mid(2), salida.date(), salida.time().toString("HH:mm")});
    }
};

TEST(TiempoMinutos, MinutosDeUnaOrdenHaciaAdelante) {
    struct {
        const char *entrada, *salida;
        int minutos;
    } casos[] = {{"10:45", "12:15", 90}, {"23:30", "00:30", 60}, {"10:00", "10:00", 0},
                 {"9:05", "9:06", 1},    {"x", "10:00", -1},     {"", "", -1}};
    for (const auto& k : casos) EXPECT_EQ(vendora::MinutosServicio(k.entrada, k.salida), k.minutos) << k.entrada;
    EXPECT_EQ(O::CódigoOrden(124), "SE000124");
    EXPECT_EQ(O::NumeraciónServicio(500), "000000000500");
    EXPECT_EQ(O::CódigoFacturaServicio(500), "0500");
    EXPECT_EQ(O::CódigoFacturaServicio(10000), "10000");  // grows past 9999
}

TEST_P(Tiempo, CodigosDeOrden) {
    EXPECT_EQ(O::NuevaOrdenServicio("", "3", "0"), "SE000001");
    EXPECT_EQ(Número("SELECT OrdenIngreso FROM Servicios WHERE IdFactura = 'SE000001'"), 1);
    // After the order 123 (written by an older program) comes 124.
    c_->Ejecutar("DELETE FROM Servicios");
    c_->Ejecutar("DELETE FROM ConsecutivosDocumentos WHERE Tabla = 'Servicios'");
    c_->Ejecutar("INSERT INTO Servicios (IdFactura, CódigoFactura, IdEstado) VALUES ('SE000123', '000123', 1)");
    EXPECT_EQ(O::NuevaOrdenServicio("", "3", "4"), "SE000124");
    EXPECT_EQ(Número("SELECT OrdenAtencion FROM Servicios WHERE IdFactura = 'SE000124'"), 5);
    // Another workstation on its own connection gets the next code.
    auto otra = c_->motor() == plataforma::Motor::SQLite
                    ? plataforma::AbrirSQLite(c_->NombreBaseDatos(), false)
                    : plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c_->NombreBaseDatos()));
    comun::FijarConexiónCompartida(otra);
    EXPECT_EQ(O::NuevaOrdenServicio("", "3", "0"), "SE000125");
    comun::FijarConexiónCompartida(c_);
    EXPECT_EQ(O::NuevaOrdenServicio("", "3", "0"), "SE000126");
    // A vehicle order by a plate with a quote: bound, read from Vehículos.
    c_->Ejecutar("INSERT INTO Vehículos (Placa, IdConductor, MarcaVehículo, TipoVehículo, IdCliente) "
                 "VALUES ('AB''1', 11, 'MAZDA', 'AUTO', 3)");
    const QString v = O::NuevaOrdenServicio("AB'1", "0", "0");
    EXPECT_EQ(Texto("SELECT Marca FROM Servicios WHERE IdFactura = ?", {v}), "MAZDA AUTO");
    EXPECT_EQ(Número("SELECT IdConductor FROM Servicios WHERE IdFactura = ?", {v}), 11);
}

TEST_P(Tiempo, LaOrdenPasaLosCodigosEnUso) {
    EXPECT_EQ(O::NuevaOrdenServicio("", "3", "0"), "SE000001");
    EXPECT_EQ(O::NuevaOrdenServicio("", "3", "0"), "SE000002");
    // The second order's own code retyped ahead of the counter, and an order
    // of an older program that carries no company, also ahead.
    c_->Ejecutar("UPDATE Servicios SET CódigoFactura = '000003' WHERE IdFactura = 'SE000002'");
    c_->Ejecutar("INSERT INTO Servicios (IdFactura, CódigoFactura, IdEmpresa, IdEstado) VALUES ('SE000004', '000009', NULL, 1)");
    // 3 prints as the second order's code and 4 is the older order's account:
    // the next order takes 5, and the one after it 6.
    EXPECT_EQ(O::NuevaOrdenServicio("", "3", "0"), "SE000005");
    EXPECT_EQ(Texto("SELECT CódigoFactura FROM Servicios WHERE IdFactura = 'SE000005'"), "000005");
    EXPECT_EQ(O::NuevaOrdenServicio("", "3", "0"), "SE000006");
    // No two orders print the same code.
    EXPECT_EQ(Número("SELECT COUNT(*) FROM (SELECT CódigoFactura FROM Servicios GROUP BY CódigoFactura "
                     "HAVING COUNT(*) > 1) d"),
              0);
}

TEST_P(Tiempo, NumeracionDeLaFacturaDeServicio) {
    // First invoice of a company: the number asked; letters or nothing start at 1.
    struct {
        const char* respuesta;
        const char* numeración;
        const char* código;
    } casos[] = {{"500", "000000000500", "0500"}, {"abc", "000000000001", "0001"}, {"", "000000000001", "0001"}};
    for (const auto& k : casos) {
        Limpiar();
        diálogos_->entradas.push_back(QString::fromUtf8(k.respuesta));
        diálogos_->Limpiar();
        const QString id = O::NuevaFacturaServicio("7", "3", "SE000001", "14/12/2026");
        ASSERT_GT(id.toLongLong(), 0) << k.respuesta;
        EXPECT_EQ(Texto("SELECT Numeración FROM Facturas WHERE IdFactura = ?", {id.toLongLong()}), k.numeración);
        EXPECT_EQ(Texto("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?", {id.toLongLong()}), k.código);
        EXPECT_EQ(diálogos_->Mostró("El número de la factura es incorrecto, se comenzará con la factura # 1"),
                  QString(k.respuesta) != "500");
    }
    // The next one follows without asking; 9999 is followed by 10000.
    c_->Ejecutar("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdCliente, IdEstado) "
                 "VALUES ('000000009999', '9999', 8, 3, 1)");
    diálogos_->preguntas.clear();
    const QString id = O::NuevaFacturaServicio("8", "12", "SE000002", "14/12/2026");
    EXPECT_TRUE(diálogos_->preguntas.empty());
    EXPECT_EQ(Texto("SELECT Numeración FROM Facturas WHERE IdFactura = ?", {id.toLongLong()}), "000000010000");
    EXPECT_EQ(Texto("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?", {id.toLongLong()}), "10000");
    EXPECT_EQ(Texto("SELECT CódigoRemisión FROM Facturas WHERE IdFactura = ?", {id.toLongLong()}), "SE000002");
    // The customer without a Clientes row got one.
    EXPECT_EQ(Número("SELECT count(*) FROM Clientes WHERE IdCliente = 12"), 1);
}

TEST_P(Tiempo, TiempoFaltaDeLaVista) {
    for (int intento = 0; intento < 2; ++intento) {
        const int minuto = QTime::currentTime().minute();
        Limpiar();
        OrdenQueSale("SE000004", 4);
        OrdenQueSale("SE000005", 5);
        OrdenQueSale("SE000009", -3);
        const long long f4 = Número("SELECT TiempoFalta FROM OrdenServiciosConsulta WHERE IdFactura = 'SE000004'");
        const long long f5 = Número("SELECT TiempoFalta FROM OrdenServiciosConsulta WHERE IdFactura = 'SE000005'");
        const long long pronto =
            Número("SELECT count(*) FROM OrdenServiciosConsulta WHERE IdEstado = 0 AND TiempoFalta < 5");
        if (QTime::currentTime().minute() != minuto) continue;  // the clock turned a minute meanwhile
        EXPECT_EQ(f4, 4);
        EXPECT_EQ(f5, 5);
        EXPECT_EQ(pronto, 2);  // 4 and the one already past
        EXPECT_EQ(Número("SELECT TiempoFalta FROM OrdenServiciosConsulta WHERE IdFactura = 'SE000009'"), -3);
        EXPECT_EQ(Texto("SELECT Empresa FROM OrdenServiciosConsulta WHERE IdFactura = 'SE000004'").isEmpty(), false);
        return;
    }
}

// The minutes function read the same way on both engines: differences of two
// calls do not depend on the clock; hours it cannot read give NULL.
TEST_P(Tiempo, MinutosHastaLeeFechaYHora) {
    const QDate d(2026, 3, 10);
    struct Caso {
        QDate fechaA;
        const char* horaA;
        QDate fechaB;
        const char* horaB;
        long long diferencia;
    };
    const Caso casos[] = {
        {d, "10:00", d, "9:30", 30},
        {d.addDays(1), "00:00", d, "23:30", 30},  // across midnight
        {d, "09:30:15", d, "09:30", 0},           // seconds ignored
        {d, " 7:05", d, "07:00", 5},
        {d.addDays(31), "08:00", d, "08:00", 31 * 1440},
    };
    for (int intento = 0; intento < 2; ++intento) {
        const int minuto = QTime::currentTime().minute();
        std::vector<long long> vistas;
        for (const Caso& k : casos)
            vistas.push_back(Número("SELECT MinutosHasta(?, ?) - MinutosHasta(?, ?)",
                                    {k.fechaA, k.horaA, k.fechaB, k.horaB}));
        if (QTime::currentTime().minute() != minuto) continue;  // the clock turned a minute meanwhile
        for (std::size_t i = 0; i < vistas.size(); ++i) EXPECT_EQ(vistas[i], casos[i].diferencia) << casos[i].horaA;
        break;
    }
    for (const char* hora : {"25:00", "abc", "9:5", ""})
        EXPECT_EQ(Número("SELECT count(*) WHERE MinutosHasta(?, ?) IS NULL", {d, hora}), 1) << hora;
    EXPECT_EQ(Número("SELECT count(*) WHERE MinutosHasta(?, ?) IS NULL", {d, plataforma::Valor::Nulo()}), 1);
}

TEST_P(Tiempo, DialogoDeIngresoDeTiempo) {
    const QString orden = O::NuevaOrdenServicio("", "3", "0");
    ASSERT_FALSE(orden.isEmpty());
    // The order's date and its mechanic show; a contact who is no mechanic does not.
    c_->Ejecutar("DELETE FROM Contactos WHERE IdContacto IN (77, 78)");
    c_->Ejecutar("INSERT INTO Contactos (IdContacto, Nombres, PrimerApellido, SwMécanico) VALUES (77, 'Mario', 'Ríos', 1), "
                 "(78, 'Ana', 'Paz', 0)");
    for (int mecánico : {78, 77}) {
        c_->Ejecutar("UPDATE Servicios SET IdMecanico = ?, FechaFactura = ? WHERE IdFactura = ?",
                     {mecánico, QDate(2026, 12, 13), orden});
        SubIngresoTiempo d;
        ASSERT_TRUE(d.Preparar(orden, 1));
        EXPECT_EQ(d.FechaCita(), "13/12/2026");
        EXPECT_EQ(d.AtendidoPor(), mecánico == 77 ? "Mario Ríos" : "") << mecánico;
    }
    {
        SubIngresoTiempo d;
        const bool listo = d.Preparar(orden, 1);
        ASSERT_TRUE(listo);
        ASSERT_GE(d.CantidadOpciones(), 4);  // NA and the demo's three
        d.FijarEntrada(QDate(2026, 12, 14), "23:30");
        int unaHora = -1;
        for (int i = 0; i < d.CantidadOpciones(); ++i)
            if (d.Opt(i)->text().endsWith("UNA HORA")) unaHora = i;
        ASSERT_GT(unaHora, 0);
        d.Elegir(unaHora);
        EXPECT_EQ(d.HoraSalida(), "00:30");
        EXPECT_EQ(d.FechaSalida(), QDate(2026, 12, 15));
        d.Elegir(0);  // NA: the exit is the entry
        EXPECT_EQ(d.HoraSalida(), "23:30");
        d.Operación(1);  // refused without a product
        EXPECT_TRUE(diálogos_->Mostró("Seleccione el tiempo del servicio"));
        EXPECT_EQ(Número("SELECT count(*) FROM ServiciosDetalles"), 0);
        d.Elegir(unaHora);
        d.resize(d.size());
        EXPECT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), "tiempo_ingreso.png"));
        EXPECT_GT(d.Marco->y(), d.BarrT->geometry().bottom());  // the frame below the title bar
        d.Operación(1);
        EXPECT_EQ(d.Resultado().toLongLong(),
                  Número("SELECT IdProducto FROM Productos WHERE CódigoProducto = 'T60'"));
        EXPECT_EQ(Número("SELECT PrecioUnidad FROM ServiciosDetalles WHERE IdFactura = ?", {orden}), 10000);
        EXPECT_EQ(Texto("SELECT HoraSalida FROM Servicios WHERE IdFactura = ?", {orden}), "00:30");
    }
    // Leaving a new order deletes it.
    const QString otra = O::NuevaOrdenServicio("", "3", "1");
    SubIngresoTiempo d;
    ASSERT_TRUE(d.Preparar(otra, 1));
    d.Elegir(1);
    d.Operación(0);
    EXPECT_EQ(d.Resultado(), "0");
    EXPECT_EQ(Número("SELECT count(*) FROM Servicios WHERE IdFactura = ?", {otra}), 0);
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Tiempo);
