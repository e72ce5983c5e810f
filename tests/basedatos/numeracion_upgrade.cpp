// The upgrade of a database holding numbers twice, from a file made by the
// program of its day: doubles of a kind that is no legal sequence (purchases'
// internal codes, quotes) are renumbered, legal ones (invoices, notes) are
// listed and kept outside their unique index, each said once; the next opening
// says nothing and upgrades nothing, and the figures equal those of a new
// database given the same documents.
#include "basedatos/basedatos.h"
#include "basedatos/esquema.h"
#include "numeracion_base_anterior.h"
#include "soporte/bases_prueba.h"

#include <QFile>
#include <iostream>

namespace {

using plataforma::Conexión;
using pruebas_numeracion::DocumentosAnteriores;

// Makes tests/basedatos/datos/numeros_repetidos.sqlite.qz (run by hand, with
// ORBELIA_BASE_ANTERIOR naming the file to write): the documents, then the later
// invoice, purchase, customer note and quote given the numbers of the earlier
// one with their indexes gone, and the program's upgrade run over it.
TEST(BaseAnterior, DISABLED_Generar) {
    const QString destino = qEnvironmentVariable("ORBELIA_BASE_ANTERIOR");
    ASSERT_FALSE(destino.isEmpty());
    basedatos::RegistrarProcedimientosContables();
    auto c = pruebas::SQLiteVacía();
    basedatos::CrearOActualizarEsquema(*c);
    const std::vector<DocumentosAnteriores> hechos = pruebas_numeracion::HacerDocumentosAnteriores(*c);
    for (const char* índice : {"ux_Compras_IdEmpresa_Numeración", "ux_Cotizaciones_IdEmpresa_Numeración",
                               "ux_NotasDebito_IdEmpresa_IdResolucion_Numeración", "UX_Facturas_CodigoFactura"})
        c->Ejecutar(QStringLiteral("DROP INDEX IF EXISTS ") + QString::fromUtf8(índice));
    for (const DocumentosAnteriores& d : hechos) {
        const QString tabla = QString::fromUtf8(d.tabla), clave = QString::fromUtf8(d.clave);
        QStringList asignar;
        for (const QString& col : {QStringLiteral("Numeración"), QString::fromUtf8(d.código)})
            asignar << QStringLiteral("%1 = (SELECT %1 FROM %2 WHERE %3 = ?)").arg(col, tabla, clave);
        c->Ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tabla, asignar.join(QStringLiteral(", ")), clave),
                    {d.ids[0], d.ids[0], d.ids[1]});
    }
    c->Ejecutar(QStringLiteral("UPDATE VersiónEsquema SET Huella = 'anterior'"));
    const QStringList avisos = basedatos::CrearOActualizarEsquema(*c);
    for (const QString& a : avisos) std::cout << a.toStdString() << "\n";
    // Kept small: pages of 512 bytes, and the file compressed as qCompress does.
    const QString copia = destino + QStringLiteral(".sqlite");
    QFile::remove(copia);
    c->Ejecutar(QStringLiteral("VACUUM INTO ?"), {copia});
    {
        auto p = plataforma::AbrirSQLite(copia, false);
        p->Ejecutar(QStringLiteral("PRAGMA journal_mode = DELETE"));
        p->Ejecutar(QStringLiteral("PRAGMA page_size = 512"));
        p->Ejecutar(QStringLiteral("VACUUM"));
    }
    QFile archivo(copia);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    QFile salida(destino);
    ASSERT_TRUE(salida.open(QIODevice::WriteOnly | QIODevice::Truncate));
    salida.write(qCompress(archivo.readAll(), 9));
}

}  // namespace
