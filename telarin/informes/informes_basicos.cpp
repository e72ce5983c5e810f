/*
 * Carries a grid's saved reports from the pop-up list to the designer and the database.
 * AbrirInformesGrid is the way in: it reads the saved reports, lets the user pick one or start a
 * new one, and opens the single InformesBásicos window on the choice. The panel's commands then
 * arrive at Operación, which passes the definition to the grid through its relay or saves it. The
 * window holds the ids, columns and relay of the last grid that opened it, so saving and renaming
 * act on that grid's report.
 */
#include "telarin/informes/informes_basicos.h"

#include "plataforma/dialogos.h"
#include "telarin/grid/super_grid.h"
#include "telarin/informes/configuracion_campos.h"
#include "telarin/informes/menu_informes.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/nucleo/sesion.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace telarin {

using plataforma::Valor;

namespace {
// The pointer clears itself when the window is destroyed, so the next Instancia builds a new one
// instead of returning a dead object.
QPointer<InformesBásicos>& VentanaInformesBásicos() {
    static QPointer<InformesBásicos> v;
    return v;
}
const QString kTítuloGrabar = QStringLiteral("Grabar informe");
}  // namespace

InformesBásicos& InformesBásicos::Instancia() {
    if (!VentanaInformesBásicos()) VentanaInformesBásicos() = new InformesBásicos();
    return *VentanaInformesBásicos();
}

// Lets a caller ask first, since Instancia would create the window just to answer.
bool InformesBásicos::Existe() { return !VentanaInformesBásicos().isNull(); }

InformesBásicos::InformesBásicos(QWidget* padre)
    : QWidget(padre, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // Closing only hides the window; the same object serves the next AbrirInforme.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 192, 128));
    setPalette(p);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    menú_ = new MenuInformes(this);
    menú_->setTipoInforme(0);
    l->addWidget(menú_);
    resize(246, 422);  // 3690 x 6330 twips
    menú_->Operación.Conectar(this, [this](int i, const QString& d, int sw) { Operación(i, d, sw); });
}

void InformesBásicos::AbrirInforme(ActualizarEventos* Eventos_a, int PosX_a, int PosY_a, const QString& Columnas_a,
                                   int IdFormulario_a, int IndexGrid_a, int IdInforme_a) {
    // The ids and relay are stored before CargarMenú because loading a saved report can already
    // send it to the grid; set later, it would go to the previous grid.
    idFormulario_ = IdFormulario_a;
    indexGrid_ = IndexGrid_a;
    idInforme_ = IdInforme_a;
    eventos_ = Eventos_a;
    columnas_ = Columnas_a;
    menú_->CargarMenú(Columnas_a, IdInforme_a);
    // For the point (1000, 800) and a window of 246 by 422 the top-left corner is (734, 371),
    // which leaves gaps of 20 and 7 pixels.
    move(PosX_a - width() - 20, PosY_a - height() - 7);
    show();
    raise();
}

void InformesBásicos::ActualizarPropiedad(const QString& NombreCampo, int IdCampo, const QString& Valor) {
    menú_->CambiarPropiedad(NombreCampo, IdCampo, Valor);
}

// The relay is a raw pointer, so its grid must call this before the relay is destroyed. The
// comparison keeps one closing grid from hiding a window that already serves another.
void InformesBásicos::OlvidarEventos(const ActualizarEventos* eventos) {
    if (eventos_ != eventos) return;
    eventos_ = nullptr;
    hide();
}

void InformesBásicos::Operación(int Index, const QString& InfCampos_A, int SWGrupo) {
    // Commands 0 and 1 hand the definition to the grid, and only 0 hides the window. Saving and
    // renaming leave the grid alone, and their results can be ignored because they show their own
    // messages.
    switch (Index) {
    case 0:
        if (eventos_) eventos_->ActualizarInforme(InfCampos_A, 0, SWGrupo);
        hide();
        break;
    case 1:
        if (eventos_) eventos_->ActualizarInforme(InfCampos_A, 1, SWGrupo);
        break;
    case 2: Grabar(InfCampos_A); break;
    case 3: CambiarNombre(); break;
    default: break;
    }
}

// The first reason found is the one shown: a definition that cannot be read, then one without
// fields, then a field that the grid lacks.
bool InformesBásicos::DefiniciónVálida(const QString& definición) {
    const LecturaConfiguración l = LeerConfiguraciónCampos(definición);
    QString error = l.error;
    if (error.isEmpty() && l.campos.empty()) error = QString::fromUtf8("Marque las columnas del informe antes de grabarlo.");
    if (error.isEmpty()) {
        QStringList nombres;
        QStringList registros = columnas_.split(u';');
        // Each column record ends in ";", so the split leaves an empty piece at the end:
        // "A|x;B|y;" gives three pieces and two columns. An empty text still gives one piece, so
        // there is one to remove. A list without its final ";" would lose its last column.
        registros.removeLast();
        for (const QString& r : registros) nombres << r.section(u'|', 0, 0).trimmed();
        const QString desconocido = CampoDesconocido(l.campos, nombres);
        if (!desconocido.isEmpty()) error = QString::fromUtf8("El campo «%1» no es una columna de esta lista.").arg(desconocido);
    }
    if (error.isEmpty()) return true;
    plataforma::MsgBox(error, plataforma::Exclamación, kTítuloGrabar);
    return false;
}

