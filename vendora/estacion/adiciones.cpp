/*
 * Asks for the add-ons of one dish and turns the choices into a line of text plus a list of
 * component ids. Adiciones builds a new dialog, Preparar fills its panels from the database, and
 * Grabar or Operación sets the answer and closes. The picks are kept as ready text in término_,
 * opcional_ and lista_, while the fixed components are read from their check boxes only on saving.
 * An index given to ElegirOpcional, ElegirLista or MarcarFijo counts the controls Preparar created
 * last.
 */
#include "vendora/estacion/adiciones.h"

#include "baseria/formularios/llenar_formularios.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"
#include "vendora/estacion/comun_estacion.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace vendora {

using baseria::PxX;
using baseria::PxY;
using baseria::UbicarTwips;

// Splits at the last "¦", because the ids behind it are joined with "|" while a typed note may
// hold a "¦" of its own. "A¦B ¦12|15" gives the text "A¦B " and the components "12|15"; without a
// "¦" the whole answer is text.
ResultadoAdiciones PartirAdiciones(const QString& respuesta) {
    const int i = respuesta.lastIndexOf(QChar(0x00A6));
    if (i < 0) return {respuesta, QString()};
    return {respuesta.left(i), respuesta.mid(i + 1)};
}

namespace {
// The position is the number of the doneness button. Preparar picks position 1 and the text
// "TERMINO MEDIO" separately, so a change of order here has to be made there too.
const char* const kTérminos[] = {"AZUL", "MEDIO", "3/4", "ASADO"};
// The parameters are SwOpcional, SwLista and the dish, in that order: 1, 1 reads the list options
// and 1, 0 the optional components. The order by Id matters, since Preparar selects the first row.
const QString kConsulta = QStringLiteral(
    "SELECT IdProducto, NombreProducto, SwMarcarxDefecto FROM ProductosDetalleConsulta WHERE Tipo = 0 AND SwOcultar = 0 "
    "AND SwOpcional = ? AND SwLista = ? AND IdProductoDetalle = ? ORDER BY Id");
// Fixed components come whatever their SwLista; the third column decides whether the box starts
// ticked.
const QString kConsultaFijos = QStringLiteral(
    "SELECT IdProducto, NombreProducto, SwMarcarxDefecto FROM ProductosDetalleConsulta WHERE Tipo = 0 AND SwOcultar = 0 "
    "AND SwOpcional = 0 AND IdProductoDetalle = ? ORDER BY Id");

QFont FuenteAdiciones(int puntos, bool negrita) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(puntos);
    f.setBold(negrita);
    return f;
}
}  // namespace

SubAdiciones::SubAdiciones(QWidget* padre)
    : DiálogoTáctil(QStringLiteral("ADICIONES DEL PLATO"), 10425, 10125, QStringLiteral("Salir sin grabar"), padre) {
    struct Panel {
        int índice;
        const char* título;
        int x, y, ancho, alto;
    };
    // Panels 0 and 3 take the same place, as a dish shows either the doneness or its list options.
    // The first field, not the position in this array, is the index into fondo_ and título_.
    const Panel paneles[] = {{0, "TÉRMINO DE PREPARACIÓN", 300, 560, 4700, 4200},
                             {3, "Opcionales ", 300, 560, 4700, 4200},
                             {1, "COMPONENTES DEL PLATO", 5250, 560, 4900, 4200},
                             {2, "OPCIONALES", 300, 4900, 9850, 3300}};
    for (const Panel& p : paneles) {
        fondo_[p.índice] = new QWidget(this);
        fondo_[p.índice]->setObjectName(QStringLiteral("PtrFondo%1").arg(p.índice));
        // The rule names the panel by its object name, so the border and ground do not spread to
        // the controls inside it.
        fondo_[p.índice]->setStyleSheet(QStringLiteral("#PtrFondo%1 { background: #F2F2F2; border: 1px solid #C0C0C0; }")
                                            .arg(p.índice));
        UbicarTwips(fondo_[p.índice], p.x, p.y, p.ancho, p.alto);
        título_[p.índice] = new QLabel(QString::fromUtf8(p.título), fondo_[p.índice]);
        título_[p.índice]->setFont(FuenteAdiciones(12, true));
        título_[p.índice]->setStyleSheet(QStringLiteral("color: #1F4E99; background: transparent; border: none;"));
        título_[p.índice]->setGeometry(PxX(120), PxY(60), PxX(p.ancho - 240), PxY(360));
        fondo_[p.índice]->hide();
    }
    for (int i = 0; i < 4; ++i) {
        auto* b = BotónTáctil(fondo_[0], QString::fromUtf8(kTérminos[i]), 0x00C07000, 0x00FFFFFF, 14);
        b->setObjectName(QStringLiteral("Cmdpreparación%1").arg(i));
        // Two columns by two rows: button 3 stands at 200 + 2250 = 2450 across and 600 + 1700 =
        // 2300 down.
        b->setGeometry(PxX(200 + (i % 2) * 2250), PxY(600 + (i / 2) * 1700), PxX(2050), PxY(1500));
        connect(b, &telarin::Boton2014::Click, this, [this, i] { Preparación(i); });
        términos_.push_back(b);
    }
    lblNota_ = new QLabel(QStringLiteral("Nota"), this);
    lblNota_->setFont(FuenteAdiciones(12, true));
    nota_ = new QLineEdit(this);
    nota_->setObjectName(QStringLiteral("Txt"));
    nota_->setFont(FuenteAdiciones(14, false));
    nota_->setMaxLength(200);
    grabar_ = BotónTáctil(this, QStringLiteral("Grabar"), 0x00C07000, 0x00FFFFFF, 16);
    grabar_->setObjectName(QStringLiteral("Cmd"));
    connect(grabar_, &telarin::Boton2014::Click, this, [this] { Grabar(); });
    // Enter in the note saves, as "Grabar" does.
    connect(nota_, &QLineEdit::returnPressed, this, [this] { Grabar(); });
    Distribuir(false);
}

