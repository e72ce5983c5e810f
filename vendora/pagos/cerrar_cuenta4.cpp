/*
 * Charges an account with cash, another form of payment, both together or credit, takes deposits
 * on it and can split it first. LeerCuenta fills the amounts from the database and MostrarCuenta
 * puts them on the labels; taps on the money pictures and typing both end in efectivo_, and
 * Refrescar shows the change. A successful payment goes through Pagar, then sets resultado_,
 * offers the print and closes. A customer chosen on the way waits in clientePendiente_ until a
 * write succeeds. The split stores its quantities in the invoice lines, so leaving it has to clear
 * them.
 */
#include "vendora/pagos/cerrar_cuenta4.h"

#include "vendora/dialogos/revisar_conexion.h"
#include "vendora/documentos/bdatos_funciones.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/sesion.h"
#include "vendora/pagos/pagos_comun.h"
#include "vendora/pagos/pagos_transacciones.h"
#include "vendora/pagos/sub_abonos_factura.h"

#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <stdexcept>

using plataforma::Decimal;
using pagos::Importe;

// The index into this array identifies a picture, its counter and its place, so kLugar and the
// drawing code must keep the same order. The value 1000 appears twice, as a note at 6 and as a
// coin at 8, and the index is what tells them apart.
const std::array<int, 12> CerrarCuenta4::kValores = {100000, 50000, 20000, 10000, 5000, 2000,
                                                     1000,   500,   1000,  200,   100,  50};

namespace {

// Place (row, column) of each picture by index: the 1000 coin (8) opens the
// fourth row, the 200 coin (9) closes the third.
const int kLugar[12][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {3, 0}, {2, 2}, {3, 1}, {3, 2}};

// Banknotes are drawn as notes, coins (500 and below, and the 1000 coin) as coins.
QPixmap DibujoDinero(int índice, QSize tamaño) {
    QPixmap px(tamaño);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    const int valor = CerrarCuenta4::kValores[std::size_t(índice)];
    // Goes by the index because the value 1000 is both a note and a coin. The colour table has
    // seven entries, for indexes 0 to 6, and is read only when this is false.
    const bool moneda = índice >= 7;
    static const QColor colores[7] = {QColor(0xC8, 0x6B, 0x3C), QColor(0x7B, 0x5E, 0xA7), QColor(0xD9, 0x8C, 0x2B),
                                      QColor(0xC0, 0x4E, 0x6A), QColor(0x4E, 0x7F, 0x3A), QColor(0x3C, 0x7F, 0xB5),
                                      QColor(0x7E, 0x63, 0x3C)};
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    if (!moneda) {
        // The inset keeps the border, half of which is drawn outside the rectangle, within the
        // picture.
        const QRectF r = QRectF(px.rect()).adjusted(2, 4, -2, -4);
        p.setBrush(colores[índice]);
        p.setPen(QPen(colores[índice].darker(150), 2));
        p.drawRoundedRect(r, 6, 6);
        p.setPen(QPen(QColor(255, 255, 255, 110), 1));
        p.drawRoundedRect(r.adjusted(4, 4, -4, -4), 4, 4);
        // The value as large as the note allows.
        const QString texto = QStringLiteral("$ ") + QLocale(QLocale::Spanish, QLocale::Colombia).toString(valor);
        qreal puntos = std::max(7.0, r.height() / 3.2);
        // Starts from a size taken from the height and goes down half a point at a time until the
        // text leaves 16 pixels of the width free or the size reaches 7.
        for (f.setPointSizeF(puntos); puntos > 7 && QFontMetricsF(f).horizontalAdvance(texto) > r.width() - 16;
             f.setPointSizeF(puntos -= 0.5)) {
        }
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, texto);
    } else {
        // The coin takes the shorter side less 6 pixels, which leaves room for its border, and is
        // centred: a picture of 100 by 60 gives a circle of 54 placed at 23 and 3.
        const qreal d = std::min(px.width(), px.height()) - 6;
        const QRectF r((px.width() - d) / 2, (px.height() - d) / 2, d, d);
        const QColor metal = valor == 1000 || valor == 500 ? QColor(0xD4, 0xB0, 0x4C) : QColor(0xB8, 0xB8, 0xB8);
        p.setBrush(metal);
        p.setPen(QPen(metal.darker(150), 3));
        p.drawEllipse(r);
        f.setPointSizeF(std::max(8.0, d / 5));
        p.setFont(f);
        p.setPen(QColor(0x33, 0x33, 0x33));
        p.drawText(r, Qt::AlignCenter, QString::number(valor));
    }
    return px;
}

const char* const kCaptions[9] = {"SUB TOTAL", "DESCUENTO", "I.C.O.", "I.V.A.", "PROPINA",
                                  "TOTAL",     "ABONOS",    "EFECTIVO", "DEVOLUCIÓN"};
// The value label of each caption row.
const int kEtiqueta[9] = {4, 8, 3, 5, 6, 0, 7, 1, 2};

// The column positions matter: 2 is the quantity to move and 3 the quantity that stays, and the
// split code addresses them by those numbers.
const QString kColumnasDivisión = QStringLiteral(
    "ProductoNombre|Producto Nombre|9000|0|0|0||||0|0|0||;Cantidad|Cantidad Actual|1500|1|2|0||||0|1|0||;"
    "CantAjuste|Cantidad Dividir|1500|1|2|0||||0|0|0||;%|Saldo|1500|1|2|0||||0|0|0||;");

}  // namespace

