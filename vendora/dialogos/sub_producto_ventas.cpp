/*
 * Builds the card's boxes from a constant table and ties each one to a column of Productos, so
 * loading and saving go through the column names. Abrir inserts a new product's row before the
 * window is shown, which gives the serials typed in the card an id to hang on. From there
 * Operación settles the row's fate: 1 writes the boxes and keeps it, 0 deletes it if this card
 * created it. nuevo_ and idProducto_ carry that decision between the calls, and Modificar runs the
 * whole sequence and answers idProducto_.
 */
#include "vendora/dialogos/sub_producto_ventas.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/contactos/clientes_contactos.h"
#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "baseria/productos/editor_producto.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>

namespace vendora {

namespace {

// Picks the control a row of the table becomes: a plain text box, a combo box fed from a table, or
// a check box.
enum ClaseCampoProductoVentas { kTextoProductoVentas, kListaProductoVentas, kCasillaProductoVentas };

// One box of the card. índice is also the box's place in Txt, and the handlers use fixed numbers
// (0 code, 2 sub category, 6 sale price, 9 PUC), so rows can't be renumbered without changing them
// too.
struct CampoProductoVentas {
    int índice;
    const char* columna;
    const char* rótulo;
    ClaseCampoProductoVentas clase;
    // The table and the columns of a combo box's list; empty in the other rows, where they aren't
    // read.
    const char* fuente;
    const char* lista;
    // 0 leaves the text as it is; another value is passed on as the box's format and also aligns
    // it to the right.
    short formato;
    // Twips. The label goes at y and the box 250 lower: for the code, y 560 puts the label at 560
    // to 800 and the box at 810.
    double x, y, ancho;
};

// clang-format off
const CampoProductoVentas kCamposProductoVentas[] = {
    {0, "CódigoProducto", "Código del producto", kTextoProductoVentas, "", "", 0, 240, 560, 2400},
    {1, "NombreProducto", "Nombre del producto", kTextoProductoVentas, "", "", 0, 2760, 560, 4900},
    {2, "IdSubCategoría", "Sub categoría", kListaProductoVentas, "ProductosSubCategoría", "IdSubCategoría,SubCategoría", 0, 240, 1160, 3640},
    {3, "Marca", "Marca del producto", kListaProductoVentas, "ProductosMarcas", "Marca,Marca", 0, 4000, 1160, 3660},
    {4, "IvaPorcentaje", "IVA", kTextoProductoVentas, "", "", 12, 240, 1760, 1200},
    {5, "PrecioCosto", "Precio costo", kTextoProductoVentas, "", "", 7, 1560, 1760, 1900},
    {6, "PrecioVenta", "Precio venta", kTextoProductoVentas, "", "", 7, 3580, 1760, 1900},
    {7, "LlevarSaldo", "Controlar saldos", kCasillaProductoVentas, "", "", 0, 240, 2460, 2400},
    {8, "SwExigirSerial", "Exigir serial del producto", kCasillaProductoVentas, "", "", 0, 2760, 2460, 2900},
    {9, "PUC", "", kTextoProductoVentas, "", "", 0, -4000, 0, 1000},
    {10, "SubCuentaPUC", "Departamento", kListaProductoVentas, "ProductosCuentaAux", "Id,CuentaAux", 0, 5600, 1760, 2060},
    {11, "ICO", "ICO", kTextoProductoVentas, "", "", 12, 5600, 2360, 2060},
};
// clang-format on

QLabel* RótuloProductoVentas(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    // The label belongs to padre, which deletes it.
    auto* l = new QLabel(texto, padre);
    QFont f(QStringLiteral("Liberation Sans"), 8);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:#37474F;background:transparent"));
    baseria::UbicarTwips(l, x, y, ancho, 240);
    return l;
}

}  // namespace

SubProductoVentas::SubProductoVentas(QWidget* padre) : SubFormulario(padre) {
    setWindowTitle(QStringLiteral("PRODUCTO"));
    FijarTamañoTwips(7900, 6700);
    FijarFondo(QColor(0xF4, 0xF6, 0xF8));
    CrearMarco();
    // Leave comes first and save second, the same order as índice 0 and 1 in Operación.
    CrearBarrT(QStringLiteral("PRODUCTO"), QStringLiteral("0|0;Salir sin grabar|Grabar cambios y salir;|"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar});
    // Sized up front so that each box can be stored by its índice, not by the order of the rows.
    Txt.assign(std::size(kCamposProductoVentas), nullptr);
    for (const CampoProductoVentas& c : kCamposProductoVentas) {
        auto* t = new telarin::TextBox(this);
        t->setObjectName(QStringLiteral("Txt%1").arg(c.índice));
        t->setDataField(QString::fromUtf8(c.columna));
        const QString rótulo = QString::fromUtf8(c.rótulo);
        if (c.clase == kListaProductoVentas) {
            t->setApariencia(telarin::TextBox::ComboBox);
            t->setRowSource(QString::fromUtf8(c.fuente));
            t->setListField(QString::fromUtf8(c.lista));
            t->setValidarLista(1);
        } else if (c.clase == kCasillaProductoVentas) {
            t->setApariencia(telarin::TextBox::CheckBox);
            t->setCaption(rótulo);
        }
        if (c.formato) {
            t->setFormatoTexto(c.formato);
            t->setAlignment(telarin::TextBox::Derecho);
        }
        baseria::UbicarTwips(t, c.x, c.y + 250, c.ancho, 330);
        // A check box carries its own caption, and a row with an empty label (PUC) gets none.
        if (c.clase != kCasillaProductoVentas && !rótulo.isEmpty()) RótuloProductoVentas(this, rótulo, c.x, c.y, c.ancho);
        // PUC is never typed: it follows the sub category. The box still exists because Txt is
        // handed whole to EscribirCambios.
        if (c.índice == 9) t->hide();
        const int i = c.índice;
        connect(t, &telarin::TextBox::CambioValor, this, [this, i](const plataforma::Valor&) { Txt_CambioValor(i); });
        Txt[std::size_t(i)] = t;
    }
    // Limits the sub categories to group 14, 35, the one the product is created in (1435 and
    // 143501 in Abrir's INSERT).
    Txt[2]->setFiltroCombo(QStringLiteral("Grupo01='14' and grupo02='35'"));
    MS = new telarin::GridEditable(this);
    MS->setObjectName(QStringLiteral("MS"));
    MS->setLockGrid(1);
    MS->setConexionTabla(QStringLiteral("ProductosSeriales"));
    MS->setCampoPrincipal(QStringLiteral("Id"));
    MS->GuardarPropiedades(QStringLiteral("Serial|Serial|5400|0|0|0||||1|0|0||;"));
    baseria::UbicarTwips(MS, 240, 3000, 5600, 3500);
    connect(MS, &telarin::GridEditable::DblClick, this, [this] { MS_DblClick(); });
    RótuloProductoVentas(this, QStringLiteral("Agregar seriales"), 6000, 3000, 1660);
    TxtSerial = new telarin::TextBox(this);
    TxtSerial->setObjectName(QStringLiteral("TxtSerial"));
    baseria::UbicarTwips(TxtSerial, 6000, 3250, 1660, 330);
    connect(TxtSerial, &telarin::TextBox::CambioValor, this,
            [this](const plataforma::Valor& v) { TxtSerial_CambioValor(v.Texto()); });
    baseria::OrganizarSubFormulario(*this);
    auto* teclas = new baseria::FiltroTeclas(this, [this](int t, Qt::KeyboardModifiers) { return Tecla(t); });
    teclas->Vigilar(this);
}

// Only swNuevo 1 creates; any other value edits idRegistroAux. When creation fails, nuevo_ goes
// back to false and the id to "0", so nothing is left for Operación to delete.
bool SubProductoVentas::Abrir(const QString& idRegistroAux, unsigned char swNuevo, const QString& serial) {
    nuevo_ = swNuevo == 1;
    cerrada_ = false;
    if (nuevo_) {
        // Apostrophes become hyphens, as in Txt_CambioValor: "AB'1" is checked and stored as
        // "AB-1".
        const QString código = comun::ConvertirCaracter(serial, QStringLiteral("'"), QStringLiteral("-"));
        try {
            // A code another product has is refused before any row is written.
            const QString ocupado = baseria::productos::EditorProducto::CódigoOcupado(*comun::ConexiónCompartida(), código, 0);
            if (!ocupado.isEmpty()) {
                plataforma::MsgBox(ocupado, plataforma::Crítico, QStringLiteral("Crear producto"));
                nuevo_ = false;
                idProducto_ = QStringLiteral("0");
                return false;
            }
            // The classification and the PUC are written here in agreement (143501 in both), so
            // the product is consistent even before the cashier picks a sub category.
            const plataforma::Valor id = comun::ConexiónCompartida()->InsertarDevolviendoId(
                QStringLiteral("INSERT INTO Productos (IdUsuario, CódigoProducto, IdClasificación, IdCategoría, "
                               "IdSubCategoría, PUC, ListaVentas, LlevarSaldo) VALUES (?, ?, 14, 1435, 143501, '143501', 1, 1)"),
                {comun::VariablesVendora().IdUsuario.toLongLong(), código}, QStringLiteral("IdProducto"));
            idProducto_ = QString::number(id.Entero());
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Crear producto"));
            nuevo_ = false;
            idProducto_ = QStringLiteral("0");
            return false;
        }
    } else {
        idProducto_ = idRegistroAux;
    }
    // A new product is read back too, so the boxes start with the values the INSERT has just
    // stored.
    baseria::LlenarCampos(*this, QStringLiteral("Productos"), QStringLiteral("IdProducto"), idProducto_);
    if (!nuevo_) {
        // Editing starts on the sale price.
        QWidget::setTabOrder(Txt[6], Txt[1]);
        Txt[6]->setFocus();
    }
    CargarSeriales();
    // A code given by the caller can't be changed in the card; without one the box stays open for
    // typing.
    Txt[0]->setLocked(!serial.isEmpty());
    return true;
}

// Reads the list again from the database. An id that isn't valid is searched as 0.
void SubProductoVentas::CargarSeriales() {
    MS->LlenarGrid(QStringLiteral("SELECT * FROM ProductosSeriales WHERE IdProducto = ? ORDER BY Id"),
                   {baseria::IdContactoVálido(idProducto_).value_or(0)});
}

// Sets a box from code and runs its follow-up directly, without relying on the box to report the
// change. A second run does no harm, since it would set the same values. índice must be 0 to 11.
void SubProductoVentas::ElegirValor(int índice, const QString& valor) {
    Txt[std::size_t(índice)]->LlenarDatos(valor, 0, 1);
    Txt_CambioValor(índice);
}

void SubProductoVentas::Txt_CambioValor(int índice) {
    if (índice == 0) {
        const QString código = Txt[0]->Text().Texto();
        const QString limpio = comun::ConvertirCaracter(código, QStringLiteral("'"), QStringLiteral("-"));
        // Written only when something changed: if setText reports a change again, the second pass
        // finds the code already converted and stops.
        if (limpio != código) Txt[0]->setText(limpio);
    } else if (índice == 2) {
        // The list's first field is IdSubCategoría, so choosing 143501 puts 143501 in PUC as well.
        // Without a choice (empty or -1) PUC keeps its value.
        const QString id = comun::Campo_MT(Txt[2]->CamposValores(), 0, QStringLiteral("|"));
        if (!id.isEmpty() && id != QLatin1String("-1")) Txt[9]->setText(id);
    }
}

void SubProductoVentas::TxtSerial_CambioValor(const QString& texto) {
    // Clearing the box further down may report an empty value, which must not be taken as a
    // serial.
    if (texto.isEmpty()) return;
    const QString serial = comun::ConvertirCaracter(texto, QStringLiteral("'"), QStringLiteral("-"));
    // Serials are unique across all products; a failed read inserts nothing.
    const std::optional<bool> existe = comun::ExisteFila(QStringLiteral("ProductosSeriales"), QStringLiteral("Serial = ?"), {serial});
    // existe has three states: false inserts, true shows the duplicate message, and no value does
    // neither.
    if (existe && !*existe)
        comun::EjecutarSQL(QStringLiteral("INSERT INTO ProductosSeriales (IdOtrosIngresos, IdProducto, Serial) VALUES (1, ?, ?)"),
                           {baseria::IdContactoVálido(idProducto_).value_or(0), serial});
    else if (existe)
        plataforma::MsgBox(QStringLiteral("Este serial ya fue registrado"), plataforma::Información,
                           QStringLiteral("Registrar serial"));
    // Emptied whatever the outcome, and the focus comes back, so serials can be entered one after
    // another.
    TxtSerial->LlenarDatos(QString(), 0);
    CargarSeriales();
    TxtSerial->setFocus();
}

void SubProductoVentas::MS_DblClick() {
    MS->BorrarRegistro();
    CargarSeriales();
}

void SubProductoVentas::Operación(int índice) {
    if (índice == 0) {
        const auto id = baseria::IdContactoVálido(idProducto_);
        // Only a product this card created is deleted; leaving an edited one just drops the
        // changes in the boxes.
        if (nuevo_ && id) {
            try {
                plataforma::EnTransacción(*comun::ConexiónCompartida(), [&] {
                    // Serials go before their product, so none is ever left naming a missing one;
                    // if either DELETE fails, the transaction undoes both.
                    comun::ConexiónCompartida()->Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales WHERE IdProducto = ?"), {*id});
                    comun::ConexiónCompartida()->Ejecutar(QStringLiteral("DELETE FROM Productos WHERE IdProducto = ?"), {*id});
                });
            } catch (const plataforma::ErrorBaseDatos& e) {
                plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Producto"));
                // The card stays open with nuevo_ still true, so leaving can be tried again.
                return;
            }
        }
        // With nuevo_ cleared a second call deletes nothing, and "0" is what Modificar answers,
        // for an edited product too.
        nuevo_ = false;
        idProducto_ = QStringLiteral("0");
        Cerrar();
        return;
    }
    if (índice != 1) return;
    // The product's own id is passed along so that its unchanged code doesn't count as taken.
    try {
        // The code is checked against the other products before it is written.
        const QString ocupado = baseria::productos::EditorProducto::CódigoOcupado(
            *comun::ConexiónCompartida(), comun::ConvertirCaracter(Txt[0]->Text().Texto().trimmed(), QStringLiteral("'"), QStringLiteral("-")),
            baseria::IdContactoVálido(idProducto_).value_or(0));
        if (!ocupado.isEmpty()) {
            plataforma::MsgBox(ocupado, plataforma::Crítico, QStringLiteral("Producto"));
            return;
        }
        baseria::EscribirCambios(Txt, QStringLiteral("Productos"), QStringLiteral("IdProducto"),
                                 baseria::IdContactoVálido(idProducto_).value_or(0));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Producto"));
        return;
    }
    // From here the product is no longer provisional: a later Operación(0) would not delete it.
    // idProducto_ stays as the answer.
    nuevo_ = false;
    Cerrar();
}

// Escape is the same as leaving, so it also deletes a product just created. True tells the key
// filter that the key was used, even if the operation left the card open.
bool SubProductoVentas::Tecla(int tecla) {
    if (tecla == Qt::Key_Escape) Operación(0);
    else if (tecla == Qt::Key_F10) Operación(1);
    else return false;
    return true;
}

// The dialog's result is 0 both for saving and for leaving; callers tell them apart by IdProducto.
// cerrada_ goes first because Modificar reads it once the modal window ends.
void SubProductoVentas::Cerrar() {
    cerrada_ = true;
    done(0);
}

QString SubProductoVentas::Modificar(const QString& idRegistroAux, unsigned char swNuevo, const QString& serial) {
    SubProductoVentas f;
    if (!f.Abrir(idRegistroAux, swNuevo, serial)) return QStringLiteral("0");
    baseria::MostrarModal(f);
    // A window closed without passing through Operación counts as leaving without saving,
    // otherwise the row inserted by Abrir would remain.
    if (!f.Cerrada()) f.Operación(0);
    return f.IdProducto();
}

void RegistrarFichaProducto() {
    baseria::RegistrarAbridor(QStringLiteral("SubProductoVentas"), [](const QStringList& a) {
        if (a.size() == 2)  // {"0", code}: a new product with that code
            return SubProductoVentas::Modificar(a[0], a[0].trimmed() == QLatin1String("0") ? 1 : 0, a[1]);
        // Missing arguments read as empty text, and an empty flag as 0: {"57"} alone edits product
        // 57.
        return SubProductoVentas::Modificar(a.value(0), static_cast<unsigned char>(a.value(1).toInt()), a.value(2));
    });
}

}  // namespace vendora
