// What a purchase is worth, read the same everywhere, on both engines: for
// purchases of every editor, the editor's totals, the stored header, the
// payables view and the journal entry agree with amounts worked out here from
// the purchase's inputs; a voucher of what is owed leaves the purchase owing
// nothing, the supplier's account at 0 and the debts list without it.
#include "tesoreria_datos.h"

#include "basedatos/compras/tablas_compras.h"
#include "baseria/compras/sub_compra.h"
#include "baseria/compras/sub_compra_basica.h"
#include "baseria/compras/sub_compra_descuento.h"
#include "baseria/compras/sub_compra_ico.h"
#include "baseria/compras/sub_compra_saludable.h"
#include "baseria/compras/sub_orden_compra_crear_compra.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/tesoreria/sub_egreso.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/textbox/textbox.h"

#include <functional>

namespace {

using baseria::tesoreria::SubEgreso;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_tesoreria::D;
namespace cc = baseria::compras;

Decimal R2(Decimal d) { return d.Redondear(2); }

// base × a rate written as text ("0.00966"), exact, rounded once half away
// from zero to `lugares` places: worked out here from the rate's digits.
Decimal PorTasa(Decimal base, const char* tasa, int lugares) {
    const QString t = QString::fromLatin1(tasa);
    const qsizetype punto = t.indexOf(u'.');
    const int decimales = punto < 0 ? 0 : int(t.size() - punto - 1);
    __extension__ __int128 producto = __int128(base.Unidades()) * QString(t).remove(u'.').toLongLong();
    __extension__ __int128 divisor = 1, escala = 1;
    for (int k = 0; k < Decimal::Escala + decimales - lugares; ++k) divisor *= 10;
    for (int k = lugares; k < Decimal::Escala; ++k) escala *= 10;
    const bool negativo = producto < 0;
    if (negativo) producto = -producto;
    __extension__ __int128 q = producto / divisor;
    if ((producto % divisor) * 2 >= divisor) ++q;
    return Decimal::DesdeUnidades(std::int64_t((negativo ? -q : q) * escala));
}
plataforma::Valor TasaValor(const char* tasa) { return plataforma::DecimalFino::Leer(QString::fromLatin1(tasa))->ComoValor(); }

// The withholding concepts of the tests: id, rate, threshold (concept 9 is
// the withholding on VAT; 4 to 7 per-thousand ReteICA rates).
struct Concepto {
    long long id;
    const char* tasa;
    const char* umbral;
};
const Concepto kConceptos[] = {{3, "0.025", "500"}, {9, "0.15", "500"},   {7, "0.0069", "0"},
                               {4, "0.00966", "0"}, {5, "0.00414", "0"}, {6, "0.01104", "0"}};
const Concepto& ConceptoDe(long long id) {
    for (const Concepto& k : kConceptos)
        if (k.id == id) return k;
    return kConceptos[0];
}

enum class Editor { Saludable, Básica, Plana, Consumo, DescuentoLínea };

struct Línea {
    const char* cantidad;
    const char* precio;
    const char* iva;
    const char* tasa = "0";    // the line's discount rate
    const char* valor = "0";   // the line's discount amount
    const char* saludable = "0";
    const char* consumo = "0";
};

struct Caso {
    const char* nombre;
    Editor editor;
    std::vector<Línea> líneas;
    std::vector<long long> conceptos;  // the supplier's default concepts (editors with withholding rows)
    const char* global = "0";          // the global discount
    // The header of the classic editors.
    const char* tasa = "0";
    int antesIva = 0;
    const char* fijo = "0";
    const char* reteIva = "0";
    int aplica = 0;
    const char* tasaRetención = "0";
    const char* umbralRetención = "0";
};

// What the purchase must be worth, from its inputs.
struct Esperado {
    Decimal bruto, base, iva, ivaDescontado, saludable, consumo, descuentos, total, filas, filasIva, única, reteIva, neto;
};

Esperado Calcular(const Caso& k) {
    Esperado e;
    for (const Línea& l : k.líneas) {
        const Decimal g = R2(D(l.precio) * D(l.cantidad));
        const Decimal b = g - R2(g * D(l.tasa)) - R2(D(l.valor));
        e.bruto += g;
        e.base += b;
        e.iva += R2(b * D(l.iva));
        e.saludable += k.editor == Editor::Saludable ? R2(b * D(l.saludable)) : Decimal();
        e.consumo += R2(b * D(l.consumo));
    }
    const Decimal tasa = D(k.tasa);
    if (k.antesIva) e.ivaDescontado = R2(tasa * e.iva);
    e.descuentos = R2(tasa * e.bruto) + D(k.fijo) + D(k.global);
    e.total = e.base - e.descuentos + e.iva - e.ivaDescontado + e.saludable + e.consumo;
    for (long long id : k.conceptos) {
        const Concepto& c = ConceptoDe(id);
        const Decimal sobre = id == 9 ? e.iva : e.base;
        const Decimal valor = e.base >= D(c.umbral) ? PorTasa(sobre, c.tasa, 0) : Decimal();
        (id == 9 ? e.filasIva : e.filas) += valor;
    }
    if (k.aplica && e.bruto > D(k.umbralRetención)) {
        const Decimal sobre = k.editor == Editor::DescuentoLínea ? e.base : e.bruto;
        e.única = PorTasa(k.antesIva ? sobre - tasa * sobre : sobre, k.tasaRetención, 2);
    }
    e.reteIva = D(k.reteIva);
    e.neto = e.total - e.filas - e.filasIva - e.única - e.reteIva;
    return e;
}

class ValorCompra : public pruebas_tesoreria::BaseTesorería {
protected:
    void SetUp() override {
        BaseTesorería::SetUp();
        if (!c_) return;
        comun::VariablesBaseria().AplicarRetenciónCompras = QStringLiteral("1");
        for (const Concepto& k : kConceptos)
            c_->Ejecutar(QStringLiteral("INSERT INTO Retenciones_FE (IdRetencion, Retencion, Porcentaje, BaseCobro, "
                                        "IdClasificacion) VALUES (?, ?, ?, ?, ?)"),
                         {k.id, QStringLiteral("Concepto %1").arg(k.id), TasaValor(k.tasa), D(k.umbral), k.id == 9 ? 5 : 1});
        c_->Ejecutar(QStringLiteral("UPDATE Proveedores SET FacturaIva = 1 WHERE IdProveedor = 8"));
        c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                                    "VALUES (2, 'Segunda empresa', 1, 4)"));
        basedatos::CuentasEmpresa cuentas(*c_, 1);
        for (const char* concepto : {"Proveedores", "IvaDescontable", "RetenciónPorPagar", "ReteIvaPorPagar",
                                     "DescuentosObtenidos", "Inventario"})
            cuenta_[concepto] = cuentas.Cuenta(QString::fromUtf8(concepto));
    }

    // A purchase of supplier 8 of company `empresa`, with the header values of the case.
    long long NuevaCompra(const Caso& k, long long empresa = 1) {
        const long long id =
            c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, NúmeroFactura, IdEmpresa, "
                                                     "IdProveedor, FacturarIVA, IdUsuario, FechaCompra, FechaVencimiento, "
                                                     "DescuentoGlobal, Descuento, FacturarIvaDescuento, ValorDescuento, ReteIva, "
                                                     "AplicaRetención, Retención, BaseRetención) "
                                                     "VALUES (?, ?, ?, ?, 8, 1, 7, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                      {QStringLiteral("OC0%1%2").arg(empresa).arg(++compras_, 8, 10, QLatin1Char('0')),
                                       QString::number(compras_), QStringLiteral("FP-%1").arg(compras_), empresa,
                                       QDate(2026, 11, 3), QDate(2026, 12, 3), D(k.global), D(k.tasa), k.antesIva, D(k.fijo),
                                       D(k.reteIva), k.aplica, TasaValor(k.tasaRetención), D(k.umbralRetención)},
                                      QStringLiteral("IdCompra"))
                .Entero();
        for (const Línea& l : k.líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, Cantidad, PrecioUnidad, "
                                        "IvaPorcentaje, Descuento, ValorDescuento, PorcentajeImpuestoVariable, ICO, IdEmpaque, "
                                        "UnidadesxEmpaque) VALUES (?, 7, ?, ?, ?, ?, ?, ?, ?, ?, 70, 1)"),
                         {id, empresa, D(l.cantidad), D(l.precio), D(l.iva), D(l.tasa), D(l.valor), D(l.saludable),
                          D(l.consumo)});
        return id;
    }

    // The supplier's default concepts as the editors with withholding rows take them.
    void ConceptosProveedor(const std::vector<long long>& conceptos) {
        long long retención = 0, ica = 0;
        int sobreIva = 0;
        for (long long id : conceptos) {
            if (id == 9) sobreIva = 1;
            else if (id >= 4 && id <= 7) ica = id;
            else retención = id;
        }
        c_->Ejecutar(QStringLiteral("UPDATE Proveedores SET AplicaRetención = ?, IdRetención = ?, IdReteICA = ? "
                                    "WHERE IdProveedor = 8"),
                     {sobreIva, retención, ica});
    }

    // Opens the purchase in the case's editor, chooses the supplier where the
    // editor brings its withholdings, saves; answers what the screen said the
    // supplier is owed.
    Decimal GrabarEnEditor(const Caso& k, long long id) {
        const QString texto = QString::number(id);
        auto elegir = [](telarin::TextBox* t) {
            t->setText(Valor(8));
            emit t->CambioValor(Valor(QStringLiteral("8|Proveedor de carnes")));
        };
        auto conRetenciones = [&](cc::EditorCompra& f) {
            f.Abrir(texto, 0, 0);
            elegir(f.Txt[cc::kProveedor]);
            const Decimal neto = f.Totales()[std::size_t(f.TotalNeto())];
            f.Operación(1);
            EXPECT_TRUE(f.Cerrada()) << Último();
            return neto;
        };
        auto clásico = [&](cc::EditorCompraClásica& f) {
            using E = cc::EditorCompraClásica;
            f.Abrir(texto, 0, 0);
            // The screen: the total less the withholding and the Rete IVA typed.
            const Decimal neto = f.Totales()[E::TotalCompra] - f.Totales()[E::Retención] - D(k.reteIva);
            f.Operación(1);
            EXPECT_TRUE(f.Cerrada()) << Último();
            return neto;
        };
        switch (k.editor) {
        case Editor::Saludable: {
            cc::SubCompra_Saludable f;
            return conRetenciones(f);
        }
        case Editor::Básica: {
            cc::SubCompra_Basica f;
            return conRetenciones(f);
        }
        case Editor::Plana: {
            cc::SubCompra f;
            return clásico(f);
        }
        case Editor::Consumo: {
            cc::SubCompra_ICO f;
            return clásico(f);
        }
        case Editor::DescuentoLínea: {
            cc::SubCompra_Descuento f;
            f.Abrir(texto, 0, 0);
            const Decimal neto = f.Totales()[cc::SubCompra_Descuento::Neto];
            f.Operación(1);
            EXPECT_TRUE(f.Cerrada()) << Último();
            return neto;
        }
        }
        return Decimal();
    }

    std::string Último() {
        return diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString();
    }

    // An account's debits less credits in a document's entry (all entries when tipo is 0).
    Decimal Saldo(const char* concepto, int tipo = 0, long long id = 0) {
        return Cifra(QStringLiteral("SELECT COALESCE(SUM(d.Débito), 0) - COALESCE(SUM(d.Crédito), 0) FROM "
                                    "AsientosContablesDetalles d JOIN AsientosContables a ON a.Id = d.Id WHERE d.IdPuc = ? "
                                    "AND (? = 0 OR (a.TipoDocumento = ? AND a.IdRegistro = ?))"),
                     {cuenta_[concepto], tipo, tipo, id});
    }

    // The purchases the voucher's debts list offers.
    std::vector<long long> Listadas(SubEgreso& v) {
        std::vector<long long> ids;
        const telarin::FilasEditables* r = v.MSCuentaPendientes->Registros();
        for (int f = 0; r && f < r->CantidadRegistros(); ++f) ids.push_back(r->ValorEn(f, r->ÍndiceCampo(QStringLiteral("IdCompra"))).Entero());
        return ids;
    }

    // A voucher of company 1 for supplier 8 paying what the purchase owes.
    long long Pagar(long long compra) {
        const long long id = NuevoEgreso();
        SubEgreso v;
        v.Abrir(QString::number(id), 1, 0);
        v.LlenarDeudas();
        const std::vector<long long> ids = Listadas(v);
        const auto it = std::find(ids.begin(), ids.end(), compra);
        EXPECT_NE(it, ids.end());
        if (it == ids.end()) return 0;
        EXPECT_TRUE(v.AgregarDeuda(int(it - ids.begin())));
        v.Operación(1);
        EXPECT_TRUE(v.Cerrada()) << Último();
        return id;
    }

    // Each account's debits less credits in a purchase's entry; asserts it balances.
    std::map<QString, Decimal> AsientoCompra(long long id) {
        std::map<QString, Decimal> saldos;
        Decimal débitos, créditos;
        for (plataforma::Registros r = c_->Consultar(
                 QStringLiteral("SELECT d.IdPuc, d.Débito, d.Crédito FROM AsientosContablesDetalles d JOIN AsientosContables a "
                                "ON a.Id = d.Id WHERE a.TipoDocumento = 2 AND a.IdRegistro = ?"),
                 {id});
             !r.Fin(); r.MoverSiguiente()) {
            saldos[r.Campo(0).TextoInvariante()] += r.Campo(1).Decimal() - r.Campo(2).Decimal();
            débitos += r.Campo(1).Decimal();
            créditos += r.Campo(2).Decimal();
        }
        EXPECT_EQ(débitos, créditos);
        EXPECT_NE(débitos, Decimal());
        return saldos;
    }

    // What a purchase's entry must hold, account by account (debits less
    // credits), worked out here from the purchase as it is stored: its lines'
    // base (gross less the line's rate and amount) to the inventory and their
    // VAT; the header's discount rate of the gross (and of the VAT when it
    // lowers it), its fixed and global discounts; its withholding rows, its
    // single withholding and its Rete IVA; the supplier the rest (`neto`).
    std::map<QString, Decimal> AsientoEsperadoCompra(long long id, Decimal* neto) {
        auto cifra = [](const Valor& v) { return v.EsNulo() || v.EsVacío() ? Decimal() : v.Decimal(); };
        plataforma::Registros h = c_->Consultar(
            QStringLiteral("SELECT FacturarIVA, Descuento, FacturarIvaDescuento, ValorDescuento, DescuentoGlobal, ReteIva, "
                           "ValorRetención FROM Compras WHERE IdCompra = ?"),
            {id});
        EXPECT_FALSE(h.Fin());
        const bool conIva = h.Campo(0).Entero() == 1;
        Decimal bruto, base, iva;
        for (plataforma::Registros r = c_->Consultar(
                 QStringLiteral("SELECT Cantidad, PrecioUnidad, Descuento, ValorDescuento, IvaPorcentaje FROM ComprasDetalles "
                                "WHERE IdCompra = ?"),
                 {id});
             !r.Fin(); r.MoverSiguiente()) {
            const Decimal g = R2(cifra(r.Campo(1)) * cifra(r.Campo(0)));
            const Decimal b = g - R2(g * cifra(r.Campo(2))) - R2(cifra(r.Campo(3)));
            bruto += g;
            base += b;
            iva += conIva ? R2(b * cifra(r.Campo(4))) : Decimal();
        }
        const Decimal tasa = cifra(h.Campo(1));
        const Decimal ivaDescontado = h.Campo(2).EsNulo() || h.Campo(2).Entero() != 1 ? Decimal() : R2(tasa * iva);
        const Decimal descuentos = R2(tasa * bruto) + R2(cifra(h.Campo(3))) + R2(cifra(h.Campo(4)));
        Decimal filas, filasIva;
        for (plataforma::Registros r = c_->Consultar(
                 QStringLiteral("SELECT IdConcepto, ValorRetencion FROM RetencionesDocumentos WHERE IdCompra = ?"), {id});
             !r.Fin(); r.MoverSiguiente())
            (r.Campo(0).Entero() == 9 ? filasIva : filas) += R2(cifra(r.Campo(1)));
        const Decimal única = R2(cifra(h.Campo(6))), reteIva = R2(cifra(h.Campo(5)));
        *neto = base - descuentos + iva - ivaDescontado - filas - filasIva - única - reteIva;
        std::map<QString, Decimal> e{{cuenta_["Inventario"], base},
                                     {cuenta_["IvaDescontable"], iva - ivaDescontado},
                                     {cuenta_["DescuentosObtenidos"], Decimal() - descuentos},
                                     {cuenta_["RetenciónPorPagar"], Decimal() - filas - única},
                                     {cuenta_["ReteIvaPorPagar"], Decimal() - filasIva - reteIva},
                                     {cuenta_["Proveedores"], Decimal() - *neto}};
        for (auto it = e.begin(); it != e.end();) it = it->second == Decimal() ? e.erase(it) : std::next(it);
        return e;
    }

    // What the supplier is owed by the ledger (credits less debits of its
    // account) and by the debts lists (its purchases' debts less what is left
    // of its notes).
    Decimal LibroProveedor() {
        return Cifra(QStringLiteral("SELECT COALESCE(SUM(Crédito), 0) - COALESCE(SUM(Débito), 0) FROM AsientosContablesDetalles "
                                    "WHERE IdPuc = ? AND IdContacto = 8"),
                     {cuenta_["Proveedores"]});
    }
    Decimal DeudasProveedor() {
        return Cifra(QStringLiteral("SELECT COALESCE(SUM(Debe), 0) FROM CuentasXPagar WHERE IdProveedor = 8"), {}) -
               Cifra(QStringLiteral("SELECT COALESCE(SUM(Saldo), 0) FROM NotasCréditoConsulta WHERE IdProveedor = 8"), {});
    }

    std::map<std::string, QString> cuenta_;
};

