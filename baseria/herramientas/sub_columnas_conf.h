#pragma once
// SubColumnasConf: the column list of one form object (Formularios.Columnas):
// names, captions, widths, alignments and formats, columns added from the
// object's table (Formularios.TablaDatos), removed and reordered; the store
// command writes the list back (the column on show included) and closes.
#include "telarin/grid/editor_columnas.h"

namespace baseria {

class SubColumnasConf : public telarin::EditorColumnasConsulta {
public:
    explicit SubColumnasConf(QWidget* padre = nullptr);
    // Shows the dialog modally for the object; answers an empty text.
    static QString Mostrar(const QString& idObjeto);
    // Reads the object's list and table.
    void Preparar(const QString& idObjeto);
    const QString& Tabla() const { return tabla_; }

protected:
    QString TablaDatos() const override { return tabla_; }
    QString RegistroNuevo(const QString& nombre, int tipo) const override;
    // 4: store the list and close.
    void OperaciónPropia(int i) override;

private:
    QString idObjeto_, tabla_;
};

}  // namespace baseria
