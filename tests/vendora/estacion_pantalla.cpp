// The order station and the two floor title bars on both engines: the bars'
// faces, enabled states, boxes and waiter link; the waiter list and login;
// ordering, confirming and leaving a table; and the pictures of the station,
// the bars and every order-line dialog.
#include "estacion_soporte.h"
#include "piso_prueba.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/sesion/claves.h"
#include "comun/bdatos_funciones.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/botones/boton2014.h"
#include "vendora/estacion/adiciones.h"
#include "vendora/estacion/barras_piso.h"
#include "vendora/estacion/cambiar_mesa.h"
#include "vendora/estacion/cocina.h"
#include "vendora/estacion/estacion_pedidos.h"
#include "vendora/estacion/precio.h"
#include "vendora/estacion/propina.h"
#include "vendora/estacion/teclado.h"
#include "vendora/documentos/cuenta_bloqueada.h"
#include "vendora/salones/punto_venta_salones.h"
#include "vendora/touch/factura_punto.h"

#include "vendora/estacion/comun_estacion.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/sub_formulario.h"
#include "telarin/barras/barrt.h"

#include <QCoreApplication>
#include <QLabel>
#include <vector>
#include "telarin/grid/grid_editable.h"
#include <QTableWidget>
#include <QRadioButton>

using namespace pruebas_estacion;
using vendora::BarraMeseros;

namespace {

class Pantalla : public BaseEstacion {
protected:
    void TearDown() override {
        comun::VariablesVendora().IdUsuario = QStringLiteral("2");
        BaseEstacion::TearDown();
    }
    // Which buttons of a bar are shown, as a string of 0/1.
    static QString Visibles(const vendora::BarraPiso& b) {
        QString r;
        for (int i = 0; i < b.CantidadBotones(); ++i) r += b.CmdOperación(i)->isHidden() ? u'0' : u'1';
        return r;
    }
    static QString Activos(const vendora::BarraPiso& b) {
        QString r;
        for (int i = 0; i < b.CantidadBotones(); ++i) r += b.CmdOperación(i)->Enabled() ? u'1' : u'0';
        return r;
    }
    // The shown buttons of a bar stand clear of the brand box and of each other.
    static void SinEncimarse(const vendora::BarraPiso& b) {
        std::vector<QWidget*> vistos{b.FrmEmpresa()};
        if (!b.CmdOrdenarAut()->isHidden()) vistos.push_back(b.CmdOrdenarAut());
        for (int i = 0; i < b.CantidadBotones(); ++i)
            if (!b.CmdOperación(i)->isHidden()) vistos.push_back(b.CmdOperación(i));
        for (std::size_t i = 0; i < vistos.size(); ++i)
            for (std::size_t j = i + 1; j < vistos.size(); ++j)
                EXPECT_FALSE(vistos[i]->geometry().intersects(vistos[j]->geometry()))
                    << vistos[i]->objectName().toStdString() << " / " << vistos[j]->objectName().toStdString() << " "
                    << i << " " << j;
    }
    // No command but one that adds shows the "+" of adding; pay, print, confirm
    // and minimise show their own pictures.
    static void IconosQueDicenSuComando(const vendora::BarraPiso& b) {
        const QImage más = baseria::ImagenIconoBarra(baseria::IconoBarra::Agregar);
        for (int i = 0; i < b.CantidadBotones(); ++i) {
            const telarin::Boton2014* x = b.CmdOperación(i);
            SCOPED_TRACE(x->Caption().toStdString());
            EXPECT_TRUE(x->PictureNormal() != más);
            for (const auto& [inicio, icono] : {std::pair{"Pagar", baseria::IconoBarra::Precio},
                                                {"Minimizar", baseria::IconoBarra::Minimizar},
                                                {"Imprimir", baseria::IconoBarra::Imprimir},
                                                {"Confirmar", baseria::IconoBarra::Grabar}})
                if (x->Caption().startsWith(QString::fromUtf8(inicio))) {
                    EXPECT_TRUE(x->PictureNormal() == baseria::ImagenIconoBarra(icono));
                }
        }
        EXPECT_TRUE(b.CmdOrdenarAut()->PictureNormal() != más);
    }
    // A resize with a table open keeps the table face: the general buttons stay
    // hidden, and the table panel, the brand box and the buttons do not overlap.
    void CaraMesaTrasRedimensionar(vendora::BarraPiso& b, const char* visibles, const char* foto) {
        b.show();  // a shown bar gets its resize at once, as on the screen
        const int ancho = b.width();
        for (int nuevo : {ancho - 120, ancho + 160}) {
            SCOPED_TRACE(nuevo);
            b.resize(nuevo, b.height());
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(Visibles(b), visibles);
            EXPECT_FALSE(b.FrmInfmesa()->isHidden());
            SinEncimarse(b);
            for (int i = 0; i < b.CantidadBotones(); ++i) {
                if (!b.CmdOperación(i)->isHidden()) {
                    EXPECT_FALSE(b.FrmInfmesa()->geometry().intersects(b.CmdOperación(i)->geometry())) << i;
                }
            }
        }
        Foto(b, foto);
        b.resize(ancho, b.height());
    }
    // A dialog is pictured laid out as it opens: its frame below the title bar.
    void Foto(QWidget& w, const char* nombre) {
        if (auto* f = dynamic_cast<baseria::SubFormulario*>(&w); f && f->Marco && f->BarrT) {
            baseria::OrganizarSubFormulario(*f);
            EXPECT_GT(f->Marco->y(), f->BarrT->geometry().bottom()) << nombre;
        }
        EXPECT_TRUE(pruebas::GuardarImagen(w.grab().toImage(), nombre)) << nombre;
    }
};

// The persons keypad answers what the driver types.
baseria::ConductorFormulario Personas(const char* teclas) {
    return [teclas](QDialog& d) {
        if (auto* p = dynamic_cast<vendora::SubNPersonas*>(&d)) {
            for (const char* t = teclas; *t; ++t) p->Escribir(QString(QChar(*t)));
            p->Validar();
        } else if (auto* a = dynamic_cast<vendora::SubAdiciones*>(&d)) {
            a->Preparación(3);
            a->Grabar();
        }
    };
}

}  // namespace