TEST_P(ValorCompra, CadaLectorLeeLoMismo) {
    const Caso casos[] = {
        // 2 × 1,000 at 19 % with 100 off, 1 × 500 at 0 %, 50 global discount,
        // 2.5 % from 500: the supplier is owed 2,651.
        {"saludable con descuento de línea y global", Editor::Saludable,
         {{"2", "1000", "0.19", "0", "100"}, {"1", "500", "0"}}, {3}, "50"},
        {"saludable con impuesto saludable, retención sobre el IVA y ReteICA por mil", Editor::Saludable,
         {{"3", "12500", "0.19", "0.1", "0", "0.2"}, {"2", "1800", "0.05"}}, {3, 9, 7}},
        {"básica bajo la base de las retenciones", Editor::Básica, {{"1", "400", "0.19"}}, {3, 9}},
        {"básica justo en la base", Editor::Básica, {{"1", "500", "0.19"}}, {3, 9}},
        {"con impuesto al consumo, descuento antes del IVA y retención", Editor::Consumo,
         {{"2", "1000", "0.19", "0.1", "0", "0", "0.08"}}, {}, "0", "0.05", 1, "0", "0", 1, "0.025", "1000"},
        {"plana con descuento fijo, Rete IVA y retención sobre la base", Editor::Plana,
         {{"2", "1000", "0.19"}, {"1", "350.5", "0"}}, {}, "0", "0", 0, "100", "42.75", 1, "0.025", "1000"},
        {"plana con el bruto igual a la base de retención", Editor::Plana,
         {{"2", "1000", "0.19"}}, {}, "0", "0.1", 0, "0", "0", 1, "0.025", "2000"},
        // Per-thousand rates on a million: 9,660, 4,140 and 11,040 withheld,
        // where rates of four places withheld 9,700, 4,100 and 11,000.
        {"saludable con ReteICA de 9,66 por mil", Editor::Saludable, {{"1", "1000000", "0.19"}}, {3, 4}},
        {"básica con ReteICA de 4,14 por mil y retención sobre el IVA", Editor::Básica,
         {{"1", "1000000", "0.19"}}, {5, 9}},
        {"saludable con ReteICA de 11,04 por mil, descuento e impuesto saludable", Editor::Saludable,
         {{"2", "500000", "0.19", "0", "0", "0.1"}, {"1", "80000.5", "0.05", "0.1"}}, {3, 6}, "1000"},
        {"plana con retención de 9,66 por mil", Editor::Plana, {{"1", "1000000", "0.19"}}, {}, "0", "0", 0, "0", "0", 1,
         "0.00966", "0"},
        {"con impuesto al consumo y retención de 4,14 por mil", Editor::Consumo,
         {{"4", "250000", "0.19", "0", "0", "0", "0.08"}}, {}, "0", "0", 0, "0", "0", 1, "0.00414", "0"},
        {"descuento de línea y de factura, retención sobre el subtotal", Editor::DescuentoLínea,
         {{"2", "1000", "0.19", "0.1"}}, {}, "0", "0.1", 1, "50", "0", 1, "0.025", "1999"},
        {"descuento de línea con retención de 11,04 por mil", Editor::DescuentoLínea, {{"1", "1000000", "0.19"}}, {},
         "0", "0", 0, "0", "0", 1, "0.01104", "0"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ConceptosProveedor(k.conceptos);
        const long long id = NuevaCompra(k);
        const Esperado e = Calcular(k);
        const Decimal pantalla = GrabarEnEditor(k, id);
        EXPECT_EQ(pantalla, e.neto);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT NetoPagar FROM Compras WHERE IdCompra = ?"), {id}), e.neto);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT TotalRetenciones FROM Compras WHERE IdCompra = ?"), {id}), e.filas + e.filasIva);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT ValorImpuesto FROM Compras WHERE IdCompra = ?"), {id}), e.iva - e.ivaDescontado);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {id}), e.neto);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT DebeRetención FROM CuentasXPagar WHERE IdCompra = ?"), {id}), Decimal());
        {
            bool cuadra = false;
            const QStringList asiento = LíneasAsiento(2, id, &cuadra);
            EXPECT_TRUE(cuadra) << asiento.join(u',').toStdString();
            EXPECT_EQ(Saldo("Proveedores", 2, id), Decimal() - e.neto) << asiento.join(u',').toStdString();
            EXPECT_EQ(Saldo("Inventario", 2, id), e.base + e.saludable + e.consumo);
            EXPECT_EQ(Saldo("IvaDescontable", 2, id), e.iva - e.ivaDescontado);
            EXPECT_EQ(Saldo("RetenciónPorPagar", 2, id), Decimal() - e.filas - e.única);
            EXPECT_EQ(Saldo("ReteIvaPorPagar", 2, id), Decimal() - e.filasIva - e.reteIva);
            EXPECT_EQ(Saldo("DescuentosObtenidos", 2, id), Decimal() - e.descuentos);
        }
        // A voucher of what is owed settles it on the account the purchase credited.
        const long long egreso = Pagar(id);
        EXPECT_EQ(Uno(QStringLiteral("SELECT PUC FROM EgresosDetalles WHERE IdPago = ?"), {egreso}).TextoInvariante(),
                  cuenta_["Proveedores"]);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Valor - Retención FROM EgresosDetalles WHERE IdPago = ?"), {egreso}), e.neto);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {id}), Decimal());
        EXPECT_EQ(Saldo("Proveedores"), Decimal());
        EXPECT_EQ(LibroProveedor(), DeudasProveedor());
        SubEgreso otro;
        otro.Abrir(QString::number(NuevoEgreso()), 1, 0);
        otro.LlenarDeudas();
        const std::vector<long long> ids = Listadas(otro);
        EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end());
        otro.Operación(0);
    }
}

