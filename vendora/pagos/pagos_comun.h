#pragma once
// Small helpers shared by the payment and cash screens.
#include "plataforma/decimal.h"
#include "plataforma/conexion.h"
#include "plataforma/valor.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace telarin {
class TextBox;
}

class QWidget;

namespace pagos {

// A value read as an amount: numbers as they are, texts with either decimal mark
// and grouping marks as the screens show them ("$ 12.500,5"); 0 when no number.
plataforma::Decimal Importe(const plataforma::Valor& v);
plataforma::Decimal Importe(const QString& texto);
// "$ ##,##0" (code 6) and "$ ##,##0.0" (code 7) as the boxes show them.
QString Pesos(plataforma::Decimal v);
QString PesosDecimal(plataforma::Decimal v);

// A workstation setting of section "Variables" (empty when missing).
QString Ajuste(const QString& clave);

// The fields of the first row of a bound query, "|"-joined as texts; nullopt when
// no row (or the query failed, after showing why).
std::optional<QStringList> Fila(const QString& sql, const plataforma::Valores& valores);

// A screen of another part of the program reached by name; "Función no
// disponible" and `cancelado` when it is not there.
QString AbrirPantalla(const QString& nombre, const QStringList& argumentos, const QString& cancelado);

// The customer dialog ("SubClienteDocumento") started on a customer; "0" when
// it is missing or closed without one (Esc answers "3", no customer either).
QString ElegirCliente(const QString& inicial);

// Prints a stored template; a print that fails to start says so.
void Imprimir(const QString& plantilla, const QString& idRegistro, const QString& fecha, const QString& título);

// Today as the screens pass it, "dd/mm/yyyy".
QString Hoy();

// Shows a refusal of the database.
void MostrarError(const QString& mensaje, const QString& título = QString());

// A payment that failed: a refusal is shown as MostrarError does; a lost
// server opens the connection window, and when the connection comes back
// while it is open the cashier is asked whether to register the payment again
// with the amount received as typed. True when the payment should be tried
// again; the screen keeps what was typed either way.
bool OfrecerPagoDeNuevo(const plataforma::ErrorBaseDatos& e, plataforma::Decimal recibido, const QString& título);
// A summary's amount box: read only and out of the focus chain, its figures in
// dark bold type on white, so that they read at a glance (a locked box shows
// grey on grey, which says "not for typing" but hides the figure).
void ImporteDeResumen(telarin::TextBox* caja);

}  // namespace pagos
