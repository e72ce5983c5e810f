/*
 * Edits a production run: a ConvertirMateriaPrima row with its materials in ProductosOtrasSalidas
 * and its products in ProductosOtrasEntradas, both tied to it by IdCentroCostos. The free
 * functions do the database work, mostly inside a transaction; the dialog calls them when a
 * template is chosen, a product quantity changes, the form is saved or a new run is given up. The
 * run must exist before the dialog is built, since the constructor loads the boxes and grids by
 * its id. Costs flow from the chosen product to its line, and on saving to the product's cost
 * price.
 */
#include "vendora/produccion/sub_dosificacion.h"

#include "vendora/produccion/costos_produccion.h"
#include "vendora/produccion/sub_producto_convertir.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDate>
#include <QLabel>
#include <QRadioButton>

using plataforma::Decimal;
using plataforma::Valor;

namespace vendora::produccion {

namespace {

plataforma::Conexión& ConexiónDosificación() { return *comun::ConexiónCompartida(); }
long long UsuarioDosificación() { return comun::VariablesVendora().IdUsuario.toLongLong(); }

// Material lines of the template for N units made, inserted in the open transaction.
void InsertarMateriales(const QString& corrida, const QString& plantilla, Decimal n) {
    // PorcentajeUnidad is multiplied as it stands, without dividing by 100: at 0.5 for each unit,
    // 30 units made take 15 of the material.
    plataforma::Registros r = ConexiónDosificación().Consultar(
        QStringLiteral("SELECT IdProducto, PorcentajeUnidad, PrecioCosto FROM PlantillaProduccionDetalleConsulta "
                       "WHERE IdEncabezado = ? ORDER BY Id"),
        {plantilla.toLongLong()});
    for (; !r.Fin(); r.MoverSiguiente()) {
        ConexiónDosificación().Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdCentroCostos, IdUsuario, IdEmpleado, IdProducto, "
                                    "Cantidad, PrecioUnidad) VALUES (?, ?, ?, ?, ?, ?)"),
                     {corrida, UsuarioDosificación(), UsuarioDosificación(), r.Campo(0).Entero(), r.Campo(1).Decimal() * n, r.Campo(2).Decimal()});
    }
}

}  // namespace

// The session's user fills both IdUsuario and IdAsesor, the latter being the box captioned
// "Responsable" in the dialog. The row is needed at once because the lines refer to its id.
QString CrearCorrida() {
    const Valor id = ConexiónDosificación().InsertarDevolviendoId(
        QStringLiteral("INSERT INTO ConvertirMateriaPrima (IdUsuario, IdAsesor) VALUES (?, ?)"), {UsuarioDosificación(), UsuarioDosificación()},
        QStringLiteral("Id"));
    return id.Texto();
}

