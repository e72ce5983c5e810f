// Numbers issued once, over every kind of document, on both engines: a document
// moved to another company in its editor takes the number and the resolution
// that company's documents of the kind use, as its preview showed, and the next
// new one there follows it; a code retyped ahead of the counter is passed over
// by the numbering instead of blocking it; a new document left with nothing
// typed gives its number back when no later one was issued.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/notas/sub_notas_clientes.h"
#include "baseria/notas/sub_notas_proveedores.h"
#include "baseria/tesoreria/sub_egreso.h"
#include "baseria/tesoreria/sub_recibo.h"
#include "baseria/ventas/sub_factura.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <functional>
#include <memory>

namespace {

using baseria::editores::MarcoDocumento;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;

// Every test ends with the debts equal to the ledger.
class NumerosUnaVez : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                                    "VALUES (2, 'Segunda', 1, 4)"));
        basedatos::CargarCuentasPredeterminadas(*c_, 2);
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, NombreProducto, PUC) VALUES (2, 'Tornillo', '143501')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa) VALUES (5, 'Tercero')"));
    }
    QStringList Fila(const QString& sql, const plataforma::Valores& v) {
        plataforma::Registros r = c_->Consultar(sql, v);
        QStringList campos;
        if (r.Fin()) return campos;
        for (int i = 0; i < r.CantidadCampos(); ++i) campos << r.Campo(i).TextoInvariante();
        return campos;
    }
    static void Elegir(telarin::TextBox* t, long long id, const QString& fila) {
        t->setText(Valor(id));
        emit t->CambioValor(Valor(fila));
    }
    std::string Mensajes() {
        QStringList t;
        for (const auto& m : diálogos_->mensajes) t << m.texto;
        return t.join(u'\n').toStdString();
    }
};

struct Clase {
    const char* nombre;
    const char* tabla;
    const char* numeración;  // the stored code's column
    const char* código;      // the own code's column
    const char* interruptor;  // the resolution's switch
    std::function<QString(const QString& empresa)> nuevo;
    std::function<std::unique_ptr<MarcoDocumento>()> editor;
    int cajaEmpresa;
    bool mensual;
    const char* línea;  // a line of the document ("?": its id), so that it posts
};

const std::vector<Clase>& Clases() {
    static const std::vector<Clase> clases = {
        {"nota de cliente", "NotasDebito", "Numeración", "CódigoNota", "SwNotaCliente",
         [](const QString& e) { return baseria::NuevaNotaDédito(e, "5", "0", "0", "0"); },
         [] { return std::make_unique<baseria::notas::SubNotasClientes>(); }, baseria::notas::SubNota::kEmpresa, false,
         "INSERT INTO NotasDebitoDetalles (IdNota, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad, IvaPorcentaje) "
         "VALUES (?, 7, 1, 2, 1, 1000, 0.19)"},
        {"nota de proveedor", "NotasCrédito", "Numeración", "CódigoNota", "SwNotaProveedor",
         [](const QString& e) { return baseria::NuevaNotaCrédito(e, "5", "0"); },
         [] { return std::make_unique<baseria::notas::SubNotasProveedores>(); }, baseria::notas::SubNota::kEmpresa, false,
         "INSERT INTO NotasCréditoDetalles (IdNota, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad, IvaPorcentaje) "
         "VALUES (?, 7, 1, 2, 1, 1000, 0.19)"},
        {"egreso", "Egresos", "CódigoPago", "CódigoEgreso", "SwEgreso",
         [](const QString& e) { return baseria::NuevoEgresoEncabezado("5", "2", e, "0", "0", "0"); },
         [] { return std::make_unique<baseria::tesoreria::SubEgreso>(); }, baseria::tesoreria::SubEgreso::kEmpresa, true,
         "INSERT INTO EgresosDetalles (IdPago, Concepto, Valor, IdProveedor, PUC) VALUES (?, 'Pago', 1000, 5, '233595')"},
        {"recibo de caja", "RecibosCaja", "CódigoPago", "CódigoRecibo", "SwReciboCaja",
         [](const QString& e) { return baseria::NuevoReciboEncabezado("5", "2", e, "0", "0"); },
         [] { return std::make_unique<baseria::tesoreria::SubRecibo>(); }, baseria::tesoreria::SubRecibo::kEmpresa, true,
         // An advance the customer pays before any invoice.
         "INSERT INTO Reciboscajadetalle (IdPago, Concepto, Debe, Valor, PUC) VALUES (?, 'Anticipo', 1000, 1000, '280505')"},
    };
    return clases;
}

