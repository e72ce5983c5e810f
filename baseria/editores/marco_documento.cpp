#include "baseria/editores/marco_documento.h"
#include "baseria/editores/codigo_tecleado.h"

#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/documentos/tablas_edicion.h"
#include "basedatos/documentos/valor_grabado.h"
#include "basedatos/documentos/documentos_saldados.h"
#include "basedatos/documentos/numeracion.h"
#include "basedatos/tesoreria/borradores.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/formularios/llenar_formularios.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "lustrin/propiedades.h"
#include "plataforma/catalogo.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/barras/barrt.h"
#include "telarin/barras/menu_superior.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/orden_lista.h"
#include "telarin/textbox/textbox.h"
#include "telarin/textbox/textbox_funciones.h"

#include <QDate>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace baseria::editores {

CajaDocumento CajaEditor(const char* campo, const char* rótulo, double x, double y, double ancho, short formato,
                         int apariencia, const char* origen, const char* campos, bool bloqueada) {
    CajaDocumento k;
    k.campo = QString::fromUtf8(campo);
    k.rótulo = QString::fromUtf8(rótulo);
    k.x = x, k.y = y, k.ancho = ancho, k.formato = formato, k.apariencia = apariencia;
    k.origen = QString::fromUtf8(origen);
    k.campos = QString::fromUtf8(campos);
    k.bloqueada = bloqueada;
    return k;
}

using plataforma::Decimal;
using plataforma::Valor;
using plataforma::Valores;

namespace {

QLabel* Rótulo(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    UbicarTwips(l, x, y, ancho, 240);
    return l;
}

telarin::TextBox* Caja(QWidget* padre, const CajaDocumento& k) {
    auto* t = new telarin::TextBox(padre);
    t->setDataField(k.campo);
    t->setFormatoTexto(k.formato);
    if (k.apariencia != 0) t->setApariencia(k.apariencia);
    if (k.apariencia == 2) {
        t->setRowSource(k.origen);
        t->setListField(k.campos);
        t->setValidarLista(1);
        // A header's lookup lists its rows as soon as it opens, by what it
        // shows, whatever the box holds (an editor may order it otherwise).
        const QString mostrado = k.campos.section(u',', 1, 1).trimmed();
        if (!mostrado.isEmpty()) telarin::FijarOrdenListaAlAbrir(*t, mostrado);
    }
    if (k.apariencia == 1) t->setCaption(k.rótulo);
    if (k.bloqueada) t->setLocked(true);  // a new box is open to typing
    UbicarTwips(t, k.x, k.y + 240, k.ancho, 330);
    if (!k.rótulo.isEmpty() && k.apariencia != 1) Rótulo(padre, k.rótulo, k.x, k.y, k.ancho);
    return t;
}

// Top of the wizard's step menu, under the title bar (twips).
constexpr double kArribaPáginas = 480;

// Field 0 of a value: the key of a lookup's chosen row, or the typed value.
QString Campo0(const Valor& v) { return v.TextoInvariante().section(u'|', 0, 0).trimmed(); }

// A row's version (raised by every update, whoever writes) left out of a row
// read to compare documents: what counts is what the row holds.
void SinVersión(const QStringList& campos, Valores& fila) {
    for (int i = 0; i < campos.size() && std::size_t(i) < fila.size(); ++i)
        if (campos[i].compare(QLatin1String(basedatos::kColumnaVersión), Qt::CaseInsensitive) == 0) fila[std::size_t(i)] = Valor::Nulo();
}

// The rows a grid holds as read, each without its version: the same as reading
// them again by the grid's statement while nothing has been written since.
std::vector<Valores> LíneasLeídas(const telarin::FilasEditables& r) {
    QStringList campos;
    for (int i = 0; i < r.CantidadCampos(); ++i) campos << r.NombreCampo(i);
    std::vector<Valores> filas;
    filas.reserve(std::size_t(r.CantidadRegistros()));
    for (int f = 0; f < r.CantidadRegistros(); ++f) {
        Valores fila;
        fila.reserve(std::size_t(r.CantidadCampos()));
        for (int i = 0; i < r.CantidadCampos(); ++i) fila.push_back(r.ValorEn(f, i));
        SinVersión(campos, fila);
        filas.push_back(std::move(fila));
    }
    return filas;
}

bool MismasFilas(const std::vector<Valores>& a, const std::vector<Valores>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (std::size_t j = 0; j < a[i].size(); ++j)
            if (a[i][j].EsNulo() != b[i][j].EsNulo() || a[i][j].TextoInvariante() != b[i][j].TextoInvariante())
                return false;
    }
    return true;
}

// The details column carrying the header key, and the condition picking a document's lines.
QString ClaveLíneas(const FilaVariación& v) { return v.claveLíneas.isEmpty() ? v.clave : v.claveLíneas; }
QString DondeLíneas(const FilaVariación& v) {
    QString w = ClaveLíneas(v) + QStringLiteral(" = ?");
    if (!v.condiciónLíneas.isEmpty()) w += QStringLiteral(" AND (%1)").arg(v.condiciónLíneas);
    return w;
}
QString LeerLíneasSql(const FilaVariación& v) {
    return QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3").arg(v.detalles, DondeLíneas(v), v.númeroLíneas);
}

// A save refused by the frame itself (not by the database), to roll back.
struct Rechazo {
    QString mensaje;
};

// Places the line of who else edits the document where it hides no box.
void UbicarEnEdición(QWidget& forma, QLabel* línea, const std::vector<telarin::TextBox*>& totales) {
    // Bottom left, beside the totals that stand in a row under the grid; above
    // them, the form's whole width, when that room is too narrow.
    const int margen = lustrin::TwipsAPíxeles(240);
    int derecha = forma.width() - margen, abajo = forma.height() - lustrin::TwipsAPíxeles(60);
    for (telarin::TextBox* t : totales)
        if (t->parentWidget() == &forma) derecha = std::min(derecha, t->x() - lustrin::TwipsAPíxeles(120));
    const int alto = lustrin::TwipsAPíxeles(560);
    if (derecha - margen < lustrin::TwipsAPíxeles(3600)) {
        derecha = forma.width() - margen;
        for (telarin::TextBox* t : totales)
            if (t->parentWidget() == &forma) abajo = std::min(abajo, t->y() - lustrin::TwipsAPíxeles(300));
    }
    línea->setGeometry(margen, abajo - alto, derecha - margen, alto);
    línea->raise();
}

const QString kOtraEstación = QStringLiteral("Otra estación cambió este documento; se conservan sus cambios.");

// The connection to the server is gone (PostgreSQL; an SQLite file that
// cannot be written is no lost connection): nothing can be asked nor put back.
bool SinServidor(const plataforma::Conexión& c, const plataforma::ErrorBaseDatos& e) {
    return c.motor() == plataforma::Motor::PostgreSQL && e.Categoría() == plataforma::CategoríaError::ServidorInaccesible;
}

}  // namespace

QString LíneaConexiónPerdida() {
    return QStringLiteral("Se perdió la conexión con el servidor: lo no grabado se descartará cuando la estación vuelva a "
                          "conectarse");
}

namespace {

// The computed cells each line of the lines grid shows, as last written: a
// count that gives a line the same amounts leaves its cells as they are (no
// formatting, no repaint). A row the grid fills again shows its computed cells
// empty, so a fill forgets that row, and a grid with another row set or
// another number of rows forgets every row. Held by the form as a child.
class CeldasMostradas : public QObject {
public:
    explicit CeldasMostradas(QObject* padre) : QObject(padre) { setObjectName(QStringLiteral("CeldasMostradas")); }
    static CeldasMostradas* De(const QObject& forma) {
        return static_cast<CeldasMostradas*>(
            forma.findChild<QObject*>(QStringLiteral("CeldasMostradas"), Qt::FindDirectChildrenOnly));
    }
    // The cells of `fila` as last written; empty after a fill or a new row set.
    std::map<int, Decimal>& Fila(const telarin::FilasEditables* filas, int cantidad, int fila) {
        if (filas != filas_ || cantidad != cantidad_) {
            filas_ = filas;
            cantidad_ = cantidad;
            porFila_.assign(std::size_t(std::max(0, cantidad)), {});
        }
        return porFila_.at(std::size_t(fila));
    }
    void Olvidar(int fila) {
        if (fila >= 0 && std::size_t(fila) < porFila_.size()) porFila_[std::size_t(fila)].clear();
    }
    void OlvidarTodo() {
        filas_ = nullptr;
        cantidad_ = -1;
        porFila_.clear();
    }

private:
    const telarin::FilasEditables* filas_ = nullptr;
    int cantidad_ = -1;
    std::vector<std::map<int, Decimal>> porFila_;
};

// A field's index in the lines' row set. The editors ask for the same few
// fields of every line on each count: the index found last for a name is
// checked first (the row sets of one table keep their columns' order).
int ÍndiceCampoLínea(const telarin::FilasEditables& r, const QString& campo) {
    static thread_local QHash<QString, int> últimos;
    auto it = últimos.constFind(campo);
    if (it != últimos.constEnd() && *it < r.CantidadCampos() &&
        r.NombreCampo(*it).compare(campo, Qt::CaseInsensitive) == 0)
        return *it;
    const int i = r.ÍndiceCampo(campo);
    if (i >= 0) últimos.insert(campo, i);
    return i;
}

// Runs while alive with a counter raised.
struct ContadorDiario {
    explicit ContadorDiario(int& n) : n_(n) { ++n_; }
    ~ContadorDiario() { --n_; }
    int& n_;
};

}  // namespace

ParteDocumento InformaciónCliente(int cajaDirección, int cajaTeléfono) {
    return {QStringLiteral("Contactos"), QStringLiteral("IdContacto"),
            {{QStringLiteral("Dirección"), cajaDirección}, {QStringLiteral("Teléfono1"), cajaTeléfono}}};
}

ParteDocumento InformaciónProveedor(int cajaDirección, int cajaTeléfono) {
    return InformaciónCliente(cajaDirección, cajaTeléfono);
}

namespace {

bool EmpiezaCon(const QString& campo, const char* prefijo) {
    return campo.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive);
}

// A number field of a grid's row; nothing when the row lacks it or holds no number.
std::optional<Decimal> NúmeroFila(const telarin::GridEditable& grid, int fila, const char* campo) {
    const telarin::FilasEditables* r = grid.Registros();
    if (!r) return std::nullopt;
    const int i = r->ÍndiceCampo(QString::fromLatin1(campo));
    if (i < 0 || fila < 0 || fila >= r->CantidadRegistros()) return std::nullopt;
    const Valor& v = r->ValorEn(fila, i);
    if (!v.EsNúmero()) return std::nullopt;
    return v.Decimal();
}

}  // namespace

