#pragma once
// The tool class: the small windows of the library that a program outside it
// opens. It keeps no state; every member opens one window modally, waits until
// it closes and returns. Every member catches its own errors and returns 0 or
// an empty text, showing nothing.
#include <QString>

namespace baseria {

class HerramientasLib {
public:
    // The library's message box; an empty title shows the session's application
    // name. Always 0: the box informs and never asks.
    short Msgbox2014(const QString& Título = QString(), const QString& Promt = QString(), short Apariencia = 0);
    // Prints template IdImpresiónAux filled with record IdRegistroAux through the
    // quick print: on the current printer, or through the print dialog when
    // SwSelImpresora is not 0. True when it was printed.
    bool ImpresiónExpress(const QString& IdImpresiónAux, const QString& IdRegistroAux, const QString& Fecha_Aux,
                          const QString& NombreArchivo_a, int SwSelImpresora);
    // Asks for a date; the date given comes back when the user leaves without accepting.
    QString PedirFecha(const QString& Fecha_Aux, short Index = 0);
    // The export wizard over a query: the "|"-separated fields offered, each of
    // which the query must give (see exportar_consulta.h).
    void ExportarExcel(const QString& CamposAux, const QString& Consulta);
    // The images folder of the session's company.
    void ConfigurarRuta();
    // The start-up options of the database and of the workstation.
    void OpcionesInicio();
    // The spreadsheet imports of contacts and of product prices.
    void ImportarClientes();
    void ImportarProductos();
};

}  // namespace baseria
