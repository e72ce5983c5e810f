/*
 * Carries a product record through its whole editing life: inserting the row, loading its grids
 * and pictures, keeping the group lists in step, checking before the save and undoing on leaving.
 * AbrirProducto inserts a new row first and hands its id to AbrirRegistro, which fills the
 * registered grids and then takes a snapshot of the stored pictures. Box changes reach Cadena,
 * which narrows the lists and copies a chosen group into the account, or splits a typed account
 * back into its groups. The checks and the picture save refuse by throwing, while ExtrasCambiaron
 * and DescartarExtras work against the snapshot. Grids must be registered before the opening,
 * since loading, checking and deleting walk grids_.
 */
#include "baseria/productos/editor_producto.h"

#include "baseria/documentos/contabilidad.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/imagenes_bd/almacen_imagenes.h"
#include "telarin/imagenes_bd/imagenes_arreglo.h"
#include "telarin/imagenes_bd/item_imagen.h"
#include "telarin/textbox/orden_lista.h"
#include "telarin/textbox/textbox.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <optional>

namespace baseria::productos {

editores::CajaDocumento CajaProducto(const char* campo, const char* rótulo, int página, double x, double y, double ancho,
                                     short formato, int apariencia, const char* origen, const char* campos) {
    editores::CajaDocumento k;
    k.campo = QString::fromUtf8(campo);
    k.rótulo = QString::fromUtf8(rótulo);
    k.página = página;
    k.x = x, k.y = y, k.ancho = ancho, k.formato = formato, k.apariencia = apariencia;
    k.origen = QString::fromUtf8(origen);
    k.campos = QString::fromUtf8(campos);
    return k;
}

using plataforma::Decimal;
using plataforma::Valor;
using plataforma::Valores;

namespace {

// Keeps what stands before the first "|", trimmed: "12|Bebidas" gives "12", and a text without a
// bar comes back whole.
QString Campo0(const Valor& v) { return v.TextoInvariante().section(u'|', 0, 0).trimmed(); }

// A chart-of-accounts key as it may enter a list filter: digits only, "0" otherwise.
QString Dígitos(const QString& s) {
    const QString t = s.trimmed();
    if (t.isEmpty()) return QStringLiteral("0");
    for (QChar ch : t)
        if (!ch.isDigit()) return QStringLiteral("0");
    return t;
}

// A group list's condition, its keys bound to its "?".
struct FiltroGrupos {
    QString condición;
    Valores valores;
};

FiltroGrupos Filtro1(const QString& clasificación) {
    return {QStringLiteral("grupo1 = ?"), {Valor(Dígitos(clasificación))}};
}

// Only the last two digits of the category are bound, so the key "1435" looks for grupo02 "35". An
// unset or non-numeric key binds "0".
FiltroGrupos Filtro2(const QString& clasificación, const QString& categoría) {
    return {QStringLiteral("grupo01 = ? AND grupo02 = ?"),
            {Valor(Dígitos(clasificación)), Valor(Dígitos(categoría).right(2))}};
}

// The third value is appended after the two of Filtro2, in the order of the "?" marks; a condition
// added here needs its value pushed in the same place.
FiltroGrupos Filtro3(const QString& clasificación, const QString& categoría, const QString& subCategoría) {
    FiltroGrupos f = Filtro2(clasificación, categoría);
    f.condición += QStringLiteral(" AND grupo03 = ?");
    f.valores.push_back(Valor(Dígitos(subCategoría).right(2)));
    return f;
}

// The condition and its values are always set as a pair, because the number of "?" changes: the
// auxiliary list goes from two values with Filtro2 to three with Filtro3.
void Filtrar(telarin::TextBox* caja, const FiltroGrupos& f) {
    caja->setFiltroCombo(f.condición);
    telarin::FijarValoresFiltroCombo(*caja, f.valores);
}

// A broken rule travels as the same exception type as a failed query, so callers handle both on
// one path. Since it does not return, the first rule broken ends the checks.
[[noreturn]] void Rechazar(const QString& mensaje) {
    throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, mensaje);
}

}  // namespace