std::optional<QString> ValorLíneaInválido(const telarin::GridEditable& grid, int fila, const QString& campo, int formato,
                                          const Valor& valor) {
    const bool cantidad = EmpiezaCon(campo, "Cantidad");
    const bool precio = EmpiezaCon(campo, "Precio");
    const bool descuento = EmpiezaCon(campo, "Descuento") || campo.compare(QLatin1String("ValorDescuento"), Qt::CaseInsensitive) == 0;
    if (!cantidad && !precio && !descuento) return std::nullopt;
    if (valor.EsNulo() || valor.EsVacío() || (valor.tipo() == Valor::Tipo::Texto && valor.Texto().trimmed().isEmpty()))
        return std::nullopt;  // an emptied cell
    if (!valor.EsNúmero())
        return QStringLiteral("El valor '%1' no es un número.").arg(valor.Texto().trimmed());
    // Converting a number beyond what an amount holds throws ErrorDesbordamiento:
    // the grid refuses the cell with its message.
    const Decimal v = valor.Decimal();
    const Decimal máximoImporte = plataforma::MáximoImporteTecleado;
    if (cantidad && (v > plataforma::MáximaCantidadTecleada || v < -plataforma::MáximaCantidadTecleada))
        return *plataforma::CantidadInválida(plataforma::MáximaCantidadTecleada + Decimal(1));
    if (precio && (v > máximoImporte || v < -máximoImporte))
        return QStringLiteral("El precio no puede pasar de %1.").arg(plataforma::TextoTecleable(máximoImporte));
    if (descuento) {
        // A rate (a percentage column) goes from 0 to 1; an amount from 0 up to the largest amount.
        if (formato >= 11 && formato <= 13) {
            if (v < Decimal() || v > Decimal(1)) return QStringLiteral("El descuento debe estar entre 0 y 100 %.");
        } else if (v < Decimal()) {
            return QStringLiteral("El descuento no puede ser negativo.");
        } else if (v > máximoImporte) {
            return QStringLiteral("El descuento no puede pasar de %1.").arg(plataforma::TextoTecleable(máximoImporte));
        }
        return std::nullopt;
    }
    // The line's quantity × unit price, the typed value in place of its own.
    const std::optional<Decimal> q = cantidad ? std::optional<Decimal>(v) : NúmeroFila(grid, fila, "Cantidad");
    const std::optional<Decimal> p =
        campo.compare(QLatin1String("PrecioUnidad"), Qt::CaseInsensitive) == 0 ? std::optional<Decimal>(v)
        : cantidad                                                             ? NúmeroFila(grid, fila, "PrecioUnidad")
                                                                               : std::nullopt;
    if (q && p) return plataforma::TotalLíneaInválido(*q, *p);
    return std::nullopt;
}

void LimitarCeldasLínea(telarin::GridEditable& grid) {
    grid.ValidarCelda = [&grid](int fila, const QString& campo, int formato, const Valor& valor) {
        return ValorLíneaInválido(grid, fila, campo, formato, valor);
    };
}

MarcoDocumento::MarcoDocumento(DescripciónEditor descripción, QWidget* padre)
    : SubFormulario(padre), d_(std::move(descripción)) {
    setWindowFlag(Qt::Tool);  // not in the task bar
    FijarTamañoTwips(d_.ancho, d_.alto);
    FijarFondo(QColor(0xFF, 0xFF, 0xFF));
    CrearMarco();
    CrearBarrT(d_.título, d_.botones, d_.iconos);

    txtDummis = new QLineEdit(QStringLiteral("Dummis"), this);
    txtDummis->setFrame(false);
    UbicarTwips(txtDummis, 100, 100, 600, 240);
    txtDummis->lower();
    txtDummis->installEventFilter(this);

    // A wizard: the steps on the left, the pages right of them, page 0 in front;
    // or the steps in a row on top, under the form's own boxes, the pages below.
    double arribaPasos = kArribaPáginas;
    if (d_.pasosArriba)
        for (const CajaDocumento& k : d_.cajas)
            if (k.página < 0) arribaPasos = std::max(arribaPasos, k.y + 600);
    if (!d_.pasos.empty()) {
        auto* menú = new telarin::MenuSuperior(this);
        menú->setEstilo(d_.pasosArriba ? telarin::EstiloMenuSuperior : telarin::Wizar);
        QString pasos;
        for (const QString& p : d_.pasos) pasos += p + (d_.pasosArriba ? QStringLiteral("|1800;") : QStringLiteral("|2290;"));
        menú->setPropiedadesBotones(pasos);
        if (d_.pasosArriba)
            UbicarTwips(menú, 40, arribaPasos, d_.ancho - 80, 480);
        else
            UbicarTwips(menú, 40, kArribaPáginas, 2400, d_.alto - kArribaPáginas - 60);
        Wizar = menú;
        for (std::size_t i = 0; i < d_.pasos.size(); ++i) {
            auto* página = new QWidget(this);
            página->setObjectName(QStringLiteral("Fondo%1").arg(i));
            página->setAutoFillBackground(true);
            QPalette p = página->palette();
            p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xFF));
            página->setPalette(p);
            if (d_.pasosArriba) {
                const double arriba = lustrin::PíxelesATwips(menú->y() + menú->height()) + 40;
                UbicarTwips(página, 60, arriba, d_.ancho - 160, d_.alto - arriba - 100);
            } else {
                UbicarTwips(página, 2460, kArribaPáginas + 60, d_.ancho - 2540, d_.alto - kArribaPáginas - 140);
            }
            Fondo.push_back(página);
        }
        QObject::connect(menú, &telarin::MenuSuperior::Click, this, [this](int i, int, const QString&) { MostrarPágina(i); });
    }
    auto padreDe = [this](int página) -> QWidget* {
        return página >= 0 && std::size_t(página) < Fondo.size() ? Fondo[std::size_t(página)] : this;
    };

    for (std::size_t i = 0; i < d_.cajas.size(); ++i) {
        telarin::TextBox* t = Caja(padreDe(d_.cajas[i].página), d_.cajas[i]);
        Txt.push_back(t);
        const int índice = int(i);
        QObject::connect(t, &telarin::TextBox::CambioValor, this, [this, índice](const Valor& v) { CambioCaja(índice, v); });
    }

    const double anchoÚtil = d_.ancho - 480;
    double abajo = 0;
    for (const CajaDocumento& k : d_.cajas)
        if (k.página < 0) abajo = std::max(abajo, k.y + 600);
    LblCódigo = new QLabel(this);
    LblCódigo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 18, true));
    LblCódigo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UbicarTwips(LblCódigo, d_.ancho - 4340, 720, 4100, 420);
    // Who else edits the document, over the header's top, hidden while none.
    LblEnEdición = new QLabel(this);
    LblEnEdición->setObjectName(QStringLiteral("LblEnEdición"));
    LblEnEdición->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    LblEnEdición->setStyleSheet(QStringLiteral("color: #B00000; background: #FFF4D6;"));
    LblEnEdición->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LblEnEdición->setWordWrap(true);
    UbicarTwips(LblEnEdición, 240, d_.alto - 300, d_.ancho - 480, 260);
    LblEnEdición->hide();

    const double altoTotales = d_.totales.empty() ? 0 : 700;
    if (d_.páginaGrid >= 0 && std::size_t(d_.páginaGrid) < Fondo.size()) {
        MS = new telarin::GridEditable(Fondo[std::size_t(d_.páginaGrid)]);
        UbicarTwips(MS, d_.gridX, d_.gridY, d_.gridAncho, d_.gridAlto);
    } else {
        MS = new telarin::GridEditable(this);
        UbicarTwips(MS, 240, abajo + 60, anchoÚtil, d_.alto - abajo - 200 - altoTotales);
    }
    MS->setConexionTabla(d_.variación.detalles);
    MS->setNuevo_Ultimo(1);
    MS->GuardarPropiedades(d_.columnas);
    MS->installEventFilter(this);

    // Right-aligned under the grid, narrower when many.
    const double anchoTotal =
        d_.totales.empty() ? 0 : std::min(1700.0, anchoÚtil / double(d_.totales.size()) - 60);
    const bool totalesUbicados = !d_.lugaresTotales.empty() && d_.lugaresTotales.size() == d_.totales.size();
    for (std::size_t i = 0; i < d_.totales.size(); ++i) {
        QWidget* padreTotal = this;
        double x = d_.ancho - 240 - (double(d_.totales.size() - i)) * (anchoTotal + 60);
        double y = d_.alto - altoTotales, ancho = anchoTotal;
        if (totalesUbicados) {
            const CajaDocumento& l = d_.lugaresTotales[i];
            padreTotal = padreDe(l.página);
            x = l.x, y = l.y, ancho = l.ancho;
        }
        Rótulo(padreTotal, d_.totales[i], x, y, ancho);
        auto* t = new telarin::TextBox(padreTotal);
        t->setFormatoTexto(d_.formatoTotales);
        t->setAlignment(telarin::TextBox::Derecho);
        t->setLocked(true);  // written by the editor, never typed nor saved
        UbicarTwips(t, x, y + 240, ancho, 330);
        TxtTotales.push_back(t);
    }
    totales_.assign(d_.totales.size(), Decimal());

    if (!d_.panel.empty()) {
        FondoLínea = new QWidget(this);
        FondoLínea->setAutoFillBackground(true);
        QPalette p = FondoLínea->palette();
        p.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
        FondoLínea->setPalette(p);
        double altoBarra = 0;
        if (!d_.botonesPanel.isEmpty()) {
            BarrConfiguración = new telarin::BarrT(FondoLínea);
            BarrConfiguración->setObjectName(QStringLiteral("BarrConfiguración"));
            lustrin::ConjuntoPropiedades pb;
            pb.Escribir(QStringLiteral("Título"), d_.títuloPanel);
            pb.Escribir(QStringLiteral("CantidadBotones"), int(d_.iconosPanel.size()));
            pb.Escribir(QStringLiteral("PropiedadesBotones"), d_.botonesPanel);
            for (std::size_t i = 0; i < d_.iconosPanel.size(); ++i)
                pb.Escribir(QStringLiteral("BotonIcon") + QString::number(i), ImagenIconoBarra(d_.iconosPanel[i]));
            BarrConfiguración->LeerPropiedades(pb);
            altoBarra = lustrin::PíxelesATwips(BarrConfiguración->height()) + 60;
            QObject::connect(BarrConfiguración, &telarin::BarrT::Operacion, this, [this](int i) {
                // The payment form's button 0 closes without writing.
                if ((d_.panelPagos || d_.panelCeroSinGrabar) && i == 0) FondoLínea->hide();
                else MostrarGrabarConfiguración();
            });
        }
        double derecha = 0, inferior = 0;
        for (std::size_t i = 0; i < d_.panel.size(); ++i) {
            CajaDocumento k = d_.panel[i];
            k.y += altoBarra;
            telarin::TextBox* t = Caja(FondoLínea, k);
            TConf.push_back(t);
            const int índice = int(i);
            QObject::connect(t, &telarin::TextBox::CambioValor, this, [this, índice](const Valor& v) { CambioPanel(índice, v); });
            derecha = std::max(derecha, k.x + k.ancho + 120);
            inferior = std::max(inferior, k.y + 700);
        }
        const double fondoGrid = d_.alto - 200 - altoTotales;
        if (d_.panelPagos) {
            // Over the whole grid.
            const QRect g = MS->geometry();
            FondoLínea->setGeometry(g.x() + lustrin::TwipsAPíxeles(10), g.y() + lustrin::TwipsAPíxeles(10),
                                    g.width() - lustrin::TwipsAPíxeles(30), g.height() - lustrin::TwipsAPíxeles(30));
        } else {
            // Over the lower right of the grid, so that the current lines stay in sight.
            UbicarTwips(FondoLínea, d_.ancho - derecha - 360, std::max(abajo + 500, fondoGrid - inferior - 120), derecha,
                        inferior);
        }
        if (BarrConfiguración) BarrConfiguración->setGeometry(0, 0, FondoLínea->width(), BarrConfiguración->height());
        FondoLínea->hide();
    }

    QObject::connect(MS, &telarin::GridEditable::NuevoRegistro, this, [this] { NuevaLínea(); });
    // A fill reports each row: its cells are shown as it comes, the totals once
    // its last row is in (and again when the fill ends).
    new CeldasMostradas(this);
    QObject::connect(MS, &telarin::GridEditable::ActualizarCelda, this, [this](int fila) {
        // The grid filled the row again: its computed cells are empty, and its
        // amounts are counted again.
        if (CeldasMostradas* m = CeldasMostradas::De(*this)) m->Olvidar(fila);
        cuenta_.cambiadas.push_back(fila);
        if (cargando_) return;
        if (fila + 1 >= MS->CantidadRegistros()) {
            Recalcular();
        } else {
            CeldasLínea(fila, Importes(fila));
        }
    });
    // A reload recomputes the cells; the opening computes them once, at its end.
    QObject::connect(MS, &telarin::GridEditable::FinalizoLlenado, this, [this] {
        if (CeldasMostradas* m = CeldasMostradas::De(*this)) m->OlvidarTodo();
        cuenta_.válida = false;
        if (!cargando_) Recalcular();
    });
    // Quantities, prices and discounts out of bounds are refused by the grid
    // before they reach the line.
    LimitarCeldasLínea(*MS);
    QObject::connect(MS, &telarin::GridEditable::CambioColumna, this,
                     [this](int fila, int columna, const QString& datos) {
                         if (bloqueado_) return;
                         // The lines are read around the cell's hooks only where
                         // one may write them by its own SQL.
                         Anotar([&] {
                             try {
                                 CambioColumna(fila, columna, datos);
                                 // The typed line, and any line the hook wrote
                                 // or the grid filled again; every line when the
                                 // rows or the header boxes changed.
                                 RecalcularLínea(fila);
                             } catch (const plataforma::ErrorDesbordamiento& e) {
                                 // Amounts no number holds (an editor's own figures from
                                 // the cell): the row's edit is dropped before it is
                                 // written, and the lines are shown as stored.
                                 if (MS->Registros()) MS->Registros()->CancelarCambios();
                                 MS->RefrescarFila(fila, columna - 1);
                                 plataforma::MsgBox(e.Mensaje(), plataforma::Exclamación, d_.título);
                                 Recalcular();
                             }
                         }, false, CeldaEscribeLíneas(columna) || RecuentoEscribeLíneas());
                     });
    if (d_.códigoTecleado && d_.variación.txtCódigo >= 0 && std::size_t(d_.variación.txtCódigo) < Txt.size()) {
        LblCódigo->installEventFilter(this);
        Txt[std::size_t(d_.variación.txtCódigo)]->installEventFilter(this);
    }
    // A locked payment document's line settings can be read in the panel.
    QObject::connect(MS, &telarin::GridEditable::DblClick, this, [this] {
        if (d_.panelPagos && bloqueado_ && FondoLínea && FondoLínea->isHidden()) MostrarGrabarConfiguración();
    });
}

