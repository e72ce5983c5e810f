#pragma once
// Storage of a DocumentoTexto.
//
// The document is written as readable XML (the same form in which the shipped
// templates are authored) and stored as a versioned container: the bytes
// "ORBDOC", one version byte, then the XML compressed with zlib (qCompress).
//
// XML form:
//   <documento version="1">
//     <titulo>settings text</titulo>
//     <pagina tamano="A4|Letter|Legal|..." orientacion="vertical|horizontal"
//             izquierda="15" arriba="15" derecha="15" abajo="15"/>         (mm; or ancho/alto)
//     <estilos>                                                            (estilos_documento.h)
//       <estilo nombre="Titulo" tipo="parrafo|caracter" fuente="Arial" tamano="14" negrita="1"
//               cursiva="0" subrayado="0" color="#rrggbb" [alinear="" antes="" despues=""
//               sangria="" interlineado="100" marco="15" distancia_marco="40"]/>  (paragraph only)
//     </estilos>
//     <parte id="16" fuente="Arial" tamano="10">                          (1,2,4,8,16,128,256)
//       <p alinear="izquierda|centro|derecha|justificar" antes="0" despues="0" sangria="0"
//          marco="15" distancia_marco="40" estilo="paragraph style">   (frame bits and twips: bordes_parrafo.h)
//         <t fuente="" tamano="" negrita="1" cursiva="1" subrayado="1" color="#rrggbb" fondo="#rrggbb"
//            estilo="character style">text</t>
//         <campo id="3" tipo="7" datos="MERGEFIELD|..." banderas="0" [text attributes]>label</campo>
//         <img nombre="..." ancho="" alto=""/>
//       </p>
//       <tabla id="11" anchos="10,60,30" borde="1" encabezados="1" relleno="2" ancho="100">
//         <fila><celda columnas="2" fondo="#eeeeee"><p>...</p></celda></fila>
//       </tabla>
//     </parte>
//     <objeto id="1" nombre="Logo" pagina="0" x="10" y="10" ancho="30" alto="20"
//             escalax="100" escalay="100" detras="0" imagen="...">frame text</objeto>
//     <imagen nombre="...">PNG in base64</imagen>
//   </documento>
// Text directly inside <p> (outside <t>) is taken unless it is only blanks. A field
// without text attributes continues the format of the run before it; negrita="0"
// makes it normal weight after a bold run.
#include "plataforma/documento_texto.h"

#include <QByteArray>
#include <QString>

namespace plataforma {

inline constexpr char VersiónContenedor = 1;

QString DocumentoAXml(DocumentoTexto& documento);
// Replaces the document; false (and the document empty) when the XML is not valid.
bool XmlADocumento(const QString& xml, DocumentoTexto& documento, QString* error = nullptr);

QByteArray GuardarContenedor(DocumentoTexto& documento);
// False when the bytes are no container of a known version or their XML is damaged.
bool CargarContenedor(const QByteArray& bytes, DocumentoTexto& documento, QString* error = nullptr);

}  // namespace plataforma
