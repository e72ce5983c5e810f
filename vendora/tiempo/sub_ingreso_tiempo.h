#pragma once
// SubIngresoTiempo: the time block of a new service order. One option per time
// product (the products on sale whose generic name is "Tiempo", their Mínimo
// the minutes) plus "NA"; choosing one shows the exit time, the entry time plus
// its minutes (the exit date moves on past midnight). Saving writes the entry
// and exit to the order and its first service line, in one transaction, and
// needs a product chosen; leaving a new order deletes it.
#include "baseria/formularios/sub_formulario.h"

#include <QDate>
#include <vector>

class QLineEdit;
class QRadioButton;
class QLabel;

class SubIngresoTiempo : public baseria::SubFormulario {
public:
    explicit SubIngresoTiempo(QWidget* padre = nullptr);

    // Shows the dialog for the order. With swNuevo 1 answers the chosen product
    // id, "0" when none was saved; else the order code, "0" when left.
    static QString Modificar(const QString& idRegistro, unsigned char swNuevo);

    bool Preparar(const QString& idRegistro, unsigned char swNuevo);
    void Elegir(int opción);  // an option clicked (0 = "NA")
    void Operación(int índice) override;
    void FijarEntrada(const QDate& fecha, const QString& hora);

    int CantidadOpciones() const { return int(opt_.size()); }
    QRadioButton* Opt(int i) const { return opt_.at(std::size_t(i)); }
    QString HoraSalida() const;
    QDate FechaSalida() const { return fechaSalida_; }
    QString Resultado() const { return resultado_; }
    // The order's date and its mechanic's name (both shown only).
    QString FechaCita() const;
    QString AtendidoPor() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CalcularSalida();

    std::vector<QRadioButton*> opt_;
    std::vector<std::pair<long long, int>> productos_;  // id and minutes per option
    QLineEdit* txtFechaEntrada_ = nullptr;
    QLineEdit* txtHoraEntrada_ = nullptr;
    QLineEdit* txtFechaSalida_ = nullptr;
    QLineEdit* txtHoraSalida_ = nullptr;
    QLineEdit* txtFechaCita_ = nullptr;
    QLineEdit* txtMecánico_ = nullptr;
    QLabel* lblCliente_ = nullptr;
    QWidget* marcoOpciones_ = nullptr;
    QString orden_;
    unsigned char nuevo_ = 0;
    int elegida_ = 0;
    QDate fechaSalida_;
    QString resultado_ = QStringLiteral("0");
};
