/*
 * Builds and drives the modal editor for one row of PUC. Construir lays out the boxes; Modificar
 * and Nuevo fill them through AbrirModificar or AbrirNuevo and then show the window. While the
 * user types, Txt_CambioValor derives the class and the dashed code from the four group boxes.
 * Operación closes without writing, or saves through GrabarCambios or GrabarNuevo according to
 * nuevo_, and closes then only if the save succeeded. id_ is both the key of the row written and
 * the result the caller reads, so its value on each way out matters.
 */
#include "baseria/documentos/sub_cuenta_balance.h"

#include "baseria/documentos/importes.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <optional>

namespace baseria {

using plataforma::Registros;

namespace {

// These values are positions in the cajas array of Construir, so both lists must keep the same
// order; a box inserted in one alone would shift the indexes after it. The groups sit at 1 to 4,
// which lets the code use a group's number as its index.
enum : int {
    kNombre = 0, kGrupo1 = 1, kGrupo4 = 4, kCerrar = 5, kAjuste = 6, kClase = 7, kCódigo = 8, kIva = 9,
    kInventario = 10, kCuentaCierre = 11, kDepreciar = 12, kCuentaDepreciación = 13, kMesesDepreciar = 14,
    kDiferir = 15, kCuentaDiferir = 16, kMesesDiferir = 17, kCuentaGasto = 18, kIvaMayorValor = 19, kTercero = 20,
    kRecibeMovimiento = 21
};

// The size is tested first so that g[0] and g[1] are read only when they exist: "7" and "" give
// false, "07" gives true.
bool DosDígitos(const QString& g) { return g.size() == 2 && g[0].isDigit() && g[1].isDigit(); }

}  // namespace

SubCuentaBalance::SubCuentaBalance(QWidget* padre) : SubFormulario(padre) { Construir(); }

void SubCuentaBalance::Construir() {
    FijarTamañoTwips(7440, 6420);
    FijarFondo(QColor(0xE0, 0xE0, 0xE0));
    CrearMarco();
    CrearBarrT(QStringLiteral("CUENTA DE BALANCE"), QStringLiteral("0|0;Cancelar cambios|Grabar los cambios y salir;|"),
               {IconoBarra::Salir, IconoBarra::Grabar});

    enum class Clase { Texto, Número, Entero, Casilla, Lista };
    struct Caja {
        const char* columna;
        Clase clase;
        const char* texto;  // the check box's caption, or the label left of the box
        double x, y, ancho;
    };
    // Txt(0) to Txt(21), in index order.
    constexpr double kL = 240, kC = 3300, kAnchoC = 3900;
    // The first member is the PUC column the box stands for. A null text means the box has no
    // label of its own: groups 2 to 4 and the dashed code share the row of "Código cuenta", and
    // the month boxes get "Meses" in the loop below.
    const Caja cajas[] = {
        {"NombreCuenta", Clase::Texto, "Nombre de la cuenta", kC, 1040, kAnchoC},
        {"Grupo1", Clase::Texto, "Código cuenta", kC, 600, 480},
        {"Grupo2", Clase::Texto, nullptr, kC + 560, 600, 480},
        {"Grupo3", Clase::Texto, nullptr, kC + 1120, 600, 480},
        {"Grupo4", Clase::Texto, nullptr, kC + 1680, 600, 480},
        {"SWCerrarCuenta", Clase::Casilla, "Cerrar cuenta", kL, 2360, 2600},
        {"SWCuentaAjuste", Clase::Casilla, "Es cuenta de ajuste", 4860, 1920, 2340},
        {"IdClase", Clase::Lista, "Clasificación", kC, 1480, kAnchoC},
        {"CódigoCuenta", Clase::Texto, nullptr, kC + 2280, 600, 1620},
        {"PorcentajeIVA", Clase::Número, "Porcentaje de I.V.A.", kC, 5280, 1200},
        {"SwInventario", Clase::Casilla, "Inventario", kC + 1440, 5280, 2460},
        {"PUCCerrarCuenta", Clase::Lista, "Cuenta de cierre", kC, 2760, kAnchoC},
        {"SwDepreciar", Clase::Casilla, "Depreciar cuenta", kL, 3200, 2600},
        {"PUCDepreciación", Clase::Lista, "Cuenta contra la que se deprecia", kC, 3600, kAnchoC},
        {"MesesDepreciar", Clase::Entero, nullptr, kC, 3200, 600},
        {"SWDiferir", Clase::Casilla, "Diferir cuenta", kL, 4440, 2600},
        {"PUCDiferir", Clase::Lista, "Cuenta de cierre", kC, 4840, kAnchoC},
        {"MesesDiferir", Clase::Entero, nullptr, kC, 4440, 600},
        {"PUCDepreciaciónGasto", Clase::Lista, "Cuenta depreciación por gasto", kC, 4000, kAnchoC},
        {"SW_IVA_MayorValor", Clase::Casilla, "I.V.A. Es mayor valor del producto", kL, 5720, 6960},
        {"SwTercero", Clase::Casilla, "Maneja terceros", 2700, 1920, 2040},
        {"SwRecibeMovimiento", Clase::Casilla, "Recibe movimiento", kL, 1920, 2340},
    };
    // The labels on the left are kC - kL - 60 = 3000 twips wide, so they end at 3240, just before
    // the boxes at 3300.
    auto rótulo = [this](const QString& texto, double x, double y, double ancho) {
        auto* l = new QLabel(texto, this);
        UbicarTwips(l, x, y + 30, ancho, 300);
    };
    for (const Caja& c : cajas) {
        telarin::TextBox* t = CrearTxt(QString::fromUtf8(c.columna), c.x, c.y, c.ancho, 330);
        switch (c.clase) {
        case Clase::Casilla:
            t->setApariencia(telarin::TextBox::CheckBox);
            t->setCaption(QString::fromUtf8(c.texto));
            t->setFormatoTexto(1);
            break;
        case Clase::Lista:
            t->setApariencia(telarin::TextBox::ComboBox);
            t->setValidarLista(1);
            rótulo(QString::fromUtf8(c.texto), kL, c.y, kC - kL - 60);
            break;
        case Clase::Número:
            t->setFormatoTexto(12);
            t->setAlignment(telarin::TextBox::Derecho);
            rótulo(QString::fromUtf8(c.texto), kL, c.y, kC - kL - 60);
            break;
        case Clase::Entero:
            t->setFormatoTexto(1);
            t->setAlignment(telarin::TextBox::Centro);
            // The label goes to the right because the row's check box takes the left side: with x
            // 3300 and ancho 600 it starts at 3980.
            rótulo(QStringLiteral("Meses"), c.x + c.ancho + 80, c.y, 700);
            break;
        case Clase::Texto:
            if (c.texto) rótulo(QString::fromUtf8(c.texto), kL, c.y, kC - kL - 60);
            break;
        }
    }
    // IdDeGrupos reads "00" as a level that is not used, so that is what an untouched group holds.
    for (int g = kGrupo1; g <= kGrupo4; ++g) {
        Txt[std::size_t(g)]->setAlignment(telarin::TextBox::Centro);
        Txt[std::size_t(g)]->LlenarDatos(plataforma::Valor(QStringLiteral("00")), 2);
    }
    Txt[kCódigo]->setToolTip(QStringLiteral("Código de la cuenta"));
    Txt[kClase]->setRowSource(QStringLiteral("PUC_Clasificación"));
    Txt[kClase]->setListField(QStringLiteral("Id,Clasificación"));
    Txt[kClase]->setFormatoTexto(1);
    // The user does not choose the class: Txt_CambioValor sets it from the first digit of group 1.
    Txt[kClase]->setLocked(true);
    for (int i : {kCuentaCierre, kCuentaDepreciación, kCuentaGasto, kCuentaDiferir}) {
        Txt[std::size_t(i)]->setRowSource(QStringLiteral("PUC_Consulta"));
        Txt[std::size_t(i)]->setListField(QStringLiteral("Id,Cuenta"));
    }
    // Connected after the groups got their first "00", so that filling does not run the handler.
    // Later fills made by the code are kept out by cargando_.
    for (int g = kGrupo1; g <= kGrupo4; ++g)
        QObject::connect(Txt[std::size_t(g)], &telarin::TextBox::CambioValor, this, [this, g](const plataforma::Valor& v) {
            if (!cargando_) Txt_CambioValor(g, v.Texto());
        });
}

QString SubCuentaBalance::TextoTxt(int índice) const {
    // An index outside the boxes reads as empty text, the same answer a null value gives.
    if (índice < 0 || std::size_t(índice) >= Txt.size()) return {};
    const telarin::TextBox* t = Txt[std::size_t(índice)];
    const plataforma::Valor& v = t->ValorTexto();
    if (v.EsNulo()) return {};
    switch (t->Apariencia()) {
    case telarin::TextBox::CheckBox: return QString::number(v.Entero());
    case telarin::TextBox::ComboBox: return v.TextoInvariante();
    default: return v.Texto();
    }
}

// Setting a group this way does not refresh the class or the code, because cargando_ silences the
// connection; a caller that wants them calls Txt_CambioValor itself. The flag is false on return
// whatever it was before, so a call in the middle of a longer load would end that load's silence.
void SubCuentaBalance::FijarTxt(int índice, const QString& valor) {
    if (índice < 0 || std::size_t(índice) >= Txt.size()) return;
    telarin::TextBox* t = Txt[std::size_t(índice)];
    cargando_ = true;
    // A list shows the chosen row's text; the other boxes show the value as typed.
    if (t->Apariencia() == telarin::TextBox::ComboBox)
        t->LlenarDatos(plataforma::Valor(valor), 0, 1);
    else
        t->setText(plataforma::Valor(valor));
    cargando_ = false;
}

// The groups are filled with cargando_ on, otherwise each one would rebuild the code from a
// half-loaded set. id_ stays the key for saving, whatever the group boxes say later.
void SubCuentaBalance::AbrirModificar(const QString& idCuenta) {
    nuevo_ = 0;
    id_ = idCuenta;
    cargando_ = true;
    LlenarCampos(*this, QStringLiteral("PUC"), QStringLiteral("Id"), idCuenta);
    cargando_ = false;
}

// id_ stays empty until GrabarNuevo has a row to name; Nuevo turns an empty id into "0" for its
// caller.
void SubCuentaBalance::AbrirNuevo() {
    nuevo_ = 1;
    id_.clear();
    cargando_ = true;
    for (int g = kGrupo1; g <= kGrupo4; ++g) Txt[std::size_t(g)]->LlenarDatos(plataforma::Valor(QStringLiteral("00")), 2);
    Txt[kClase]->LlenarDatos(plataforma::Valor(0), 0, 1);  // the class is always written
    cargando_ = false;
}

// Only the length of the id counts here, the digits come from the boxes. With groups 11, 05, 05
// and 00, the id "110505" has six characters and gives "11-05-05".
QString SubCuentaBalance::DevolverCódigo(const QString& id) const {
    const QString g1 = TextoTxt(1), g2 = TextoTxt(2), g3 = TextoTxt(3), g4 = TextoTxt(4);
    switch (id.size()) {
    case 8: return g1 + u'-' + g2 + u'-' + g3 + u'-' + g4;
    case 6: return g1 + u'-' + g2 + u'-' + g3;
    case 4: return g1 + u'-' + g2;
    default: return g1;
    }
}

namespace {
// Tests from group 4 backwards and cuts the id after the last group in use: 11, 05, 00, 00 gives
// "1105" and 11, 00, 00, 00 gives "11". A "00" in front of a used group is kept, so 11, 00, 05, 00
// gives "110005".
QString IdDeGrupos(const QString& g1, const QString& g2, const QString& g3, const QString& g4) {
    if (g4 != QLatin1String("00")) return g1 + g2 + g3 + g4;
    if (g3 != QLatin1String("00")) return g1 + g2 + g3;
    if (g2 == QLatin1String("00")) return g1;
    return g1 + g2;
}
}  // namespace

// GrabarNuevo does its own look-up instead of calling this, because it must tell a failed read
// from a code already taken, and here both give "0".
QString SubCuentaBalance::RevisarIdPUC() const {
    const QString id = IdDeGrupos(TextoTxt(1), TextoTxt(2), TextoTxt(3), TextoTxt(4));
    // A failed look-up answers "0" too (after its message): no account is made on it.
    const std::optional<bool> existe = comun::ExisteFila(QStringLiteral("PUC"), QStringLiteral("Id = ?"), {id});
    return !existe || *existe ? QStringLiteral("0") : id;
}

void SubCuentaBalance::Txt_CambioValor(int índice, const QString& valor) {
    if (índice < kGrupo1 || índice > kGrupo4) return;
    // Group 1 "23" gives class 2; text that does not start with a digit gives class 0.
    if (índice == kGrupo1) FijarTxt(kClase, QString::number(valor.left(1).toInt()));
    // A new account shows the code as typed; an existing one its own id's shape.
    const QString id = nuevo_ == 1 ? IdDeGrupos(TextoTxt(1), TextoTxt(2), TextoTxt(3), TextoTxt(4)) : id_;
    FijarTxt(kCódigo, DevolverCódigo(id));
}

// The helper's 0 means success. The row is found by id_, so id_ must name an existing row before
// this is called.
bool SubCuentaBalance::GrabarCambios() {
    return GrabarDatosSubFormulario(*this, QStringLiteral("PUC"), QStringLiteral("Id"), id_) == 0;
}

// Returns 1 only once the account is committed. On 0 Operación leaves the window open, with what
// was typed, for another try.
int SubCuentaBalance::GrabarNuevo() {
    // Groups of exactly two digits make the id's length tell its level (2, 4, 6 or 8 characters),
    // which DevolverCódigo depends on.
    for (int g = kGrupo1; g <= kGrupo4; ++g)
        if (!DosDígitos(TextoTxt(g).trimmed())) {
            plataforma::MsgBox(QStringLiteral("Cada grupo del código de la cuenta debe tener dos dígitos."),
                               plataforma::Crítico, QStringLiteral("Validar cuenta"));
            return 0;
        }
    const QString id = IdDeGrupos(TextoTxt(1), TextoTxt(2), TextoTxt(3), TextoTxt(4));
    const std::optional<bool> existe = comun::ExisteFila(QStringLiteral("PUC"), QStringLiteral("Id = ?"), {id});
    if (!existe) return 0;  // the read failed and was shown; nothing is written
    if (*existe) {
        plataforma::MsgBox(QStringLiteral("Ya existe una cuenta con ese código"), plataforma::Crítico,
                           QStringLiteral("Validar cuenta"));
        return 0;
    }
    // The account and the other fields typed are written together or not at all:
    // a failed second write takes the new account back with it.
    auto c = comun::ConexiónCompartida();
    try {
        // Begun after the checks, so their messages do not wait on the user with a transaction
        // open. If it cannot begin, nothing has been written and there is nothing to undo.
        c->Comenzar();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Validar cuenta"));
        return 0;
    }
    const int clase = TextoTxt(kClase).left(1).toInt();
    bool grabado = comun::EjecutarSQL(QStringLiteral("INSERT INTO PUC (Id, NombreCuenta, Grupo1, Grupo2, Grupo3, Grupo4, "
                                                     "CódigoCuenta, IdClase) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                      {id, TextoTxt(kNombre), TextoTxt(1), TextoTxt(2), TextoTxt(3), TextoTxt(4),
                                       DevolverCódigo(id), clase}) == 0;
    if (grabado) {
        // GrabarCambios writes to the row id_ names, so id_ must point at the new account first.
        id_ = id;
        // The account's other fields as typed, in the same transaction.
        grabado = GrabarCambios();
    }
    if (grabado) {
        try {
            c->Confirmar();
            return 1;
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Validar cuenta"));
        }
    }
    // Reached when the insert, the second write or the commit failed. id_ is cleared too, or
    // Resultado() would name an account that was not created.
    c->Deshacer();
    id_.clear();
    return 0;
}

void SubCuentaBalance::Operación(int índice) {
    if (índice == 0) {
        // Overwrites the account's id, so the caller gets "0" and not an id that would look saved.
        id_ = QStringLiteral("0");
        Cerrar();
    } else if (índice == 1) {
        if (nuevo_ == 0) {
            if (GrabarCambios()) Cerrar();
        } else if (GrabarNuevo() == 1) {
            Cerrar();
        }
    }
}

void SubCuentaBalance::Cerrar() {
    cerrada_ = true;
    // A window that was never shown has no modal loop to end; cerrada_ alone records the closing
    // then.
    if (isVisible()) accept();
}

QString SubCuentaBalance::Modificar(const QString& idCuenta) {
    SubCuentaBalance d;
    d.AbrirModificar(idCuenta);
    OrganizarSubFormulario(d);
    MostrarModal(d);
    // If the window goes away without passing through Cerrar, id_ still holds the account's id;
    // testing Cerrada() keeps that from passing for a save.
    return d.Cerrada() ? d.Resultado() : QStringLiteral("0");
}

QString SubCuentaBalance::Nuevo() {
    SubCuentaBalance d;
    d.AbrirNuevo();
    OrganizarSubFormulario(d);
    MostrarModal(d);
    if (!d.Cerrada() || d.Resultado().isEmpty()) return QStringLiteral("0");
    return d.Resultado();
}

}  // namespace baseria
