// The six dispatch editors on both engines: their line amounts and totals as
// tables of cases, product pricing by the customer's list, returns and damages
// within the quantity carried, the mobile editor's load columns and company
// memory, size prices by list and exchange rate, the authorised discount by
// package, renumbering by company, the new-dispatch command, and leaving and
// locking for the family and for the layout by package. Each layout's picture.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "basedatos/documentos/numeracion.h"
#include "conexion_que_falla.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/despachos/sub_despacho.h"
#include "baseria/documentos/sub_autorizacion_descuento.h"
#include "baseria/formularios/modal.h"
#include "plataforma/decimal_fino.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <typeinfo>

// Texts and amounts read in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
namespace plataforma {
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.Texto().toStdString(); }
}  // namespace plataforma

namespace {

using namespace baseria::despachos;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }
Valor V(const char* texto) { return Valor(D(texto)); }

using Campos = std::vector<std::pair<const char*, Valor>>;

class Despachos : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"Despachos", "DespachosDetalles", "MatrixColores", "Ventas_Rutas", "Conf_ImpuestoDetalles",
                              "ProductosTallasPrecios", "ProductosListaPrecio", "ProductosEmpaques", "FacturasDescuentos"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        c_->Ejecutar(QStringLiteral("DELETE FROM MonedasCambio WHERE Id <> 1"));
        c_->Ejecutar(QStringLiteral("DELETE FROM ClientesListaPrecio WHERE Id > 1"));
        Sql("INSERT INTO EmpresasContables (IdEmpresa, Nombre, CifrasDocumentos) VALUES (2, 'Sucursal norte', 4), (3, 'Sucursal sur', 4)");
        // A product with VAT and a package price for list 2; two at awkward prices;
        // one with a negative VAT rate as some imports leave it.
        Sql("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES (3, 'Caja x12', 12), (4, 'Paca x6', 6)");
        Sql("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, IvaPorcentaje, PrecioCosto, "
            "PorcentajeComisión, IdEmpaque, IdTipoImpuesto, PesoProducto, ListaVentas) VALUES "
            "(1, 'CAM-01', 'Camisa O''Neil | algodón', 1000, 0.19, 600, 0.05, 3, 1, 0.5, 1), "
            "(2, 'GOR-02', 'Gorra', 1000.125, 0, 400, 0, 0, 1, 0, 1), "
            "(3, 'MED-03', 'Medias', 1000.375, 0.19, 300, 0, 0, 1, 0, 1), "
            "(4, 'BOL-04', 'Bolsa', 1190, -1, 100, 0, 0, 1, 0, 1)");
        Sql("INSERT INTO ProductosListaPrecio (IdProducto, IdEmpaque, IdListaCliente, PrecioVenta) VALUES (1, 3, 2, 900)");
        Sql("INSERT INTO ProductosTallasPrecios (IdProducto, Talla, PrecioVenta, Peso) VALUES (1, 'M', 120000, 0.35)");
        Sql("INSERT INTO MatrixColores (IdColor, Color) VALUES ('3', 'ROJO'), ('7', 'AZUL')");
        Sql("INSERT INTO Ventas_Rutas (Id, Nombre) VALUES (4, 'Ruta norte')");
        Sql("INSERT INTO Conf_ImpuestoDetalles (Id, Nombre, Porcentaje) VALUES (1, 'IVA 19', 0.19), (2, 'IVA 5', 0.05)");
        Sql("INSERT INTO ClientesListaPrecio (Id, NombreLista, PorcentajeDescuento) VALUES (2, 'Distribuidores', 0.15)");
        Sql("INSERT INTO MonedasCambio (Id, Moneda, Codigo, TasaCambio) VALUES (2, 'Dólar', 'USD', 4000)");
        Sql("INSERT INTO ConfTablaRetenciones (IdRetención, NombreRetención, BaseRetención, PorcentajeRetención) "
            "VALUES (5, 'Compras 2,5 %', 100000, 0.025)");
        Sql("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1, SWEmpleado) VALUES "
            "(40, 'Almacenes O''Neil | Cía', '900123', 'Cra 7 # 12-34', '6015550101', 0), "
            "(41, 'Vendedora Ruiz', '52123', '', '', 1), (42, 'Cliente sin lista', '80111', 'Cl 1', '1', 0)");
        Sql("INSERT INTO Clientes (IdCliente, DíasFactura, AplicaRetención, IdRetención, IdVendedor, ListaPrecio, IdMoneda) "
            "VALUES (40, 30, 1, 5, 41, 2, 2), (42, 0, 0, 0, 0, 0, 1)");
        Sql("INSERT INTO Conf_DescuentosConceptos (Id, Descripcion) VALUES (1, 'Cliente frecuente')");
        comun::VariablesBaseria().SWIvaIncluido = QStringLiteral("0");
    }
    void Sql(const char* sql) { c_->Ejecutar(QString::fromUtf8(sql)); }

    // A dispatch of company `empresa` with its header fields and lines.
    QString Crear(const Campos& encabezado, const std::vector<Campos>& líneas, int empresa = 1) {
        // Clear of the numbers the new-dispatch command took.
        siguiente_ = std::max<long long>(siguiente_, basedatos::MayorNúmeroUsado(*c_, "Despachos", "Numeración", empresa, 0) + 1);
        QString columnas = QStringLiteral("IdEmpresa, Numeración, CódigoDespacho, FechaFactura, IdUsuario");
        QString marcas = QStringLiteral("?, ?, ?, ?, 7");
        plataforma::Valores valores{empresa, QStringLiteral("DM%1%2").arg(empresa, 2, 10, QLatin1Char('0')).arg(siguiente_, 8, 10, QLatin1Char('0')),
                                    QStringLiteral("%1").arg(siguiente_, 4, 10, QLatin1Char('0')), QDate(2026, 11, 20)};
        for (const auto& [campo, valor] : encabezado) {
            columnas += QStringLiteral(", ") + QString::fromUtf8(campo);
            marcas += QStringLiteral(", ?");
            valores.push_back(valor);
        }
        ++siguiente_;
        const QString id = c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Despachos (%1) VALUES (%2)").arg(columnas, marcas),
                                                     valores, QStringLiteral("IdDespacho"))
                               .TextoInvariante();
        for (const Campos& l : líneas) {
            QString cl = QStringLiteral("IdDespacho, IdUsuario"), ml = QStringLiteral("?, 7");
            plataforma::Valores vl{id.toLongLong()};
            for (const auto& [campo, valor] : l) {
                cl += QStringLiteral(", ") + QString::fromUtf8(campo);
                ml += QStringLiteral(", ?");
                vl.push_back(valor);
            }
            c_->Ejecutar(QStringLiteral("INSERT INTO DespachosDetalles (%1) VALUES (%2)").arg(cl, ml), vl);
        }
        return id;
    }
    // A field of the first (or n-th) stored line of a dispatch.
    Valor Línea(const QString& id, const char* campo, int n = 0) {
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT %1 FROM DespachosDetalles WHERE IdDespacho = ? ORDER BY Número").arg(QString::fromUtf8(campo)),
            {id.toLongLong()});
        for (int i = 0; i < n && !r.Fin(); ++i) r.MoverSiguiente();
        return r.Fin() ? Valor() : r.Campo(0);
    }
    std::string Todo() {
        QStringList filas;
        for (const char* t : {"SELECT * FROM Despachos ORDER BY IdDespacho", "SELECT * FROM DespachosDetalles ORDER BY Número",
                              "SELECT * FROM FacturasDescuentos ORDER BY 1"}) {
            plataforma::Registros r = c_->Consultar(QString::fromUtf8(t));
            for (; !r.Fin(); r.MoverSiguiente()) {
                QStringList campos;
                for (int i = 0; i < r.CantidadCampos(); ++i) campos << (r.Campo(i).EsNulo() ? "<nulo>" : r.Campo(i).TextoInvariante());
                filas << campos.join(u'|');
            }
        }
        return filas.join(u'\n').toStdString();
    }
    // The user types into a plain cell and leaves it with Enter (the grid's own path).
    static void Teclear(baseria::editores::MarcoDocumento& f, int fila, int columna, const QString& texto) {
        f.MS->MS()->FijarCelda(fila, columna);
        f.MS->ClicCelda();
        f.MS->Txt()->setText(Valor(texto));
        f.MS->TeclaMovimiento(QStringLiteral("13"));
    }
    // The user picks a row of a look-up cell: the grid stores its key and reports its fields.
    static void Elegir(baseria::editores::MarcoDocumento& f, int fila, int columna, const char* campo, const QString& datos) {
        f.MS->MS()->FijarCelda(fila, columna);
        f.MS->ClicCelda();
        f.MS->Save_Fields(QString::fromUtf8(campo), Valor(datos.section(u'|', 0, 0).toLongLong()));
        emit f.MS->CambioColumna(fila, columna, datos);
        ASSERT_TRUE(f.MS->GrabarRegistros());
    }
    // The user picks a row of a header look-up box.
    static void ElegirCaja(telarin::TextBox* t, const QString& datos) {
        t->setText(Valor(datos.section(u'|', 0, 0).toLongLong()));
        emit t->CambioValor(Valor(datos));
    }
    static void Cuadrar(const std::vector<Decimal>& totales, std::initializer_list<const char*> esperados) {
        ASSERT_EQ(totales.size(), esperados.size());
        std::size_t i = 0;
        for (const char* e : esperados) EXPECT_EQ(totales[i++], D(e)) << "total " << i - 1;
    }
    void Foto(QWidget& f, const char* nombre) {
        f.show();
        f.resize(f.size());
        const QImage imagen = f.grab().toImage();
        EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral("%1_%2.png").arg(QString::fromUtf8(nombre), pruebas::NombreMotor(GetParam())))));
    }
    // Who authorises, why, and the amount, as the discount window asks them.
    static void Autorizar(baseria::SubAutorizacionDescuento& a, const char* valor) {
        a.FijarTxt(0, QStringLiteral("41"));
        a.FijarTxt(1, QStringLiteral("1"));
        a.FijarTxt(2, QStringLiteral("Cliente 'fiel' | mayorista"));
        a.FijarTxt(5, QString::fromUtf8(valor));
    }
    long long siguiente_ = 5;
};