TEST_P(Pantalla, BarraDeMeserosEnSusCarasYCajas) {
    BarraMeseros b;
    b.CambiarAncho(1500);
    IconosQueDicenSuComando(b);
    for (QLabel* l : b.FrmEmpresa()->findChildren<QLabel*>()) EXPECT_FALSE(l->text().contains("www")) << l->text().toStdString();
    EXPECT_EQ(Visibles(b), "11111100000");
    EXPECT_FALSE(b.CmdOrdenarAut()->isHidden());  // as designed, until the first face
    SinEncimarse(b);
    EXPECT_EQ(Activos(b), "11111111010");
    Foto(b, "estacion_barra_meseros_general.png");

    const long long libre = Cuenta(9);
    baseria::ConductorModal conductor(Personas("4"));
    b.MostraInfMesa("2", QString::number(libre), "9", "TERRAZA 1");
    EXPECT_EQ(Visibles(b), "00000011111");
    EXPECT_FALSE(b.FrmInfmesa()->isHidden());
    EXPECT_TRUE(b.CmdOrdenarAut()->isHidden());
    EXPECT_TRUE(b.LblMesa()->text().startsWith("TERRAZA 1  INGRESO: "));
    EXPECT_EQ(b.Txt()->text(), "15");
    EXPECT_EQ(b.TxtPersonas()->text(), "4");
    EXPECT_EQ(b.LblMesero()->text(), "Cajero");  // user 2 is no employee: the login
    EXPECT_EQ(Número("SELECT TiempoEntrega + NPersonas FROM Facturas WHERE IdFactura = ?", {libre}), 0);
    // The minutes and persons boxes stand inside the panel, in sight.
    EXPECT_TRUE(b.FrmInfmesa()->rect().contains(b.Txt()->geometry()));
    EXPECT_TRUE(b.FrmInfmesa()->rect().contains(b.TxtPersonas()->geometry()));
    Foto(b, "estacion_barra_meseros_mesa.png");
    CaraMesaTrasRedimensionar(b, "00000011111", "estacion_barra_meseros_mesa_redimensionada.png");
    // Leaving the boxes writes them; a value that is no number is refused.
    b.SalirDeCaja(0);
    b.TxtPersonas()->setText("abc");
    b.SalirDeCaja(1);
    EXPECT_TRUE(diálogos_->Mostró("El valor 'abc' no es un número válido."));
    EXPECT_EQ(b.TxtPersonas()->text(), "");
    b.TxtPersonas()->setText("5");
    b.SalirDeCaja(1);
    EXPECT_EQ(Número("SELECT TiempoEntrega FROM Facturas WHERE IdFactura = ?", {libre}), 15);
    EXPECT_EQ(Número("SELECT NPersonas FROM Facturas WHERE IdFactura = ?", {libre}), 5);
    const long long otra = Cuenta(10);
    b.ActualizarPersonas(QString::number(otra));
    EXPECT_EQ(Número("SELECT NPersonas FROM Facturas WHERE IdFactura = ?", {otra}), 5);
    EXPECT_EQ(b.CuentaActual(), QString::number(libre));

    // An account with a kitchen header: the given table name, its persons.
    Línea(libre, 3);
    vendora::EnviarCuentaCocina(QString::number(libre), 2);
    c_->Ejecutar("UPDATE Facturas SET NPersonas = 7, TiempoEntrega = 30 WHERE IdFactura = ?", {libre});
    b.MostraInfMesa("2", QString::number(libre), "9", "MI MESA");
    EXPECT_TRUE(b.LblMesa()->text().startsWith("MI MESA  INGRESO: "));
    EXPECT_EQ(b.TxtPersonas()->text(), "7");
    EXPECT_EQ(b.Txt()->text(), "30");
    EXPECT_EQ(b.LblMesero()->text(), "Cajero");

    b.ActivarDesactivar(1);
    EXPECT_EQ(Activos(b), "00100000000");
    b.ActivarDesactivar(0);
    EXPECT_EQ(Activos(b), "11111111111");
    b.OcultarTodo();
    EXPECT_EQ(Visibles(b), "00000000000");
    EXPECT_FALSE(b.CmdOrganizar()->isHidden());
    EXPECT_EQ(b.CmdOrganizar()->x(), b.CmdOperación(5)->x());
    Foto(b, "estacion_barra_meseros_organizar.png");
    b.MostraGeneral();
    EXPECT_EQ(Visibles(b), "11111100000");
    EXPECT_TRUE(b.FrmInfmesa()->isHidden());
    b.DobleClickMesero();
    EXPECT_TRUE(diálogos_->Mostró("Mesero"));
}

