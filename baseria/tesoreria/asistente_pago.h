#pragma once
// What the payment voucher wizard and the cash receipt wizard share: six steps
// on the frame's wizard pages (the company, the party or a new one, the party's
// debts, its notes, the review of the document and its print), the header
// created at the first visit of the debts step, each double-clicked debt or
// note written as a line at once, the review saved by "Grabar y salir", and
// print, PDF and e-mail of the stored document through its print template.
//
// The header is created only with a company and a party chosen, and no line
// is written before it exists; once it does, the company and the party are
// fixed. Lines follow the editors' rules (EditorPago): never twice the same
// debt, never more than the debt still owes, and a note at most the document's
// total. Leaving removes the lines and voids the numbered header; saving checks
// the debts again, marks what the document pays and posts it as the receipt
// and voucher editors do, in one transaction (a date on or before the
// company's last monthly close is refused with the editors' message).
#include "baseria/tesoreria/editor_pago.h"

#include <vector>

class QCheckBox;
class QFrame;

namespace telarin {
class ImpresiónDiseño;
}

namespace baseria::tesoreria {

// The texts and sources that set one wizard apart from the other.
struct TextosAsistente {
    QString ayudante;           // heading of the company step
    QString títuloParte;        // the party step's title without the company step
    QString títuloPasoParte;    // its title when the company step comes first
    QString indicaciónParte;    // what the party step asks
    QString rótuloParte;        // caption of the party box by name
    QString ayudaParte[2];      // tool-tips of the two party boxes
    QString vistaParte;         // the parties' view
    QString camposParte[2];     // list fields of the two party boxes
    QString botónCrear;         // "Crear proveedor"
    QString abridorCrear;       // the opener of a new party, and its arguments
    QStringList argumentosCrear;
    QString sinParte, títuloSinParte;  // step 2 without a party
    QString encabezadoDeudas, columnasDeudas;
    QString encabezadoNotas, textoNotas, columnasNotas;
    QString encabezadoCódigo;   // over the document's code on the review step
    int plantilla = 0;          // print template of the document
    QString nombreArchivo;      // PDF and e-mail name, before the id

    // The wizard's own review boxes, from index kCajasPropias on; after them
    // come the balance, the numbering and the company.
    std::vector<editores::CajaDocumento> cajasPropias;
};

class AsistentePago : public EditorPago {
public:
    // The steps, by index.
    enum Paso { kEmpresa, kParte, kDeudas, kNotas, kRevisión, kImprimir };
    // The review boxes both wizards have, by index; the wizard's own follow.
    enum CajaRevisión { kCajaCódigo, kCajaFecha, kCajaParte, kCajaNit, kCajaTeléfonos, kCajaFormaPago, kCajaCuenta, kCajasPropias };

    AsistentePago(bool recibo, TextosAsistente textos, QWidget* padre = nullptr);

    // Resets the window for a new document, as the opener shows it.
    void Iniciar();
    long long Parte() const override;
    // The company chosen on the first step until the document exists.
    long long EmpresaDocumento() const override;
    QString EmpresaSeleccionada() const { return empresa_; }
    int PasoInicial() const { return pasoInicial_; }

    // A party box changed (what choosing a row of its list raises).
    void CambioTercero(int índice, const plataforma::Valor& valor);
    // "Crear proveedor" / "Crear cliente".
    void CrearTercero();

    std::vector<QCheckBox*> ChkEmpresa;
    QFrame* MarcoEmpresa = nullptr;
    telarin::TextBox* TxtTercero[2] = {nullptr, nullptr};
    QPushButton* CmdCrear = nullptr;
    QLabel* LblTítulo = nullptr;
    std::vector<QLabel*> Lbl;
    QLabel* LnkCampo = nullptr;
    telarin::ImpresiónDiseño* VistaPrevia = nullptr;

protected:
    // The header row for the party, the session's account and the company; its
    // id, or "0" when it could not be created (the reason was shown).
    virtual QString NuevoEncabezado(const QString& parte, const QString& cuenta, const QString& empresa) = 0;
    // The header box showing the company's name.
    virtual int CajaEmpresa() const = 0;

    void CambioPágina(int índice) override;
    bool OperaciónPropia(int índice) override;
    void RevisarAntesDeGrabar(plataforma::Conexión& c) override;
    editores::ImportesLínea Importes(int fila) const override { return ImportesPago(fila, 4); }
    void CambioColumna(int fila, int columna, const QString& datos) override;

private:
    // The wizard's description on the frame: the receipt's or the voucher's
    // tables, steps and common review boxes, then `propias`.
    static editores::DescripciónEditor DescripciónAsistente(bool recibo, const std::vector<editores::CajaDocumento>& propias);
    bool CrearEncabezado();
    // Shows the company step only where it is offered, and the notes step
    // while there are notes.
    void AplicarPasos();
    void LlenarEmpresas();
    void ElegirEmpresa(int índice, bool marcada);

    TextosAsistente t_;
    QString tercero_;
    QString empresa_;
    int pasoInicial_ = 0;
    int anterior_ = 0;
    bool activo_ = false;  // false while the frame opens or turns pages itself
};

}  // namespace baseria::tesoreria
