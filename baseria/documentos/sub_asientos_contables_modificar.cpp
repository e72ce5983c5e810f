/*
 * Edits one accounting entry: header boxes, a grid of debit and credit lines, and the two totals.
 * An opening takes the edit mark, fills the header, remembers what it found and then fills the
 * grid; a held entry, or one marked by another user, is opened locked. Lines go to the database as
 * soon as they are edited, so for an existing entry a journal records those writes and leaving
 * without saving plays them back. An entry created here has no journal, because leaving it unsaved
 * deletes it whole. Saving checks the stored lines for sign and balance, writes the header and
 * drops the journal in one transaction.
 */
#include "baseria/documentos/sub_asientos_contables_modificar.h"

#include "baseria/documentos/contabilidad.h"
#include "baseria/documentos/importes.h"
#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/documentos/documentos_saldados.h"
#include "basedatos/documentos/tablas_edicion.h"
#include "baseria/editores/edicion_ajena.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <map>

namespace baseria {

using plataforma::Decimal;
using plataforma::Valor;
using plataforma::Valores;

namespace {

// The order of these columns matters: Totalizar adds up columns 3 and 4, which are Débito and
// Crédito counted from zero. A column inserted before them would make the totals add something
// else.
const QString kColumnasAsiento = QStringLiteral(
    "IdPuc|Cuenta|4500|0|0|2|PUC_Consulta|Id,Cuenta,NombreCuenta||0|0|0||;"
    "IdContacto|Tercero|1500|0|0|2|ContactosConsulta|IdContacto,DocNúmero||0|0|0||;"
    "Referencia|Código Documento|1100|2|0|0||||0|0|0||;"
    "Débito|Débito|1350|1|2|0||||0|0|0||;"
    "Crédito|Crédito|1350|1|2|0||||0|0|0||;"
    "%|-|1100|2|0|0||||0|0|0||;"
    "%|-|1200|0|0|2|Negocios|IdNegocio,Código||0|1|1||;");

const QString kTítuloAsiento = QStringLiteral("Asiento contable");

QLabel* RótuloAsiento(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    UbicarTwips(l, x, y, ancho, 240);
    return l;
}

}  // namespace

// Returns the new entry's Id as text, or an empty string when the codes ran out or the database
// failed; in both cases the user has already seen the message. The code is one more than the
// highest in use for that company and document type, so gaps left by deleted entries below the
// highest are not filled.
QString CrearAsientoManual(const QString& idEmpresa, const QString& idTipoDocumento, const QString& idUsuario) {
    auto c = comun::ConexiónCompartida();
    try {
        // Reading the highest code and inserting the next one share one transaction. On PostgreSQL
        // the table lock makes other writers wait until it ends, so two workstations cannot read
        // the same highest code; plain reads still go on.
        return plataforma::EnTransacción(*c, [&]() -> QString {
            // SQLite's transaction holds the database for writing already.
            if (c->motor() == plataforma::Motor::PostgreSQL)
                c->Ejecutar(QStringLiteral("LOCK TABLE AsientosContables IN SHARE ROW EXCLUSIVE MODE"));
            plataforma::Registros r = c->Consultar(
                QStringLiteral("SELECT CódigoDocumento FROM AsientosContables WHERE IdEmpresa = ? AND TipoDocumento = ?"),
                {idEmpresa, idTipoDocumento});
            // Codes are compared as numbers, not as text. Text that is not a number converts to 0
            // and so never wins: "000007", "12" and "A5" count as 7, 12 and 0, which makes the
            // next code 13.
            long long mayor = 0;
            for (; !r.Fin(); r.MoverSiguiente()) mayor = std::max(mayor, r.Campo(0).Texto().trimmed().toLongLong());
            const long long n = mayor + 1;
            // The code has six digits, so 999999 is the last one. Nothing has been inserted at
            // this point, and the empty string tells the caller that there is no entry.
            if (n > 999999) {
                plataforma::MsgBox(QStringLiteral("Se agotaron los códigos de asiento de este tipo de documento (999999)"),
                                   plataforma::Crítico, QStringLiteral("Crear asiento"));
                return QString();
            }
            // Pads with zeros to six digits: 13 becomes "000013". The same text goes into
            // CódigoDocumento and CodigoInterno.
            const QString código = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
            const Valor id = c->InsertarDevolviendoId(
                QStringLiteral("INSERT INTO AsientosContables (IdUsuario, IdEmpresa, TipoDocumento, CódigoDocumento, "
                               "CodigoInterno, SwContabilidad) VALUES (?, ?, ?, ?, ?, 1)"),
                {idUsuario, idEmpresa, idTipoDocumento, código, código}, QStringLiteral("Id"));
            return id.TextoInvariante();
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Crear asiento"));
        return QString();
    }
}

SubAsientosContables_Modificar::SubAsientosContables_Modificar(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(10425, 8760);
    FijarFondo(QColor(0xFF, 0xFF, 0xFF));
    CrearMarco();
    CrearBarrT(QStringLiteral("ASIENTO CONTABLE"),
               QStringLiteral("0|0|0|0|0;Salir sin grabar|Grabar los cambios|Configuración avanzada||;||||"),
               {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::Borrar, IconoBarra::Buscar});

    struct Caja {
        const char* campo;
        const char* rótulo;
        double x, y, ancho;
    };
    // The position in this list is the index in Txt that the rest of the class uses: 0 document
    // type, 2 third party, 6 code, 7 source document. A new box belongs at the end, or those
    // indexes must change with it. CódigoDocumento sits outside the visible area, because it is
    // loaded like the others but shown through LblCódigo.
    const Caja cajas[] = {{"TipoDocumento", "Tipo documento", 240, 900, 3000},
                          {"IdEmpresa", "Empresa del asiento", 3360, 900, 2400},
                          {"IdCliente", "Tercero", 5880, 900, 4300},
                          {"FechaAsiento", "Fecha Asiento", 240, 1560, 1800},
                          {"Fecha", "Fecha Operación", 2160, 1560, 1800},
                          {"Observación", "Observación", 240, 2220, 9940},
                          {"CódigoDocumento", nullptr, -3000, -3000, 1200},
                          {"IdRegistro", "Id Documento ", 4080, 1560, 1680}};
    for (const Caja& k : cajas) {
        // The box starts 240 twips under its caption, which is the caption's height: a caption at
        // 900 has its box at 1140.
        telarin::TextBox* t = CrearTxt(QString::fromUtf8(k.campo), k.x, k.y + 240, k.ancho, 330);
        if (k.rótulo) RótuloAsiento(this, QString::fromUtf8(k.rótulo), k.x, k.y, k.ancho);
        (void)t;
    }
    // Turns box i into a combo over a table or query, with its list fields, lock and tooltip. Type
    // and company are locked, since they are fixed when the entry is created.
    auto lista = [&](int i, const char* tabla, const char* campos, bool bloqueada, const char* ayuda) {
        Txt[std::size_t(i)]->setApariencia(telarin::TextBox::ComboBox);
        Txt[std::size_t(i)]->setRowSource(QString::fromUtf8(tabla));
        Txt[std::size_t(i)]->setListField(QString::fromUtf8(campos));
        Txt[std::size_t(i)]->setLocked(bloqueada);
        Txt[std::size_t(i)]->setToolTip(QString::fromUtf8(ayuda));
    };
    lista(0, "ConfDocumentosContablesConsulta", "Id,Documento", true, "Tipo de documento");
    lista(1, "EmpresaContableConsulta", "IdEmpresa,CódigoEmpresa", true, "Empresa contable");
    lista(2, "ContactosConsulta", "IdContacto,Nit_Nombre", false, "Empresa contable");
    Txt[3]->setFormatoTexto(26);
    Txt[4]->setFormatoTexto(26);
    Txt[7]->setFormatoTexto(1);
    Txt[7]->setLocked(true);
    Txt[7]->setToolTip(QStringLiteral("Id del documento administrativo"));

    RótuloAsiento(this, QStringLiteral("Código Documento"), 6000, 1560, 2400);
    LblCódigo = new QLabel(this);
    LblCódigo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 18, true));
    UbicarTwips(LblCódigo, 6000, 1800, 4100, 420);
    // Stays hidden until AbrirModificar has a reason to show for opening the entry locked.
    LblEnEdición = new QLabel(this);
    LblEnEdición->setObjectName(QStringLiteral("LblEnEdición"));
    LblEnEdición->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    LblEnEdición->setStyleSheet(QStringLiteral("color: #B00000; background: #FFF4D6;"));
    UbicarTwips(LblEnEdición, 240, 8420, 9940, 260);
    LblEnEdición->hide();

    MS = new telarin::GridEditable(this);
    UbicarTwips(MS, 240, 2940, 9940, 4900);
    MS->setConexionTabla(QStringLiteral("AsientosContablesDetalles"));
    MS->setNuevo_Ultimo(1);
    MS->GuardarPropiedades(kColumnasAsiento);

    RótuloAsiento(this, QStringLiteral("Totales"), 5200, 8020, 900);
    for (int i = 0; i < 2; ++i) {
        auto* t = new telarin::TextBox(this);
        t->setFormatoTexto(7);
        t->setAlignment(telarin::TextBox::Derecho);
        t->setLocked(true);  // the totals are the grid's, never typed
        UbicarTwips(t, 6100 + i * 2030, 7960, 1950, 330);
        TxtTotales.push_back(t);
    }

    // The grid's request for a new record goes to NuevaLínea, which inserts the row in the
    // database itself.
    QObject::connect(MS, &telarin::GridEditable::NuevoRegistro, this, [this] { NuevaLínea(); });
    QObject::connect(MS, &telarin::GridEditable::ActualizarCelda, this, [this](int) { Totalizar(); });
    QObject::connect(MS, &telarin::GridEditable::FinalizoLlenado, this, [this] { Totalizar(); });
    // A finished cell is written at once, so that this editor knows what it
    // wrote and what the line held before.
    // Every row the grid writes or deletes goes into the journal in the
    // write's own transaction.
    MS->setObservadorEscrituras([this](plataforma::Conexión& c, const telarin::EscrituraFila& e, bool hecha) {
        if (nuevo_ == 1 || e.tabla.isEmpty() || MS->LockGrid() == 1) return;
        if (!hecha) diario_.AntesDeFila(c, e.tabla, e.columnasClave, e.clave);
        else diario_.TrasFila(c, e.tabla, e.columnasClave, e.clave);
    });
    // EscribirFila's result can be ignored here: on a refusal it has shown the message and the
    // edit is still pending in the grid, so the next attempt tries it again.
    QObject::connect(MS, &telarin::GridEditable::CambioColumna, this, [this](int, int, const QString&) {
        EscribirFila();
        Totalizar();
    });
    QObject::connect(MS, &telarin::GridEditable::Click, this, [this] { EscribirFila(); });
}

// Returns false when no entry could be created, and then nothing is loaded. The row already exists
// in the database while the user edits it; nuevo_ stays 1 until Grabar succeeds, which is how
// Salir knows that it must delete it.
bool SubAsientosContables_Modificar::AbrirNuevo(const QString& idEmpresa, const QString& idTipoDocumento) {
    nuevo_ = 1;
    const QString id = CrearAsientoManual(idEmpresa, idTipoDocumento, comun::VariablesBaseria().IdUsuario);
    if (id.isEmpty()) return false;
    idAsiento_ = id;
    TomarMarca();
    LlenarCampos(*this, QStringLiteral("AsientosContables"), QStringLiteral("Id"), idAsiento_);
    OrganizarSubFormulario(*this);
    RecordarApertura();
    LLenarDetalles();
    LblCódigo->setText(Txt[6]->Text().Texto());
    return true;
}

// The order of the steps matters. TomarMarca may undo the writes of an earlier opening, so it runs
// before anything is read, and RecordarApertura needs the boxes already filled, because it keeps
// their text as the starting point for CambióAlgo.
void SubAsientosContables_Modificar::AbrirModificar(const QString& idAsiento) {
    nuevo_ = 0;
    idAsiento_ = idAsiento;
    TomarMarca();
    LlenarCampos(*this, QStringLiteral("AsientosContables"), QStringLiteral("Id"), idAsiento_);
    OrganizarSubFormulario(*this);
    RecordarApertura();
    LLenarDetalles();
    LblCódigo->setText(Txt[6]->Text().Texto());
    // An entry of a closed month opens to read, with the month's line.
    retenido_ = Retenido();
    // The held reason goes before the other user's edit notice when both apply; either one locks
    // the editor.
    const QString aviso = !retenido_.isEmpty() ? retenido_ : enEdición_;
    if (!aviso.isEmpty()) {
        BloquearCampos();
        LblEnEdición->setText(aviso);
        LblEnEdición->show();
        LblEnEdición->raise();
    }
}

// Returns why the entry may not be changed, or an empty string when it may. A database error comes
// back as the reason, so an entry whose state cannot be checked is treated as held.
QString SubAsientosContables_Modificar::Retenido() {
    if (idAsiento_.toLongLong() <= 0) return QString();
    try {
        return basedatos::AsientoRetenido(*comun::ConexiónCompartida(), idAsiento_.toLongLong());
    } catch (const plataforma::ErrorBaseDatos& e) {
        return e.Mensaje();
    }
}

// Asks the database again instead of relying on what the opening found, and keeps the new answer
// in retenido_. True means that the message was shown and the caller must stop.
bool SubAsientosContables_Modificar::RechazarSiRetenido() {
    retenido_ = Retenido();
    if (retenido_.isEmpty()) return false;
    plataforma::MsgBox(retenido_, plataforma::Exclamación, kTítuloAsiento);
    return true;
}

// Takes the edit mark for idAsiento_ and starts this opening's journal. Afterwards either marca_
// is set, or enEdición_ holds the notice for the user, or the id was not a real one and both are
// empty.
void SubAsientosContables_Modificar::TomarMarca() {
    // The old mark is released first. Otherwise it would still exist while the new one is being
    // taken, since the assignment below destroys it only after building the new one.
    marca_.reset();
    enEdición_.clear();
    const long long id = idAsiento_.toLongLong();
    diario_.Empezar(QStringLiteral("AsientosContables"), QStringLiteral("Id"), id);
    if (id <= 0) return;
    auto c = comun::ConexiónCompartida();
    marca_ = std::make_unique<editores::MarcaEdición>(c, QStringLiteral("AsientosContables"), id,
                                                      comun::VariablesBaseria().UsuarioNombre);
    // Without the mark the method must stop before the journal step: the journal found there may
    // belong to the editor that holds the mark now, and undoing it would take away that user's
    // work.
    if (!marca_->Tomada()) {
        enEdición_ = editores::LíneaSóloConsulta(*marca_);
        marca_.reset();
        return;
    }
    // A journal left by an opening that died: its writes go back first.
    try {
        if (editores::DiarioEdición::HayDiario(*c, QStringLiteral("AsientosContables"), id))
            plataforma::EnTransacción(*c, [&] {
                BloquearAsiento(*c);
                editores::DiarioEdición::Deshacer(*c, QStringLiteral("AsientosContables"), id);
            });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kTítuloAsiento);
    }
}

