// Production dosing on both engines: lines filled from a template for a
// quantity, materials recalculated, the cost price set on save, the new and
// opened runs left, and the dialog with its picture.
#include "despachos_soporte.h"

#include "soporte/imagenes_prueba.h"
#include "vendora/produccion/sub_dosificacion.h"

#include "plataforma/valor.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QRadioButton>

using plataforma::Valor;

using namespace pruebas_despachos;
namespace P = vendora::produccion;

namespace {

class Dosificacion : public BaseDespachos {
protected:
    void SetUp() override {
        BaseDespachos::SetUp();
        if (!c_) return;
        P::RegistrarAbridoresProducción();
        Limpiar();
        for (const char* t : {"MP-HARINA|Harina de trigo|100.5|0|1", "MP-AZUCAR|Azúcar refinada|20|0|1",
                              "PT-GALLETA|Galleta de mantequilla|7|1|0"}) {
            const QStringList k = QString::fromUtf8(t).split(u'|');
            productos_ << c_->InsertarDevolviendoId(
                                "INSERT INTO Productos (CódigoProducto, NombreProducto, PrecioCosto, ListaVentas, "
                                "ListaInsumos) VALUES (?, ?, ?, ?, ?)",
                                {k[0], k[1], D(k[2].toUtf8().constData()), k[3].toInt(), k[4].toInt()}, "IdProducto")
                              .Entero();
        }
        plantilla_ = c_->InsertarDevolviendoId("INSERT INTO ProduccionPlantillas (Nombre, Unidades_Producidos) "
                                               "VALUES ('Galletas', 10)",
                                               {}, "Id")
                         .Entero();
        const char* porcentajes[3] = {"0.25", "1.5", "0"};
        for (int i = 0; i < 3; ++i)
            c_->Ejecutar("INSERT INTO ProduccionPlantillaDetalle (IdEncabezado, IdProducto, PorcentajeUnidad, swIngreso) "
                         "VALUES (?, ?, ?, ?)",
                         {plantilla_, productos_[i], D(porcentajes[i]), i == 2 ? 1 : 0});
    }
    void TearDown() override {
        if (c_) {
            Limpiar();
            for (long long p : productos_) c_->Ejecutar("DELETE FROM Productos WHERE IdProducto = ?", {p});
        }
        BaseDespachos::TearDown();
    }
    void Limpiar() {
        for (const char* t : {"ProductosOtrasSalidas", "ProductosOtrasEntradas", "ConvertirMateriaPrima",
                              "ProduccionPlantillaDetalle", "ProduccionPlantillas"})
            c_->Ejecutar(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
    }
    // "product:quantity:unit price" of each line of a run, by product.
    QStringList Líneas(const char* tabla, const QString& corrida) {
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad FROM %1 WHERE IdCentroCostos = ? ORDER BY IdProducto")
                .arg(QString::fromUtf8(tabla)),
            {corrida});
        QStringList l;
        for (; !r.Fin(); r.MoverSiguiente())
            l << QStringLiteral("%1:%2:%3")
                     .arg(r.Campo(0).Entero() - productos_[0])
                     .arg(r.Campo(1).Decimal().Texto(), r.Campo(2).Decimal().Texto());
        return l;
    }
    QString Dec(const char* sql, const plataforma::Valores& v) {
        plataforma::Registros r = c_->Consultar(QString::fromUtf8(sql), v);
        return r.Fin() ? QString() : r.Campo(0).Decimal().Texto();
    }
    QString Plantilla() const { return QString::number(plantilla_); }

