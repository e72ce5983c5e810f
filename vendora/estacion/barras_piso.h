#pragma once
// The title bars of the floor screens, placed on them under the name BarrT and
// distinct from the library's dialog title bar telarin::BarrT:
//  - vendora::restobar::BarrT, the restaurant screen's bar;
//  - vendora::BarraMeseros, the order station's waiter bar.
// Both show three faces chosen by the host: the general face (the screen's own
// commands), the table face (table name, entry and delivery times, waiter,
// delivery minutes and persons, next to the account's commands) and the
// arranging face (only the two arranging buttons). They report every command
// as Operacion(index) and do nothing else with it. The restaurant's table face
// shows the account's own header as stored (its opening time as the entry);
// the station's shows the kitchen's header once an order reached it. Themselves
// they write the delivery minutes, the persons and (restaurant) the waiter
// chosen through the waiter link into the current account; they drag the screen
// window by their surface and take their colours from the theme settings.
// Positions are kept in twips, as the screens lay them out.
#include "lustrin/colores.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

class QLabel;

namespace telarin {
class Boton2014;
}

namespace vendora {

class BarraPiso : public QWidget {
    Q_OBJECT
public:
    struct Botón {
        const char* caption;
        int ancho;       // twips
        bool general;    // general face (else table face)
        int aspecto;     // 0 container colours, 1 red exit, 2 highlight, 3 white with highlight text, 4 reservations
        bool iconoIzquierda;
    };

    // --- Public members of both bars ---
    virtual QString Título() const { return QStringLiteral("Punto de venta"); }
    lustrin::ColorOle BackColor() const { return fondo_; }
    void MostraGeneral();
    void MostraInfMesa(const QString& Mesero_A, const QString& IdFactura_a, const QString& IdMesa_a,
                       const QString& NombreMesa_A);
    void OcultarTodo();
    void MostraOcultarBoton(int Index = 0, int Visible = 1);
    virtual void ActivarDesactivar(unsigned char SWActivar);

    // --- What hosts and tests look at ---
    telarin::Boton2014* CmdOperación(int i) const { return botones_.at(std::size_t(i)); }
    int CantidadBotones() const { return int(botones_.size()); }
    telarin::Boton2014* CmdOrganizar() const { return cmdOrganizar_; }
    telarin::Boton2014* CmdOrdenarAut() const { return cmdOrdenarAut_; }
    QWidget* FrmInfmesa() const { return frmInfmesa_; }
    QWidget* FrmEmpresa() const { return frmEmpresa_; }
    QLabel* LblMesa() const { return lblMesa_; }
    QLabel* LblMesero() const { return lblMesero_; }
    QLineEdit* Txt() const { return txt_; }
    QLineEdit* TxtPersonas() const { return txtPersonas_; }
    QString CuentaActual() const { return cuenta_; }
    // The box lost the focus (0 minutes, 1 persons): reports a change when it
    // holds another value than the one it last reported.
    void SalirDeCaja(int caja);
    // The table's first dish opened its account: what was typed in the boxes
    // while the table had none becomes the account's.
    void CuentaAbierta(const QString& idFactura);
    // Left of a button in twips, as the layout placed it.
    double LeftTwips(const QWidget* w) const;

