#include "vendora/salones/punto_venta_salones.h"

#include <algorithm>

#include "comun/bdatos_funciones.h"
#include "comun/funciones_standar.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "plataforma/configuracion.h"
#include "telarin/formato/numeros.h"
#include "telarin/mesas/mesas.h"
#include "vendora/dialogos/revisar_conexion.h"
#include "vendora/sesion.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vendora {

namespace {

const QString SecciónPosiciones = QStringLiteral("InfMesas");
const QString SecciónVariables = QStringLiteral("Variables");
constexpr ColorOle FondoDiseño = 0x00C0C0FF;
constexpr int IntervaloRefresco = 2000;
// Height in twips of the information strip of a room tile.
constexpr double kFranjaHabitación = 340;

int Px(double twips) { return lustrin::TwipsAPíxeles(twips); }

QString Variable(const QString& clave) {
    return plataforma::LeerAjuste(NombreAplicaciónVendora, SecciónVariables, clave);
}

// A setting read as a number; the default when missing or not a number.
double Número(const QString& clave, double defecto) {
    bool ok = false;
    const double v = comun::ConvertirPunto(Variable(clave).trimmed()).toDouble(&ok);
    return ok ? v : defecto;
}

// A text that reads as a number as a whole (with either decimal mark).
bool EsNumérico(const QString& texto) {
    bool ok = false;
    comun::ConvertirPunto(texto.trimmed()).toDouble(&ok);
    return ok;
}

// The leading integer of a text (a tile's Tag); 0 when it starts with none.
long long NúmeroInicial(const QString& texto) {
    const QString t = texto.trimmed();
    int fin = 0;
    if (fin < t.size() && (t[fin] == u'-' || t[fin] == u'+')) ++fin;
    while (fin < t.size() && t[fin].isDigit()) ++fin;
    return t.left(fin).toLongLong();
}

QString Flotante(double v) { return QString::number(static_cast<float>(v), 'g', 7); }

}  // namespace

PosiciónResuelta ResolverPosición(const QString& guardado, const QString& posX, const QString& posY) {
    if (guardado == QLatin1String("0")) return {posX, posY};
    PosiciónResuelta r{comun::Campo_MT(guardado, 0, QStringLiteral("|")), comun::Campo_MT(guardado, 1, QStringLiteral("|"))};
    if (!EsNumérico(r.x)) r.x = posX;
    if (!EsNumérico(r.y)) r.y = posY;
    return r;
}

AjustesMesas AjustesMesas::Leer() {
    AjustesMesas a;
    a.fondo = static_cast<ColorOle>(Número(QStringLiteral("Color_Mesas"), a.fondo));
    a.letra = static_cast<ColorOle>(Número(QStringLiteral("Color_Letra_Mesas"), a.letra));
    a.alto = static_cast<float>(Número(QStringLiteral("Alto_Mesas"), a.alto));
    a.ancho = static_cast<float>(Número(QStringLiteral("Ancho_Mesas"), a.ancho));
    a.tamañoLetra = static_cast<short>(Número(QStringLiteral("Tamaño_Letra_Mesas"), a.tamañoLetra));
    return a;
}

EstadoMesa EstadoDeFila(const plataforma::Registros& fila, const AjustesMesas& libres) {
    EstadoMesa e;
    const long long idFactura = fila.Campo(QStringLiteral("IdFactura")).Entero();
    if (fila.Campo(QStringLiteral("SwTipoSalon")).Entero() == 3)
        e.ocupada = fila.Campo(QStringLiteral("SwOcupada")).Entero() == 1 || idFactura > 0;
    else
        e.ocupada = idFactura > 0;
    if (e.ocupada) {
        e.fondo = fila.Campo(QStringLiteral("SwPrecuenta")).Entero() == 0 ? ColorMesaAbierta : ColorMesaPrecuenta;
        e.letra = ColorLetraOcupada;
    } else {
        e.fondo = libres.fondo;
        e.letra = libres.letra;
    }
    e.tag = QString::number(idFactura);
    e.idCliente = fila.Campo(QStringLiteral("IdCliente")).Entero();
    const QString cliente = fila.Campo(QStringLiteral("Cliente")).Texto();
    // The tile names the table whatever the customer is called (an empty or a
    // very long name would hide the table or push the amount out of the tile);
    // the customer is in the tool tip.
    e.caption = fila.Campo(QStringLiteral("Mesa")).Texto() + QLatin1Char('\r') +
                telarin::TextoNúmero(fila.Campo(QStringLiteral("Debe")).Decimal(), 0, u"$ ");
    const QString mesero = fila.Campo(QStringLiteral("Mesero")).Texto();
    if (e.idCliente > 2)
        e.toolTip = mesero + QLatin1Char('\r') + cliente + QLatin1Char('\r') +
                    fila.Campo(QStringLiteral("Dirección")).Texto() + QLatin1Char(' ') +
                    fila.Campo(QStringLiteral("Barrio")).Texto() + QLatin1Char('\r') +
                    fila.Campo(QStringLiteral("Teléfono1")).Texto();
    else
        e.toolTip = mesero;
    return e;
}