bool LlenarDesdePlantilla(const QString& corrida, const QString& plantilla, Decimal cantidad) {
    if (cantidad <= Decimal()) return false;
    // Deleting the old lines and inserting the new ones go in one transaction, so that a failure
    // halfway does not leave a run with some of its lines.
    return plataforma::EnTransacción(ConexiónDosificación(), [&] {
        plataforma::Registros t = ConexiónDosificación().Consultar(
            QStringLiteral("SELECT Unidades_Producidos FROM ProduccionPlantillasConsulta WHERE Id = ?"),
            {plantilla.toLongLong()});
        // An unknown template counts as -1 units per batch.
        const Decimal unidades = t.Fin() ? Decimal::DesdeUnidades(-Decimal::Factor) : t.Campo(0).Decimal();
        // cantidad counts batches and n units: 3 batches of a template that yields 10 make n 30,
        // the figure used for materials and products alike.
        const Decimal n = unidades * cantidad;
        // The old lines go first; otherwise filling the run again would add a second set. Lines
        // typed by hand are replaced too.
        ConexiónDosificación().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE IdCentroCostos = ?"), {corrida});
        ConexiónDosificación().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasEntradas WHERE IdCentroCostos = ?"), {corrida});
        InsertarMateriales(corrida, plantilla, n);
        // swIngreso = 1 picks the template's rows that are products made. The LEFT JOIN keeps a
        // row whose product is not in Productos, with cost 0.
        plataforma::Registros p = ConexiónDosificación().Consultar(
            QStringLiteral("SELECT d.IdProducto, COALESCE(p.PrecioCosto, 0) FROM ProduccionPlantillaDetalle d "
                           "LEFT JOIN Productos p ON p.IdProducto = d.IdProducto "
                           "WHERE d.swIngreso = 1 AND d.IdEncabezado = ? ORDER BY d.Id"),
            {plantilla.toLongLong()});
        for (; !p.Fin(); p.MoverSiguiente()) {
            // Each product line takes the whole of n, not a share: two products in a run of 30
            // units get 30 each.
            ConexiónDosificación().Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdCentroCostos, IdUsuario, IdEmpleado, "
                                        "IdProducto, Cantidad, PrecioUnidad) VALUES (?, ?, ?, ?, ?, ?)"),
                         {corrida, UsuarioDosificación(), UsuarioDosificación(), p.Campo(0).Entero(), n, p.Campo(1).Decimal()});
        }
        // Cantidad keeps the number of batches asked for, not the units in n.
        ConexiónDosificación().Ejecutar(QStringLiteral("UPDATE ConvertirMateriaPrima SET Cantidad = ? WHERE Id = ?"),
                     {cantidad, corrida.toLongLong()});
        return true;
    });
}

// Rebuilds the material lines alone. Here cantidad is already in units made, unlike in
// LlenarDesdePlantilla, so the template's yield is not applied: 40 units at 0.5 each give 20.
// Edits made by hand to the materials are lost.
void RecalcularMateriales(const QString& corrida, const QString& plantilla, Decimal cantidad) {
    plataforma::EnTransacción(ConexiónDosificación(), [&] {
        ConexiónDosificación().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE IdCentroCostos = ?"), {corrida});
        InsertarMateriales(corrida, plantilla, cantidad);
    });
}

// Copies each made product's unit price from the run's lines into Productos. If a product is on
// two lines, priced 5 and 7, the one with the higher IdEntrada wins. The outer IN keeps products
// outside the run from being set to null by the empty subquery.
void ActualizarPreciosCostoProducción(const QString& corrida) {
    plataforma::EnTransacción(ConexiónDosificación(), [&] {
        ConexiónDosificación().Ejecutar(QStringLiteral("UPDATE Productos SET PrecioCosto = (SELECT e.PrecioUnidad FROM ProductosOtrasEntradas e "
                                    "WHERE e.IdProducto = Productos.IdProducto AND e.IdCentroCostos = ? "
                                    "ORDER BY e.IdEntrada DESC LIMIT 1) "
                                    "WHERE IdProducto IN (SELECT IdProducto FROM ProductosOtrasEntradas WHERE IdCentroCostos = ?)"),
                     {corrida, corrida});
    });
}

// Removes the run with its lines, the lines first so that none is left pointing to a missing run.
// IdCentroCostos is bound as text and Id as a number.
void BorrarCorrida(const QString& corrida) {
    plataforma::EnTransacción(ConexiónDosificación(), [&] {
        ConexiónDosificación().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE IdCentroCostos = ?"), {corrida});
        ConexiónDosificación().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasEntradas WHERE IdCentroCostos = ?"), {corrida});
        ConexiónDosificación().Ejecutar(QStringLiteral("DELETE FROM ConvertirMateriaPrima WHERE Id = ?"), {corrida.toLongLong()});
    });
}

