// The upgrade of a database holding numbers twice, from a file made by the
// program of its day: doubles of a kind that is no legal sequence (purchases'
// internal codes, quotes) are renumbered, legal ones (invoices, notes) are
// listed and kept outside their unique index, each said once; the next opening
// says nothing and upgrades nothing, and the figures equal those of a new
// database given the same documents.
#include "basedatos/basedatos.h"
#include "basedatos/documentos/numeracion.h"
#include "basedatos/esquema.h"
#include "numeracion_base_anterior.h"
#include "soporte/bases_prueba.h"

#include <QFile>
#include <QTemporaryDir>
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

// The older database, copied to a temporary file.
std::shared_ptr<Conexión> AbrirBaseAnterior(const QTemporaryDir& carpeta) {
    QFile origen(QStringLiteral(ORBELIA_FUENTES "/tests/basedatos/datos/numeros_repetidos.sqlite.qz"));
    if (!origen.open(QIODevice::ReadOnly)) return nullptr;
    const QString archivo = carpeta.filePath(QStringLiteral("anterior.sqlite"));
    QFile copia(archivo);
    if (!copia.open(QIODevice::WriteOnly)) return nullptr;
    copia.write(qUncompress(origen.readAll()));
    copia.close();
    return plataforma::AbrirSQLite(archivo, false);
}

bool HayÍndice(Conexión& c, const QString& nombre) {
    return !c.Consultar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
                        {nombre})
                .Fin();
}

// What a document shows: its header's figures and the lines of its entry.
QStringList Cifras(Conexión& c, const DocumentosAnteriores& d, long long id) {
    QStringList cifras;
    const QString tabla = QString::fromUtf8(d.tabla), clave = QString::fromUtf8(d.clave);
    if (tabla == QLatin1String("Facturas")) {
        plataforma::Registros f = c.Consultar(
            QStringLiteral("SELECT TotalFactura, ValorImpuesto, SaldoFactura FROM Facturas WHERE IdFactura = ?"), {id});
        for (int i = 0; i < 3; ++i) cifras << f.Campo(i).Decimal().Texto();
    }
    if (d.tipo != 0) {
        plataforma::Registros r = c.Consultar(
            QStringLiteral("SELECT d.IdPuc, d.Débito, d.Crédito FROM AsientosContablesDetalles d JOIN AsientosContables a "
                           "ON a.Id = d.Id WHERE a.TipoDocumento = ? AND a.IdRegistro = ? ORDER BY d.IdPuc, d.Débito"),
            {d.tipo, id});
        for (; !r.Fin(); r.MoverSiguiente())
            cifras << QStringLiteral("%1 %2 %3").arg(r.Campo(0).TextoInvariante(), r.Campo(1).Decimal().Texto(),
                                                     r.Campo(2).Decimal().Texto());
    }
    QStringList códigos;
    plataforma::Registros k = c.Consultar(
        QStringLiteral("SELECT Numeración, %1 FROM %2 WHERE %3 = ?").arg(QString::fromUtf8(d.código), tabla, clave), {id});
    cifras << k.Campo(0).TextoInvariante() << k.Campo(1).TextoInvariante();
    return cifras;
}

