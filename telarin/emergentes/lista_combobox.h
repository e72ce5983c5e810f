#pragma once
// The lookup list that a text box opens right under itself so that the user
// picks a value, either from a fixed "|"-joined list of items or from the
// distinct values of a column of a table or view. One shared pop-up serves
// every opening; each opening is modal and answers one text:
//   "-1"                 cancelled: Esc, the close picture, or the search field
//                        left with an empty list when free text is not accepted;
//   "|"                  closed by itself, the pointer having stayed away, or
//                        by a click outside it;
//   position "|" item    an item of a fixed list (position from 0);
//   col0 "|" col1 ...    a database row, every selected column in order;
//   text "|" text        typed text accepted as it is (key and display column
//                        are the same column and nothing matched);
//   ""                   the field list names no display column.
//
// The typed text never enters the statement: it is bound as a LIKE pattern in
// which "%", "_" and the escape mark typed by the user stand for themselves.
// Column and table names are the program's (the text box's ListField and
// RowSource).
#include "telarin/emergentes/emergente.h"
#include "plataforma/valor.h"

#include <QString>
#include <QStringList>
#include <vector>

class QLineEdit;
class QListWidget;
class QLabel;

namespace telarin {

class ListaComboBox : public VentanaEmergente {
    Q_OBJECT
public:
    explicit ListaComboBox(QWidget* padre = nullptr);

    // The shared pop-up, created on first use.
    static ListaComboBox& Instancia();

    // Shows the list modally with its top-left corner at the screen point (x, y)
    // in pixels and answers one of the texts above. `datosFiltro` holds five
    // "|"-fields: width in twips, starting search text, field list (key column,
    // display column, further columns, joined by ","), table, extra condition
    // (used when longer than 2 characters), and optionally a sixth: the order
    // of a list that lists its rows on opening (an ORDER BY of the listed
    // columns; see TextBox::OrdenListaAlAbrir). `listaDatos` is the fixed list,
    // or empty for a database list; `cantBusqueda` how many typed characters
    // must be exceeded before the database is asked (none for a list that lists
    // on opening: it is asked once, at once, and typing only narrows).
    // `valoresCondición` are bound to the "?" of the extra condition, in order.
    QString MostrarFiltro(int x, int y, const QString& datosFiltro, const QString& listaDatos, int cantBusqueda,
                          const plataforma::Valores& valoresCondición = {});

    // The steps of MostrarFiltro without the modal showing, for hosts that
    // drive it themselves (and tests): Preparar answers false when the pop-up
    // is not to be shown at all (its answer is then already final).
    bool Preparar(int x, int y, const QString& datosFiltro, const QString& listaDatos, int cantBusqueda,
                  const plataforma::Valores& valoresCondición = {});
    const QString& Resultado() const { return resultado_; }

    // Narrows the fixed list to the items that begin with the search text.
    void AutoCompletar_TextBox();

    QLineEdit* CampoBúsqueda() const { return txtFiltro_; }
    QListWidget* Lista() const { return lstFiltro_; }
    QLabel* ImagenCerrar() const { return img_; }
    // A click outside closes it with "|", as when it closes by itself.
    void reject() override;
    // How many times the database was asked in this opening (the typed text
    // only refilters the rows already fetched until it is cut back).
    int ConsultasHechas() const { return consultas_; }
    // The statement of the last fetch, with "?" where the pattern is bound.
    const QString& ÚltimaConsulta() const { return últimaConsulta_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void CerrarPorAusencia() override;

private:
    void Distribuir();
    void LlenarLista();
    void PasoFiltro(const QString& texto);
    void TextoCambiado(const QString& texto);
    void SalirDeBúsqueda();
    void EntrarEnLista();
    void ClicLista();
    void Elegir();
    void Cancelar();

    // State of one opening.
    bool modoLista_ = false;
    int mínimo_ = 1;
    bool consultaHecha_ = false;
    bool swEnter_ = false;
    bool swClic_ = false;
    bool textoLibre_ = false;
    bool swCondición_ = false;
    bool decidiendo_ = false;
    QString campoId_, campoMostrar_, campos_, tabla_, condición_, ordenAlAbrir_;
    plataforma::Valores valoresCondición_;
    QStringList items_;
    std::vector<int> posiciones_;           // fixed list: position of each listed item
    QStringList nombresColumnas_;
    std::vector<plataforma::Valores> filas_;  // fetched rows
    std::vector<int> filasListadas_;        // database list: row of each listed item
    QString resultado_;
    int consultas_ = 0;
    QString últimaConsulta_;
    int filaAlPresionar_ = -1;

    QLineEdit* txtFiltro_ = nullptr;
    QListWidget* lstFiltro_ = nullptr;
    QLabel* img_ = nullptr;
};

// A LIKE pattern for "contains texto": "%" + texto + "%", with the user's "%",
// "_" and "\" escaped by "\" (the statement says ESCAPE '\').
QString PatrónContiene(const QString& texto);

}  // namespace telarin