// The purchase with line discounts as its editor writes it: the supplier
// chosen brings its withholding concept (rate and threshold), the header's
// discounts are typed; saving writes every header value the posting reads and
// posts the purchase, each account of the entry as the stored purchase says.
// The supplier's account in the ledger says what the debts lists say, before
// the voucher that pays it and after (nothing). A purchase dated in a closed
// month is refused at saving with the editors' message and writes nothing.
TEST_P(ValorCompra, DescuentoDeLíneaSeAsientaAlGrabar) {
    using E = cc::SubCompra_Descuento;
    c_->Ejecutar(QStringLiteral("INSERT INTO ConfTablaRetenciones (IdRetención, NombreRetención, BaseRetención, "
                                "PorcentajeRetención) VALUES (22, 'Compras 2,5 %', 1999, ?)"),
                 {TasaValor("0.025")});
    c_->Ejecutar(QStringLiteral("UPDATE Proveedores SET AplicaRetención = 1, IdRetención = 22 WHERE IdProveedor = 8"));
    // 2 × 1,000 at 19 % with 10 % off the line, and 3 × 350.5 at 5 %.
    const Caso k{"tecleada", Editor::DescuentoLínea, {{"2", "1000", "0.19", "0.1"}, {"3", "350.5", "0.05"}}, {}};
    auto teclear = [](telarin::TextBox* t, const Valor& v) {
        t->setText(v);
        emit t->CambioValor(v);
    };
    auto abrirYTeclear = [&](E& f, long long id, unsigned char nuevo = 0) {
        f.Abrir(QString::number(id), nuevo, 0);
        f.Txt[E::kProveedor]->setText(Valor(8));
        emit f.Txt[E::kProveedor]->CambioValor(Valor(QStringLiteral("8|Proveedor de carnes")));
        teclear(f.Txt[E::kDescuento], Valor(D("0.1")));
        teclear(f.Txt[E::kIvaDescuento], Valor(1));
        teclear(f.Txt[E::kValorDescuento], Valor(D("50")));
    };
    const long long id = NuevaCompra(k);
    Decimal pantalla;
    {
        E f;
        abrirYTeclear(f, id);
        pantalla = f.Totales()[E::Neto];
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << Último();
    }
    // What was typed and brought is in the header the posting reads.
    plataforma::Registros h = c_->Consultar(QStringLiteral("SELECT Descuento, FacturarIvaDescuento, ValorDescuento, AplicaRetención, "
                                                           "Retención, BaseRetención, ValorRetención, SubTotalBaseImpuestos, "
                                                           "NetoPagar FROM Compras WHERE IdCompra = ?"),
                                            {id});
    ASSERT_FALSE(h.Fin());
    EXPECT_EQ(h.Campo(0).Decimal(), D("0.1"));
    EXPECT_EQ(h.Campo(1).Entero(), 1);
    EXPECT_EQ(h.Campo(2).Decimal(), D("50"));
    EXPECT_EQ(h.Campo(3).Entero(), 1);
    EXPECT_EQ(plataforma::DecimalFino::DesdeValor(h.Campo(4)), *plataforma::DecimalFino::Leer(QStringLiteral("0.025")));
    EXPECT_EQ(h.Campo(5).Decimal(), D("1999"));
    // The single withholding: the rate of the sub total less the header's rate of it.
    const Decimal subTotal = h.Campo(7).Decimal();
    EXPECT_EQ(h.Campo(6).Decimal(), PorTasa(subTotal - D("0.1") * subTotal, "0.025", 2));
    EXPECT_GT(h.Campo(6).Decimal(), Decimal());
    Decimal neto;
    EXPECT_EQ(AsientoCompra(id), AsientoEsperadoCompra(id, &neto));
    EXPECT_EQ(h.Campo(8).Decimal(), neto);
    EXPECT_EQ(pantalla, neto);
    EXPECT_EQ(LibroProveedor(), neto);
    EXPECT_EQ(DeudasProveedor(), neto);
    Pagar(id);
    EXPECT_EQ(LibroProveedor(), Decimal());
    EXPECT_EQ(DeudasProveedor(), Decimal());

    // A new purchase in a closed month: refused, nothing written; left, it is
    // discarded as every new document the user leaves.
    const long long cerrada = NuevaCompra(k);
    c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"),
                 {Uno(QStringLiteral("SELECT FechaCompra FROM Compras WHERE IdCompra = ?"), {cerrada}).Fecha()});
    auto todo = [&] {
        QStringList filas;
        for (const char* t : {"Compras", "ComprasDetalles", "AsientosContables", "AsientosContablesDetalles"})
            for (plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromUtf8(t)));
                 !r.Fin(); r.MoverSiguiente()) {
                QStringList campos;
                for (int i = 0; i < r.CantidadCampos(); ++i)
                    campos << (r.Campo(i).EsNulo() ? QStringLiteral("<nulo>") : r.Campo(i).TextoInvariante());
                filas << campos.join(u'|');
            }
        return filas;
    };
    const QStringList antes = todo();
    E g;
    abrirYTeclear(g, cerrada, 1);
    diálogos_->Limpiar();
    g.Operación(1);
    EXPECT_FALSE(g.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No se puede contabilizar un documento con fecha anterior a un cierre contable")));
    EXPECT_EQ(todo(), antes);
    diálogos_->respuestas.push_back(plataforma::Sí);
    g.Operación(0);
    EXPECT_TRUE(g.Cerrada());
    EXPECT_EQ(Contar(QStringLiteral("CuentasXPagar"), QStringLiteral("IdCompra = ?"), {cerrada}), 0);
}

