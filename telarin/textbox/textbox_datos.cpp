// TextBox: loading, display and the value it writes.
#include "telarin/textbox/textbox.h"
#include "telarin/textbox/orden_lista.h"

#include "comun/bdatos_funciones.h"
#include "comun/funciones_standar.h"
#include "telarin/botones/checkbox.h"
#include "telarin/formato/fechas.h"
#include "telarin/formato/numeros.h"
#include "telarin/nucleo/regional.h"
#include "telarin/textbox/textbox_funciones.h"
#include "plataforma/decimal_fino.h"

#include <QLineEdit>
#include <exception>

namespace telarin {

using plataforma::Valor;

namespace {
// Accepts either word in any case, or an integer other than zero, so "-1" is true. Text that is
// not an integer leaves the flag false and reads as false, and so does an empty field.
bool LeerBooleano(const QString& t) {
    const QString s = t.trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("verdadero")) return true;
    bool número = false;
    const long long n = s.toLongLong(&número);
    return número && n != 0;
}

// Text made only of blanks counts as empty here, unlike a plain v.EsVacío(), so a box holding
// spaces is treated by the lookup and by DatosGrabar as holding nothing.
bool EsVacío(const Valor& v) { return v.EsVacío() || v.EsNulo() || v.Texto().trimmed().isEmpty(); }
}  // namespace

// Loads a value, swaps a NULL for the format's default, then shows it as the appearance asks. The
// value and its flags are set before any display step, so a lookup that throws still leaves the
// box holding the value it was given.
void TextBox::LlenarDatos(const Valor& textoAux, short maxLength, unsigned char swGrabar) {
    try {
        swEscritura_ = false;
        swCambioForzado_ = swGrabar;
        swNumérico_ = EsFormatoNumérico(formatoTexto_);
        const Valor v = ValorPorDefectoFormato(textoAux, formatoTexto_);
        // Read from textoAux because v has already lost the NULL. DatosGrabar needs it: a NULL
        // under code 3 loads as 0, and if that 0 is untouched it is written back as NULL rather
        // than as 0.
        nuloCargado_ = textoAux.EsNulo();
        valorInformado_ = valorTexto_ = valorInicial_ = v;
        // The caller's length applies only to format 0 without list validation; otherwise 0 is
        // passed.
        txtText_->FijarLargoMáximo(formatoTexto_ == 0 && validarLista_ == 0 ? maxLength : 0);
        switch (apariencia_) {
        case Texto: MostrarTexto(TextoFormateado(v)); break;
        case CheckBox: Casilla()->setValue(static_cast<int>(v.Entero())); break;
        case ComboBox:
        case 4: {
            swListaConfigurada_ = TextosNoVacíos(rowSource_, listField_);
            if (swListaConfigurada_ != 1) {
                MostrarTexto(v.Texto());
            } else if (!listaItems_.isEmpty()) {
                if (validarIndex_ == 1) {
                    // With validarIndex_ at 1 the stored value is a position counted from 0. For
                    // items "Alta|Baja|Media" and value 1 the box shows "Baja" and camposValores_
                    // becomes "1|Baja", the same "position|item" shape that the opened list
                    // answers.
                    const QString item = comun::Campo_MT(listaItems_, static_cast<int>(v.Entero()), QStringLiteral("|"));
                    MostrarTexto(item);
                    camposValores_ = v.Texto() + u'|' + item;
                } else {
                    MostrarTexto(v.Texto());
                }
            } else {
                // The first two names in listField_ are the key and the shown column. When they
                // differ, the value is a key whose text must be looked up; when they are the same,
                // the value is itself the text and no query is needed.
                const QString clave = comun::Campo_MT(listField_, 0, QStringLiteral(",")).trimmed();
                const QString mostrar = comun::Campo_MT(listField_, 1, QStringLiteral(",")).trimmed();
                if (clave.compare(mostrar, Qt::CaseInsensitive) != 0 && EsVacío(v)) {
                    // No key names no row: the lookup is not run (an empty text
                    // compared with a numeric key is an error on some engines).
                    camposValores_ = QStringLiteral("-1");
                    MostrarTexto(QString());
                } else if (clave.compare(mostrar, Qt::CaseInsensitive) != 0) {
                    camposValores_ = comun::BuscarCampos(listField_, rowSource_, clave + QStringLiteral(" = ?"), {v});
                    // LeerFilaLista gives "-1" when no row or no second field came back. The box
                    // then shows blank, while valorTexto_ keeps the key that was loaded.
                    const QString mostrado = LeerFilaLista(camposValores_, ColumnasListField(listField_), false).mostrado;
                    MostrarTexto(mostrado == QLatin1String("-1") ? QString() : mostrado);
                } else {
                    MostrarTexto(v.Texto());
                }
            }
            break;
        }
        default: break;
        }
    } catch (const std::exception&) {
        // A failing step ends the load; what was done stays done.
    }
}

