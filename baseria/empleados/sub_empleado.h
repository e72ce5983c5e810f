#pragma once
// The contact and employee wizard: one modal editor that creates or edits a
// contact (Contactos) with its roles: employee (personal page, references,
// profile, studies and jobs, pictures, contract), customer (card with the
// customer terms, branches) and supplier (card with the supplier terms, bank
// accounts). A step strip on the left shows the steps of the roles in play.
//
// Two variants share one logic: SubEmpleado and SubEmpleadoXHoras (the
// hourly-payroll company: an under-age notice on the birth date, the work
// permit's expiry, editable tax summaries, four-column responsibilities and the
// social-security administrators of the contract by subsystem).
//
// Registry names (arguments and answers are texts):
//   "SubEmpleado", "SubEmpleadoXHoras"   {"Nuevo", kind} or {"Modificar", id, kind, roles}
//   "SubEmpleado.Nuevo", "SubEmpleadoXHoras.Nuevo"   {kind}
// kind: 0 chosen on the first step, 1 employee, 2 customer, 3 supplier; roles:
// the employee, customer and supplier flags joined by "|". "Nuevo" answers the
// contact's id after a save, "0" otherwise; "Modificar" answers the id after a
// save, "0" after leaving.
//
// Leaving (command 0, Escape or the window's close box) a contact created by
// this opening deletes it and every row made for it, in one transaction. Saving
// writes the contact, its role terms, its contract and the contract-start
// novelty in one transaction; a refused or failed save keeps the editor open.
#include "baseria/formularios/sub_formulario.h"

#include <QLabel>
#include <QString>
#include <array>
#include <map>
#include <vector>

class QPushButton;
class QRadioButton;

namespace plataforma {
class Conexión;
class Valor;
}
namespace telarin {
class GridEditable;
class TextBox;
class ImagenesArreglo;
class MenuSuperior;
}  // namespace telarin

namespace baseria {

// The value a box of the contact or contract editors is loaded with: an
// empty date stays empty (a date box shows 01/01/1900 for a null, and the age
// box 126 years), and so does an entity (a contact lookup) nobody chose,
// instead of contact 0's name.
plataforma::Valor ValorMostradoEmpleado(const telarin::TextBox& caja, const plataforma::Valor& valor, bool entidad = false);

class SubEmpleadoBase : public SubFormulario {
public:
    enum class Variante { Empleado, PorHoras };
    // The detail grids, by the number the tool bar's line buttons use.
    enum Grilla { Ninguna = 0, Familiares, Personales, Estudios, Trabajos, Sucursales, Cuentas };

    explicit SubEmpleadoBase(Variante variante, QWidget* padre = nullptr);

    void IniciarNuevo(int tipo);
    void IniciarModificar(const QString& idRegistro, int tipo, const QString& infCont);

    // --- Handlers (tests call them as the controls would) ---
    void OptCampo_Click(int índice);
    void TxtCedula_CambioValor(const QString& número);
    // A step button became current.
    void Wizar_Click(int índice, int anterior);
    // Makes a step current (as a click on its button).
    void ActivarPaso(int índice);
    void Txt_CambioValor(int índice);
    void TxtContrato_CambioValor(int índice);
    // 0 leave, 1 save, 2 delete the active grid's line, 3 add a line to it.
    void Operación(int índice) override;
    // Adds a line (or block of lines) to a grid.
    void NuevoRegistro(int grilla);
    // A detail grid took the focus.
    void Grilla_Foco(int grilla);
    // Chooses a list value of a box (as picking a row of its list would).
    void ElegirValor(int índice, const QString& valor);
    void ElegirValorContrato(int índice, const QString& valor);
    // 0 opens the tax-detail panel, 1 the responsibilities panel.
    void Cmd_Click(int índice);
    // A new row of the tax-detail (0) or responsibilities (1) panel.
    void AgregarDetalle(int panel);
    bool Tecla(int tecla);

    // --- State ---
    Variante Tipo() const { return variante_; }
    const QString& IdContacto() const { return idContacto_; }
    int TipoContacto() const { return tipoContacto_; }
    bool ContactoNuevo() const { return contactoNuevo_; }
    const QString& ConfiguraciónWizar() const { return configuración_; }
    int PáginaActual() const { return páginaActual_; }
    int GrillaActiva() const { return grillaActiva_; }
    const QString& IdContratoActual() const { return idContrato_; }
    bool ContratoMostrado() const { return contratoMostrado_; }
    bool ContratoBloqueado() const { return contratoBloqueado_; }
    bool Cerrada() const { return cerrada_; }
    bool PasoVisible(int paso) const;
    // The page panel in front (Fondo index).
    int PanelAlFrente() const;