// A supplier note that names a purchase lowers what the purchase owes by the
// note's net (its base and VAT less its withholding), and is not offered again
// as a credit of its own; the voucher then pays the rest and the supplier's
// account ends at 0.
TEST_P(ValorCompra, NotaQueNombraLaCompraBajaLoQueDebe) {
    const Caso k{"compra", Editor::Saludable, {{"2", "1000", "0.19", "0", "100"}, {"1", "500", "0"}}, {3}, "50"};
    ConceptosProveedor(k.conceptos);
    const long long compra = NuevaCompra(k);
    GrabarEnEditor(k, compra);
    const long long nota = NotaProveedor("300");
    c_->Ejecutar(QStringLiteral("UPDATE NotasCrédito SET IdFactura = ?, FacturarIva = 1, ValorRetención = 7.5 WHERE IdNota = ?"),
                 {compra, nota});
    c_->Ejecutar(QStringLiteral("UPDATE NotasCréditoDetalles SET IvaPorcentaje = 0.19 WHERE IdNota = ?"), {nota});
    const Decimal netoNota = D("300") + R2(D("300") * D("0.19")) - D("7.5");
    const Decimal debe = Calcular(k).neto - netoNota;
    EXPECT_EQ(Cifra(QStringLiteral("SELECT NotasCompra FROM CuentasXPagar WHERE IdCompra = ?"), {compra}), netoNota);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {compra}), debe);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT Saldo FROM NotasCréditoConsulta WHERE IdNota = ?"), {nota}), Decimal());
    // The note's own entry debits the supplier by the same net.
    c_->Ejecutar(QStringLiteral("NotaProveedor_PA ?"), {QString::number(nota)});
    EXPECT_EQ(Saldo("Proveedores", 7, nota), netoNota);
    const long long egreso = Pagar(compra);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT Valor FROM EgresosDetalles WHERE IdPago = ?"), {egreso}), debe);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {compra}), Decimal());
    EXPECT_EQ(Saldo("Proveedores"), Decimal());
}