TEST_P(Pantalla, BarraDelRestauranteConReservasBloqueoYMesero) {
    Ajuste("SwVerReservas", "1");
    Ajuste("SwBloqueoPrecuenta", "1");
    vendora::restobar::BarrT b;
    b.CambiarAncho(1800);
    IconosQueDicenSuComando(b);
    EXPECT_EQ(Visibles(b), "11111110000001");
    EXPECT_NEAR(b.LeftTwips(b.CmdOperación(6)) - (b.LeftTwips(b.CmdOperación(13)) + 1600), 80, 1);
    EXPECT_FALSE(b.CmdOperación(11)->Enabled());
    b.ActivarDesactivar(0);
    EXPECT_FALSE(b.CmdOperación(11)->Enabled());
    SinEncimarse(b);
    Foto(b, "estacion_barra_restaurante_general.png");
    const long long a = Cuenta(2);
    b.MostraInfMesa("2", QString::number(a), "2", "MESA 2");
    EXPECT_EQ(Visibles(b), "00000001111111");
    EXPECT_EQ(b.TxtPersonas()->text(), "0");  // what the account stores
    EXPECT_TRUE(b.FrmInfmesa()->rect().contains(b.Txt()->geometry()));
    Foto(b, "estacion_barra_restaurante_mesa.png");
    CaraMesaTrasRedimensionar(b, "00000001111111", "estacion_barra_restaurante_mesa_redimensionada.png");
    b.OcultarTodo();
    Foto(b, "estacion_barra_restaurante_organizar.png");
    Ajuste("SwBloqueoPrecuenta", "0");
    b.ActivarDesactivar(1);
    EXPECT_EQ(Activos(b), "00100000000100");

    // The waiter link: a chosen employee becomes the account's seller.
    QString elegido = "0";
    baseria::AbridorTemporal selector(QStringLiteral("SeleccionarDelivery"), [&](const QStringList&) { return elegido; });
    b.ClickMesero();
    EXPECT_EQ(Número("SELECT IdVendedor FROM Facturas WHERE IdFactura = ?", {a}), 2);
    elegido = "11";
    Línea(a, 3);
    vendora::EnviarCuentaCocina(QString::number(a), 2);
    b.ClickMesero();
    EXPECT_EQ(Número("SELECT IdVendedor FROM Facturas WHERE IdFactura = ?", {a}), 11);
    EXPECT_EQ(b.LblMesero()->text(), "Luis Alberto Gómez Ruiz");
}