// Unpacks a "|"-separated cell description and hands it to the overload below. Field 2 is not
// read, and a number that cannot be parsed becomes 0.
void TextBox::LlenarDatosGrid(const QString& propiedadesCampo) {
    const auto campo = [&](int i) { return comun::Campo_MT(propiedadesCampo, i, QStringLiteral("|")); };
    CeldaEditorGrid celda;
    celda.valor = campo(0);
    celda.mostrado = campo(1);
    celda.alineación = campo(3).toInt();
    celda.apariencia = campo(4).toInt();
    celda.formato = campo(5).toInt();
    celda.rowSource = campo(6);
    celda.listField = campo(7);
    celda.validarLista = campo(8).toInt();
    celda.bloqueado = LeerBooleano(campo(9));
    celda.filtroCombo = campo(10);
    LlenarDatosGrid(celda);
}

// Prepares the box as the editor of one cell. The list settings of the cell edited before are
// cleared first, since a cell that is not a combo does not set them again.
void TextBox::LlenarDatosGrid(const CeldaEditorGrid& celda) {
    apariencia_ = celda.apariencia;
    valorTexto_ = Valor(celda.valor);
    valorInformado_ = valorInicial_ = valorTexto_;
    nuloCargado_ = false;
    swListaConfigurada_ = 0;
    rowSource_.clear();
    listField_.clear();
    txtText_->setReadOnly(false);
    if (maskText_) maskText_->setReadOnly(false);
    camposValores_.clear();
    if (apariencia_ == ComboBox || apariencia_ == 4) {
        MostrarTexto(celda.mostrado);
        rowSource_ = celda.rowSource;
        listField_ = celda.listField;
        swListaConfigurada_ = TextosNoVacíos(rowSource_, listField_);
        validarLista_ = static_cast<unsigned char>(celda.validarLista);
        filtroCombo_ = celda.filtroCombo;
        // AbrirLista sends the condition values together with filtroCombo_. Values kept from an
        // earlier filter would be paired with this cell's condition, so they are dropped when the
        // filter changes.
        OlvidarValoresFiltroCombo(*this);
    } else {
        MostrarTexto(celda.valor);
    }
    const int alineación = celda.alineación;
    txtText_->FijarAlineación(alineación == Derecho  ? Qt::AlignRight
                              : alineación == Centro ? Qt::AlignHCenter
                                                     : Qt::AlignLeft);
    const bool bloqueado = celda.bloqueado;
    txtText_->setReadOnly(bloqueado);
    if (maskText_) maskText_->setReadOnly(bloqueado);
    casillaHabilitada_ = !bloqueado;
    if (chkCampo_) chkCampo_->setEnabled(!bloqueado);
    // A locked cell shows its display text under every appearance, replacing the raw value put in
    // by the branch above.
    if (bloqueado) MostrarTexto(celda.mostrado);
    // The format and its numeric flag must be in place before AplicarApariencia and
    // EntrarAlControl run, or those would work with the previous cell's format.
    formatoTexto_ = static_cast<short>(celda.formato);
    swNumérico_ = EsFormatoNumérico(formatoTexto_);
    AplicarApariencia();
    dentro_ = false;
    EntrarAlControl();
    if (bloqueado) txtText_->setFocus(Qt::OtherFocusReason);
    swEditorGrid_ = 1;
}

Valor TextBox::Text() const {
    if (apariencia_ == CheckBox) {
        // The leading "0" makes an empty value read as 0, and "1" becomes "01", which is still 1.
        const auto n = LeerNúmero(QStringLiteral("0") + valorTexto_.Texto());
        return Valor(n ? n->ADoble() : 0.0);
    }
    // The range reaches 17, one more than EsFormatoNumérico accepts. A NULL is returned as it is,
    // not turned into a number.
    if (formatoTexto_ >= 1 && formatoTexto_ <= 17) {
        if (valorTexto_.EsNulo()) return valorTexto_;
        return Valor(Convertir_Número(valorTexto_.Texto()));
    }
    return valorTexto_;
}

