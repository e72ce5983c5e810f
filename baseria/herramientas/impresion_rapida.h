#pragma once
// The quick print: a title strip "IMPRIMIENDO <what>......" that loads a template,
// fills it with a record and prints it (on the current printer, or through the
// print dialog) or writes it as PDF, then closes itself about two seconds after
// it was opened. The print-template control it hosts is never shown. Both members
// answer whether the document was printed or written.
#include "baseria/formularios/sub_formulario.h"

class QTimer;

namespace telarin {
class ImpresiónDiseño;
}

namespace baseria {

class ImpresiónRápida : public SubFormulario {
public:
    explicit ImpresiónRápida(QWidget* padre = nullptr);

    telarin::ImpresiónDiseño* VistaPrevia = nullptr;
    QTimer* Timer1 = nullptr;

    bool VerVistaPrevia(const QString& IdImpresión, const QString& IdRegistro, const QString& Fecha,
                        const QString& Nombre, int SwSelImpresora);
    bool CrearDocumentoPDF(const QString& IdImpresión, const QString& IdRegistro, const QString& Fecha,
                           const QString& Ruta);

    void Operación(int índice) override;

private:
    bool Cargar(const QString& idImpresión, const QString& idRegistro, const QString& fecha, const QString& título);
    void Mostrar();
};

}  // namespace baseria