bool InformesBásicos::Grabar(const QString& definición) {
    // Checked before anything is asked, so the user does not type a name for a definition that
    // will be refused.
    if (!DefiniciónVálida(definición)) return false;
    auto c = ConexiónControles();
    try {
        // Only the definition changes; the name and the user stored with the report stay as they
        // were.
        if (idInforme_ > 0) {
            c->Ejecutar(QString::fromUtf8("UPDATE ImpresiónInformes SET ConfiguraciónCampos = ? WHERE Id = ?"),
                        {Valor(definición), Valor(idInforme_)});
            return true;
        }
        const std::optional<QString> nombre = plataforma::InputBox(QStringLiteral("Ingrese el nombre del informe"), kTítuloGrabar);
        if (!nombre) return false;  // cancelled: nothing is saved
        if (nombre->trimmed().isEmpty()) {
            plataforma::MsgBox(QStringLiteral("El informe necesita un nombre."), plataforma::Exclamación, kTítuloGrabar);
            return false;
        }
        // The form and grid index are stored because InformesGuardados finds the report by that
        // pair.
        const Valor id = c->InsertarDevolviendoId(
            QString::fromUtf8("INSERT INTO ImpresiónInformes (IdFormulario, IndexGrid, ConfiguraciónCampos, IdUsuario, NombreInforme) "
                              "VALUES (?, ?, ?, ?, ?)"),
            {Valor(idFormulario_), Valor(indexGrid_), Valor(definición), Valor(Sesión().IdUsuarioSesión.toInt()),
             Valor(nombre->trimmed())},
            QStringLiteral("Id"));
        // From here on the next save updates this row instead of inserting a second one. After a
        // failed insert the id is unchanged, so another try inserts again.
        idInforme_ = int(id.Entero());
        return true;
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico, kTítuloGrabar);
        return false;
    }
}

bool InformesBásicos::CambiarNombre() {
    // An id of -1 or 0 has no row to rename.
    if (idInforme_ <= 0) {
        plataforma::MsgBox(QStringLiteral("Grabe el informe antes de cambiarle el nombre."), plataforma::Exclamación, kTítuloGrabar);
        return false;
    }
    const std::optional<QString> nombre = plataforma::InputBox(QStringLiteral("Ingrese el nombre del informe"), kTítuloGrabar);
    if (!nombre) return false;
    if (nombre->trimmed().isEmpty()) {
        plataforma::MsgBox(QStringLiteral("El informe necesita un nombre."), plataforma::Exclamación, kTítuloGrabar);
        return false;
    }
    // Nothing else needs refreshing: the pop-up reads the names from the table each time it opens.
    try {
        ConexiónControles()->Ejecutar(QString::fromUtf8("UPDATE ImpresiónInformes SET NombreInforme = ? WHERE Id = ?"),
                                      {Valor(nombre->trimmed()), Valor(idInforme_)});
        return true;
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico, kTítuloGrabar);
        return false;
    }
}

// --- The pop-up list ---

std::vector<InformeGuardado> InformesGuardados(int idFormulario, int indexGrid) {
    std::vector<InformeGuardado> r;
    try {
        auto c = ConexiónControles();
        if (!c || !c->Abierta()) return r;
        for (auto f = c->Consultar(QString::fromUtf8("SELECT NombreInforme, Id FROM ImpresiónInformes "
                                                     "WHERE IdFormulario = ? AND IndexGrid = ? ORDER BY Id"),
                                   {Valor(idFormulario), Valor(indexGrid)});
             !f.Fin(); f.MoverSiguiente())
            r.push_back({f.Campo(0).Texto(), int(f.Campo(1).Entero())});
    } catch (const std::exception&) {
        // A failure halfway drops the rows already read, so a partial list is not taken for the
        // whole one, and AbrirInformesGrid turns to its text list.
        r.clear();
    }
    return r;
}