// The extra condition goes in parentheses so that an OR inside it cannot reach the rows of other
// products. Table, column and condition are spliced into the SQL as text and must come from the
// editor's own definitions; only the product id is bound.
QString GridProducto::consulta() const {
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabla, columnaProducto);
    if (!condición.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(condición);
    return sql + QStringLiteral(" ORDER BY ") + clave;
}

EditorProducto::EditorProducto(editores::DescripciónEditor descripción, RolesProducto roles, QWidget* padre)
    : MarcoDocumento(std::move(descripción), padre), roles_(roles) {}

// Works on a copy and does not trim: "A'12" becomes "A-12", but surrounding spaces stay.
// RevisarAntesDeGrabar trims before calling it.
QString EditorProducto::NormalizarCódigo(const QString& código) {
    QString c = código;
    return c.replace(u'\'', u'-');
}

QString EditorProducto::SiguienteCódigoLibre(plataforma::Conexión& c) {
    constexpr int kLargoCódigoBarras = 8;
    auto númeroDe = [](const QString& código) -> std::optional<long long> {
        const QString t = código.trimmed();
        // At most seven characters get past this test, so the conversion to a number below cannot
        // overflow.
        if (t.isEmpty() || t.size() >= kLargoCódigoBarras) return std::nullopt;
        for (QChar ch : t)
            if (ch < u'0' || ch > u'9') return std::nullopt;
        return t.toLongLong();
    };
    long long mayor = 0;
    QSet<QString> usados;
    const plataforma::Registros r =
        c.Consultar(QStringLiteral("SELECT CódigoProducto FROM Productos WHERE CódigoProducto IS NOT NULL"), {});
    for (const auto& f : r.Filas()) {
        const QString código = f[0].Texto().trimmed();
        usados.insert(código);
        // Codes with letters stay in the used set but do not raise the maximum: from "0007", "12",
        // "A5" and "77012345" the highest is 12 and the proposal is "0013".
        if (const auto n = númeroDe(código)) mayor = std::max(mayor, *n);
    }
    // The next number; past a bar code that happens to be it.
    QString propuesto;
    // The padding sets a minimum width and never cuts. A collision can arise only once the number
    // reaches eight digits: after "9999999" comes "10000000", which may already be a bar code, and
    // the loop then tries "10000001".
    do propuesto = QString::number(++mayor).rightJustified(4, u'0');
    while (usados.contains(propuesto));
    return propuesto;
}

long long EditorProducto::CrearProducto(unsigned char parámetro) {
    // The parameter indexes this table, so the range check must stay ahead of the lookup, and a
    // new list needs both changed. The column name spliced into the INSERT comes from here and not
    // from the caller's text.
    static const char* const kListas[] = {"ListaVentas", "ListaInsumos", "ListaCompras"};
    if (parámetro > 2) {
        // Any other list would leave the product in none; nothing is created.
        plataforma::MsgBox(QStringLiteral("No se puede crear el producto: la lista indicada no existe"), plataforma::Crítico,
                           QStringLiteral("PROPIEDADES DEL PRODUCTO"));
        return 0;
    }
    try {
        return comun::ConexiónCompartida()
            ->InsertarDevolviendoId(QStringLiteral("INSERT INTO Productos (IdUsuario, %1) VALUES (?, 1)")
                                        .arg(QString::fromUtf8(kListas[parámetro])),
                                    {comun::VariablesBaseria().IdUsuario.toLongLong()}, QStringLiteral("IdProducto"))
            .Entero();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("PROPIEDADES DEL PRODUCTO"));
        return 0;
    }
}