    // --- Controls ---
    telarin::MenuSuperior* Pasos = nullptr;  // the step strip (Wizar)
    std::array<QRadioButton*, 4> OptCampo{};  // 1 employee, 2 customer, 3 supplier
    telarin::TextBox* TxtCedula = nullptr;
    std::vector<telarin::TextBox*> TxtCliente, TxtProveedor, TxtContrato;
    telarin::TextBox* TxtNombre = nullptr;
    QWidget* FondoCliente = nullptr;
    QWidget* FondoProveedor = nullptr;
    std::map<int, QLabel*> LblTítulos;  // by box index; 90 is "DV", 72 "Número Permiso", 74 the permit date
    std::array<QLabel*, 2> Lbl{};       // the card's name captions
    std::map<int, QLabel*> LblContrato;
    std::array<QPushButton*, 2> Cmd{};
    std::array<QWidget*, 2> FrmDetalle{};
    std::array<telarin::GridEditable*, 2> MsDetalle{};
    std::map<int, telarin::GridEditable*> Grillas;  // by Grilla
    // The picture series of steps 6 to 9 (photo, id card, licence, certificate).
    std::vector<telarin::ImagenesArreglo*> Imágenes;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Construir();
    void AplicarPasos();
    void ConstruirPaso(int paso, QWidget* panel);
    void ConstruirCampos();
    void ConstruirRoles();
    void ConstruirContrato();
    void ConstruirGrillas();
    void ConstruirPanelDetalle(int panel);
    void Reiniciar();
    void Configurar(int swNuevo, const QString& infCont);
    void CargarContacto();
    void CargarCajas(std::vector<telarin::TextBox*>& cajas, const QString& tabla, const QString& clave);
    void CargarDetalles();
    void CargarGrilla(int grilla);
    bool CargarContrato();
    void ApuntarJornadas();
    void MostrarPanelRol(int paso);
    void RevisarTipoContacto();
    void CalcularDigito();
    void MostrarDígito();
    void FiltrarCiudadDepartamento(int índice);
    void MostrarDatosExtranjeros();
    void Resumen(int panel);
    QString CampoLista(telarin::TextBox* t, int campo) const;
    bool Validar();
    bool Grabar();
    void Salir();
    void Cerrar();
    // Removes the stored pictures of contact `id` (a new contact being left).
    void BorrarImágenesContacto(plataforma::Conexión& c, long long id);

    Variante variante_;
    QString idContacto_ = QStringLiteral("0");
    int tipoContacto_ = 0;
    bool contactoNuevo_ = false;
    int swEmpleadoInicial_ = 0;
    QString configuración_;
    int páginaActual_ = 0;
    int grillaActiva_ = 0;
    bool estudiosMostrados_ = false;
    bool documentoValidado_ = false;
    bool contratoMostrado_ = false;
    bool contratoNuevo_ = false;
    bool contratoBloqueado_ = false;
    QString idContrato_ = QStringLiteral("0");
    bool cerrada_ = false;
    QString rolCreado_;   // the role table a found contact got in this opening
    bool enPaso_ = false;  // inside ActivarPaso
    int volverA_ = -1;     // the step to go back to once the strip has moved
};

class SubEmpleado : public SubEmpleadoBase {
public:
    explicit SubEmpleado(QWidget* padre = nullptr) : SubEmpleadoBase(Variante::Empleado, padre) {}
    static QString Nuevo(int índice);
    static QString Modificar(const QString& idRegistro, int índice, const QString& infCont);
};

class SubEmpleadoXHoras : public SubEmpleadoBase {
public:
    explicit SubEmpleadoXHoras(QWidget* padre = nullptr) : SubEmpleadoBase(Variante::PorHoras, padre) {}
    static QString Nuevo(int índice);
    static QString Modificar(const QString& idRegistro, int índice, const QString& infCont);
};

// The step captions, in order.
QString TítuloPasoEmpleado(int paso);

// Registers both variants under their names.
void RegistrarSubEmpleado();

}  // namespace baseria
