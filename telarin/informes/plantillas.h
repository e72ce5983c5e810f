#pragma once
// The template store: loading and saving a template row of Impresión into a
// document, and the settings text (ConfiguraciónPlantilla) that binds a
// template to its data: ";"-terminated records of "|"-separated fields, record 0
// "0|main source|key field", then one record per detail table
// "table id|source|link field|orientation|column list|order field|descending",
// the column list being entries "name¦format¦" each followed by ",".
#include "plataforma/documento_texto.h"

#include <QByteArray>
#include <QString>

namespace telarin {

// What one control instance knows of the template it loaded.
struct EstadoPlantilla {
    int id = 0;
    bool cargada = false;
    QByteArray leído;  // the stored bytes as read, to detect a save made elsewhere meanwhile
    QString nombre;
    int dobleCara = 0;
};

enum class ResultadoCarga { Cargada, NoExiste, Dañada, ErrorBase };

// Loads template `id` into the document. A row whose document is NULL gets a
// blank document, which is stored. Nothing is shown; `error` says what failed.
ResultadoCarga CargarDocumentoImpresión(int id, plataforma::DocumentoTexto& documento, EstadoPlantilla& estado,
                                        QString* error = nullptr);
// Stores the document into the row last loaded. False (with the reason) when no
// template was loaded, the row changed since it was read, or the database refused.
bool GrabarDocumentoImpresión(plataforma::DocumentoTexto& documento, EstadoPlantilla& estado,
                              QString* error = nullptr);

// Creates a template row; its id, or 0 when the insert failed (the message is shown).
int CrearRegistroImpresión(const QString& nombre, int tipo, int tipoDocumento);

// Field 1 of a section's record ("-1" when there is none).
QString TablaSección(int sección, const QString& texto);
// The record handed to the detail-section dialog.
QString RegistroSecciónDetalle(int sección, const QString& texto);
// The settings text with one column's format code changed. Throws std::out_of_range
// when the section or the column is missing.
QString ActualizarFormatoColumnaDetalle(int sección, const QString& columna, const QString& texto, int formato);

}  // namespace telarin
