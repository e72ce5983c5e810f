// The shared logic of the keyboard sale screens.
#include "vendora/ventas/negocios.h"

#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/tesoreria/borradores.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "comun/bdatos_funciones.h"
#include "comun/funciones_standar.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "telarin/grid/filas_editables.h"
#include "plataforma/configuracion.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/nucleo/configuracion_respaldo.h"
#include "telarin/textbox/textbox.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/documentos/documentos_encabezados.h"
#include "vendora/herramientas/lib_herramientas.h"
#include "vendora/herramientas/temas_programa.h"
#include "vendora/sesion.h"
#include "vendora/pagos/anular_factura.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace vendora::ventas {

using plataforma::Decimal;
using plataforma::Valor;
using plataforma::Valores;

namespace {

// Carries the document workflow of the keyboard sale screens through the PantallaNegocio
// interface. A kind from 1 to 4 picks a row of kTipos, which decides the tables, header columns,
// payment and printing. Binding comes before filling, because a header box reads the column that
// its DataField names. Keys arrive as numeric codes and end in calls back to the screen. Document
// removal and voiding run in a transaction on the shared connection, with a replaceable static
// hook called at named points inside them; a database error there becomes a message and a false
// result.
std::function<void(const char*)>& Gancho() {
    static std::function<void(const char*)> g;
    return g;
}
void Punto(const char* nombre) {
    if (Gancho()) Gancho()(nombre);
}

// Tells a missing number apart from zero: " 12 " gives 12 and "0" gives 0, while "" and "12a" give
// nothing.
std::optional<long long> Id(const QString& texto) {
    bool ok = false;
    const long long n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

// The bar takes 0 to show a button and 1 to hide it, the reverse of `v`. Each button has its own
// try, so an index that throws does not keep the later ones from being set.
void Mostrar(bool v, telarin::BarrT* b, std::initializer_list<int> botones) {
    if (!b) return;
    for (int i : botones) {
        try {
            b->MostraOcultarBoton(i, v ? 0 : 1);
        } catch (const std::exception&) {
        }
    }
}

// Entry i holds kind i + 1, so the order of the rows must not change. Kinds 1 and 2 share the
// Facturas tables and differ in title, company and print format; the empty company of kinds 3 and
// 4 makes CerrarDocumentoNegocio skip the payment.
const TipoNegocio kTipos[4] = {
    {"Facturas", "IdFactura", "FacturasDetalles", "IdFactura", "FACTURA DE VENTA",
     {"CódigoFactura", "FechaFactura", "FechaVencimiento", "AplicarIva", "TeléfonoCliente"}, "0", 1,
     "Impresión Factura", 2},
    {"Facturas", "IdFactura", "FacturasDetalles", "IdFactura", "REMISIÓN",
     {"CódigoFactura", "FechaFactura", "FechaVencimiento", "AplicarIva", "TeléfonoCliente"}, "1", 53,
     "Impresión Factura", 2},
    {"Cotizaciones", "IdCotización", "CotizacionesDetalles", "IdCotización", "COTIZACION",
     {"Código", "Fecha", "FechaVencimiento", "AplicarIva", "TeléfonoCliente"}, "", 32, "Impresión cotización", 1},
    {"NotasDebito", "IdNota", "NotasDebitoDetalles", "IdNota", "NOTA CRÉDITO",
     {"CódigoNota", "Fecha", "FechaRegistro", "FacturarIva", "Teléfono"}, "", 10, "Impresión cotización", 2},
};

// The lines of a document, as a sub-select on its line table.
QString Líneas(const TipoNegocio& t) {
    return QStringLiteral("(SELECT Número FROM ") + t.tablaDetalles + QStringLiteral(" WHERE ") + t.campoDetalles +
           QStringLiteral(" = ?)");
}

}  // namespace

void FijarGanchoNegocios(std::function<void(const char*)> gancho) { Gancho() = std::move(gancho); }

// Points into the static table, so the caller does not free it. Kind 1 gives entry 0 and kind 4
// gives entry 3; 0 and 5 give nullptr.
const TipoNegocio* TipoDeNegocio(int tipo) { return tipo >= 1 && tipo <= 4 ? &kTipos[tipo - 1] : nullptr; }

std::optional<Decimal> NúmeroTecleado(const QString& texto) { return plataforma::LeerImporteTecleado(texto); }

// Null and empty are settled first, a stored number is returned without passing through text, and
// what remains is parsed as typed text.
Decimal DecimalCampo(const telarin::FilasEditables* filas, const char* campo) {
    const plataforma::Valor v = filas->Campo(QString::fromUtf8(campo));
    if (v.EsNulo() || v.EsVacío()) return Decimal();
    if (v.EsNúmero()) return v.Decimal();
    return NúmeroTecleado(v.Texto()).value_or(Decimal());
}

// An answer of "0" counts as paid: it is a payment with no change to give. No answer, blanks, "-1"
// and text that is no number count as unpaid.
bool PagoRealizado(const std::optional<QString>& respuesta) {
    if (!respuesta) return false;
    const QString r = respuesta->trimmed();
    return !r.isEmpty() && r != QLatin1String("-1") && NúmeroTecleado(r).has_value();
}

// --- Kinds and layout ---

QString NuevoDocumentoNegocio(PantallaNegocio& p, const QString& IdCierre) {
    // An absent answer leaves `ok` false, so a closed dialog and a text such as "x" take the same
    // exit.
    const auto tipoTexto = baseria::AbrirPorNombre(QStringLiteral("SubTipoDocumento"));
    bool ok = false;
    const int tipo = tipoTexto ? tipoTexto->trimmed().toInt(&ok) : -1;
    // A kind outside 1 to 4 counts as cancelled: nothing is created.
    if (!ok || !TipoDeNegocio(tipo)) return QString();
    // Customer "3" is passed to the dialog and is also the fallback, both when no answer comes
    // and, below, when the answer is no whole number. Cancelling this dialog therefore does not
    // cancel the document.
    QString cliente = baseria::AbrirPorNombre(QStringLiteral("SubClienteDocumento"), {QStringLiteral("3")})
                          .value_or(QStringLiteral("3"))
                          .trimmed();
    if (!Id(cliente)) cliente = QStringLiteral("3");
    const comun::VariablesSesión& s = comun::VariablesVendora();
    QString id;
    switch (tipo) {
    case 1: id = baseria::NuevaFacturaVenta("0", cliente, IdCierre, "0", 1, 0, 0); break;
    case 2: id = baseria::NuevaFacturaVenta("1", cliente, IdCierre, s.IdUsuario, 1, 0, 0); break;
    case 3: id = NuevaCotización("0", cliente); break;
    case 4: id = baseria::NuevaNotaDédito("0", cliente, "0", "0", "0"); break;
    }
    // Nothing on the screen has been touched yet, so a failed creation leaves its earlier binding,
    // buttons and boxes as they were.
    if (!Id(id) || *Id(id) <= 0) return QStringLiteral("0");
    // A counter sale is the till's own document, paid on its screen: never a
    // back-office draft.
    if (tipo == 1 || tipo == 2)
        basedatos::MarcarGrabado(*comun::ConexiónCompartida(), QStringLiteral("Facturas"), QStringLiteral("IdFactura"), *Id(id));
    // Must precede the fill below: it gives the boxes the column names of this kind, and the loop
    // looks up each value by that name.
    EnlazarDocumentoNegocio(p, tipo);
    Mostrar(false, p.BarrT(), {2});
    Mostrar(true, p.BarrT(), {3, 4, 5, 6, 7});
    const TipoNegocio& t = *TipoDeNegocio(tipo);
    plataforma::Registros fila = comun::LLenarRegistros(
        QStringLiteral("SELECT * FROM ") + t.tablaDatos + QStringLiteral(" WHERE ") + t.campoPrincipal + QStringLiteral(" = ?"),
        {*Id(id)});
    for (int i = 0; i < p.CantidadTxt(); ++i) {
        telarin::TextBox* b = p.Txt(i);
        if (!b) continue;
        // A column the row lacks raises an exception and leaves `v` null, so the box does not keep
        // the value of an earlier document.
        Valor v = Valor::Nulo();
        try {
            if (!fila.Fin()) v = fila.Campo(b->DataField());
        } catch (const std::exception&) {
        }
        b->LlenarDatos(v, 0);
    }
    if (p.LblCódigo() && p.Txt(0)) p.LblCódigo()->setText(p.Txt(0)->Text().Texto());
    return id;
}

void EnlazarDocumentoNegocio(PantallaNegocio& p, int tipo) {
    const TipoNegocio* t = TipoDeNegocio(tipo);
    if (!t) return;
    // Paired by position with `campos`: box 8 takes the fourth name and box 9 the fifth, which for
    // kind 4 are "FacturarIva" and "Teléfono".
    const int cajas[5] = {0, 1, 2, 8, 9};
    for (int k = 0; k < 5; ++k)
        if (telarin::TextBox* b = p.Txt(cajas[k])) b->setDataField(t->campos[k]);
    p.LLenarTablas(t->tablaDatos, t->campoPrincipal, t->tablaDetalles, t->campoDetalles, tipo);
    if (QLabel* l = p.LblTítulo(3)) l->setText(t->título);
}

void OrganizarPantallaNegocio(PantallaNegocio& p) {
    // The four fields come back as one text joined by "|" and are taken apart below by position, 0
    // to 3, so the order of this list fixes which title shows what.
    const QString empresa = comun::BuscarCampos(QStringLiteral("Nombre, NitCedula, Dirección, Telefonos"),
                                                QStringLiteral("EmpresasContables"), QStringLiteral("IdEmpresa = 0"));
    // A missing or "0" setting runs the theme setup and then stores "1", so later starts skip it.
    if (plataforma::LeerAjuste(NombreAplicaciónVendora, QStringLiteral("TemasPrograma"), QStringLiteral("SWTemaInicial"),
                               QStringLiteral("0"))
            .trimmed() == QLatin1String("0")) {
        if (p.ConexiónDatos()) p.ConexiónDatos()->IniciarTemas();
        plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("TemasPrograma"), QStringLiteral("SWTemaInicial"),
                                  QStringLiteral("1"));
    }
    comun::VariablesSesión& s = comun::VariablesVendora();
    // The setting is cast to unsigned char below, where -1 would turn into 255. It is rewritten as
    // "0" in the shared session variables, not just in a local copy.
    if (s.SWActivarMayúsculas.trimmed() == QLatin1String("-1")) s.SWActivarMayúsculas = QStringLiteral("0");
    if (p.ConexiónDatos())
        p.ConexiónDatos()->ActivarMayusculas(static_cast<unsigned char>(s.SWActivarMayúsculas.trimmed().toInt()));
    QWidget* v = p.Ventana();
    const int w = v ? v->width() : 0;
    if (QWidget* e = p.PtrEncabezado()) AplicarTemaFondo(e, 0);
    if (QWidget* f = p.Fondo0()) {
        // Keeps the panel 2 pixels from the right edge: a window 1000 wide and a panel 350 wide
        // give x = 648. A panel wider than the window starts at 0.
        f->move(std::max(0, w - (f->width() + 2)), 41);
        AplicarTemaFondo(f, 0);
    }
    if (QWidget* f = p.FondoBuscar()) {
        f->move(std::max(0, w - (f->width() + 2)), 41);
        AplicarTemaFondo(f, 0);
    }
    for (int i = 0; i < p.CantidadLbl(); ++i)
        if (QLabel* l = p.Lbl(i)) AplicarTemaLetra(l, 0);
    for (int i = 0; i < 4; ++i)
        if (QLabel* l = p.LblTítulo(i)) AplicarTemaLetra(l, 4);
    for (int i = 0; i < p.CantidadOptBuscar(); ++i)
        if (QRadioButton* o = p.OptBuscar(i)) AplicarTemaFondo(o, 0);
    Mostrar(false, p.BarrT(), {3, 4, 5, 6});
    const auto campo = [&](int i) { return comun::Campo_MT(empresa, i, QStringLiteral("|")); };
    if (QLabel* l = p.LblTítulo(0)) l->setText(campo(0).toUpper());
    if (QLabel* l = p.LblTítulo(1)) l->setText(QStringLiteral("NIT: ") + campo(1));
    if (QLabel* l = p.LblTítulo(2)) l->setText(campo(2) + QStringLiteral(" TELS: ") + campo(3));
    for (int i = 0; i < p.CantidadTotales(); ++i)
        if (QLineEdit* t = p.TxtTotales(i)) t->setText(QStringLiteral("$ 0"));
}

