#pragma once
// Small choice dialogs and lists of the point of sale (registry names and
// arguments in brackets; answers are texts):
// - SubEmpresaDocumento, the company of a new document among the enabled ones
//   ("SubEmpresaDocumento": {}, answers the company id, "-1" when left);
// - LogoEmpresa, the picture file of the company logo, kept in the workstation
//   settings ("LogoEmpresa": {}, answers "");
// - SubVendedor, a seller, waiter or delivery person, preselecting the one it
//   is given ("SubVendedor": {id}, answers the chosen id, the given id when left);
// - ProductosCompras, stock products below their minimum, and InfVentasPagos,
//   the invoices of the day with their payments ("ProductosCompras",
//   "InfVentasPagos": {}, answer "");
// - SalidasSerialesfrm, the history of a serial number with its product's
//   prices ("SalidasSerialesfrm": {}, answers "").
#include "baseria/formularios/sub_formulario.h"

#include <QString>

class QLineEdit;

namespace telarin {
class ArregloChk;
class GridEditable;
}

namespace vendora {

class SubEmpresaDocumento : public baseria::SubFormulario {
public:
    explicit SubEmpresaDocumento(QWidget* padre = nullptr);
    static short Nuevo();
    void Cargar();
    void CkhEmpresas_CambioValor(const QString& idRegistro);
    void Operación(int índice) override;
    short Resultado() const { return resultado_; }
    bool Cerrada() const { return cerrada_; }
    telarin::ArregloChk* CkhEmpresas = nullptr;

private:
    short resultado_ = -1;
    bool cerrada_ = false;
};

class LogoEmpresa : public baseria::SubFormulario {
public:
    explicit LogoEmpresa(QWidget* padre = nullptr);
    static void Modificar();
    void Cargar();
    void Buscar();
    void Operación(int índice) override;
    QLineEdit* Txt = nullptr;
};

class SubVendedor : public baseria::SubFormulario {
public:
    explicit SubVendedor(QWidget* padre = nullptr);
    static QString Modificar(const QString& idRegistroAux);
    void Cargar(const QString& idRegistroAux);
    void Operación(int índice) override;
    const QString& Resultado() const { return resultado_; }

private:
    QString resultado_;
};

// The two read-only lists. The stock-gap column is |Saldo - Mínimo|.
class ListaPuntoVenta : public baseria::SubFormulario {
public:
    enum class Tipo { ProductosCompras, InfVentasPagos };
    explicit ListaPuntoVenta(Tipo tipo, QWidget* padre = nullptr);
    static void VerLista(Tipo tipo);
    void Cargar();
    void Operación(int) override;
    telarin::GridEditable* Ms = nullptr;

private:
    Tipo tipo_;
};

class SalidasSerialesfrm : public baseria::SubFormulario {
public:
    explicit SalidasSerialesfrm(QWidget* padre = nullptr);
    static void Buscar();
    // Enter in the entry box.
    void BuscarSerial(const QString& texto);
    void Operación(int) override;
    bool Tecla(int tecla);
    QLineEdit* TxtComandos = nullptr;
    telarin::GridEditable* Ms = nullptr;
};

void RegistrarDiálogosPequeños();

}  // namespace vendora