// Creates the boxes in the order in which Txt is read elsewhere: 0 total, 1 cash, 2 change. The
// first and the third lie outside the visible area; what the cashier sees of them are the labels
// of the dark panel.
CerrarCuenta4::CerrarCuenta4(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(14100, 7440);
    FijarFondo(QColor(0xF4, 0xF4, 0xF4));
    CrearMarco();
    CrearBarrT(QStringLiteral("PAGAR CUENTA"), QStringLiteral("0|0;|Agregar cliente;|"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Agregar});

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setAutoFillBackground(true);
    QPalette pl = panel->palette();
    pl.setColor(QPalette::Window, QColor(0x2B, 0x3A, 0x4A));
    panel->setPalette(pl);
    baseria::UbicarTwips(panel, 180, 600, 4800, 6000);
    for (int i = 0; i < 9; ++i) {
        auto* cap = new QLabel(QString::fromUtf8(kCaptions[i]), panel);
        cap->setStyleSheet(QStringLiteral("color: #DDE6EE; font: bold 10pt 'Liberation Sans';"));
        baseria::UbicarTwips(cap, 120, 120 + i * 640, 2000, 560);
        // Rows are drawn in caption order but stored by label number: TOTAL is row 5 and label 0,
        // EFECTIVO row 7 and label 1, DEVOLUCIÓN row 8 and label 2. MostrarCuenta and Refrescar
        // write by label number, so a row can move as long as kEtiqueta moves with it.
        lblRótulo_[std::size_t(kEtiqueta[i])] = cap;
        auto* val = new QLabel(QStringLiteral("$ 0"), panel);
        val->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const bool fuerte = kEtiqueta[i] == 0 || kEtiqueta[i] == 2;
        val->setStyleSheet(fuerte ? QStringLiteral("color: #FFE27A; font: bold 15pt 'Liberation Sans';")
                                  : QStringLiteral("color: white; font: 14pt 'Liberation Sans';"));
        baseria::UbicarTwips(val, 2000, 120 + i * 640, 2640, 560);
        lblTotal_[std::size_t(kEtiqueta[i])] = val;
    }

    for (int i = 0; i < 12; ++i) {
        const int fila = kLugar[i][0], columna = kLugar[i][1];
        auto* img = new QLabel(this);
        img->setObjectName(QStringLiteral("Img%1").arg(i));
        baseria::UbicarTwips(img, 5200 + columna * 1800, 600 + fila * 1480, 1700, 1040);
        img->setPixmap(DibujoDinero(i, img->size()));
        img->setCursor(Qt::PointingHandCursor);
        // A QLabel has no click signal, so the picture and its counter send their mouse events
        // through eventFilter.
        img->installEventFilter(this);
        img_[std::size_t(i)] = img;
        auto* cont = new QLabel(QStringLiteral("0"), this);
        cont->setAlignment(Qt::AlignCenter);
        cont->setStyleSheet(QStringLiteral("background: #2B3A4A; color: white; font: bold 10pt 'Liberation Sans';"
                                           "border-radius: 3px;"));
        baseria::UbicarTwips(cont, 5200 + columna * 1800 + 450, 600 + fila * 1480 + 1060, 800, 330);
        cont->setToolTip(QStringLiteral("Toque para restar uno"));
        cont->installEventFilter(this);
        lblBilletes_[std::size_t(i)] = cont;
    }

    telarin::TextBox* total = CrearTxt(QString(), -4000, 0, 1000, 300);  // outside the visible area
    total->setFormatoTexto(6);
    total->setLocked(true);
    telarin::TextBox* efectivo = CrearTxt(QString(), 10700, 600, 3200, 520);
    efectivo->setFormatoTexto(6);
    efectivo->setAlignment(1);
    efectivo->setSizeFont(16);
    efectivo->setToolTip(QStringLiteral("Efectivo recibido"));
    QObject::connect(efectivo, &telarin::TextBox::CambioValor, this,
                     [this](const plataforma::Valor& v) { EfectivoTecleado(v.Texto()); });
    telarin::TextBox* cambio = CrearTxt(QString(), -4000, 400, 1000, 300);
    cambio->setFormatoTexto(6);
    cambio->setLocked(true);
    txtEfectivo_ = efectivo;

    const char* const comandos[5] = {"EFECTIVO", "OTROS PAGOS", "ABONOS", "DESCUENTOS", "DIVIDIR CUENTA"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new telarin::Boton2014(this);
        b->setCaption(QString::fromUtf8(comandos[i]));
        b->setButtonType(15);
        b->setColorScheme(2);
        b->setBackColor(i == 0 ? lustrin::ColorOle(0x00357A2E) : lustrin::SistemaResaltado);
        b->setForeColor(lustrin::ColorOle(0x00FFFFFF));
        b->setFontSize(12);
        b->setFontBold(true);
        baseria::UbicarTwips(b, 10700, 1260 + i * 1000, 3200, 900);
        // The position in comandos is the number ClickOperación switches on, so a new caption
        // needs its case there.
        connect(b, &telarin::Boton2014::Click, this, [this, i] { ClickOperación(i); });
        CmdOperación[std::size_t(i)] = b;
    }
    ChkImpresión = new telarin::CheckBox(this);
    ChkImpresión->setCaption(QStringLiteral("Deshabilitar Impresión"));
    baseria::UbicarTwips(ChkImpresión, 10700, 6420, 3200, 400);

    // The split panel, hidden until "DIVIDIR CUENTA".
    FrmFondo = new QWidget(this);
    FrmFondo->setAutoFillBackground(true);
    baseria::UbicarTwips(FrmFondo, 180, 430, 13740, 6800);
    MS = new telarin::GridEditable(FrmFondo);
    MS->setCampoPrincipal(QStringLiteral("Número"));
    MS->setConexionTabla(QStringLiteral("FacturasDetalles"));
    // A line typed on a numbered account (one with a deposit) posts it again.
    MS->setObservadorEscrituras(ObservadorLíneasFactura());
    MS->GuardarPropiedades(kColumnasDivisión);
    baseria::UbicarTwips(MS, 100, 100, 13540, 5600);
    auto* dividir = new telarin::Boton2014(FrmFondo);
    dividir->setCaption(QStringLiteral("Dividir"));
    baseria::UbicarTwips(dividir, 9000, 5900, 2000, 700);
    connect(dividir, &telarin::Boton2014::Click, this, [this] { Dividir(); });
    auto* salir = new telarin::Boton2014(FrmFondo);
    salir->setCaption(QStringLiteral("Salir"));
    baseria::UbicarTwips(salir, 11200, 5900, 2000, 700);
    connect(salir, &telarin::Boton2014::Click, this, [this] { SalirDivisión(); });
    // What moves to the new account and what this account will still owe.
    const char* const rótulos[2] = {"CUENTA NUEVA", "QUEDA EN ESTA CUENTA"};
    for (int i = 0; i < 2; ++i) {
        auto* rótulo = new QLabel(QString::fromUtf8(rótulos[i]), FrmFondo);
        rótulo->setStyleSheet(QStringLiteral("font: bold 10pt 'Liberation Sans';"));
        baseria::UbicarTwips(rótulo, 100 + i * 4400, 5800, 4000, 400);
        auto* valor = new QLabel(QStringLiteral("$ 0"), FrmFondo);
        valor->setObjectName(QStringLiteral("LblDivision%1").arg(i));
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valor->setStyleSheet(QStringLiteral("background: #2B3A4A; color: #FFE27A; font: bold 14pt 'Liberation Sans';"
                                            "padding-right: 6px;"));
        baseria::UbicarTwips(valor, 100 + i * 4400, 6200, 4000, 500);
        lblDivisión_[std::size_t(i)] = valor;
    }
    // Corrects the typed quantity before anything is computed from it, since SaldoLínea and
    // RecalcularDivisión read the row and not datos. With 3 on the line, 5 is stored as 3 with a
    // message, and -1 is stored as 0.
    connect(MS, &telarin::GridEditable::CambioColumna, this, [this](int fila, int columna, const QString& datos) {
        if (columna != 2) return;
        const Decimal cantidad = Importe(MS->Fields(QStringLiteral("Cantidad")));
        const Decimal pedida = Importe(datos);
        if (pedida > cantidad) {
            MS->Save_Fields(QStringLiteral("CantAjuste"), plataforma::Valor(cantidad));
            plataforma::MsgBox(QStringLiteral("La cantidad a dividir (%1) es mayor que la del producto: se dividen %2.")
                                   .arg(plataforma::Valor(pedida).Texto(), plataforma::Valor(cantidad).Texto()),
                               plataforma::Información, QStringLiteral("Dividir cuenta"));
        } else if (pedida < Decimal()) {
            MS->Save_Fields(QStringLiteral("CantAjuste"), plataforma::Valor(Decimal()));
        }
        SaldoLínea(fila);
        RecalcularDivisión();
    });
    // The quantity that stays is computed on this screen, so it is filled in again whenever the
    // grid reports a row.
    connect(MS, &telarin::GridEditable::ActualizarCelda, this, [this](int fila) { SaldoLínea(fila); });
    FrmFondo->hide();
    // Escape leaves the screen from whichever part holds the focus: a button
    // of the title bar, which has it when the screen opens, takes every key.
    auto* escape = new baseria::FiltroTeclas(this, [this](int tecla, Qt::KeyboardModifiers) {
        if (tecla != Qt::Key_Escape) return false;
        Escape();
        return true;
    });
    escape->Vigilar(this);
}