// The voucher's debts list holds its own company's purchases; its link every
// company's. Each purchase saved in its editor, under its company's accounts.
TEST_P(ValorCompra, DeudasDeLaEmpresaDelEgreso) {
    const Caso k{"compra", Editor::Básica, {{"1", "1000", "0"}}, {}};
    basedatos::CargarCuentasPredeterminadas(*c_, 2);  // as a new company gets them
    const long long propia = NuevaCompra(k, 1), ajena = NuevaCompra(k, 2);
    GrabarEnEditor(k, propia);
    GrabarEnEditor(k, ajena);
    SubEgreso v;
    v.Abrir(QString::number(NuevoEgreso()), 1, 0);
    v.LlenarDeudas();
    EXPECT_EQ(Listadas(v), std::vector<long long>{propia});
    v.LlenarDeudas(true);
    EXPECT_EQ(Listadas(v), (std::vector<long long>{propia, ajena}));
    v.Operación(0);
}

// Opening a voucher whose supplier has credit notes to take says so.
TEST_P(ValorCompra, ElEgresoAvisaLasNotasAlAbrir) {
    NotaProveedor("300");
    const long long id = NuevoEgreso();
    diálogos_->Limpiar();
    SubEgreso v;
    v.Abrir(QString::number(id), 1, 0);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Tiene notas crédito pendientes para descontar de este proveedor")));
    v.Operación(0);
    // A locked voucher only shows.
    diálogos_->Limpiar();
    SubEgreso g;
    g.Abrir(QString::number(id), 0, 1);
    EXPECT_FALSE(diálogos_->Mostró(QStringLiteral("Tiene notas crédito pendientes para descontar de este proveedor")));
    g.Operación(0);
}