QString PuntoVentaSalones::ClavePosición(short idSalon, const QString& idMesa) {
    return QString::number(idSalon) + QLatin1Char('-') + idMesa;
}

PuntoVentaSalones::PuntoVentaSalones(QWidget* padre) : QWidget(padre) {
    setAutoFillBackground(true);
    const AjustesMesas a = AjustesMesas::Leer();
    QPalette pal = palette();
    pal.setColor(QPalette::Window,
                 lustrin::ColorQt(static_cast<ColorOle>(Número(QStringLiteral("Color_FondoSalon"), FondoDiseño))));
    setPalette(pal);

    lblNombre_ = new QLabel(this);
    lblNombre_->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 12, true));
    QPalette pl = lblNombre_->palette();
    pl.setColor(QPalette::WindowText, lustrin::ColorQt(lustrin::SistemaResaltado));
    lblNombre_->setPalette(pl);
    lblNombre_->setGeometry(Px(120), Px(120), Px(2895), Px(495));

    Ficha f;
    f.mesa = CrearMesa(0);
    f.left = 240;
    f.top = 600;
    f.mesa->setBackColor(a.fondo);
    f.mesa->setForeColor(a.letra);
    f.mesa->setFontSize(a.tamañoLetra);
    fichas_.push_back(f);
    Dimensionar(fichas_[0], a.alto, a.ancho);
    Colocar(fichas_[0]);

    tmr_.setInterval(IntervaloRefresco);
    connect(&tmr_, &QTimer::timeout, this, [this] {
        // A refresh that fails leaves the tiles as they were and says why (a
        // lost server once per outage).
        try {
            if (modo_ == 0 && actualizar_ == 1) ActualizarMesas();
        } catch (const std::exception&) {
            ocupado_ = false;
            AvisarExcepciónActual(QStringLiteral("actualizar las mesas"));
        }
    });
    tmr_.start();
    resize(Px(12000), Px(6000));
}

PuntoVentaSalones::~PuntoVentaSalones() = default;

telarin::Mesas* PuntoVentaSalones::CrearMesa(int índice) {
    auto* m = new telarin::Mesas(this);
    connect(m, &telarin::Mesas::Click, this, [this, índice] { AlHacerClick(índice); });
    connect(m, &telarin::Mesas::InfMesa, this, [this, índice] { AlPedirInformación(índice); });
    connect(m, &telarin::Mesas::MouseDown, this, [this](short&, short&, float& X, float& Y) {
        if (modo_ != 1) return;
        arrastrando_ = true;
        inicioX_ = X;
        inicioY_ = Y;
    });
    connect(m, &telarin::Mesas::MouseMove, this, [this, índice](short&, short&, float& X, float& Y) {
        if (modo_ != 1 || !arrastrando_) return;
        Ficha& f = fichas_[índice];
        f.left += X - inicioX_;
        f.top += Y - inicioY_;
        Colocar(f);
    });
    connect(m, &telarin::Mesas::MouseUp, this, [this, índice](short&, short&, float&, float&) {
        if (modo_ != 1) return;
        arrastrando_ = false;
        // The place kept is inside the floor, where the tile shows.
        Ficha& f = fichas_[índice];
        if (width() > 0 && height() > 0) {
            const auto límite = [](int píxeles) { return float(std::max(0.0, lustrin::PíxelesATwips(píxeles))); };
            f.left = std::clamp(f.left, 0.0, double(límite(width() - f.mesa->width())));
            f.top = std::clamp(f.top, 0.0, double(límite(height() - f.mesa->height())));
        }
        GuardarPosición(f, comun::ConvertirPunto(Flotante(f.left)) + QLatin1Char('|') +
                               comun::ConvertirPunto(Flotante(f.top)));
    });
    return m;
}

// A tile stays inside the floor: a place saved on a larger screen, or a drag
// past the floor's edge, shows it at the edge, in sight and within reach,
// never under the panels beside the floor. (A floor not laid out yet places
// the tiles as saved; its first resize places them again.)
void PuntoVentaSalones::Colocar(Ficha& f) {
    int x = Px(f.left), y = Px(f.top);
    if (width() > 0 && height() > 0) {
        x = std::clamp(x, 0, std::max(0, width() - f.mesa->width()));
        y = std::clamp(y, 0, std::max(0, height() - f.mesa->height()));
    }
    f.mesa->move(x, y);
}