// Acts on the press, with any mouse button, and consumes it. A tap on a picture adds one and a tap
// on its counter takes one away.
bool CerrarCuenta4::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 12; ++i) {
            if (o == img_[std::size_t(i)]) {
                ClickImagen(i);
                return true;
            }
            if (o == lblBilletes_[std::size_t(i)]) {
                ClickContador(i);
                return true;
            }
        }
    }
    return SubFormulario::eventFilter(o, e);
}

// Resets the screen for one account and returns false when the number is invalid or the invoice
// does not exist. The last two arguments are not used, because the amounts come from LeerCuenta.
// The settings are read first, since the customer may replace resolución_ further down.
bool CerrarCuenta4::Preparar(const QString& idFactura, const QString& fechaCierre, const QString& imprimir,
                             const QString&, const QString&) {
    bool ok = false;
    const long long id = idFactura.trimmed().toLongLong(&ok);
    if (!ok || id <= 0) return false;
    resolución_ = pagos::Ajuste(QStringLiteral("IdResolucion")).toLongLong();
    resoluciónElectrónica_ = pagos::Ajuste(QStringLiteral("IdResolucionElectronica")).toLongLong();
    límite_ = Importe(pagos::Ajuste(QStringLiteral("ValorFacturaElectronica")));
    swEmpresa_ = pagos::Ajuste(QStringLiteral("SwEmpresa")).toInt();
    FrmFondo->hide();
    fecha_ = fechaCierre;
    // The checkbox disables printing, so it takes the opposite of this flag: 1 here leaves it
    // unticked. From then on PasoImpresión looks at the box and not at imprimir_.
    imprimir_ = imprimir.trimmed().toInt();
    // The box shows what the workstation's setting (ActivarImpresiones) says;
    // the cashier may change it for this payment.
    ChkImpresión->setValue(imprimir_ == 1 ? 0 : 1);
    idFactura_ = QString::number(id);
    cerrada_ = false;
    // Checked on its own because LeerCuenta puts zeros in place of a missing row and would not
    // report it.
    const auto fila = pagos::Fila(QStringLiteral("SELECT IdFactura FROM Facturas WHERE IdFactura = ?"), {id});
    if (!fila) return false;
    LeerCuenta();
    const long long cliente = cliente_.toLongLong();
    // Customers above 10 are looked up, and one marked SwReportar moves the whole screen to the
    // electronic resolution. Up to 10 the screen works as if the customer were 2; that is held in
    // memory and not written to the invoice here.
    if (cliente > 10) {
        const auto r = pagos::Fila(QStringLiteral("SELECT SwReportar FROM Contactos WHERE IdContacto = ?"), {cliente});
        if (r && r->value(0).toInt() == 1) resolución_ = resoluciónElectrónica_;
    } else {
        cliente_ = QStringLiteral("2");
    }
    precuenta_ = pagos::Fila(QStringLiteral("SELECT IdFactura FROM FacturasPrecuenta WHERE IdFactura = ?"), {id})
                     .has_value();
    MostrarImportes();
    baseria::OrganizarSubFormulario(*this);
    return true;
}

// Every amount comes from the account's row of FacturasConsulta, the tip
// included: the total to pay is what the account is worth (NetoFactura), so a
// tip written by the tip dialog or at the pre-bill is charged with the rest.
void CerrarCuenta4::LeerCuenta() {
    const auto r = pagos::Fila(
        QStringLiteral("SELECT ValorICO, Pagado, IdCliente, NetoFactura, DescuentoAntesIVA, TotalBruto, "
                       "DescuentoGlobal, Impuesto, ValorPropina, Debe FROM FacturasConsulta WHERE IdFactura = ?"),
        {idFactura_.toLongLong()});
    // The values are taken by position, so the SELECT and the reads below must change together.
    // Ten zeros stand in when the row is missing, and an empty customer becomes 0.
    const QStringList f = r.value_or(QStringList(10, QStringLiteral("0")));
    ico_ = Importe(f.value(0));
    pagado_ = Importe(f.value(1));
    cliente_ = f.value(2).trimmed().isEmpty() ? QStringLiteral("0") : f.value(2).trimmed();
    // total_ and debe_ are kept apart: the total is shown and reported to the caller, while the
    // credit sale, the mixed payment and the split work from what is still owed.
    total_ = Importe(f.value(3));
    descuentoAntesIva_ = Importe(f.value(4));
    bruto_ = Importe(f.value(5));
    descuentoGlobal_ = Importe(f.value(6));
    iva_ = Importe(f.value(7));
    propina_ = Importe(f.value(8));
    debe_ = Importe(f.value(9));
}

// The answer is empty when the account could not be loaded, 0 when the screen was left without a
// payment or after a deposit, an amount and a change text after a payment, and |0 after a sale on
// credit.
QString CerrarCuenta4::Nuevo(const QString& idFactura, const QString& fechaCierre, const QString&,
                             const QString& imprimir, const QString& impuesto, const QString& propina) {
    CerrarCuenta4 f;
    if (!f.Preparar(idFactura, fechaCierre, imprimir, impuesto, propina)) return {};
    baseria::MostrarModal(f);
    return f.Resultado();
}

