#include "baseria/informes/nuevo_frm.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "telarin/botones/boton2014.h"
#include "telarin/informes/plantillas.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <QRadioButton>

namespace baseria {

namespace {

QLabel* Etiqueta(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    UbicarTwips(l, x, y, ancho, 285);
    return l;
}

// The dialog is reached by name; the registry holds it while the library is loaded.
const bool registrado = [] {
    RegistrarAbridor(QStringLiteral("NuevoFrm"), [](const QStringList&) {
        NuevoFrm f;
        return QString::number(f.CrearDocumento());
    });
    return true;
}();

}  // namespace

NuevoFrm::NuevoFrm(QWidget* padre) : SubFormulario(padre) {
    setWindowTitle(QStringLiteral("Crear documento"));
    FijarTamañoTwips(4860, 3450);
    setFixedSize(size());
    Etiqueta(this, QStringLiteral("Nombre del documento"), 240, 180, 4300);
    TxtNombre = CrearTxt(QString(), 240, 465, 4350, 330);
    TxtNombre->setObjectName(QStringLiteral("Txt"));
    TxtNombre->setDesctivarMayusculas(true);
    Etiqueta(this, QStringLiteral("Tipo de documento"), 240, 930, 4300);
    const QString opciones[] = {QStringLiteral("Impresión"), QStringLiteral("Documento Electrónico"),
                                QStringLiteral("Documento PDF")};
    for (int i = 0; i < 3; ++i) {
        Opt[std::size_t(i)] = new QRadioButton(opciones[i], this);
        Opt[std::size_t(i)]->setObjectName(QStringLiteral("Opt%1").arg(i));
        UbicarTwips(Opt[std::size_t(i)], 360, 1215 + i * 300, 4000, 285);
        QObject::connect(Opt[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool marcado) {
            if (marcado) tipo_ = i;
        });
    }
    Opt[0]->setChecked(true);
    Etiqueta(this, QStringLiteral("Tipo documento"), 240, 2205, 1600);
    TxtTipo = CrearTxt(QString(), 1900, 2160, 1100, 330);
    TxtTipo->setObjectName(QStringLiteral("TxtTipo"));
    TxtTipo->setDesctivarMayusculas(true);
    TxtTipo->setText(plataforma::Valor(QStringLiteral("0")));
    const QString títulos[] = {QStringLiteral("Grabar"), QStringLiteral("Cancelar")};
    for (int i = 0; i < 2; ++i) {
        Cmd[std::size_t(i)] = new telarin::Boton2014(this);
        Cmd[std::size_t(i)]->setObjectName(QStringLiteral("Cmd%1").arg(i));
        Cmd[std::size_t(i)]->setCaption(títulos[i]);
        UbicarTwips(Cmd[std::size_t(i)], 2040 + i * 1380, 2760, 1275, 420);
        QObject::connect(Cmd[std::size_t(i)], &telarin::Boton2014::Click, this, [this, i] { Cmd_Click(i); });
    }
}

int NuevoFrm::CrearDocumento() {
    tipo_ = 0;
    resultado_ = 0;
    Opt[0]->setChecked(true);
    MostrarModal(*this);
    return resultado_;
}

void NuevoFrm::Cmd_Click(int índice) {
    if (índice == 0) {
        // The document type is a number; what is not one counts as 0.
        bool ok = false;
        const int tipoDocumento = TxtTipo->Text().Texto().trimmed().toInt(&ok);
        resultado_ = telarin::CrearRegistroImpresión(TxtNombre->Text().Texto(), tipo_, ok ? tipoDocumento : 0);
        done(resultado_ > 0 ? 1 : 0);
    } else if (índice == 1) {
        done(0);
    }
}

}  // namespace baseria