namespace {

// A number as a grid field or an answer gives it: the workstation's decimal mark
// or a point; nothing for an empty or non-numeric text.
std::optional<Decimal> LeerTextoDosificación(const QString& t) {
    const QString s = t.trimmed();
    // Blank text is no value, which is not the same as a typed 0: CambioColumnaProductos ignores a
    // quantity that comes back empty.
    if (s.isEmpty()) return std::nullopt;
    return Decimal::Leer(comun::ConvertirPunto(s));
}

QLabel* RótuloDosificación(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    l->setStyleSheet(QStringLiteral("color:#37474F;background:transparent"));
    baseria::UbicarTwips(l, x, y, ancho, 240);
    return l;
}

// A section caption: a strip in the title colour across the form.
QLabel* Sección(QWidget* padre, const QString& texto, double y) {
    auto* l = new QLabel(QStringLiteral(" ") + texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    l->setStyleSheet(QStringLiteral("color:#FFFFFF;background:#455A64"));
    baseria::UbicarTwips(l, 240, y, 10520, 270);
    return l;
}

// The line grids: product (a list limited to sale products or to raw materials,
// which must be chosen from it), lot, expiry and quantity.
QString ColumnasLíneas(const char* título, const char* lista, int alineaciónFecha, int formatoCantidad) {
    // arg fills the lowest marker left: the pair of texts takes %1 and %2, then the alignment %3
    // and the format %4, so the order of the calls matters.
    return QStringLiteral("IdProducto|%1|6400|0|0|2|Productos|IdProducto,NombreProducto,PrecioVenta||1|0|0||%2=1;"
                          "Lote|Lote|1400|0|0|0||||0|0|0||;"
                          "FechaVencimiento|Fecha Vencimiento|1400|%3|26|0||||0|0|0||;"
                          "Cantidad|Cantidad|1200|1|%4|0||||0|0|0||;")
        .arg(QString::fromUtf8(título), QString::fromUtf8(lista))
        .arg(alineaciónFecha)
        .arg(formatoCantidad);
}

// A save that a grid or the header write refused (its message was shown).
struct EdiciónRechazadaDosificación {};

// The header boxes: index, column, caption, place (twips), kind.
enum ClaseCajaDosificación { kTextoDosificación, kListaDosificación, kOcultaDosificación };
// índice is the box's place in Txt, not its row in the table below. The rows use 0 to 20 once
// each; a gap would leave a null pointer in Txt, and a repeat would drop the first box from it.
struct CajaDosificación {
    int índice;
    const char* columna;
    const char* rótulo;
    ClaseCajaDosificación clase;
    double x, y, ancho;
};
// clang-format off
const CajaDosificación kCajasDosificación[] = {
    {0, "Fecha", "Fecha", kTextoDosificación, 240, 560, 1500},
    {5, "IdBodega", "Bodega", kListaDosificación, 1860, 560, 2800},
    {3, "NombreGeneral", "Receta", kTextoDosificación, 4780, 560, 1100},
    {20, "Lote", "Lote", kTextoDosificación, 6000, 560, 1500},
    {1, "IdAsesor", "Responsable", kListaDosificación, 7620, 560, 3140},
    {2, "Observación", "Descripción", kTextoDosificación, 240, 1260, 10520},
    {4, "Cantidad", "", kOcultaDosificación, 0, 0, 0},
    {6, "Color", "Color", kTextoDosificación, 240, 7230, 3200},
    {7, "Olor", "Olor", kTextoDosificación, 240, 7650, 3200},
    {8, "Sabor", "Sabor", kTextoDosificación, 240, 8070, 3200},
    {9, "Textura", "Textura", kTextoDosificación, 240, 8490, 3200},
    {10, "CumpleColor", "", kOcultaDosificación, 0, 0, 0},
    {11, "CumpreOlor", "", kOcultaDosificación, 0, 0, 0},
    {12, "CumpleSabor", "", kOcultaDosificación, 0, 0, 0},
    {13, "CumpleTextura", "", kOcultaDosificación, 0, 0, 0},
    {19, "SwLiberar", "", kOcultaDosificación, 0, 0, 0},
    {18, "AccionCorrectiva", "Acción correctiva", kTextoDosificación, 7420, 7230, 3340},
    {14, "IdResponsablePesaje", "Responsable pesaje", kListaDosificación, 240, 9420, 5140},
    {15, "IdResponsableEmpaque", "Responsable del empaque", kListaDosificación, 5620, 9420, 5140},
    {16, "IdResponsableLiberado", "Librerado por:", kListaDosificación, 240, 10080, 5140},
    {17, "IdResponsableRevisado", "Revisado por:", kListaDosificación, 5620, 10080, 5140},
};
// clang-format on
// The option pairs: caption and the hidden box each writes into.
const char* const kTítulosPares[5] = {"Cumple color", "Cumple olor", "Cumple sabor", "Cumple Textura",
                                      "¿Liberar el producto?"};
const int kCajasPares[5] = {10, 11, 12, 13, 19};

}  // namespace

// Builds the form in an order that matters: the boxes, then the grids, then the option pairs, and
// only then the stored values, which need all of them in place. nueva_ records whether the run was
// created for this dialog, which decides if leaving deletes it.
SubDosificacion::SubDosificacion(const QString& corrida, bool nueva, QWidget* padre)
    : SubFormulario(padre), corrida_(corrida), nueva_(nueva) {
    setWindowTitle(QStringLiteral("Dosificación"));
    FijarTamañoTwips(11000, 10900);
    FijarFondo(QColor(0xF4, 0xF6, 0xF8));
    CrearMarco();
    CrearBarrT(QStringLiteral("DOSIFICACIÓN DE PRODUCCIÓN"),
               QStringLiteral("0|0|0|0;Salir|Grabar los cambios y salir|Agregar detalle de la compra|"
                              "Borrar detalle de la compra;|||"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar, baseria::IconoBarra::Agregar,
                baseria::IconoBarra::Borrar});

    Txt.assign(21, nullptr);
    for (const CajaDosificación& k : kCajasDosificación) {
        auto* t = new telarin::TextBox(this);
        t->setObjectName(QStringLiteral("Txt%1").arg(k.índice));
        t->setDataField(QString::fromUtf8(k.columna));
        Txt[std::size_t(k.índice)] = t;
        // Hidden boxes take no caption or place, but they exist so that their columns load and
        // save with the rest.
        if (k.clase == kOcultaDosificación) {
            t->hide();
            continue;
        }
        // The four analysis boxes, 6 to 9, have their caption at the left: "Color" gives 900 twips
        // of its 3200 to the caption and 2300 to the box. The other visible boxes have it above,
        // with the box 250 lower.
        const bool análisis = k.índice >= 6 && k.índice <= 9;
        if (análisis) {
            RótuloDosificación(this, QString::fromUtf8(k.rótulo), k.x, k.y + 45, 900);
            baseria::UbicarTwips(t, k.x + 900, k.y, k.ancho - 900, 330);
        } else {
            RótuloDosificación(this, QString::fromUtf8(k.rótulo), k.x, k.y, k.ancho);
            baseria::UbicarTwips(t, k.x, k.y + 250, k.ancho, 330);
        }
        if (k.clase == kListaDosificación) {
            t->setApariencia(telarin::TextBox::ComboBox);
            t->setValidarLista(1);
            if (k.índice == 5) {
                t->setRowSource(QStringLiteral("PuntoVentaSalones"));
                t->setListField(QStringLiteral("Id,NombreSalon"));
                t->setFiltroCombo(QStringLiteral("SwBodega=1"));
            } else {
                t->setRowSource(QStringLiteral("Empleados"));
                t->setListField(QStringLiteral("IdEmpleado,NombreEmpleado"));
            }
        }
    }
    Txt[0]->setFormatoTexto(26);
    Txt[0]->setLocked(true);
    Txt[18]->setMultiLine(true);
    // The loop gave this box one line's height, 330; several lines need more, so it is placed
    // again at the same corner with 1340.
    baseria::UbicarTwips(Txt[18], 7420, 7480, 3340, 1340);
    connect(Txt[3], &telarin::TextBox::CambioValor, this, [this](const Valor&) { ElegirPlantilla(); });

    Sección(this, QStringLiteral("Materiales utilizados"), 1960);
    MsMateriales = new telarin::GridEditable(this);
    MsMateriales->setObjectName(QStringLiteral("MsMateriales"));
    MsMateriales->setConexionTabla(QStringLiteral("ProductosOtrasSalidas"));
    MsMateriales->setCampoPrincipal(QStringLiteral("IdSalida"));
    MsMateriales->setNuevo_Ultimo(1);
    MsMateriales->GuardarPropiedades(ColumnasLíneas("Materia prima procesada", "ListaInsumos", 0, 3));
    baseria::UbicarTwips(MsMateriales, 240, 2230, 10520, 2250);
    Sección(this, QStringLiteral("Productos generados"), 4600);
    MsProductos = new telarin::GridEditable(this);
    MsProductos->setObjectName(QStringLiteral("MsProductos"));
    MsProductos->setConexionTabla(QStringLiteral("ProductosOtrasEntradas"));
    MsProductos->setCampoPrincipal(QStringLiteral("IdEntrada"));
    MsProductos->setNuevo_Ultimo(1);
    MsProductos->GuardarPropiedades(ColumnasLíneas("Descripción", "ListaVentas", 2, 2));
    baseria::UbicarTwips(MsProductos, 240, 4870, 10520, 1950);
    for (telarin::GridEditable* g : {MsMateriales, MsProductos})
        connect(g, &telarin::GridEditable::NuevoRegistro, this, [this, g] { NuevaLínea(g); });
    connect(MsProductos, &telarin::GridEditable::CambioColumna, this,
            [this](int, int columna, const QString& datos) { CambioColumnaProductos(columna, datos); });
    connect(MsMateriales, &telarin::GridEditable::CambioColumna, this,
            [this](int, int columna, const QString& datos) { CambioColumnaMateriales(columna, datos); });
    // The active-grid marker follows the grid that last received the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        // A null widget means the focus left the program. Then, and when a widget outside both
        // grids takes it, the marker stays, so that the bar's add and delete still know which grid
        // was in use.
        if (!ahora) return;
        if (MsMateriales->isAncestorOf(ahora)) activa_ = QStringLiteral("0");
        else if (MsProductos->isAncestorOf(ahora)) activa_ = QStringLiteral("1");
    });

    Sección(this, QStringLiteral("Analisis final"), 6940);
    for (int i = 0; i < 5; ++i) {
        // Rows 420 apart match the analysis boxes: pairs 0 to 3 fall at 7230, 7650, 8070 and 8490,
        // beside boxes 6 to 9. The fifth, at 8910, has its caption at the left margin.
        const double y = 7230 + i * 420;
        RótuloDosificación(this, QString::fromUtf8(kTítulosPares[i]), i == 4 ? 240 : 3560, y + 45, i == 4 ? 3200 : 1900);
        // All ten buttons share the form as parent, where Qt would treat them as one exclusive
        // set; a group for each pair lets the five answers stand apart.
        auto* grupo = new QButtonGroup(this);
        for (int k = 0; k < 2; ++k) {
            auto* o = new QRadioButton(k == 0 ? QStringLiteral("NO") : QStringLiteral("SI"), this);
            o->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
            // The style draws the indicator: a style sheet here would leave the
            // unchecked circle invisible on the form's background.
            QPalette paleta = o->palette();
            paleta.setColor(QPalette::WindowText, QColor(0x37, 0x47, 0x4F));
            o->setPalette(paleta);
            baseria::UbicarTwips(o, 5520 + k * 800, y, 760, 330);
            grupo->addButton(o, k);
            Opciones[i][k] = o;
            // Button k writes k into its hidden box, so that the save stores it.
            const int caja = kCajasPares[i];
            // clicked comes from the user and not from setChecked, so MostrarPares does not write
            // to the boxes: a null answer shows NO but stays null until a button is pressed.
            connect(o, &QRadioButton::clicked, this, [this, caja, k] { Txt[std::size_t(caja)]->setText(Valor(k)); });
        }
    }

    // The hidden boxes must have their stored values before MostrarPares reads them.
    baseria::LlenarCampos(*this, QStringLiteral("ConvertirMateriaPrima"), QStringLiteral("Id"), corrida_);
    MostrarPares();
    baseria::OrganizarSubFormulario(*this);
    CargarGrillas();
}

