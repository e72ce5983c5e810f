// The back office's sales invoices offer the formats the company uses under
// "Nuevo", each opening its own editor on a new invoice; the products list
// imports a price list ("Importar"); the stock lists total amounts, never unit
// prices. On both engines.
#include "oficina_base.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/importaciones/sub_importar_productos.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/formato/formatear.h"
#include "telarin/grid/super_grid.h"
#include "vendora/oficina/programa_oficina.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using plataforma::Decimal;
using vendora::VentanaOficina;

class OficinaFacturasImportar : public BaseOficina {
protected:
    void SetUp() override {
        BaseOficina::SetUp();
        if (!c_) return;
        for (const char* nombre : {"SubFactura", "SubFacturaReferenciaBeneficiario", "SubFacturaElectronica"})
            editores_.push_back(std::make_unique<baseria::AbridorTemporal>(QString::fromUtf8(nombre), [this, nombre](const QStringList& a) {
                llamadas_.push_back({QString::fromUtf8(nombre), a});
                return QStringLiteral("0");
            }));
    }
    void TearDown() override {
        editores_.clear();
        BaseOficina::TearDown();
    }
    // The company's invoice format, as the login reads it.
    void Formato(int formato) {
        c_->Ejecutar("UPDATE OpcionesIniciales SET IdFormatoFactura = ? WHERE Id = 0", {formato});
        comun::VariablesVendora().ListaFormatos = comun::LlenarListaFormatos();
    }
    static QStringList Nombres(QMenu* m) {
        QStringList n;
        for (QAction* a : m->actions()) n << a->text();
        return n;
    }
    long long ÚltimaFactura() { return c_->Consultar("SELECT MAX(IdFactura) FROM Facturas").Campo(0).Entero(); }
    struct Llamada {
        QString editor;
        QStringList argumentos;
    };
    std::vector<Llamada> llamadas_;
    std::vector<std::unique_ptr<baseria::AbridorTemporal>> editores_;
};

