#pragma once
// The quick print: loads a template, fills it with a record and prints it (on
// the current printer, or through the print dialog) or writes it as PDF; then a
// title strip "IMPRIMIENDO <what>......" shows and closes itself about two
// seconds later. A job that fails shows its message and no strip. With no
// printer installed it offers the document's preview (VistaPreviaDocumento),
// from which it can be saved as PDF. The print-template control it hosts is
// never shown. Both members answer whether the document was printed or written.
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
    bool SinImpresora(const QString& nombre);
    bool Cargar(const QString& idImpresión, const QString& idRegistro, const QString& fecha, const QString& título);
    void Mostrar();
};

// The preview of a loaded document, for a workstation without a printer:
// "Guardar como PDF" writes it through the file dialog, "Cerrar" leaves.
// Mostrar answers whether it was saved.
class VistaPreviaDocumento : public SubFormulario {
public:
    VistaPreviaDocumento(telarin::ImpresiónDiseño& documento, const QString& nombre, QWidget* padre = nullptr);
    ~VistaPreviaDocumento() override;
    bool Mostrar();
    void Operación(int índice) override;

    telarin::ImpresiónDiseño* Vista = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    telarin::ImpresiónDiseño& documento_;
    QWidget* dueño_ = nullptr;
    QString nombre_;
    bool guardado_ = false;
};

}  // namespace baseria