// The default layout and the one by code value a line alike: price times what
// was carried less the returns, to its base when both VAT switches are on,
// less the discount rate; VAT on the rest; the withholding, to the cent at its
// rate's every place, only strictly above its base and never in the total.
TEST_P(Despachos, LíneasYTotalesDelDespachoYPorCódigo) {
    struct Caso {
        const char* nombre;
        Campos encabezado;
        Campos línea;
        std::array<const char*, 6> totales;  // Bruto, Desc, Sub Total, I.V.A., Retención, total
    };
    const Campos devuelta = {{"Cantidad", V("10")}, {"Devolución", V("2")}, {"DevoluciónAverias", V("1")},
                             {"PrecioUnidad", V("1000")}, {"IvaPorcentaje", V("0.19")}, {"Descuento", V("0.10")}};
    const Caso casos[] = {
        {"IVA sin incluir", {{"AplicarIva", 1}, {"SwDescEnProducto", 0}}, devuelta, {"7000", "700", "6300", "1197", "0", "7497"}},
        {"IVA incluido", {{"AplicarIva", 1}, {"SwDescEnProducto", 1}}, devuelta,
         {"5882.3529", "588.2353", "5294.1176", "1005.8823", "0", "6299.9999"}},
        {"sin IVA el precio no se reduce", {{"AplicarIva", 0}, {"SwDescEnProducto", 1}}, devuelta, {"7000", "700", "6300", "0", "0", "6300"}},
        {"retención en la base",
         {{"AplicarRetención", 1}, {"Retención", V("0.025")}, {"BaseRetención", V("100000")}},
         {{"Cantidad", V("1")}, {"PrecioUnidad", V("100000")}},
         {"100000", "0", "100000", "0", "0", "100000"}},
        {"retención un peso encima",
         {{"AplicarRetención", 1}, {"Retención", V("0.025")}, {"BaseRetención", V("100000")}},
         {{"Cantidad", V("1")}, {"PrecioUnidad", V("100001")}},
         {"100001", "0", "100001", "0", "2500.03", "100001"}},
        {"ReteICA de 9,66 por mil",
         {{"AplicarRetención", 1}, {"Retención", plataforma::DecimalFino::Leer(QStringLiteral("0.00966"))->ComoValor()},
          {"BaseRetención", V("0")}},
         {{"Cantidad", V("1")}, {"PrecioUnidad", V("100001")}},
         {"100001", "0", "100001", "0", "966.01", "100001"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear(k.encabezado, {k.línea, {{"Cantidad", V("0")}}});
        SubDespacho a;
        a.Abrir(id, 0, 0);
        SubDespacho_Código b;
        b.Abrir(id, 0, 0);
        for (const auto* f : {static_cast<baseria::editores::MarcoDocumento*>(&a), static_cast<baseria::editores::MarcoDocumento*>(&b)}) {
            ASSERT_EQ(f->Totales().size(), 6u);
            for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(f->Totales()[i], D(k.totales[i])) << f->Descripción().totales[i].toStdString();
        }
        EXPECT_EQ(b.Descripción().totales[5], "Liquidación");
        EXPECT_EQ(a.MS->CeldaValor(0, 7), b.MS->CeldaValor(0, 10)) << "the line's total cell";
    }
}

// A product is priced by the customer's list (loaded with the customer at
// opening), the line's package and the company; its cost is the product's.
TEST_P(Despachos, PrecioDelProductoPorListaDelClienteYCosto) {
    struct Caso {
        const char* nombre;
        int editor;  // 0 default, 1 by code, 2 basic, 3 mobile, 4 by package
        Valor cliente;
        const char* ivaIncluido;
        int columna;
        QString datos;
        const char* precio;
        const char* costo;
        const char* iva;
    };
    const QString camisa = QStringLiteral("1|Camisa|1000|0.19|0|0.05|600");
    const Caso casos[] = {
        {"lista del cliente al abrir", 0, Valor(40), "0", 0, camisa, "900", "600", "0.19"},
        {"precio con IVA incluido", 0, Valor(40), "1", 0, camisa, "756.3025", "600", "0.19"},
        {"sin cliente: lista 0 por la caja", 0, Valor::Nulo(), "0", 0, camisa, "12000", "600", "0.19"},
        {"cliente sin lista", 0, Valor(42), "0", 0, camisa, "12000", "600", "0.19"},
        {"IVA que falta queda en 0", 0, Valor(40), "0", 0, QStringLiteral("4|Bolsa|1190|-1|0|0|100"), "14280", "100", "0"},
        {"por código: costo 0", 1, Valor(40), "0", 0, QStringLiteral("1|CAM-01|1000|0.19|0|0.05|Camisa"), "900", "0", "0.19"},
        {"básico: lista 0 y compañía 0", 2, Valor(40), "1", 0, camisa, "12000", "600", "0"},
        {"móvil: a dos decimales, mitad al par", 3, Valor::Nulo(), "1", 0, QStringLiteral("2|GOR-02|1000.125|0|0|0|Gorra"), "1000.12", "0", "0"},
        {"móvil: mitad al par hacia arriba", 3, Valor::Nulo(), "0", 1, QStringLiteral("3|Medias|1000.375|0.19|0|0|MED-03"), "1000.38", "0", "0.19"},
        {"por empaque: su empaque antes del precio", 4, Valor::Nulo(), "1", 0,
         QStringLiteral("1|Camisa|1000|0.19|0.05|0|3|12|1|600"), "900", "600", "0.19"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        comun::VariablesBaseria().SWIvaIncluido = QString::fromUtf8(k.ivaIncluido);
        const QString id = Crear({{"IdCliente", k.cliente}, {"SWListaPrecioCliente", 2}},
                                 {{{"IdEmpaque", k.editor >= 3 ? Valor(0) : Valor(3)}}});
        std::unique_ptr<baseria::editores::MarcoDocumento> f;
        switch (k.editor) {
        case 0: f = std::make_unique<SubDespacho>(); break;
        case 1: f = std::make_unique<SubDespacho_Código>(); break;
        case 2: f = std::make_unique<SubDespacho_Basico>(); break;
        case 3: f = std::make_unique<SubDespacho_Moviles>(); break;
        default: f = std::make_unique<SubDespacho_Empaque>(); break;
        }
        f->Abrir(id, 0, 0);
        Elegir(*f, 0, k.columna, "IdProducto", k.datos);
        EXPECT_EQ(Línea(id, "PrecioUnidad").Decimal(), D(k.precio));
        EXPECT_EQ(Línea(id, "PrecioCompra").Decimal(), D(k.costo));
        if (k.editor != 2) { EXPECT_EQ(Línea(id, "IvaPorcentaje").Decimal(), D(k.iva)); }
        if (k.editor == 1 || k.editor == 3) { EXPECT_FALSE(f->MS->CeldaValor(0, k.columna == 0 ? 1 : 0).isEmpty()); }
        if (k.editor == 4) { EXPECT_EQ(Línea(id, "UnidadesxEmpaque").Decimal(), D("12")); }
    }
    // A code that matches no product leaves the line as it was.
    const QString id = Crear({}, {{{"PrecioUnidad", V("77")}}});
    SubDespacho_Código f;
    f.Abrir(id, 0, 0);
    diálogos_->Limpiar();
    Elegir(f, 0, 0, "IdProducto", QStringLiteral("-1"));
    EXPECT_TRUE(diálogos_->Mostró("No se encontro ningún producto con este código"));
    EXPECT_EQ(Línea(id, "PrecioUnidad").Decimal(), D("77"));
}

// Returns plus damages never exceed what the line carries: a return above it
// comes down to what is left, a quantity below them is put back; letters in a
// quantity are refused. Typed through the grid's own cell editor.
TEST_P(Despachos, DevolucionesYAveríasNoPasanDeLoLlevado) {
    struct Caso {
        const char* nombre;
        int editor;  // 0 default, 1 by code, 3 mobile
        Campos línea;
        int columna;
        const char* tecleado;
        bool mensaje;
        std::array<const char*, 3> queda;  // Cantidad, Devolución, DevoluciónAverias
    };
    const Campos diez = {{"Cantidad", V("10")}, {"Cargue", V("6")}, {"Despacho", V("4")}};
    const Caso casos[] = {
        {"devolución dentro", 0, diez, 3, "4", false, {"10", "4", "0"}},
        {"devolución por encima", 0, diez, 3, "12", true, {"10", "10", "0"}},
        {"devolución con averías", 0, {{"Cantidad", V("10")}, {"DevoluciónAverias", V("1")}}, 3, "12", true, {"10", "9", "1"}},
        {"averías por encima", 0, {{"Cantidad", V("10")}, {"Devolución", V("2")}}, 4, "12", true, {"10", "2", "8"}},
        {"cantidad bajo lo devuelto", 0, {{"Cantidad", V("10")}, {"Devolución", V("3")}}, 2, "2", true, {"10", "3", "0"}},
        {"letras en la cantidad", 0, diez, 2, "12abc", true, {"10", "0", "0"}},
        {"por código: cargue y despacho", 1, diez, 3, "5", false, {"9", "0", "0"}},
        {"por código: la cantidad es la suma", 1, diez, 5, "50", false, {"10", "0", "0"}},
        {"por código: devolución por encima", 1, diez, 6, "11", true, {"10", "10", "0"}},
        {"móvil: cargue bajo lo devuelto", 3, {{"Cantidad", V("5")}, {"Cargue", V("3")}, {"Despacho", V("2")}, {"Devolución", V("3")}, {"DevoluciónAverias", V("1")}},
         3, "1", true, {"5", "3", "1"}},
        {"móvil: cargue dentro", 3, {{"Cantidad", V("5")}, {"Cargue", V("3")}, {"Despacho", V("2")}, {"Devolución", V("3")}, {"DevoluciónAverias", V("1")}},
         3, "2", false, {"4", "3", "1"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear({}, {k.línea});
        std::unique_ptr<baseria::editores::MarcoDocumento> f;
        if (k.editor == 0) f = std::make_unique<SubDespacho>();
        else if (k.editor == 1) f = std::make_unique<SubDespacho_Código>();
        else f = std::make_unique<SubDespacho_Moviles>();
        f->Abrir(id, 0, 0);
        diálogos_->Limpiar();
        Teclear(*f, 0, k.columna, QString::fromUtf8(k.tecleado));
        ASSERT_TRUE(f->MS->GrabarRegistros());
        EXPECT_EQ(!diálogos_->mensajes.empty(), k.mensaje);
        EXPECT_EQ(Línea(id, "Cantidad").Decimal(), D(k.queda[0]));
        EXPECT_EQ(Línea(id, "Devolución").Decimal(), D(k.queda[1]));
        EXPECT_EQ(Línea(id, "DevoluciónAverias").Decimal(), D(k.queda[2]));
    }
}

// The mobile editor: the price with VAT and the value of what was not
// returned, the price typed with VAT, and the company remembered but never
// renumbered.
TEST_P(Despachos, MóvilRutaCargueYEmpresa) {
    const QString id = Crear({{"IdRuta", 4}, {"IdDespachado", 41}},
                             {{{"IdProducto", 1}, {"Cargue", V("20")}, {"Despacho", V("5")}, {"Cantidad", V("25")}, {"Devolución", V("3")},
                               {"DevoluciónAverias", V("1")}, {"PrecioUnidad", V("1000")}, {"IvaPorcentaje", V("0.19")}},
                              {{"IdProducto", 2}, {"Cargue", V("10")}, {"Cantidad", V("10")}, {"PrecioUnidad", V("1000")}}});
    SubDespacho_Moviles f;
    f.Abrir(id, 0, 0);
    EXPECT_EQ(f.MS->CeldaValor(0, 2).replace(u',', u'.').toDouble(), 1190);
    EXPECT_EQ(f.MS->CeldaValor(0, 6).replace(u',', u'.').toDouble(), 24990);
    Cuadrar(f.Totales(), {"34990"});
    EXPECT_EQ(f.Txt[20]->Text().Entero(), 4);
    struct Tecleo {
        const char* ivaIncluido;
        const char* precio;  // stored afterwards
    };
    for (const Tecleo& t : {Tecleo{"0", "1000"}, Tecleo{"1", "1000"}}) {
        comun::VariablesBaseria().SWIvaIncluido = QString::fromUtf8(t.ivaIncluido);
        Teclear(f, 0, 2, QStringLiteral("1190"));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        EXPECT_EQ(Línea(id, "PrecioUnidad").Decimal(), D(t.precio));
        EXPECT_EQ(f.MS->CeldaValor(0, 2).replace(u',', u'.').toDouble(), 1190) << "the cell shows the price with VAT again";
    }
    // A to B keeps numbering and code; back to A writes them again; then C remembers anew.
    const QString numeración = f.Txt[17]->Text().Texto();
    struct Paso {
        long long empresa;
        const char* memoria;
    };
    for (const Paso& p : {Paso{2, "0100000005|01"}, Paso{1, ""}, Paso{3, "0100000005|01"}}) {
        ElegirCaja(f.Txt[18], QStringLiteral("%1|Empresa").arg(p.empresa));
        EXPECT_EQ(f.Txt[17]->Text().Texto(), numeración);
        EXPECT_EQ(f.MemoriaEmpresa(), p.memoria);
    }
    Foto(f, "despacho_moviles");
}

// By reference and size: the colour from the reference's third character, the
// size's price less the list's rate and in the customer's currency, ordered
// and dispatched units, and the totals without discount.
TEST_P(Despachos, TallaColorYPrecioPorListaYMoneda) {
    struct Precio {
        const char* nombre;
        const char* porcentaje;  // Txt(14)
        const char* trm;         // Txt(11)
        const char* ivaIncluido;
        const char* talla;
        const char* precio;
        const char* peso;
    };
    const Precio precios[] = {
        {"lista 20 %", "0.2", "1", "0", "M", "100000", "0.35"},
        {"lista 20 % IVA incluido", "0.2", "1", "1", "M", "84033.6134", "0.35"},
        {"dólares", "0", "4000", "0", "M", "30", "0.35"},
        {"sin tasa de cambio", "0", "0", "0", "M", "120000", "0.35"},
        {"talla sin precio: el del producto", "0.2", "1", "0", "XL", "833.3333", "0.5"},
    };
    for (const Precio& k : precios) {
        SCOPED_TRACE(k.nombre);
        comun::VariablesBaseria().SWIvaIncluido = QString::fromUtf8(k.ivaIncluido);
        const QString id = Crear({{"Descuento", V(k.porcentaje)}, {"ValorTRM", V(k.trm)}}, {{}});
        SubDespacho_ReferenciaTalla f;
        f.Abrir(id, 0, 0);
        Teclear(f, 0, 1, QString::fromUtf8(k.talla));
        Elegir(f, 0, 2, "IdProducto", QStringLiteral("1|Camisa|1000|0.19|0.05|0"));
        EXPECT_EQ(Línea(id, "PrecioUnidad").Decimal(), D(k.precio));
        EXPECT_EQ(Línea(id, "PesoNeto").Decimal(), D(k.peso));
        // Typing the size again prices it with the same rule.
        Teclear(f, 0, 1, QString::fromUtf8(k.talla));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        EXPECT_EQ(Línea(id, "PrecioUnidad").Decimal(), D(k.precio));
    }
    comun::VariablesBaseria().SWIvaIncluido = QStringLiteral("0");
    struct Color {
        const char* referencia;
        Valor nota;
    };
    const QString id = Crear({{"AplicarIva", 1}}, {{{"Cantidad", V("10")}, {"PrecioUnidad", V("1000")}, {"Descuento", V("0.1")},
                                                   {"IvaPorcentaje", V("0.19")}, {"Nota", Valor(QStringLiteral("antes"))}}});
    SubDespacho_ReferenciaTalla f;
    f.Abrir(id, 0, 0);
    for (const Color& k : {Color{"AB3X", Valor(QStringLiteral("ROJO"))}, Color{"AB9X", Valor(QString())}, Color{"A7", Valor(QStringLiteral("AZUL"))}}) {
        SCOPED_TRACE(k.referencia);
        Teclear(f, 0, 0, QString::fromUtf8(k.referencia));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        EXPECT_EQ(Línea(id, "Nota").EsNulo() ? QString() : Línea(id, "Nota").Texto(), k.nota.Texto());
    }
    EXPECT_EQ(f.MS->CeldaValor(0, 7).replace(u',', u'.').toDouble(), 10000);
    EXPECT_EQ(f.MS->CeldaValor(0, 8).replace(u',', u'.').toDouble(), 1710);
    Cuadrar(f.Totales(), {"10000", "0", "10000", "1710", "11710"});
    Teclear(f, 0, 3, QStringLiteral("12"));
    Teclear(f, 0, 4, QStringLiteral("10"));
    ASSERT_TRUE(f.MS->GrabarRegistros());
    EXPECT_EQ(Línea(id, "Cargue").Decimal(), D("12"));
    EXPECT_EQ(Línea(id, "Despacho").Decimal(), D("10"));
    EXPECT_EQ(Línea(id, "Cantidad").Decimal(), D("10"));
    // The customer brings list 2 and its rate, the dollar and its rate; lines keep their prices.
    ElegirCaja(f.Txt[3], QStringLiteral("40|Almacenes|Cra 7 # 12-34|6015550101|41|2|2|0"));
    EXPECT_EQ(f.Txt[4]->Text().Entero(), 40);
    EXPECT_EQ(f.Txt[9]->Text().Entero(), 2);
    EXPECT_EQ(f.Txt[14]->Text().Decimal(), D("0.15"));
    EXPECT_EQ(f.Txt[11]->Text().Decimal(), D("4000"));
    EXPECT_EQ(f.Txt[7]->Text().Entero(), 41);
    EXPECT_EQ(Línea(id, "PrecioUnidad").Decimal(), D("1000"));
    f.Txt[8]->setText(Valor(0));
    emit f.Txt[8]->CambioValor(Valor(0));
    Cuadrar(f.Totales(), {"10000", "0", "10000", "0", "10000"});
    f.Txt[8]->setText(Valor(1));
    emit f.Txt[8]->CambioValor(Valor(1));
    Foto(f, "despacho_referencia_talla");
}

// By package: the authorised discount amount comes off before VAT; the tax
// type sets the rate; a package sets its units and leaves the price.
TEST_P(Despachos, EmpaqueDescuentoAutorizadoYTipoDeImpuesto) {
    struct Caso {
        int aplicarIva;
        std::array<const char*, 5> totales;
        const char* totalLínea;
    };
    for (const Caso& k : {Caso{1, {"10000", "500", "9500", "1805", "11305"}, "11305"}, Caso{0, {"10000", "500", "9500", "0", "9500"}, "9500"}}) {
        SCOPED_TRACE(k.aplicarIva);
        const QString id = Crear({{"AplicarIva", k.aplicarIva}}, {{{"IdProducto", 1}, {"Cantidad", V("10")}, {"PrecioUnidad", V("1000")},
                                                                  {"Descuento", V("500")}, {"IvaPorcentaje", V("0.19")}}});
        SubDespacho_Empaque f;
        f.Abrir(id, 0, 0);
        Cuadrar(f.Totales(), {k.totales[0], k.totales[1], k.totales[2], k.totales[3], k.totales[4]});
        EXPECT_EQ(f.MS->CeldaValor(0, 7).replace(u',', u'.').toDouble(), D(k.totalLínea).ADoble());
        EXPECT_EQ(f.MS->CeldaValor(0, 8).replace(u',', u'.').toDouble(), 10000);
    }
    const QString id = Crear({{"AplicarIva", 1}}, {{{"IdProducto", 1}, {"Cantidad", V("10")}, {"PrecioUnidad", V("1000")},
                                                   {"IvaPorcentaje", V("0.19")}}});
    SubDespacho_Empaque f;
    f.Abrir(id, 0, 0);
    // Command 6: the discount window gets the line's gross value; it authorises 1000.
    QString base;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* a = dynamic_cast<baseria::SubAutorizacionDescuento*>(&d);
        ASSERT_NE(a, nullptr);
        base = a->TextoTxt(3);
        Autorizar(*a, "1000");
        a->Operación(1);
    });
    f.Operación(6);
    for (const auto& m : diálogos_->mensajes) ADD_FAILURE() << m.texto.toStdString();
    EXPECT_EQ(base, "10.000,0");
    EXPECT_EQ(Línea(id, "Descuento").Decimal(), D("1000"));
    EXPECT_EQ(f.MS->CeldaValor(0, 7).replace(u',', u'.').toDouble(), 10710);
    Elegir(f, 0, 4, "IdTipoImpuesto", QStringLiteral("2|IVA 5|0.05"));
    EXPECT_EQ(Línea(id, "IvaPorcentaje").Decimal(), D("0.05"));
    Cuadrar(f.Totales(), {"10000", "1000", "9000", "450", "9450"});
    Elegir(f, 0, 3, "IdEmpaque", QStringLiteral("4|Paca x6|6"));
    EXPECT_EQ(Línea(id, "UnidadesxEmpaque").Decimal(), D("6"));
    EXPECT_EQ(Línea(id, "PrecioUnidad").Decimal(), D("1000"));
    Foto(f, "despacho_empaque");
}

// Changing the company renumbers "DM" for it; back to the first, its own
// number; saving under the last takes the number again under the lock.
TEST_P(Despachos, RenumeraPorEmpresaDeAaByCyVuelveA) {
    Crear({}, {}, 2);  // DM0200000005
    const QString id = Crear({}, {});  // DM0100000006
    SubDespacho f;
    f.Abrir(id, 0, 0);
    struct Paso {
        long long empresa;
        const char* numeración;
        const char* código;
    };
    for (const Paso& p : {Paso{2, "DM0200000006", "000006"}, Paso{3, "DM0300000001", "000001"}, Paso{1, "DM0100000006", "0006"},
                          Paso{3, "DM0300000001", "000001"}}) {
        SCOPED_TRACE(p.empresa);
        ElegirCaja(f.Txt[18], QStringLiteral("%1|Empresa").arg(p.empresa));
        EXPECT_EQ(f.Txt[17]->Text().Texto(), p.numeración);
        EXPECT_EQ(f.Txt[0]->Text().Texto(), p.código);
        EXPECT_EQ(f.LblCódigo->text(), p.código);
    }
    // Another workstation numbers a dispatch of company 3 meanwhile.
    pruebas_contabilidad::OtraConexión(*c_)->Ejecutar(
        QStringLiteral("INSERT INTO Despachos (IdEmpresa, Numeración, CódigoDespacho) VALUES (3, 'DM0300000001', '0001')"));
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(Uno(QStringLiteral("SELECT Numeración FROM Despachos WHERE IdDespacho = ?"), {id.toLongLong()}).Texto(), "DM0300000002");
}

// The new-dispatch command numbers the header for its company in one
// transaction and opens the format's editor as new; leaving it with nothing
// typed removes the header and what the opening added, and gives the number back.
TEST_P(Despachos, NuevoDespachoNumeradoYSalirLoAnula) {
    auto otra = pruebas_contabilidad::OtraConexión(*c_);
    const long long a = NuevoDespacho(*c_, 1, 7, 4);
    const long long b = NuevoDespacho(*otra, 1, 7, 4);  // a second workstation
    const long long c = NuevoDespacho(*c_, 2, 7, 4);
    auto numeración = [&](long long id) {
        return Uno(QStringLiteral("SELECT Numeración FROM Despachos WHERE IdDespacho = ?"), {id}).Texto();
    };
    EXPECT_EQ(numeración(a), "DM0100000001");
    EXPECT_EQ(numeración(b), "DM0100000002");
    EXPECT_EQ(numeración(c), "DM0200000001");
    // A failing insert writes nothing.
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, [](const QString& sql) { return sql.simplified().startsWith("INSERT INTO Despachos"); }));
    diálogos_->Limpiar();
    EXPECT_EQ(AbrirNuevoDespacho(QStringLiteral("0|0|0|0|4")), "0");
    comun::FijarConexiónCompartida(c_);
    EXPECT_TRUE(diálogos_->Mostró("disco dañado"));
    EXPECT_EQ(Contar(QStringLiteral("Despachos")), 3);

    comun::VariablesBaseria().IdEmpresa = 2;
    struct Caso {
        const char* configuración;
        const std::type_info& editor;
    };
    for (const Caso& k : {Caso{"0|0|0|0|4", typeid(SubDespacho_Empaque)}, Caso{"0|0|0|1|0", typeid(SubDespacho)},
                          Caso{"0|0|0|0|2", typeid(SubDespacho_Moviles)}}) {
        SCOPED_TRACE(k.configuración);
        bool visto = false;
        long long id = 0;
        QString número;
        baseria::ConductorModal conductor([&](QDialog& d) {
            visto = typeid(d) == k.editor;
            auto* f = dynamic_cast<baseria::editores::MarcoDocumento*>(&d);
            ASSERT_NE(f, nullptr);
            id = f->Resultado().toLongLong();
            número = numeración(id);
            f->NuevaLínea();
            f->Operación(2);
            EXPECT_EQ(f->MS->CantidadRegistros(), 2);
            f->Operación(0);
        });
        EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("NuevoDespacho"), {QString::fromUtf8(k.configuración)}).value_or("x"), "0");
        EXPECT_TRUE(visto);
        EXPECT_EQ(Contar(QStringLiteral("DespachosDetalles"), QStringLiteral("IdDespacho = ?"), {id}), 0);
        // Numbered for the session's company while open; left with nothing
        // typed, its header goes and its number is given back to the next.
        EXPECT_EQ(número, "DM0200000002");
        EXPECT_EQ(Contar(QStringLiteral("Despachos"), QStringLiteral("IdDespacho = ?"), {id}), 0);
    }
}