void MarcoDocumento::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    cargando_ = true;
    nuevo_ = nuevo == 1 ? 1 : 0;
    numeraciónAnterior_.clear();
    códigoAnterior_.clear();
    idRegistro_ = idRegistro.trimmed();
    cerrada_ = false;
    const FilaVariación& v = d_.variación;
    // The mark before the document is read: a dead opening's writes go back first.
    TomarMarca(bloquear != 0);
    if (idRegistro_ == QLatin1String("0")) {
        // No document yet (a wizard before it creates its own): the boxes
        // start empty; there is no row to read and nothing failed.
        for (telarin::TextBox* t : Txt)
            if (t) t->LlenarDatos(Valor::Nulo(), 0);
    } else {
        LlenarCampos(*this, v.encabezado, v.clave, idRegistro_);
    }
    empresaActual_ = d_.txtEmpresa >= 0 ? Campo0(Txt[std::size_t(d_.txtEmpresa)]->Text()) : QString();
    códigoActual_ = v.txtCódigo >= 0 && std::size_t(v.txtCódigo) < Txt.size() ? Txt[std::size_t(v.txtCódigo)]->Text().Texto()
                                                                             : QString();
    códigoCargado_ = códigoActual_;
    fechaCargada_ = d_.txtFecha >= 0 ? Txt[std::size_t(d_.txtFecha)]->Text().Fecha() : QDate();
    fechaAceptada_ = fechaCargada_;
    if (FondoLínea) FondoLínea->hide();
    // A new opening starts an empty journal; every grid of the form tells it
    // of the rows it writes.
    diario_.Empezar(v.encabezado, v.clave, idRegistro_.toLongLong());
    diario_.FijarUnidos(DocumentosDeMarcasUnidas());
    for (telarin::GridEditable* g : findChildren<telarin::GridEditable*>())
        g->setObservadorEscrituras([this, g](plataforma::Conexión& c, const telarin::EscrituraFila& e, bool hecha) {
            // A line the grid writes (its current row) is counted again.
            if (g == MS && MS->Registros()) cuenta_.cambiadas.push_back(MS->Registros()->Posición());
            EscrituraGrid(c, e, hecha);
        });
    MS->LlenarGrid(LeerLíneasSql(v), {IdLíneas()});
    // The document as stored at the opening, to tell another workstation's work.
    líneasAntes_.clear();
    filasDocumentoAntes_.clear();
    filasDocumentoLeídas_ = false;
    asientoAntes_.clear();
    if (nuevo_ != 1 && idRegistro_ != QLatin1String("0")) {
        try {
            // The grid has just read the lines by the same statement on the
            // same connection, and nothing of the opening writes while it
            // loads: its rows are the lines as stored, not read again.
            const telarin::FilasEditables* r = MS->Registros();
            RecordarDocumento(*comun::ConexiónCompartida(), r && !r->HayCambios() ? r : nullptr);
        } catch (const plataforma::ErrorBaseDatos&) {
            // Unknown: another workstation's work is not told apart.
        }
    }
    // A document that something settles, or that a closed period holds, opens
    // read-only whoever opens it; a check that fails leaves it to the save's.
    QString motivo;
    if (nuevo_ != 1) {
        try {
            motivo = LeerMotivo(*comun::ConexiónCompartida(), false);
        } catch (const plataforma::ErrorBaseDatos&) {
        }
    }
    MostrarMotivo(motivo);
    if (Wizar && d_.pasosArriba)
        OrganizarSubFormularioWizar_H(*this);
    else if (Wizar)
        OrganizarSubFormularioWizar(*this);
    else
        OrganizarSubFormulario(*this);
    MostrarPágina(0);
    MostrarCódigo();
    BloquearControles(bloquear != 0 || !enEdición_.isEmpty() || !motivo_.isEmpty() || SóloLecturaForzada() ? 1 : 0);
    UbicarLíneaEnEdición();
    // The editor's other grids of lines take the lines grid's bounds.
    for (telarin::GridEditable* g : findChildren<telarin::GridEditable*>())
        if (!g->ValidarCelda) LimitarCeldasLínea(*g);
    cargando_ = false;
    if (RecuentoAlAbrirEscribe()) {
        Recalcular();
    } else {
        // A count that writes nothing leaves nothing to record.
        const ContadorDiario dentro(anotando_);
        Recalcular();
    }
}

void MarcoDocumento::MostrarPágina(int índice) {
    if (índice < 0 || std::size_t(índice) >= Fondo.size()) return;
    página_ = índice;
    for (std::size_t i = 0; i < Fondo.size(); ++i) Fondo[i]->setVisible(int(i) == índice);
    Fondo[std::size_t(índice)]->raise();
    if (auto* menú = dynamic_cast<telarin::MenuSuperior*>(Wizar); menú && menú->ÍndiceActual() != índice) {
        const QSignalBlocker b(menú);
        try {
            menú->ActivarMenu(índice);
        } catch (const std::out_of_range&) {
        }
    }
    AnotarEscrituras([&] { CambioPágina(índice); });
}

std::vector<Valores> MarcoDocumento::LeerLíneas(plataforma::Conexión& c, QStringList* campos) const {
    const FilaVariación& v = d_.variación;
    const plataforma::Registros r = c.Consultar(LeerLíneasSql(v), {IdLíneas()});
    const QStringList nombres = r.NombresCampos();
    if (campos) *campos = nombres;
    std::vector<Valores> filas;
    for (const auto& f : r.Filas()) {
        Valores fila;
        for (int i = 0; i < r.CantidadCampos(); ++i) fila.push_back(f[std::size_t(i)]);
        SinVersión(nombres, fila);
        filas.push_back(std::move(fila));
    }
    return filas;
}

void MarcoDocumento::MostrarCódigo() {
    const int i = d_.variación.txtCódigo;
    if (i >= 0 && std::size_t(i) < Txt.size()) {
        // The code the editor itself put in the box counts as accepted.
        códigoActual_ = Txt[std::size_t(i)]->Text().Texto().trimmed();
        LblCódigo->setText(d_.rótuloCódigo + Txt[std::size_t(i)]->Text().Texto());
    }
}

void MarcoDocumento::BloquearControles(unsigned char bloquear) {
    bloqueado_ = bloquear != 0 ? 1 : 0;
    const int primero = d_.variación.primerBloqueado;
    if (primero >= 0)
        for (std::size_t i = std::size_t(primero); i < Txt.size(); ++i) Txt[i]->setLocked(bloqueado_ != 0 || d_.cajas[i].bloqueada);
    for (std::size_t i = 0; i < TConf.size(); ++i) TConf[i]->setLocked(bloqueado_ != 0 || d_.panel[i].bloqueada);
    MS->setLockGrid(bloqueado_);
    for (int b = 1; b <= d_.variación.últimoBotónBloqueo; ++b) BarrT->MostraOcultarBoton(b, bloqueado_);
    if (d_.panelPagos && BarrConfiguración) BarrConfiguración->MostraOcultarBoton(1, bloqueado_);
}

Valor MarcoDocumento::CampoLínea(int fila, const QString& campo) const {
    const telarin::FilasEditables* r = MS->Registros();
    if (!r || fila < 0 || fila >= r->CantidadRegistros()) return Valor::Nulo();
    const int i = ÍndiceCampoLínea(*r, campo);
    return i < 0 ? Valor::Nulo() : r->ValorEn(fila, i);
}


namespace {

void EscribirCeldasLínea(telarin::GridEditable& grid, CeldasMostradas* mostradas, int fila, const ImportesLínea& imp) {
    telarin::GridEditable* MS = &grid;
    const telarin::FilasEditables* r = MS->Registros();
    std::map<int, Decimal>* escritas = nullptr;
    if (mostradas && r && fila >= 0 && fila < r->CantidadRegistros() && fila < MS->MS()->Filas())
        escritas = &mostradas->Fila(r, r->CantidadRegistros(), fila);
    for (const auto& [columna, valor] : imp.celdas) {
        if (escritas) {
            const auto e = escritas->find(columna);
            if (e != escritas->end() && e->second == valor) continue;  // shows it already
        }
        try {
            // The cell reads its text in the workstation's notation.
            MS->GrabarCelda(fila, columna, valor.Texto().replace(u'.', plataforma::SeparadorDecimal()));
            if (escritas) (*escritas)[columna] = valor;
        } catch (const std::out_of_range&) {
        }
    }
}

}  // namespace

void MarcoDocumento::CeldasLínea(int fila, const ImportesLínea& imp) { EscribirCeldasLínea(*MS, CeldasMostradas::De(*this), fila, imp); }

