/*
 * Lists the components of a product, each as a tick box beside a text box, and joins the ticked
 * ones into a note. ObservacionesOT loads the rows and opens the window only when
 * LLenarComponentes answers 1; the buttons then rebuild or empty nota_ before closing, so it is
 * read after the modal call returns. Chk and Txt run in parallel: the same index in both is the
 * same component, and the hidden first pair made by the constructor is the pattern for the rows
 * below it.
 */
#include "baseria/formularios/sub_orden_produccion_descripcion.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/bdatos_funciones.h"
#include "lustrin/fuentes.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>

namespace baseria {

SubOrdenProduccionDescripcion::SubOrdenProduccionDescripcion(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(9810, 7470);
    FijarFondo(QColor(0xE0, 0xE0, 0xE0));
    CrearMarco();
    CrearBarrT(QStringLiteral("OBSERVACIONES DE PRODUCCIÓN"), QStringLiteral("0;Salir sin grabar;"),
               {IconoBarra::Salir});
    auto* título = new QLabel(QStringLiteral("COMPONENTES DEL PLATO"), this);
    título->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 9.75, true));
    UbicarTwips(título, 240, 640, 6000, 330);
    // Row 0 of both arrays. It stays hidden until a component fills it, and later rows take their
    // size, position and font from it.
    auto* chk = new telarin::CheckBox(this);
    chk->setObjectName(QStringLiteral("Chk0"));
    UbicarTwips(chk, 240, 1080, 2895, 330);
    chk->hide();
    Chk.push_back(chk);
    telarin::TextBox* txt = CrearTxt(QString(), 3240, 1080, 6375, 330);
    txt->setNormalFont(lustrin::Fuente(QStringLiteral("Arial"), 8.25, true));
    txt->hide();
    QObject::connect(chk, &telarin::CheckBox::Click, this, [this] { Chk_Click(0); });
    Cmd = new telarin::Boton2014(this);
    Cmd->setObjectName(QStringLiteral("Cmd"));
    Cmd->setCaption(QStringLiteral("Grabar"));
    UbicarTwips(Cmd, 7680, 6360, 1815, 795);
    QObject::connect(Cmd, &telarin::Boton2014::Click, this, [this] { Cmd_Click(); });
}

QString SubOrdenProduccionDescripcion::ObservacionesOT(short idProducto) {
    nota_.clear();
    OrganizarSubFormulario(*this);
    if (LLenarComponentes(QString::number(idProducto)) == 1) MostrarModal(*this);
    return nota_;
}

int SubOrdenProduccionDescripcion::LLenarComponentes(const QString& idProducto) {
    // The product id is bound to the "?" instead of being joined into the statement.
    plataforma::Registros r = comun::LLenarRegistros(
        QStringLiteral("SELECT * FROM ProductosDetalleConsulta WHERE Tipo = 0 AND SwOcultar = 0 AND SwOpcional = 0 "
                       "AND IdProductoDetalle = ?"),
        {idProducto});
    if (r.CantidadRegistros() <= 0) return 0;
    // i counts the records and is also the row's index in Chk and Txt. Record 0 uses the
    // constructor's pair; each later one appends a pair first.
    for (int i = 0; !r.Fin(); r.MoverSiguiente(), ++i) {
        if (i > 0) {
            // A new row of the control arrays, 60 twips below the previous one.
            telarin::CheckBox* antes = Chk.back();
            auto* chk = new telarin::CheckBox(this);
            chk->setObjectName(QStringLiteral("Chk%1").arg(i));
            // At 96 dots per inch a row is 22 pixels high (330 twips) and the gap is 4 (60 twips),
            // so rows start at 72, 98, 124 and so on.
            chk->setGeometry(antes->x(), antes->y() + antes->height() + PxY(60), antes->width(), antes->height());
            Chk.push_back(chk);
            // i is captured by value, so each box keeps its own row number after the loop has
            // moved on.
            QObject::connect(chk, &telarin::CheckBox::Click, this, [this, i] { Chk_Click(i); });
            telarin::TextBox* anterior = Txt.back();
            auto* txt = new telarin::TextBox(this);
            txt->setObjectName(QStringLiteral("Txt%1").arg(i));
            txt->setNormalFont(anterior->NormalFont());
            txt->setGeometry(anterior->x(), anterior->y() + anterior->height() + PxY(60), anterior->width(),
                             anterior->height());
            Txt.push_back(txt);
        }
        telarin::CheckBox* chk = Chk[std::size_t(i)];
        chk->setCaption(r.Campo(QStringLiteral("NombreProducto")).Texto());
        chk->setProperty("Tag", QStringLiteral("0"));
        chk->setFocusPolicy(Qt::ClickFocus);
        chk->show();
        // The remark can't be typed until its component is ticked; Chk_Click unlocks it.
        Txt[std::size_t(i)]->setLocked(true);
        Txt[std::size_t(i)]->show();
    }
    return 1;
}

void SubOrdenProduccionDescripcion::Chk_Click(int índice) {
    telarin::TextBox* t = Txt.at(std::size_t(índice));
    if (Chk.at(std::size_t(índice))->Value() == 1) {
        t->setLocked(false);
        t->setFocus();
    } else {
        t->setLocked(true);
        // Unticking throws the typed remark away, so ticking the box again starts from an empty
        // one.
        t->setText(plataforma::Valor(QString()));
    }
}

void SubOrdenProduccionDescripcion::LlenarModificaciones() {
    nota_.clear();
    for (std::size_t i = 0; i < Chk.size(); ++i) {
        // The tick alone decides: a ticked component without a remark still appears, as "(name:)".
        if (Chk[i]->Value() != 1) continue;
        const QString pieza = Chk[i]->Caption() + u':' + Txt[i]->Text().Texto();
        // The separator goes before each piece but the first. Ticking Arroz with "sin sal" and
        // Carne with "asada" gives "(Arroz:sin sal)  -  (Carne:asada)".
        nota_ += nota_.isEmpty() ? QStringLiteral("(") + pieza + u')' : QStringLiteral("  -  (") + pieza + u')';
    }
}

void SubOrdenProduccionDescripcion::Cmd_Click() {
    // The note must be complete before done ends the modal call, because ObservacionesOT returns
    // nota_ right after it.
    LlenarModificaciones();
    done(1);
}

void SubOrdenProduccionDescripcion::Operación(int índice) {
    if (índice == 0) {
        nota_.clear();
        done(0);
    }
}

}  // namespace baseria