// Company 2 numbers the kind under its resolution 5 (by month for payments)
// and has issued two; company 1's document moved there takes the third under
// resolution 5, and the next new one of company 2 the fourth.
TEST_P(NumerosUnaVez, UnDocumentoMovidoDeEmpresaTomaLaResoluciónDeLaNueva) {
    for (const Clase& k : Clases()) {
        SCOPED_TRACE(k.nombre);
        SetUp();  // a clean database for each kind
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasResoluciones (Id, IdEmpresa, IdContacto, SwPersonal, SwActiva, %1, "
                                    "CodigoInicio, CodigoFinal, CifrasDocumentos, SwControlMes) "
                                    "VALUES (5, 2, 0, 0, 1, 1, 1, 0, 8, ?)")
                         .arg(QString::fromUtf8(k.interruptor)),
                     {k.mensual ? 1 : 0});
        const QString tabla = QString::fromUtf8(k.tabla), numeración = QString::fromUtf8(k.numeración),
                      código = QString::fromUtf8(k.código);
        const QString sql = QStringLiteral("SELECT %1, %2, IdEmpresa, IdResolucion FROM %3 WHERE %4 = ?")
                                .arg(numeración, código, tabla, tabla.startsWith(QLatin1String("Notas")) ? "IdNota" : "IdPago");
        const QString movido = k.nuevo("1");
        ASSERT_NE(k.nuevo("2"), "0") << Mensajes();
        const QString segundo = k.nuevo("2");
        ASSERT_NE(movido, "0") << Mensajes();
        c_->Ejecutar(QString::fromUtf8(k.línea), {movido.toLongLong()});
        ASSERT_NE(segundo, "0") << Mensajes();
        // The numbers a new document of company 2 gets: the third is what the
        // moved one must get.
        const QStringList dosEnLaEmpresa = Fila(sql, {segundo.toLongLong()});
        ASSERT_EQ(dosEnLaEmpresa.value(3), "5");
        auto f = k.editor();
        f->Abrir(movido, 0, 0);
        Elegir(f->Txt[std::size_t(k.cajaEmpresa)], 2, QStringLiteral("2|Segunda"));
        // The preview shows the number the save takes.
        const QString vista = f->Txt[std::size_t(f->Descripción().txtNumeración)]->Text().TextoInvariante();
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada()) << Mensajes();
        const QStringList guardado = Fila(sql, {movido.toLongLong()});
        const QString siguiente = k.nuevo("2");
        ASSERT_NE(siguiente, "0") << Mensajes();
        const QStringList después = Fila(sql, {siguiente.toLongLong()});
        // Third and fourth of company 2 under resolution 5: one after the other.
        EXPECT_EQ(guardado.value(2), "2");
        EXPECT_EQ(guardado.value(3), "5");
        EXPECT_EQ(después.value(3), "5");
        const long long n2 = dosEnLaEmpresa.value(0).right(8).toLongLong();
        EXPECT_EQ(guardado.value(0).right(8).toLongLong(), n2 + 1) << guardado.join('|').toStdString();
        EXPECT_EQ(después.value(0).right(8).toLongLong(), n2 + 2) << después.join('|').toStdString();
        EXPECT_NE(guardado.value(1), después.value(1));
        if (!k.mensual) {
            EXPECT_EQ(vista, guardado.value(0));
        }
    }
}

// A code retyped ahead of the counter (the first document's code given the
// third number's) is passed over: the new documents take the second and the
// fourth numbers, with no refusal, on every kind the back office creates.
TEST_P(NumerosUnaVez, UnCódigoTecleadoAdelanteSeSalta) {
    struct Tipo {
        const char* nombre;
        const char* tabla;
        const char* clave;
        const char* código;
        std::function<QString()> nuevo;
    };
    const Tipo tipos[] = {
        {"factura", "Facturas", "IdFactura", "CódigoFactura", [] { return baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 0); }},
        {"compra", "Compras", "IdCompra", "CódigoCompra", [] { return baseria::NuevaFacturaCompra("1", "0", "0", "", 0, "0", 1); }},
        {"nota de proveedor", "NotasCrédito", "IdNota", "CódigoNota", [] { return baseria::NuevaNotaCrédito("1", "5", "0"); }},
        {"nota de cliente", "NotasDebito", "IdNota", "CódigoNota", [] { return baseria::NuevaNotaDédito("1", "5", "0", "0", "0"); }},
        {"egreso", "Egresos", "IdPago", "CódigoEgreso", [] { return baseria::NuevoEgresoEncabezado("5", "2", "1", "0", "0", "0"); }},
        {"recibo de caja", "RecibosCaja", "IdPago", "CódigoRecibo", [] { return baseria::NuevoReciboEncabezado("5", "2", "1", "0", "0"); }},
    };
    for (const Tipo& t : tipos) {
        SCOPED_TRACE(t.nombre);
        diálogos_->entradas.push_back(QStringLiteral("1"));  // the company's first purchase
        const QString tabla = QString::fromUtf8(t.tabla), clave = QString::fromUtf8(t.clave),
                      columna = QString::fromUtf8(t.código);
        const QString primero = t.nuevo();
        ASSERT_NE(primero, "0") << Mensajes();
        const QString uno = Fila(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columna, tabla, clave), {primero.toLongLong()}).value(0);
        // The code the third number gives, as the first document's code gave the first.
        const QString tres = uno.left(uno.size() - 1) + u'3';
        c_->Ejecutar(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(tabla, columna, clave), {tres, primero.toLongLong()});
        QStringList códigos;
        for (int i = 0; i < 3; ++i) {
            const QString id = t.nuevo();
            ASSERT_NE(id, "0") << Mensajes();
            códigos << Fila(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columna, tabla, clave), {id.toLongLong()}).value(0);
        }
        const QString base = uno.left(uno.size() - 1);
        EXPECT_EQ(códigos, QStringList({base + u'2', base + u'4', base + u'5'}));
        EXPECT_TRUE(diálogos_->mensajes.empty()) << Mensajes();
    }
}