Valores MarcoDocumento::ValoresEncabezado() const {
    Valores v;
    v.reserve(Txt.size());
    // What each box holds: its Text is the same value reshaped (a numeric box's
    // in the workstation's notation), and costs a conversion a box.
    for (const telarin::TextBox* t : Txt) v.push_back(t ? t->ValorTexto() : Valor::Nulo());
    return v;
}

void MarcoDocumento::MostrarTotales(std::vector<Decimal> sumas) {
    AjustarTotales(sumas);
    totales_ = std::move(sumas);
    // The editor's own step first: one that writes rows the totals take (the
    // purchase's withholdings) counts and shows them again inside, and the
    // boxes then show only the last totals, once.
    TrasRecalcular();
    // A box showing the amount already is left alone: its value as filled (a
    // number), not its text, which a numeric box gives back as text.
    const std::vector<Decimal> mostrar = totales_;
    for (std::size_t k = 0; k < TxtTotales.size() && k < mostrar.size(); ++k)
        if (const Valor& ahora = TxtTotales[k]->ValorTexto(); ahora.EsNulo() || !ahora.EsNúmero() || ahora.Decimal() != mostrar[k])
            TxtTotales[k]->LlenarDatos(Valor(mostrar[k]), 0);
}

void MarcoDocumento::Recalcular() {
    // An editor's totals may write rows (withholdings recomputed): its own.
    Anotar([&] {
        cuenta_.válida = false;
        cuenta_.cambiadas.clear();
        const telarin::FilasEditables* r = MS->Registros();
        const int filas = r ? r->CantidadRegistros() : 0;
        std::vector<Decimal> sumas(d_.totales.size(), Decimal());
        std::vector<ImportesLínea> porFila;
        porFila.reserve(std::size_t(filas));
        CeldasMostradas* mostradas = CeldasMostradas::De(*this);
        for (int f = 0; f < filas; ++f) {
            ImportesLínea imp = Importes(f);
            EscribirCeldasLínea(*MS, mostradas, f, imp);
            for (std::size_t k = 0; k < sumas.size() && k < imp.totales.size(); ++k) sumas[k] += imp.totales[k];
            porFila.push_back(std::move(imp));
        }
        // What this count leaves for the next typed cell: the current line's
        // pending values may yet be dropped, so it is counted again then.
        cuenta_.filas = r;
        cuenta_.cantidad = filas;
        cuenta_.porFila = std::move(porFila);
        cuenta_.sumas = sumas;
        cuenta_.encabezado = ValoresEncabezado();
        if (r) cuenta_.cambiadas.push_back(r->Posición());
        cuenta_.válida = true;
        MostrarTotales(std::move(sumas));
    }, false, RecuentoEscribeLíneas());
}

void MarcoDocumento::RecalcularLínea(int fila) {
    const telarin::FilasEditables* r = MS->Registros();
    if (!cuenta_.válida || !r || cuenta_.filas != r || cuenta_.cantidad != r->CantidadRegistros() ||
        cuenta_.porFila.size() != std::size_t(cuenta_.cantidad) || cuenta_.encabezado != ValoresEncabezado()) {
        Recalcular();
        return;
    }
    Anotar([&] {
        std::vector<int> filas = std::move(cuenta_.cambiadas);
        cuenta_.cambiadas.clear();
        filas.push_back(fila);
        filas.push_back(r->Posición());
        std::sort(filas.begin(), filas.end());
        filas.erase(std::unique(filas.begin(), filas.end()), filas.end());
        // Until the count is whole, a failure leaves the next one to count every line.
        cuenta_.válida = false;
        std::vector<Decimal> sumas = cuenta_.sumas;
        CeldasMostradas* mostradas = CeldasMostradas::De(*this);
        for (int f : filas) {
            if (f < 0 || f >= cuenta_.cantidad) continue;
            ImportesLínea imp = Importes(f);
            EscribirCeldasLínea(*MS, mostradas, f, imp);
            // The line's old amounts out of the sums, its new ones in: exact.
            ImportesLínea& antes = cuenta_.porFila[std::size_t(f)];
            for (std::size_t k = 0; k < sumas.size(); ++k) {
                if (k < antes.totales.size()) sumas[k] -= antes.totales[k];
                if (k < imp.totales.size()) sumas[k] += imp.totales[k];
            }
            antes = std::move(imp);
        }
        cuenta_.sumas = sumas;
        cuenta_.cambiadas.push_back(r->Posición());
        cuenta_.válida = true;
        MostrarTotales(std::move(sumas));
    }, false, RecuentoEscribeLíneas());
}

// --- Commands ---

void MarcoDocumento::Operación(int índice) {
    if (d_.comandosPropios && índice >= 2) {
        AnotarEscrituras([&] { OperaciónPropia(índice); });
        return;
    }
    switch (índice) {
    case 0: Salir(); return;
    case 1: Grabar(); return;
    case 2: {
        bool hecha = false;
        if (!bloqueado_) AnotarEscrituras([&] { hecha = OperaciónLínea(2); });
        if (!hecha) NuevaLínea();
        return;
    }
    case 3: {
        bool hecha = false;
        if (!bloqueado_) AnotarEscrituras([&] { hecha = OperaciónLínea(3); });
        if (!hecha) BorrarLínea();
        return;
    }
    case 4: NotaLínea(); return;
    case 5:
        if (FondoLínea) MostrarGrabarConfiguración();
        return;
    default: AnotarEscrituras([&] { OperaciónPropia(índice); }); return;
    }
}

void MarcoDocumento::NuevaLínea() {
    // A grid the editor keeps locked (a list filled by other means) adds no line,
    // nor does an editor whose lines enter only from its own lists.
    if (bloqueado_ || cerrada_ || !d_.líneaNueva || MS->LockGrid() != 0) return;
    // The line being edited is written before the new one is added.
    if (!MS->GrabarRegistros()) return;
    const FilaVariación& v = d_.variación;
    try {
        QString columnas = ClaveLíneas(v), marcas = QStringLiteral("?");
        Valores valores{IdLíneas()};
        if (v.usuarioLíneas) {
            columnas += QStringLiteral(", IdUsuario");
            marcas += QStringLiteral(", ?");
            valores.push_back(comun::VariablesBaseria().IdUsuario.toLongLong());
        }
        for (const auto& [columna, valor] : CamposLíneaNueva()) {
            columnas += QStringLiteral(", ") + columna;
            marcas += QStringLiteral(", ?");
            valores.push_back(valor);
        }
        auto c = comun::ConexiónCompartida();
        Valor número;
        // This opening's own line: discarding deletes it.
        Anotar([&] {
            número = c->InsertarDevolviendoId(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(v.detalles, columnas, marcas), valores,
                v.númeroLíneas);
        }, true);
        // The line as the frame left it: leaving a new document does not count
        // it as typed while it stays so. Lines ordered by more than one column
        // have no single key to find it by: they always count.
        if (!v.númeroLíneas.contains(u',')) {
            try {
                const plataforma::Registros r =
                    c->Consultar(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(v.detalles, v.númeroLíneas), {número});
                if (!r.Fin()) {
                    Valores fila;
                    for (int i = 0; i < r.CantidadCampos(); ++i) fila.push_back(r.Campo(i));
                    SinVersión(r.NombresCampos(), fila);
                    líneasEnBlanco_[número.TextoInvariante()] = std::move(fila);
                }
            } catch (const plataforma::ErrorBaseDatos&) {
                // Unknown: the line counts as typed when the document is left.
            }
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, d_.título);
        return;
    }
    MS->RefrescarFila(MS->CantidadRegistros(), -1);
    Recalcular();
}

void MarcoDocumento::BorrarLínea() {
    if (bloqueado_ || MS->CantidadRegistros() == 0) return;
    if (!PuedeBorrarLínea(MS->RegistroActual().toInt())) return;
    MS->BorrarRegistro();
    Recalcular();
}

void MarcoDocumento::NotaLínea() {
    if (bloqueado_ || MS->CantidadRegistros() == 0) return;
    const Valor actual = CampoLínea(MS->RegistroActual().toInt(), QStringLiteral("Nota"));
    const std::optional<QString> nota =
        plataforma::InputBox(d_.notaPregunta, d_.notaTítulo, actual.EsNulo() ? QString() : actual.Texto());
    if (!nota) return;  // cancelled: the note stays as it was
    const int fila = MS->RegistroActual().toInt();
    MS->Save_Fields(QStringLiteral("Nota"), nota->isEmpty() ? Valor::Nulo() : Valor(*nota));
    if (!MS->GrabarRegistros()) return;
    MS->RefrescarFila(fila, 1);
    txtDummis->setFocus();
}

void MarcoDocumento::MostrarGrabarConfiguración() {
    if (!FondoLínea) return;
    if (!FondoLínea->isHidden()) {
        if (bloqueado_ || GrabarPanel()) FondoLínea->hide();
        return;
    }
    if (MS->CantidadRegistros() == 0) return;
    LlenarPanel();
    FondoLínea->show();
    FondoLínea->raise();
    if (d_.panelPagos && !TConf.empty()) TConf[0]->setFocus();
}

void MarcoDocumento::LlenarPanel() {
    const int fila = MS->RegistroActual().toInt();
    for (telarin::TextBox* t : TConf) {
        Valor v = CampoLínea(fila, t->DataField());
        // The payment form shows a missing value ("-1") as an empty box.
        if (d_.panelPagos && (v.EsNulo() || v.TextoInvariante().trimmed() == QLatin1String("-1"))) v = Valor(QString());
        t->LlenarDatos(v, 0);
    }
}

bool MarcoDocumento::GrabarPanel() {
    std::vector<std::pair<telarin::TextBox*, Valor>> escritos;
    for (telarin::TextBox* t : TConf) {
        if (t->Locked() || t->CambioValorInicial() == 0) continue;
        // Typed values keep their type: a numeric box gives a number (whatever the
        // workstation's decimal sign, also for a column the grid does not show), a
        // text box its text as typed.
        Valor v = t->Text();
        if (t->FormatoTexto() >= 1 && t->FormatoTexto() <= 17 && !v.EsNulo())
            if (const std::optional<Decimal> d = Decimal::Leer(comun::ConvertirPunto(v.Texto().trimmed()))) v = Valor(*d);
        escritos.emplace_back(t, v);
    }
    // The panel's quantity, price and discount take the grid's bounds; one
    // refused box writes none.
    for (const auto& [t, v] : escritos) {
        std::optional<QString> rechazo;
        try {
            rechazo = ValorLíneaInválido(*MS, MS->RegistroActual().toInt(), t->DataField(), t->FormatoTexto(), v);
        } catch (const plataforma::ErrorDesbordamiento& e) {
            rechazo = e.Mensaje();
        }
        if (rechazo) {
            plataforma::MsgBox(*rechazo, plataforma::Exclamación, d_.título);
            return false;
        }
    }
    for (const auto& [t, v] : escritos) MS->Save_Fields(t->DataField(), v);
    if (!MS->GrabarRegistros()) return false;
    MS->RefrescarFila(MS->RegistroActual().toInt(), 0);
    Recalcular();
    return true;
}

// --- Header ---

void MarcoDocumento::CambioCaja(int índice, const Valor& valor) {
    if (cargando_ || bloqueado_) return;
    if (índice == d_.variación.txtCódigo) CambioCódigo();
    if (índice == d_.txtEmpresa) CambioEmpresa(Campo0(valor));
    if (índice == d_.txtFecha && d_.variación.validarFecha) RevisarFecha();
    for (int p : d_.cajasParte)
        if (p == índice) LlenarParte(índice, Campo0(valor));
    AnotarEscrituras([&] { CambioEncabezado(índice, valor); });
}