    QList<long long> productos_;
    long long plantilla_ = 0;
};

TEST_P(Dosificacion, LineasDesdePlantillaYRecalculo) {
    const QString corrida = P::CrearCorrida();
    EXPECT_EQ(Número("SELECT IdAsesor FROM ConvertirMateriaPrima WHERE Id = ?", {corrida.toLongLong()}), 2);
    // A hand-made line is replaced when the template is chosen.
    c_->Ejecutar("INSERT INTO ProductosOtrasSalidas (IdCentroCostos, IdProducto, Cantidad) VALUES (?, ?, 9)",
                 {corrida, productos_[2]});
    // Ten units per batch, three batches: 30 made, materials per unit x 30, exact.
    ASSERT_TRUE(P::LlenarDesdePlantilla(corrida, Plantilla(), D("3")));
    EXPECT_EQ(Líneas("ProductosOtrasSalidas", corrida), (QStringList{"0:7.5:100.5", "1:45:20"}));
    EXPECT_EQ(Líneas("ProductosOtrasEntradas", corrida), (QStringList{"2:30:7"}));
    EXPECT_EQ(Dec("SELECT Cantidad FROM ConvertirMateriaPrima WHERE Id = ?", {corrida.toLongLong()}), "3");
    // A quantity not above zero changes nothing.
    for (const char* q : {"0", "-2"}) EXPECT_FALSE(P::LlenarDesdePlantilla(corrida, Plantilla(), D(q)));
    EXPECT_EQ(Líneas("ProductosOtrasEntradas", corrida), (QStringList{"2:30:7"}));
    // A product quantity of 5: the materials follow, the products stay.
    P::RecalcularMateriales(corrida, Plantilla(), D("5"));
    EXPECT_EQ(Líneas("ProductosOtrasSalidas", corrida), (QStringList{"0:1.25:100.5", "1:7.5:20"}));
    EXPECT_EQ(Líneas("ProductosOtrasEntradas", corrida), (QStringList{"2:30:7"}));
    // Another run's lines are never touched; an unknown template leaves none.
    const QString otra = P::CrearCorrida();
    ASSERT_TRUE(P::LlenarDesdePlantilla(otra, "999999", D("2")));
    EXPECT_TRUE(Líneas("ProductosOtrasSalidas", otra).isEmpty());
    EXPECT_EQ(Líneas("ProductosOtrasSalidas", corrida).size(), 2);
    // Saving's cost update: the unit price of the entry line, to the last digit.
    c_->Ejecutar("UPDATE ProductosOtrasEntradas SET PrecioUnidad = ? WHERE IdCentroCostos = ?", {D("12.3456"), corrida});
    P::ActualizarPreciosCostoProducción(corrida);
    EXPECT_EQ(Dec("SELECT PrecioCosto FROM Productos WHERE IdProducto = ?", {productos_[2]}), "12.3456");
    EXPECT_EQ(Dec("SELECT PrecioCosto FROM Productos WHERE IdProducto = ?", {productos_[0]}), "100.5");
}

// Types a value into a cell of the grid's editor and finishes it with Enter.
void Teclear(telarin::GridEditable* g, int fila, int columna, const QString& valor) {
    g->MS()->FijarCelda(fila, columna);
    g->Txt()->setText(Valor(valor));
    g->TeclaMovimiento(QStringLiteral("13"));
}

TEST_P(Dosificacion, DialogoNuevoGrabaYReabre) {
    QString id;
    const long long empleado = Número("SELECT MIN(IdEmpleado) FROM Empleados");
    ASSERT_GT(empleado, 0);  // the demo's employees
    {
        telarin::EmergentesDePrueba listas;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto& f = dynamic_cast<P::SubDosificacion&>(d);
            f.Operación(2);  // no grid has had the focus: no line
            f.show();  // laid out and focused as the user sees it
            QApplication::setActiveWindow(&f);
            telarin::GridEditable *mat = f.MsMateriales, *pro = f.MsProductos;
            EXPECT_EQ(mat->CantidadRegistros() + pro->CantidadRegistros(), 0);
            f.Txt[3]->setText(Valor(Plantilla()));  // the "Receta" box
            diálogos_->entradas.push_back(std::nullopt);  // cancelled: nothing
            f.ElegirPlantilla();
            EXPECT_EQ(mat->CantidadRegistros(), 0);
            diálogos_->entradas.push_back(QStringLiteral("3"));
            f.ElegirPlantilla();
            EXPECT_EQ(mat->CantidadRegistros(), 2);
            // Quantities in the workstation's notation: 30 made (one decimal), materials with two.
            EXPECT_EQ(pro->MS()->Texto(0, 3), "30,0");
            EXPECT_EQ(mat->MS()->Texto(0, 3), "7,50");
            for (int i = 0; i < 5; ++i) f.Opciones[i][1]->click();
            // A product quantity of 5, "Yes": the materials follow, exact. Enter
            // on the last cell then offers a new line: "No".
            diálogos_->respuestas.push_back(plataforma::Sí);
            diálogos_->respuestas.push_back(plataforma::No);
            Teclear(pro, 0, 3, QStringLiteral("5"));
            EXPECT_TRUE(diálogos_->respuestas.empty());
            EXPECT_EQ(mat->MS()->Texto(0, 3), "1,25");
            EXPECT_EQ(mat->MS()->Texto(1, 3), "7,50");
            EXPECT_EQ(pro->MS()->Texto(0, 3), "5,0");
            Teclear(pro, 0, 2, QStringLiteral("31/12/2027"));  // the expiry, a date
            // The active grid follows the focus: the lot typed in the materials,
            // then a click into the products.
            Teclear(mat, 1, 1, QStringLiteral("L-'7"));
            EXPECT_EQ(f.GrillaActiva(), "0");
            pro->MS()->setFocus();
            EXPECT_EQ(f.GrillaActiva(), "1");
            f.Operación(2);  // a new product line, last
            EXPECT_EQ(pro->CantidadRegistros(), 2);
            EXPECT_EQ(pro->MS()->Texto(1, 3), "0,0");
            // Deleting the current line after the grid's confirmation.
            pro->MS()->FijarCelda(1, 1);
            diálogos_->respuestas.push_back(plataforma::Sí);
            f.Operación(3);
            EXPECT_EQ(pro->CantidadRegistros(), 1);
            f.Operación(2);
            // The last checker picked from the employees' list.
            const QString nombre = Texto("SELECT NombreEmpleado FROM Empleados WHERE IdEmpleado = ?", {empleado});
            listas->respuestas.push_back(QStringLiteral("%1|%2").arg(empleado).arg(nombre));
            f.Txt[17]->AbrirLista(QString());
            EXPECT_EQ(f.Txt[17]->CampoTexto()->Texto(), nombre);
            f.resize(f.size());
            const QImage imagen = f.grab().toImage();
            EXPECT_TRUE(pruebas::GuardarImagen(imagen, "produccion_dosificacion.png"));
            // Every option shows its circle, the unchecked "NO" ones too.
            for (int i = 0; i < 5; ++i) {
                const QRect r = f.Opciones[i][0]->geometry();
                EXPECT_GT(pruebas::PíxelesDistintos(imagen, qRgb(0xF4, 0xF6, 0xF8), 40, QRect(r.x(), r.y(), 16, r.height())), 10)
                    << i;
            }
            f.Operación(1);
        });
        id = baseria::AbrirOCancelar(QStringLiteral("SubDosificacion"), {QStringLiteral("Nuevo")}, QString());
    }
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Número("SELECT SwLiberar + CumpreOlor FROM ConvertirMateriaPrima WHERE Id = ?", {id.toLongLong()}), 2);
    EXPECT_EQ(Número("SELECT IdResponsableRevisado FROM ConvertirMateriaPrima WHERE Id = ?", {id.toLongLong()}), empleado);
    EXPECT_EQ(Texto("SELECT NombreGeneral FROM ConvertirMateriaPrima WHERE Id = ?", {id.toLongLong()}), Plantilla());
    EXPECT_EQ(Dec("SELECT Cantidad FROM ConvertirMateriaPrima WHERE Id = ?", {id.toLongLong()}), "3");
    EXPECT_EQ(Dec("SELECT PrecioCosto FROM Productos WHERE IdProducto = ?", {productos_[2]}), "7");
    EXPECT_EQ(Dec("SELECT Cantidad FROM ProductosOtrasEntradas WHERE IdProducto = ?", {productos_[2]}), "5");
    EXPECT_EQ(Texto("SELECT Lote FROM ProductosOtrasSalidas WHERE IdProducto = ?", {productos_[1]}), "L-'7");
    {
        plataforma::Registros r = c_->Consultar("SELECT FechaVencimiento FROM ProductosOtrasEntradas WHERE IdProducto = ?",
                                                {productos_[2]});
        ASSERT_FALSE(r.Fin());
        EXPECT_EQ(r.Campo(0).Fecha(), QDate(2027, 12, 31));
    }
    // Reopened: every pair on "SI"; a responsible no longer among the employees
    // shows an empty box and keeps the stored id when the run is saved again.
    // A warehouse since taken off the warehouses' list still shows its name.
    const long long salón = Número("SELECT MIN(Id) FROM PuntoVentaSalones WHERE COALESCE(SwBodega, 0) = 0");
    const QString nombreSalón = Texto("SELECT NombreSalon FROM PuntoVentaSalones WHERE Id = ?", {salón});
    ASSERT_FALSE(nombreSalón.isEmpty());
    c_->Ejecutar("UPDATE ConvertirMateriaPrima SET IdResponsablePesaje = 987654, IdBodega = ? WHERE Id = ?",
                 {salón, id.toLongLong()});
    {
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto& f = dynamic_cast<P::SubDosificacion&>(d);
            int si = 0;
            for (int i = 0; i < 5; ++i) si += f.Opciones[i][1]->isChecked();
            EXPECT_EQ(si, 5);
            EXPECT_EQ(f.Txt[14]->CampoTexto()->Texto(), "");
            EXPECT_EQ(f.Txt[5]->CampoTexto()->Texto(), nombreSalón);
            EXPECT_FALSE(f.Txt[17]->CampoTexto()->Texto().isEmpty());
            f.Txt[2]->setText(Valor(QStringLiteral("Revisada")));
            f.Operación(1);
        });
        baseria::AbrirOCancelar(QStringLiteral("SubDosificacion"), {QStringLiteral("Modificar"), id}, QString());
    }
    EXPECT_EQ(Número("SELECT IdResponsablePesaje FROM ConvertirMateriaPrima WHERE Id = ?", {id.toLongLong()}), 987654);
    EXPECT_EQ(Número("SELECT IdBodega FROM ConvertirMateriaPrima WHERE Id = ?", {id.toLongLong()}), salón);
    EXPECT_EQ(Texto("SELECT Observación FROM ConvertirMateriaPrima WHERE Id = ?", {id.toLongLong()}), "Revisada");
    // Leaving an opened run deletes nothing.
    {
        baseria::ConductorModal conductor([&](QDialog& d) {
            diálogos_->respuestas.push_back(plataforma::Sí);
            dynamic_cast<P::SubDosificacion&>(d).Operación(0);
        });
        baseria::AbrirOCancelar(QStringLiteral("SubDosificacion"), {QStringLiteral("Modificar"), id}, QString());
    }
    EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasEntradas WHERE IdCentroCostos = ?", {id}), 2);
    // Leaving a new run (after "No" once) leaves nothing of it.
    QString nueva;
    {
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto& f = dynamic_cast<P::SubDosificacion&>(d);
            f.Txt[3]->setText(Valor(Plantilla()));
            diálogos_->entradas.push_back(QStringLiteral("1"));
            f.ElegirPlantilla();
            diálogos_->respuestas.push_back(plataforma::No);
            f.Operación(0);
            EXPECT_EQ(Número("SELECT count(*) FROM ConvertirMateriaPrima"), 2);  // "No": still there
            diálogos_->respuestas.push_back(plataforma::Sí);
            f.Operación(0);
        });
        nueva = baseria::AbrirOCancelar(QStringLiteral("SubDosificacion"), {QStringLiteral("Nuevo")}, QString());
    }
    EXPECT_EQ(Número("SELECT count(*) FROM ConvertirMateriaPrima WHERE Id = ?", {nueva.toLongLong()}), 0);
    EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE IdCentroCostos = ?", {nueva}), 0);
    EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasEntradas WHERE IdCentroCostos = ?", {nueva}), 0);
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Dosificacion);