TEST(BaseAnterior, RenumeraLoInternoConservaLoLegalYLoDiceUnaVez) {
    basedatos::RegistrarProcedimientosContables();
    QTemporaryDir carpeta;
    auto c = AbrirBaseAnterior(carpeta);
    ASSERT_TRUE(c);
    // As the program of its day left it: the upgrade unfinished.
    ASSERT_TRUE(c->Consultar(QStringLiteral("SELECT Huella FROM VersiónEsquema")).Campo(0).TextoInvariante().endsWith(
        QStringLiteral("-pendiente")));

    const QStringList avisos = basedatos::CrearOActualizarEsquema(*c);
    const QString dichos = avisos.join(u'\n');
    // Purchases and quotes: the later one takes the next number, as a new one would.
    EXPECT_EQ(avisos.filter(QStringLiteral("La compra 2 de la empresa 1 tenía el número repetido OC0100000001 (código 0001); "
                                           "su número ahora es OC0100000002 (código 0002).")).size(), 1) << dichos.toStdString();
    EXPECT_EQ(avisos.filter(QStringLiteral("La cotización 2 de la empresa 1 tenía el número repetido CT0100000001 (código 1); "
                                           "su número ahora es CT0100000002 (código 2).")).size(), 1) << dichos.toStdString();
    // Invoices and notes: kept, named once.
    EXPECT_EQ(avisos.filter(QStringLiteral("1, 0, 1: IdFactura 1, 2")).size(), 1) << dichos.toStdString();
    EXPECT_EQ(avisos.filter(QStringLiteral("1, 0, ND0100000001: IdNota 1, 2")).size(), 1) << dichos.toStdString();
    EXPECT_EQ(avisos.size(), 4) << dichos.toStdString();
    for (const char* índice : {"ux_Compras_IdEmpresa_Numeración", "ux_Compras_IdEmpresa_CódigoCompra",
                               "ux_Cotizaciones_IdEmpresa_Numeración", "ux_NotasDebito_IdEmpresa_IdResolucion_Numeración",
                               "UX_Facturas_CodigoFactura"})
        EXPECT_TRUE(HayÍndice(*c, QString::fromUtf8(índice))) << índice;
    // The indexes hold what they cover: the kept numbers are never issued again.
    EXPECT_THROW(c->Ejecutar(QStringLiteral("INSERT INTO Compras (IdEmpresa, Numeración, CódigoCompra) VALUES (1, 'OC0100000009', '0002')")),
                 plataforma::ErrorBaseDatos);
    EXPECT_THROW(c->Ejecutar(QStringLiteral("INSERT INTO Facturas (IdEmpresa, IdResolucion, CódigoFactura) VALUES (1, 0, '1')")),
                 plataforma::ErrorBaseDatos);
    EXPECT_THROW(c->Ejecutar(QStringLiteral("INSERT INTO NotasDebito (IdEmpresa, IdResolucion, Numeración) VALUES (1, 0, 'ND0100000001')")),
                 plataforma::ErrorBaseDatos);

    // The next opening finds it done: nothing said, nothing upgraded.
    EXPECT_TRUE(basedatos::CrearOActualizarEsquema(*c).isEmpty());
    EXPECT_EQ(c->Consultar(QStringLiteral("SELECT Huella FROM VersiónEsquema")).Campo(0).TextoInvariante(),
              basedatos::HuellaEsquema(basedatos::EsquemaEmpresa(), plataforma::Motor::SQLite));

    // The same documents on a new database: the same figures and, for the kinds
    // renumbered, the same numbers.
    auto nueva = pruebas::SQLiteVacía();
    basedatos::CrearOActualizarEsquema(*nueva);
    for (const DocumentosAnteriores& d : pruebas_numeracion::HacerDocumentosAnteriores(*nueva)) {
        SCOPED_TRACE(d.tabla);
        const bool legal = QString::fromUtf8(d.tabla) == QLatin1String("Facturas") ||
                           QString::fromUtf8(d.tabla) == QLatin1String("NotasDebito");
        for (std::size_t i = 0; i < d.ids.size(); ++i) {
            QStringList enAnterior = Cifras(*c, d, d.ids[i]), enNueva = Cifras(*nueva, d, d.ids[i]);
            if (legal && i == 1) {
                // The legal double keeps its numbers until a user retypes them.
                enAnterior.removeLast();
                enAnterior.removeLast();
                enNueva.removeLast();
                enNueva.removeLast();
            }
            EXPECT_EQ(enAnterior, enNueva) << i;
        }
    }
    // And the numbering goes on past every code in use, on both: the next
    // purchase is 3; the next invoice is the first number no invoice carries
    // (2 on the older one, whose two invoices both carry 1).
    for (auto [base, factura] : {std::pair{c.get(), 2LL}, std::pair{nueva.get(), 3LL}}) {
        plataforma::EnTransacción(*base, [&] {
            basedatos::PedidoNúmero p;
            p.tabla = QStringLiteral("Compras");
            p.columna = QStringLiteral("Numeración");
            p.idEmpresa = 1;
            p.códigos = {{QStringLiteral("Numeración"), [](long long n) { return QStringLiteral("OC01%1").arg(n, 8, 10, QLatin1Char('0')); }},
                         {QStringLiteral("CódigoCompra"), [](long long n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }}};
            EXPECT_EQ(basedatos::TomarNúmero(*base, p), 3);
            p.tabla = QStringLiteral("Facturas");
            p.códigos = {{QStringLiteral("Numeración"), [](long long n) { return QStringLiteral("FA01%1").arg(n, 8, 10, QLatin1Char('0')); }},
                         {QStringLiteral("CódigoFactura"), [](long long n) { return QString::number(n); }}};
            EXPECT_EQ(basedatos::TomarNúmero(*base, p), factura);
        });
    }
}

}  // namespace
