#pragma once
// ToolBar: the record tool bar under a browse grid. One strip 390 twips high
// with a menu button, the grid tool strip with its company selector
// (BarraEstado), the period strip (PtrFecha) and four labels at the right end
// for the record number or the totals of the selected cells. Its command
// buttons, defined by a button string (propiedades_botones.h), lie below the
// visible strip: the user reaches them through the pop-up menu that opens when
// the pointer rests on the menu button.
//
// The period and company choice becomes a condition handed to the host with
// ActualizarFiltro (filtro_periodo.h): its values travel apart, bound by the
// host. The grid hands in its record number, its cell totals, the state of the
// tool buttons and a filter of its own through ActualizarGrid.
#include "lustrin/propiedades.h"
#include "telarin/barras/botones_editables.h"
#include "telarin/barras/filtro_periodo.h"
#include "telarin/menu/menu_frm.h"

#include <QImage>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>
#include <vector>

class QLabel;

namespace telarin {

class Boton2014;
class TítulosColumnas;
class MenuSuperior;
class SubMenu;
class TextBox;

class ToolBar : public QWidget, public BotonesEditables, public FuenteMenuFrm {
    Q_OBJECT
public:
    explicit ToolBar(QWidget* padre = nullptr);

    // --- Command buttons ---
    void setListaImpresiones(const QString& v) { listaImpresiones_ = v; }
    QString ListaImpresiones() const { return listaImpresiones_; }
    void setListaInformes(const QString& v) { listaInformes_ = v; }
    void setMargenGrid(int v) { margenGrid_ = v; }
    int NBotones() const override { return cantidadBotones_; }
    int BotonIndex() const { return botonIndex_; }
    // Taken only when below the number of buttons.
    void setBotonIndex(int v);
    QImage BotonIcon() const;
    void setBotonIcon(const QImage& v);
    QImage BotonIconPicture(int Index) const override;
    void Deshabilitar(int Index);
    void OcultarBotón(int Index);
    // Field i of the "|"-list shows button i when it reads 0 and hides it
    // otherwise (a missing field hides it).
    void MostrarOcultarBotones(const QString& PropiedadesBotones);
    QString DevolverPropiedad(int Index, int IdPropiedad) const override;
    // 0 visibility (bool), 1 caption, 2 help text, other an empty value.
    QVariant PropiedadesBotones(int Index, int TipoPropiedad) const override;
    QString PropiedadesBotones() const { return propiedadesBotones_; }
    void CambiarPropiedad(int Index, const QString& Valor1, const QString& Valor2, const QString& Valor3) override;
    void AgregarBoton() override;
    void BorrarBoton() override;
    // Raises Click(Index, IdOperación); the pop-up menu calls it.
    void EjecutarMenú(int Index, int IdOperación) override;
    // 0 record label, 1 cell totals ("average\count\sum"), 3 tool button
    // states; other values do nothing. Totals without their three parts throw
    // std::out_of_range, after the labels before the missing part were set.
    // 4, a filter as a finished text, throws std::invalid_argument: the grid's
    // own filter comes through FiltroGrid, its values bound.
    void ActualizarGrid(int IdFunción, const QString& Información);
    // A filter of the grid's own: a condition with "?" and its values.
    void FiltroGrid(const FiltroSQL& condición);
    // Switches of a form's rights, "|"-separated: field 2 allows printing and
    // the selection mode, field 3 editing the form's properties. A field that is
    // missing or not a non-zero number withholds its tools.
    void PermisosFormularios(const QString& DatosPemiso);

    // --- Period and company filter ---
    unsigned char MostrarFiltrosFecha() const { return mostrarFiltrosFecha_; }
    void setMostrarFiltrosFecha(unsigned char v);
    unsigned char FiltroEntreFechas() const { return filtroEntreFechas_; }
    void setFiltroEntreFechas(unsigned char v);
    unsigned char BloquearFiltroDía() const { return bloquearFiltroDía_; }
    void setBloquearFiltroDía(unsigned char v);
    unsigned char BloquearFiltroMes() const { return bloquearFiltroMes_; }
    void setBloquearFiltroMes(unsigned char v);
    unsigned char BloquearFiltroEmpresa() const { return bloquearFiltroEmpresa_; }
    void setBloquearFiltroEmpresa(unsigned char v);
    unsigned char SwFormatoFecha() const { return swFormatoFecha_; }
    void CambiarFormatoFecha();
    void ActualizarFecha(const QString& FechaAux);
    FiltroSQL DataSource();
    QString TituloFecha() const { return títuloFecha_; }
    QString FechaCompleta() const;
    QString FechaFiltro();
    QString Fecha1() const;
    QString Fecha2() const;
    FiltroSQL FiltroEmpresaContable() const;
    QString Id_Empresa_Contable() const;