// With panels the note starts at 8350, below the lowest panel, which ends at 4900 + 3300 = 8200.
// Alone it starts at 560 and ends at 560 + 400 + 700 = 1660, inside the small window of 1950.
void SubAdiciones::Distribuir(bool soloNota) {
    const double y = soloNota ? 560 : 8350;
    FijarTamañoTwips(10425, soloNota ? 1950 : 10125);
    UbicarTwips(lblNota_, 300, y, 1000, 400);
    UbicarTwips(nota_, 300, y + 400, 7300, 700);
    UbicarTwips(grabar_, 7800, y, 2350, 1100);
    baseria::OrganizarSubFormulario(*this);
}

ResultadoAdiciones SubAdiciones::Adiciones(long long idProducto, const QString& idMesa) {
    SubAdiciones f;
    f.Preparar(idProducto, idMesa);
    const QString texto = f.Mostrar();
    // An empty text means the dialog was left without saving: Grabar puts a space before the note,
    // so even a dish saved with no choice at all answers " ".
    return {texto, texto.isEmpty() ? QString() : f.Componentes(), texto.isEmpty()};
}

// Answers from the dialog's own flag, because Qt reports a child as not visible until its window
// is shown. The index must be 0 to 3; it is not checked.
bool SubAdiciones::PanelVisible(int índice) const { return panelVisible_[índice]; }

// chk_ and idsFijos_ are emptied together, as position i in one belongs to position i in the
// other. Panel 0 has nothing to clear: its four buttons last as long as the dialog.
void SubAdiciones::LimpiarPanel(int índice) {
    auto limpiar = [](auto& v) {
        for (auto* w : v) delete w;
        v.clear();
    };
    if (índice == 1) {
        limpiar(chk_);
        idsFijos_.clear();
    }
    if (índice == 2) limpiar(opt_);
    if (índice == 3) limpiar(opt2_);
}