// The withholding rows as an order's conversion writes them (the supplier's
// concepts, no amounts) are computed by the editor's first header change or,
// without one, by its save; a value a row got in the grid does not outlive
// the next header change. Then the entry posts them and the payable is the net.
TEST_P(ValorCompra, RetencionesAlCambiarElEncabezadoYAlGrabar) {
    const Caso k{"compra", Editor::Saludable, {{"1", "1000000", "0.19"}}, {3, 9}};
    const Esperado e = Calcular(k);
    for (bool cambiar : {true, false}) {
        SCOPED_TRACE(cambiar ? "cambio del encabezado" : "sólo grabar");
        const long long id = NuevaCompra(k);
        for (long long concepto : k.conceptos)
            c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto, BaseCobro, Porcentaje) "
                                        "SELECT ?, IdRetencion, BaseCobro, Porcentaje FROM Retenciones_FE WHERE IdRetencion = ?"),
                         {id, concepto});
        cc::SubCompra_Saludable f;
        f.Abrir(QString::number(id), 0, 0);
        if (cambiar) {
            // A value left by the grid's own rule on one row.
            c_->Ejecutar(QStringLiteral("UPDATE RetencionesDocumentos SET ValorRetencion = 1 WHERE IdCompra = ? AND IdConcepto = 3"),
                         {id});
            f.Txt[cc::kObservaciones]->setText(Valor(QStringLiteral("Entregado en la bodega")));
            emit f.Txt[cc::kObservaciones]->CambioValor(Valor(QStringLiteral("Entregado en la bodega")));
            EXPECT_EQ(Cifra(QStringLiteral("SELECT BaseCalculoImpuesto FROM RetencionesDocumentos WHERE IdCompra = ? AND "
                                           "IdConcepto = 9"),
                            {id}),
                      e.iva);
            EXPECT_EQ(Cifra(QStringLiteral("SELECT ValorRetencion FROM RetencionesDocumentos WHERE IdCompra = ? AND IdConcepto = 9"),
                            {id}),
                      e.filasIva);
            EXPECT_EQ(Cifra(QStringLiteral("SELECT ValorRetencion FROM RetencionesDocumentos WHERE IdCompra = ? AND IdConcepto = 3"),
                            {id}),
                      e.filas);
            EXPECT_EQ(f.Totales()[std::size_t(f.TotalNeto())], e.neto);
        }
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << Último();
        EXPECT_EQ(Cifra(QStringLiteral("SELECT SUM(ValorRetencion) FROM RetencionesDocumentos WHERE IdCompra = ?"), {id}),
                  e.filas + e.filasIva);
        EXPECT_EQ(Saldo("RetenciónPorPagar", 2, id), Decimal() - e.filas);
        EXPECT_EQ(Saldo("ReteIvaPorPagar", 2, id), Decimal() - e.filasIva);
        EXPECT_EQ(Saldo("Proveedores", 2, id), Decimal() - e.neto);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {id}), e.neto);
    }
}

// A withholding row without a concept is refused at saving, with a message,
// when it carries a figure; an empty one (added, never filled) is dropped.
TEST_P(ValorCompra, RetenciónSinConcepto) {
    const Caso k{"compra", Editor::Básica, {{"1", "100000", "0.19"}}, {3}};
    const long long id = NuevaCompra(k);
    cc::SubCompra_Basica f;
    f.Abrir(QString::number(id), 0, 0);
    c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, Porcentaje, BaseCalculoImpuesto, ValorRetencion) "
                                "VALUES (?, 0.04, 100000, 4000)"),
                 {id});
    diálogos_->Limpiar();
    f.Operación(1);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Hay una retención sin concepto: elija su concepto o bórrela antes de grabar")));
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
    c_->Ejecutar(QStringLiteral("UPDATE RetencionesDocumentos SET Porcentaje = 0, BaseCalculoImpuesto = 0, ValorRetencion = 0 "
                                "WHERE IdCompra = ?"),
                 {id});
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada()) << Último();
    EXPECT_EQ(Contar(QStringLiteral("RetencionesDocumentos"), QStringLiteral("IdCompra = ?"), {id}), 0);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {id}), Calcular({"", Editor::Básica, k.líneas}).neto);
}