// Gives 0 in a single case, `sw` other than 1 with option 0; (0, 2) and (1, 0) give 1.
unsigned char BúsquedaEnLista(unsigned char sw, int opción) { return sw == 1 || opción != 0 ? 1 : 0; }

// Binds kind 1 before the fill, since the boxes need their column names first. The row asked for
// is invoice 0; if there is none, the boxes are filled with null.
void LimpiarPantallaNegocio(PantallaNegocio& p) {
    EnlazarDocumentoNegocio(p, 1);
    Mostrar(true, p.BarrT(), {2});
    Mostrar(false, p.BarrT(), {3, 4, 5, 6, 7, 9});
    plataforma::Registros fila = comun::LLenarRegistros(QStringLiteral("SELECT * FROM Facturas WHERE IdFactura = 0"));
    for (int i = 0; i < p.CantidadTxt(); ++i) {
        telarin::TextBox* b = p.Txt(i);
        if (!b) continue;
        Valor v = Valor::Nulo();
        try {
            if (!fila.Fin()) v = fila.Campo(b->DataField());
        } catch (const std::exception&) {
        }
        b->LlenarDatos(v, 0);
    }
    if (p.LblCódigo() && p.Txt(0)) p.LblCódigo()->setText(p.Txt(0)->Text().Texto());
    if (p.MS()) p.MS()->raise();
}