// Registers the grid for loading, checks and deletion, and tells the frame which rows belong to
// the document. The condition given to the frame must select the same rows as consulta, or
// discarding would cover a different set from the one the user edited.
GridProducto& EditorProducto::AgregarGrid(GridProducto g) {
    g.grid->setConexionTabla(g.tabla);
    g.grid->setNuevo_Ultimo(1);
    // Its rows are written as they are edited: discarding undoes this opening's own writes of them.
    QString condición = g.columnaProducto + QStringLiteral(" = ?");
    if (!g.condición.isEmpty()) condición += QStringLiteral(" AND (%1)").arg(g.condición);
    AgregarFilasDocumento({g.tabla, condición});
    // Everything that reads g has to come before this move. Each grid lives in its own allocation,
    // so the pointer caught by the lambda and the reference returned stay valid when later grids
    // make the vector grow.
    grids_.push_back(std::make_unique<GridProducto>(std::move(g)));
    GridProducto* p = grids_.back().get();
    QObject::connect(p->grid, &telarin::GridEditable::NuevoRegistro, this,
                     [this, p] { AnotarEscrituras([this, p] { NuevaFila(*p); }); });
    return *p;
}

// With nuevo 1 the id received is ignored and replaced by that of the inserted row. A failed
// insert returns before any opening, so the caller must not show the editor on false.
bool EditorProducto::AbrirProducto(const QString& id, unsigned char nuevo, unsigned char parámetro) {
    QString producto = id.trimmed();
    if (nuevo == 1) {
        const long long creado = CrearProducto(parámetro);
        if (creado <= 0) return false;
        producto = QString::number(creado);
    }
    AbrirRegistro(producto, nuevo, 0);
    return true;
}