namespace {
// Two stored values are the same: NULL only as NULL, amounts by their value
// (SQLite gives back what was written, the grid keeps what was typed).
bool MismoValorAsiento(const Valor& a, const Valor& b) {
    // An absent value equals another absent one and differs from any present one. This is settled
    // first, so that the comparisons below work on real values.
    const bool nuloA = a.EsNulo() || a.EsVacío(), nuloB = b.EsNulo() || b.EsVacío();
    if (nuloA || nuloB) return nuloA == nuloB;
    // Two numbers are compared by amount, so 350 and 350.00 match although their text differs. Any
    // other pair is compared as invariant text.
    if (a.EsNúmero() && b.EsNúmero()) return a.Decimal() == b.Decimal();
    return a.TextoInvariante() == b.TextoInvariante();
}

// Compares field by field by position, so both lines must have been built from the same field
// list. Two missing lines are equal; one missing and one present are not.
bool MismaLíneaAsiento(const std::optional<Valores>& a, const std::optional<Valores>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    if (a->size() != b->size()) return false;
    for (std::size_t i = 0; i < a->size(); ++i)
        if (!MismoValorAsiento((*a)[i], (*b)[i])) return false;
    return true;
}

bool MismasLíneasAsiento(const std::map<long long, Valores>& a, const std::map<long long, Valores>& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !MismaLíneaAsiento(i->second, j->second)) return false;
    return true;
}