// A new document left with nothing typed leaves no trace and its number goes
// back to the counter, when it is still the counter's last: the next new
// document takes it. One whose number another followed, or one discarded with
// a typed line, stays void with its number, and the counter keeps its place.
TEST_P(NumerosUnaVez, UnNuevoVacíoDevuelveSuNúmeroSiNadieLoSiguió) {
    struct Tipo {
        const char* nombre;
        const char* tabla;
        const char* clave;
        const char* numeración;
        const char* anulado;  // the void mark's column and value
        const char* valorAnulado;
        const char* tecleado;  // a field of a line the user types; nullptr: lines come from elsewhere
        std::function<QString()> nuevo;
        std::function<std::unique_ptr<MarcoDocumento>()> editor;
    };
    const Tipo tipos[] = {
        {"factura", "Facturas", "IdFactura", "Numeración", "IdEstado", "2", "Cantidad",
         [] { return baseria::NuevaFacturaVenta("1", "5", "0", "0", 1, 0, 0); },
         [] { return std::make_unique<baseria::ventas::SubFactura>(); }},
        {"recibo de caja", "RecibosCaja", "IdPago", "CódigoPago", "SwAnulado", "1", nullptr,
         [] { return baseria::NuevoReciboEncabezado("5", "2", "1", "0", "0"); },
         [] { return std::make_unique<baseria::tesoreria::SubRecibo>(); }},
        {"nota de cliente", "NotasDebito", "IdNota", "Numeración", "SwAnulado", "1", "Cantidad",
         [] { return baseria::NuevaNotaDédito("1", "5", "0", "0", "0"); },
         [] { return std::make_unique<baseria::notas::SubNotasClientes>(); }},
    };
    for (const Tipo& t : tipos) {
        SCOPED_TRACE(t.nombre);
        const QString tabla = QString::fromUtf8(t.tabla), clave = QString::fromUtf8(t.clave),
                      columna = QString::fromUtf8(t.numeración), anulado = QString::fromUtf8(t.anulado);
        auto número = [&](const QString& id) {
            return Fila(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columna, tabla, clave), {id.toLongLong()}).value(0);
        };
        auto estado = [&](const QString& id) {
            return Fila(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(anulado, tabla, clave), {id.toLongLong()}).value(0);
        };
        auto anotados = [&](const QString& n) {
            return Contar(QStringLiteral("NumeraciónDocumentos"), QStringLiteral("Tabla = ? AND Numeración = ?"), {tabla, n});
        };
        // Opened as the opener leaves it and left at once, or with a typed line discarded.
        auto dejar = [&](const QString& id, bool conLínea) {
            auto f = t.editor();
            f->Abrir(id, 1, 0);
            f->show();
            if (conLínea) {
                f->Operación(2);
                f->MS->Save_Fields(QString::fromUtf8(t.tecleado), Valor(3));
                ASSERT_TRUE(f->MS->GrabarRegistros());
            }
            diálogos_->respuestas = {plataforma::Sí};
            f->Operación(0);
            ASSERT_TRUE(f->Cerrada()) << Mensajes();
        };

        // Left empty, nothing after it: gone, and its number is the next one's.
        const QString vacío = t.nuevo();
        ASSERT_NE(vacío, "0") << Mensajes();
        const QString suNúmero = número(vacío);
        ASSERT_EQ(anotados(suNúmero), 1);
        dejar(vacío, false);
        EXPECT_EQ(Contar(tabla, clave + QStringLiteral(" = ?"), {vacío.toLongLong()}), 0);
        EXPECT_EQ(anotados(suNúmero), 0);
        const QString siguiente = t.nuevo();
        ASSERT_NE(siguiente, "0") << Mensajes();
        EXPECT_EQ(número(siguiente), suNúmero);

        // Left empty after another was numbered: void, its number kept.
        const QString después = t.nuevo();
        ASSERT_NE(después, "0") << Mensajes();
        dejar(siguiente, false);
        EXPECT_EQ(número(siguiente), suNúmero);
        EXPECT_EQ(estado(siguiente), QString::fromUtf8(t.valorAnulado));
        EXPECT_EQ(anotados(suNúmero), 1);

        // The last one, discarded with a typed line: void too, the counter stays.
        if (!t.tecleado) continue;
        const QString conLínea = número(después);
        dejar(después, true);
        EXPECT_EQ(estado(después), QString::fromUtf8(t.valorAnulado));
        const QString otro = t.nuevo();
        ASSERT_NE(otro, "0") << Mensajes();
        EXPECT_EQ(número(otro).right(8).toLongLong(), conLínea.right(8).toLongLong() + 1);
    }
}

DOCUMENTOS_EN_AMBOS_MOTORES(NumerosUnaVez);

}  // namespace