void SubAdiciones::Preparar(long long idProducto, const QString& idMesa) {
    idProducto_ = idProducto;
    idMesa_ = idMesa;
    resultado_.clear();
    componentes_.clear();
    término_.clear();
    lista_.clear();
    opcional_.clear();
    nota_->clear();
    for (int i = 1; i <= 3; ++i) LimpiarPanel(i);
    auto mostrar = [this](int i, bool v) {
        panelVisible_[i] = v;
        fondo_[i]->setVisible(v);
    };
    auto c = comun::ConexiónCompartida();
    try {
        plataforma::Registros p =
            c->Consultar(QStringLiteral("SELECT SwTerminoCarne FROM Productos WHERE IdProducto = ?"), {idProducto});
        // A dish not found or with a null mark counts as one without doneness, and so gets its
        // list options read instead.
        const bool término = !p.Fin() && !p.Campo(0).EsNulo() && p.Campo(0).Entero() == 1;
        mostrar(0, término);
        if (término) término_ = QStringLiteral("TERMINO MEDIO");
        MarcarTérmino(término ? 1 : -1);
        mostrar(3, false);
        if (!término) {
            plataforma::Registros r = c->Consultar(kConsulta, {1, 1, idProducto});
            auto* grupo = new QButtonGroup(fondo_[3]);
            for (int i = 0; !r.Fin(); r.MoverSiguiente(), ++i) {
                auto* o = new QRadioButton(r.Campo(1).Texto(), fondo_[3]);
                o->setFont(FuenteAdiciones(13, true));
                o->setGeometry(PxX(200), PxY(500 + i * 480), PxX(4300), PxY(440));
                grupo->addButton(o);
                connect(o, &QRadioButton::clicked, this, [this, i] { ElegirLista(i); });
                o->show();
                opt2_.push_back(o);
            }
            if (!opt2_.empty()) {
                mostrar(3, true);
                // setChecked does not emit clicked, so the first option has to be passed to
                // ElegirLista by hand; otherwise it would look chosen while lista_ stayed empty.
                opt2_[0]->setChecked(true);
                ElegirLista(0);
            }
        }
        plataforma::Registros f = c->Consultar(kConsultaFijos, {idProducto});
        for (int i = 0; !f.Fin(); f.MoverSiguiente(), ++i) {
            auto* k = new telarin::CheckBox(fondo_[1]);
            k->setCaption(f.Campo(1).Texto());
            k->setFont(FuenteAdiciones(12, true));
            k->setGeometry(PxX(200), PxY(500 + i * 480), PxX(4500), PxY(440));
            k->setValue(!f.Campo(2).EsNulo() && f.Campo(2).Entero() == 1 ? 1 : 0);
            k->show();
            chk_.push_back(k);
            idsFijos_.push_back(f.Campo(0).TextoInvariante());
        }
        mostrar(1, !chk_.empty());
        plataforma::Registros o = c->Consultar(kConsulta, {1, 0, idProducto});
        auto* grupo = new QButtonGroup(fondo_[2]);
        for (int i = 0; !o.Fin(); o.MoverSiguiente(), ++i) {
            auto* b = new QRadioButton(o.Campo(1).Texto(), fondo_[2]);
            b->setFont(FuenteAdiciones(13, true));
            // Five options to a column: option 7 goes to column 1, row 2, at 200 + 4800 = 5000
            // across and 500 + 2 * 520 = 1540 down.
            b->setGeometry(PxX(200 + (i / 5) * 4800), PxY(500 + (i % 5) * 520), PxX(4500), PxY(460));
            grupo->addButton(b);
            connect(b, &QRadioButton::clicked, this, [this, i] { ElegirOpcional(i); });
            b->show();
            opt_.push_back(b);
        }
        mostrar(2, !opt_.empty());
        if (!opt_.empty()) {
            opt_[0]->setChecked(true);
            ElegirOpcional(0);
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
    // Outside the try, so the window is also laid out after a failed read, with whatever panels
    // are marked visible by then.
    Distribuir(SoloNota());
    nota_->setFocus();
}

void SubAdiciones::Preparación(int índice) {
    if (índice < 0 || índice >= 4) return;
    término_ = QStringLiteral("TERMINO ") + QString::fromUtf8(kTérminos[índice]);
    MarcarTérmino(índice);
}

// The doneness chosen stands out in a darker face.
void SubAdiciones::MarcarTérmino(int índice) {
    // An index that matches no button, such as -1, leaves all of them in the plain face. The hover
    // colour is set too, or the mark would vanish under the pointer.
    for (int i = 0; i < int(términos_.size()); ++i) {
        const lustrin::ColorOle c = i == índice ? 0x00603000 : 0x00C07000;
        términos_[std::size_t(i)]->setBackColor(c);
        términos_[std::size_t(i)]->setBackOver(c);
    }
}

// Serves both the click and calls from code, hence the setChecked. An index outside the list
// changes nothing.
void SubAdiciones::ElegirOpcional(int índice) {
    if (índice < 0 || índice >= int(opt_.size())) return;
    opt_[std::size_t(índice)]->setChecked(true);
    opcional_ = QStringLiteral("- ") + opt_[std::size_t(índice)]->text();
}

void SubAdiciones::ElegirLista(int índice) {
    if (índice < 0 || índice >= int(opt2_.size())) return;
    opt2_[std::size_t(índice)]->setChecked(true);
    lista_ = QStringLiteral("- ") + opt2_[std::size_t(índice)]->text();
}

void SubAdiciones::MarcarFijo(int índice, bool marcado) {
    if (índice >= 0 && índice < int(chk_.size())) chk_[std::size_t(índice)]->setValue(marcado ? 1 : 0);
}

void SubAdiciones::FijarNota(const QString& nota) { nota_->setText(nota); }

void SubAdiciones::Grabar() {
    QStringList nombres, ids;
    for (std::size_t i = 0; i < chk_.size(); ++i)
        if (chk_[i]->Value() == 1) {
            nombres << chk_[i]->Caption();
            ids << idsFijos_[i];
        }
    QString r = término_;
    // Empty parts are skipped so that no stray separator appears. Doneness MEDIO with the fixed
    // components ARROZ (12) and PAPA (15) and no note gives "TERMINO MEDIO - ARROZ,PAPA " and the
    // ids "12|15".
    for (const QString& parte : {opcional_, lista_, nombres.join(u',')}) {
        if (parte.isEmpty()) continue;
        r = r.isEmpty() ? parte : r + QStringLiteral(" - ") + parte;
    }
    r += u' ' + nota_->text();
    resultado_ = r;
    componentes_ = ids.join(u'|');
    Cerrar();
}

// Leaves without saving whatever the index: both answers are emptied before closing, which
// Adiciones reports as cancelled.
void SubAdiciones::Operación(int) {
    resultado_.clear();
    componentes_.clear();
    Cerrar();
}

void SubAdiciones::Tecla(int código) {
    if (código == 27) Operación(0);
}

}  // namespace vendora