bool CerrarDocumentoNegocio(int tipo, const QString& IdDocumento, const QString& IdCliente, int SwImprimir,
                            int SWEditar, const QString& IdCierre) {
    const TipoNegocio* t = TipoDeNegocio(tipo);
    if (!t) return false;
    // The company doubles as the mark for payment: "0" and "1" open the payment screen, an empty
    // one goes straight to printing.
    if (!t->empresa.isEmpty()) {
        const auto r = baseria::AbrirPorNombre(
            QStringLiteral("CerrarCuenta2"), {IdDocumento, IdCliente, t->empresa, comun::VariablesVendora().IdCuenta,
                                              QString::number(SWEditar), IdCierre});
        // A payment cancelled or failed: nothing is printed and the sale stays open.
        if (!PagoRealizado(r)) return false;
    }
    // The copies come from the kind, 1 for a quotation and 2 for the others, and each copy is a
    // separate print call.
    if (SwImprimir == 1)
        for (int i = 0; i < t->copias; ++i)
            ImprimirFormato(QString::number(t->formato), IdDocumento, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
                            t->títuloImpresión, 0);
    return true;
}

// --- Keys ---

void SeleccionarOpciónNegocio(PantallaNegocio& p, int opción) {
    // setChecked does not emit `clicked`, so the screen's handler has to be called here by hand.
    if (QRadioButton* o = p.OptBuscar(opción)) o->setChecked(true);
    p.OpciónBuscar(opción);
    if (QLineEdit* t = p.TxtComandos()) {
        t->clear();
        t->setFocus();
    }
}

