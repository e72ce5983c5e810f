#pragma once
// The serial numbers (each with its IMEI) of the units of one product on one
// document line. Every accepted serial becomes a row of ProductosSeriales at
// once; the dialog returns how many the line has, which the caller writes as the
// line's quantity. A typed serial is checked against the line's rows and the
// serial stock (ProductosSerialesBodegas) by the rules of the document's kind:
// entry kinds (2, 3, 5, 6, 8) and exit kinds (1, 4, 7, 9). No serial is recorded
// twice on one line.
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/valor.h"

#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;

namespace telarin {
class Boton2014;
class CheckBox;
class GridEditable;
class TextBox;
}  // namespace telarin

namespace baseria {

class SubProductoIngresarSerial : public SubFormulario {
public:
    explicit SubProductoIngresarSerial(QWidget* padre = nullptr);

    // Shows the dialog modally; the number of the line's serials as text.
    static QString Modificar(const QString& idLínea, const QString& idProducto, unsigned char tipo,
                             const QString& idBodega, const QString& bloqueo);
    // The opening without the modal loop.
    void Abrir(const QString& idLínea, const QString& idProducto, unsigned char tipo, const QString& idBodega,
               const QString& bloqueo);

    // A serial box (0 serial, 1 IMEI) left with its text.
    void SalirSerial(int índice);
    void Operación(int índice) override;
    void CambiarRegistrarIngreso();
    // Stores one serial of the line with its IMEI and warehouse.
    void AgregarRegistro(const QString& serial, const QString& imei, const QString& bodega);
    // Escape: both serial boxes emptied.
    void LimpiarDatos();
    // Imports the serial/IMEI pairs of a sheet (row 1 holds headings; columns 1
    // and 2 from row 2 until a row without both) into the line with warehouse
    // `bodega`, by the rules of the line's direction; an exit stores the IMEI and
    // warehouse of the unit's stock row instead. Rows not taken get their
    // reason in column 3 of a new workbook written beside the untouched original
    // and handed to AbrirLibro. Answers the rows read, -1 when nothing was read.
    int ImportarRegistros(const QString& ruta, const QString& hoja, const QString& bodega);
    // The sheet names of a workbook; empty (message shown) when it cannot be read.
    QStringList LlenarHojas(const QString& ruta);
    // Opens a written workbook for the user (the desktop's program by default).
    static std::function<void(const QString&)> AbrirLibro;

    // The import panel (tool-bar command 4): the product, the warehouse the
    // serials go to, the workbook and its sheet. While it shows, the tool-bar
    // buttons are hidden; its buttons are 0 "Abrir" (choose the workbook),
    // 1 "Importar datos" and 2 back to the entry.
    void MostrarImportar(bool mostrar);
    void CmdImportar(int índice);
    QWidget* FondoImportar = nullptr;
    telarin::TextBox* TxtProductoImportar = nullptr;
    telarin::TextBox* TxtBodegaImportar = nullptr;
    telarin::TextBox* TxtArchivo = nullptr;
    QComboBox* CmbHojas = nullptr;
    std::vector<telarin::Boton2014*> Cmd;

    QString Resultado() const { return resultado_; }
    bool Cerrada() const { return cerrada_; }
    const QString& Dirección() const { return dirección_; }
    bool Bloqueada() const { return bloqueada_; }

    std::vector<telarin::TextBox*> TxtSerial;
    telarin::TextBox* TxtCantidad = nullptr;
    telarin::GridEditable* MS = nullptr;
    telarin::CheckBox* SwInvent = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool DentroDelRegistro(const QString& s) const;
    bool EnExistencia(const QString& s) const;
    bool DeOtroProducto(const QString& s) const;
    QString BuscarEnExistencias(const QString& s) const;
    void ReglasIngreso(int índice);
    void ReglasSalida(int índice);
    void Recargar();
    void Cerrar();
    void Enfocar(int índice);
    // The line's condition: "column = ?" (and the product for kinds 1, 3 and 4).
    QString CondiciónLínea(plataforma::Valores& valores) const;
    void CrearPanelImportar();

    QString idLínea_, idProducto_, idBodega_, dirección_, columnaLínea_, swInventario_, resultado_ = QStringLiteral("0");
    unsigned char tipo_ = 0;
    bool conProducto_ = false;
    bool bloqueada_ = false;
    bool cerrada_ = false;
};

}  // namespace baseria