    // Renders the bar at the given width (pictures).
    void CambiarAncho(int píxeles);

signals:
    void Operacion(int Index);
    void SalirOrdenar();
    void OrdenarAutomaticamente();

protected:
    BarraPiso(const std::vector<Botón>& botones, int primeraMesa, QWidget* padre);
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    // Right-aligned run of buttons [desde, hasta]; answers the x it reached.
    double Colocar(int desde, int hasta);
    void FilaBotones();
    // The resize: the row of buttons and the boxes that follow the panel.
    void Distribuir();
    void UbicarCajas();
    // The table's line and the waiter's name, whole in their tool tip, cut to
    // the room they have.
    void FijarRótulo(QLabel* rótulo, const QString& texto);
    void AjustarRótulos();
    // The table face's buttons and the table panel between them and the brand box.
    void ColocarCaraMesa();
    void ColocarPanelMesa();
    // The brand box's width, in twips (kAnchoMarca in full).
    void AnchoMarca(double twips);
    static constexpr double kAnchoMarca = 3720;
    static constexpr int kLetraMínimaMesa = 7;
    virtual void DespuésDeColocarGenerales(double) {}
    // The table face without an account header, and with one.
    virtual void SinEncabezado(const QString& nombreMesa) = 0;
    virtual void ConEncabezado(const QStringList& campos, const QString& nombreMesa) = 0;
    virtual int BotónBordePanel() const = 0;
    // The persons typed: stored as the account's.
    virtual void CambioPersonas(const QString& v);
    // The account's header fields in the order ConEncabezado reads them:
    // waiter, table, opened (yyyy-MM-dd HH:mm:ss), delivery minutes, persons.
    // Nothing for no account (or after showing a database error).
    static std::optional<QStringList> EncabezadoCuenta(long long idFactura);
    // The header the table face shows: the account's (EncabezadoCuenta).
    virtual std::optional<QStringList> Encabezado(long long idFactura) const { return EncabezadoCuenta(idFactura); }
    // The employee's name of a user, else the login; empty when unknown.
    static QString NombreMesero(long long idUsuario);
    void AplicarColorBarra(lustrin::ColorOle fondo, lustrin::ColorOle letra);
    void FijarXTwips(QWidget* w, double x);
    static QString Horas(const QString& hora, const QString& minutos, QString* entrada);

    std::vector<telarin::Boton2014*> botones_;
    std::vector<Botón> definición_;
    std::vector<double> left_;  // twips of each button
    int primeraMesa_;
    telarin::Boton2014* cmdOrganizar_ = nullptr;
    telarin::Boton2014* cmdOrdenarAut_ = nullptr;
    QWidget* frmEmpresa_ = nullptr;
    QWidget* frmInfmesa_ = nullptr;
    QLabel* lblMesa_ = nullptr;
    QLabel* lblMesero_ = nullptr;
    QLabel* lblTiempo_ = nullptr;
    QLabel* lblPersonas_ = nullptr;
    QLineEdit* txt_ = nullptr;
    QLineEdit* txtPersonas_ = nullptr;
    QString reportado_[2];
    bool sinCuenta_[2] = {false, false};  // reported while the table had no account
    QString cuenta_;
    lustrin::ColorOle fondo_ = 0x8000000D, letra_ = 0x00FFFFFF;
    bool arrastrando_ = false;
    QPoint inicio_;
    int anchoDistribuido_ = -1;
};

namespace restobar {

// The restaurant screen's title bar.
class BarrT : public BarraPiso {
public:
    explicit BarrT(QWidget* padre = nullptr);
    QString Tema() const { return tema_; }
    void setTema(const QString& v);
    void ActivarDesactivar(unsigned char SWActivar) override;
    // Does nothing on this bar.
    void ActualizarPersonas() {}
    // A click on the waiter link.
    void ClickMesero();
    int BloqueoPrecuenta() const { return bloqueo_; }

protected:
    void DespuésDeColocarGenerales(double x) override;
    void SinEncabezado(const QString& nombreMesa) override;
    void ConEncabezado(const QStringList& campos, const QString& nombreMesa) override;
    int BotónBordePanel() const override { return 5; }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString tema_;
    long long bloqueo_ = 0;
    long long verReservas_ = 0;
};

}  // namespace restobar

// The order station's waiter bar.
class BarraMeseros : public BarraPiso {
public:
    explicit BarraMeseros(QWidget* padre = nullptr);
    QString Tema() const { return QString::number(tema_); }
    void setTema(const QString& v);
    void ActivarDesactivar(unsigned char SWActivar) override;
    // Saves the persons box as the persons of that account.
    void ActualizarPersonas(const QString& IdFacturaAux);
    // A double click on the waiter's name.
    void DobleClickMesero();

protected:
    void SinEncabezado(const QString& nombreMesa) override;
    void ConEncabezado(const QStringList& campos, const QString& nombreMesa) override;
    int BotónBordePanel() const override { return 4; }
    std::optional<QStringList> Encabezado(long long idFactura) const override;
    void CambioPersonas(const QString& v) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    unsigned char tema_ = 0;
};

}  // namespace vendora
