#pragma once
// The cash day's dialogs: BaseCaja (the starting cash of the day), ResumenCaja
// (the day's summary and its close) and SubInformesCierre (the closing reports).
// The base is saved with the day-start adjustment, the close runs the day-end
// adjustment that stores the day's totals and marks it closed, each in one
// transaction; a refused step says why and writes nothing.
#include "baseria/formularios/sub_formulario.h"

#include <array>

class QLabel;

namespace telarin {
class Boton2014;
class CheckBox;
class GridEditable;
}  // namespace telarin

class BaseCaja : public baseria::SubFormulario {
public:
    explicit BaseCaja(QWidget* padre = nullptr);
    // The day's id after saving, "0" when left with the close button.
    static QString Modificar(const QString& idCierre);
    bool Preparar(const QString& idCierre);
    void Operación(int índice) override;  // 0 close, 1 save
    QString Resultado() const { return resultado_; }

private:
    QString id_, resultado_ = QStringLiteral("0");
};

class ResumenCaja : public baseria::SubFormulario {
public:
    explicit ResumenCaja(QWidget* padre = nullptr);
    // The day's id after a close, "0" when left.
    static QString Modificar(const QString& idCierre);
    // The silent close, never shown: the day-end adjustment closes the day.
    static QString CerrarInf(const QString& idCierre);

    bool Preparar(const QString& idCierre);
    void CrearResumen();
    void CerrarDía();  // "Cerrar día"
    void Operación(int índice) override;

    QString Resultado() const { return resultado_; }
    bool SinPendientes() const { return sinPendientes_; }
    // The day's tables still open, each as "name: amount", by name.
    static QStringList MesasAbiertas(const QString& idCierre);
    // With tables still open, asks whether the day closes anyway, naming them
    // and what each owes; true when there are none or the answer is yes.
    static bool ConfirmarMesasAbiertas(const QString& idCierre);
    QString Valor(int índice) const;  // Txt(i) as shown
    telarin::GridEditable* Ms = nullptr;

private:
    QString id_, resultado_ = QStringLiteral("0");
    bool sinPendientes_ = true;
    int estado_ = 0;
};

class SubInformesCierre : public baseria::SubFormulario {
public:
    explicit SubInformesCierre(QWidget* padre = nullptr);
    static QString Listar(const QString& idCierre);
    void Preparar(const QString& idCierre);
    void ClickChk();
    void Imprimir();
    void Operación(int índice) override;
    bool ImprimirHabilitado() const;

    std::array<telarin::CheckBox*, 3> Chk{};
    telarin::Boton2014* Cmd = nullptr;

private:
    QString id_;
};
