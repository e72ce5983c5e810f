#pragma once
// BarraComandos: the one-line command box of the keyboard sale screens. The
// cashier types a product code, a search text or a short command and presses
// Enter or a function key; the bar turns it into events for its host and does
// no business work itself:
//   "/7"      show table 7 (or store the document on it while one is edited)
//   "/3+5"    add up two accounts          "-4"  delete line 4
//   "--"      delete the document          "+"   new document
//   other     add the product (code mode) or look it up (search modes)
//   F2-F5     search by name, generic name, modify product by code, by name
//   F6        the day's invoices            F7   lower the progressive switch
//   F8-F12    free function, print, save, change customer, change delivery
//   Up/Down   move in the search results, or in the document
//   Esc       clear; a second Esc in a row restarts the host
// In the search modes the bar runs the progressive search while the cashier
// types: it fills the connection's own scratch table ProductosBusquedaAvanzada
// with the products on sale whose code, name or generic name (by the mode)
// holds the text, and hands its host the
// SELECT to show, with "?" where each typed value goes and the values apart.
#include "lustrin/propiedades.h"
#include "plataforma/valor.h"

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;

namespace telarin {
class Boton2014;
}

namespace vendora {

// A SELECT with its values, in the order of its "?" marks.
struct ConsultaBusqueda {
    QString SQL;
    plataforma::Valores valores;
};

// The statement a search of a mode shows for a text: the scratch table by
// product code (modes 0 and 3), name (1 and 4) or generic name (2), ordered by
// name and presentation, every value a bound LIKE pattern "contains"; in mode 5 the invoices whose code
// holds the text, or for the text "0" the invoices of the cash day
// `fechaCierre` (dd/mm/yyyy) made by `idUsuario`, newest first. Any other mode:
// the whole scratch table.
ConsultaBusqueda ConsultaDeBusqueda(short modo, const QString& texto, const QString& fechaCierre,
                                    const QString& idUsuario);

// The column of the scratch table a product search of the mode looks in:
// CódigoProducto (modes 0 and 3), NombreGenérico (2), else NombreProducto.
QString ColumnaDeModo(short modo);

// The captions of the six search modes ("Código producto", ...).
QString CaptionModo(short modo);

class BarraComandos : public QWidget {
    Q_OBJECT
public:
    explicit BarraComandos(QWidget* padre = nullptr);
    ~BarraComandos() override;

    // Empties the box, back to product-code mode, and gives it the focus.
    void BorrarContenido();
    // Puts a text into the box (without a search when SWLLenado is 1), in
    // product-code mode, all of it selected.
    void Texto(const QString& INF, unsigned char SWLLenado);
    unsigned char IdEstado_Factura() const { return idEstadoFactura_; }
    void setIdEstado_Factura(unsigned char IdEstado_a) { idEstadoFactura_ = IdEstado_a; }
    unsigned char Formato() const { return formato_; }
    void setFormato(unsigned char Formato_a);
    // The progressive-search switch (1 lets mode 3 search while typing) and the
    // characters a progressive search needs (0 counts as 1).
    void ActivarBúsquedaProgresiva(short SWActivar, short CantidaCaracteres_a);
    // The date of the open cash day (dd/mm/yyyy), for the day's invoices.
    void FechaCierre(const QString& Fecha) { fechaCierre_ = Fecha; }

    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    // Inner parts and state, for hosts and tests.
    QLineEdit* Txt() const { return txt_; }
    QLabel* LblBuscar() const { return lblBuscar_; }
    telarin::Boton2014* Cmd() const { return cmd_; }
    telarin::Boton2014* CmdMovimiento() const { return cmdMovimiento_; }
    short ModoBusqueda() const { return modo_; }
    bool BusquedaMostrada() const { return búsquedaMostrada_ != 0; }
    short SwitchProgresivo() const { return switchProgresivo_; }
    short MínimoCaracteres() const { return mínimo_; }
    unsigned char ModoBorrado() const { return modoBorrado_; }
    short ContadorEsc() const { return contadorEsc_; }

signals:
    // In declaration order; hosts bind them by position.
    void SumarCuentas(const QString& C1, const QString& C2);
    void MostrarMesa(const QString& IdMesa);
    void BorrarLinea(const QString& NFila);
    void AgregarProducto(const QString& InfProducto);
    // A search to show: its mode and its SELECT with the values of its "?".
    void MostrarBusqueda(unsigned char SwTipo, const QString& SQL, const plataforma::Valores& Valores);
    void FlechaArribaAbajo(unsigned char SwTipo, short KeyCode);
    void SeleccionFlecha(short KeyCode);
    void NuevoDocumento();
    void GrabarDocumento();
    void CambiarCliente();
    void CambiarDelivery();
    void BorrarFactura();
    void GrabarMesa(const QString& IdMesa);
    void OcultarBusqueda();
    void PedirCodigo(short SwTipo);
    void Reiniciar();
    void BuscarProductoFactura(const QString& Codigo, short TipoBusqueda);
    void Impirmir();
    void FuncionLibre();
    void ActivarBorrado(unsigned char SWActivado);
    void ActivarMovimiento();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Key down: true when the key is taken here (every key but typed text).
    void TeclaAbajo(int tecla);
    // A typed character; true when it was consumed.
    bool TeclaCarácter(QKeyEvent* e);
    void Enter();
    void TextoCambiado();
    void LlenarTablaBúsqueda(const QString& texto, short modo);
    void FijarModo(short modo);
    void VaciarCaja();
    void Distribuir();
    void LeerColores();

    QFrame* marco_ = nullptr;
    QFrame* marcoTxt_ = nullptr;
    QLineEdit* txt_ = nullptr;
    QLabel* lblBuscar_ = nullptr;
    telarin::Boton2014* cmd_ = nullptr;
    telarin::Boton2014* cmdMovimiento_ = nullptr;

    short modo_ = 0;
    short búsquedaMostrada_ = 0;
    unsigned char idEstadoFactura_ = 0;
    short switchProgresivo_ = 0;
    short mínimo_ = 0;
    unsigned char modoBorrado_ = 0;
    short contadorEsc_ = 0;
    unsigned char llenando_ = 0;
    QString fechaCierre_;
    unsigned char formato_ = 0;
};

}  // namespace vendora