// A lookup box of the panel fills the panel box that depends on it with field 2
// of the chosen row.
void MarcoDocumento::CambioPanel(int índice, const Valor& valor) {
    if (bloqueado_ || std::size_t(índice) >= d_.panel.size()) return;
    const int dependiente = d_.panel[std::size_t(índice)].dependiente;
    if (dependiente < 0 || std::size_t(dependiente) >= TConf.size()) return;
    const QString campo = valor.TextoInvariante().section(u'|', 2, 2).trimmed();
    TConf[std::size_t(dependiente)]->LlenarDatos(campo.isEmpty() ? Valor::Nulo() : Valor(campo), 0, 1);
}

bool MarcoDocumento::CódigoLibre(plataforma::Conexión& c, const QString& código) const {
    const FilaVariación& v = d_.variación;
    QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 <> ?")
                      .arg(v.encabezado, d_.cajas[std::size_t(v.txtCódigo)].campo, v.clave);
    plataforma::Valores valores{código, idRegistro_.toLongLong()};
    if (d_.txtEmpresa >= 0) {
        sql += QStringLiteral(" AND %1 = ?").arg(d_.cajas[std::size_t(d_.txtEmpresa)].campo);
        valores.push_back(Campo0(Txt[std::size_t(d_.txtEmpresa)]->Text()).toLongLong());
    }
    return c.Consultar(sql, valores).Campo(0).Entero() == 0;
}

// A retyped document code: only where the workstation allows changing codes, and
// never a code another document of the company carries.
void MarcoDocumento::CambioCódigo() {
    telarin::TextBox* caja = Txt[std::size_t(d_.variación.txtCódigo)];
    const QString código = caja->Text().Texto().trimmed();
    if (código == códigoActual_) return;
    QString rechazo;
    if (!CódigoTecleadoPermitido()) {
        rechazo = QStringLiteral("Este puesto no tiene permiso para cambiar el código de los documentos");
    } else if (código.isEmpty()) {
        rechazo = QStringLiteral("El código del documento no puede quedar vacío");
    } else {
        try {
            if (!CódigoLibre(*comun::ConexiónCompartida(), código))
                rechazo = QStringLiteral("El código %1 ya existe en otro documento de la empresa").arg(código);
        } catch (const plataforma::ErrorBaseDatos& e) {
            rechazo = e.Mensaje();
        }
    }
    if (!rechazo.isEmpty()) {
        plataforma::MsgBox(rechazo, plataforma::Crítico, d_.título);
        // Back to the last accepted code; to the stored one, nothing to write.
        caja->LlenarDatos(Valor(códigoActual_), 0, códigoActual_ == códigoCargado_ ? 0 : 1);
        MostrarCódigo();
        return;
    }
    códigoActual_ = código;
    MostrarCódigo();
}

void MarcoDocumento::CambioEmpresa(const QString& empresa) {
    if (d_.variación.prefijo.isEmpty() || d_.txtNumeración < 0 || empresa.isEmpty()) return;
    telarin::TextBox* numeración = Txt[std::size_t(d_.txtNumeración)];
    const int código = d_.variación.txtCódigo;
    if (numeraciónAnterior_.isEmpty()) {
        const QString r = numeración->Text().Texto().right(10);
        numeraciónAnterior_ = r + u'|' + r.left(2);
        códigoAnterior_ = código >= 0 ? Txt[std::size_t(código)]->Text().Texto() : QString();
        if (!CambiarConsecutivo(empresa.toLongLong())) {
            numeraciónAnterior_.clear();
            return;
        }
    } else if (empresa.toLongLong() != numeraciónAnterior_.section(u'|', 1, 1).toLongLong()) {
        if (!CambiarConsecutivo(empresa.toLongLong())) return;
    } else {
        // Back to the first company: the document's own number again.
        numeración->LlenarDatos(Valor(d_.variación.prefijo + numeraciónAnterior_.section(u'|', 0, 0)), 0, 1);
        if (código >= 0) Txt[std::size_t(código)]->LlenarDatos(Valor(códigoAnterior_), 0, 1);
        numeraciónAnterior_.clear();
        códigoAnterior_.clear();
    }
    empresaActual_ = empresa;
    MostrarCódigo();
}

namespace {

// The number request of a document moved to `empresa`: the counter of the
// resolution that company's documents of the kind use (the user's own first),
// past the numbers in use there, with the codes a number gives the document
// (the stored numbering, then the own code), so that the preview and the save
// make them alike.
basedatos::PedidoNúmero PedidoEmpresaMovida(plataforma::Conexión& c, const DescripciónEditor& d, long long empresa) {
    const FilaVariación& v = d.variación;
    basedatos::PedidoNúmero p;
    p.tabla = v.encabezado;
    p.columna = d.cajas[std::size_t(d.txtNumeración)].campo;
    p.idEmpresa = empresa;
    p.sobreUsados = true;
    p.fecha = QDate::currentDate();
    const std::optional<basedatos::ResoluciónNumeración> res = basedatos::ResoluciónDeEmpresa(
        c, v.encabezado, empresa, comun::VariablesBaseria().IdUsuario.toLongLong());
    if (res) {
        p.idResolución = res->id;
        p.inicio = res->inicio;
        p.final = res->final;
    }
    const int cifras = comun::VariablesBaseria().CifrasDocumentos.toInt();
    const QString prefijo = v.prefijo;
    p.códigos.push_back({p.columna, [prefijo, cifras, empresa](long long n) {
                             return prefijo + comun::DevolverCódigoCifras(cifras, QString::number(n), 0, int(empresa));
                         }});
    if (v.txtCódigo >= 0 && std::size_t(v.txtCódigo) < d.cajas.size())
        // The own code as the company's new documents under the resolution get it:
        // padded to the resolution's digits, or after its prefix.
        p.códigos.push_back({d.cajas[std::size_t(v.txtCódigo)].campo, [res, cifras, empresa](long long n) {
                                 if (res && res->cifras > 3) return comun::DevolverCódigoCifras(res->cifras, QString::number(n), 1, 0);
                                 if (res && res->conPrefijo) return (res->prefijo + QString::number(n)).trimmed();
                                 return comun::DevolverCódigoCifras(cifras, QString::number(n), 1, int(empresa));
                             }});
    return p;
}

}  // namespace

// Shows the number the document will take in the new company, as the save takes it.
bool MarcoDocumento::CambiarConsecutivo(long long empresa) {
    const FilaVariación& v = d_.variación;
    long long n = 0;
    basedatos::PedidoNúmero pedido;
    try {
        auto c = comun::ConexiónCompartida();
        pedido = PedidoEmpresaMovida(*c, d_, empresa);
        n = basedatos::NúmeroSiguiente(*c, pedido);
    } catch (const plataforma::ErrorBaseDatos& e) {
        // No number could be read: the company goes back, the numbering stays.
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, d_.título);
        if (d_.txtEmpresa >= 0) Txt[std::size_t(d_.txtEmpresa)]->LlenarDatos(Valor(empresaActual_), 0);
        return false;
    }
    Txt[std::size_t(d_.txtNumeración)]->LlenarDatos(Valor(pedido.códigos[0].deNúmero(n)), 0, 1);
    if (v.txtCódigo >= 0 && pedido.códigos.size() > 1)
        Txt[std::size_t(v.txtCódigo)]->LlenarDatos(Valor(pedido.códigos[1].deNúmero(n)), 0, 1);
    MostrarCódigo();
    return true;
}

void MarcoDocumento::RevisarFecha() {
    if (d_.txtFecha < 0) return;
    telarin::TextBox* fecha = Txt[std::size_t(d_.txtFecha)];
    const QDate día = fecha->Text().Fecha();
    if (!día.isValid() || !telarin::FechaAdmitida(día)) {
        // A day that does not exist (31/02), or one outside the years every date
        // box accepts (31/12/9999), is a typing slip, not a closed month: said as
        // such, and the box goes back to its last accepted date.
        plataforma::MsgBox(!día.isValid() ? QStringLiteral("La fecha %1 no es válida").arg(fecha->Text().Texto().trimmed())
                                          : telarin::MensajeFechaNoAdmitida(),
                           plataforma::Crítico, QStringLiteral("Validar fecha"));
        fecha->LlenarDatos(fechaAceptada_.isValid() ? Valor(fechaAceptada_) : Valor::Nulo(), 0,
                           fechaAceptada_ == fechaCargada_ ? 0 : 1);
        return;
    }
    const QString empresa = d_.txtEmpresa >= 0 ? Campo0(Txt[std::size_t(d_.txtEmpresa)]->Text()) : QString::number(comun::VariablesBaseria().IdEmpresa);
    if (ValidarFecha(día.toString(QStringLiteral("dd/MM/yyyy")), empresa) != QLatin1String("-1")) {
        fechaAceptada_ = día;
        return;
    }
    plataforma::MsgBox(QStringLiteral("No puede asignar una fecha anterior a un cierre contable, el formulario se reiniciará"),
                       plataforma::Crítico, QStringLiteral("Validar fecha"));
    fechaAceptada_ = QDate::currentDate();
    fecha->LlenarDatos(Valor(fechaAceptada_), 0, 1);
}

void MarcoDocumento::LlenarParte(int índice, const QString& idParte) {
    for (int p : d_.cajasParte)
        if (p != índice) Txt[std::size_t(p)]->LlenarDatos(Valor(idParte.toLongLong()), 0, 1);
    if (!d_.parte || idParte.isEmpty()) return;
    QStringList columnas;
    for (const auto& [columna, caja] : d_.parte->camposCajas) columnas << columna;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columnas.join(QStringLiteral(", ")), d_.parte->vista, d_.parte->clave),
            {idParte.toLongLong()});
        if (r.Fin()) return;
        for (int i = 0; i < int(d_.parte->camposCajas.size()); ++i)
            Txt[std::size_t(d_.parte->camposCajas[std::size_t(i)].second)]->LlenarDatos(r.Campo(i), 0, 1);
    } catch (const plataforma::ErrorBaseDatos&) {
        // A party that cannot be read leaves the boxes as they were.
    }
}

// --- Saving and leaving ---

void MarcoDocumento::EscribirEncabezado(plataforma::Conexión& c) {
    QStringList asignaciones;
    Valores valores;
    // Only the form's own bound boxes name columns.
    for (telarin::TextBox* t : Txt) {
        if (t->DataField().isEmpty() || t->CambioValorInicial() == 0) continue;
        const telarin::DatoGrabar dato = t->DatosGrabar();
        // Two boxes bound to one column (the party by name and by tax id) write it once.
        if (asignaciones.contains(dato.columna + QStringLiteral(" = ?"))) continue;
        asignaciones << dato.columna + QStringLiteral(" = ?");
        valores.push_back(dato.valor);
    }
    if (asignaciones.isEmpty()) return;
    valores.push_back(idRegistro_.toLongLong());
    c.Ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                   .arg(d_.variación.encabezado, asignaciones.join(QStringLiteral(", ")), d_.variación.clave),
               valores);
}

bool MarcoDocumento::GrabarSinCerrar() { return Grabar(false); }

