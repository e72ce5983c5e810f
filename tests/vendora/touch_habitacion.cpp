// The room block of the ticket panel on both engines: a free room, the check-in
// written only when it is saved, an occupied room with its stay and guests, the
// edit that asks for a save before the check-out, the check-out at the server's
// time, two workstations checking in one room, a stay closed elsewhere, and a
// picture of the block.
#include "fotos_prueba.h"
#include "vendora/touch/bloque_habitacion.h"
#include "vendora/touch/factura_punto.h"

#include "baseria/abridores/registro_abridores.h"
#include "basedatos/puntoventa/tablas_habitaciones.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

#include <map>

using plataforma::Valor;
using vendora::touch::BloqueHabitacion;

namespace {

std::shared_ptr<plataforma::Conexión> BaseDelMotor(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<plataforma::Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseDemo(motor);
}

class TouchHabitacion : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = BaseDelMotor(GetParam());
        SALTAR_SIN_MOTOR(c_);
        Limpiar();
        c_->Ejecutar("INSERT INTO puntoVenta_Mesa (Id, IdSalon, NombreGenerico, Capacidad, SwOcupada) VALUES "
                     "(200, 4, 'SUITE 200', 3, 0), (201, 4, 'SUITE 201', 2, 0)");
        comun::FijarConexiónCompartida(c_);
        comun::VariablesVendora() = {};
        comun::VariablesVendora().IdUsuario = "1";
    }
    void TearDown() override {
        if (c_) Limpiar();
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesVendora() = {};
    }
    void Limpiar() {
        c_->Ejecutar("DELETE FROM HabitacionesHuespedes WHERE IdIngreso IN "
                     "(SELECT Numero FROM HabitacionesIngresos WHERE IdHabitacion >= 200)");
        c_->Ejecutar("DELETE FROM HabitacionesIngresos WHERE IdHabitacion >= 200");
        c_->Ejecutar("DELETE FROM puntoVenta_Mesa WHERE Id >= 200");
    }
    Valor Uno(const QString& sql, const plataforma::Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(sql, v);
        return r.Fin() ? Valor() : r.Campo(0);
    }
    long long Estancias(int habitación, const char* condición = "1 = 1") {
        return Uno(QString("SELECT COUNT(*) FROM HabitacionesIngresos WHERE IdHabitacion = ? AND ") + condición,
                   {habitación})
            .Entero();
    }
    // The buttons shown, "0", "1", "2" for Cmd(0..2).
    static QString Botones(const BloqueHabitacion& b) {
        QString r;
        for (int i = 0; i < 3; ++i)
            if (!b.Cmd[std::size_t(i)]->isHidden()) r += QString::number(i);
        return r;
    }

    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_P(TouchHabitacion, IngresoGrabadoHuespedesYSalida) {
    BloqueHabitacion b;
    b.resize(500, 600);
    b.Mostrar("200");
    EXPECT_EQ(b.LblCampo[0]->text(), "SUITE 200");
    EXPECT_EQ(b.LblCampo[1]->text(), "3");
    EXPECT_EQ(Botones(b), "0");
    EXPECT_TRUE(b.FrmCliente->isHidden());
    // A check-in left without saving writes nothing.
    b.RegistrarIngreso();
    EXPECT_EQ(Botones(b), "2");
    EXPECT_FALSE(b.FrmCliente->isHidden());
    b.Salir();
    EXPECT_EQ(Estancias(200), 0);
    // Saved: the stay and the occupied room together.
    b.Mostrar("200");
    b.RegistrarIngreso();
    b.TxtHab[3]->setText(Valor(QString("3")));
    b.TxtHab[4]->setText(Valor(QString("2")));
    b.GrabarIngreso();
    for (const auto& m : diálogos_->mensajes) ADD_FAILURE() << m.texto.toStdString();
    EXPECT_TRUE(b.isHidden());
    ASSERT_EQ(Estancias(200, "SwSalida = 0"), 1);
    EXPECT_EQ(Uno("SELECT Dias FROM HabitacionesIngresos WHERE IdHabitacion = 200").Entero(), 3);
    EXPECT_EQ(Uno("SELECT Personas FROM HabitacionesIngresos WHERE IdHabitacion = 200").Entero(), 2);
    EXPECT_EQ(Uno("SELECT IdUsuario FROM HabitacionesIngresos WHERE IdHabitacion = 200").Entero(), 1);
    EXPECT_FALSE(Uno("SELECT Salida FROM HabitacionesIngresos WHERE IdHabitacion = 200").EsNulo());
    EXPECT_EQ(Uno("SELECT SwOcupada FROM puntoVenta_Mesa WHERE Id = 200").Entero(), 1);
    const long long estancia = Uno("SELECT Numero FROM HabitacionesIngresos WHERE IdHabitacion = 200").Entero();

    // Occupied: the stay, its guests and the check-out.
    b.show();
    b.Mostrar("200");
    EXPECT_EQ(Botones(b), "1");
    ASSERT_TRUE(b.Ingreso().has_value());
    EXPECT_EQ(*b.Ingreso(), estancia);
    EXPECT_EQ(b.TxtHab[3]->Text().Texto(), "3");
    QString contacto = "0";
    baseria::AbridorTemporal tarjeta("SubContactoElectronico", [&](const QStringList&) { return contacto; });
    b.OperacionHuespedes(0);  // cancelled: nothing
    contacto = "11";
    b.OperacionHuespedes(0);
    b.OperacionHuespedes(1);  // "Borrar Huespedes " does nothing
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM HabitacionesHuespedes WHERE IdIngreso = ?", {estancia}).Entero(), 1);
    EXPECT_EQ(b.MsHuespedes->CantidadRegistros(), 1);
    // An edited stay must be saved before the check-out.
    emit b.TxtHab[4]->CambioValor(Valor(QString("4")));
    EXPECT_EQ(Botones(b), "2");
    // Saving with nothing changed still marks the room occupied.
    c_->Ejecutar("UPDATE puntoVenta_Mesa SET SwOcupada = 0 WHERE Id = 200");
    b.GrabarIngreso();
    EXPECT_EQ(Uno("SELECT SwOcupada FROM puntoVenta_Mesa WHERE Id = 200").Entero(), 1);
    EXPECT_EQ(Estancias(200), 1);
    // The check-out: the server's time and a free room.
    b.Mostrar("200");
    b.RegistrarSalida();
    EXPECT_EQ(Estancias(200, "SwSalida = 1"), 1);
    const QDateTime salida = Uno("SELECT Salida FROM HabitacionesIngresos WHERE Numero = ?", {estancia}).FechaHora();
    EXPECT_LT(std::llabs(salida.secsTo(QDateTime::currentDateTimeUtc()) ) , 36 * 3600);
    EXPECT_EQ(Uno("SELECT SwOcupada FROM puntoVenta_Mesa WHERE Id = 200").Entero(), 0);
    b.Mostrar("200");
    EXPECT_EQ(Botones(b), "0");
}

