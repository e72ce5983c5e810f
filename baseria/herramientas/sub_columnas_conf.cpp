/*
 * Edits the column list held in one Formularios row. Preparar reads the list and the table name by
 * object id and loads the list into the inherited editor; command 4 writes the edited text back to
 * that same row. The write uses the id that Preparar kept, so Preparar must run before the dialog
 * is shown.
 */
#include "baseria/herramientas/sub_columnas_conf.h"

#include "baseria/formularios/modal.h"
#include "comun/bdatos_funciones.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace baseria {

namespace {
// The object's id as the key column holds it: a whole number when it reads as one.
plataforma::Valor Clave(const QString& id) {
    bool ok = false;
    // Blanks are dropped only for the number test: " 12 " is bound as the number 12, while "A1 "
    // stays text with its blank.
    const qlonglong n = id.trimmed().toLongLong(&ok);
    return ok ? plataforma::Valor(n) : plataforma::Valor(id);
}
}  // namespace

SubColumnasConf::SubColumnasConf(QWidget* padre) : telarin::EditorColumnasConsulta(5, padre) {
    setWindowTitle(QStringLiteral("Columnas"));
    auto* guardar = new QPushButton(QStringLiteral("Guardar"), Botonera());
    guardar->setObjectName(QStringLiteral("CmdOperacion4"));
    guardar->setToolTip(QStringLiteral("Restaurar la configuración inicial"));
    connect(guardar, &QPushButton::clicked, this, [this] { Operación(4); });
    // The cast is unchecked: it relies on the base class giving Botonera() a QHBoxLayout.
    static_cast<QHBoxLayout*>(Botonera()->layout())->addWidget(guardar);
}

void SubColumnasConf::Preparar(const QString& idObjeto) {
    idObjeto_ = idObjeto;
    const QString lista = comun::BuscarCampos(QStringLiteral("Columnas"), QStringLiteral("Formularios"), QStringLiteral("IdObjeto = ?"),
                                              {Clave(idObjeto)});
    tabla_ = comun::BuscarCampo(QStringLiteral("TablaDatos"), QStringLiteral("Formularios"), QStringLiteral("IdObjeto = ?"),
                                {Clave(idObjeto)});
    // A stored "0" stands for no table, so TablaDatos() then answers an empty text.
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
    // "Precio" gives "Precio|Precio|1200|1|2": the name doubles as caption, and the column's type
    // plays no part.
    return nombre + u'|' + nombre + QStringLiteral("|1200|1|2");
}

void SubColumnasConf::OperaciónPropia(int i) {
    if (i != 4) return;
    // Must come before copia_ is read, or the edits of the column on show would be missing from
    // the stored list.
    GuardarColumna();
    // The dialog closes only on a 0 result; after any other it stays open with the edits still in
    // it.
    if (comun::EjecutarSQL(QStringLiteral("UPDATE Formularios SET Columnas = ? WHERE IdObjeto = ?"),
                           {plataforma::Valor(copia_), Clave(idObjeto_)}) == 0)
        accept();
}

}  // namespace baseria