TEST_P(Pantalla, ListaDeMeserosYSuIngreso) {
    const QString usuario = "INSERT INTO Usuarios (IdUsuario, Login, Habilitada, SWMesero, Clave) VALUES (?, ?, ?, 1, ?)";
    c_->Ejecutar(usuario, {20, "Ana María", 0, baseria::CifrarClave("1234")});
    c_->Ejecutar(usuario, {21, "Al", 0, plataforma::Valor()});
    c_->Ejecutar(usuario, {22, "Beto", 1, plataforma::Valor()});
    c_->Ejecutar("UPDATE Usuarios SET SWMesero = 1 WHERE IdUsuario = 2");
    EXPECT_TRUE(vendora::ClaveMeseroCorrecta(20, "1234"));
    EXPECT_FALSE(vendora::ClaveMeseroCorrecta(20, "123"));
    EXPECT_TRUE(vendora::ClaveMeseroCorrecta(2, ""));  // no password set yet
    EXPECT_FALSE(vendora::ClaveMeseroCorrecta(22, ""));  // disabled

    comun::VariablesVendora().IdUsuario = "1";
    Ajuste("Alto_Mesas", pruebas_piso::kAltoMesas);  // as a workstation's first run writes it
    vendora::P_Venta_EstacionPedidos p;
    p.AbrirPunto(false);
    p.resize(1280, 800);
    p.show();
    ASSERT_EQ(p.CantidadMeseros(), 2);
    EXPECT_EQ(p.Opt(0)->text(), "Ana María");
    EXPECT_EQ(p.Opt(1)->text(), "Cajero");
    EXPECT_TRUE(p.ListaMeserosVisible());
    Foto(p, "estacion_lista_meseros.png");
    // Each waiter's square shows a picture: dark pixels on its light ground.
    for (int i = 0; i < 2; ++i) {
        const QImage cuadro = p.CuadroMesero(i)->grab().toImage();
        int trazos = 0;
        for (int y = 3; y < cuadro.height() - 3; ++y)
            for (int x = 3; x < cuadro.width() - 3; ++x) trazos += qGray(cuadro.pixel(x, y)) < 128;
        EXPECT_GT(trazos, 10) << i;
    }

    QString respuesta = "0";
    QStringList pedidos;
    baseria::AbridorTemporal clave(QStringLiteral("SubContraseña"), [&](const QStringList& a) {
        pedidos << a.join("|");
        return respuesta;
    });
    p.Opt(0)->setChecked(true);
    p.ElegirMesero(0);
    EXPECT_TRUE(p.ListaMeserosVisible());
    EXPECT_FALSE(p.Opt(0)->isChecked());
    EXPECT_EQ(comun::VariablesVendora().IdUsuario, "1");
    respuesta = "1";
    p.ElegirMesero(0);
    EXPECT_EQ(pedidos, QStringList({"20|Ana María", "20|Ana María"}));
    EXPECT_FALSE(p.ListaMeserosVisible());
    EXPECT_EQ(comun::VariablesVendora().IdUsuario, "20");
    Foto(p, "estacion_piso.png");
    pruebas_piso::NombresDeMesasEnteros(*p.Salones(p.SalónActual()));
    p.Operación(0);  // "Salir" of the general face
    EXPECT_TRUE(p.ListaMeserosVisible());
    EXPECT_EQ(comun::VariablesVendora().IdUsuario, "0");
}

