#pragma once
// PuntoVentaSalones: the floor plan of one salon. One Mesas tile per table of
// puntoVenta_Mesa, each at the place this workstation keeps for it (settings
// section "InfMesas", key "<salon>-<table>", value "X|Y" in twips with a point),
// else at the table's PosX, PosY. While switched on (Actualizar 1) it repaints
// the tiles every 2000 ms from the view PuntoVentaEstadoMesaActual: free tables
// in the workstation's tile colours and size, open accounts light yellow,
// pre-billed ones salmon, with the name and the amount due. A click tells the
// host which table was touched. In arranging mode (OrganizarMesas 1) the tiles
// are dragged instead, and OrganizarAutomaticamente lays them on a grid.
#include "lustrin/colores.h"
#include "plataforma/registros.h"

#include <QHash>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

class QLabel;

namespace telarin {
class Mesas;
}

namespace vendora {

using lustrin::ColorOle;

// Where a tile goes at load: the stored value ("0" when none) against the
// table's PosX and PosY. A non-numeric X or Y falls back to PosX or PosY; a value
// without "|" gives Y "-1". The texts are stored back as they are.
struct PosiciónResuelta {
    QString x, y;
};
PosiciónResuelta ResolverPosición(const QString& guardado, const QString& posX, const QString& posY);

// The workstation's tile settings (section "Variables"): the look of a free
// table and of tile 0 at creation.
struct AjustesMesas {
    ColorOle fondo = 14215660;
    ColorOle letra = 0;
    float alto = 300;
    float ancho = 1600;
    short tamañoLetra = 8;
    static AjustesMesas Leer();
};

// What a row of PuntoVentaEstadoMesaActual paints on its tile.
struct EstadoMesa {
    bool ocupada = false;
    ColorOle fondo = 0, letra = 0;
    QString caption;   // name line, "\r", amount line
    QString toolTip;   // waiter, or waiter and customer details
    QString tag;       // the open invoice id
    long long idCliente = 0;
};
EstadoMesa EstadoDeFila(const plataforma::Registros& fila, const AjustesMesas& libres);

inline constexpr ColorOle ColorMesaAbierta = 0x0080FFFF;     // light yellow
inline constexpr ColorOle ColorMesaPrecuenta = 0x008080FF;   // salmon
inline constexpr ColorOle ColorLetraOcupada = 0x00800000;    // navy

class PuntoVentaSalones : public QWidget {
    Q_OBJECT
public:
    explicit PuntoVentaSalones(QWidget* padre = nullptr);
    ~PuntoVentaSalones() override;

    // Loads the tables of the salon; SwTipo is accepted and not used. Once per floor.
    void CargarMesas(short IdSalon_A, const QString& Nombre, unsigned char SwTipo, unsigned char SwTipoSalon_A);
    // Lays out the frame (also on every resize).
    void CambiarTamaño();
    // Repaints every tile from the state view. A failed query leaves the tiles as
    // they were; a row whose table has no tile is skipped.
    void ActualizarMesas();
    // The refresh switch: 1 repaints at once (unless a refresh is running) and
    // lets the timer poll.
    void setActualizar(unsigned char Sw_Estado);
    // 1 arranging (tiles drag, no clicks, no timed refresh), 0 normal; any other
    // value blocks clicks, refresh and dragging alike.
    void OrganizarMesas(short IdEstado);
    // Places every tile on a grid sized by tile 0 and stores the places.
    void OrganizarAutomaticamente();

    // What the tests and hosts look at.
    int CantidadMesas() const { return static_cast<int>(fichas_.size()); }
    telarin::Mesas* Cmd(int i) const { return fichas_.at(i).mesa; }
    double LeftMesa(int i) const { return fichas_.at(i).left; }
    double TopMesa(int i) const { return fichas_.at(i).top; }
    QString TagMesa(int i) const { return fichas_.at(i).tag; }
    long long HelpContextIDMesa(int i) const { return fichas_.at(i).helpContextID; }
    short ModoOrganizar() const { return modo_; }
    bool Ocupado() const { return ocupado_; }
    QTimer* Tmr() { return &tmr_; }
    QLabel* LblNombre() const { return lblNombre_; }
    short IdSalon() const { return idSalon_; }

    // The settings key of a table's place.
    static QString ClavePosición(short idSalon, const QString& idMesa);

signals:
    void SeleccionarMesa(const QString& IdMesa, const QString& IdFactura_a, const QString& Mesero,
                         const QString& NombreMesa_A, const QString& IdCliente_A);
    void InfHabitacion(const QString& IdMesa, const QString& IdFactura_a, const QString& Mesero,
                       const QString& NombreMesa_A, const QString& IdCliente_A);
    void SeleccionarDomicilio(const QString& IdMesa, const QString& IdFactura_a, const QString& Mesero,
                              const QString& NombreMesa_A);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct Ficha {
        telarin::Mesas* mesa = nullptr;
        double left = 0, top = 0;  // twips
        double alto = 300, ancho = 1600;
        QString tag;
        long long helpContextID = 0;
    };
    telarin::Mesas* CrearMesa(int índice);
    void Colocar(Ficha& f);
    void Dimensionar(Ficha& f, double alto, double ancho);
    void GuardarPosición(const Ficha& f, const QString& valor);
    void AlHacerClick(int índice);
    void AlPedirInformación(int índice);
    QString IdFacturaDe(const Ficha& f) const;

    std::vector<Ficha> fichas_;
    QHash<long long, int> índicePorMesa_;  // table id -> tile index
    QLabel* lblNombre_ = nullptr;
    QTimer tmr_;
    short idSalon_ = 0;
    unsigned char tipoSalón_ = 0;
    short modo_ = 0;
    bool arrastrando_ = false;
    float inicioX_ = 0, inicioY_ = 0;
    unsigned char actualizar_ = 0;
    bool ocupado_ = false;
};

// The white, framed and hidden panel that lists the salons as buttons on the
// restaurant screen and the order station ("FrmSalones").
QWidget* CrearPanelSalones(QWidget* padre);

}  // namespace vendora
