#pragma once
// MnúConfiguraciónGrid: the display settings of one browse grid, kept per
// workstation in section "Configuraciones" under the grid's settings name
// followed by the library's application name: font size and bold, colouring by
// the colour history, and colouring by rules on one field ("SWAsignación",
// "CampoAsignación", "DatosColores"; the rule format is grid_funciones.h's).
#include <QDialog>
#include <QString>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace telarin {

class BarrT;

class MnúConfiguraciónGrid : public QDialog {
public:
    explicit MnúConfiguraciónGrid(QWidget* padre = nullptr);

    // Fills the dialog for a query descriptor (field 0 the table whose columns
    // the field list offers, field 4 the settings name), shows it and answers 1
    // when the user accepted (the settings were written), else 0.
    static unsigned char Configuración(const QString& datosConsulta);

    void Preparar(const QString& datosConsulta);
    // The dialog's commands.
    void AgregarRegla();
    void QuitarRegla();
    void BorrarHistorial();
    void Aceptar();
    void FijarColorRegla(int i, qint64 color);
    // The rules of the rows as stored ("color|operador|valor|valor2;" each).
    QString ArmarReglas() const;

    unsigned char Resultado() const { return resultado_; }
    QCheckBox* Asignación() const { return swAsignación_; }
    QComboBox* CampoAsignación() const { return campo_; }
    QComboBox* TamañoLetra() const { return tamaño_; }
    QCheckBox* Negrita() const { return negrita_; }
    QCheckBox* FormatoColores() const { return formatoColores_; }
    int Reglas() const { return int(filas_.size()); }
    QComboBox* Operador(int i) const { return filas_[std::size_t(i)].operador; }
    QLineEdit* Valor(int i) const { return filas_[std::size_t(i)].valor; }
    QLineEdit* Valor2(int i) const { return filas_[std::size_t(i)].valor2; }
    qint64 ColorRegla(int i) const { return filas_[std::size_t(i)].color; }

private:
    struct Fila {
        QLabel* muestra = nullptr;
        QComboBox* operador = nullptr;
        QLineEdit* valor = nullptr;
        QLineEdit* valor2 = nullptr;
        qint64 color = 0x80FF80;
    };
    void CrearFila();
    void Organizar();
    QString Aplicación() const;

    BarrT* barra_ = nullptr;
    QCheckBox* swAsignación_ = nullptr;
    QCheckBox* negrita_ = nullptr;
    QCheckBox* formatoColores_ = nullptr;
    QComboBox* campo_ = nullptr;
    QComboBox* tamaño_ = nullptr;
    QWidget* marcoReglas_ = nullptr;
    std::vector<Fila> filas_;
    QString ajustes_;
    QString tamañoInicial_;
    bool negritaInicial_ = true;
    unsigned char resultado_ = 0;
};

}  // namespace telarin