TEST_P(Pantalla, PedirConfirmarYSalirDeLaMesa) {
    comun::VariablesVendora().IdUsuario = "2";
    vendora::P_Venta_EstacionPedidos p;
    p.AbrirPunto(false);
    p.resize(1280, 800);
    p.show();
    p.FrmUsuarios()->hide();  // the waiter 2 has logged in
    ASSERT_EQ(p.CantidadSalones(), 4);  // deliveries and rooms are loaded as table salons too
    EXPECT_FALSE(p.PanelSalonesVisible());
    p.Operación(5);
    EXPECT_TRUE(p.PanelSalonesVisible());
    p.Operación(5);
    EXPECT_FALSE(p.PanelSalonesVisible());
    p.ElegirSalón(1);
    EXPECT_EQ(p.SalónActual(), 1);
    EXPECT_TRUE(p.Salones(0)->isHidden());

    // Pending lines move to the table chosen; the floor stays.
    c_->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, IdUsuario) "
                 "VALUES (0, 5, 1, ?, 2)",
                 {D("28000")});
    ASSERT_EQ(p.IdEstado_Factura(), 1);
    p.SeleccionarMesa("11", "0", "", "TERRAZA 3", "2");
    EXPECT_FALSE(p.VistaProductos());
    const long long movida = Número("SELECT IdFactura FROM Facturas WHERE IdMesa = 11 AND SwRegistrar = 0 AND IdEstado <> 2");
    ASSERT_GT(movida, 0);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {movida}), 1);
    EXPECT_EQ(Número("SELECT IdVendedor FROM Facturas WHERE IdFactura = ?", {movida}), 2);

    // Entering a free table asks the persons; the first dish makes the account.
    baseria::ConductorModal conductor(Personas("2"));
    p.SeleccionarMesa("10", "0", "", "TERRAZA 2", "2");
    EXPECT_TRUE(p.VistaProductos());
    EXPECT_EQ(p.MesaActual(), "10");
    p.AgregarRegistro("101", "3", 0);
    const long long cuenta = p.IdFactura().toLongLong();
    ASSERT_GT(cuenta, 0);
    EXPECT_EQ(Número("SELECT NPersonas FROM Facturas WHERE IdFactura = ?", {cuenta}), 2);
    EXPECT_EQ(p.PedidoCambiado(), 1);
    p.AgregarRegistro("102", "4", 1);  // a dish with add-ons
    plataforma::Registros n = c_->Consultar("SELECT Nota FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = 4", {cuenta});
    EXPECT_EQ(n.Campo(0).Texto(), "TERMINO ASADO - - PAPA - ARROZ,ENSALADA");  // the procedure trims the note
    EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasSalidas o JOIN FacturasDetalles d ON d.Número = o.NúmeroVenta "
                     "WHERE d.IdFactura = ?",
                     {cuenta}),
              2);

    EXPECT_EQ(p.Factura()->CantidadRegistros(), 2);
    Foto(p, "estacion_pedido.png");

    // A send the database refuses keeps the waiter at the table.
    comun::FijarConexiónCompartida(plataforma::ConexiónSinAbrir());
    p.Operación(7);
    comun::FijarConexiónCompartida(c_);
    EXPECT_EQ(comun::VariablesVendora().IdUsuario, "2");
    EXPECT_EQ(p.MesaActual(), "10");
    EXPECT_EQ(Número("SELECT count(*) FROM PuntoVentaListaCocina"), 0);

    // Closing with an account on the panel is refused.
    EXPECT_FALSE(p.close());
    EXPECT_TRUE(diálogos_->Mostró("No se puede salir porque actualmente se está editando un documento"));

    // "Confirmar pedido": queued once, waiter logged out.
    p.Operación(7);
    EXPECT_EQ(Número("SELECT count(*) FROM PuntoVentaListaCocina k JOIN FacturasDetalles d ON d.Número = k.Número "
                     "WHERE d.IdFactura = ? AND k.IdUsuario = 2",
                     {cuenta}),
              2);
    EXPECT_EQ(comun::VariablesVendora().IdUsuario, "0");
    EXPECT_TRUE(p.ListaMeserosVisible());
    EXPECT_EQ(p.MesaActual(), "0");
    EXPECT_EQ(p.IdFactura(), "0");
    EXPECT_FALSE(p.VistaProductos());
    p.AgregarRegistro("101", "3", 0);  // nobody logged in: the pad adds nothing
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta}), 2);

    // Back at the table: "Salir" after a new dish asks; No keeps, Yes cancels
    // what did not reach the kitchen.
    comun::VariablesVendora().IdUsuario = "2";
    p.SeleccionarMesa("10", QString::number(cuenta), "", "TERRAZA 2", "2");
    p.AgregarRegistro("103", "5", 0);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta}), 3);
    diálogos_->respuestas.push_back(plataforma::No);
    p.Operación(6);
    EXPECT_EQ(p.MesaActual(), "10");
    diálogos_->respuestas.push_back(plataforma::Sí);
    p.Operación(6);
    EXPECT_EQ(p.MesaActual(), "0");
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta}), 2);
    EXPECT_TRUE(p.close());
}