// Returns -1 when the field is not in the list; callers must test it before using it as an index.
int ÍndiceAsiento(const QStringList& campos, const char* nombre) {
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].compare(QString::fromUtf8(nombre), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// A missing field, a null or an empty value counts as zero, so lines with one side unfilled can be
// summed directly.
Decimal ImporteAsiento(const QStringList& campos, const Valores& v, const char* nombre) {
    const int i = ÍndiceAsiento(campos, nombre);
    return i >= 0 && std::size_t(i) < v.size() && !v[std::size_t(i)].EsNulo() && !v[std::size_t(i)].EsVacío()
               ? v[std::size_t(i)].Decimal()
               : Decimal();
}

// "130505 débito 350,00" for the user.
QString DescribirLíneaAsiento(const QStringList& campos, const Valores& v) {
    const int puc = ÍndiceAsiento(campos, "IdPuc");
    const QString cuenta = puc >= 0 && std::size_t(puc) < v.size() ? v[std::size_t(puc)].Texto().trimmed() : QString();
    const Decimal d = ImporteAsiento(campos, v, "Débito"), c = ImporteAsiento(campos, v, "Crédito");
    QStringList partes;
    // A side with zero is left out, except that a line with both at zero still says its debit, so
    // that the text is never without an amount. Debit 0 and credit 200 gives just the credit; 0
    // and 0 gives a zero debit.
    if (d != Decimal() || c == Decimal()) partes << QStringLiteral("débito %1").arg(FormatoImporte(d));
    if (c != Decimal()) partes << QStringLiteral("crédito %1").arg(FormatoImporte(c));
    return QStringLiteral("%1 %2").arg(cuenta.isEmpty() ? QStringLiteral("(sin cuenta)") : cuenta,
                                       partes.join(QStringLiteral(", ")));
}

// Thrown inside the leave's transaction to roll it back when the entry would
// not balance.
struct AsientoDescuadrado {};
}  // namespace