// Each pair shows the button whose index is the stored value of its hidden box.
void SubDosificacion::MostrarPares() {
    for (int i = 0; i < 5; ++i) {
        const Valor v = Txt[std::size_t(kCajasPares[i])]->Text();
        // Only the text "1" shows SI; null, "0" and anything else show NO.
        const bool sí = !v.EsNulo() && v.TextoInvariante().trimmed() == QLatin1String("1");
        Opciones[i][sí ? 1 : 0]->setChecked(true);
    }
}

// Turns the active-grid marker into its grid. Another marker gives null, which NuevaLínea and the
// delete command accept by doing nothing.
telarin::GridEditable* SubDosificacion::GrillaDe(const QString& marcador) const {
    if (marcador == QStringLiteral("0")) return MsMateriales;
    if (marcador == QStringLiteral("1")) return MsProductos;
    return nullptr;
}

void SubDosificacion::CargarGrillas() {
    MsMateriales->LlenarGrid(QStringLiteral("SELECT * FROM ProductosOtrasSalidas WHERE IdCentroCostos = ? ORDER BY IdSalida"),
                             {corrida_});
    MsProductos->LlenarGrid(QStringLiteral("SELECT * FROM ProductosOtrasEntradas WHERE IdCentroCostos = ? ORDER BY IdEntrada"),
                            {corrida_});
}

