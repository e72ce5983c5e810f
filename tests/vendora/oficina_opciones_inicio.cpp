// The back office's Configuración menu opens the start-up options; a format
// chosen there opens at the next "Nuevo" without a new login: every invoice
// format and every kind of deal is reached this way. On both engines.
#include "oficina_base.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/herramientas/sub_opciones_inicio.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/textbox/textbox.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

namespace {

using vendora::VentanaOficina;

class OficinaOpcionesInicio : public BaseOficina {
protected:
    void SetUp() override {
        BaseOficina::SetUp();
        if (!c_) return;
        for (const char* nombre :
             {"SubFactura", "SubFacturaEmpaque", "SubFacturaTallaReferencia", "SubFacturaCódigo",
              "SubFacturaReferenciaBeneficiario", "SubFacturaPrecioNeto", "SubFacturaElectronica", "SubNegocioProducto",
              "SubNegocioCarpinteria", "SubProduccionProducto"})
            editores_.push_back(std::make_unique<baseria::AbridorTemporal>(QString::fromUtf8(nombre), [this, nombre](const QStringList&) {
                abiertos_ << QString::fromUtf8(nombre);
                return QStringLiteral("0");
            }));
    }
    void TearDown() override {
        editores_.clear();
        BaseOficina::TearDown();
    }
    // The menu bar's "Configuración" → "Opciones de inicio", as the user finds it.
    static QAction* OpcionesDelMenú(VentanaOficina& v) {
        for (QMenu* m : v.menuBar()->findChildren<QMenu*>()) {
            // findChildren also descends into submenus; asking the bar for the menu's own action
            // keeps only a menu that hangs directly from it.
            if (m->title() != QStringLiteral("Configuración") || !v.menuBar()->actions().contains(m->menuAction())) continue;
            for (QAction* o : m->actions())
                if (o->text() == QLatin1String("Opciones de inicio")) return o;
        }
        return nullptr;
    }
    static telarin::TextBox* Caja(baseria::SubOpcionesInicio& f, const char* columna) {
        for (telarin::TextBox* t : f.Txt)
            if (t->DataField() == QString::fromUtf8(columna)) return t;
        // A column that no box is bound to is recorded as a failure with its name, and null is
        // returned.
        ADD_FAILURE() << columna;
        return nullptr;
    }
    // What a box's list offers, "id=name", as the list asks for it.
    QStringList Ofrecidos(telarin::TextBox& t) {
        QStringList r;
        // The query is put together from the box's own fields, source and filter, so a wrong
        // filter shows up as extra or missing rows. The first field must be the id and the second
        // the name: id 3 with "Factura por código" gives "3=Factura por código".
        for (plataforma::Registros f = c_->Consultar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY IdFormato")
                                                         .arg(t.ListField(), t.RowSource(), t.FiltroCombo()));
             !f.Fin(); f.MoverSiguiente())
            r << f.Campo(0).TextoInvariante() + u'=' + f.Campo(1).Texto();
        return r;
    }
    QStringList abiertos_;
    std::vector<std::unique_ptr<baseria::AbridorTemporal>> editores_;
};

// The options window lists the program's own invoice formats and deal kinds.
TEST_P(OficinaOpcionesInicio, LasListasOfrecenLosFormatosDelPrograma) {
    baseria::SubOpcionesInicio f;
    EXPECT_EQ(Ofrecidos(*Caja(f, "IdFormatoFactura")),
              (QStringList{"0=Factura de venta", "1=Factura por empaques", "2=Factura por talla y referencia",
                           "3=Factura por código", "4=Factura por referencia y beneficiario", "5=Factura a precio neto",
                           "6=Factura electrónica"}));
    // The ids are not consecutive: 1 and 2 must not be offered, and the exact comparison fails if
    // either appears.
    EXPECT_EQ(Ofrecidos(*Caja(f, "SwFormatoNegocios")),
              (QStringList{"0=Negocio de productos", "3=Negocio de carpintería", "4=Producción de productos"}));
    f.Cargar();
    f.show();
    EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(),
                                       QStringLiteral("oficina_opciones_inicio_%1.png").arg(pruebas::NombreMotor(GetParam()))));
}