std::vector<InformeGuardado> LeerListaInformes(const QString& lista) {
    QString t = lista;
    // The closing mark has to go first; left in place, the last id would be followed by neither
    // ";" nor the end, and that report would be lost.
    if (t.endsWith(QChar(0xA6))) t.chop(1);
    std::vector<InformeGuardado> r;
    // A record ends at a "|" followed by its id and then ";" or the end.
    static const QRegularExpression registro(QStringLiteral("(.*?)\\|(-?\\d+)(?:;|$)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    // "Ventas;Norte|5;Caja|a|7" gives "Ventas;Norte" with 5 and "Caja|a" with 7. A name that
    // itself contains "|3;" would still be cut there, which is why the stored names are preferred.
    // Text without a record gives an empty list.
    for (auto it = registro.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        r.push_back({m.captured(1), m.captured(2).toInt()});
    }
    return r;
}

SubInformesLista::SubInformesLista(const QString& Lista_a, QWidget* padre) : SubInformesLista(LeerListaInformes(Lista_a), padre) {}

SubInformesLista::SubInformesLista(const std::vector<InformeGuardado>& informes, QWidget* padre)
    : QDialog(padre, Qt::Popup | Qt::FramelessWindowHint) {
    // A link's number is its position here: 0 is the new report, with id -1, and saved report j
    // stands at j + 1.
    registros_.push_back({QStringLiteral("Nuevo Informe"), -1});
    registros_.insert(registros_.end(), informes.begin(), informes.end());
    setAutoFillBackground(true);
    auto* marco = new QFrame(this);
    marco->setFrameShape(QFrame::Box);
    marco->setStyleSheet(QStringLiteral("QFrame { border: 1px solid rgb(192,192,192); }"));
    auto* fuera = new QVBoxLayout(this);
    fuera->setContentsMargins(0, 0, 0, 0);
    fuera->addWidget(marco);
    auto* l = new QVBoxLayout(marco);
    l->setContentsMargins(8, 12, 24, 12);
    l->setSpacing(10);
    for (std::size_t i = 0; i < registros_.size(); ++i) {
        // The link carries the position, not the id. Escaping shows a "<" in a name as text, and
        // filling in the name last keeps a "%1" inside it from being taken as a place marker.
        auto* e = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(i).arg(registros_[i].nombre.toHtmlEscaped()), marco);
        e->setObjectName(QStringLiteral("LnkOperación%1").arg(i));
        e->setStyleSheet(QStringLiteral("border: none;"));
        e->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        connect(e, &QLabel::linkActivated, this, [this](const QString& k) { Elegir(k.toInt()); });
        l->addWidget(e);
    }
    // The height must be settled now, because MostrarMenú places the list by it before showing it.
    adjustSize();
}

QStringList SubInformesLista::Enlaces() const {
    QStringList r;
    for (const InformeGuardado& s : registros_) r << s.nombre;
    return r;
}

void SubInformesLista::Elegir(int i) {
    // A position outside the list is ignored and the list stays open with its answer unchanged.
    if (i < 0 || i >= int(registros_.size())) return;
    respuesta_ = QString::number(registros_[std::size_t(i)].id);
    accept();
}

QString SubInformesLista::MostrarMenú(double PosX_a, double PosY_a, const std::vector<InformeGuardado>& informes) {
    SubInformesLista v(informes);
    // At 15 twips to the pixel, (6000, 9000) becomes (400, 600), and a list 150 pixels high then
    // starts at y = 450.
    const QPoint p(int(PosX_a / TwipsPorPíxelX()), int(PosY_a / TwipsPorPíxelY()));
    v.move(p.x(), p.y() - v.height());
    v.exec();
    return v.Respuesta();
}

QString SubInformesLista::MostrarMenú(double PosX_a, double PosY_a, const QString& Lista_a) {
    return MostrarMenú(PosX_a, PosY_a, LeerListaInformes(Lista_a));
}

// --- The grids' report hook ---

void AbrirInformesGrid(SuperGrid& grid, const QString& listaInformes, double PosX, double PosY) {
    // The names are read as stored, so that a name with ";" or "|" opens its own report.
    const int idFormulario = grid.DatosConsulta().section(u'|', 2, 2).trimmed().toInt();
    std::vector<InformeGuardado> informes = InformesGuardados(idFormulario, grid.IndexGrid());
    // The text list counts only when the table gave nothing, whether it was empty or could not be
    // read.
    if (informes.empty()) informes = LeerListaInformes(listaInformes);
    // With no saved report there is nothing to choose, so the designer starts straight on a new
    // one.
    const QString respuesta = informes.empty() ? QStringLiteral("-1") : SubInformesLista::MostrarMenú(PosX, PosY, informes);
    bool ok = false;
    const int id = respuesta.toInt(&ok);
    // Closing the list answers "0", and then neither the grid nor the designer is touched.
    if (!ok || id == 0) return;
    const QString columnas = grid.ColumnasInforme();
    grid.AbrirDiseñadorInforme(id);
    // The grid's bottom-right corner in screen pixels; the designer opens up and to the left of
    // it, over the grid.
    const QPoint esquina = grid.mapToGlobal(QPoint(grid.width(), grid.height()));
    // The window keeps the grid's relay after this returns, until another grid opens it or
    // OlvidarEventos is called.
    InformesBásicos::Instancia().AbrirInforme(grid.ActualizarInforme(), esquina.x(), esquina.y(), columnas, idFormulario,
                                              grid.IndexGrid(), id);
}

// The hook is a plain function without captured state, so no object has to be kept alive for it.
void InstalarInformesGrid() { SuperGrid::FijarAbridorInformes(&AbrirInformesGrid); }

}  // namespace telarin