// An order received into a purchase: the conversion writes the purchase with
// the supplier's withholdings computed and posts it in its own transaction, so
// that it is in the books before a voucher can pay it; each account of the
// entry is what the stored purchase says, and the supplier's account in the
// ledger what the debts lists say. Opened in the default editor and saved, it
// posts the same again. An order received on a day of a closed month is
// refused with the editors' message and nothing is written.
TEST_P(ValorCompra, OrdenRecibidaEnCompra) {
    // 2 × 1,000 at 19 % with 10 % off the line, 1 × 500 at 5 %; the order's
    // 5 % discount lowers the VAT too, and 20 more off.
    const Caso k{"orden", Editor::Saludable, {{"2", "1000", "0.19", "0.1"}, {"1", "500", "0.05"}}, {3}, "0", "0.05", 1, "20"};
    ConceptosProveedor(k.conceptos);
    const Esperado e = Calcular(k);
    auto pedido = [&](const char* numeración) {
        const long long id =
            c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Pedidos (Numeración, CódigoPedido, NúmeroFactura, IdEmpresa, "
                                                     "IdUsuario, IdProveedor, FacturarIVA, FechaPedido, FechaFactura, Descuento, "
                                                     "FacturarIvaDescuento, ValorDescuento) VALUES "
                                                     "(?, ?, 'FV-9', 1, 7, 8, 1, ?, ?, ?, ?, ?)"),
                                      {QString::fromLatin1(numeración), QString::fromLatin1(numeración).right(6), QDate(2026, 12, 1),
                                       QDate(2026, 12, 3), D(k.tasa), k.antesIva, D(k.fijo)},
                                      QStringLiteral("IdPedido"))
                .Entero();
        for (const Línea& l : k.líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO PedidosDetalles (IdPedido, IdUsuario, IdEmpresa, Cantidad, CantidadRecibida, "
                                        "PrecioUnidad, IvaPorcentaje, Descuento, IdEmpaque, UnidadesxEmpaque) "
                                        "VALUES (?, 7, 1, ?, ?, ?, ?, ?, 70, 1)"),
                         {id, D(l.cantidad), D(l.cantidad), D(l.precio), D(l.iva), D(l.tasa)});
        return id;
    };
    auto recibir = [&](cc::SubOrdenCompraCrearCompra& r, long long id) {
        r.Abrir(QString::number(id), 0, 0);
        r.Txt[cc::SubOrdenCompraCrearCompra::kNit]->LlenarDatos(Valor(8), 0, 1);
        emit r.Txt[cc::SubOrdenCompraCrearCompra::kNit]->CambioValor(Valor(QStringLiteral("8|800200")));
        diálogos_->entradas = {QStringLiteral("1")};
        r.Operación(1);
    };
    cc::SubOrdenCompraCrearCompra r;
    recibir(r, pedido("PD0100000001"));
    ASSERT_TRUE(r.Cerrada()) << Último();
    const long long compra = r.CompraCreada().toLongLong();
    ASSERT_GT(compra, 0);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT SUM(ValorRetencion) FROM RetencionesDocumentos WHERE IdCompra = ?"), {compra}), e.filas);
    EXPECT_GT(e.filas, Decimal());
    Decimal neto;
    const std::map<QString, Decimal> esperado = AsientoEsperadoCompra(compra, &neto);
    EXPECT_EQ(AsientoCompra(compra), esperado);
    EXPECT_EQ(neto, e.neto);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {compra}), neto);
    EXPECT_EQ(LibroProveedor(), neto);
    EXPECT_EQ(DeudasProveedor(), neto);

    cc::SubCompra_Saludable f;
    f.Abrir(QString::number(compra), 0, 0);
    EXPECT_EQ(f.Totales()[std::size_t(f.TotalNeto())], e.neto);
    f.Txt[cc::kObservaciones]->setText(Valor(QStringLiteral("Llegó completa")));
    emit f.Txt[cc::kObservaciones]->CambioValor(Valor(QStringLiteral("Llegó completa")));
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada()) << Último();
    EXPECT_EQ(AsientoCompra(compra), esperado);
    Pagar(compra);
    EXPECT_EQ(Saldo("Proveedores"), Decimal());
    EXPECT_EQ(LibroProveedor(), Decimal());
    EXPECT_EQ(DeudasProveedor(), Decimal());

    // Received on a day of a closed month.
    c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"), {QDate::currentDate()});
    const long long otro = pedido("PD0100000002");
    const long long compras = Contar(QStringLiteral("Compras")), asientos = Contar(QStringLiteral("AsientosContablesDetalles"));
    diálogos_->Limpiar();
    cc::SubOrdenCompraCrearCompra g;
    recibir(g, otro);
    EXPECT_FALSE(g.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No se puede contabilizar un documento con fecha anterior a un cierre contable")));
    EXPECT_EQ(Uno(QStringLiteral("SELECT COALESCE(IdCompra, 0) FROM Pedidos WHERE IdPedido = ?"), {otro}).Entero(), 0);
    EXPECT_EQ(Contar(QStringLiteral("Compras")), compras);
    EXPECT_EQ(Contar(QStringLiteral("RetencionesDocumentos"), QStringLiteral("IdCompra NOT IN (SELECT IdCompra FROM Compras)")), 0);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContablesDetalles")), asientos);
}


// A per-thousand rate keeps its places where the user gives it: typed over a
// concept's rate in the withholding grid, and chosen as the header's concept in
// a classic editor. The withheld amount, the entry, the payable and the
// voucher that pays it all take the exact rate.
TEST_P(ValorCompra, TasaPorMilTecleadaEnLaGrillaYElegidaEnElEncabezado) {
    const Decimal millón = D("1000000");
    using plataforma::DecimalFino;
    {
        SCOPED_TRACE("tecleada en la grilla");
        const Caso k{"grilla", Editor::Saludable, {{"1", "1000000", "0.19"}}, {}};
        ConceptosProveedor(k.conceptos);
        const long long id = NuevaCompra(k);
        const Decimal retenido = PorTasa(millón, "0.00966", 0);
        cc::SubCompra_Saludable f;
        f.Abrir(QString::number(id), 0, 0);
        f.NuevaRetención();
        ASSERT_EQ(f.MsRetenciones->CantidadRegistros(), 1);
        // Concept 3 chosen from its list, as the grid hands its row over.
        f.MsRetenciones->MS()->FijarCelda(0, 0);
        f.MsRetenciones->ClicCelda();
        f.MsRetenciones->Save_Fields(QStringLiteral("IdConcepto"), Valor(3));
        emit f.MsRetenciones->CambioColumna(0, 0, QStringLiteral("3|Concepto 3|0,025|500|1"));
        // The rate typed over the concept's, with the workstation's decimal mark.
        f.MsRetenciones->MS()->FijarCelda(0, 3);
        f.MsRetenciones->ClicCelda();
        f.MsRetenciones->Txt()->setText(Valor(QStringLiteral("0,00966")));
        f.MsRetenciones->TeclaMovimiento(QStringLiteral("13"));
        EXPECT_EQ(DecimalFino::DesdeValor(Uno(QStringLiteral("SELECT Porcentaje FROM RetencionesDocumentos WHERE IdCompra = ?"), {id})),
                  *DecimalFino::Leer(QStringLiteral("0.00966")));
        EXPECT_EQ(Cifra(QStringLiteral("SELECT ValorRetencion FROM RetencionesDocumentos WHERE IdCompra = ?"), {id}), retenido);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << Último();
        const Esperado e = Calcular(k);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT ValorRetencion FROM RetencionesDocumentos WHERE IdCompra = ?"), {id}), retenido);
        EXPECT_EQ(Saldo("RetenciónPorPagar", 2, id), Decimal() - retenido);
        EXPECT_EQ(Saldo("Proveedores", 2, id), retenido - e.total);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {id}), e.total - retenido);
    }
    {
        SCOPED_TRACE("elegida en el encabezado");
        using E = cc::EditorCompraClásica;
        c_->Ejecutar(QStringLiteral("INSERT INTO ConfTablaRetenciones (IdRetención, NombreRetención, BaseRetención, "
                                    "PorcentajeRetención) VALUES (21, 'ReteICA 4,14 por mil', 0, ?)"),
                     {TasaValor("0.00414")});
        const Caso k{"encabezado", Editor::Plana, {{"1", "1000000", "0.19"}}, {}, "0", "0", 0, "0", "0", 1, "0", "0"};
        const long long id = NuevaCompra(k);
        const Decimal retenido = PorTasa(millón, "0.00414", 2);
        cc::SubCompra f;
        f.Abrir(QString::number(id), 0, 0);
        f.Txt[E::kTipoRetención]->setText(Valor(21));
        emit f.Txt[E::kTipoRetención]->CambioValor(Valor(QStringLiteral("21|ReteICA 4,14 por mil")));
        EXPECT_EQ(f.Totales()[E::Retención], retenido);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << Último();
        const Esperado e = Calcular(k);
        EXPECT_EQ(DecimalFino::DesdeValor(Uno(QStringLiteral("SELECT Retención FROM Compras WHERE IdCompra = ?"), {id})),
                  *DecimalFino::Leer(QStringLiteral("0.00414")));
        EXPECT_EQ(Cifra(QStringLiteral("SELECT ValorRetención FROM Compras WHERE IdCompra = ?"), {id}), retenido);
        EXPECT_EQ(Saldo("RetenciónPorPagar", 2, id), Decimal() - retenido);
        EXPECT_EQ(Saldo("IvaDescontable", 2, id), e.iva);
        EXPECT_EQ(Saldo("Proveedores", 2, id), retenido - e.total);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {id}), e.total - retenido);
        // The voucher pays what is owed and the purchase owes nothing.
        const long long egreso = Pagar(id);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Valor - Retención FROM EgresosDetalles WHERE IdPago = ?"), {egreso}),
                  e.total - retenido);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {id}), Decimal());
    }
}