TEST_P(TouchHabitacion, DosPuestosYUnaSalidaHechaEnOtroLado) {
    BloqueHabitacion a, b;
    a.Mostrar("201");
    b.Mostrar("201");
    a.RegistrarIngreso();
    b.RegistrarIngreso();
    a.GrabarIngreso();
    for (const auto& m : diálogos_->mensajes) ADD_FAILURE() << m.texto.toStdString();
    b.GrabarIngreso();
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, basedatos::kHabitaciónOcupada);
    EXPECT_EQ(Estancias(201), 1);
    // Both show the occupied room; one checks out, the other's check-out is refused.
    a.Mostrar("201");
    b.Mostrar("201");
    a.RegistrarSalida();
    c_->Ejecutar("UPDATE puntoVenta_Mesa SET SwOcupada = 1 WHERE Id = 201");  // marked again by hand
    diálogos_->Limpiar();
    b.RegistrarSalida();
    EXPECT_TRUE(diálogos_->Mostró("La salida de esta habitación ya fue registrada"));
    EXPECT_EQ(Uno("SELECT SwOcupada FROM puntoVenta_Mesa WHERE Id = 201").Entero(), 1);  // nothing half-written
    // Saving an edit of a stay closed elsewhere does not reopen it.
    diálogos_->Limpiar();
    b.GrabarIngreso();
    EXPECT_TRUE(diálogos_->Mostró("La salida de esta habitación ya fue registrada"));
    EXPECT_EQ(Estancias(201, "SwSalida = 0"), 0);
}

TEST_P(TouchHabitacion, ImagenDelBloque) {
    if (GetParam() != pruebas::MotorPrueba::SQLite) GTEST_SKIP() << "one picture is enough";
    basedatos::IngresoHabitación i;
    i.idHabitación = 200;
    i.idUsuario = 1;
    i.idCliente = 3;
    i.salida = Valor(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    const auto n = basedatos::RegistrarIngresoHabitación(*c_, i);
    ASSERT_TRUE(n.has_value());
    c_->Ejecutar("UPDATE HabitacionesIngresos SET Dias = 2, Personas = 2 WHERE Numero = ?", {*n});
    c_->Ejecutar("UPDATE puntoVenta_Mesa SET SwOcupada = 1 WHERE Id = 200");
    c_->Ejecutar("INSERT INTO HabitacionesHuespedes (IdIngreso, IdCliente, IdUsuario) VALUES (?, 11, 1), (?, 12, 1)",
                 {*n, *n});
    vendora::touch::FacturaPunto f;
    f.resize(460, 620);
    f.show();
    f.LLenarInfMesa("200", "0");
    EXPECT_EQ(f.Habitacion()->MsHuespedes->CantidadRegistros(), 2);
    const QImage img = f.grab().toImage();
    EXPECT_TRUE(img.save(QDir(QCoreApplication::applicationDirPath()).filePath("touch_habitacion.png")));
    EXPECT_EQ(pruebas_vendora::TítulosGridCortados(f.Habitacion()->MsHuespedes->Columnas()), QStringList());
    // The check-out button lies inside the panel, not under its edge.
    const QRect boton = f.Habitacion()->Cmd[1]->geometry().translated(f.Habitacion()->pos());
    EXPECT_TRUE(f.rect().contains(boton)) << boton.x() << "," << boton.y() << " " << boton.width() << "x" << boton.height();
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, TouchHabitacion);

}  // namespace