// The labels add up to the total: gross, less the line and global discounts,
// plus consumption tax, VAT and tip.
void CerrarCuenta4::MostrarImportes() {
    // Starts the payment from nothing: counters, cash, other form and result. This suits an
    // account just loaded, in Preparar or after a split; a refused payment goes through
    // MostrarCuenta instead, which keeps what was typed.
    contadores_.fill(0);
    for (QLabel* l : lblBilletes_) l->setText(QStringLiteral("0"));
    resultado_ = QStringLiteral("0");
    efectivo_ = Decimal();
    otraForma_ = Decimal();
    Txt[1]->LlenarDatos(plataforma::Valor(Decimal()), 0);
    MostrarCuenta();
}

void CerrarCuenta4::MostrarCuenta() {
    Txt[0]->setText(plataforma::Valor(total_));
    lblTotal_[3]->setText(pagos::Pesos(ico_));
    lblTotal_[5]->setText(pagos::Pesos(iva_));
    lblTotal_[4]->setText(pagos::Pesos(bruto_));
    lblTotal_[6]->setText(pagos::Pesos(propina_));
    lblTotal_[7]->setText(pagos::Pesos(pagado_));
    // The two discounts are rounded before they are added, so 1000.4 and 500.4 show 1500 and not
    // 1501.
    lblTotal_[8]->setText(pagos::Pesos(descuentoGlobal_.Redondear(0) + descuentoAntesIva_.Redondear(0)));
    Refrescar();
}

// Has to follow a change of efectivo_, otraForma_ or the account's amounts, because the labels are
// not tied to them. The paid label adds cash and the other form.
void CerrarCuenta4::Refrescar() {
    Txt[2]->setText(plataforma::Valor(Cambio()));
    lblTotal_[0]->setText(pagos::Pesos(total_));
    lblTotal_[1]->setText(pagos::Pesos(efectivo_ + otraForma_));
    lblTotal_[2]->setText(pagos::Pesos(Cambio()));
}

QString CerrarCuenta4::TextoEtiqueta(int índice) const { return lblTotal_[std::size_t(índice)]->text(); }
QString CerrarCuenta4::TextoRótulo(int índice) const { return lblRótulo_[std::size_t(índice)]->text(); }

// The counters give the whole amount: two taps on 20000 and one on 500 make 40500, which replaces
// a typed amount and is not added to it. The other form is dropped, since it was worked out for
// the old cash.
void CerrarCuenta4::EfectivoDeContadores() {
    Decimal suma;
    for (int i = 0; i < 12; ++i) suma += Decimal(contadores_[std::size_t(i)]) * Decimal(kValores[std::size_t(i)]);
    efectivo_ = suma;
    otraForma_ = Decimal();
    Txt[1]->setText(plataforma::Valor(suma));
    Refrescar();
}

void CerrarCuenta4::ClickImagen(int i) try {
    ++contadores_[std::size_t(i)];
    lblBilletes_[std::size_t(i)]->setText(QString::number(contadores_[std::size_t(i)]));
    EfectivoDeContadores();
} catch (const plataforma::ErrorBaseDatos&) {
    vendora::AvisarExcepciónActual(QStringLiteral("sumar el billete"));
}

void CerrarCuenta4::ClickContador(int i) try {
    // A counter stops at 0, so taps cannot bring in a negative amount.
    if (contadores_[std::size_t(i)] <= 0) return;
    --contadores_[std::size_t(i)];
    lblBilletes_[std::size_t(i)]->setText(QString::number(contadores_[std::size_t(i)]));
    EfectivoDeContadores();
} catch (const plataforma::ErrorBaseDatos&) {
    vendora::AvisarExcepciónActual(QStringLiteral("restar el billete"));
}

// Writes the amount it understood back to the box, so the cashier sees what is being counted; text
// that is not an amount becomes 0.
void CerrarCuenta4::EfectivoTecleado(const QString& valor) try {
    efectivo_ = plataforma::LeerImporteTecleado(valor).value_or(Decimal());
    otraForma_ = Decimal();
    Txt[1]->setText(plataforma::Valor(efectivo_));
    Refrescar();
} catch (const plataforma::ErrorBaseDatos&) {
    vendora::AvisarExcepciónActual(QStringLiteral("leer el valor recibido"));
}

// Database errors that the operations do not catch themselves end here as a notice, and the screen
// stays open.
void CerrarCuenta4::ClickOperación(int índice) try {
    switch (índice) {
    case 0: PagoEfectivo(); break;
    case 1: OtrosPagos(); break;
    case 2: Abono(); break;
    case 3: plataforma::MsgBox(QStringLiteral("Descuento deshabilitado"), plataforma::Crítico); break;
    case 4:
        // The split starts from nothing typed, whatever an earlier one left.
        BorrarAjustes();
        // Loaded after BorrarAjustes, so that the quantities to move come in as 0, and before
        // RecalcularDivisión, which reads the rows of the grid.
        MS->LlenarGrid(QStringLiteral("Select * from FacturasDetallesCalculadas where IdFactura = ?"),
                       {idFactura_.trimmed().toLongLong()});
        RecalcularDivisión();
        FrmFondo->show();
        FrmFondo->raise();
        break;
    default: break;
    }
} catch (const plataforma::ErrorBaseDatos&) {
    vendora::AvisarExcepciónActual(QStringLiteral("registrar el pago"));
}

// Moves the typed quantities to a new invoice and goes on with that one on the same screen, ready
// to be paid. The early returns leave idFactura_ and the panel as they are.
void CerrarCuenta4::Dividir() try {
    // The quantities typed reach FacturasDetalles.CantAjuste before the split reads them.
    if (!MS->GrabarRegistros()) return;
    // Column 2 holds the quantity to move; with no lines or a sum of 0 there is nothing to split.
    if (MS->CantidadRegistros() <= 0 || MS->TotalizarColumna(2) <= Decimal()) {
        plataforma::MsgBox(QStringLiteral("No tienen información para ajustar"), plataforma::Información,
                           QStringLiteral("Ajuste"));
        return;
    }
    const QString r = Dividir_Factura(0, idFactura_, short(comun::VariablesVendora().IdCuenta.toInt()),
                                      Globales().idCierre.toLong());
    // The answer is a text separated by bars whose first field is the number of the new invoice.
    // An answer that does not start with a positive number means that no split was made.
    const QStringList campos = r.split(u'|');
    if (r.isEmpty() || campos.value(0).toLongLong() <= 0) return;  // the procedure said why; nothing changed
    idFactura_ = campos.value(0);
    // The screen goes on with the new invoice, its own amounts read again.
    LeerCuenta();
    // Same rule as in Preparar: a customer up to 10 is treated as 2.
    if (cliente_.toLongLong() <= 10) cliente_ = QStringLiteral("2");
    MostrarImportes();
    FrmFondo->hide();
} catch (const plataforma::ErrorBaseDatos&) {
    vendora::AvisarExcepciónActual(QStringLiteral("dividir la cuenta"));
}