// A price typed with its VAT included is stored less the VAT with eight
// places (100 at 19 % is 84.03361345, where four places kept 84.0336), and
// the purchase is worth what that exact price makes of the quantity: 1,000
// units are 84,033.61, not 84,033.60, on the screen, in the header, the entry
// and the payable; in the editors with withholding rows and the classic ones.
TEST_P(ValorCompra, PrecioSinIvaConservaSusDecimales) {
    using plataforma::DecimalFino;
    const long long tecleado = 100, cantidad = 1000, ivaCentésimas = 19;
    // The price less the VAT in hundred-millionths, half away from zero, and the gross in cents.
    __extension__ const __int128 n = __int128(tecleado) * DecimalFino::Factor * 100, d = 100 + ivaCentésimas;
    const std::int64_t precio = std::int64_t(n / d + ((n % d) * 2 >= d ? 1 : 0));
    __extension__ const __int128 p = __int128(precio) * cantidad, porCentavo = DecimalFino::Factor / 100;
    const Decimal bruto = Decimal::DesdeUnidades(std::int64_t(p / porCentavo + ((p % porCentavo) * 2 >= porCentavo ? 1 : 0)) * 100);
    const Decimal iva = R2(bruto * Decimal::DesdeUnidades(ivaCentésimas * 100));
    ConceptosProveedor({});
    for (Editor editor : {Editor::Básica, Editor::Plana}) {
        SCOPED_TRACE(editor == Editor::Básica ? "básica" : "plana");
        const Caso k{"precio con IVA", editor, {{"1000", "1", "0.19"}}, {}};
        const long long id = NuevaCompra(k);
        c_->Ejecutar(QStringLiteral("UPDATE Compras SET SWIvaIncluido = 1 WHERE IdCompra = ?"), {id});
        auto teclear = [&](telarin::GridEditable* g, int columna) {
            g->MS()->FijarCelda(0, columna);
            g->ClicCelda();
            g->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(QString::number(tecleado)));
            emit g->CambioColumna(0, columna, QString::number(tecleado));
        };
        Decimal pantalla;
        if (editor == Editor::Básica) {
            cc::SubCompra_Basica f;
            f.Abrir(QString::number(id), 0, 0);
            teclear(f.MS, f.Columnas().precio);
            pantalla = f.Totales()[std::size_t(f.TotalNeto())];
            f.Operación(1);
            ASSERT_TRUE(f.Cerrada()) << Último();
        } else {
            cc::SubCompra f;
            f.Abrir(QString::number(id), 0, 0);
            teclear(f.MS, f.OpcionesEditor().precio);
            pantalla = f.Totales()[cc::EditorCompraClásica::TotalCompra];
            f.Operación(1);
            ASSERT_TRUE(f.Cerrada()) << Último();
        }
        const Valor guardado = Uno(QStringLiteral("SELECT PrecioUnidad FROM ComprasDetalles WHERE IdCompra = ?"), {id});
        EXPECT_EQ(DecimalFino::DesdeValor(guardado).Unidades(), precio);
        EXPECT_TRUE(DecimalFino::DesdeValor(guardado).Texto().startsWith(QStringLiteral("84.033613")));
        EXPECT_EQ(pantalla, bruto + iva);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT SubTotalBruto FROM Compras WHERE IdCompra = ?"), {id}), bruto);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT NetoPagar FROM Compras WHERE IdCompra = ?"), {id}), bruto + iva);
        EXPECT_EQ(Saldo("Inventario", 2, id), bruto);
        EXPECT_EQ(Saldo("IvaDescontable", 2, id), iva);
        EXPECT_EQ(Saldo("Proveedores", 2, id), Decimal() - bruto - iva);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {id}), bruto + iva);
    }
}

// A purchase whose discounts exceed its goods would owe the supplier less than
// nothing: each editor's save refuses it with the reason and posts nothing;
// with the discount mended, the same save goes through.
TEST_P(ValorCompra, CompraQueValdríaMenosDeCeroNoSeGraba) {
    const Caso casos[] = {
        {"básica, descuento global", Editor::Básica, {{"2", "10000", "0.19"}}, {}, "30000"},
        {"plana, descuento fijo", Editor::Plana, {{"2", "10000", "0.19"}}, {}, "0", "0", 0, "30000"},
        {"descuento de línea, descuento global", Editor::DescuentoLínea, {{"2", "10000", "0.19", "0.1"}}, {}, "30000"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const long long id = NuevaCompra(k);
        ASSERT_LT(Calcular(k).neto, Decimal()) << "the case is worth less than zero";
        const long long asientos = Contar(QStringLiteral("AsientosContables"));
        diálogos_->Limpiar();
        auto probar = [&](baseria::editores::MarcoDocumento& f) {
            f.Abrir(QString::number(id), 0, 0);
            f.Operación(1);
            EXPECT_FALSE(f.Cerrada());
            EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Una compra no puede valer menos de cero"))) << Último();
            EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), asientos);
            c_->Ejecutar(QStringLiteral("UPDATE Compras SET DescuentoGlobal = 0, ValorDescuento = 0 WHERE IdCompra = ?"), {id});
            f.Operación(1);
            EXPECT_TRUE(f.Cerrada()) << Último();
        };
        switch (k.editor) {
        case Editor::Básica: {
            cc::SubCompra_Basica f;
            probar(f);
            break;
        }
        case Editor::Plana: {
            cc::SubCompra f;
            probar(f);
            break;
        }
        default: {
            cc::SubCompra_Descuento f;
            probar(f);
        }
        }
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 2 AND IdRegistro = ?"), {id}), 1);
    }
}

DOCUMENTOS_EN_AMBOS_MOTORES(ValorCompra);

}  // namespace
