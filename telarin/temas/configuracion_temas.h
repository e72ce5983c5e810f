#pragma once
// The theme editor: 18 colour swatches with their captions, six ready-made
// themes, the font size, bold switch and font name, "Grabar" and "Salir". It
// shows the stored theme and writes it back to section "TemasPrograma"; it
// closes by itself, without writing, when the pointer stays outside it.
#include "telarin/temas/tema.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace telarin {

// The font-name box: tells the editor while its list is open.
class ListaTiposLetra : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    void hidePopup() override;
signals:
    void MostrarLista();
    void ListaCerrada();
};

class ConfiguraciónTemas : public QDialog {
    // No Q_OBJECT: the meta-object compiler does not read accented class names,
    // and the class declares no signals of its own.
public:
    explicit ConfiguraciónTemas(QWidget* padre = nullptr);

    // The one editor of the library, created on first use and kept.
    static ConfiguraciónTemas& Instancia();

    // Shows the editor modally at (X, Y), screen twips, with the stored theme;
    // returns when it closes.
    void MostrasTemas(int X, int Y);
    // Writes the initial theme ("Blanco", 8, "Arial", bold) and three date stamps
    // of the same moment, without showing the editor.
    void CrearTemaInicial();

    // The steps behind the buttons, for hosts and tests.
    void CargarTema();
    void AplicarTemaPredefinido(int tema);
    // Writes the 18 colours and the three font values, and the date stamp of each
    // font box whose value changed since the theme was loaded.
    void GrabarTema(const QDateTime& ahora = QDateTime::currentDateTime());
    void ClicMuestra(int índice);

    ColorTema ColorMuestra(int índice) const { return colores_[std::size_t(índice)]; }
    void FijarColorMuestra(int índice, ColorTema color);
    QLineEdit* CajaTamaño() const { return tamaño_; }
    QCheckBox* CajaNegrita() const { return negrita_; }
    ListaTiposLetra* CajaTipoLetra() const { return tipoLetra_; }
    QPushButton* BotónGrabar() const { return grabar_; }
    QPushButton* BotónSalir() const { return salir_; }
    QPushButton* BotónTemaPredefinido(int tema) const { return predefinidos_[std::size_t(tema)]; }

    // The colour dialog of a swatch: answers the chosen colour, or nothing when
    // the user cancels. Replaceable (tests answer without a dialog).
    std::function<std::optional<ColorTema>(ColorTema actual)> ElegirColor;

    // One tick of the self-close timer with the pointer at `cursor` (screen
    // pixels): outside the editor the count grows by 4, inside it returns to 0;
    // above 25 (the seventh tick outside) the editor closes. Nothing is counted
    // while the font list is open.
    void TicFuera(const QPoint& cursor);
    int ContadorFuera() const { return contadorFuera_; }
    bool ListaAbierta() const { return listaAbierta_; }
    bool TemporizadorActivo() const;

protected:
    void enterEvent(QEnterEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void PintarMuestra(int índice);

    std::array<ColorTema, CantidadColoresTema> colores_{};
    std::array<QLabel*, CantidadColoresTema> muestras_{};
    std::array<QPushButton*, CantidadTemasPredefinidos> predefinidos_{};
    QLineEdit* tamaño_ = nullptr;
    QCheckBox* negrita_ = nullptr;
    ListaTiposLetra* tipoLetra_ = nullptr;
    QPushButton* grabar_ = nullptr;
    QPushButton* salir_ = nullptr;
    QTimer* temporizador_ = nullptr;
    // The font values as loaded, to tell which boxes the user changed.
    QString tamañoCargado_, tipoLetraCargado_;
    bool negritaCargada_ = true;
    bool listaAbierta_ = false;
    int contadorFuera_ = 0;
};

}  // namespace telarin