bool MarcoDocumento::Grabar(bool cerrar) {
    if (bloqueado_ || cerrada_) return false;
    if (!MarcasVigentes()) {
        PasarASóloConsulta();
        plataforma::MsgBox(enEdición_, plataforma::Crítico, d_.título);
        return false;
    }
    // Lines are written as they are edited: the one in the editor first.
    if (!MS->GrabarRegistros()) return false;
    if (FondoLínea && !FondoLínea->isHidden() && !GrabarPanel()) return false;
    const FilaVariación& v = d_.variación;
    if (v.tipoContable != 0 && d_.txtFecha >= 0) {
        const QDate día = Txt[std::size_t(d_.txtFecha)]->Text().Fecha();
        const QString empresa = d_.txtEmpresa >= 0 ? Campo0(Txt[std::size_t(d_.txtEmpresa)]->Text())
                                                   : QString::number(comun::VariablesBaseria().IdEmpresa);
        if (ValidarFecha(día.toString(QStringLiteral("dd/MM/yyyy")), empresa) == QLatin1String("-1")) {
            plataforma::MsgBox(QStringLiteral("No se puede contabilizar un documento con fecha anterior a un cierre contable"),
                               plataforma::Crítico, QStringLiteral("Validar fecha"));
            return false;
        }
    }
    switch (ConfirmarGrabar()) {
    case Confirmación::Seguir: break;
    case Confirmación::Quedarse: return false;
    case Confirmación::Salir:
        idRegistro_ = QStringLiteral("0");
        Cerrar();
        return false;
    }
    auto c = comun::ConexiónCompartida();
    QString motivo;  // what holds the document, when that refused the save
    try {
        // What the save writes is the document's, not this opening's journal.
        const ContadorDiario guardando(sinDiario_);
        plataforma::EnTransacción(*c, [&] {
            BloquearEncabezado(*c);
            // Something may have settled the document since the opening
            // (another workstation's receipt): it is not rewritten. A new
            // document is what its settling documents took, and is saved.
            if (nuevo_ != 1) {
                motivo = LeerMotivo(*c, false);
                if (!motivo.isEmpty()) throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, motivo);
                // From here the document is what this save writes: its saved
                // figures no longer stand apart, so that what the save reads and
                // posts (the header totals it counts again) is the document;
                // nor do those of the documents it edits with itself.
                basedatos::SoltarValorGrabado(*c, v.encabezado, idRegistro_.toLongLong());
                SoltarValorUnidos(*c);
            }
            long long empresaNueva = 0;
            QString numeraciónNueva;
            basedatos::PedidoNúmero pedidoNuevo;
            if (!numeraciónAnterior_.isEmpty()) {
                // A new company: its number is taken from the company's counter, as
                // a new document's is, under the counter's lock, so that the counter
                // moves past it and the next new document never gets it again.
                // It is taken under the resolution the new company's documents of
                // the kind use, passing codes in use there, and the document keeps
                // that resolution.
                empresaNueva = Campo0(Txt[std::size_t(d_.txtEmpresa)]->Text()).toLongLong();
                pedidoNuevo = PedidoEmpresaMovida(*c, d_, empresaNueva);
                const long long n = basedatos::TomarNúmero(*c, pedidoNuevo);
                numeraciónNueva = pedidoNuevo.códigos[0].deNúmero(n);
                Txt[std::size_t(d_.txtNumeración)]->LlenarDatos(Valor(numeraciónNueva), 0, 1);
                if (v.txtCódigo >= 0 && pedidoNuevo.códigos.size() > 1)
                    Txt[std::size_t(v.txtCódigo)]->LlenarDatos(Valor(pedidoNuevo.códigos[1].deNúmero(n)), 0, 1);
            }
            // A retyped code is checked again under the save: another workstation
            // may have taken it meanwhile.
            if (numeraciónAnterior_.isEmpty() && v.txtCódigo >= 0 && códigoActual_ != códigoCargado_ &&
                !CódigoLibre(*c, códigoActual_))
                throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                                 QStringLiteral("El código %1 ya existe en otro documento de la empresa")
                                                     .arg(códigoActual_));
            RevisarAntesDeGrabar(*c);
            EscribirEncabezado(*c);
            basedatos::MarcarGrabado(*c, v.encabezado, v.clave, idRegistro_.toLongLong());
            if (!numeraciónNueva.isEmpty()) {
                if (!basedatos::InterruptorResolución(v.encabezado).isEmpty())
                    c->Ejecutar(QStringLiteral("UPDATE %1 SET IdResolucion = ? WHERE %2 = ?").arg(v.encabezado, v.clave),
                                {pedidoNuevo.idResolución, idRegistro_.toLongLong()});
                basedatos::AnotarNúmero(*c, v.encabezado, empresaNueva, pedidoNuevo.idResolución, numeraciónNueva,
                                        idRegistro_.toLongLong());
            }
            EscribirExtras(*c);
            if (v.tipoContable != 0) {
                const QString procedimiento = basedatos::ProcedimientoDeTipo(v.tipoContable);
                if (!procedimiento.isEmpty()) c->Ejecutar(procedimiento + QStringLiteral(" ?"), {idRegistro_.trimmed()});
            }
            // What this opening wrote is the document's now.
            diario_.Olvidar(*c);
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        MostrarCódigo();
        if (!motivo.isEmpty()) MostrarMotivo(motivo);
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, d_.título);
        return false;  // nothing was written; the editor stays open with what was typed
    }
    MostrarCódigo();
    diario_.Vaciar();
    nuevo_ = 0;
    TrasGrabar();
    if (cerrar) {
        Cerrar();
        return true;
    }
    // Saved and still open: what was saved is the document as it now stands (its
    // number is taken, its lines are the ones to keep on leaving).
    numeraciónAnterior_.clear();
    códigoCargado_ = códigoActual_;
    ++grabaciones_;
    try {
        RecordarDocumento(*c);
    } catch (const plataforma::ErrorBaseDatos&) {
    }
    return true;
}

bool MarcoDocumento::LíneasCambiaron(plataforma::Conexión& c) const { return !MismasFilas(LeerLíneas(c), líneasAntes_); }

std::vector<MarcoDocumento::FilasLeídas> MarcoDocumento::LeerFilasDocumento(plataforma::Conexión& c) const {
    std::vector<FilasLeídas> leídas;
    for (const FilasDocumento& t : d_.filasDocumento) {
        const Valores valores(std::size_t(t.condición.count(u'?')), Valor(IdRegistro().toLongLong()));
        const plataforma::Registros r =
            c.Consultar(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY 1").arg(t.tabla, t.condición), valores);
        FilasLeídas f{r.NombresCampos(), {}};
        for (const auto& fila : r.Filas()) {
            Valores v;
            for (int i = 0; i < r.CantidadCampos(); ++i) v.push_back(fila[std::size_t(i)]);
            SinVersión(f.campos, v);
            f.filas.push_back(std::move(v));
        }
        leídas.push_back(std::move(f));
    }
    return leídas;
}

bool MarcoDocumento::FilasDocumentoCambiaron(plataforma::Conexión& c) const {
    if (d_.filasDocumento.empty()) return false;
    if (!filasDocumentoLeídas_) return true;
    const std::vector<FilasLeídas> ahora = LeerFilasDocumento(c);
    for (std::size_t i = 0; i < ahora.size() && i < filasDocumentoAntes_.size(); ++i)
        if (!MismasFilas(ahora[i].filas, filasDocumentoAntes_[i].filas)) return true;
    return false;
}

bool MarcoDocumento::Cambió() {
    for (telarin::TextBox* t : Txt)
        if (!t->DataField().isEmpty() && t->CambioValorInicial() != 0) return true;
    for (telarin::GridEditable* g : findChildren<telarin::GridEditable*>())
        if (g->PendienteGrabar()) return true;
    if (!diario_.Vacío()) return true;
    try {
        return ExtrasCambiaron(*comun::ConexiónCompartida());
    } catch (const plataforma::ErrorBaseDatos&) {
        return true;  // unknown: ask
    }
}

// --- The edit mark and the journal of this opening's own writes ---

void MarcoDocumento::TomarMarca(bool sóloConsulta) {
    marca_.reset();
    marcasUnidas_.clear();
    enEdición_.clear();
    if (idRegistro_ == QLatin1String("0") || idRegistro_.isEmpty()) return;
    auto c = comun::ConexiónCompartida();
    // What dead openings left in any document goes back first: a document
    // edited with this one (a deal's invoice) may hold some of it.
    BarrerDiariosMuertos(*c);
    const FilaVariación& v = d_.variación;
    const long long id = idRegistro_.toLongLong();
    marca_ = std::make_unique<MarcaEdición>(c, v.encabezado, id, comun::VariablesBaseria().UsuarioNombre);
    if (!marca_->Tomada()) {
        enEdición_ = LíneaSóloConsulta(*marca_);
        marca_.reset();
        return;
    }
    // The documents it edits with itself: another opening of any of them edits this one too.
    std::vector<std::pair<QString, long long>> unidos;
    try {
        unidos = DocumentosUnidos(*c);
    } catch (const plataforma::ErrorBaseDatos& e) {
        enEdición_ = LíneaSinComprobar(e.Mensaje());
        marca_.reset();
        return;
    }
    for (const auto& [documento, idUnido] : unidos) {
        if (!TomarMarcaUnida(documento, idUnido)) {
            marca_.reset();
            marcasUnidas_.clear();
            return;
        }
    }
    // Held by no live opening: a journal left is a dead opening's, undone now.
    try {
        if (DiarioEdición::HayDiarioOGrabado(*c, v.encabezado, id)) {
            const ContadorDiario recuperando(sinDiario_);
            plataforma::EnTransacción(*c, [&] {
                BloquearEncabezado(*c);
                DeshacerEscrituras(*c, false);
            });
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, d_.título);
    }
    if (sóloConsulta) {
        marca_.reset();
        marcasUnidas_.clear();
    }
}

bool MarcoDocumento::TomarMarcaUnida(const QString& documento, long long id) {
    if (id <= 0) return true;
    for (const auto& m : marcasUnidas_)
        if (m->Documento().compare(documento, Qt::CaseInsensitive) == 0 && m->IdDocumento() == id) return true;
    auto m = std::make_unique<MarcaEdición>(comun::ConexiónCompartida(), documento, id, comun::VariablesBaseria().UsuarioNombre);
    if (!m->Tomada()) {
        enEdición_ = LíneaSóloConsulta(*m);
        return false;
    }
    marcasUnidas_.push_back(std::move(m));
    diario_.FijarUnidos(DocumentosDeMarcasUnidas());
    return true;
}

std::vector<std::pair<QString, long long>> MarcoDocumento::DocumentosDeMarcasUnidas() const {
    std::vector<std::pair<QString, long long>> unidos;
    for (const auto& m : marcasUnidas_) unidos.emplace_back(m->Documento(), m->IdDocumento());
    return unidos;
}

void MarcoDocumento::SoltarValorUnidos(plataforma::Conexión& c) {
    for (const auto& m : marcasUnidas_) basedatos::SoltarValorGrabado(c, m->Documento(), m->IdDocumento());
}

bool MarcoDocumento::MarcasVigentes() {
    const MarcaEdición* perdida = nullptr;
    if (marca_ && !marca_->Vigente()) perdida = marca_.get();
    for (const auto& m : marcasUnidas_)
        if (!perdida && !m->Vigente()) perdida = m.get();
    if (!perdida) return true;
    enEdición_ = LíneaSóloConsulta(*perdida);
    marca_.reset();
    marcasUnidas_.clear();
    return false;
}

void MarcoDocumento::PasarASóloConsulta() {
    if (MS->Registros()) MS->Registros()->CancelarCambios();
    BloquearControles(1);
    UbicarLíneaEnEdición();
}

QString MarcoDocumento::LíneaSóloLectura() const {
    if (!enEdición_.isEmpty()) return enEdición_;
    if (!motivo_.isEmpty()) return motivo_;
    return QStringLiteral("El documento está abierto sólo para consultar: no se graba ningún cambio");
}

void MarcoDocumento::SalirSinConexión() {
    plataforma::MsgBox(LíneaConexiónPerdida(), plataforma::Exclamación, d_.título);
    for (telarin::GridEditable* g : findChildren<telarin::GridEditable*>())
        if (g->Registros()) g->Registros()->CancelarCambios();
    if (!d_.idAlSalir || nuevo_ == 1) idRegistro_ = QStringLiteral("0");
    Cerrar();
}

DiarioEdición::Deshecho MarcoDocumento::DeshacerEscrituras(plataforma::Conexión& c, bool alDescartar) {
    const FilaVariación& v = d_.variación;
    const DiarioEdición::Deshecho d = DiarioEdición::Deshacer(c, v.encabezado, idRegistro_.toLongLong());
    // The rows are the last save's again: so are the documents edited with it.
    SoltarValorUnidos(c);
    diario_.Vaciar();
    if (d.deshechas == 0) return d;
    // Another writer's rows stay beside the ones put back: the header's totals
    // are counted again, by the document's own rule.
    if (d.ajenas) RecalcularTotalesGuardados(c);
    // Posted again when the entry may be apart from the document: the totals
    // moved, or another workstation posted it with rows now put back.
    if (v.tipoContable != 0) {
        const QString asiento = LeerAsiento(c);
        const QString procedimiento = basedatos::ProcedimientoDeTipo(v.tipoContable);
        if (!asiento.isEmpty() && !procedimiento.isEmpty() && (d.ajenas || (alDescartar && asiento != asientoAntes_)))
            c.Ejecutar(procedimiento + QStringLiteral(" ?"), {idRegistro_.trimmed()});
    }
    return d;
}

void MarcoDocumento::EscrituraGrid(plataforma::Conexión& c, const telarin::EscrituraFila& e, bool hecha) {
    // A read-only opening writes nothing, whoever drives its grids; nor does
    // one whose mark was lost (it turns read-only once the write is refused).
    if (!hecha && !cargando_ && sinDiario_ == 0) {
        if (bloqueado_) throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, LíneaSóloLectura());
        if (!MarcasVigentes()) {
            QTimer::singleShot(0, this, [this] { PasarASóloConsulta(); });
            throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, enEdición_);
        }
    }
    // A new document's rows all go on leaving.
    if (nuevo_ == 1 || cargando_ || sinDiario_ > 0 || e.tabla.isEmpty() || bloqueado_) return;
    // A snapshot running around it records it, unless it leaves the lines to
    // their grid; the header's row is then still the snapshot's.
    const bool línea = e.tabla.compare(d_.variación.detalles, Qt::CaseInsensitive) == 0;
    if (anotando_ > 0 && !(líneasSinSeguir_ && línea)) return;
    // Errors go up: the grid's write and its journal row are one transaction.
    if (!hecha) diario_.AntesDeFila(c, e.tabla, e.columnasClave, e.clave, anotando_ == 0);
    else diario_.TrasFila(c, e.tabla, e.columnasClave, e.clave);
}