// The field list is filled once and then kept, from the grid here or from the query in LeerLíneas,
// whichever comes first. Line images are compared by position, so a list that changed during an
// opening would make equal lines look different.
const QStringList& SubAsientosContables_Modificar::CamposLíneas() {
    if (camposLíneas_.isEmpty())
        if (const telarin::FilasEditables* g = MS->Registros())
            for (int i = 0; i < g->CantidadCampos(); ++i)
                // What a line holds, not its version (raised by every update).
                if (g->NombreCampo(i).compare(QLatin1String(basedatos::kColumnaVersión), Qt::CaseInsensitive) != 0)
                    camposLíneas_ << g->NombreCampo(i);
    return camposLíneas_;
}

// Looks each field up by name, so the column order of the query does not matter. A field the row
// lacks becomes null instead of being skipped, which keeps every image as long as CamposLíneas.
SubAsientosContables_Modificar::Imagen SubAsientosContables_Modificar::ImagenRegistro(const plataforma::Registros& r,
                                                                                     const plataforma::FilaRegistros& f) {
    Imagen v;
    for (const QString& campo : CamposLíneas()) {
        const int i = r.ÍndiceCampo(campo);
        v.push_back(i >= 0 && std::size_t(i) < f.size() ? f[std::size_t(i)] : Valor::Nulo());
    }
    return v;
}

// Reads the entry's stored lines through the given connection, keyed by IdDetalle. Inside a
// transaction it therefore sees that transaction's own writes, which DeshacerEscrituras needs.
std::map<long long, SubAsientosContables_Modificar::Imagen> SubAsientosContables_Modificar::LeerLíneas(
    plataforma::Conexión& c) {
    const plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT * FROM AsientosContablesDetalles WHERE Id = ? ORDER BY IdDetalle"), {idAsiento_.toLongLong()});
    // RecordarApertura gets here before the grid is filled for the first time, so the field list
    // may have to come from this query. The version column is left out, as in CamposLíneas.
    if (camposLíneas_.isEmpty())
        for (const QString& campo : r.NombresCampos())
            if (campo.compare(QLatin1String(basedatos::kColumnaVersión), Qt::CaseInsensitive) != 0) camposLíneas_ << campo;
    const int clave = r.ÍndiceCampo(QStringLiteral("IdDetalle"));
    std::map<long long, Imagen> m;
    if (clave < 0) return m;
    for (const auto& f : r.Filas()) m[f[std::size_t(clave)].Entero()] = ImagenRegistro(r, f);
    return m;
}