// The codes are virtual key codes: F1 is 112, so 113 to 116 are F2 to F5 and 121 is F10; 107 is
// the keypad plus.
void TeclaComandoNegocio(PantallaNegocio& p, int KeyCode, int SwNuevo, int SwEditar) {
    const bool abierto = SwNuevo == 1 || SwEditar == 1;
    const QString título = QStringLiteral("Editar documento");
    switch (KeyCode) {
    case 27: SeleccionarOpciónNegocio(p, 0); break;
    case 113: SeleccionarOpciónNegocio(p, 1); break;
    case 114: SeleccionarOpciónNegocio(p, 2); break;
    case 115:
        // Options 3 and 4 switch to product changes or to another invoice, so with a document open
        // F4 here and F5 below show a message and leave the search mode as it was.
        if (abierto) {
            plataforma::MsgBox(QStringLiteral("Actualmente esta editando una factura y no se puede modificar la "
                                              "información de los producto"),
                               plataforma::Información, título);
            break;
        }
        SeleccionarOpciónNegocio(p, 3);
        break;
    case 116:
        if (abierto) {
            plataforma::MsgBox(QStringLiteral("Actualmente esta editando una factura y no se puede modificar Otra"),
                               plataforma::Información, título);
            break;
        }
        SeleccionarOpciónNegocio(p, 4);
        break;
    case 121:
        // With no document open F10 saves nothing; it just empties and focuses the command box.
        if (abierto) p.GrabarDocumento();
        if (QLineEdit* t = p.TxtComandos()) {
            t->clear();
            t->setFocus();
        }
        break;
    case 13: p.PresionarEnter(); break;
    case 38: p.FlechaArriba(); break;
    case 40: p.FlechaAbajo(); break;
    case 107: p.Nuevo(); break;
    default: break;
    }
}