TEST_P(Pantalla, SalonesOcultosCarganSóloElInicial) {
    struct Caso {
        const char* inicial;
        int salones;
    } casos[] = {{"2", 1}, {"99", 0}};
    for (const Caso& k : casos) {
        Ajuste("OcultarSalones", "1");
        Ajuste("SalonInicial", k.inicial);
        vendora::P_Venta_EstacionPedidos p;
        p.AbrirPunto(false);
        EXPECT_EQ(p.CantidadSalones(), k.salones) << k.inicial;
        if (k.salones == 1) {
            EXPECT_EQ(p.CmdSalon(0)->Caption(), "TERRAZA");
        }
        EXPECT_EQ(p.FrmSalones()->height(), baseria::PxY(k.salones == 0 ? 20 : 740));
    }
}

// Pictures of the keypad and every dialog, filled as a waiter sees them.
TEST_P(Pantalla, FotosDeLosDiálogos) {
    const long long a = Cuenta(9);
    const long long l = Línea(a, 4, "3", "42000");
    Línea(a, 3, "1", "32000");
    vendora::EnviarCuentaCocina(QString::number(a), 2);
    vendora::MarcarListoEnCocina(a, 1);

    vendora::SubNPersonas personas;
    personas.Preparar();
    personas.Escribir("4");
    Foto(personas, "estacion_personas.png");
    EXPECT_TRUE(personas.rect().contains(personas.findChild<vendora::Teclado*>()->geometry()));  // the keypad whole
    vendora::SubEnviarCocina turno;
    turno.Preparar(QString::number(a));
    turno.Escribir("1"), turno.Escribir("2");
    Foto(turno, "estacion_turno.png");
    vendora::SubMesaLista lista;
    lista.Preparar(QString::number(a), 1);
    EXPECT_EQ(lista.Ms()->CantidadRegistros(), 2);
    Foto(lista, "estacion_mesa_lista.png");
    vendora::SubBorrar2 borrar;
    borrar.Preparar(QString::number(l));
    Foto(borrar, "estacion_borrar.png");
    vendora::SubPropina propina;
    propina.Preparar(QString::number(a), "12345");
    Foto(propina, "estacion_propina.png");
    vendora::SubDescuento descuento;
    descuento.Preparar(QString::number(a));
    Foto(descuento, "estacion_descuento.png");
    vendora::SubModificarItem item;
    item.Preparar(QString::number(l));
    Foto(item, "estacion_modificar_item.png");
    vendora::SubCambiarPrecio2 precio2;
    precio2.Preparar(QString::number(l));
    precio2.EnfocarCaja(2);
    precio2.Escribir("1"), precio2.Escribir("5");
    Foto(precio2, "estacion_cambiar_precio2.png");
    // The quantity box shows the line's 3 and the discount the 15% typed.
    EXPECT_EQ(precio2.TextoCaja(2), vendora::Formato(D("0.15"), 11));
    vendora::SubCambiarPrecio precio;
    precio.Preparar("42000|3|SIN CEBOLLA|4");
    Foto(precio, "estacion_cambiar_precio.png");
    vendora::SubAdiciones adiciones;
    adiciones.Preparar(4, "9");
    adiciones.FijarNota("sin sal");
    Foto(adiciones, "estacion_adiciones.png");
    vendora::SubCambiarMesa mesa;
    mesa.Preparar(QString::number(a));
    Foto(mesa, "estacion_cambiar_mesa.png");
    mesa.ElegirMesa(mesa.FilaMesa(10));
    Foto(mesa, "estacion_cambiar_mesa_destino.png");
    vendora::Teclado teclado;
    Foto(teclado, "estacion_teclado.png");
}

