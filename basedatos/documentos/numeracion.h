#pragma once
// Numbers of documents. A document's stored code (Numeración, CódigoPago) ends
// in its number as eight digits; the highest number in use is read from those
// eight characters. A new number is taken with the counter row of its table,
// company, resolution (and month) locked, inside the transaction that inserts
// the document, so that several workstations on one database never get the
// same number and a rolled-back insert gives its number back.
#include "plataforma/conexion.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace basedatos {

// The highest number used in `columna` of `tabla` by the company's rows (and
// the resolution's, when it is above 0), read from the column's last eight
// characters when they are all digits; rows whose column equals `excluir` do not
// count. 0 when there is none. Table and column are names written by the
// program; anything but letters, digits and "_" is refused. Throws ErrorBaseDatos.
long long MayorNúmeroUsado(plataforma::Conexión& c, const QString& tabla, const QString& columna, long long idEmpresa,
                           long long idResolución, const QString& excluir = QString());

// The same among the rows whose FechaPago falls in the given month, for one
// resolution (0 included).
long long MayorNúmeroDelMes(plataforma::Conexión& c, const QString& tabla, const QString& columna,
                            long long idEmpresa, long long idResolución, int año, int mes);

// A code a number gives the document (its stored code, its own code): the
// column that keeps it and how the number makes it.
struct CódigoDelNúmero {
    QString columna;
    std::function<QString(long long)> deNúmero;
};

struct PedidoNúmero {
    QString tabla;             // the header table
    QString columna;           // its stored-code column
    long long idEmpresa = 0;
    long long idResolución = 0;
    long long inicio = 1;      // the number when none was taken yet
    long long final = 0;       // the last number allowed; 0: no limit
    bool mensual = false;      // numbers restart every month: yyMM followed by 4 digits
    QDate fecha;               // the document's date (month of monthly numbering)
    // Also past every number in use in the company's rows (the resolution's,
    // when it is above 0): for a document moved in from another company, whose
    // number must not meet one issued there by other means.
    bool sobreUsados = false;
    // The codes the number gives the document. A number one of whose codes a
    // row of the company (of the resolution, when it is above 0) carries already
    // (retyped by hand, moved in), or whose stored code was written down as
    // issued, is passed over: the counter moves past it and the next is tried.
    std::vector<CódigoDelNúmero> códigos;
};

// Takes the next number: one more than the counter's last one, passing over
// numbers whose codes are in use (PedidoNúmero::códigos). The numbers in use
// are read only when the counter is first created (or still holds none): then it
// starts after the highest of them, or at the start number (the month's first,
// for monthly numbering) when there is none. Must run inside a transaction of `c`; the counter row stays
// locked until it ends. Throws ErrorBaseDatos when the resolution's range is used
// up.
long long TomarNúmero(plataforma::Conexión& c, const PedidoNúmero& pedido);

// The number TomarNúmero would take now, read without taking it nor locking
// anything: what an editor shows before the save takes it.
long long NúmeroSiguiente(plataforma::Conexión& c, const PedidoNúmero& pedido);

// The numbering resolution of a kind of document in a company.
struct ResoluciónNumeración {
    long long id = 0;
    long long inicio = 1;
    long long final = 0;  // 0: no limit
    QString prefijo;
    int cifras = 0;
    bool conPrefijo = false;
    bool mensual = false;
};

// The resolution switch of FacturasResoluciones that the documents of a header
// table use ("SwFactura", "SwNotaCliente", "SwNotaProveedor", "SwEgreso",
// "SwReciboCaja"); empty for a kind numbered without resolution.
QString InterruptorResolución(const QString& tabla);

// The resolution a company's documents of a header table are numbered under:
// the user's own active one first, then the company's; std::nullopt when it has
// none (numbered under resolution 0). Throws ErrorBaseDatos when it expired.
std::optional<ResoluciónNumeración> ResoluciónDeEmpresa(plataforma::Conexión& c, const QString& tabla,
                                                        long long idEmpresa, long long idUsuario);

// Why a number cannot be issued (its resolution's range, the month's 9999
// numbers, the code's eight digits); std::nullopt when it can.
std::optional<QString> NúmeroFueraDeRango(const PedidoNúmero& p, long long número);

// Gives back the last number taken of the request's counter (moves it back one).
void DevolverNúmero(plataforma::Conexión& c, const PedidoNúmero& p);

// Gives back the number written down as issued for the document `idRegistro`
// of `tabla` when no later number of its counter was issued (the counter's last
// number is still the document's): the counter moves back one, with its row
// locked, and the number is no longer written down, so that the next document
// takes it. False, and nothing changes, when a later number was issued or the
// document's number was not taken from a counter. Must run inside a
// transaction of `c`; the caller removes the document. Throws ErrorBaseDatos.
bool DevolverNúmeroDocumento(plataforma::Conexión& c, const QString& tabla, long long idRegistro);

// Writes down a number as issued for a document; refused (ErrorBaseDatos) when
// it was issued before.
void AnotarNúmero(plataforma::Conexión& c, const QString& tabla, long long idEmpresa, long long idResolución,
                  const QString& numeración, long long idRegistro);

// The stored code (Numeración) of an invoice numbered at the point of sale:
// "FA", the company as two digits and the number as eight.
QString NumeraciónFactura(long long número, long long idEmpresa);

// The unique partial index that keeps an invoice code (CódigoFactura) issued once
// per company and resolution; unnumbered ("*") and empty codes do not count,
// nor the rows `exclusión` leaves out (a condition on the invoices' columns),
// when given. The same script on both engines.
QString GuionCódigoFacturaÚnico(const QString& exclusión = QString());

// True for a name made of letters, digits and "_" only.
bool EsNombreSQL(const QString& nombre);

}  // namespace basedatos
