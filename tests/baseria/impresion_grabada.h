#pragma once
// What another workstation prints of a document: the rows its print views
// give (a header's figures and its lines), and the text of the document
// printed through the program's own print path (the shipped template filled
// and written as PDF, read back).
#include "basedatos/impresion/tablas_impresion.h"
#include "baseria/formularios/modal.h"
#include "baseria/herramientas/impresion_rapida.h"
#include "comun/conexion_compartida.h"
#include "plataforma/conexion.h"

#include <QPdfDocument>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pruebas_impresion {

// Runs `fn` with `c` as the process's shared connection: what a workstation
// on that connection runs.
template <class Fn>
auto En(const std::shared_ptr<plataforma::Conexión>& c, Fn&& fn) {
    const auto antes = comun::ConexiónCompartida();
    comun::FijarConexiónCompartida(c);
    struct Volver {
        std::shared_ptr<plataforma::Conexión> c;
        ~Volver() { comun::FijarConexiónCompartida(c); }
    } volver{antes};
    return fn();
}

// One document kind as its shipped template prints it.
struct VistaImpresa {
    const char* vista;          // the header's print view; its lines' is the same name with "Detalles"
    const char* clave;          // the document's key column in both
    const char* columnas;       // the header's figures
    const char* columnasLínea;  // each line's columns that its lines' table also has
    const char* detalles;       // the lines' table
    int plantilla;              // the shipped template
};

inline QString TextoFila(const plataforma::Registros& r) {
    QStringList campos;
    for (int i = 0; i < r.CantidadCampos(); ++i)
        campos << (r.Campo(i).EsNulo() ? QStringLiteral("-") : r.Campo(i).TextoInvariante());
    return campos.join(u' ');
}

// The header's figures, then one text a line (by line number), as `c` reads
// the print views of document `id`.
inline QStringList LoImpreso(plataforma::Conexión& c, const VistaImpresa& v, long long id) {
    QStringList l;
    const QString vista = QString::fromUtf8(v.vista), clave = QString::fromUtf8(v.clave);
    for (plataforma::Registros r = c.Consultar(
             QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QString::fromUtf8(v.columnas), vista, clave), {id});
         !r.Fin(); r.MoverSiguiente())
        l << QStringLiteral("encabezado: ") + TextoFila(r);
    for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT %1 FROM %2Detalles WHERE %3 = ? ORDER BY Número")
                                                   .arg(QString::fromUtf8(v.columnasLínea), vista, clave),
                                               {id});
         !r.Fin(); r.MoverSiguiente())
        l << TextoFila(r);
    return l;
}

// The lines as stored (what an opening typed included), the columns LoImpreso reads of them.
inline QStringList LíneasGuardadas(plataforma::Conexión& c, const VistaImpresa& v, long long id) {
    QStringList l;
    for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY Número")
                                                   .arg(QString::fromUtf8(v.columnasLínea), QString::fromUtf8(v.detalles),
                                                        QString::fromUtf8(v.clave)),
                                               {id});
         !r.Fin(); r.MoverSiguiente())
        l << TextoFila(r);
    return l;
}

// The document printed by its shipped template on the process's shared
// connection, as PDF, its text read back without spaces.
inline QString TextoImpreso(plataforma::Conexión& c, const VistaImpresa& v, long long id) {
    basedatos::CargarPlantillasIncluidas(c);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("documento.pdf"));
    baseria::ConductorModal conductor([](QDialog&) {});
    baseria::ImpresiónRápida impresión;
    EXPECT_TRUE(impresión.CrearDocumentoPDF(QString::number(v.plantilla), QString::number(id), QString(), ruta));
    QPdfDocument pdf;
    if (pdf.load(ruta) != QPdfDocument::Error::None) return {};
    QString texto;
    for (int i = 0; i < pdf.pageCount(); ++i) texto += pdf.getAllText(i).text();
    return texto.remove(QRegularExpression(QStringLiteral("\\s")));
}

}  // namespace pruebas_impresion
