#pragma once
// The column filter pop-up that a column title cell opens right under itself.
// Four kinds:
//   1  an operator button and a value box (a number, an amount or a date:
//      digits, the decimal marks, a sign and slashes): answers the operator
//      followed directly by the value (">=150");
//   2  a text box and the column's distinct values containing what is typed,
//      looked up once the text is longer than the search threshold: answers
//      the value chosen;
//   3  a ready list (days, months, years or companies) with a small text box
//      under it: answers the item chosen or the text typed;
//   4  a range, reached from kind 1 through the operator "><": answers
//      "></" + lower + "/" + upper.
// Esc answers the empty text; the close picture and the automatic close when
// the pointer stays away answer the current filter value unchanged. Kinds 1
// and 4 never close by themselves.
//
// The distinct values are read with one statement per run of typing; the typed
// text only filters them in memory, so it never reaches the statement.
#include "telarin/emergentes/emergente.h"
#include "plataforma/valor.h"

#include <QString>
#include <vector>

class QLineEdit;
class QListWidget;
class QLabel;

namespace telarin {

class Boton2014;

class FiltroTítulosColumnas : public VentanaEmergente {
    // No Q_OBJECT: the meta-object compiler does not read accented class names,
    // and the pop-up declares no signals of its own.
public:
    explicit FiltroTítulosColumnas(QWidget* padre = nullptr);
    static FiltroTítulosColumnas& Instancia();

    // Shows the pop-up modally with its top-left corner at the screen point
    // (x, y) in pixels. `datosFiltro` holds six "|"-fields: kind (the title
    // cell's appearance 1, 2 or 3), the cell's width in twips, field name,
    // table or view, fill mode (1 days, 2 months, 3 years, 9 companies) and the
    // current filter value ("*" for none). Answers the new filter value.
    QString MostrarFiltro(int x, int y, const QString& datosFiltro, int caracteresBuscar);

    // MostrarFiltro's steps without the modal showing.
    void Preparar(int x, int y, const QString& datosFiltro, int caracteresBuscar);
    const QString& Resultado() const { return resultado_; }

    // Layout for a kind.
    void DistribuirFiltro(int tipo);
    // Ready lists: "*" first, then the items; the item equal to `actual` is
    // selected ("*" when none is).
    void LlenarDías(const QString& actual);
    void LlenarMeses(const QString& actual);
    void LlenarAños(const QString& actual);
    // The company names of the library's company cache, none selected.
    void LlenarEmpresas();

    int TipoFiltro() const { return tipoFiltro_; }
    QLineEdit* Texto(int i) const { return i == 0 ? txt0_ : txt1_; }
    QListWidget* Lista() const { return lstFiltro_; }
    Boton2014* BotónOperador() const { return cmdOperación_; }
    Boton2014* EtiquetaSuperior() const { return cmd_; }
    QLabel* ImagenCerrar() const { return img_; }
    int ConsultasHechas() const { return consultas_; }
    const QString& ÚltimaConsulta() const { return últimaConsulta_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool CierreAutomáticoSuspendido() const override { return sinCierreAutomático_; }

private:
    void LlenarPorTipo(int tipoLlenado);
    void LlenarFijo(const QStringList& items, const QString& actual);
    void FiltrarValores(const QString& texto);
    void ConsultarValores();
    bool TeclaEnTexto(QLineEdit* caja, QKeyEvent* k);
    void SalirDeTexto(QLineEdit* caja);
    void ClicLista();
    void ElegirOperador();
    void Cerrar(const QString& resultado);

    int tipoFiltro_ = 1;
    QString resultado_;
    QString campo_, tabla_;
    int caracteresBuscar_ = 4;
    std::vector<QString> valores_;     // distinct values of the column
    bool valoresLeídos_ = false;
    bool listaArmada_ = false;
    bool enterDesdeTexto_ = false;
    bool sinCierreAutomático_ = false;
    bool decidiendo_ = false;
    int consultas_ = 0;
    QString últimaConsulta_;

    QLineEdit* txt0_ = nullptr;
    QLineEdit* txt1_ = nullptr;
    QListWidget* lstFiltro_ = nullptr;
    Boton2014* cmdOperación_ = nullptr;
    Boton2014* cmd_ = nullptr;
    QLabel* img_ = nullptr;
    int arribaMarco_ = 0, altoMarco_ = 0;
    bool verFiltro2_ = false;
    int filaAlPresionar_ = -1;
    int arribaFiltro2_ = 0;
};

}  // namespace telarin