// The bar's boxes write to the account under its lock: once another station
// has paid the table's account, the minutes, persons and waiter typed on the
// stale bar are refused with the reason, and the paid invoice keeps its values.
TEST_P(Pantalla, LaBarraNoEscribeEnUnaCuentaPagadaEnOtraEstación) {
    const long long a = Cuenta(2);
    Línea(a, 3, "2", "32000");  // a consumption-tax dish
    Línea(a, 6, "1", "7000");
    vendora::restobar::BarrT b;
    b.CambiarAncho(1800);
    b.MostraInfMesa("2", QString::number(a), "2", "MESA 2");
    b.TxtPersonas()->setText("4");
    b.SalirDeCaja(1);
    ASSERT_EQ(Número("SELECT NPersonas FROM Facturas WHERE IdFactura = ?", {a}), 4);

    // The other station's payment commits (its path, refusals included, is
    // held by the payment tests); this bar still shows the open account.
    OtraConexión(c_)->Ejecutar("UPDATE Facturas SET SwRegistrar = 1 WHERE IdFactura = ?", {a});

    diálogos_->Limpiar();
    b.Txt()->setText("40");
    b.SalirDeCaja(0);
    b.TxtPersonas()->setText("9");
    b.SalirDeCaja(1);
    EXPECT_TRUE(diálogos_->Mostró(vendora::kCuentaPagadaEnOtraEstación));
    EXPECT_EQ(Número("SELECT NPersonas FROM Facturas WHERE IdFactura = ?", {a}), 4);
    EXPECT_EQ(Número("SELECT TiempoEntrega FROM Facturas WHERE IdFactura = ?", {a}), 0);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Pantalla);