// Leaving and locking, once for the family (the default layout) and once for
// the layout by package, which adds a command, a discount row and two dates
// that are never typed.
TEST_P(Despachos, SalirDescartarYBloquear) {
    for (int empaque : {0, 1}) {
        SCOPED_TRACE(empaque);
        auto nuevo = [&]() -> std::unique_ptr<baseria::editores::MarcoDocumento> {
            if (empaque) return std::make_unique<SubDespacho_Empaque>();
            return std::make_unique<SubDespacho>();
        };
        const Campos línea = {{"IdProducto", 1}, {"Cantidad", V("2")}, {"PrecioUnidad", V("1000")}, {"IvaPorcentaje", V("0.19")},
                              {"Nota", Valor(QStringLiteral("Caja 'roja' | frágil"))}};
        // New, lines added (and, by package, a discount authorised), left: nothing remains, the header is void.
        {
            const QString id = QString::number(NuevoDespacho(*c_, 1, 7, 4));
            auto f = nuevo();
            f->Abrir(id, 1, 0);
            f->NuevaLínea();
            f->MS->Save_Fields(QStringLiteral("Cantidad"), V("3"));
            f->MS->Save_Fields(QStringLiteral("PrecioUnidad"), V("1000"));
            if (empaque) {
                baseria::ConductorModal conductor([&](QDialog& d) {
                    auto* a = dynamic_cast<baseria::SubAutorizacionDescuento*>(&d);
                    ASSERT_NE(a, nullptr);
                    Autorizar(*a, "100");
                    a->Operación(1);
                });
                f->Operación(6);
                EXPECT_EQ(Contar(QStringLiteral("FacturasDescuentos")), 1);
            }
            f->Operación(0);
            EXPECT_EQ(f->Resultado(), "0");
            EXPECT_EQ(Contar(QStringLiteral("DespachosDetalles"), QStringLiteral("IdDespacho = ?"), {id.toLongLong()}), 0);
            EXPECT_EQ(Contar(QStringLiteral("FacturasDescuentos")), 0);
            EXPECT_EQ(Uno(QStringLiteral("SELECT SwAnulado FROM Despachos WHERE IdDespacho = ?"), {id.toLongLong()}).Entero(), 1);
        }
        // Existing, a line changed and a note typed, left and discarded: as it was.
        {
            const QString id = Crear({{"Observaciones", Valor(QStringLiteral("Entregar 'antes' | portería"))}}, {línea});
            const std::string antes = Todo();
            auto f = nuevo();
            f->Abrir(id, 0, 0);
            Teclear(*f, 0, empaque ? 1 : 2, QStringLiteral("7"));
            f->Operación(2);
            diálogos_->Limpiar();
            diálogos_->respuestas.clear();
            diálogos_->respuestas.push_back(plataforma::No);
            f->Operación(0);
            EXPECT_TRUE(f->Cerrada());

            EXPECT_EQ(Todo(), antes);
            // Unchanged: no question, nothing written.
            auto g = nuevo();
            g->Abrir(id, 0, 0);
            diálogos_->Limpiar();
            g->Operación(0);
            EXPECT_TRUE(diálogos_->preguntas.empty() && diálogos_->mensajes.empty());
            EXPECT_EQ(Todo(), antes);
        }
        // Locked: every writing path refuses; only the leave button stays.
        {
            const QString id = Crear({}, {línea});
            const std::string antes = Todo();
            auto f = nuevo();
            f->Abrir(id, 0, 1);
            EXPECT_TRUE(f->SoloLectura());
            for (telarin::TextBox* t : f->Txt) EXPECT_TRUE(t->Locked());
            for (int b = 1; b <= (empaque ? 6 : 5); ++b) EXPECT_TRUE(f->BarrT->Botón(b)->isHidden()) << b;
            EXPECT_FALSE(f->BarrT->Botón(0)->isHidden());
            diálogos_->entradas.push_back(QStringLiteral("otra nota"));
            diálogos_->respuestas.push_back(plataforma::Sí);
            for (int i : {1, 2, 3, 4, 5, 6}) f->Operación(i);
            ElegirCaja(f->Txt[empaque ? 3 : 18], QStringLiteral("2|Sucursal norte"));
            QFocusEvent foco(QEvent::FocusIn);
            QCoreApplication::sendEvent(f->MS, &foco);
            f->Operación(0);
            EXPECT_EQ(Todo(), antes);
            EXPECT_TRUE(diálogos_->preguntas.empty()) << "a locked editor asks for no note";
            diálogos_->respuestas.clear();
            diálogos_->entradas.clear();
            // Unlocked, the layout by package still never lets the dates be typed.
            auto g = nuevo();
            g->Abrir(id, 0, 0);
            EXPECT_EQ(g->Txt[1]->Locked(), empaque == 1);
            EXPECT_EQ(g->Txt[2]->Locked(), empaque == 1);
            EXPECT_FALSE(g->Txt[3]->Locked());
            g->Operación(0);
        }
    }
}

