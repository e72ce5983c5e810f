#include "telarin/informes/impresion_plantilla_nomina.h"

#include "plataforma/valor.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/informes/dialogos_disenador.h"
#include "telarin/nucleo/pantalla.h"

#include <QVBoxLayout>

namespace telarin {

namespace {
const QString kColumnas = QStringLiteral(
    "NombreEmpresa|NombreEmpresa|3700|0|0|0||||0|0|0|;FechaFin|FechaFin|1400|2|0|0||||0|0|0|;");
}  // namespace

ImpresiónPlantillaNómina::ImpresiónPlantillaNómina(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Form1"));
    setModal(true);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(1, 1, 1, 1);
    capa->setSpacing(0);
    barra_ = new BarrT(this);
    barra_->setFixedHeight(barra_->height());
    capa->addWidget(barra_);
    ms_ = new GridEditable(this);
    ms_->setLockGrid(1);
    ms_->GuardarPropiedades(kColumnas);
    capa->addWidget(ms_, 1);
    resize(TwipsAPíxelesX(5700), TwipsAPíxelesY(3600));
    setObjectName(QStringLiteral("NominaPeriodos"));
    setStyleSheet(QStringLiteral("QDialog#NominaPeriodos { border: 1px solid rgb(128,128,128); }"));

    // Any command of the bar closes without an answer; a double-click answers
    // the current row's header (the grid answers "-1" when it has no row).
    connect(barra_, &BarrT::Operacion, this, [this](int) { reject(); });
    connect(ms_, &GridEditable::DblClick, this, [this] {
        respuesta_ = ms_->Fields(QStringLiteral("IdNominaEmpresa"));
        accept();
    });
}

QString ImpresiónPlantillaNómina::MostrarImpresión(const QString& FechaFin) {
    respuesta_.clear();
    // The whole text must be a date: anything after it would otherwise be dropped
    // and still find a period.
    const QString t = FechaFin.trimmed();
    QDate fecha = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!fecha.isValid()) fecha = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    ms_->LlenarGrid(QStringLiteral("SELECT * FROM NóminaEncabezadoConsulta WHERE FechaFin = ? ORDER BY NombreEmpresa"),
                    {fecha.isValid() ? plataforma::Valor(fecha) : plataforma::Valor::Nulo()});
    MostrarDiálogoDiseño(*this);
    return respuesta_;
}

}  // namespace telarin