// A product chosen on a line made: the cost of one unit from its components goes
// into the line's unit price. The
// quantity of a line made, with a template set: the materials may follow.
void SubDosificacion::CambioColumnaProductos(int columna, const QString& datos) {
    // Columns count from 0 in the order of ColumnasLíneas: 0 is the product and 3 the quantity.
    if (columna == 0) {
        // Only the part before the first bar is read as the id, so "15|Pan" gives 15.
        const long long producto = datos.section(u'|', 0, 0).trimmed().toLongLong();
        // A cost that cannot be read leaves the line's price as it is: never 0.
        try {
            MsProductos->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(CostoUnidadProducida(producto)));
        } catch (const std::exception& e) {
            plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico);
        }
        return;
    }
    if (columna != 3) return;
    const QString plantilla = Txt[3]->Text().Texto().trimmed();
    if (LeerTextoDosificación(plantilla).value_or(Decimal()) <= Decimal()) return;
    const std::optional<Decimal> q = LeerTextoDosificación(datos);
    if (!q) return;
    if (plataforma::MsgBox(QStringLiteral("Desea actualizar la cantidad de productos utilizados"), plataforma::SíNo) !=
        plataforma::Sí)
        return;
    try {
        if (!MsProductos->GrabarRegistros()) return;  // the new quantity is written before the materials follow it
        // The line's quantity goes in as units made. The present material lines are replaced,
        // which is why the user is asked first.
        RecalcularMateriales(corrida_, plantilla, *q);
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico);
    }
    // This runs after a caught error as well, so the grid shows the lines the table really holds.
    MsMateriales->LlenarGrid(QStringLiteral("SELECT * FROM ProductosOtrasSalidas WHERE IdCentroCostos = ? ORDER BY IdSalida"),
                             {corrida_});
}