// A save that fails half-way writes nothing and keeps the editor open; the
// customer fill of the default layout, with free text intact.
TEST_P(Despachos, ClienteYGrabarQueFalla) {
    const QString id = Crear({}, {{{"Cantidad", V("1")}}});
    SubDespacho f;
    f.Abrir(id, 0, 0);
    ElegirCaja(f.Txt[3], QStringLiteral("40|Almacenes|Cra 7 # 12-34|6015550101|30|1|5|41|2"));
    EXPECT_EQ(f.Txt[4]->Text().Entero(), 40);
    EXPECT_EQ(f.Txt[5]->Text().Texto(), "Cra 7 # 12-34");
    EXPECT_EQ(f.Txt[2]->Text().Fecha(), QDate(2026, 12, 20));
    EXPECT_EQ(f.Txt[9]->Text().Entero(), 1);
    EXPECT_EQ(f.Txt[10]->Text().Entero(), 5);
    EXPECT_EQ(f.Txt[15]->Text().Decimal(), D("0.025"));
    EXPECT_EQ(f.Txt[16]->Text().Decimal(), D("100000"));
    EXPECT_EQ(f.Txt[7]->Text().Entero(), 41);
    f.Txt[5]->setText(Valor(QStringLiteral("Bodega 'B' | muelle 3, entrada por la calle 12 bis, frente al parque principal")));
    const std::string antes = Todo();
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, [](const QString& sql) { return sql.simplified().startsWith("UPDATE Despachos"); }));
    f.Operación(1);
    comun::FijarConexiónCompartida(c_);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_EQ(Todo(), antes);
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(Uno(QStringLiteral("SELECT DirecciónCliente FROM Despachos WHERE IdDespacho = ?"), {id.toLongLong()}).Texto(),
              "Bodega 'B' | muelle 3, entrada por la calle 12 bis, frente al parque principal");
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdVendedor FROM Despachos WHERE IdDespacho = ?"), {id.toLongLong()}).Entero(), 41);
}

