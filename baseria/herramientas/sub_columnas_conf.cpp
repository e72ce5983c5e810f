#include "baseria/herramientas/sub_columnas_conf.h"

#include "baseria/formularios/modal.h"
#include "comun/bdatos_funciones.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace baseria {

SubColumnasConf::SubColumnasConf(QWidget* padre) : telarin::EditorColumnasConsulta(5, padre) {
    setWindowTitle(QStringLiteral("Columnas"));
    auto* guardar = new QPushButton(QStringLiteral("Guardar"), Botonera());
    guardar->setObjectName(QStringLiteral("CmdOperacion4"));
    guardar->setToolTip(QStringLiteral("Restaurar la configuración inicial"));
    connect(guardar, &QPushButton::clicked, this, [this] { Operación(4); });
    static_cast<QHBoxLayout*>(Botonera()->layout())->addWidget(guardar);
}

void SubColumnasConf::Preparar(const QString& idObjeto) {
    idObjeto_ = idObjeto;
    const QString lista = comun::BuscarCampos(QStringLiteral("Columnas"), QStringLiteral("Formularios"), QStringLiteral("IdObjeto = ?"),
                                              {plataforma::Valor(idObjeto)});
    tabla_ = comun::BuscarCampo(QStringLiteral("TablaDatos"), QStringLiteral("Formularios"), QStringLiteral("IdObjeto = ?"),
                                {plataforma::Valor(idObjeto)});
    if (tabla_ == QLatin1String("0")) tabla_.clear();
    Cargar(lista);
}

QString SubColumnasConf::Mostrar(const QString& idObjeto) {
    SubColumnasConf d;
    d.Preparar(idObjeto);
    MostrarModal(d);
    return QString();
}

QString SubColumnasConf::RegistroNuevo(const QString& nombre, int) const {
    return nombre + u'|' + nombre + QStringLiteral("|1200|1|2");
}

void SubColumnasConf::OperaciónPropia(int i) {
    if (i != 4) return;
    GuardarColumna();
    if (comun::EjecutarSQL(QStringLiteral("UPDATE Formularios SET Columnas = ? WHERE IdObjeto = ?"),
                           {plataforma::Valor(copia_), plataforma::Valor(idObjeto_)}) == 0)
        accept();
}

}  // namespace baseria