// --- Writes ---

bool GrabarEncabezadoNegocio(PantallaNegocio& p, const QString& tabla, const QString& campo, const QString& id) {
    // An id that is blank, no number or not above 0 means there is no row to update. That counts
    // as success, so a caller can save with no document open.
    const auto n = Id(id);
    if (!n || *n <= 0) return true;
    std::vector<telarin::DatoGrabar> datos;
    QStringList columnas;
    for (int i = 0; i < p.CantidadTxt(); ++i) {
        telarin::TextBox* b = p.Txt(i);
        // Unchanged boxes are left out, so the UPDATE does not write old values over columns that
        // changed elsewhere meanwhile.
        if (!b || b->CambioValorInicial() != 1) continue;
        const telarin::DatoGrabar d = b->DatosGrabar();
        // An UPDATE may set a column once, so when two boxes share one, the first changed box in
        // index order wins. Case is ignored: "Fecha" after "FECHA" is dropped.
        if (d.columna.isEmpty() || columnas.contains(d.columna, Qt::CaseInsensitive)) continue;
        columnas << d.columna;
        datos.push_back(d);
    }
    if (datos.empty()) return true;
    // The values follow the order of the SET list. The document id is added last because its `?`
    // stands in the WHERE, after those of the SET.
    const telarin::AsignacionesGrabar a = telarin::UnirDatosGrabar(datos);
    Valores valores = a.valores;
    valores.push_back(*n);
    // Table and key come from the kind table, never from outside input.
    const QString sql =
        QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + a.sql + QStringLiteral(" WHERE ") + campo + QStringLiteral(" = ?");
    // An invoice's header is what its entry is made of: a numbered one (with a
    // deposit) is posted again in the same transaction.
    if (tabla.compare(QLatin1String("Facturas"), Qt::CaseInsensitive) == 0)
        return EjecutarEnFacturaPuntoVenta(sql, valores, *n) == 0;
    return comun::EjecutarSQL(sql, valores) == 0;
}

bool BorrarDocumentoNuevo(int tipo, const QString& id) {
    const TipoNegocio* t = TipoDeNegocio(tipo);
    const auto n = Id(id);
    if (!t || !n || *n <= 0) return false;
    try {
        plataforma::Conexión& c = *comun::ConexiónCompartida();
        // A `return` inside the lambda ends just the lambda, so an invoice already gone and a
        // numbered one both finish the transaction normally and the function still answers true.
        plataforma::EnTransacción(c, [&] {
            const bool factura = tipo <= 2;
            if (factura) {
                plataforma::Registros f =
                    c.Consultar(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {*n});
                if (f.Fin()) return;  // gone meanwhile: nothing left to remove
                const QString código = f.Campo(0).Texto().trimmed();
                // Stock exits and serial links must go before the lines, because the sub-select
                // finds them through those lines and would yield nothing afterwards.
                c.Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE NúmeroVenta IN ") + Líneas(*t), {*n});
                c.Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales WHERE IdFacturaDetalle IN ") + Líneas(*t), {*n});
                // A code of "*" or blanks marks an invoice without a number, which goes on to the
                // real deletion below; one with a code such as "1025" is voided instead.
                if (código != QLatin1String("*") && !código.isEmpty()) {
                    // A numbered invoice keeps its number and lines, void, with
                    // the receipts that pay it; their entries go, and its stock
                    // and serials go back.
                    Punto("borrar.lineas");
                    AnularFacturaYRecibos(c, *n);
                    return;
                }
            }
            Punto("borrar.lineas");
            c.Ejecutar(QStringLiteral("DELETE FROM ") + t->tablaDetalles + QStringLiteral(" WHERE ") + t->campoDetalles +
                           QStringLiteral(" = ?"),
                       {*n});
            c.Ejecutar(QStringLiteral("DELETE FROM ") + t->tablaDatos + QStringLiteral(" WHERE ") + t->campoPrincipal +
                           QStringLiteral(" = ?"),
                       {*n});
        });
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Borrar documento"));
        return false;
    }
}