void EditorProducto::AbrirRegistro(const QString& id, unsigned char nuevo, unsigned char bloquear) {
    const QString producto = id.trimmed();
    // The frame opens first because the steps below ask it for the record id and the read-only
    // state. Values of nuevo other than 1 are passed on as 0.
    Abrir(producto, nuevo == 1 ? 1 : 0, bloquear);
    // The snapshot is emptied before loading, so that one left by an earlier opening is not
    // compared with this record if a read below fails.
    fotosAntes_ = {};
    try {
        auto c = comun::ConexiónCompartida();
        for (const auto& g : grids_) {
            g->grid->LlenarGrid(g->consulta(), {producto.toLongLong()});
            if (SoloLectura()) g->grid->setLockGrid(1);
        }
        if (Img) {
            // The store is made ready here, outside any transaction; without it
            // the pictures page stays empty and nothing else is held up.
            tablaFotos_ = telarin::TablaImagenes();
            Img->CargarDatos(producto);
            Img->BloquearImagen(SoloLectura() ? 1 : 0);
            // Taken at the end of the opening, before the user can edit: this is the baseline for
            // detecting picture changes and for putting the pictures back. It needs tablaFotos_
            // already set, since LeerFotos returns nothing without a table.
            fotosAntes_ = LeerFotos(*c);
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        // A failed read shows its message but does not close the editor, and the grids or pictures
        // after the failure stay unloaded.
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
    }
}

// Creating the series here is what switches on the picture steps of the other methods, which test
// Img.
void EditorProducto::PáginaImágenes(QWidget* página, const QString& título, const QString& nombreImagen,
                                    const QString& formulario) {
    Img = new telarin::ImagenesArreglo(página);
    Img->Configurar(nombreImagen, formulario, 1, título);
    Img->setFocusPolicy(Qt::ClickFocus);
    // The margin is 120 twips on each side, so 240 come off both dimensions: a page 6000 twips
    // wide gives a series 5760 wide. The page needs its final size before this call.
    UbicarTwips(Img, 120, 120, TwX(página->width()) - 240, TwY(página->height()) - 240);
}

QString EditorProducto::TablaFotos() const { return tablaFotos_; }

// Copies every column by position together with the column names, so that DescartarExtras can
// insert the rows again. The order by Id lets two snapshots be compared row by row. Img is used
// without a test because the table name is set only when a series exists.
EditorProducto::Instantánea EditorProducto::LeerFotos(plataforma::Conexión& c) const {
    Instantánea s;
    const QString T = TablaFotos();
    if (T.isEmpty()) return s;
    const plataforma::Registros r =
        c.Consultar(QStringLiteral("SELECT * FROM %1 WHERE IdFiltro = ? AND NombreImagen = ? ORDER BY Id").arg(T),
                    {IdRegistro().trimmed(), Img->NombreImagen()});
    s.campos = r.NombresCampos();
    for (const auto& f : r.Filas()) {
        Valores fila;
        for (int i = 0; i < r.CantidadCampos(); ++i) fila.push_back(f[std::size_t(i)]);
        s.filas.push_back(std::move(fila));
    }
    return s;
}

void EditorProducto::NuevaFila(GridProducto& g) {
    // A call made outside a recorded write starts again inside AnotarEscrituras, so that
    // discarding can undo the insert. The handler connected in AgregarGrid is already inside one
    // and goes straight on.
    if (!Anotando()) return AnotarEscrituras([&] { NuevaFila(g); });
    if (SoloLectura() || Cerrada()) return;
    // The row being edited is stored before another is added; if it is refused, no new row is
    // inserted.
    if (!g.grid->GrabarRegistros()) return;
    try {
        comun::ConexiónCompartida()->InsertarDevolviendoId(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(g.tabla, g.columnaProducto), {IdRegistro().toLongLong()},
            g.clave);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    g.grid->RefrescarFila(g.grid->CantidadRegistros(), -1);
}

void EditorProducto::BorrarFila(GridProducto& g) {
    // Recorded in the same way as NuevaFila, so a deleted row can come back when the changes are
    // discarded.
    if (!Anotando()) return AnotarEscrituras([&] { BorrarFila(g); });
    if (SoloLectura() || g.grid->CantidadRegistros() == 0) return;
    g.grid->BorrarRegistro();
}

void EditorProducto::EscribirExtras(plataforma::Conexión& c) {
    (void)c;
    // Last of the save, so that a picture the store refuses undoes the whole save.
    if (Img && !Img->GrabarImagenes()) Rechazar(QStringLiteral("No se pudieron grabar las imágenes del producto"));
}

void EditorProducto::BorrarExtras(plataforma::Conexión& c) {
    const QString T = TablaFotos();
    if (!T.isEmpty()) {
        // The pictures stored for the product in this opening, and their copies.
        QStringList copias;
        // The paths of the copies are built from the row ids, so they must be collected before the
        // DELETE removes those rows.
        for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT Id FROM %1 WHERE IdFiltro = ? AND NombreImagen = ?").arg(T),
                                                   {IdRegistro().trimmed(), Img->NombreImagen()});
             !r.Fin(); r.MoverSiguiente())
            copias << telarin::RutaCopia(Img->NombreImagen(), r.Campo(0).TextoInvariante(), QStringLiteral(".bmp"));
        c.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE IdFiltro = ? AND NombreImagen = ?").arg(T),
                   {IdRegistro().trimmed(), Img->NombreImagen()});
        // The files go after the rows: a DELETE that throws leaves them untouched. Each copy has a
        // companion ending in ".sello" that goes with it. The result of the removal is ignored, so
        // a copy that was never made does no harm.
        for (const QString& copia : copias)
            if (!copia.isEmpty()) QFile::remove(copia + QStringLiteral(".sello")), QFile::remove(copia);
    }
    for (const auto& g : grids_) {
        // Pending edits are dropped first, because they would refer to rows that the DELETE is
        // about to remove.
        if (g->grid->Registros()) g->grid->Registros()->CancelarCambios();
        QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(g->tabla, g->columnaProducto);
        if (!g->condición.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(g->condición);
        c.Ejecutar(sql, {IdRegistro().toLongLong()});
    }
    // Components of another Tipo are never created by this editor, yet a new
    // product leaves no row behind.
    if (componentesProducto) c.Ejecutar(QStringLiteral("DELETE FROM ProductoDetalle WHERE IdProductoDetalle = ?"), {IdRegistro().toLongLong()});
}

// Looks first at edits still held by the picture items, then at the store, since pictures already
// written in this opening no longer show as pending.
bool EditorProducto::ExtrasCambiaron(plataforma::Conexión& c) const {
    if (Img) {
        for (int k = 0; k < Img->CantidadItems(); ++k)
            if (Img->Item(k)->ValirdarCambios() == 1) return true;
        const Instantánea ahora = LeerFotos(c);
        // Equal sizes are also what makes it valid to index both snapshots with the same f below.
        if (ahora.filas.size() != fotosAntes_.filas.size()) return true;
        // Id shows a row replaced by another and Versión one rewritten in place: ids 3 and 4 that
        // are now 3 and 5 count as a change. A column the table lacks gives -1 and is skipped.
        const int id = int(ahora.campos.indexOf(QStringLiteral("Id"))), versión = int(ahora.campos.indexOf(QStringLiteral("Versión")));
        for (std::size_t f = 0; f < ahora.filas.size(); ++f)
            for (int k : {id, versión})
                if (k >= 0 && ahora.filas[f][std::size_t(k)].TextoInvariante() != fotosAntes_.filas[f][std::size_t(k)].TextoInvariante())
                    return true;
    }
    return false;
}

