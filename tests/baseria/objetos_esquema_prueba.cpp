// What the grids and dialogs read from the company schema, on both engines: the
// serial stock that recorded serials keep, the journal editor's lists, and the
// print list of a browse grid.
#include "basedatos/contabilidad_fixture.h"
#include "baseria/documentos/sub_asientos_contables_modificar.h"
#include "baseria/documentos/sub_producto_ingresar_serial.h"
#include "seriales_existencias.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/grid/super_grid.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>

namespace {

using baseria::SubAsientosContables_Modificar;
using baseria::SubProductoIngresarSerial;
using pruebas_contabilidad::ConDocumentos;
using plataforma::Valor;

class ObjetosEsquema : public ConDocumentos {
protected:
    // Records one serial on a document line through the dialog, as the user does.
    void Registrar(int tipo, int línea, const char* serial, const char* imei, const char* bodega) {
        SubProductoIngresarSerial d;
        d.Abrir(QString::number(línea), "3", static_cast<unsigned char>(tipo), QString::fromUtf8(bodega), "0");
        d.TxtSerial[0]->LlenarDatos(Valor(QString::fromUtf8(serial)), 0);
        d.TxtSerial[1]->LlenarDatos(Valor(QString::fromUtf8(imei)), 0);
        d.SalirSerial(0);
        if (d.MS->CantidadRegistros() == 0) d.SalirSerial(1);
        d.Operación(1);
    }
    // A line of a pending order (a sale's serials belong to an invoice line).
    long long LíneaVenta() {
        return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad) VALUES (0, 3, 1)"),
                                         {}, QStringLiteral("Número"))
            .Entero();
    }
    QString Existencias(const char* serial) {
        QStringList filas;
        auto r = c_->Consultar(QStringLiteral("SELECT IdProducto, Imei, IdBodega, Existencia FROM ProductosSerialesBodegas "
                                              "WHERE Serial = ? ORDER BY IdBodega"),
                               {QString::fromUtf8(serial)});
        for (; !r.Fin(); r.MoverSiguiente())
            filas << QStringLiteral("%1 %2 %3 %4").arg(r.Campo(0).TextoInvariante(), r.Campo(1).Texto(),
                                                       r.Campo(2).TextoInvariante(), r.Campo(3).TextoInvariante());
        return filas.join(u';');
    }
};

// A unit entered by a stock entry can be sold once, from the warehouse it is in,
// and a customer note that takes it back puts it in stock again.
TEST_P(ObjetosEsquema, LosSerialesRegistradosLlevanLaExistencia) {
    pruebas_seriales::SembrarExistencias(*c_);
    Registrar(8, 501, "CEL-77", "IMEI-77", "2");  // other stock entries, warehouse 2
    EXPECT_EQ(Existencias("CEL-77"), "3 IMEI-77 2 1");
    diálogos_->Limpiar();
    // A sale: from warehouse 2, under the entry's IMEI, on an order line.
    const long long venta = LíneaVenta(), otraVenta = LíneaVenta();
    Registrar(1, int(venta), "CEL-77", "", "1");
    EXPECT_TRUE(diálogos_->mensajes.empty()) << diálogos_->mensajes.back().texto.toStdString();
    EXPECT_EQ(Uno(QStringLiteral("SELECT Email_1 FROM ProductosSeriales WHERE IdFacturaDetalle = ?"), {venta}).Texto(), "IMEI-77");
    EXPECT_EQ(Existencias("CEL-77"), "3 IMEI-77 2 0");
    // Sold: a second sale finds no unit.
    Registrar(1, int(otraVenta), "CEL-77", "", "1");
    ASSERT_FALSE(diálogos_->mensajes.empty());
    EXPECT_EQ(diálogos_->mensajes.back().texto, "No reporta un producto con este número de serie y existencia");
    EXPECT_EQ(Contar(QStringLiteral("ProductosSeriales"), QStringLiteral("IdFacturaDetalle = ?"), {otraVenta}), 0);
    // A customer note takes it back into warehouse 1.
    Registrar(3, 504, "CEL-77", "IMEI-77", "1");
    EXPECT_EQ(Existencias("CEL-77"), "3 IMEI-77 1 1;3 IMEI-77 2 0");
}

// The journal editor opens an entry without a database message and names its
// kind and company.
TEST_P(ObjetosEsquema, ElEditorDeAsientosNombraTipoYEmpresa) {
    const Valor id = c_->InsertarDevolviendoId(
        QStringLiteral("INSERT INTO AsientosContables (IdEmpresa, TipoDocumento, CódigoDocumento) VALUES (1, 19, '000031')"),
        {}, QStringLiteral("Id"));
    SubAsientosContables_Modificar f;
    f.AbrirSoloLectura(id.TextoInvariante());
    EXPECT_TRUE(diálogos_->mensajes.empty()) << diálogos_->mensajes.back().texto.toStdString();
    EXPECT_EQ(f.Txt[0]->CampoTexto()->Texto(), "Salida de inventarios");
    EXPECT_EQ(f.Txt[1]->CampoTexto()->Texto(), "Empresa de pruebas");
    const QImage imagen = f.grab().toImage();
    EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("asiento_tipo_empresa_%1.png").arg(pruebas::NombreMotor(GetParam())))));
}

// A browse grid offers the templates linked to its form and menu number.
TEST_P(ObjetosEsquema, LaListaDeImpresionesDelGridLeeLosVínculos) {
    c_->Ejecutar(QStringLiteral("DELETE FROM ImpresionesFormularios"));
    const Valor plantilla(9001), otra(9002);
    c_->Ejecutar(QStringLiteral("DELETE FROM Impresión WHERE IdImpresión IN (?, ?)"), {plantilla, otra});
    c_->Ejecutar(QStringLiteral("INSERT INTO Impresión (IdImpresión, NombreImpresión) VALUES (?, 'Remisión media carta'), "
                                "(?, 'Etiqueta')"),
                 {plantilla, otra});
    // The form 7, menu 1 link, and links of another menu and another form.
    struct Vínculo {
        Valor impresión;
        int formulario, menú;
    };
    for (const Vínculo& v : {Vínculo{plantilla, 7, 1}, Vínculo{otra, 7, 2}, Vínculo{otra, 8, 1}})
        c_->Ejecutar(QStringLiteral("INSERT INTO ImpresionesFormularios (IdImpresión, IdFormulario, CampoFormulario, Menú) "
                                    "VALUES (?, ?, 'IdEmpresa', ?)"),
                     {v.impresión, v.formulario, v.menú});
    telarin::SuperGrid g;
    g.resize(500, 300);
    g.setPropiedadesColumnas(QStringLiteral("Nombre|Nombre|2000|0|0|1|0|0|1;¦"));
    g.CargarRegistros(QStringLiteral("EmpresasContables|IdEmpresa|7|SELECT * FROM EmpresasContables|EmpresasG1"));
    EXPECT_EQ(g.ListaImpresiones(), QStringLiteral("0|Remisión media carta|%1¦").arg(plantilla.TextoInvariante()));
    // The database serves the other tests of the program: its templates stay as they were.
    c_->Ejecutar(QStringLiteral("DELETE FROM ImpresionesFormularios"));
    c_->Ejecutar(QStringLiteral("DELETE FROM Impresión WHERE IdImpresión IN (?, ?)"), {plantilla, otra});
}

DOCUMENTOS_EN_AMBOS_MOTORES(ObjetosEsquema);

}  // namespace