void PuntoVentaSalones::Dimensionar(Ficha& f, double alto, double ancho) {
    f.alto = alto;
    f.ancho = ancho;
    // A room tile carries an information strip below its picture and caption:
    // it grows by the strip's height so that the caption keeps its room.
    const double franja = tipoSalón_ == 3 ? kFranjaHabitación : 0;
    f.mesa->resize(Px(ancho), Px(alto + franja));
}

void PuntoVentaSalones::GuardarPosición(const Ficha& f, const QString& valor) {
    plataforma::GuardarAjuste(NombreAplicaciónVendora, SecciónPosiciones, ClavePosición(idSalon_, f.mesa->IdRepartidor()),
                              valor);
}

void PuntoVentaSalones::CargarMesas(short IdSalon_A, const QString& Nombre, unsigned char, unsigned char SwTipoSalon_A) {
    tipoSalón_ = SwTipoSalon_A;
    idSalon_ = IdSalon_A;
    Dimensionar(fichas_[0], fichas_[0].alto, fichas_[0].ancho);
    actualizar_ = 0;
    ocupado_ = false;
    lblNombre_->setText(Nombre);
    // A second load on the same floor would add its tiles twice: the floor keeps
    // the tables of its first load.
    if (!fichas_[0].mesa->IdRepartidor().isEmpty()) return;

    plataforma::Registros rs =
        comun::LLenarRegistros(QStringLiteral("SELECT * FROM puntoVenta_Mesa WHERE IdSalon = ? ORDER BY Id"), {IdSalon_A});
    for (int i = 0; !rs.Fin(); rs.MoverSiguiente(), ++i) {
        if (i > 0) {
            Ficha f;
            f.mesa = CrearMesa(i);
            const Ficha& cero = fichas_[0];
            f.mesa->setBackColor(cero.mesa->BackColor());
            f.mesa->setForeColor(cero.mesa->ForeColor());
            f.mesa->setFontSize(cero.mesa->FontSize());
            fichas_.push_back(f);
            Dimensionar(fichas_.back(), cero.alto, cero.ancho);
        }
        Ficha& f = fichas_[i];
        f.mesa->setIdRepartidor(rs.Campo(QStringLiteral("Id")).TextoInvariante());
        const long long idMesa = rs.Campo(QStringLiteral("Id")).Entero();
        if (!índicePorMesa_.contains(idMesa)) índicePorMesa_.insert(idMesa, i);  // the first tile of a table id
        const QString clave = ClavePosición(idSalon_, f.mesa->IdRepartidor());
        const PosiciónResuelta p =
            ResolverPosición(plataforma::LeerAjuste(NombreAplicaciónVendora, SecciónPosiciones, clave, QStringLiteral("0")),
                             rs.Campo(QStringLiteral("PosX")).TextoInvariante(),
                             rs.Campo(QStringLiteral("PosY")).TextoInvariante());
        GuardarPosición(f, p.x + QLatin1Char('|') + p.y);
        f.left = comun::ConvertirPunto(p.x.trimmed()).toFloat();
        f.top = comun::ConvertirPunto(p.y.trimmed()).toFloat();
        Colocar(f);
        const QString nombre = rs.Campo(QStringLiteral("NombreGenerico")).Texto();
        f.mesa->setCaption(nombre);
        f.mesa->setTextoAyuda(nombre);
        f.helpContextID = rs.Campo(QStringLiteral("IdCliente")).Entero();
        const short exterior = static_cast<short>(rs.Campo(QStringLiteral("SwExterior")).Entero());
        f.mesa->setMesaExterior(exterior);
        f.mesa->Apariencia(tipoSalón_, exterior);
        f.mesa->show();
    }
}

void PuntoVentaSalones::CambiarTamaño() {
    for (Ficha& f : fichas_) Colocar(f);
    update();
}

void PuntoVentaSalones::resizeEvent(QResizeEvent*) { CambiarTamaño(); }

void PuntoVentaSalones::paintEvent(QPaintEvent*) {
    // The frame: 10 twips in, inner size less 30, border 3 pixels.
    QPainter p(this);
    QPen pen(lustrin::ColorQt(0x00C0C0C0));
    pen.setWidth(3);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.drawRect(QRect(Px(10), Px(10), width() - Px(30), height() - Px(30)));
}

void PuntoVentaSalones::setActualizar(unsigned char Sw_Estado) {
    actualizar_ = Sw_Estado;
    if (actualizar_ == 1 && !ocupado_) ActualizarMesas();
}