// The quantity is judged first, so a line with both values wrong reports the quantity. Price 0
// with quantity 1 is valid; price -1 with quantity 1 is not.
std::optional<QString> ValorLíneaInválido(const Decimal& precio, const Decimal& cantidad) {
    if (cantidad <= Decimal()) return QStringLiteral("La cantidad debe ser mayor que cero.");
    if (precio < Decimal()) return QStringLiteral("El precio no puede ser negativo.");
    return std::nullopt;
}

// The position is checked before the question, so the cashier is not asked about a line that does
// not exist. A bad position, an answer other than Yes and a failed deletion all give false.
bool BorrarLíneaNegocio(telarin::GridEditable& ms, int posición, const QString& pregunta) {
    telarin::FilasEditables* filas = ms.Registros();
    if (!filas || posición < 0 || posición >= filas->CantidadRegistros()) return false;
    if (plataforma::MsgBox(pregunta, plataforma::SíNo, QStringLiteral("Borrar")) != plataforma::Sí) return false;
    if (filas->Tabla().compare(QLatin1String("FacturasDetalles"), Qt::CaseInsensitive) != 0) {
        // A quotation or note line has no stock exits nor serials: the grid removes it.
        filas->Mover(posición);
        filas->CancelarCambios();
        try {
            filas->Borrar();
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Borrar"));
            return false;
        }
        return true;
    }
    // The procedure knows the line by its "Número". If the column is missing or its value is null,
    // the line cannot be named and the answer is false without a message.
    const int campo = filas->ÍndiceCampo(QStringLiteral("Número"));
    if (campo < 0) return false;
    const plataforma::Valor& número = filas->ValorEn(posición, campo);
    if (número.EsNulo()) return false;
    try {
        // The line procedure removes the line with its recipe's stock exits, its
        // serial links and its kitchen rows, and refuses a paid or void invoice.
        plataforma::Conexión& c = *comun::ConexiónCompartida();
        plataforma::EnTransacción(c, [&] {
            c.LlamarProcedimiento(QStringLiteral("BorrarProducto"), {{QStringLiteral("@Numero"), Valor(número.Entero())}});
        });
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Borrar"));
        return false;
    }
}

bool AnularDocumentoNegocio(const QString& id, const QString& motivo) {
    const auto n = Id(id);
    if (!n || *n <= 0) return false;
    // The table names of kind 1 also serve delivery notes, which keep their lines in the same
    // FacturasDetalles.
    const TipoNegocio& t = kTipos[0];
    try {
        plataforma::Conexión& c = *comun::ConexiónCompartida();
        // The voiding rules run first: a refusal thrown there skips the steps below, and a failure
        // in a later step undoes the voiding as well.
        plataforma::EnTransacción(c, [&] {
            // The payments' voiding rules (administrator, not sent electronically,
            // the open cash day) and its receipts voided with it.
            pagos::AnularFacturaPagada(c, *n, motivo);
            Punto("anular.recibos");
            // Its stock exits and serials go back; the void invoice keeps its lines.
            c.Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE NúmeroVenta IN ") + Líneas(t), {*n});
            c.Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales WHERE IdFacturaDetalle IN ") + Líneas(t), {*n});
            Punto("anular.lineas");
            // Removes its journal entry.
            basedatos::AnularDocumentoContable(c, 1, *n);
        });
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Anular documento"));
        return false;
    }
}

}  // namespace vendora::ventas