// A material chosen on a line: its current cost goes into the line's purchase price.
void SubDosificacion::CambioColumnaMateriales(int columna, const QString& datos) {
    if (columna != 0) return;
    const long long producto = datos.section(u'|', 0, 0).trimmed().toLongLong();
    try {
        MsMateriales->Save_Fields(QStringLiteral("PrecioCompra"), Valor(CostoMaterial(producto)));
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico);
    }
}

void SubDosificacion::NuevaLínea(telarin::GridEditable* g) {
    if (!g) return;
    try {
        // A table name cannot be bound, so it is put in by arg from two fixed names. The row
        // starts with the run and the user alone; the product and the rest come through the grid.
        ConexiónDosificación().Ejecutar(QStringLiteral("INSERT INTO %1 (IdCentroCostos, IdUsuario, IdEmpleado) VALUES (?, ?, ?)")
                         .arg(g == MsMateriales ? QStringLiteral("ProductosOtrasSalidas") : QStringLiteral("ProductosOtrasEntradas")),
                     {corrida_, UsuarioDosificación(), UsuarioDosificación()});
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico);
        return;
    }
    g->RefrescarFila(g->CantidadRegistros(), -1);
}

void SubDosificacion::ElegirPlantilla() {
    const std::optional<QString> r =
        plataforma::InputBox(QStringLiteral("Ingrese la cantidad que desea fabricar"), QStringLiteral("Cantidad"),
                             QStringLiteral("1"));
    // Cancelling and an unreadable amount both become 0, and the next check then leaves the run's
    // lines as they were.
    const Decimal q = r ? plataforma::LeerImporteTecleado(*r).value_or(Decimal()) : Decimal();
    if (q <= Decimal()) return;
    const QString plantilla = Txt[3]->Text().Texto().trimmed();
    try {
        ConexiónDosificación().Ejecutar(QStringLiteral("UPDATE ConvertirMateriaPrima SET NombreGeneral = ? WHERE Id = ?"),
                     {plantilla, corrida_.toLongLong()});
        LlenarDesdePlantilla(corrida_, plantilla, q);
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico);
    }
    // Keeps the hidden Cantidad box in step with the number of batches, not the units made.
    Txt[4]->setText(Valor(q));
    CargarGrillas();
}