    // --- Persistence ---
    void IniciarPropiedades();
    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    // --- Inside, for hosts and tests ---
    Boton2014* Menú() const { return menú_; }
    SubMenu* BarraEstado() const { return barraEstado_; }
    MenuSuperior* PtrFecha() const { return ptrFecha_; }
    TítulosColumnas* Titulos(int i) const { return titulos_.at(std::size_t(i)); }
    TextBox* TxtFecha(int i) const { return txtFecha_.at(std::size_t(i)); }
    Boton2014* CmdCambiarFecha() const { return cmdCambiarFecha_; }
    Boton2014* CmdOperación(int i) const { return cmd_.at(std::size_t(i)); }
    int CantidadBotonesCreados() const { return int(cmd_.size()); }
    QString Bandera(int i) const { return banderas_.at(std::size_t(i)); }
    QLabel* LblTotales(int i) const { return lblTotales_.at(std::size_t(i)); }
    const FiltroSQL& FiltroActual() const { return filtroActual_; }
    bool SwFiltroExterno() const { return swFiltroExterno_; }
    // The user's actions, as the controls run them.
    void ClicBotón(int Index);
    void ClicBarraEstado(int Index);
    void AbrirMenú();
    void CambioCelda();
    void DobleClicCelda(int i);
    // A date box changed to TextoAux (the boxes' change event).
    void CambioValorFecha(const QString& TextoAux);
    void OrganizarFiltrosFecha();
    void Distribuir();

signals:
    void Click(int Index, int IdOperacion);
    void ActualizarFiltro(const telarin::FiltroSQL& NuevoFiltro);
    // Declared for hosts; the bar never raises it.
    void ImprimirDocumento(int M_IdDocumento);
    void ActualizarEstado(int Index, double PosX, double PosY);
    void PropiedadCambiada(const QString& nombre);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void CrearBotones();
    Boton2014* CargarBotón(int i);
    void ArmarPropiedadesBotones();
    void OrganizarModoFecha();
    FiltroSQL ConstruirFiltroFecha() const;
    FiltroSQL FiltroFechas() const;
    void TítuloCeldas();
    void TítuloFechas();
    void AlinearTotales();
    void Notificar(const char* nombre) { emit PropiedadCambiada(QString::fromUtf8(nombre)); }

    Boton2014* menú_ = nullptr;
    SubMenu* barraEstado_ = nullptr;
    MenuSuperior* ptrFecha_ = nullptr;
    std::array<TítulosColumnas*, 3> titulos_{};
    std::array<TextBox*, 2> txtFecha_{};
    Boton2014* cmdCambiarFecha_ = nullptr;
    std::vector<Boton2014*> cmd_;
    std::vector<QString> banderas_;
    std::array<QLabel*, 4> lblTotales_{};

    int cantidadBotones_ = 0;
    QString propiedadesBotones_;
    int botonIndex_ = 0;
    QString listaImpresiones_, listaInformes_;
    double margenGrid_ = 0;
    unsigned char filtrarDía_ = 0, bloquearDía_ = 0;
    unsigned char swFormatoFecha_ = 0;
    unsigned char mostrarFiltrosFecha_ = 1, filtroEntreFechas_ = 0;
    unsigned char bloquearFiltroDía_ = 1, bloquearFiltroMes_ = 0, bloquearFiltroEmpresa_ = 0;
    FiltroSQL filtroActual_, filtroExterno_;
    bool swFiltroExterno_ = false;
    QString títuloFecha_;
    bool distribuyendo_ = false;
};

}  // namespace telarin