// The company's own format is offered (the beneficiary one included when it is
// the company's), and the electronic invoice too when the company invoices
// electronically; one format opens at once, several are chosen from the menu;
// each new invoice opens new in the editor of the format chosen.
TEST_P(OficinaFacturasImportar, NuevoOfreceLosFormatosDeLaEmpresa) {
    const long long empresa = comun::VariablesVendora().IdEmpresa;
    VentanaOficina v;
    v.Clases()->setCurrentRow(Clase("Facturas de venta"));
    ASSERT_TRUE(v.AcciónNuevo()->isEnabled());
    struct Caso {
        const char* nombre;
        int formato;
        bool electrónica;
        QStringList ofrecidos;
        int elegido;  // the menu entry chosen
        const char* editor;
    } casos[] = {
        {"la factura de la empresa", 0, false, {"Factura de venta"}, 0, "SubFactura"},
        {"la de beneficiarios", 4, false, {"Factura por referencia y beneficiario"}, 0, "SubFacturaReferenciaBeneficiario"},
        {"beneficiarios o electrónica: la de beneficiarios", 4, true,
         {"Factura por referencia y beneficiario", "Factura electrónica"}, 0, "SubFacturaReferenciaBeneficiario"},
        {"beneficiarios o electrónica: la electrónica", 4, true,
         {"Factura por referencia y beneficiario", "Factura electrónica"}, 1, "SubFacturaElectronica"},
        {"sólo la electrónica", 6, false, {"Factura electrónica"}, 0, "SubFacturaElectronica"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        Formato(k.formato);
        c_->Ejecutar("DELETE FROM FacturasResoluciones WHERE TokenEmp = 'T-1'");
        if (k.electrónica)
            c_->Ejecutar("INSERT INTO FacturasResoluciones (IdEmpresa, SwActiva, SwFactura, TokenEmp) VALUES (?, 1, 1, 'T-1')",
                         {empresa});
        QMenu* m = v.MenúFacturas();
        EXPECT_EQ(Nombres(m), k.ofrecidos);
        llamadas_.clear();
        const long long antes = ÚltimaFactura();
        if (k.ofrecidos.size() == 1) v.AbrirNuevo();
        else m->actions()[k.elegido]->trigger();
        ASSERT_EQ(llamadas_.size(), 1u);
        const long long nueva = ÚltimaFactura();
        ASSERT_GT(nueva, antes);
        EXPECT_EQ(llamadas_[0].editor, QString::fromUtf8(k.editor));
        EXPECT_EQ(llamadas_[0].argumentos, (QStringList{QString::number(nueva), "1", "0"}));
        if (k.ofrecidos.size() > 1) {
            m->adjustSize();
            EXPECT_TRUE(pruebas::GuardarImagen(
                m->grab().toImage(), QStringLiteral("oficina_nueva_factura_%1.png").arg(pruebas::NombreMotor(GetParam()))));
        }
    }
    c_->Ejecutar("DELETE FROM FacturasResoluciones WHERE TokenEmp = 'T-1'");
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// "Importar" shows with the products list only and opens the products' import
// window; the list is read again after it.
TEST_P(OficinaFacturasImportar, ImportarEstáEnLaListaDeProductos) {
    VentanaOficina v;
    v.resize(1300, 600);
    for (std::size_t i = 0; i < vendora::ClasesOficina().size(); ++i) {
        v.Clases()->setCurrentRow(int(i));
        const bool productos = QString::fromUtf8(vendora::ClasesOficina()[i].título) == QLatin1String("Productos");
        EXPECT_EQ(v.AcciónImportar()->isVisible(), productos) << vendora::ClasesOficina()[i].título;
    }
    v.Clases()->setCurrentRow(Clase("Productos"));
    // Unit costs and prices are not added up.
    EXPECT_EQ(v.Grid()->TotalizarColumna("PrecioCosto"), QString());
    EXPECT_EQ(v.Grid()->TotalizarColumna("PrecioVenta"), QString());
    QCoreApplication::processEvents();
    EXPECT_TRUE(pruebas::GuardarImagen(v.grab().toImage(),
                                       QStringLiteral("oficina_productos_importar_%1.png").arg(pruebas::NombreMotor(GetParam()))));
    c_->Ejecutar("UPDATE Productos SET PrecioVenta = 1500 WHERE CódigoProducto = '203'");
    QStringList abiertas;
    baseria::ConductorModal conductor([&](QDialog& d) {
        if (dynamic_cast<baseria::importaciones::SubImportarProductos*>(&d)) abiertas << QStringLiteral("importar");
        // What the import would write, written while it is open.
        c_->Ejecutar("UPDATE Productos SET PrecioVenta = 1600 WHERE CódigoProducto = '203'");
        d.reject();
    });
    v.AcciónImportar()->trigger();
    EXPECT_EQ(abiertas, QStringList{"importar"});
    ASSERT_TRUE(IrA(v, "CódigoProducto", QStringLiteral("203")));
    EXPECT_EQ(v.Grid()->InformacionRegistroActual("PrecioVenta").Decimal(), Decimal(1600)) << "the list is read again";
}

// The stock lists total each movement's amount (its quantity at its unit
// price), never the unit prices themselves.
TEST_P(OficinaFacturasImportar, LasListasDeInventarioTotalizanImportes) {
    c_->Ejecutar("INSERT INTO ProductosOtrasEntradas (IdEmpresa, IdProducto, Cantidad, PrecioUnidad, Fecha, Descripción) "
                 "VALUES (0, 1, 3, 1500.5, ?, 'Compra de contado'), (0, 2, 2.5, 1000, ?, 'Ajuste')",
                 {QDate(2026, 3, 14), QDate(2026, 3, 14)});
    c_->Ejecutar("INSERT INTO ProductosOtrasSalidas (IdEmpresa, IdProducto, Cantidad, PrecioUnidad, Fecha, Descripción) "
                 "VALUES (0, 1, 1.5, 2200.25, ?, 'Rotura')",
                 {QDate(2026, 3, 14)});
    VentanaOficina v;
    v.resize(1400, 600);
    for (const char* clase : {"Entradas de inventario", "Salidas de inventario"}) {
        SCOPED_TRACE(clase);
        const QString tabla = QString::fromUtf8(clase).startsWith(u'E') ? QStringLiteral("ProductosOtrasEntradas")
                                                                        : QStringLiteral("ProductosOtrasSalidas");
        Decimal esperado;
        plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT Cantidad, PrecioUnidad FROM %1").arg(tabla));
        for (; !r.Fin(); r.MoverSiguiente()) esperado += (r.Campo(0).Decimal() * r.Campo(1).Decimal()).Redondear(2);
        ASSERT_GT(esperado, Decimal());
        v.Clases()->setCurrentRow(Clase(clase));
        EXPECT_EQ(v.Grid()->TotalizarColumna("Valor"), telarin::FormatearTexto(plataforma::Valor(esperado), 7));
        EXPECT_EQ(v.Grid()->TotalizarColumna("PrecioUnidad"), QString()) << "unit prices are not added";
        QCoreApplication::processEvents();
        EXPECT_TRUE(pruebas::GuardarImagen(
            v.grab().toImage(),
            QStringLiteral("oficina_%1_totales_%2.png").arg(tabla.toLower(), pruebas::NombreMotor(GetParam()))));
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, OficinaFacturasImportar);

}  // namespace
