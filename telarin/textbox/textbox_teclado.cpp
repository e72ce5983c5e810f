// TextBox: typing, validation and change tracking.
#include "telarin/textbox/textbox.h"

#include "comun/funciones_standar.h"
#include "lustrin/entrada.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/formato/catalogo.h"
#include "telarin/formato/fechas.h"
#include "telarin/formato/numeros.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/textbox/textbox_funciones.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace telarin {

using plataforma::Valor;

namespace {
bool EsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// The numbers of a time text "h:m[:s]": hours before the first ":", minutes
// between it and the second; each must be a whole number.
bool HoraVálida(const QString& texto) {
    if (!texto.contains(u':')) return false;
    const QStringList partes = texto.split(u':');
    bool bienH = false, bienM = false;
    const int horas = partes.at(0).trimmed().toInt(&bienH);
    const int minutos = partes.at(1).trimmed().toInt(&bienM);
    return bienH && bienM && horas >= 0 && horas <= 23 && minutos >= 0 && minutos <= 59;
}

bool EsTextoVacío(const Valor& v) { return v.EsVacío() || (v.tipo() == Valor::Tipo::Texto && v.Texto().isEmpty()); }

// What a number box says of a text with a letter: what it takes instead.
QString MensajeLetraEnNúmero(const QString& intento, int formato) {
    const QString marca = Sesión().SeparadorDecimal;
    const QString admitido = formato == 17 || marca.isEmpty()
                                 ? QStringLiteral("solo cifras")
                                 : QStringLiteral("solo cifras y '%1' como separador decimal").arg(marca);
    return QStringLiteral("El valor '%1' no es un número: escriba %2.").arg(intento, admitido);
}
}  // namespace

void TextBox::MoverSiguiente() { lustrin::MoverFoco(this, true); }

void TextBox::RechazarImporte(const QString& texto) {
    // A sign or a mark alone is no number yet: the box keeps its value quietly.
    QString cifras = texto;
    cifras.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (!cifras.isEmpty()) {
        const QString decimal = QString(plataforma::SeparadorDecimal()), miles = QString(plataforma::SeparadorMiles());
        const QString ejemplo = QStringLiteral("1") + miles + QStringLiteral("234") + decimal + QStringLiteral("5");
        plataforma::MsgBox(QStringLiteral("El valor '%1' no se puede leer como un número: el separador decimal es '%2' y el de "
                                          "miles '%3', que va solo entre grupos de tres cifras (por ejemplo %4).")
                               .arg(texto.trimmed(), decimal, miles, ejemplo),
                           plataforma::Exclamación, QStringLiteral("Valor no válido"));
    }
    // What the box held before stays, and shows again.
    if (swEditorGrid_ == 0) MostrarTexto(TextoFormateado(valorTexto_));
    else MostrarTexto(valorTexto_.EsNulo() ? QString() : valorTexto_.Texto());
}

// The rule every typed or pasted character goes through (upper case, then the
// characters a numeric code admits). False drops the character.
bool TextBox::CarácterAceptado(QChar& c, const QString& textoActual) {
    if (Sesión().SWMayúsculas == 1 && !desctivarMayusculas_) c = c.toUpper();
    if (formatoTexto_ >= 1 && formatoTexto_ <= 17) {
        // Each mark stays the one typed: the workstation's decimal mark once,
        // its grouping mark between the digits; the text is read as a whole
        // when it is confirmed (LeerNúmeroTecleado), so "1.500" where the
        // decimal mark is "," is fifteen hundred, never 1.5.
        const QString& miles = Sesión().SeparadorMiles;
        if (formatoTexto_ < 17 && miles.size() == 1 && c == miles[0]) return true;
        if (c == u'.' || c == u',') {
            const QString r = ValidarSeparadorDecimal(textoActual);
            const int código = r.toInt();
            if (r.isEmpty() || código <= 0 || c != QChar(código)) return false;
        }
        return caracteresPermitidos_.contains(c);
    }
    return true;
}