// The grids' pending lines and the changed header boxes in one transaction,
// then the cost price of the products made.
bool SubDosificacion::Grabar() {
    try {
        plataforma::EnTransacción(ConexiónDosificación(), [&] {
            // Throwing, rather than returning false, takes the refusal out through EnTransacción,
            // so the transaction does not end as a success. If the materials are refused, the
            // products are not tried.
            if (!MsMateriales->GrabarRegistros() || !MsProductos->GrabarRegistros()) throw EdiciónRechazadaDosificación{};
            if (baseria::GrabarDatosSubFormulario(*this, QStringLiteral("ConvertirMateriaPrima"), QStringLiteral("Id"),
                                                  corrida_) != 0)
                throw EdiciónRechazadaDosificación{};
        });
        // This comes after the lines are saved because it reads their prices from the table, not
        // from the grid.
        ActualizarPreciosCostoProducción(corrida_);
        return true;
    } catch (const EdiciónRechazadaDosificación&) {
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico);
    }
    return false;
}

void SubDosificacion::Operación(int botón) {
    try {
        switch (botón) {
        case 0:
            if (plataforma::MsgBox(QStringLiteral("Desea salir sin grabar el registro?"), plataforma::SíNo,
                                   QStringLiteral("Cancelar")) != plataforma::Sí)
                return;
            // A new run was inserted before the dialog opened, so giving it up must delete it; a
            // run opened for editing stays. If the deletion throws, reject is skipped and the
            // dialog remains open.
            if (nueva_) BorrarCorrida(corrida_);
            reject();
            return;
        case 1:
            if (Grabar()) accept();
            return;
        case 2: NuevaLínea(GrillaDe(activa_)); return;
        case 3: {
            telarin::GridEditable* g = GrillaDe(activa_);
            // The focus leaves the grid before the deletion. The form itself belongs to neither
            // grid, so activa_ does not change.
            setFocus();
            if (g) g->BorrarRegistro();
            return;
        }
        default: return;
        }
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico);
    }
}

// The run is inserted first because the dialog loads everything by id; the true marks it as new,
// so that leaving without saving deletes it.
QString SubDosificacion::Nuevo() {
    const QString id = CrearCorrida();
    SubDosificacion d(id, true);
    baseria::MostrarModal(d);
    return id;
}

QString SubDosificacion::Modificar(const QString& idRegistroAux) {
    SubDosificacion d(idRegistroAux, false);
    baseria::MostrarModal(d);
    return idRegistroAux;
}

void RegistrarAbridoresProducción() {
    RegistrarAbridoresConversión();
    baseria::RegistrarAbridor(QStringLiteral("SubDosificacion"), [](const QStringList& a) {
        // "Modificar" edits the run whose id is the second argument; any other first argument, or
        // none, starts a new run.
        if (a.value(0) == QStringLiteral("Modificar")) return SubDosificacion::Modificar(a.value(1));
        return SubDosificacion::Nuevo();
    });
}

}  // namespace vendora::produccion