// Must run inside a transaction, since the PostgreSQL row lock lasts until that transaction ends.
// False means that the entry no longer exists.
bool SubAsientosContables_Modificar::BloquearAsiento(plataforma::Conexión& c) {
    // SQLite's write transaction holds the whole file already.
    const QString sql = c.motor() == plataforma::Motor::PostgreSQL
                            ? QStringLiteral("SELECT Id FROM AsientosContables WHERE Id = ? FOR UPDATE")
                            : QStringLiteral("SELECT Id FROM AsientosContables WHERE Id = ?");
    return !c.Consultar(sql, {idAsiento_.toLongLong()}).Fin();
}

// What the opening found: the entry's lines (to tell the user, on leaving,
// when another workstation changed them) and the header's boxes. Nothing is
// written yet.
void SubAsientosContables_Modificar::RecordarApertura() {
    abiertas_.clear();
    // Tells an entry that had no lines from one whose lines could not be read. DeshacerEscrituras
    // compares with abiertas_ only when this is true; otherwise a failed read would look like
    // changes by another workstation.
    abiertasLeídas_ = false;
    try {
        abiertas_ = LeerLíneas(*comun::ConexiónCompartida());
        abiertasLeídas_ = true;
    } catch (const plataforma::ErrorBaseDatos&) {
        // The grid's own reading shows the failure.
    }
    // Kept in the order of Txt, because CambióAlgo compares the two by index.
    encabezadoAntes_.clear();
    for (const telarin::TextBox* t : Txt) encabezadoAntes_ << t->Text().TextoInvariante();
}