// Quantities may already be stored in the invoice lines, so hiding the panel is not enough.
// idFactura_ still has to be the account that was being split when they are cleared.
void CerrarCuenta4::SalirDivisión() {
    FrmFondo->hide();
    BorrarAjustes();
}

// Deals with its own database error, so a failure shows a message and does not keep Cerrar from
// closing the screen. The condition on CantAjuste leaves alone the lines that are already 0.
void CerrarCuenta4::BorrarAjustes() {
    try {
        comun::ConexiónCompartida()->Ejecutar(
            QStringLiteral("UPDATE FacturasDetalles SET CantAjuste = 0 WHERE IdFactura = ? AND CantAjuste <> 0"),
            {idFactura_.toLongLong()});
    } catch (const plataforma::ErrorBaseDatos& e) {
        pagos::MostrarError(e.Mensaje(), QStringLiteral("Dividir cuenta"));
    }
}


namespace {
// A field of a row of the split grid as a number (0 when empty or missing).
Decimal CampoDivisión(telarin::GridEditable* g, int fila, const QString& campo) {
    // Covers a grid without rows, an unknown field and a row out of range. The callers then
    // compute with 0, and RecalcularDivisión skips a line whose quantity reads as 0.
    const telarin::FilasEditables* filas = g->Registros();
    if (!filas) return Decimal();
    const int i = filas->ÍndiceCampo(campo);
    if (i < 0 || fila < 0 || fila >= filas->CantidadRegistros()) return Decimal();
    try {
        return Importe(filas->ValorEn(fila, i));
    } catch (const std::out_of_range&) {
        return Decimal();
    }
}
}  // namespace

// The line's quantity that stays on this account.
void CerrarCuenta4::SaldoLínea(int fila) {
    // With 5 on the line and 2 to move, column 3 shows 3.
    if (fila < 0 || fila >= MS->CantidadRegistros()) return;
    const Decimal saldo = CampoDivisión(MS, fila, QStringLiteral("Cantidad")) -
                          CampoDivisión(MS, fila, QStringLiteral("CantAjuste"));
    MS->GrabarCelda(fila, 3, saldo.Texto());
}

// Each line moves its share of its amount as the view computes it (base after
// the line's discount plus its consumption tax or VAT): Total × moved ÷
// quantity. The account keeps its tip and global discount, so what it will
// still owe is its balance less what moves.
void CerrarCuenta4::RecalcularDivisión() {
    // Example: a line of 30000 with quantity 3 and 1 to move gives 10000, so an account that owes
    // 50000 shows 40000 left.
    Decimal mueve;
    for (int fila = 0; fila < MS->CantidadRegistros(); ++fila) {
        const Decimal cantidad = CampoDivisión(MS, fila, QStringLiteral("Cantidad"));
        // A quantity of 0 would divide by zero and a negative one would turn the share around, so
        // such a line moves nothing.
        if (!(cantidad > Decimal())) continue;
        // Multiplying first keeps a full move exact: 10000 × 3 ÷ 3 is 10000, while 10000 ÷ 3 would
        // be cut off before it is multiplied.
        mueve += CampoDivisión(MS, fila, QStringLiteral("Total")) *
                 CampoDivisión(MS, fila, QStringLiteral("CantAjuste")) / cantidad;
    }
    valorDivisión_ = mueve;
    lblDivisión_[0]->setText(pagos::Pesos(mueve));
    lblDivisión_[1]->setText(pagos::Pesos(debe_ - mueve));
}

// Backs out one step at a time: an edited cell returns to the value of its row, with no edited
// cell the split is left, and with the split closed the screen itself closes.
void CerrarCuenta4::Escape() {
    if (FrmFondo->isHidden()) return Cerrar();
    telarin::TextBox* celda = MS->Txt();
    if (celda->isVisible() && celda->CambioValorInicial() == 1) {
        // The cell shows again what its row holds.
        const int fila = MS->MS()->Fila();
        celda->LlenarDatos(plataforma::Valor(CampoDivisión(MS, fila, QStringLiteral("CantAjuste"))), 0);
        return;
    }
    SalirDivisión();
}

void CerrarCuenta4::Operación(int índice) {
    if (índice == 0) Cerrar();
    else if (índice == 1) AgregarCliente();
}

void CerrarCuenta4::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Escape();
        return;
    }
    SubFormulario::keyPressEvent(e);
}

// The common way out, paid or not. An open split is left first, so that its quantities do not stay
// in the invoice lines. resultado_ is not touched here, which is why the payments set it before
// they call this.
void CerrarCuenta4::Cerrar() {
    if (!FrmFondo->isHidden()) SalirDivisión();
    cerrada_ = true;
    done(0);
}

bool CerrarCuenta4::PasaLímite() {
    // A limit of 0 or less turns the check off. The comparison uses the gross amount, before
    // discounts, taxes and tip, and the limit has to be exceeded: with 200000, a gross of 200000
    // passes and 200001 asks.
    if (!(límite_ > Decimal()) || !(bruto_ > límite_)) return false;
    return true;
}

namespace {
// True for Yes alone; with any other answer the callers stop before they write anything.
bool PreguntarLímite() {
    return plataforma::MsgBox(QStringLiteral("El valor de la factura excede el limite para factura pos, se debe de crear "
                                             "una factura electronica, ¿Desea continuar?"),
                              plataforma::SíNo + plataforma::Pregunta, QStringLiteral("Validación Orbelia")) ==
           plataforma::Sí;
}
}  // namespace