// The layouts with lines and totals, as a bookkeeper sees them: every caption
// and total inside the window, none over another.
TEST_P(Despachos, FotosDeLasSeisPresentaciones) {
    const QString id = Crear({{"IdCliente", 40}, {"DirecciónCliente", Valor(QStringLiteral("Cra 7 # 12-34"))}, {"AplicarIva", 1},
                              {"IdRuta", 4}, {"IdVendedor", 41}},
                             {{{"IdProducto", 1}, {"Cantidad", V("10")}, {"Cargue", V("6")}, {"Despacho", V("4")}, {"Devolución", V("1")},
                               {"PrecioUnidad", V("1000")}, {"IvaPorcentaje", V("0.19")}, {"Descuento", V("0.1")}, {"Referencia", Valor(QStringLiteral("AB3X"))},
                               {"Talla", Valor(QStringLiteral("M"))}, {"IdEmpaque", 3}, {"IdTipoImpuesto", 1}},
                              {{"IdProducto", 3}, {"Cantidad", V("2")}, {"PrecioUnidad", V("2500")}, {"IvaPorcentaje", V("0.19")}}});
    auto revisar = [&](baseria::editores::MarcoDocumento& f, const char* nombre) {
        SCOPED_TRACE(nombre);
        f.Abrir(id, 0, 0);
        Foto(f, nombre);
        const QRect ventana = f.rect();
        std::vector<QRect> ocupados;
        for (telarin::TextBox* t : f.TxtTotales) {
            EXPECT_TRUE(ventana.contains(t->geometry())) << "a total box out of the window";
            EXPECT_FALSE(t->DevolverValorImpreso().Texto().isEmpty());
        }
        for (QLabel* l : f.findChildren<QLabel*>()) {
            if (!l->isVisible() || l->text().isEmpty()) continue;
            EXPECT_TRUE(ventana.contains(l->geometry())) << l->text().toStdString();
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << "clipped: " << l->text().toStdString();
            for (const QRect& r : ocupados) EXPECT_FALSE(r.intersects(l->geometry())) << "over another caption: " << l->text().toStdString();
            ocupados.push_back(l->geometry());
        }
        // No header box under a caption, and every box shows its value whole
        // (a long date once wrapped out of its box).
        for (telarin::TextBox* t : f.Txt) {
            if (!t->isVisible() || !ventana.contains(t->geometry())) continue;
            for (const QRect& r : ocupados) EXPECT_FALSE(r.intersects(t->geometry())) << t->DataField().toStdString();
            const QString texto = t->DevolverValorImpreso().Texto();
            if (t->Apariencia() == 0) { EXPECT_LT(t->fontMetrics().horizontalAdvance(texto), t->width()) << texto.toStdString(); }
        }
        f.Operación(0);
    };
    SubDespacho a;
    revisar(a, "despacho");
    SubDespacho_Código b;
    revisar(b, "despacho_codigo");
    SubDespacho_Basico c;
    revisar(c, "despacho_basico");
    SubDespacho_Moviles d;
    revisar(d, "despacho_moviles_fotos");
    SubDespacho_ReferenciaTalla e;
    revisar(e, "despacho_talla_fotos");
    SubDespacho_Empaque g;
    revisar(g, "despacho_empaque_fotos");
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Despachos);

}  // namespace