void EditorProducto::DescartarExtras(plataforma::Conexión& c) {
    const QString T = TablaFotos();
    if (!T.isEmpty() && ExtrasCambiaron(c)) {
        // The pictures go back to what the opening found (rows added since go away).
        c.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE IdFiltro = ? AND NombreImagen = ?").arg(T),
                   {IdRegistro().trimmed(), Img->NombreImagen()});
        QStringList marcas;
        for (int k = 0; k < fotosAntes_.campos.size(); ++k) marcas << QStringLiteral("?");
        // Columns are named from the snapshot, one "?" for each, so every stored value returns to
        // its own column, Id and Versión included. With no earlier pictures the loop below runs
        // zero times and the series ends up empty.
        const QString insertar = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(T, fotosAntes_.campos.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        for (const Valores& fila : fotosAntes_.filas) c.Ejecutar(insertar, fila);
    }
}

// Runs from cheap box checks to queries and stops at the first refusal. The grids are written
// first because the later checks count rows in the database and would miss an edit still open in a
// grid.
void EditorProducto::RevisarAntesDeGrabar(plataforma::Conexión& c) {
    for (const auto& g : grids_)
        if (!g->grid->GrabarRegistros()) Rechazar(QStringLiteral("No se pudo grabar la fila en edición"));
    const editores::DescripciónEditor& d = Descripción();
    for (int i : cajasNoNegativas) {
        const Valor v = Txt[std::size_t(i)]->Text();
        // An empty amount is allowed; only a value that is present is checked.
        if (v.EsNulo() || v.EsVacío()) continue;
        const QString rótulo = d.cajas[std::size_t(i)].rótulo;
        // Text that does not parse after ConvertirPunto is refused here, so "abc" is reported as
        // not being a number instead of being judged by its sign.
        if (v.tipo() == Valor::Tipo::Texto && !v.Texto().trimmed().isEmpty() &&
            !Decimal::Leer(comun::ConvertirPunto(v.Texto().trimmed())))
            Rechazar(QStringLiteral("El valor de \"%1\" no es un número").arg(rótulo));
        if (v.Decimal() < Decimal()) Rechazar(QStringLiteral("El valor de \"%1\" no puede ser negativo").arg(rótulo));
    }
    const long long id = IdRegistro().toLongLong();
    for (const auto& g : grids_) {
        // Without columns the condition would be "AND ()", which is not valid SQL. Two columns A
        // and B give "A < 0 OR B < 0", and a null passes because comparing it with 0 is not true.
        if (g->noNegativas.isEmpty()) continue;
        QStringList negativas;
        for (const QString& col : g->noNegativas) negativas << col + QStringLiteral(" < 0");
        plataforma::Registros n = c.Consultar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND (%3)")
                                                  .arg(g->tabla, g->columnaProducto, negativas.join(QStringLiteral(" OR "))),
                                              {id});
        if (!n.Fin() && n.Campo(0).Entero() > 0)
            Rechazar(QStringLiteral("Los precios, descuentos y cantidades de las listas no pueden ser negativos"));
    }
    // An editor on a record that is not a product ends here, so it skips the check of the code at
    // the end as well as those of the components.
    if (!componentesProducto) return;
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT COUNT(*) FROM ProductoDetalle WHERE IdProductoDetalle = ? AND Tipo = 0 AND "
                       "(Cantidad < 0 OR Porcentaje < 0 OR PorcentajePrecio < 0)"),
        {id});
    if (!r.Fin() && r.Campo(0).Entero() > 0)
        Rechazar(QStringLiteral("Las cantidades y porcentajes de los componentes no pueden ser negativos"));
    // Repeats over the stored rows the test that CambioColumna makes while editing, and does so
    // for components of any Tipo.
    r = c.Consultar(QStringLiteral("SELECT COUNT(*) FROM ProductoDetalle WHERE IdProductoDetalle = ? AND IdProducto = ?"),
                    {id, id});
    if (!r.Fin() && r.Campo(0).Entero() > 0) Rechazar(QStringLiteral("Un producto no puede ser componente de sí mismo"));
    if (recetaSóloInsumos) {
        r = c.Consultar(QStringLiteral("SELECT p.NombreProducto FROM ProductoDetalle d JOIN Productos p ON p.IdProducto = "
                                       "d.IdProducto WHERE d.IdProductoDetalle = ? AND d.Tipo = 0 AND p.ListaInsumos <> 1"),
                        {id});
        // One offending row is enough to refuse; the message names the first that the query
        // returns.
        if (!r.Fin())
            Rechazar(QStringLiteral("%1 no es un insumo: la receta lleva sólo insumos").arg(r.Campo(0).Texto()));
    }
    // Trimmed and normalised before the query, because CódigoOcupado compares the text exactly as
    // it receives it.
    if (roles_.código >= 0) {
        const QString ocupado =
            CódigoOcupado(c, NormalizarCódigo(Txt[std::size_t(roles_.código)]->Text().Texto().trimmed()), id);
        if (!ocupado.isEmpty()) Rechazar(ocupado);
    }
}