// Builds the payment from its arguments and the state of the screen, and returns true only when it
// was registered; the callers print and close on that alone. valorPago is what is applied to the
// account and valorPagado what is recorded as handed over.
bool CerrarCuenta4::Pagar(int idEmpresa, Decimal valorPago, Decimal valorPagado, long long idCuenta,
                          long long resolución, const std::vector<OtraFormaPago>& otrasFormas) {
    PagoCuenta p;
    p.idFactura = idFactura_;
    p.idCliente = clientePendiente_;
    p.idEmpresa = idEmpresa;
    p.valorPago = valorPago;
    p.valorPagado = valorPagado;
    p.idCuenta = idCuenta;
    p.idCierre = Globales().idCierre;
    p.idResolución = resolución;
    p.otrasFormas = otrasFormas;
    try {
        RegistrarPagoCuenta(p);
        // Cleared only after the write, so that a refused payment still carries the chosen
        // customer the next time.
        clientePendiente_.clear();
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        // What was typed stays on the screen; after a lost server the payment
        // is offered again with it.
        if (vendora::EsConexiónPerdida(e)) {
            // The retry repeats this method with the same arguments and with clientePendiente_
            // still set. Errors other than a lost connection go on to Rechazado, which reads the
            // account again.
            if (pagos::OfrecerPagoDeNuevo(e, valorPagado, QStringLiteral("Pagar cuenta")))
                return Pagar(idEmpresa, valorPago, valorPagado, idCuenta, resolución, otrasFormas);
            return false;
        }
        Rechazado(e.Mensaje());
        return false;
    }
}

// Explains a refused payment by comparing what the account owed on this screen with what it owes
// now. If 50000 was owed and a deposit made elsewhere left 30000, the message gives both amounts;
// with the debt unchanged the error's own message is shown. MostrarCuenta renews the labels and
// keeps the typed cash.
void CerrarCuenta4::Rechazado(const QString& mensaje) {
    // Has to be saved before LeerCuenta overwrites debe_.
    const Decimal antes = debe_;
    LeerCuenta();
    MostrarCuenta();
    const auto estado = pagos::Fila(QStringLiteral("SELECT SwRegistrar, IdEstado FROM Facturas WHERE IdFactura = ?"),
                                    {idFactura_.toLongLong()});
    // Open means not registered and not in state 2. A row that cannot be found counts as closed,
    // so the screen does not go on with it.
    const bool abierta = estado && estado->value(0).toInt() == 0 && estado->value(1).toInt() != 2;
    if (abierta && debe_ != antes)
        pagos::MostrarError(QStringLiteral("La cuenta cambió en otra estación: ahora debe %1 y el pago era por %2. "
                                           "El pago muestra lo que debe ahora.")
                                .arg(pagos::Pesos(debe_), pagos::Pesos(antes)),
                            QStringLiteral("Pagar cuenta"));
    else
        pagos::MostrarError(mensaje, QStringLiteral("Pagar cuenta"));
    // Paid or voided at another workstation: nothing is left to pay here.
    if (!abierta) Cerrar();
}

// The checkbox decides first. The question about the pre-bill is asked only when the caller wants
// it and one existed when the screen was prepared. Skipping the print affects nothing else, since
// the callers close the screen either way.
void CerrarCuenta4::PasoImpresión(bool preguntarPrecuenta) {
    if (ChkImpresión->Value() != 0) return;
    if (preguntarPrecuenta && precuenta_ &&
        plataforma::MsgBox(QStringLiteral("Ya imprimio una precuenta desea volver a imprimir la factura?"),
                           plataforma::SíNo + plataforma::Pregunta, QStringLiteral("Imprimir factura")) != plataforma::Sí)
        return;
    pagos::Imprimir(QStringLiteral("23"), idFactura_, fecha_, QStringLiteral("Imprimir factura"));
}

// Charges cash that covers the debt and refuses less. resolución is a copy, so an electronic
// invoice accepted for this attempt does not stay set when the payment fails.
void CerrarCuenta4::PagoEfectivo() {
    long long resolución = resolución_;
    const Decimal cambio = Cambio();
    if (cambio < Decimal()) {
        plataforma::MsgBox(QStringLiteral("El valor pagado no cubre el total de la deuda"), plataforma::Información);
        return;
    }
    const QString cambioCaja = cambio.Texto();
    const QString textoCambio = QStringLiteral("DEV  ") + pagos::PesosDecimal(cambio);
    QString resultado = QStringLiteral("0");
    // With no cash typed and nothing missing there is no payment to write; the method still goes
    // on to print and close, with 0 as its result.
    if (efectivo_ > Decimal()) {
        if (PasaLímite()) {
            if (!PreguntarLímite()) return;
            // A customer is asked for only when the current number is below 10. Choosing none does
            // not stop the payment, which goes on with the customer it had.
            if (cliente_.toLongLong() < 10) {
                const QString c = pagos::ElegirCliente(QStringLiteral("2"));
                if (c != QLatin1String("0")) {
                    cliente_ = c;
                    clientePendiente_ = c;
                }
            }
            resolución = resoluciónElectrónica_;
        }
        // Example: 50000 handed over with a change of 5000 applies 45000 to the account and
        // records 50000 as paid. The result then starts with 5000, the change.
        if (!Pagar(swEmpresa_, efectivo_ - cambio, efectivo_, comun::VariablesVendora().IdCuenta.toLongLong(),
                   resolución))
            return;
        resultado = cambioCaja + u'|' + textoCambio;
    }
    resultado_ = resultado;
    PasoImpresión(false);
    Cerrar();
}

