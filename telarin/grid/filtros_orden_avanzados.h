#pragma once
// The browse grid's dialogs for a condition of up to four criteria
// (SubFiltrosAvanzados) and a sort on up to four fields (SubOrdenarAvanzado).
//
// The condition never carries a typed value in its text: each criterion is a
// field of the grid's own column list (or "Día", "Mes", "Año"), an operator of
// the fixed list "=", ">", ">=", "<", "<=", "<>", "*" (contains) and the value
// typed, read by the field's format (dates as dates, numbers with either
// decimal mark) and bound. Criteria are joined by " And " or " Or " as chosen
// under each frame, without parentheses; a criterion hidden by its "X" takes
// no part.
#include "telarin/barras/filtro_periodo.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace telarin {

class BarrT;

// One column of the grid as the dialogs list it.
struct CampoLista {
    QString campo;
    QString título;
    int formato = 0;
    int apariencia = 0;
};
// The columns of a layout section (columnas_consulta.h), in order.
std::vector<CampoLista> CamposDeColumnas(const QString& columnasActivas);

class SubFiltrosAvanzados : public QDialog {
public:
    explicit SubFiltrosAvanzados(QWidget* padre = nullptr);

    // Fills the dialog for a grid's columns and its saved settings (section
    // "Filtros" under the settings name), shows it and answers the condition:
    // "?" in its text for each value, empty when closed without applying.
    FiltroSQL MostrarFiltros(const QString& tabla, const std::vector<CampoLista>& campos, const QString& nombreAjustes);
    // The readable form of the last condition built ("Cliente Like '%ab%'").
    const QString& TextoResultado() const { return texto_; }

    // The steps of the dialog, as its controls run them (tests call them too).
    void Preparar(const QString& tabla, const std::vector<CampoLista>& campos, const QString& nombreAjustes);
    void ElegirCampo(int k, const QString& título);
    void ElegirOperador(int k, const QString& operador);
    void FijarValor(int k, const QString& valor);
    // Connector under frame k (0 to 2): true "Y" (And), false "O" (Or).
    void ElegirConector(int k, bool y);
    void QuitarCriterio(int k);
    // Builds the condition and closes; a refused value or operator says why,
    // builds nothing and keeps the dialog open (false).
    bool Aplicar();
    void Cerrar();
    int ÚltimoMostrado() const { return último_; }
    QComboBox* Campo(int k) const { return txt_[std::size_t(k)]; }
    QComboBox* Operador(int k) const { return operador_[std::size_t(k)]; }
    QLineEdit* Valor(int k) const { return valor_[std::size_t(k)]; }
    QWidget* Marco(int k) const { return marco_[std::size_t(k)]; }

private:
    void MostrarHasta(int k);
    void GuardarAjustes();
    void Restaurar();
    QString NombreCampo(const QString& título) const;

    BarrT* barra_ = nullptr;
    std::array<QWidget*, 4> marco_{};
    std::array<QComboBox*, 4> txt_{};
    std::array<QComboBox*, 4> operador_{};
    std::array<QLineEdit*, 4> valor_{};
    std::array<QRadioButton*, 3> y_{}, o_{};
    std::array<QString, 4> campoValor_{};
    std::array<int, 4> formatoValor_{};
    std::vector<CampoLista> lista_;
    QString tabla_, ajustes_, texto_;
    FiltroSQL resultado_;
    int último_ = 0;
    bool restaurando_ = false;
};

class SubOrdenarAvanzado : public QDialog {
public:
    explicit SubOrdenarAvanzado(QWidget* padre = nullptr);
    // Shows the dialog for the grid's columns; answers "Campo Asc,Otro Desc",
    // empty when closed without applying.
    QString MostrarOrdenar(const std::vector<CampoLista>& campos);

    void Preparar(const std::vector<CampoLista>& campos);
    // Row k: the caption chosen and its direction (a row with no direction
    // chosen sorts descending).
    void ElegirCampo(int k, const QString& título);
    void ElegirSentido(int k, bool ascendente);
    void Aplicar();
    const QString& Resultado() const { return resultado_; }
    QComboBox* Campo(int k) const { return txt_[std::size_t(k)]; }

private:
    std::array<QComboBox*, 4> txt_{};
    std::array<QRadioButton*, 4> asc_{}, desc_{};
    std::vector<CampoLista> lista_;
    QString resultado_;
};

}  // namespace telarin
