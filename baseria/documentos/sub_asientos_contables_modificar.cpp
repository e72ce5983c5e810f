#include "baseria/documentos/sub_asientos_contables_modificar.h"

#include "baseria/documentos/contabilidad.h"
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

#include <QLabel>

#include <map>

namespace baseria {

using plataforma::Decimal;
using plataforma::Valor;
using plataforma::Valores;

namespace {

const QString kColumnasAsiento = QStringLiteral(
    "IdPuc|Cuenta|4500|0|0|2|PUC_Consulta|Id,Cuenta,NombreCuenta||0|0|0||;"
    "IdContacto|Tercero|1500|0|0|2|ContactosConsulta|IdContacto,DocNúmero||0|0|0||;"
    "Referencia|Código Documento|1100|2|0|0||||0|0|0||;"
    "Débito|Débito|1350|1|2|0||||0|0|0||;"
    "Crédito|Crédito|1350|1|2|0||||0|0|0||;"
    "%|-|1100|2|0|0||||0|0|0||;"
    "%|-|1200|0|0|2|Negocios|IdNegocio,Código||0|1|1||;");

QLabel* RótuloAsiento(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    UbicarTwips(l, x, y, ancho, 240);
    return l;
}

}  // namespace

QString CrearAsientoManual(const QString& idEmpresa, const QString& idTipoDocumento, const QString& idUsuario) {
    auto c = comun::ConexiónCompartida();
    try {
        return plataforma::EnTransacción(*c, [&]() -> QString {
            // SQLite's transaction holds the database for writing already.
            if (c->motor() == plataforma::Motor::PostgreSQL)
                c->Ejecutar(QStringLiteral("LOCK TABLE AsientosContables IN SHARE ROW EXCLUSIVE MODE"));
            plataforma::Registros r = c->Consultar(
                QStringLiteral("SELECT CódigoDocumento FROM AsientosContables WHERE IdEmpresa = ? AND TipoDocumento = ?"),
                {idEmpresa, idTipoDocumento});
            long long mayor = 0;
            for (; !r.Fin(); r.MoverSiguiente()) mayor = std::max(mayor, r.Campo(0).Texto().trimmed().toLongLong());
            const long long n = mayor + 1;
            if (n > 999999) {
                plataforma::MsgBox(QStringLiteral("Se agotaron los códigos de asiento de este tipo de documento (999999)"),
                                   plataforma::Crítico, QStringLiteral("Crear asiento"));
                return QString();
            }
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
    const Caja cajas[] = {{"TipoDocumento", "Tipo documento", 240, 900, 3000},
                          {"IdEmpresa", "Empresa del asiento", 3360, 900, 2400},
                          {"IdCliente", "Tercero", 5880, 900, 4300},
                          {"FechaAsiento", "Fecha Asiento", 240, 1560, 1800},
                          {"Fecha", "Fecha Operación", 2160, 1560, 1800},
                          {"Observación", "Observación", 240, 2220, 9940},
                          {"CódigoDocumento", nullptr, -3000, -3000, 1200},
                          {"IdRegistro", "Id Documento ", 4080, 1560, 1680}};
    for (const Caja& k : cajas) {
        telarin::TextBox* t = CrearTxt(QString::fromUtf8(k.campo), k.x, k.y + 240, k.ancho, 330);
        if (k.rótulo) RótuloAsiento(this, QString::fromUtf8(k.rótulo), k.x, k.y, k.ancho);
        (void)t;
    }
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

    QObject::connect(MS, &telarin::GridEditable::NuevoRegistro, this, [this] { NuevaLínea(); });
    QObject::connect(MS, &telarin::GridEditable::ActualizarCelda, this, [this](int) { Totalizar(); });
    QObject::connect(MS, &telarin::GridEditable::FinalizoLlenado, this, [this] { Totalizar(); });
    QObject::connect(MS, &telarin::GridEditable::CambioColumna, this, [this](int fila, int, const QString&) {
        AnotarFila(fila);
        Totalizar();
    });
}

bool SubAsientosContables_Modificar::AbrirNuevo(const QString& idEmpresa, const QString& idTipoDocumento) {
    nuevo_ = 1;
    const QString id = CrearAsientoManual(idEmpresa, idTipoDocumento, comun::VariablesBaseria().IdUsuario);
    if (id.isEmpty()) return false;
    idAsiento_ = id;
    LlenarCampos(*this, QStringLiteral("AsientosContables"), QStringLiteral("Id"), idAsiento_);
    OrganizarSubFormulario(*this);
    LLenarDetalles();
    LblCódigo->setText(Txt[6]->Text().Texto());
    return true;
}

void SubAsientosContables_Modificar::AbrirModificar(const QString& idAsiento) {
    nuevo_ = 0;
    idAsiento_ = idAsiento;
    LlenarCampos(*this, QStringLiteral("AsientosContables"), QStringLiteral("Id"), idAsiento_);
    RecordarLíneas();
    LLenarDetalles();
    OrganizarSubFormulario(*this);
    LblCódigo->setText(Txt[6]->Text().Texto());
}

namespace {
plataforma::Registros LeerLíneas(const QString& idAsiento) {
    return comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT * FROM AsientosContablesDetalles WHERE Id = ? ORDER BY IdDetalle"), {idAsiento.toLongLong()});
}

std::vector<Valores> ValoresDeLíneas(const plataforma::Registros& r) {
    std::vector<Valores> filas;
    for (const auto& f : r.Filas()) {
        Valores v;
        for (int i = 0; i < r.CantidadCampos(); ++i) v.push_back(f[std::size_t(i)]);
        filas.push_back(std::move(v));
    }
    return filas;
}

bool MismasLíneas(const std::vector<Valores>& a, const std::vector<Valores>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (std::size_t j = 0; j < a[i].size(); ++j)
            if (a[i][j].EsNulo() != b[i][j].EsNulo() || a[i][j].TextoInvariante() != b[i][j].TextoInvariante()) return false;
    }
    return true;
}
}  // namespace

// The lines are written as they are edited; what was stored at the opening is
// kept so that leaving without saving can put it back.
void SubAsientosContables_Modificar::RecordarLíneas() {
    camposLíneas_.clear();
    líneasAntes_.clear();
    escritas_.clear();
    líneasLeídas_ = false;
    try {
        const plataforma::Registros r = LeerLíneas(idAsiento_);
        camposLíneas_ = r.NombresCampos();
        líneasAntes_ = ValoresDeLíneas(r);
        líneasLeídas_ = true;
    } catch (const plataforma::ErrorBaseDatos&) {
        // The grid's own reading shows the failure; with nothing remembered the
        // editor refuses to leave an entry it cannot put back (RestaurarLíneas).
    }
}

void SubAsientosContables_Modificar::AnotarFila(int fila) {
    const telarin::FilasEditables* r = MS->Registros();
    if (!r || fila < 0 || fila >= r->CantidadRegistros()) return;
    const int i = r->ÍndiceCampo(QStringLiteral("IdDetalle"));
    if (i >= 0 && !r->ValorEn(fila, i).EsNulo()) escritas_.insert(r->ValorEn(fila, i).Entero());
}

namespace {
// The lines by their key (field `clave`).
std::map<long long, Valores> LíneasPorId(const std::vector<Valores>& filas, int clave) {
    std::map<long long, Valores> m;
    for (const Valores& v : filas)
        if (clave >= 0 && std::size_t(clave) < v.size()) m[v[std::size_t(clave)].Entero()] = v;
    return m;
}
}  // namespace

// Puts the remembered lines back in one transaction when they changed; false
// (message shown) when that failed, the stored lines untouched. The entry is
// locked first; a line this editor did not write that is no longer as it was
// at the opening (or an entry posted again, which has a new header) means
// another workstation changed it: nothing is put back and the user is told.
bool SubAsientosContables_Modificar::RestaurarLíneas() {
    auto c = comun::ConexiónCompartida();
    try {
        if (líneasLeídas_) {
            // What this editor wrote: besides the lines it added, edited or
            // deleted through its commands, every line its grid holds otherwise
            // than the opening read it (the grid keeps what it wrote), and every
            // line of the opening its grid no longer holds.
            int claveLínea = -1;
            for (int i = 0; i < camposLíneas_.size(); ++i)
                if (camposLíneas_[i].compare(QStringLiteral("IdDetalle"), Qt::CaseInsensitive) == 0) claveLínea = i;
            std::set<long long> escritas = escritas_;
            if (telarin::FilasEditables* g = MS->Registros()) {
                g->CancelarCambios();  // never written: nothing to put back
                std::map<long long, Valores> enGrid;
                const int clave = g->ÍndiceCampo(QStringLiteral("IdDetalle"));
                for (int f = 0; clave >= 0 && f < g->CantidadRegistros(); ++f) {
                    Valores v;
                    for (const QString& campo : camposLíneas_) {
                        const int i = g->ÍndiceCampo(campo);
                        v.push_back(i >= 0 ? g->ValorEn(f, i) : Valor::Nulo());
                    }
                    enGrid[g->ValorEn(f, clave).Entero()] = v;
                }
                const std::map<long long, Valores> abiertas = LíneasPorId(líneasAntes_, claveLínea);
                for (const auto& [id, v] : enGrid) {
                    const auto a = abiertas.find(id);
                    if (a == abiertas.end() || !MismasLíneas({a->second}, {v})) escritas.insert(id);
                }
                for (const auto& [id, v] : abiertas)
                    if (!enGrid.count(id)) escritas.insert(id);
            }
            bool otraEstación = false;
            // The field names come from the table itself, never from outside.
            QStringList marcas;
            for (int i = 0; i < camposLíneas_.size(); ++i) marcas << QStringLiteral("?");
            const QString insertar = QStringLiteral("INSERT INTO AsientosContablesDetalles (") +
                                     camposLíneas_.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                     marcas.join(QStringLiteral(", ")) + QStringLiteral(")");
            plataforma::EnTransacción(*c, [&] {
                otraEstación = false;
                const QString bloquear = c->motor() == plataforma::Motor::PostgreSQL
                                             ? QStringLiteral("SELECT Id FROM AsientosContables WHERE Id = ? FOR UPDATE")
                                             : QStringLiteral("SELECT Id FROM AsientosContables WHERE Id = ?");
                if (c->Consultar(bloquear, {idAsiento_.toLongLong()}).Fin()) {
                    otraEstación = true;
                    return;
                }
                const std::vector<Valores> ahora = ValoresDeLíneas(LeerLíneas(idAsiento_));
                if (MismasLíneas(ahora, líneasAntes_)) return;
                const std::map<long long, Valores> antes = LíneasPorId(líneasAntes_, claveLínea), hoy = LíneasPorId(ahora, claveLínea);
                std::set<long long> ids;
                for (const auto& [id, v] : antes) ids.insert(id);
                for (const auto& [id, v] : hoy) ids.insert(id);
                for (long long id : ids) {
                    if (escritas.count(id)) continue;
                    const auto a = antes.find(id), h = hoy.find(id);
                    if (a == antes.end() || h == hoy.end() || !MismasLíneas({a->second}, {h->second})) {
                        otraEstación = true;
                        return;
                    }
                }
                c->Ejecutar(QStringLiteral("DELETE FROM AsientosContablesDetalles WHERE Id = ?"), {idAsiento_.toLongLong()});
                for (const Valores& v : líneasAntes_) c->Ejecutar(insertar, v);
            });
            if (otraEstación)
                plataforma::MsgBox(QStringLiteral("Otra estación cambió este asiento mientras estaba abierto: sus líneas se "
                                                  "dejan como están"),
                                   plataforma::Exclamación, QStringLiteral("Asiento contable"));
            return true;
        }
        const plataforma::Registros ahora = LeerLíneas(idAsiento_);
        {
            // Nothing to put back: an entry that balances may be left, one
            // that does not must be saved balanced first.
            Decimal débitos, créditos;
            const int d = ahora.ÍndiceCampo(QStringLiteral("Débito")), k = ahora.ÍndiceCampo(QStringLiteral("Crédito"));
            for (const auto& f : ahora.Filas()) {
                débitos += f[std::size_t(d)].Decimal();
                créditos += f[std::size_t(k)].Decimal();
            }
            if (débitos == créditos) return true;
            plataforma::MsgBox(QStringLiteral("Los débitos y los créditos del asiento no son iguales: grábelo cuadrado antes de salir"),
                               plataforma::Crítico, QStringLiteral("Asiento contable"));
            return false;
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Asiento contable"));
        return false;
    }
}

void SubAsientosContables_Modificar::AbrirSoloLectura(const QString& idAsiento) {
    AbrirModificar(idAsiento);
    BloquearCampos();
}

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

void SubAsientosContables_Modificar::LLenarDetalles() {
    MS->LlenarGrid(QStringLiteral("SELECT * FROM AsientosContablesDetalles WHERE Id = ? ORDER BY IdDetalle"),
                   {idAsiento_.toLongLong()});
    Totalizar();
}

void SubAsientosContables_Modificar::Totalizar() {
    TxtTotales[0]->LlenarDatos(Valor(MS->TotalizarColumna(3)), 0);
    TxtTotales[1]->LlenarDatos(Valor(MS->TotalizarColumna(4)), 0);
}

void SubAsientosContables_Modificar::BloquearCampos() {
    for (telarin::TextBox* t : Txt) t->setLocked(true);
    for (int i : {1, 2, 3}) BarrT->MostraOcultarBoton(i, 1);
    MS->setLockGrid(1);
}

void SubAsientosContables_Modificar::NuevaLínea() {
    if (MS->LockGrid() == 1) return;
    const Valor tercero = Txt[2]->Text();
    try {
        escritas_.insert(comun::ConexiónCompartida()
                             ->InsertarDevolviendoId(
                                 QStringLiteral("INSERT INTO AsientosContablesDetalles (Id, IdContacto) VALUES (?, ?)"),
                                 {idAsiento_.toLongLong(), tercero.EsNulo() || tercero.Texto().isEmpty() ? Valor(0) : tercero},
                                 QStringLiteral("IdDetalle"))
                             .Entero());
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Asiento contable"));
        return;
    }
    MS->RefrescarFila(MS->CantidadRegistros(), -1);
    Totalizar();
}

void SubAsientosContables_Modificar::Grabar() {
    // The edit still in the grid first; then the stored lines decide.
    if (!MS->GrabarRegistros()) return;
    Decimal débitos, créditos;
    bool negativo = false;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT Débito, Crédito FROM AsientosContablesDetalles WHERE Id = ?"), {idAsiento_.toLongLong()});
        for (; !r.Fin(); r.MoverSiguiente()) {
            const Decimal d = r.Campo(0).Decimal(), c = r.Campo(1).Decimal();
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
    // A refused header keeps the editor open with what was typed.
    if (GrabarDatosSubFormulario(*this, QStringLiteral("AsientosContables"), QStringLiteral("Id"), idAsiento_, QString()) != 0)
        return;
    nuevo_ = 0;
    Cerrar();
}

void SubAsientosContables_Modificar::Salir() {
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
    } else if (idAsiento_.toLongLong() > 0 && MS->LockGrid() != 1 && !RestaurarLíneas()) {
        return;  // the entry's lines could not be put back: the editor stays open
    }
    if (nuevo_ == 1 || idAsiento_.toLongLong() > 0) idAsiento_ = QStringLiteral("0");
    Cerrar();
}

void SubAsientosContables_Modificar::Regenerar() {
    const QString tipo = Txt[0]->Text().TextoInvariante(), registro = Txt[7]->Text().TextoInvariante();
    RevisarMovimientoContable(static_cast<short>(tipo.toInt()), registro, 1);
    const QString id = comun::BuscarCampo(QStringLiteral("Id"), QStringLiteral("AsientosContables"),
                                          QStringLiteral("IdRegistro = ? AND TipoDocumento = ?"), {registro, tipo});
    if (id.toLongLong() > 0) {
        idAsiento_ = id;
        LlenarCampos(*this, QStringLiteral("AsientosContables"), QStringLiteral("Id"), idAsiento_);
        RecordarLíneas();
        LLenarDetalles();
        LblCódigo->setText(Txt[6]->Text().Texto());
        return;
    }
    plataforma::MsgBox(QStringLiteral("El documento tuvo problemas para su actualización"), plataforma::Información,
                       QStringLiteral("Orbelia"));
    idAsiento_ = QStringLiteral("0");
    Cerrar();
}

void SubAsientosContables_Modificar::Operación(int índice) {
    switch (índice) {
    case 0: Salir(); break;
    case 1:
        if (MS->LockGrid() != 1) Grabar();
        break;
    case 2: NuevaLínea(); break;
    case 3:
        if (MS->LockGrid() != 1) {
            if (MS->CantidadRegistros() > 0) AnotarFila(MS->RegistroActual().toInt());
            MS->BorrarRegistro();
            Totalizar();
        }
        break;
    case 4: Regenerar(); break;
    default: break;
    }
}

void SubAsientosContables_Modificar::Cerrar() {
    cerrada_ = true;
    accept();
}

}  // namespace baseria