std::vector<TablaDiario> MarcoDocumento::TablasVigiladas(plataforma::Conexión& c, bool líneas) {
    // Each table's primary key, from the catalogue; the lines' own key (the last
    // column of their order) when the catalogue gives none; and whether its
    // rows carry a version.
    auto clave = [&](const QString& tabla, const QString& defecto) -> const TablaCatálogo& {
        auto k = clavesTablas_.find(tabla);
        if (k == clavesTablas_.end()) {
            TablaCatálogo t;
            for (const plataforma::ColumnaCatálogo& col : plataforma::ColumnasEnCatálogo(c, tabla)) {
                if (col.clave) t.clave << col.nombre;
                if (col.nombre.compare(QLatin1String(basedatos::kColumnaVersión), Qt::CaseInsensitive) == 0)
                    t.versionada = true;
            }
            if (t.clave.isEmpty() && !defecto.isEmpty()) t.clave << defecto;
            k = clavesTablas_.emplace(tabla, t).first;
        }
        return k->second;
    };
    const FilaVariación& v = d_.variación;
    const long long id = idRegistro_.toLongLong();
    std::vector<TablaDiario> tablas;
    if (líneas) {
        const TablaCatálogo& k = clave(v.detalles, v.númeroLíneas.section(u',', -1).trimmed());
        tablas.push_back({v.detalles, DondeLíneas(v), {IdLíneas()}, k.clave, k.versionada});
    }
    for (const FilasDocumento& t : d_.filasDocumento) {
        const TablaCatálogo& k = clave(t.tabla, QString());
        if (k.clave.isEmpty()) continue;  // without a key its rows cannot be followed
        tablas.push_back(
            {t.tabla, t.condición, Valores(std::size_t(t.condición.count(u'?')), Valor(id)), k.clave, k.versionada, t.pocas});
    }
    // The header's row: the totals a line's write moves. One row, read whole.
    const TablaCatálogo& encabezado = clave(v.encabezado, v.clave);
    tablas.push_back({v.encabezado, v.clave + QStringLiteral(" = ?"), {id}, {v.clave}, encabezado.versionada, true});
    return tablas;
}

void MarcoDocumento::AnotarEscrituras(const std::function<void()>& escribir) { Anotar(escribir, false); }

void MarcoDocumento::Anotar(const std::function<void()>& escribir, bool unaTransacción, bool líneas) {
    if (anotando_ > 0 || sinDiario_ > 0 || nuevo_ == 1 || cargando_ || bloqueado_ || cerrada_ ||
        idRegistro_ == QLatin1String("0")) {
        const ContadorDiario dentro(anotando_);
        escribir();
        return;
    }
    auto c = comun::ConexiónCompartida();
    std::vector<TablaDiario> tablas;
    std::vector<FotoTabla> antes;
    try {
        tablas = TablasVigiladas(*c, líneas);
        antes = diario_.Antes(*c, tablas);
    } catch (const plataforma::ErrorBaseDatos&) {
        const ContadorDiario dentro(anotando_);
        escribir();
        return;
    }
    // Lines not read around the writes: their grid's writes record themselves.
    struct SinSeguir {
        bool& b;
        explicit SinSeguir(bool& b, bool valor) : b(b) { b = valor; }
        ~SinSeguir() { b = false; }
    } sinSeguir(líneasSinSeguir_, !líneas);
    const long long grabaciones = grabaciones_;
    const std::uint64_t sentencias = c->SentenciasConexión();
    auto anotar = [&] {
        // A save inside made the rows the document's; a closed form keeps nothing.
        if (grabaciones_ != grabaciones || cerrada_) return;
        // Nothing sent through the connection: this opening wrote nothing.
        if (c->SentenciasConexión() == sentencias) return;
        try {
            plataforma::EnTransacción(*c, [&] { diario_.Anotar(*c, tablas, antes, diario_.Después(*c, tablas), true); });
        } catch (const plataforma::ErrorBaseDatos&) {
            // Not recorded: the rows stay as written when the document is left.
        }
    };
    if (unaTransacción) {
        // The frame's own writes, which ask nothing: the rows and their
        // journal in one transaction.
        plataforma::EnTransacción(*c, [&] {
            {
                const ContadorDiario dentro(anotando_);
                escribir();
            }
            diario_.Anotar(*c, tablas, antes, diario_.Después(*c, tablas));
        });
        return;
    }
    // An editor's hook may ask the user (a dialog, a list): no transaction is
    // held open across it, and its rows are recorded as soon as it returns.
    try {
        const ContadorDiario dentro(anotando_);
        escribir();
    } catch (...) {
        anotar();  // what was written before the failure is this opening's too
        throw;
    }
    anotar();
}

QString MarcoDocumento::LeerAsiento(plataforma::Conexión& c) const {
    if (d_.variación.tipoContable == 0) return {};
    QStringList ids;
    for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT Id FROM AsientosContables WHERE TipoDocumento = ? AND "
                                                              "IdRegistro = ? ORDER BY Id"),
                                               {d_.variación.tipoContable, idRegistro_.toLongLong()});
         !r.Fin(); r.MoverSiguiente())
        ids << r.Campo(0).TextoInvariante();
    return ids.join(u',');
}

void MarcoDocumento::RecordarDocumento(plataforma::Conexión& c, const telarin::FilasEditables* leídas) {
    asientoAntes_ = LeerAsiento(c);
    líneasAntes_ = leídas ? LíneasLeídas(*leídas) : LeerLíneas(c);
    filasDocumentoAntes_ = LeerFilasDocumento(c);
    filasDocumentoLeídas_ = true;
}

bool MarcoDocumento::DocumentoAjeno(plataforma::Conexión& c) const {
    return filasDocumentoLeídas_ && (LíneasCambiaron(c) || FilasDocumentoCambiaron(c));
}

void MarcoDocumento::BloquearEncabezado(plataforma::Conexión& c) const {
    // SQLite: the write transaction already holds the database.
    if (c.motor() != plataforma::Motor::PostgreSQL || idRegistro_ == QLatin1String("0")) return;
    c.Consultar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? FOR UPDATE").arg(d_.variación.clave, d_.variación.encabezado),
                {idRegistro_.toLongLong()});
}

QString MarcoDocumento::LeerMotivo(plataforma::Conexión& c, bool sóloSaldado) const {
    const std::optional<basedatos::ClaseDocumento> clase = basedatos::ClaseDeEncabezado(d_.variación.encabezado);
    if (!clase || idRegistro_ == QLatin1String("0")) return QString();
    const long long id = idRegistro_.toLongLong();
    return sóloSaldado ? basedatos::DocumentoSaldado(c, *clase, id) : basedatos::DocumentoRetenido(c, *clase, id);
}

void MarcoDocumento::MostrarMotivo(const QString& línea) {
    motivo_ = línea;
    if (!LblMotivo && línea.isEmpty()) {
        if (enEdiciónAbajo_) AcomodarLíneas();
        return;
    }
    if (!LblMotivo) {
        LblMotivo = new QLabel(this);
        LblMotivo->setObjectName(QStringLiteral("LblMotivo"));
        LblMotivo->setWordWrap(true);
        LblMotivo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
        LblMotivo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        LblMotivo->setMargin(PxX(60));
        LblMotivo->setAutoFillBackground(true);
        QPalette p = LblMotivo->palette();
        p.setColor(QPalette::Window, QColor(0xFF, 0xF2, 0xCC));
        p.setColor(QPalette::WindowText, QColor(0x9C, 0x00, 0x06));
        LblMotivo->setPalette(p);
    }
    LblMotivo->setText(línea);
    AcomodarLíneas();
}

void MarcoDocumento::UbicarLíneaEnEdición() {
    LblEnEdición->setText(enEdición_);
    LblEnEdición->setVisible(!enEdición_.isEmpty());
    const bool estabaAbajo = enEdiciónAbajo_;
    enEdiciónAbajo_ = false;
    if (!enEdición_.isEmpty()) {
        UbicarEnEdición(*this, LblEnEdición, TxtTotales);
        // A wizard's pages leave it no room beside the totals, and a line
        // longer than its room would be cut: it goes under the form then.
        enEdiciónAbajo_ = Wizar != nullptr || LblEnEdición->heightForWidth(LblEnEdición->width()) > LblEnEdición->height();
    }
    if (enEdiciónAbajo_ || estabaAbajo) AcomodarLíneas();
}

