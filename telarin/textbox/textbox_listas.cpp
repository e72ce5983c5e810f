// TextBox: the lookup list, the address entry and the calendar.
#include "telarin/textbox/textbox.h"
#include "telarin/textbox/orden_lista.h"

#include "comun/funciones_standar.h"
#include "lustrin/medidas.h"
#include "plataforma/dialogos.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/formato/fechas.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/textbox/textbox_funciones.h"

#include <QLabel>
#include <QLineEdit>
#include <unordered_map>

namespace telarin {

using plataforma::Valor;

namespace {
const char* const kOrdenListaAlAbrir = "OrdenListaAlAbrir";
}

void FijarOrdenListaAlAbrir(TextBox& caja, const QString& orden) { caja.setProperty(kOrdenListaAlAbrir, orden); }

namespace {
// The condition values of the boxes that have them; a box's go with it.
std::unordered_map<const TextBox*, plataforma::Valores>& ValoresCondición() {
    static std::unordered_map<const TextBox*, plataforma::Valores> valores;
    return valores;
}
}  // namespace

void FijarValoresFiltroCombo(TextBox& caja, const plataforma::Valores& valores) {
    auto& todos = ValoresCondición();
    if (valores.empty()) {
        todos.erase(&caja);
        return;
    }
    if (!todos.count(&caja))
        QObject::connect(&caja, &QObject::destroyed, [c = &caja] { ValoresCondición().erase(c); });
    todos[&caja] = valores;
}

plataforma::Valores ValoresFiltroCombo(const TextBox& caja) {
    const auto& todos = ValoresCondición();
    const auto it = todos.find(&caja);
    return it == todos.end() ? plataforma::Valores{} : it->second;
}

void OlvidarValoresFiltroCombo(const TextBox& caja) { ValoresCondición().erase(&caja); }

QString OrdenListaAlAbrir(const TextBox& caja) { return caja.property(kOrdenListaAlAbrir).toString(); }

void TextBox::PulsarBotón() {
    const RectánguloPantalla ancla = RectánguloClientePantalla(this);
    const int tipo = TipoMáscara();
    if (tipo == 1 || tipo == 2) {
        const QString respuesta = tipo == 1 ? Emergentes().CambiarFecha(ancla.x, ancla.y, valorTexto_.Texto())
                                            : Emergentes().ModificarDireccion(ancla.x, ancla.y, valorTexto_.Texto());
        if (respuesta != valorInformado_.Texto()) {
            valorInformado_ = valorTexto_ = Valor(respuesta);
            MostrarTexto(respuesta);
            // The masked field, when it shows, must hold the chosen date too, or
            // leaving it would write back the date it showed before.
            if (maskText_ && maskText_->isVisible()) {
                maskText_->setText(respuesta);
                maskText_->selectAll();
            }
        }
    } else {
        emit MostrarLista();
        // A list that lists on opening shows all of it: the box already shows
        // the value chosen, which would narrow it to that one row.
        AbrirLista(OrdenListaAlAbrir(*this).isEmpty() ? txtText_->Texto() : QString());
    }
    swEscritura_ = false;
}

void TextBox::AbrirLista(const QString& filtro) {
    if (swListaConfigurada_ != 1) {
        plataforma::MsgBox(QStringLiteral("No tiene información suficiente para llenar la lista de datos"),
                           plataforma::SóloAceptar);
        return;
    }
    const RectánguloPantalla ancla = RectánguloClientePantalla(this);
    // The search text travels inside a "|"-separated request: a "|" of its own
    // would shift the fields after it, and the list would then read another
    // table or column than the box names.
    const QString búsqueda = QString(filtro).remove(u'|');
    QString pedido = QString::number(static_cast<int>(lustrin::PíxelesATwips(width()))) + u'|' + búsqueda + u'|' +
                     listField_ + u'|' + rowSource_ + u'|' + filtroCombo_;
    const QString orden = OrdenListaAlAbrir(*this);
    if (!orden.isEmpty()) pedido += u'|' + orden;
    const QString respuesta =
        Emergentes().MostrarLista(ancla.x, ancla.y, pedido, listaItems_, caracteresBuscar_, ValoresFiltroCombo(*this));
    swEscritura_ = false;
    // "|": the list closed by itself; "": it could not be formed. Neither changes anything.
    if (respuesta == QLatin1String("|") || respuesta.isEmpty()) return;
    if (respuesta == QLatin1String("-1")) {
        if (validarIndex_ == 0) {
            valorInformado_ = valorTexto_ = Valor(QString());
            MostrarTexto(QString());
            camposValores_.clear();
            emit CambioValor(Valor(QString()));
        }
        return;
    }
    // The row of a table list has one field per column of listField_; a list of
    // items answers "position|item". A listField_ whose key is the shown column
    // lists free text, and its row is "text|text".
    const bool deTabla = listaItems_.isEmpty();
    const bool claveMostrada =
        deTabla && comun::Campo_MT(listField_, 0, QStringLiteral(",")).trimmed().compare(
                       comun::Campo_MT(listField_, 1, QStringLiteral(",")).trimmed(), Qt::CaseInsensitive) == 0;
    const PartesFilaLista fila = LeerFilaLista(respuesta, deTabla ? ColumnasListField(listField_) : 2, claveMostrada);
    const QString elemento0 = fila.clave;
    const QString elemento1 = fila.mostrado;
    if (elemento0 == valorTexto_.Texto()) return;
    if (!listaItems_.isEmpty() && validarIndex_ != 1) {
        valorInformado_ = valorTexto_ = Valor(elemento1);
        MostrarTexto(elemento1);
        camposValores_ = elemento1;
    } else {
        valorInformado_ = valorTexto_ = Valor(elemento0);
        MostrarTexto(elemento1);
        camposValores_ = respuesta;
    }
    emit CambioValor(Valor(respuesta));
}

}  // namespace telarin