// The product's own row is left out, so saving it again with its code unchanged passes. Any number
// of products may be without a code.
QString EditorProducto::CódigoOcupado(plataforma::Conexión& c, const QString& código, long long idProducto) {
    if (código.trimmed().isEmpty()) return {};
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT IdProducto, NombreProducto FROM Productos WHERE CódigoProducto = ? AND IdProducto <> ?"),
        {código, idProducto});
    if (r.Fin()) return {};
    return QStringLiteral("El código %1 ya lo tiene el producto %2 (%3)")
        .arg(código, r.Campo(1).EsNulo() ? QString() : r.Campo(1).Texto(), r.Campo(0).TextoInvariante());
}

// A role of -1 gives an empty key, which the filters turn into "0", so callers can ask for a box
// the editor lacks.
QString EditorProducto::Clave(int caja) const {
    return caja < 0 ? QString() : Campo0(Txt[std::size_t(caja)]->Text());
}

void EditorProducto::CambioEncabezado(int índice, const Valor& valor) { Cadena(índice, valor); }

void EditorProducto::CambioColumna(int fila, int columna, const QString& datos) {
    (void)fila;
    // A product is never a component of itself.
    if (columna == 0 && datos.section(u'|', 0, 0).trimmed() == IdRegistro().trimmed()) {
        plataforma::MsgBox(QStringLiteral("Un producto no puede ser componente de sí mismo"), plataforma::Exclamación,
                           Descripción().título);
        // The row stays in the grid with its component cleared, ready for another choice.
        MS->Save_Fields(QStringLiteral("IdProducto"), Valor::Nulo());
    }
}

// Sets only the filters and leaves the boxes' values alone, unlike Cadena, so the groups loaded
// with the product are kept.
void EditorProducto::FiltrarListasCargadas() {
    const RolesProducto& r = roles_;
    const QString cl = Clave(r.clasificación), ca = Clave(r.categoría), sc = Clave(r.subCategoría);
    if (r.categoría >= 0) Filtrar(Txt[std::size_t(r.categoría)], Filtro1(cl));
    if (r.subCategoría >= 0) Filtrar(Txt[std::size_t(r.subCategoría)], Filtro2(cl, ca));
    if (r.auxiliar >= 0) Filtrar(Txt[std::size_t(r.auxiliar)], Filtro3(cl, ca, sc));
}