void PuntoVentaSalones::ActualizarMesas() {
    plataforma::Registros rs = comun::LLenarRegistros(
        QStringLiteral("SELECT * FROM PuntoVentaEstadoMesaActual WHERE IdSalon = ?"), {idSalon_});
    if (!rs.Abierto()) return;  // unreachable database: the tiles stay as they were
    ocupado_ = true;
    const AjustesMesas libres = AjustesMesas::Leer();
    for (; !rs.Fin(); rs.MoverSiguiente()) {
        try {
            const auto it = índicePorMesa_.constFind(rs.Campo(QStringLiteral("Id")).Entero());
            if (it == índicePorMesa_.constEnd()) continue;  // a table added after this floor was loaded
            Ficha* f = &fichas_[*it];
            const EstadoMesa e = EstadoDeFila(rs, libres);
            // Only what changed is written: a refresh of an unchanged floor repaints nothing.
            if (f->mesa->BackColor() != e.fondo) f->mesa->setBackColor(e.fondo);
            if (f->mesa->ForeColor() != e.letra) f->mesa->setForeColor(e.letra);
            if (!e.ocupada) {
                if (f->alto != libres.alto || f->ancho != libres.ancho) Dimensionar(*f, libres.alto, libres.ancho);
                if (f->mesa->FontSize() != libres.tamañoLetra) f->mesa->setFontSize(libres.tamañoLetra);
            }
            f->tag = e.tag;
            if (f->mesa->Caption() != e.caption) f->mesa->setCaption(e.caption);
            f->helpContextID = e.idCliente;
            f->mesa->setToolTipText(e.toolTip);
        } catch (const std::exception&) {
            // A row that cannot be read is skipped; the others are painted.
        }
    }
    ocupado_ = false;
}

void PuntoVentaSalones::OrganizarMesas(short IdEstado) {
    modo_ = IdEstado;
    arrastrando_ = false;
    for (Ficha& f : fichas_) {
        if (modo_ == 1) {
            const QString caption = f.mesa->Caption();
            f.mesa->Apariencia(0, 0);
            f.mesa->setNombreMesa(caption);
        } else {
            f.mesa->Apariencia(tipoSalón_, 0);
        }
    }
}

void PuntoVentaSalones::OrganizarAutomaticamente() {
    const float W = static_cast<float>(fichas_[0].ancho), H = static_cast<float>(fichas_[0].alto);
    const float SW = static_cast<float>(lustrin::PíxelesATwips(width()));
    const double SH = lustrin::PíxelesATwips(height());
    const int N = CantidadMesas();
    // A floor no wider or taller than its margins has no grid.
    if (SW <= 200 || SH <= 200) return;
    const float C = (SW - 200) / (W + 50);
    const float gX = (SW - 200) / (C + 1) / (C + 1);
    const auto R = static_cast<short>(std::nearbyint(static_cast<float>(N) / C));
    const double gY = (SH - 200) / (R + 1) / (R + 1);
    float x = gX;
    double y = gY;
    for (Ficha& f : fichas_) {
        GuardarPosición(f, QString::number(static_cast<long long>(std::floor(x))) + QLatin1Char('|') +
                               QString::number(static_cast<long long>(std::floor(y))));
        f.left = x;
        f.top = y;
        Colocar(f);
        x = x + W + gX;
        if (x + x / 6 > SW) {
            x = gX;
            y = y + H + gY;
        }
    }
}

QString PuntoVentaSalones::IdFacturaDe(const Ficha& f) const { return QString::number(NúmeroInicial(f.tag)); }

void PuntoVentaSalones::AlHacerClick(int índice) {
    if (modo_ != 0) return;
    const Ficha& f = fichas_[índice];
    if (tipoSalón_ == 2)
        emit SeleccionarDomicilio(f.mesa->IdRepartidor(), IdFacturaDe(f), f.mesa->ToolTipText(), f.mesa->TextoAyuda());
    else
        emit SeleccionarMesa(f.mesa->IdRepartidor(), IdFacturaDe(f), f.mesa->ToolTipText(), f.mesa->TextoAyuda(),
                             QString::number(f.helpContextID));
}

void PuntoVentaSalones::AlPedirInformación(int índice) {
    const Ficha& f = fichas_[índice];
    emit InfHabitacion(f.mesa->IdRepartidor(), IdFacturaDe(f), f.mesa->ToolTipText(), f.mesa->TextoAyuda(),
                       QString::number(f.helpContextID));
}

QWidget* CrearPanelSalones(QWidget* padre) {
    auto* panel = new QWidget(padre);
    panel->setObjectName(QStringLiteral("FrmSalones"));
    panel->setStyleSheet(QStringLiteral("#FrmSalones { background: white; border: 1px solid #A0A0A0; }"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->hide();
    return panel;
}

}  // namespace vendora