void TextBox::setText(const Valor& valor) {
    swCambioForzado_ = 1;
    valorTexto_ = valor;
    valorInicial_ = valorTexto_;
    // Without this reset, setting 0 on a box loaded from NULL would look like the untouched
    // default, and DatosGrabar would write NULL instead of 0.
    nuloCargado_ = false;
    switch (apariencia_) {
    case Texto: MostrarTexto(TextoFormateado(valor)); break;
    case CheckBox:
        // A tick box has no NULL state here: both the current and the initial value become 0
        // before the tick is set.
        if (valor.EsNulo()) valorTexto_ = valorInicial_ = Valor(0);
        Casilla()->setValue(static_cast<int>(valorTexto_.Entero()));
        break;
    case ComboBox:
        if (!valor.EsNulo()) MostrarTexto(valor.Texto());
        break;
    case 3: Casilla()->setCaption(TextoFormateado(valor)); break;
    default: break;
    }
    Notificar("Text");
}

DatoGrabar TextBox::DatosGrabar() const {
    DatoGrabar d;
    d.columna = dataField_;
    const Valor& v = valorTexto_;
    // A NULL loaded and left as its default stays NULL; an emptied box writes
    // NULL where the column holds numbers or dates.
    if (v.EsNulo() || (nuloCargado_ && ValoresIguales(v, valorInicial_, formatoTexto_))) {
        d.valor = Valor::Nulo();
        return d;
    }
    const int c = formatoTexto_;
    // A percentage holds a rate: its places beyond four (9.66 per thousand is
    // 0.00966) are written, not rounded.
    std::optional<plataforma::DecimalFino> tasa;
    // An empty value or an overflow leaves tasa unset, and codes 11 to 13 then fall into the
    // general numeric branch below, which writes NULL for the empty one.
    if (c >= 11 && c <= 13 && !EsVacío(v)) {
        try {
            tasa = v.EsNúmero() ? plataforma::DecimalFino::DesdeValor(v) : plataforma::DecimalFino::Leer(comun::ConvertirPunto(v.Texto()));
        } catch (const plataforma::ErrorDesbordamiento&) {
            // Beyond a rate's range: written as any number.
        }
    }
    if (tasa) {
        d.valor = tasa->ComoValor();
    } else if (c >= 1 && c <= 16) {
        // Text that cannot be read as a number is still passed on as text after ConvertirPunto, so
        // the entry is not silently replaced by NULL or 0.
        if (EsVacío(v)) d.valor = Valor::Nulo();
        else if (v.EsNúmero()) d.valor = Valor(v.Decimal());
        else if (const auto n = LeerNúmero(comun::ConvertirPunto(v.Texto()))) d.valor = Valor(*n);
        else d.valor = Valor(comun::ConvertirPunto(v.Texto()));
    } else if (c == 17) {
        d.valor = Valor(comun::ConvertirPunto(v.Texto()));
    } else if (c == 41) {
        // Code 41 writes its date as text, so it is tested before the general date branch, which
        // would give a date value.
        const auto f = FechaDeValor(v);
        d.valor = EsVacío(v) ? Valor::Nulo() : f ? Valor(TextoFecha(f->date())) : Valor(v.Texto());
    } else if (EsFormatoFecha(c)) {
        const auto f = FechaDeValor(v);
        if (EsVacío(v)) d.valor = Valor::Nulo();
        else if (!f) {
            // A day/month/year the date reader leaves unread (year 0001) goes as
            // a date all the same: as text an engine reading year first would
            // take "01/01/0001" for 2001.
            const QDate díaLeído = v.Fecha();
            d.valor = díaLeído.isValid() ? Valor(díaLeído) : Valor(v.Texto());
        }
        else if (c == 32) d.valor = Valor(*f);
        else d.valor = Valor(f->date());
    } else if (c == 35) {
        const auto f = FechaDeValor(v, true);
        if (EsVacío(v)) d.valor = Valor::Nulo();
        else d.valor = f ? Valor(f->time()) : Valor(v.Texto());
    } else {
        // For the remaining codes an emptied box writes an empty text, not NULL.
        d.valor = v.EsVacío() ? Valor(QString()) : Valor(v.Texto());
    }
    return d;
}

}  // namespace telarin