void MarcoDocumento::AcomodarLíneas() {
    // Under everything the form holds, as wide as the form: the form grows by
    // the height the wrapped lines take, so that none of them is cut.
    const int ancho = PxX(d_.ancho - 480);
    const int arriba = PxY(d_.alto);
    int y = arriba;
    auto poner = [&](QLabel* l) {
        const int alto = std::max(l->heightForWidth(ancho), l->sizeHint().height());
        l->setGeometry(PxX(240), y, ancho, alto);
        l->show();
        l->raise();
        y += alto;
    };
    if (enEdiciónAbajo_ && !enEdición_.isEmpty()) poner(LblEnEdición);
    if (LblMotivo) {
        if (motivo_.isEmpty()) LblMotivo->hide();
        else poner(LblMotivo);
    }
    FijarTamañoTwips(d_.ancho, y == arriba ? d_.alto : d_.alto + TwY(y - arriba) + 240);
}

void MarcoDocumento::Salir() {
    if (cerrada_) return;
    const FilaVariación& v = d_.variación;
    auto c = comun::ConexiónCompartida();
    if (bloqueado_) {
        // An opening that lost its mark while it edited puts back what it
        // wrote; one that failed leaves it to the sweep.
        if (!diario_.Vacío()) {
            try {
                const ContadorDiario descartando(sinDiario_);
                plataforma::EnTransacción(*c, [&] {
                    BloquearEncabezado(*c);
                    DeshacerEscrituras(*c, true);
                });
            } catch (const plataforma::ErrorBaseDatos&) {
            }
        }
        if (!d_.idAlSalir) idRegistro_ = QStringLiteral("0");
        Cerrar();
        return;
    }
    // Without the server nothing can be asked nor put back now: the editor
    // closes, and the sweep puts back what it wrote.
    if (c->motor() == plataforma::Motor::PostgreSQL && !c->Abierta()) {
        SalirSinConexión();
        return;
    }
    if (!PuedeSalir()) return;
    if (nuevo_ == 1) {
        // Lines with anything typed are not thrown away without a word; a new
        // document with nothing typed (no lines, or only lines the frame added
        // and nobody filled) leaves at once.
        int tecleadas = 0;
        try {
            QStringList campos;
            const std::vector<Valores> líneas = LeerLíneas(*c, &campos);
            int clave = -1;
            for (int i = 0; i < campos.size() && clave < 0; ++i)
                if (campos[i].compare(v.númeroLíneas, Qt::CaseInsensitive) == 0) clave = i;
            // The row with a pending edit in the grid counts as typed.
            QString editada;
            if (const telarin::FilasEditables* r = MS->Registros(); r && !r->Fin() && r->HayCambios()) {
                const int i = r->ÍndiceCampo(v.númeroLíneas);
                if (i >= 0) editada = r->ValorEn(r->Posición(), i).TextoInvariante();
            }
            for (const Valores& fila : líneas) {
                const QString número = clave >= 0 ? fila[std::size_t(clave)].TextoInvariante() : QString();
                const auto blanco = líneasEnBlanco_.find(número);
                if (número.isEmpty() || número == editada || blanco == líneasEnBlanco_.end() ||
                    !MismasFilas({fila}, {blanco->second}))
                    ++tecleadas;
            }
        } catch (const plataforma::ErrorBaseDatos& e) {
            if (SinServidor(*c, e)) {
                SalirSinConexión();
                return;
            }
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, d_.título);
            return;
        }
        if (tecleadas > 0 &&
            plataforma::MsgBox(QStringLiteral("El documento nuevo tiene %1 %2 sin grabar. ¿Desea descartarlo?")
                                   .arg(tecleadas)
                                   .arg(tecleadas == 1 ? QStringLiteral("línea") : QStringLiteral("líneas")),
                               plataforma::SíNo + plataforma::Pregunta, d_.título) != plataforma::Sí)
            return;
        if (MS->Registros()) MS->Registros()->CancelarCambios();
        QString motivo;  // what settles the document, when that refused the leave
        try {
            plataforma::EnTransacción(*c, [&] {
                const long long id = idRegistro_.toLongLong();
                // A document that a receipt, a voucher or a note settles is not
                // voided under it: the leave is refused with what settles it.
                BloquearEncabezado(*c);
                motivo = LeerMotivo(*c, true);
                if (!motivo.isEmpty()) throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, motivo);
                // Rows that hang from the lines (serials, line discounts) go first,
                // while the lines still say which they are.
                BorrarExtras(*c);
                c->Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2").arg(v.detalles, DondeLíneas(v)), {IdLíneas()});
                // A header that carries a number keeps it, void; one without is
                // removed. A new document left with nothing typed leaves no trace:
                // its number goes back to its counter when no later one was issued.
                QString numeración;
                if (d_.txtNumeración >= 0) {
                    plataforma::Registros r = c->Consultar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                               .arg(d_.cajas[std::size_t(d_.txtNumeración)].campo,
                                                                    v.encabezado, v.clave),
                                                           {id});
                    if (!r.Fin() && !r.Campo(0).EsNulo()) numeración = r.Campo(0).Texto().trimmed();
                }
                const bool devuelto = tecleadas == 0 && basedatos::DevolverNúmeroDocumento(*c, v.encabezado, id);
                if (!devuelto && !numeración.isEmpty() && numeración != QLatin1String("*"))
                    c->Ejecutar(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(v.encabezado, d_.columnaAnulado, v.clave),
                               {d_.valorAnulado, id});
                else
                    c->Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(v.encabezado, v.clave), {id});
            });
        } catch (const plataforma::ErrorBaseDatos& e) {
            if (SinServidor(*c, e)) {
                SalirSinConexión();
                return;
            }
            if (!motivo.isEmpty()) MostrarMotivo(motivo);
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, d_.título);
            return;
        }
        idRegistro_ = QStringLiteral("0");
        Cerrar();
        return;
    }
    bool ajeno = false;  // the stored document keeps another workstation's work
    if (Cambió()) {
        const plataforma::Respuesta r = plataforma::MsgBox(QStringLiteral("El documento cambió. ¿Desea grabar los cambios?"),
                                                           plataforma::SíNoCancelar + plataforma::Pregunta, d_.título);
        if (r == plataforma::Sí) {
            Grabar();
            return;
        }
        if (r != plataforma::No) return;
        // Discard: only this opening's own writes are undone, under the header's
        // lock; the header was never written.
        for (telarin::GridEditable* g : findChildren<telarin::GridEditable*>())
            if (g->Registros()) g->Registros()->CancelarCambios();
        try {
            const ContadorDiario descartando(sinDiario_);
            plataforma::EnTransacción(*c, [&] {
                BloquearEncabezado(*c);
                DescartarExtras(*c);
                ajeno = DeshacerEscrituras(*c, true).ajenas;
                ajeno = ajeno || DocumentoAjeno(*c);
            });
        } catch (const plataforma::ErrorBaseDatos& e) {
            if (SinServidor(*c, e)) {
                SalirSinConexión();
                return;
            }
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, d_.título);
            return;
        }
    } else {
        try {
            ajeno = DocumentoAjeno(*c);
        } catch (const plataforma::ErrorBaseDatos&) {
        }
    }
    if (ajeno) plataforma::MsgBox(kOtraEstación, plataforma::Información, d_.título);
    if (!d_.idAlSalir) idRegistro_ = QStringLiteral("0");
    Cerrar();
}

bool MarcoDocumento::PuedeContabilizar() const {
    if (bloqueado_) return false;
    if (d_.txtFecha < 0) return true;
    const QDate día = Txt[std::size_t(d_.txtFecha)]->Text().Fecha();
    const QString empresa = d_.txtEmpresa >= 0 ? Campo0(Txt[std::size_t(d_.txtEmpresa)]->Text())
                                               : QString::number(comun::VariablesBaseria().IdEmpresa);
    return ValidarFecha(día.toString(QStringLiteral("dd/MM/yyyy")), empresa) != QLatin1String("-1");
}

void MarcoDocumento::RecargarLíneas() {
    MS->LlenarGrid(LeerLíneasSql(d_.variación), {IdLíneas()});
    Recalcular();
}

void MarcoDocumento::Cerrar() {
    cerrada_ = true;
    // The saved figures this opening set apart go with it when nothing of its
    // journal is left (a discard undid it, or its rows came back to the save);
    // a journal left (a failed put-back, a lost server) keeps them for the sweep.
    if (marca_ && nuevo_ != 1) {
        try {
            auto c = comun::ConexiónCompartida();
            const QString documento = marca_->Documento();
            const long long id = marca_->IdDocumento();
            // Nothing set apart (a leave with nothing typed, a save): one read says so.
            bool apartado = basedatos::HayValorGrabado(*c, documento, id);
            for (const auto& m : marcasUnidas_)
                apartado = apartado || basedatos::HayValorGrabado(*c, m->Documento(), m->IdDocumento());
            if (apartado)
                plataforma::EnTransacción(*c, [&] {
                    if (DiarioEdición::HayDiario(*c, documento, id)) return;
                    basedatos::SoltarValorGrabado(*c, documento, id);
                    SoltarValorUnidos(*c);
                });
        } catch (const plataforma::ErrorBaseDatos&) {
        }
    }
    marca_.reset();  // the next opening may edit it
    marcasUnidas_.clear();
    QDialog::accept();
}

void MarcoDocumento::reject() { Salir(); }

void MarcoDocumento::EditarCódigo() {
    const int i = d_.variación.txtCódigo;
    if (!d_.códigoTecleado || bloqueado_ || cerrada_ || i < 0 || std::size_t(i) >= Txt.size() || códigoFuera_) return;
    if (!CódigoTecleadoPermitido())
        return;
    telarin::TextBox* caja = Txt[std::size_t(i)];
    códigoFuera_ = caja->geometry();
    códigoBloqueado_ = caja->Locked();
    QWidget* padre = caja->parentWidget();
    const QPoint arriba = padre ? padre->mapFrom(this, LblCódigo->pos()) : LblCódigo->pos();
    caja->setGeometry(QRect(arriba, LblCódigo->size()));
    caja->setLocked(false);
    caja->show();
    caja->raise();
    caja->setFocus();
}

void MarcoDocumento::OcultarCódigo() {
    const int i = d_.variación.txtCódigo;
    if (!códigoFuera_ || i < 0 || std::size_t(i) >= Txt.size()) return;
    telarin::TextBox* caja = Txt[std::size_t(i)];
    caja->setGeometry(*códigoFuera_);
    caja->setLocked(códigoBloqueado_ || bloqueado_ != 0);
    códigoFuera_.reset();
    MostrarCódigo();
}

bool MarcoDocumento::eventFilter(QObject* o, QEvent* e) {
    if (o == LblCódigo && e->type() == QEvent::MouseButtonDblClick) {
        EditarCódigo();
        return true;
    }
    // The retyped code is taken when the box loses the focus; then it goes back.
    if (códigoFuera_ && e->type() == QEvent::FocusOut && d_.variación.txtCódigo >= 0 &&
        o == Txt[std::size_t(d_.variación.txtCódigo)])
        QTimer::singleShot(0, this, [this] { OcultarCódigo(); });
    if (e->type() == QEvent::FocusIn) {
        if (o == txtDummis) MS->setFocus();
        // A grid that gains the focus with no lines adds its first line.
        else if (o == MS && !bloqueado_ && !cargando_ && MS->CantidadRegistros() == 0) NuevaLínea();
    }
    return SubFormulario::eventFilter(o, e);
}

}  // namespace baseria::editores