bool TextBox::TeclaTexto(QKeyEvent* e) {
    const int tecla = e->key();
    const QString texto = txtText_->Texto();
    // Keys that leave or empty the field.
    if (tecla == Qt::Key_Delete && swNumérico_ == 1 && !Locked() &&
        BorraTodoElTexto(texto, txtText_->TextoSeleccionado(), txtText_->InicioSelección()) == 1) {
        MostrarTexto(QStringLiteral("0"));
        txtText_->SeleccionarTodo();
        swEscritura_ = true;
        return true;
    }
    if (swDesactivarTab_ != 0) {
        const int inicio = txtText_->InicioSelección();
        if (tecla == Qt::Key_Right && inicio == texto.size()) {
            MovimientoTexto(QStringLiteral("39"), true, false);
            return true;
        }
        if (tecla == Qt::Key_Up) {
            MovimientoTexto(QStringLiteral("38"), false, false);
            return true;
        }
        if (tecla == Qt::Key_Down) {
            MovimientoTexto(QStringLiteral("40"), false, false);
            return true;
        }
        if (EsEnter(e) && !multiLine_) {
            MovimientoTexto(QStringLiteral("13"), false, true);
            return true;
        }
        if (tecla == Qt::Key_Left && inicio == 0) {
            MovimientoTexto(QStringLiteral("37"), false, false);
            return true;
        }
    }
    // Characters.
    if (EsEnter(e)) {
        if (multiLine_) return false;
        MoverSiguiente();
        return true;
    }
    const bool bloqueado = Locked();
    if (tecla == Qt::Key_Backspace) {
        if (apariencia_ == ComboBox && !bloqueado) {
            const QString seleccionado = txtText_->TextoSeleccionado();
            if (seleccionado == texto) {
                AbrirLista(QString());
                return false;
            }
            AbrirLista(BorrarEnCursor(texto, seleccionado, txtText_->InicioSelección()));
            return true;
        }
        if (swNumérico_ == 1 &&
            BorraTodoElTexto(texto, txtText_->TextoSeleccionado(), txtText_->InicioSelección()) == 1) {
            MostrarTexto(QStringLiteral("0"));
            txtText_->SeleccionarTodo();
            swEscritura_ = true;
            return true;
        }
        swEscritura_ = true;
        return false;
    }
    const QString t = e->text();
    if (t.isEmpty() || !t.at(0).isPrint() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    QChar c = t.at(0);
    if (Sesión().SWMayúsculas == 1 && !desctivarMayusculas_) c = c.toUpper();
    if (formatoTexto_ == 0) {
        if (apariencia_ == ComboBox && !bloqueado) {
            AbrirLista(QString(c));
            return true;
        }
        swEscritura_ = true;
        if (c != t.at(0)) {
            InsertarCarácter(c);
            return true;
        }
        return false;
    }
    if (formatoTexto_ <= 17) {
        QChar aceptado = t.at(0);
        if (!CarácterAceptado(aceptado, texto)) {
            // A letter in a number is a slip that would change the amount without
            // a word ("1o0000" read as 10000): it is refused aloud and the box
            // goes back to what it held.
            if (t.at(0).isLetter() && !bloqueado) {
                QString intento = texto;
                const int inicio = txtText_->InicioSelección();
                intento.remove(inicio, txtText_->TextoSeleccionado().size());
                intento.insert(std::clamp(inicio, 0, int(intento.size())), t.at(0));
                plataforma::MsgBox(MensajeLetraEnNúmero(intento, formatoTexto_), plataforma::Crítico,
                                   QStringLiteral("Orbelia"));
                // Back to the value the box had before this typing, selected so
                // that the next keys write it anew.
                MostrarTexto(TextoEdición());
                txtText_->SeleccionarTodo();
                swEscritura_ = false;
            }
            return true;
        }
        if (bloqueado) return false;
        if (InsertarCarácter(aceptado)) swEscritura_ = true;
        return true;
    }
    // Codes above 17 take their values from the masked field or the calendar:
    // the character goes in unfiltered and is not a value. The address box is
    // typed here: the change of its text counts as typing (see the text field's
    // change in the constructor).
    if (c != t.at(0) && !bloqueado) {
        InsertarCarácter(c);
        return true;
    }
    return false;
}

bool TextBox::InsertarCarácter(QChar c) {
    const int máximo = txtText_->LargoMáximo();
    if (máximo > 0 && txtText_->Texto().size() - txtText_->TextoSeleccionado().size() >= máximo) return false;
    txtText_->insertPlainText(QString(c));
    return true;
}

// Pasted text read as a number in the workstation's notation: currency signs,
// blanks, the grouping mark and a percent sign are dropped; what is left must be
// an optional "-", digits and at most one decimal mark. Nothing when it is not.
static std::optional<QString> NúmeroPegado(const QString& texto, const QString& marca, const QString& miles) {
    QString r;
    for (QChar c : texto) {
        if (c.isSpace() || c.category() == QChar::Symbol_Currency || c == u'%') continue;
        if (!miles.isEmpty() && c == miles.at(0)) continue;
        r += c;
    }
    const QString patrón = QStringLiteral("^-?[0-9]*(?:%1[0-9]*)?$")
                               .arg(marca.isEmpty() ? QStringLiteral("(?!)") : QRegularExpression::escape(marca));
    static const QRegularExpression kDígito(QStringLiteral("[0-9]"));
    if (!QRegularExpression(patrón).match(r).hasMatch() || !r.contains(kDígito)) return std::nullopt;
    return r;
}

QString TextBox::FiltrarPegado(const QString& texto) {
    // A lookup field takes its values from its list only.
    if (apariencia_ == ComboBox) return QString();
    QString r;
    QString actual = txtText_->Texto();
    const int inicio = txtText_->InicioSelección();
    actual.remove(inicio, txtText_->TextoSeleccionado().size());
    if (formatoTexto_ >= 1 && formatoTexto_ < 17) {
        // A number or an amount is pasted whole or not at all; the result in the
        // box must still be one number.
        const auto número = NúmeroPegado(texto, Sesión().SeparadorDecimal, Sesión().SeparadorMiles);
        const auto resultado =
            número ? NúmeroPegado(QString(actual).insert(inicio, *número), Sesión().SeparadorDecimal, QString())
                   : std::nullopt;
        if (!resultado) {
            plataforma::MsgBox(QStringLiteral("Número Incorrecto"), plataforma::Crítico, QStringLiteral("Orbelia"));
            return QString();
        }
        return *número;
    }
    for (QChar c : texto) {
        if ((c == u'\n' || c == u'\r') && !multiLine_) continue;
        if (c == u'\r') continue;
        if (c != u'\n' && !c.isPrint()) continue;
        if (formatoTexto_ >= 1 && formatoTexto_ <= 17) {
            if (!CarácterAceptado(c, actual + r)) continue;
        } else if (Sesión().SWMayúsculas == 1 && !desctivarMayusculas_) {
            c = c.toUpper();
        }
        r += c;
    }
    return r;
}

void TextBox::MovimientoTexto(const QString& tecla, bool esperarAntes, bool esperarDespués) {
    ConfirmarTexto();
    if (esperarAntes) QCoreApplication::processEvents();
    emit TeclasMovimiento(tecla);
    if (esperarDespués) QCoreApplication::processEvents();
}

bool TextBox::TeclaMáscara(QKeyEvent* e) {
    const int tecla = e->key();
    if (swDesactivarTab_ != 0) {
        const int inicio = maskText_->hasSelectedText() ? maskText_->selectionStart() : maskText_->cursorPosition();
        QString código;
        if (tecla == Qt::Key_Right && inicio >= maskText_->displayText().size()) código = QStringLiteral("39");
        else if (tecla == Qt::Key_Up) código = QStringLiteral("38");
        else if (tecla == Qt::Key_Down) código = QStringLiteral("40");
        else if (EsEnter(e)) código = QStringLiteral("13");
        else if (tecla == Qt::Key_Left && inicio == 0) código = QStringLiteral("37");
        if (!código.isEmpty()) {
            MovimientoMáscara(código);
            return true;
        }
        return false;
    }
    if (EsEnter(e)) {
        MoverSiguiente();
        return true;
    }
    return false;
}

void TextBox::MovimientoMáscara(const QString& tecla) {
    ConfirmarMáscara();
    QCoreApplication::processEvents();
    emit TeclasMovimiento(tecla);
}

void TextBox::ConfirmarTexto() {
    if (confirmando_) return;
    confirmando_ = true;
    if (swEscritura_ && (apariencia_ == Texto || apariencia_ == ComboBox)) {
        const QString texto = txtText_->Texto();
        if (formatoTexto_ >= 11 && formatoTexto_ <= 14) {
            if (texto == QLatin1String("0")) {
                valorTexto_ = Valor(0);
            } else if (texto.trimmed().isEmpty()) {
                valorTexto_ = Valor(QString());
            } else if (const auto n = plataforma::LeerNúmeroTecleado(
                           comun::ConvertirCaracter(texto, QStringLiteral("%"), QStringLiteral("0")))) {
                valorTexto_ = Valor(*n / plataforma::Decimal(100));
            } else {
                RechazarImporte(texto);
            }
        } else if (formatoTexto_ >= 1 && formatoTexto_ <= 16 && !texto.trimmed().isEmpty()) {
            // A typed amount means what it says in the workstation's notation; it
            // is kept with the decimal mark only, as every reader of the box takes it.
            if (const auto n = plataforma::LeerNúmeroTecleado(texto)) valorTexto_ = Valor(plataforma::TextoTecleable(*n));
            else RechazarImporte(texto);
        } else {
            valorTexto_ = Valor(texto);
        }
    }
    if (swEditorGrid_ == 0) {
        if (apariencia_ != ComboBox) MostrarTexto(TextoFormateado(valorTexto_));
        campoSeleccionado_ = false;
        AplicarColores();
    }
    swEditorGrid_ = 0;
    swEscritura_ = false;
    confirmando_ = false;
}

void TextBox::ConfirmarMáscara() {
    if (TipoMáscara() != 1 || !maskText_) return;
    QString texto = maskText_->displayText();
    // A masked field left with every position unfilled was emptied.
    QString sinMarcas = texto;
    sinMarcas.remove(QRegularExpression(QStringLiteral("[_/: ]")));
    if (sinMarcas.isEmpty()) texto.clear();
    // A date outside the accepted range is refused as the box is left, and the
    // box goes back to the date it held.
    if (!texto.isEmpty() && EsFormatoFecha(formatoTexto_)) {
        // Read leniently too, so that a year such as 0001, which the date
        // reader leaves unread, is refused here rather than stored as another.
        const auto fecha = FechaDeValor(Valor(texto));
        const QDate día = fecha ? fecha->date() : Valor(texto).Fecha();
        if (día.isValid() && !FechaAdmitida(día)) {
            plataforma::MsgBox(MensajeFechaNoAdmitida(), plataforma::Crítico, QStringLiteral("Orbelia"));
            MostrarTexto(TextoFormateado(valorTexto_));
            txtText_->raise();
            swEditorGrid_ = 0;
            swEscritura_ = false;
            return;
        }
    }
    valorTexto_ = Valor(texto);
    MostrarTexto(TextoFormateado(valorTexto_));
    txtText_->raise();
    swEditorGrid_ = 0;
    swEscritura_ = false;
}

short TextBox::ValidarCambios() const {
    const QString inicial = valorInicial_.EsNulo() ? QString() : valorInicial_.Texto();
    return valorTexto_.Texto() != inicial ? 1 : 0;
}

unsigned char TextBox::CambioValorInicial() {
    unsigned char resultado = 0;
    const bool vacío = EsTextoVacío(valorTexto_) || valorTexto_.EsNulo();
    const bool inicialVacío = valorInicial_.EsNulo() || EsTextoVacío(valorInicial_);
    QString error;
    if (!vacío && valorInicial_.EsNulo()) {
        resultado = 1;
    } else if (vacío) {
        // A box the user emptied is a change (it saves as empty or NULL),
        // unless it was loaded empty or NULL.
        resultado = (!inicialVacío && !nuloCargado_) ? 1 : 0;
    } else if (TipoMáscara() == 1 && EsFormatoFecha(formatoTexto_)) {
        const auto fecha = FechaDeValor(valorTexto_);
        if (!fecha) error = QStringLiteral("Fecha Incorrecta");
        else if (!FechaAdmitida(fecha->date())) error = MensajeFechaNoAdmitida();
        else resultado = ValoresIguales(valorTexto_, valorInicial_, formatoTexto_) ? 0 : 1;
    } else if (formatoTexto_ == 35) {
        const bool esHora = valorTexto_.tipo() == Valor::Tipo::Hora || valorTexto_.tipo() == Valor::Tipo::FechaHora;
        if (!esHora && !HoraVálida(valorTexto_.Texto())) error = QStringLiteral("Hora Incorrecta");
        else resultado = ValoresIguales(valorTexto_, valorInicial_, formatoTexto_) ? 0 : 1;
    } else {
        resultado = ValoresIguales(valorTexto_, valorInicial_, formatoTexto_) ? 0 : 1;
    }
    if (!error.isEmpty()) {
        valorTexto_ = valorInicial_;
        plataforma::MsgBox(error, plataforma::Crítico, QStringLiteral("Orbelia"));
        resultado = 0;
    }
    if (swCambioForzado_ == 1) resultado = 1;
    return resultado;
}

}  // namespace telarin