// Each invoice format and each kind of deal, chosen in the options window
// reached from the menu, opens at the next "Nuevo" of its list.
TEST_P(OficinaOpcionesInicio, ElFormatoElegidoAbreEnElSiguienteNuevo) {
    // One window serves all the cases; building a new one for each would no longer show that a
    // format takes effect without a new login.
    VentanaOficina v;
    QAction* opciones = OpcionesDelMenú(v);
    ASSERT_NE(opciones, nullptr);
    struct Caso {
        const char* lista;    // the document list
        const char* columna;  // the option
        int formato;
        const char* editor;
    } casos[] = {
        {"Facturas de venta", "IdFormatoFactura", 0, "SubFactura"},
        {"Facturas de venta", "IdFormatoFactura", 1, "SubFacturaEmpaque"},
        {"Facturas de venta", "IdFormatoFactura", 2, "SubFacturaTallaReferencia"},
        {"Facturas de venta", "IdFormatoFactura", 3, "SubFacturaCódigo"},
        {"Facturas de venta", "IdFormatoFactura", 4, "SubFacturaReferenciaBeneficiario"},
        {"Facturas de venta", "IdFormatoFactura", 5, "SubFacturaPrecioNeto"},
        {"Facturas de venta", "IdFormatoFactura", 6, "SubFacturaElectronica"},
        {"Negocios", "SwFormatoNegocios", 0, "SubNegocioProducto"},
        {"Negocios", "SwFormatoNegocios", 3, "SubNegocioCarpinteria"},
        {"Negocios", "SwFormatoNegocios", 4, "SubProduccionProducto"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.editor));
        int vistas = 0;
        {
            // The driver has to exist before the action is triggered, because the window is
            // handled while trigger() is still running. A failed ASSERT inside the lambda leaves
            // only the lambda, so the count checked afterwards is what tells the test that the
            // right window came up.
            baseria::ConductorModal conductor([&](QDialog& d) {
                auto* f = dynamic_cast<baseria::SubOpcionesInicio*>(&d);
                ASSERT_NE(f, nullptr);
                ++vistas;
                Caja(*f, k.columna)->setText(plataforma::Valor(k.formato));
                f->Operación(1);
            });
            opciones->trigger();
        }
        EXPECT_EQ(vistas, 1);
        // Reading the stored option first tells a format that was not saved from one that was
        // saved but opened the wrong editor.
        EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT %1 FROM OpcionesIniciales WHERE Id = 0").arg(QString::fromUtf8(k.columna)))
                      .Campo(0)
                      .Entero(),
                  k.formato);
        // From the second invoice case on this row is already current and Qt signals no change, so
        // the new format cannot depend on the list being selected again.
        v.Clases()->setCurrentRow(Clase(k.lista));
        abiertos_.clear();
        v.AbrirNuevo();
        // Comparing the whole list also fails if a second editor opens, or none.
        EXPECT_EQ(abiertos_, QStringList{QString::fromUtf8(k.editor)});
    }
    EXPECT_TRUE(diálogos_->mensajes.empty());
    // The menu as the user opens it.
    v.show();
    QMenu* menú = nullptr;
    // The menu is found by the action it holds, the same one the cases triggered.
    for (QMenu* m : v.menuBar()->findChildren<QMenu*>())
        if (m->actions().contains(opciones)) menú = m;
    ASSERT_NE(menú, nullptr);
    // The menu was never popped up, so it is given its natural size before being drawn.
    menú->adjustSize();
    EXPECT_TRUE(pruebas::GuardarImagen(menú->grab().toImage(),
                                       QStringLiteral("oficina_menu_configuracion_%1.png").arg(pruebas::NombreMotor(GetParam()))));
    EXPECT_TRUE(pruebas::GuardarImagen(v.grab().toImage(),
                                       QStringLiteral("oficina_con_menu_%1.png").arg(pruebas::NombreMotor(GetParam()))));
}

// Leaving the window without saving changes nothing; a user who is no
// administrator is refused.
TEST_P(OficinaOpcionesInicio, SinGrabarNadaCambiaYSoloElAdministrador) {
    VentanaOficina v;
    const QString antes = comun::VariablesVendora().ListaFormatos;
    {
        // The inner block ends this driver before the second one below is set up.
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto& f = dynamic_cast<baseria::SubOpcionesInicio&>(d);
            // A format is typed but left with Operación(0), so AbrirOpcionesInicio must return
            // false and the format list in memory must stay as it was.
            Caja(f, "IdFormatoFactura")->setText(plataforma::Valor(4));
            f.Operación(0);
        });
        EXPECT_FALSE(v.AbrirOpcionesInicio());
    }
    EXPECT_EQ(comun::VariablesVendora().ListaFormatos, antes);
    // The user type changes after the window is built, so the refusal has to come from a check
    // made when the options are asked for.
    comun::VariablesBaseria().TipoUsuario = 0;
    int vistas = 0;
    // This driver counts whatever modal window appears; zero shows that the user is turned away
    // before the options window opens, with only the message recorded.
    baseria::ConductorModal conductor([&](QDialog&) { ++vistas; });
    EXPECT_FALSE(v.AbrirOpcionesInicio());
    EXPECT_EQ(vistas, 0);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Sólo un administrador puede cambiar las opciones de inicio.")));
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, OficinaOpcionesInicio);

}  // namespace
