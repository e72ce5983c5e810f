// A customer's card typed as a cashier or a bookkeeper types it: each field's
// keys go to the real box, the mouse moves to the next one and then to the
// save button; what was typed is stored, the address too. At the till the new
// delivery's account carries the customer's address and phone. On both engines.
#include "oficina_base.h"
#include "restobar_soporte.h"

#include "baseria/contactos/sub_contacto.h"
#include "baseria/empleados/sub_empleado.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/textbox/textbox.h"
#include "vendora/dialogos/registro_dialogos.h"
#include "vendora/touch/productos_touchscreen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTest>

namespace {

using namespace pruebas_restobar;

// What the user types, field by field.
struct Tecleado {
    const char* columna;
    const char* teclas;
};
const Tecleado kCliente[] = {
    {"Empresa", "Rosa Pérez"},
    {"Dirección", "Calle 45 # 12-30"},
    {"Teléfono1", "3104445566"},
};

// Sends the text as key presses, as a keyboard would: a letter outside ASCII
// (an accent) comes as its text with no key code.
void Teclas(QWidget* w, const QString& texto) {
    for (QChar c : texto) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        QKeyEvent abajo(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &abajo);
        QKeyEvent arriba(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &arriba);
    }
}

// Types each field into its box of `cajas` (found by column) with the keys,
// clicking into the box first and out of the last one onto the save button.
void Teclear(QDialog& d, const std::vector<telarin::TextBox*>& cajas, telarin::Boton2014& grabar,
             const std::vector<Tecleado>& campos) {
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    for (const Tecleado& t : campos) {
        telarin::TextBox* caja = nullptr;
        for (telarin::TextBox* c : cajas)
            if (c && c->DataField() == QString::fromUtf8(t.columna) && c->isVisibleTo(&d)) caja = c;
        ASSERT_NE(caja, nullptr) << t.columna;
        QTest::mouseClick(caja->CampoTexto()->viewport(), Qt::LeftButton);
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco && caja->isAncestorOf(foco)) << t.columna;
        Teclas(foco, QString::fromUtf8(t.teclas));
    }
    QTest::mouseClick(&grabar, Qt::LeftButton);
}

plataforma::Registros Guardado(plataforma::Conexión& c, long long id) {
    return c.Consultar(QStringLiteral("SELECT Empresa, Dirección, Teléfono1 FROM Contactos WHERE IdContacto = ?"), {id});
}

void EsperarGuardado(plataforma::Conexión& c, long long id) {
    plataforma::Registros r = Guardado(c, id);
    ASSERT_FALSE(r.Fin());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Campo(i).Texto(), QString::fromUtf8(kCliente[i].teclas)) << kCliente[i].columna;
}

// --- At the till: a delivery's new customer ---

class FichaTecleadaCaja : public BaseRestobar {
protected:
    void SetUp() override {
        BaseRestobar::SetUp();
        if (!c_) return;
        vendora::RegistrarDiálogosPuntoVenta();
        c_->Ejecutar("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) VALUES (?, 2, 1, 0)",
                     {QDate::currentDate()});
    }
};

TEST_P(FichaTecleadaCaja, ElDomicilioLlevaLaDireccionYElTelefonoTecleados) {
    QString creado;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<baseria::SubContactoElectronico*>(&d);
        if (!f) return;  // the reminder of the open day
        diálogos_->respuestas.push_back(plataforma::Sí);
        f->TxtCedula_CambioValor(QStringLiteral("52998877"));
        ASSERT_GT(f->IdContacto().toLongLong(), 0);
        Teclear(*f, f->Txt, *f->BarrT->Botón(1), {std::begin(kCliente), std::end(kCliente)});
        EXPECT_TRUE(f->Cerrada());
        creado = f->IdContacto();
        Foto(*f, "ficha_cliente_tecleada_caja.png");
    });
    vendora::P_Venta_Restobar p;
    p.resize(1600, 900);
    p.show();
    ASSERT_TRUE(p.AbrirPunto(false));
    p.SeleccionarDomicilio(QStringLiteral("13"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("DOMICILIO 1"));
    ASSERT_GT(creado.toLongLong(), 0);
    EXPECT_EQ(p.ClienteActual(), creado);
    EsperarGuardado(*c_, creado.toLongLong());

    // The delivery's first dish opens its account with the customer's address and phone.
    emit p.LstProductos()->AgregarRegistro(QString(), QStringLiteral("1"), 0);
    const long long cuenta = p.IdFactura().toLongLong();
    ASSERT_GT(cuenta, 0);
    plataforma::Registros f = c_->Consultar(
        "SELECT IdCliente, DirecciónCliente, TeléfonoCliente FROM Facturas WHERE IdFactura = ?", {cuenta});
    EXPECT_EQ(f.Campo(0).Entero(), creado.toLongLong());
    EXPECT_EQ(f.Campo(1).Texto(), QString::fromUtf8(kCliente[1].teclas));
    EXPECT_EQ(f.Campo(2).Texto(), QString::fromUtf8(kCliente[2].teclas));
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, FichaTecleadaCaja);

// --- In the back office: a new customer from the contacts list ---

class FichaTecleadaOficina : public BaseOficina {};

TEST_P(FichaTecleadaOficina, ElContactoNuevoGuardaCadaCampoTecleado) {
    vendora::VentanaOficina v;
    v.Clases()->setCurrentRow(Clase("Contactos"));
    bool visto = false;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<baseria::SubEmpleadoBase*>(&d);
        ASSERT_NE(f, nullptr);
        visto = true;
        f->OptCampo_Click(2);  // a customer
        diálogos_->respuestas.push_back(plataforma::Sí);
        f->TxtCedula_CambioValor(QStringLiteral("52998878"));
        ASSERT_GT(f->IdContacto().toLongLong(), 0);
        Teclear(*f, f->Txt, *f->BarrT->Botón(1), {std::begin(kCliente), std::end(kCliente)});
        EXPECT_TRUE(f->Cerrada());
        pruebas::GuardarImagen(f->grab().toImage(), QStringLiteral("ficha_cliente_tecleada_oficina_%1.png")
                                                        .arg(pruebas::NombreMotor(GetParam())));
    });
    v.AbrirNuevo();
    ASSERT_TRUE(visto);
    const long long id =
        c_->Consultar("SELECT IdContacto FROM Contactos WHERE DocNúmero = '52998878'").Campo(0).Entero();
    ASSERT_GT(id, 0);
    EsperarGuardado(*c_, id);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, FichaTecleadaOficina);

}  // namespace