// Handles one changed box per call, and the order of the cases matters: code, classification, the
// three lower groups, then the account. A box outside these roles changes nothing.
void EditorProducto::Cadena(int índice, const Valor& valor) {
    const RolesProducto& r = roles_;
    auto caja = [this](int i) { return Txt[std::size_t(i)]; };
    if (índice == r.código) {
        const QString texto = valor.Texto();
        // Writes only when there is a "'" to replace. The new text has none, so a change notice
        // caused by this write would stop here instead of repeating.
        if (texto.contains(u'\'')) caja(r.código)->LlenarDatos(Valor(NormalizarCódigo(texto)), 0, 1);
        return;
    }
    const QString cl = Clave(r.clasificación);
    if (índice == r.clasificación) {
        if (r.categoría >= 0) Filtrar(caja(r.categoría), Filtro1(cl));
        // Empty until a category is chosen.
        const FiltroGrupos vacía = Filtro2(cl, QStringLiteral("0"));
        if (r.subCategoría >= 0) Filtrar(caja(r.subCategoría), vacía);
        if (r.auxiliar >= 0) Filtrar(caja(r.auxiliar), vacía);
        // Returns before the account step: choosing a classification alone leaves the account as
        // it was.
        return;
    }
    const bool enCadena = índice == r.categoría || índice == r.subCategoría || índice == r.auxiliar;
    if (índice == r.categoría) {
        const QString ca = Clave(r.categoría);
        if (r.subCategoría >= 0) Filtrar(caja(r.subCategoría), Filtro2(cl, ca));
        if (r.auxiliar >= 0) Filtrar(caja(r.auxiliar), Filtro3(cl, ca, Clave(r.subCategoría)));
    } else if (índice == r.subCategoría) {
        if (r.auxiliar >= 0) {
            // The auxiliary is reset before its list is narrowed, since the one chosen earlier
            // belonged to another sub-category.
            caja(r.auxiliar)->LlenarDatos(Valor(QStringLiteral("0")), 0, 1);
            Filtrar(caja(r.auxiliar), Filtro3(cl, Clave(r.categoría), Clave(r.subCategoría)));
        }
    }
    if (enCadena) {
        // The product's account follows the most detailed group chosen; an empty
        // choice leaves it as it is.
        const QString clave = Campo0(valor);
        // A key of "-1" counts as no choice too. Only the key is written: choosing "143505|Bodega"
        // puts "143505" in the account box.
        if (r.cuenta >= 0 && !clave.isEmpty() && clave != QLatin1String("-1"))
            caja(r.cuenta)->LlenarDatos(Valor(clave), 0, 1);
        return;
    }
    if (índice == r.cuenta) {
        // A typed code, or the key of the account chosen from a list.
        const QString código = Campo0(valor);
        const QString nombre = r.nombre >= 0 ? caja(r.nombre)->Text().Texto() : QString();
        // The answer is read as parts separated by "|", the first four being the keys for the
        // boxes below. A part that is absent reads as an empty string and so empties its box.
        const QStringList partes = RevisarCuentas(código, nombre).split(u'|');
        // Same order as the parts. A box the editor lacks is skipped but still uses up its
        // position, so the others keep their own part.
        const int cajas[] = {r.clasificación, r.categoría, r.subCategoría, r.auxiliar};
        for (int k = 0; k < 4; ++k)
            if (cajas[k] >= 0) caja(cajas[k])->LlenarDatos(Valor(partes.value(k)), 0, 1);
        // Read again from the boxes just filled; the classification taken at the top of the method
        // may be the previous one.
        const QString ncl = Clave(r.clasificación), nca = Clave(r.categoría), nsc = Clave(r.subCategoría);
        if (r.categoría >= 0) Filtrar(caja(r.categoría), Filtro1(ncl));
        // Six digits, as in "143505", narrow the auxiliary list by classification and category;
        // eight, as in "14350501", add the sub-category. With any other length these two lists
        // keep the filter they had.
        if (código.size() == 6 || código.size() == 8) {
            if (r.subCategoría >= 0) Filtrar(caja(r.subCategoría), Filtro2(ncl, nca));
            if (r.auxiliar >= 0) Filtrar(caja(r.auxiliar), código.size() == 6 ? Filtro2(ncl, nca) : Filtro3(ncl, nca, nsc));
        }
    }
}

}  // namespace baseria::productos