// Writes the grid's pending row edit. True also covers having nothing to write; false means that
// the database refused and the message was shown, so callers that go on to save, insert or delete
// must stop.
bool SubAsientosContables_Modificar::EscribirFila() {
    telarin::FilasEditables* g = MS->Registros();
    if (!g || !g->HayCambios() || g->Fin()) return true;
    auto c = comun::ConexiónCompartida();
    try {
        // Under the entry's lock; the grid writes the row and its journal row
        // in one transaction.
        plataforma::EnTransacción(*c, [&] {
            BloquearAsiento(*c);
            g->Actualizar();
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        // Refused (another workstation changed the line since it was read):
        // the edit stays pending in the grid and nothing was written.
        plataforma::MsgBox(e.Mensaje(), plataforma::Exclamación, kTítuloAsiento);
        return false;
    }
    return true;
}

// Three places can hold a change: an edit still pending in the grid, lines already written and
// journaled, and the header boxes, which are not written before Grabar.
bool SubAsientosContables_Modificar::CambióAlgo() {
    if (const telarin::FilasEditables* g = MS->Registros(); g && g->HayCambios()) return true;
    if (!diario_.Vacío()) return true;
    for (std::size_t i = 0; i < Txt.size(); ++i)
        if (int(i) >= encabezadoAntes_.size() || Txt[i]->Text().TextoInvariante() != encabezadoAntes_[int(i)]) return true;
    return false;
}

// Undoes this opening's writes in one transaction under the entry's lock; false
// (message shown) when the editor must stay open: the entry would not balance,
// or the database refused. Lines another writer wrote after this editor wrote
// them (their version tells) stay, and the user is told.
bool SubAsientosContables_Modificar::DeshacerEscrituras() {
    // This comes first so that an edit never sent to the database cannot be written later.
    if (telarin::FilasEditables* g = MS->Registros()) g->CancelarCambios();  // never written: nothing to undo
    auto c = comun::ConexiónCompartida();
    bool otraEstación = false;
    QStringList conservadas, devueltas;
    // Taken before the undo, because the balance check below applies only to an entry that this
    // opening wrote to. One that was already unbalanced and was merely looked at can still be
    // left.
    const bool escribió = !diario_.Vacío();
    Decimal débitos, créditos;
    try {
        plataforma::EnTransacción(*c, [&] {
            // These variables live outside the body and are reset inside it, so that running the
            // body again would not add to earlier sums.
            otraEstación = false;
            débitos = créditos = Decimal();
            if (!BloquearAsiento(*c)) {
                // Posted again or deleted elsewhere: there is no entry to put back into.
                otraEstación = true;
                return;
            }
            const editores::DiarioEdición::Deshecho d =
                editores::DiarioEdición::Deshacer(*c, QStringLiteral("AsientosContables"), idAsiento_.toLongLong());
            // Read after the undo and in the same transaction, so the sums and the comparison are
            // about what would remain if it were committed.
            const std::map<long long, Imagen> ahora = LeerLíneas(*c);
            const QStringList& campos = CamposLíneas();
            for (const auto& [id, v] : ahora) {
                débitos += ImporteAsiento(campos, v, "Débito");
                créditos += ImporteAsiento(campos, v, "Crédito");
            }
            // The lines kept as another's and those put back, for the user.
            auto describir = [&](const std::vector<std::pair<QString, Valores>>& filas, QStringList& textos, const char* sinLínea) {
                textos.clear();
                for (const auto& [tabla, clave] : filas) {
                    if (tabla.compare(QLatin1String("AsientosContablesDetalles"), Qt::CaseInsensitive) != 0 || clave.empty())
                        continue;
                    // A line that still exists is described by its account and amounts; one that
                    // is gone can only be named by its number, as in "línea 41 (borrada)".
                    const auto h = ahora.find(clave.front().Entero());
                    textos << (h != ahora.end() ? DescribirLíneaAsiento(campos, h->second)
                                                : QStringLiteral("línea %1 %2").arg(clave.front().Entero()).arg(QString::fromUtf8(sinLínea)));
                }
            };
            describir(d.conservadas, conservadas, "(borrada)");
            describir(d.devueltas, devueltas, "(quitada)");
            // With this editor's writes undone, the lines should equal those found at the opening.
            // Any difference left must come from another writer, even when the journal itself met
            // no foreign change.
            otraEstación = d.ajenas || (abiertasLeídas_ && !MismasLíneasAsiento(ahora, abiertas_));
            // An entry this opening wrote to leaves balanced or not at all.
            if (escribió && débitos != créditos) throw AsientoDescuadrado{};
        });
    } catch (const AsientoDescuadrado&) {
        plataforma::MsgBox(QStringLiteral("No se puede salir sin grabar: el asiento quedaría descuadrado. Débitos %1, "
                                          "créditos %2, diferencia %3.")
                               .arg(FormatoImporte(débitos), FormatoImporte(créditos),
                                    FormatoImporte(débitos < créditos ? créditos - débitos : débitos - créditos)) +
                               (conservadas.isEmpty() ? QString()
                                                      : QStringLiteral("\nLíneas que cambió otra estación: %1.")
                                                            .arg(conservadas.join(QStringLiteral("; ")))) +
                               (devueltas.isEmpty() ? QString()
                                                    : QStringLiteral("\nLíneas que este editor devolvería: %1.")
                                                          .arg(devueltas.join(QStringLiteral("; ")))) +
                               QStringLiteral("\nCorrija las líneas y grabe el asiento cuadrado."),
                           plataforma::Crítico, kTítuloAsiento);
        return false;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kTítuloAsiento);
        return false;
    }
    // Emptied only after the transaction succeeded; after a failure the journal is still needed
    // for the next attempt to leave.
    diario_.Vaciar();
    if (otraEstación) {
        QString texto = QStringLiteral("Otra estación cambió este documento; se conservan sus cambios.");
        if (!conservadas.isEmpty())
            texto += QStringLiteral("\nLíneas que cambió después de este editor: %1.").arg(conservadas.join(QStringLiteral("; ")));
        plataforma::MsgBox(texto, plataforma::Exclamación, kTítuloAsiento);
    }
    return true;
}

// Goes through the normal opening, so the mark and any leftover journal are handled there too. The
// locked grid then makes Salir skip both the question and the undo.
void SubAsientosContables_Modificar::AbrirSoloLectura(const QString& idAsiento) {
    AbrirModificar(idAsiento);
    BloquearCampos();
}

// Returns "0" without showing the window when the entry could not be created.
QString SubAsientosContables_Modificar::Nuevo(const QString& idEmpresa, const QString& idTipoDocumento) {
    SubAsientosContables_Modificar f;
    if (!f.AbrirNuevo(idEmpresa, idTipoDocumento)) return QStringLiteral("0");
    MostrarModal(f);
    return f.Resultado();
}

QString SubAsientosContables_Modificar::Modificar(const QString& idAsiento) {
    SubAsientosContables_Modificar f;
    f.AbrirModificar(idAsiento);
    MostrarModal(f);
    return f.Resultado();
}

QString SubAsientosContables_Modificar::SoloLectura(const QString& idAsiento) {
    SubAsientosContables_Modificar f;
    f.AbrirSoloLectura(idAsiento);
    MostrarModal(f);
    return f.Resultado();
}

// Uses the same filter and order as LeerLíneas, so the grid and the remembered lines cover the
// same rows.
void SubAsientosContables_Modificar::LLenarDetalles() {
    MS->LlenarGrid(QStringLiteral("SELECT * FROM AsientosContablesDetalles WHERE Id = ? ORDER BY IdDetalle"),
                   {idAsiento_.toLongLong()});
    Totalizar();
}

void SubAsientosContables_Modificar::Totalizar() {
    TxtTotales[0]->LlenarDatos(Valor(MS->TotalizarColumna(3)), 0);
    TxtTotales[1]->LlenarDatos(Valor(MS->TotalizarColumna(4)), 0);
}

// Buttons 1 to 3 are save, add line and delete line in Operación; exit and regenerate are not
// touched. The grid's lock is also the flag that NuevaLínea, BorrarLínea, Operación, Salir and the
// journal observer test for read-only.
void SubAsientosContables_Modificar::BloquearCampos() {
    for (telarin::TextBox* t : Txt) t->setLocked(true);
    for (int i : {1, 2, 3}) BarrT->MostraOcultarBoton(i, 1);
    MS->setLockGrid(1);
}

void SubAsientosContables_Modificar::NuevaLínea() {
    if (MS->LockGrid() == 1) return;
    // The edit in the grid is written first (reading the rows again would).
    if (!EscribirFila()) return;
    // The new line starts with the header's third party as it stands in the box, even if not saved
    // yet, and with 0 when the box is blank.
    const Valor tercero = Txt[2]->Text();
    auto c = comun::ConexiónCompartida();
    long long id = 0;
    try {
        plataforma::EnTransacción(*c, [&] {
            BloquearAsiento(*c);
            id = c->InsertarDevolviendoId(
                      QStringLiteral("INSERT INTO AsientosContablesDetalles (Id, IdContacto) VALUES (?, ?)"),
                      {idAsiento_.toLongLong(), tercero.EsNulo() || tercero.Texto().isEmpty() ? Valor(0) : tercero},
                      QStringLiteral("IdDetalle"))
                     .Entero();
            // This opening's own line, in the insert's transaction.
            if (nuevo_ != 1) diario_.TrasInsertar(*c, QStringLiteral("AsientosContablesDetalles"), {QStringLiteral("IdDetalle")}, {id});
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kTítuloAsiento);
        return;
    }
    MS->RefrescarFila(MS->CantidadRegistros(), -1);
    Totalizar();
}

void SubAsientosContables_Modificar::BorrarLínea() {
    if (MS->LockGrid() == 1 || MS->CantidadRegistros() == 0) return;
    // If the pending edit is refused, nothing is deleted.
    if (!EscribirFila()) return;
    // The grid deletes the row and its journal keeps it, in one transaction.
    MS->BorrarRegistro();
    Totalizar();
}

// Each check that fails returns with the editor open. The lines written up to then stay in the
// database, and for an existing entry the journal stays too, so the user can correct them or still
// leave without saving.
void SubAsientosContables_Modificar::Grabar() {
    // A month closed since the opening (at another workstation) holds the entry too.
    if (RechazarSiRetenido()) return;
    // The edit still in the grid first; then the stored lines decide.
    if (!EscribirFila()) return;
    if (!MS->GrabarRegistros()) return;
    Decimal débitos, créditos;
    bool negativo = false;
    try {
        // Sums the stored lines rather than the grid's, so lines that another workstation added or
        // changed since the grid was filled count as well.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT Débito, Crédito FROM AsientosContablesDetalles WHERE Id = ?"), {idAsiento_.toLongLong()});
        for (; !r.Fin(); r.MoverSiguiente()) {
            const Decimal d = r.Campo(0).Decimal(), c = r.Campo(1).Decimal();
            // Equal sums alone would let a debit of -100 against a credit of -100 pass, so the
            // sign of each line is checked separately.
            negativo = negativo || d < Decimal() || c < Decimal();
            débitos += d;
            créditos += c;
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Crear asiento"));
        return;
    }
    Totalizar();
    if (negativo) {
        plataforma::MsgBox(QStringLiteral("Los débitos y los créditos del asiento no pueden ser negativos"),
                           plataforma::Crítico, QStringLiteral("Crear asiento"));
        return;
    }
    if (débitos != créditos) {
        plataforma::MsgBox(QStringLiteral("No se puede crear el asiento por que los débitos y los créditos no son iguales"),
                           plataforma::Crítico, QStringLiteral("Crear asiento"));
        return;
    }
    // A refused header keeps the editor open with what was typed; a saved one
    // makes this opening's writes the entry's (its journal goes, in the same
    // transaction).
    struct Rechazada {};
    auto c = comun::ConexiónCompartida();
    try {
        plataforma::EnTransacción(*c, [&] {
            // Any result but 0 means that the header was not saved. Throwing, instead of
            // returning, is what rolls the transaction back and keeps the journal from being
            // forgotten.
            if (GrabarDatosSubFormulario(*this, QStringLiteral("AsientosContables"), QStringLiteral("Id"), idAsiento_,
                                         QString()) != 0)
                throw Rechazada{};
            diario_.Olvidar(*c);
        });
    } catch (const Rechazada&) {
        return;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kTítuloAsiento);
        return;
    }
    // The journal in memory follows the stored one only once the transaction has succeeded. With
    // nuevo_ at 0 the entry no longer counts as new, so the exit path would not delete it.
    diario_.Vaciar();
    nuevo_ = 0;
    Cerrar();
}

// Leaves without saving, unless the user chooses to save. A new entry is deleted, an editable
// existing one gets its writes undone, and a locked one simply closes.
void SubAsientosContables_Modificar::Salir() {
    const bool editable = idAsiento_.toLongLong() > 0 && MS->LockGrid() != 1;
    if (editable && CambióAlgo()) {
        const plataforma::Respuesta r = plataforma::MsgBox(QStringLiteral("El asiento cambió. ¿Desea grabar los cambios?"),
                                                           plataforma::SíNoCancelar + plataforma::Pregunta, kTítuloAsiento);
        // Grabar closes the window itself when it succeeds. When it refuses, the editor must stay
        // open, so this returns in both cases.
        if (r == plataforma::Sí) {
            Grabar();
            return;
        }
        // Cancelling, or any answer other than No, goes back to the editor with nothing changed.
        if (r != plataforma::No) return;
    }
    // The lines and the header go in one transaction, so a failure leaves the entry whole and the
    // editor open.
    if (idAsiento_.toLongLong() > 0 && nuevo_ == 1) {
        auto c = comun::ConexiónCompartida();
        try {
            plataforma::EnTransacción(*c, [&] {
                c->Ejecutar(QStringLiteral("DELETE FROM AsientosContablesDetalles WHERE Id = ?"), {idAsiento_.toLongLong()});
                c->Ejecutar(QStringLiteral("DELETE FROM AsientosContables WHERE Id = ?"), {idAsiento_.toLongLong()});
            });
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico);
            return;
        }
    } else if (editable && !DeshacerEscrituras()) {
        return;  // the editor stays open: the message said why
    }
    // An exit by this path leaves "0" as the entry's id, the same value that Nuevo returns when no
    // entry was created; after Grabar the real id stays.
    if (nuevo_ == 1 || idAsiento_.toLongLong() > 0) idAsiento_ = QStringLiteral("0");
    Cerrar();
}

// Posts the source document again and reloads the editor with the resulting entry. The document is
// identified by its type and number, taken from boxes 0 and 7.
void SubAsientosContables_Modificar::Regenerar() {
    if (RechazarSiRetenido()) return;
    const QString tipo = Txt[0]->Text().TextoInvariante(), registro = Txt[7]->Text().TextoInvariante();
    // A document another opening edits may hold lines typed and not saved:
    // posting it now would take them as the document's, and its editor's
    // discard could no longer put them back. Its entry stays its last save's.
    if (const basedatos::ProcedimientoContable* p = basedatos::ProcedimientoContableDeTipo(tipo.toInt())) {
        const QString tabla = QString::fromUtf8(p->tabla);
        const QString enEdición = editores::EdiciónAjena(comun::ConexiónCompartida(), tabla, registro.toLongLong(),
                                                         editores::NombreDocumentoEnEdición(tabla));
        if (!enEdición.isEmpty()) {
            plataforma::MsgBox(enEdición, plataforma::Exclamación, kTítuloAsiento);
            return;
        }
    }
    RevisarMovimientoContable(static_cast<short>(tipo.toInt()), registro, 1);
    // The entry is looked up again by document instead of reusing idAsiento_, since posting may
    // have given it another Id.
    const QString id = comun::BuscarCampo(QStringLiteral("Id"), QStringLiteral("AsientosContables"),
                                          QStringLiteral("IdRegistro = ? AND TipoDocumento = ?"), {registro, tipo});
    if (id.toLongLong() > 0) {
        // The entry was written again from its document: what this opening
        // wrote before is gone with the old lines.
        idAsiento_ = id;
        // From here the steps follow the order of an opening: mark and journal for the new id,
        // header, remembered state, lines. Without RecordarApertura, CambióAlgo and the undo would
        // compare with the old entry.
        marca_.reset();
        TomarMarca();
        LlenarCampos(*this, QStringLiteral("AsientosContables"), QStringLiteral("Id"), idAsiento_);
        RecordarApertura();
        LLenarDetalles();
        LblCódigo->setText(Txt[6]->Text().Texto());
        return;
    }
    plataforma::MsgBox(QStringLiteral("El documento tuvo problemas para su actualización"), plataforma::Información,
                       QStringLiteral("Orbelia"));
    idAsiento_ = QStringLiteral("0");
    Cerrar();
}

// The indexes follow the order of the icons given to CrearBarrT: exit, save, add, delete, search.
// The last one runs Regenerar.
void SubAsientosContables_Modificar::Operación(int índice) {
    switch (índice) {
    case 0: Salir(); break;
    case 1:
        // A held entry answers the save button with its reason. One locked for another cause
        // ignores it, and its notice is already on the form.
        if (!retenido_.isEmpty()) RechazarSiRetenido();
        else if (MS->LockGrid() != 1) Grabar();
        break;
    case 2: NuevaLínea(); break;
    case 3: BorrarLínea(); break;
    case 4: Regenerar(); break;
    default: break;
    }
}

// Escape pressed inside the grid stops here, so that it does not reach the form's own handling of
// the key.
void SubAsientosContables_Modificar::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && MS->isAncestorOf(QApplication::focusWidget())) {
        e->accept();
        return;
    }
    SubFormulario::keyPressEvent(e);
}

// Sends a dismissal of the dialog through Salir, so that the question and the undo are not
// bypassed. Once Cerrar has run, the flag keeps the exit from starting a second time.
void SubAsientosContables_Modificar::reject() {
    if (!cerrada_) Salir();
}

// The mark is released before accept ends the modal window, so the entry is free by the time the
// caller continues.
void SubAsientosContables_Modificar::Cerrar() {
    cerrada_ = true;
    marca_.reset();
    accept();
}

}  // namespace baseria