// TipoPago answers 0 for cash, -2 when it was cancelled, -1 for credit, or the number of the
// account that takes the money. The first three have their own way out; the rest of the method
// deals with an account number, alone or together with cash.
void CerrarCuenta4::OtrosPagos() {
    long long resolución = resolución_;
    const QString tipo = SubAbonosFactura::TipoPago();
    if (tipo == QLatin1String("0")) {
        PagoEfectivo();
        return;
    }
    if (tipo == QLatin1String("-2")) {
        plataforma::MsgBox(QStringLiteral("Se canceló el pago"), plataforma::Información, QStringLiteral("Pagar cuenta"));
        return;
    }
    // Numbers 0 and 2 mean that no customer has been named. The lambda captures by reference, so
    // it reads cliente_ as it stands at the moment of the call.
    auto sinCliente = [&] { return cliente_.toLongLong() == 0 || cliente_ == QLatin1String("2"); };
    if (tipo == QLatin1String("-1")) {
        // Works on a copy until the checks have passed, so a credit sale that is turned down
        // leaves cliente_ as it was.
        QString cliente = cliente_;
        if (sinCliente()) {
            cliente = pagos::ElegirCliente(QStringLiteral("0"));
            if (cliente.toLongLong() == 0 || cliente == QLatin1String("2")) {
                plataforma::MsgBox(QStringLiteral("No se puede crear una pago a crédito sin información del cliente"),
                                   plataforma::Información, QStringLiteral("Pagar factura"));
                return;
            }
        }
        const auto r = pagos::Fila(QStringLiteral("SELECT SwReportar FROM Contactos WHERE IdContacto = ?"),
                                   {cliente.toLongLong()});
        if (r && r->value(0).toInt() == 1) resolución = resoluciónElectrónica_;
        // The money handed over is a deposit: it is recorded as a receipt of
        // the account before the rest goes on credit, so the drawer, the day's
        // close and the customer's debt agree. One that covers the account is
        // no credit sale. With nothing handed over the registered customer
        // takes the whole account on credit.
        const Decimal abono = efectivo_ > debe_ ? debe_ : efectivo_;
        // With 80000 owed and 30000 handed over, the deposit is 30000 and 50000 goes on credit.
        // With 80000 or more the deposit is capped at the debt and the sale stops here, and so
        // does an account that owes nothing.
        if (!(abono < debe_)) {
            plataforma::MsgBox(QStringLiteral("El abono cubre toda la cuenta: no queda saldo a crédito"),
                               plataforma::Información, QStringLiteral("Validar pago"));
            return;
        }
        cliente_ = cliente;
        clientePendiente_ = cliente;
        if (!(abono > Decimal())) {
            // A sale on credit is registered as a payment with both amounts at 0, on account 1.
            if (!Pagar(0, Decimal(), Decimal(), 1, resolución)) return;
            resultado_ = QStringLiteral("|0");
            PasoImpresión(true);
            Cerrar();
            return;
        }
        // The deposit and the credit sale are two separate writes. The deposit goes first, and if
        // it fails the credit sale is not attempted.
        AbonoCuenta a;
        a.idFactura = idFactura_;
        a.idCliente = clientePendiente_;
        a.idCuenta = comun::VariablesVendora().IdCuenta.toLongLong();
        a.valor = abono;
        a.idCierre = Globales().idCierre;
        a.idResolución = resolución;
        try {
            RegistrarAbonoCuenta(a);
        } catch (const plataforma::ErrorBaseDatos& e) {
            pagos::MostrarError(e.Mensaje(), QStringLiteral("Pagar factura"));
            return;
        }
        // The debt has to be read again after the deposit, or Rechazado would take the lower
        // balance for a change made at another workstation. clientePendiente_ is not touched by
        // this, so Pagar still gets the customer.
        LeerCuenta();
        if (!Pagar(0, Decimal(), Decimal(), 1, resolución)) return;
        resultado_ = QStringLiteral("|0");
        PasoImpresión(true);
        Cerrar();
        return;
    }
    resultado_ = QStringLiteral("0");
    // Cash typed that does not cover the account: the form chosen pays the
    // rest in the same payment, one receipt with a line for each.
    if (efectivo_ > Decimal() && efectivo_ < debe_) {
        PagoPartido(tipo, resolución);
        return;
    }
    // Nothing typed: the form chosen pays what the account owes. The panel
    // names the form in place of cash.
    if (!(efectivo_ > Decimal())) {
        // From here on the amount of the other form is held in efectivo_, so the change and the
        // checks below work as they do for cash.
        efectivo_ = debe_;
        Txt[1]->setText(plataforma::Valor(efectivo_));
    }
    const auto nombre =
        pagos::Fila(QStringLiteral("SELECT NombreCuenta FROM TablaCuentas WHERE IdCuenta = ?"), {tipo.toLongLong()});
    if (nombre && !nombre->value(0).trimmed().isEmpty()) lblRótulo_[1]->setText(nombre->value(0).trimmed().toUpper());
    Refrescar();
    // Forms 7 and 11 ask for a customer when none is named. If none is chosen, clientePendiente_
    // is left alone and the payment goes on.
    if ((tipo == QLatin1String("7") || tipo == QLatin1String("11")) && sinCliente()) {
        // Courtesies and vouchers name a customer; it is written with the payment.
        cliente_ = pagos::ElegirCliente(QStringLiteral("0"));
        if (cliente_.toLongLong() > 0) clientePendiente_ = cliente_;
    }
    const Decimal cambio = Cambio();
    if (cambio < Decimal()) {
        plataforma::MsgBox(QStringLiteral("El valor pagado no cubre el total de la deuda"), plataforma::Información);
        return;
    }
    const QString totalCaja = total_.Texto();
    const QString textoCambio = QStringLiteral("DEV  ") + pagos::PesosDecimal(cambio);
    if (efectivo_ > Decimal()) {
        // Form 7 is exempt from the limit. Unlike the cash payment, this one asks for a customer
        // whatever number the account already has; choosing none keeps the current one.
        if (tipo != QLatin1String("7") && PasaLímite()) {
            if (!PreguntarLímite()) return;
            const QString c = pagos::ElegirCliente(QStringLiteral("2"));
            if (c != QLatin1String("0")) {
                cliente_ = c;
                clientePendiente_ = c;
            }
            resolución = resoluciónElectrónica_;
        }
        // The excess over the debt is not recorded: 60000 typed with a change of 10000 sends 50000
        // both as applied and as paid. The result begins with the total here, and not with the
        // change as in PagoEfectivo.
        const Decimal aplicado = efectivo_ - cambio;
        if (!Pagar(tipo == QLatin1String("7") ? 1 : 0, aplicado, aplicado, tipo.toLongLong(), resolución)) return;
        resultado_ = totalCaja + u'|' + textoCambio;
    }
    PasoImpresión(true);
    Cerrar();
}

// Expects cash above 0 and below the debt, which OtrosPagos has checked. The questions come before
// the panel is changed, so declining the limit leaves nothing to restore.
void CerrarCuenta4::PagoPartido(const QString& tipo, long long resolución) {
    const auto nombre =
        pagos::Fila(QStringLiteral("SELECT NombreCuenta FROM TablaCuentas WHERE IdCuenta = ?"), {tipo.toLongLong()});
    const QString forma = nombre && !nombre->value(0).trimmed().isEmpty() ? nombre->value(0).trimmed().toUpper()
                                                                           : QStringLiteral("OTRA FORMA");
    auto sinCliente = [&] { return cliente_.toLongLong() == 0 || cliente_ == QLatin1String("2"); };
    if ((tipo == QLatin1String("7") || tipo == QLatin1String("11")) && sinCliente()) {
        // Courtesies and vouchers name a customer; it is written with the payment.
        cliente_ = pagos::ElegirCliente(QStringLiteral("0"));
        if (cliente_.toLongLong() > 0) clientePendiente_ = cliente_;
    }
    if (tipo != QLatin1String("7") && PasaLímite()) {
        if (!PreguntarLímite()) return;
        const QString c = pagos::ElegirCliente(QStringLiteral("2"));
        if (c != QLatin1String("0")) {
            cliente_ = c;
            clientePendiente_ = c;
        }
        resolución = resoluciónElectrónica_;
    }
    // The panel shows both means and no change while the payment is written.
    otraForma_ = debe_ - efectivo_;
    // With 80000 owed and 30000 in cash, otraForma_ is now 50000, and the paid label will show the
    // 80000 that they make together.
    QLabel* rótulo = lblRótulo_[1];
    rótulo->setText(QStringLiteral("EFECTIVO + ") + forma);
    // The two names in the caption's own width: the type made smaller when needed.
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setBold(true);
    qreal puntos = 10;
    // Shrinks from 10 points by halves until the text fits the label less 2 pixels, and stops at 6
    // however long the name is. The size found is then written into the style sheet, so that the
    // label is drawn as it was measured.
    for (letra.setPointSizeF(puntos);
         puntos > 6 && QFontMetricsF(letra).horizontalAdvance(rótulo->text()) > rótulo->width() - 2;
         letra.setPointSizeF(puntos -= 0.5)) {
    }
    rótulo->setStyleSheet(QStringLiteral("color: #DDE6EE; font: bold %1pt 'Liberation Sans';").arg(puntos));
    Refrescar();
    // The whole debt is passed as one amount on the account set in VariablesVendora, and the list
    // says how much of it came by the other form. The cash part is the difference, 30000 in the
    // same example.
    if (!Pagar(0, debe_, debe_, comun::VariablesVendora().IdCuenta.toLongLong(), resolución,
               {{tipo.toLongLong(), otraForma_}})) {
        // Refused: the cash typed stays, the other form is chosen again.
        otraForma_ = Decimal();
        // Undoes both the text and the size of the caption, because otraForma_ is 0 again and the
        // panel shows cash alone.
        lblRótulo_[1]->setText(QStringLiteral("EFECTIVO"));
        lblRótulo_[1]->setStyleSheet(QStringLiteral("color: #DDE6EE; font: bold 10pt 'Liberation Sans';"));
        Refrescar();
        return;
    }
    // The two forms add up to the debt exactly, so the result is built from zeros.
    resultado_ = Decimal().Texto() + u'|' + QStringLiteral("DEV  ") + pagos::PesosDecimal(Decimal());
    PasoImpresión(true);
    Cerrar();
}

// Registers a deposit through RegistrarAbonoCuenta and not through Pagar. The amount comes from
// efectivo_ whatever the form chosen, so something has to be typed or tapped first; the form
// decides which account receives it.
void CerrarCuenta4::Abono() {
    long long resolución = resolución_;
    QString tipo = SubAbonosFactura::Abrir();
    if (tipo == QLatin1String("-2")) {
        plataforma::MsgBox(QStringLiteral("Se canceló el pago de cuenta"), plataforma::Crítico, QStringLiteral("Abonos"));
        return;
    }
    if (tipo == QLatin1String("-1")) {
        // A deposit is money received: credit is no form of it.
        plataforma::MsgBox(QStringLiteral("Un abono no puede ser a crédito"), plataforma::Información,
                           QStringLiteral("Abonos"));
        return;
    }
    if (tipo == QLatin1String("0")) tipo = comun::VariablesVendora().IdCuenta;
    if (!(efectivo_ > Decimal())) {
        plataforma::MsgBox(QStringLiteral("No selecciono ningún valode de pago"), plataforma::Información);
        return;
    }
    const Decimal cambio = Cambio();
    // The change is taken off, so 60000 with a change of 10000 is recorded as a deposit of 50000.
    // Without change the whole amount typed counts.
    const Decimal valor = cambio > Decimal() ? efectivo_ - cambio : efectivo_;
    // Filled only when passing the limit led to a customer being chosen here. Otherwise the
    // receipt's customer goes empty, while idCliente may still carry one chosen earlier.
    QString clienteRecibo;
    if (PasaLímite()) {
        if (!PreguntarLímite()) return;
        resolución = resoluciónElectrónica_;
        const QString c = pagos::ElegirCliente(QStringLiteral("2"));
        if (c != QLatin1String("0")) {
            cliente_ = c;
            clientePendiente_ = c;
            clienteRecibo = c;
        }
    }
    AbonoCuenta a;
    a.idFactura = idFactura_;
    a.idCliente = clientePendiente_;
    a.idClienteRecibo = clienteRecibo;
    a.idCuenta = tipo.toLongLong();
    a.valor = valor;
    a.idCierre = Globales().idCierre;
    a.idResolución = resolución;
    try {
        RegistrarAbonoCuenta(a);
    } catch (const plataforma::ErrorBaseDatos& e) {
        pagos::MostrarError(e.Mensaje(), QStringLiteral("Abonos"));
        return;
    }
    // Reached only once the deposit is written; a failure returns above with the customer still
    // pending.
    clientePendiente_.clear();
    resultado_ = QStringLiteral("0");
    PasoImpresión(false);
    Cerrar();
}

// Writes the customer to the account right away, unlike the payments, which keep the choice in
// clientePendiente_ until a write succeeds. Choosing none, or one that Contactos does not hold,
// changes nothing.
void CerrarCuenta4::AgregarCliente() {
    const QString c = pagos::ElegirCliente(QStringLiteral("0"));
    if (c == QLatin1String("0")) return;
    const auto r = pagos::Fila(QStringLiteral("SELECT Dirección, Teléfono1, SwReportar FROM Contactos WHERE IdContacto = ?"),
                               {c.toLongLong()});
    if (!r) return;
    // Sets the member and not a copy, so later operations on this screen use the electronic
    // resolution too.
    if (r->value(2).toInt() == 1) resolución_ = resoluciónElectrónica_;
    // The customer is set on the account now, on its own: nothing is paid here.
    // A numbered account (one with a deposit) is posted again under its new customer.
    try {
        plataforma::Conexión& cx = *comun::ConexiónCompartida();
        // The new customer and the new posting succeed or fail together. The condition on
        // SwRegistrar keeps a registered invoice as it is; no row is then updated and nothing is
        // posted again.
        plataforma::EnTransacción(cx, [&] {
            if (cx.Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = ?, DirecciónCliente = ?, TeléfonoCliente = ? "
                                           "WHERE IdFactura = ? AND SwRegistrar = 0"),
                            {c.toLongLong(), r->value(0), r->value(1), idFactura_.toLongLong()}) > 0)
                RecontabilizarFacturaYAbonosPuntoVenta(cx, idFactura_.toLongLong());
        });
        // An error in the transaction skips this line, so the screen keeps its previous customer.
        cliente_ = c;
    } catch (const plataforma::ErrorBaseDatos& e) {
        pagos::MostrarError(e.Mensaje());
    }
}
