// The cash receipt and payment voucher wizards, the portfolio receipt and the
// voucher's driver settlements on both engines: the steps and their refusals,
// the header created once, the lines and their caps, leaving and saving, the
// print of the stored document to PDF, and the pictures of every step.
#include "tesoreria_datos.h"

#include "basedatos/impresion/tablas_impresion.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/tesoreria/sub_egreso_wizar.h"
#include "baseria/tesoreria/sub_recibo_caja_wizar.h"
#include "baseria/tesoreria/sub_recibo_cartera.h"
#include "plataforma/configuracion.h"
#include "telarin/barras/menu_superior.h"
#include "telarin/informes/impresion_diseno.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using baseria::tesoreria::AsistentePago;
using baseria::tesoreria::SubEgreso;
using baseria::tesoreria::SubEgresoWizar;
using baseria::tesoreria::SubReciboCajaWizar;
using baseria::tesoreria::SubReciboCartera;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_tesoreria::D;

class Asistentes : public pruebas_tesoreria::BaseTesorería {
protected:
    void SetUp() override {
        BaseTesorería::SetUp();
        if (!c_) return;
        c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                                    "VALUES (2, 'Asadero del parque', 1, 4)"));
        comun::VariablesBaseria().IdCuenta = QStringLiteral("1");
        comun::VariablesBaseria().NombreAplicación = QStringLiteral("PruebaTesoreria");
        comun::VariablesBaseria().Catalogo = QStringLiteral("empresa");
        comun::VariablesBaseria().SWTodasEmpresa = 0;
        basedatos::CargarPlantillasIncluidas(*c_);
        plataforma::FijarCarpetaConfiguración(config_.path());
        LimpiarLiquidaciones();
    }
    void TearDown() override {
        if (c_) LimpiarLiquidaciones();
        BaseTesorería::TearDown();
    }
    // The driver settlements and their option stay out of the other tests.
    void LimpiarLiquidaciones() {
        c_->Ejecutar(QStringLiteral("DELETE FROM OpcionesDelSistema WHERE IdConfiguración = 2001"));
        c_->Ejecutar(QStringLiteral("DELETE FROM FlotaLiquidacionConductor"));
    }

    // Presses a step as the step bar does.
    static void Paso(AsistentePago& f, int paso) {
        auto* pasos = dynamic_cast<telarin::MenuSuperior*>(f.Wizar);
        ASSERT_NE(pasos, nullptr);
        if (pasos->ÍndiceActual() == paso) f.MostrarPágina(paso);
        else pasos->ActivarMenu(paso);
    }
    static bool PasoVisible(AsistentePago& f, int paso) {
        return dynamic_cast<telarin::MenuSuperior*>(f.Wizar)->Bandera(paso) == QLatin1String("1");
    }
    // Chooses a party in the box by name, as its list does.
    static void Elegir(AsistentePago& f, const char* fila) { emit f.TxtTercero[0]->CambioValor(Valor(QString::fromUtf8(fila))); }

    QString NombreFoto(const char* base) const {
        return QStringLiteral("%1_%2.png").arg(QString::fromUtf8(base), pruebas::NombreMotor(GetParam()));
    }

    QTemporaryDir config_;
};

// The receipt wizard from the company to the printed PDF: the company and the
// customer are required before the receipt exists, the receipt is created once,
// an invoice is collected once and never beyond its balance, a note at most the
// receipt's total, and "Grabar y salir" stores the review and posts it as the
// receipt editor does.
TEST_P(Asistentes, ReciboDeLaEmpresaAlPdf) {
    comun::VariablesBaseria().SWTodasEmpresa = 1;
    const long long factura = Factura("1000", "40");
    NotaCliente("300");
    SubReciboCajaWizar f;
    f.Iniciar();
    EXPECT_EQ(f.PasoInicial(), 0);
    EXPECT_EQ(f.PáginaActual(), 0);
    ASSERT_EQ(f.ChkEmpresa.size(), 2u);
    EXPECT_EQ(f.ChkEmpresa[0]->text(), QStringLiteral("Asadero del parque"));
    // The frame holds its boxes.
    EXPECT_TRUE(f.MarcoEmpresa->geometry().contains(f.ChkEmpresa[1]->geometry()));
    Foto(f, NombreFoto("tesoreria_asistente_recibo_0_empresa"));
    {
        // Every step but the notes stays on the step bar once the window is laid out.
        auto* pasos = dynamic_cast<telarin::MenuSuperior*>(f.Wizar);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(pasos->Botón(i)->isHidden(), i == AsistentePago::kNotas) << i;
        EXPECT_GT(pasos->Botón(AsistentePago::kImprimir)->y(), pasos->Botón(AsistentePago::kRevisión)->y());
    }

    // No company, then no customer: nothing is created and the step stays.
    Paso(f, 1);
    Paso(f, 2);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Antes de continuar debes de seleccionar la empresa contable")));
    EXPECT_EQ(f.PáginaActual(), 1);
    f.ChkEmpresa[1]->setChecked(true);
    f.ChkEmpresa[0]->setChecked(true);
    EXPECT_FALSE(f.ChkEmpresa[1]->isChecked());  // one company at a time
    f.ChkEmpresa[1]->setChecked(true);
    EXPECT_EQ(f.EmpresaSeleccionada(), "1");
    Paso(f, 2);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Antes de continuar debes de seleccionar un cliente")));
    EXPECT_EQ(f.PáginaActual(), 1);
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 0);

    Elegir(f, "5|Cliente O'Brien Ltda");
    EXPECT_EQ(f.TxtTercero[1]->Text().Entero(), 5);
    EXPECT_TRUE(PasoVisible(f, AsistentePago::kNotas));  // a note above 4, before the receipt exists
    Foto(f, NombreFoto("tesoreria_asistente_recibo_1_cliente"));
    Paso(f, 2);
    ASSERT_EQ(Contar(QStringLiteral("RecibosCaja")), 1);
    EXPECT_EQ(f.PáginaActual(), 2);
    const long long id = Uno(QStringLiteral("SELECT IdPago FROM RecibosCaja")).Entero();
    EXPECT_EQ(f.LblCódigo->text(), QDate::currentDate().toString(QStringLiteral("yyMM")) + "0001");
    EXPECT_EQ(f.LnkCampo->text(), QStringLiteral("Empresa de pruebas"));
    // The customer is fixed now: another choice changes nothing.
    Elegir(f, "8|Proveedor de carnes");
    EXPECT_EQ(f.Parte(), 5);
    ASSERT_EQ(f.MSCuentaPendientes->CantidadRegistros(), 1);
    Foto(f, NombreFoto("tesoreria_asistente_recibo_2_deudas"));
    ASSERT_TRUE(f.AgregarDeuda(0));
    EXPECT_FALSE(f.AgregarDeuda(0));  // the same invoice twice
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Este documento ya tiene una línea de esa deuda.")));
    Paso(f, 2);  // a third visit creates nothing more
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 1);

    Paso(f, 3);
    ASSERT_EQ(f.MsNotas->CantidadRegistros(), 1);
    Foto(f, NombreFoto("tesoreria_asistente_recibo_3_notas"));
    {
        // The voucher wizard's seven columns, each inside the list and wide
        // enough for its caption.
        QStringList títulos;
        for (telarin::TítulosColumnas* t : f.MsNotas->Columnas()) {
            if (t->isHidden()) continue;
            títulos << t->Caption();
            EXPECT_LE(t->geometry().right(), f.MsNotas->width()) << t->Caption().toStdString();
            EXPECT_GE(t->width(), t->fontMetrics().horizontalAdvance(t->Caption())) << t->Caption().toStdString();
        }
        EXPECT_EQ(títulos, (QStringList{QStringLiteral("Código"), QStringLiteral("Fecha"), QStringLiteral("Sub Total"),
                                        QStringLiteral("I.V.A."), QStringLiteral("Total"),
                                        QStringLiteral("Abonos realizados"), QStringLiteral("Saldo")}));
    }
    ASSERT_TRUE(f.AgregarNota(0));
    EXPECT_FALSE(PasoVisible(f, AsistentePago::kNotas));  // no note left
    EXPECT_EQ(Cifra(QStringLiteral("SELECT Valor FROM Reciboscajadetalle WHERE IdPago = ? AND SWNotaDébito = 1"), {id}),
              D("-300"));

    // The review: 1000 settled, 40 withheld, 10 granted, 300 of the note: 650 received.
    Paso(f, 4);
    ASSERT_EQ(f.MS->CantidadRegistros(), 2);
    Teclear(f, 0, "Descuento", 3, "10");
    EXPECT_EQ(f.Totales()[1], D("650"));
    EXPECT_EQ(f.TxtTotales[0]->DevolverValorImpreso().Texto().trimmed(), QStringLiteral("seiscientos cincuenta pesos m.l."));
    f.Txt[SubReciboCajaWizar::kTeléfonos]->LlenarDatos(Valor(QStringLiteral("300 '12|34")), 0, 1);
    Foto(f, NombreFoto("tesoreria_asistente_recibo_4_revision"));
    // The words of the total are in sight, not clipped to the figures' box.
    EXPECT_GT(f.TxtTotales[0]->width(), 3 * f.TxtTotales[1]->width());

    // The print merges the stored receipt (shown as the user sees it); PDF
    // through the save dialog.
    f.show();
    Paso(f, 5);
    EXPECT_FALSE(f.BarrT->Botón(3)->isHidden());
    EXPECT_EQ(f.VistaPrevia->IdImpresiónActual(), 2);
    Foto(f, NombreFoto("tesoreria_asistente_recibo_5_imprimir"));
    {
        // The page is in sight: white paper at the top of the preview.
        const QImage img = f.grab().toImage();
        const QPoint arriba = f.VistaPrevia->mapTo(&f, QPoint(f.VistaPrevia->width() / 2, 40));
        EXPECT_EQ(img.pixelColor(arriba * img.devicePixelRatio()).rgb(), QColor(Qt::white).rgb());
    }
    QTemporaryDir dir;
    diálogos_->archivos.push_back(dir.filePath("recibo"));
    f.Operación(3);
    ASSERT_TRUE(QFile::exists(dir.filePath("recibo.pdf")));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(dir.filePath("recibo.pdf")), QPdfDocument::Error::None);
    const QString texto = pdf.getAllText(0).text().remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Brien"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(f.LblCódigo->text())) << texto.toStdString();
    // The wizard prints what it has written, not saved yet: 650 received.
    EXPECT_TRUE(texto.contains(QStringLiteral("650"))) << texto.toStdString();
    Paso(f, 4);
    EXPECT_TRUE(f.BarrT->Botón(3)->isHidden());

    f.Operación(1);
    ASSERT_TRUE(f.Cerrada()) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
    EXPECT_EQ(f.Resultado(), QString::number(id));
    EXPECT_EQ(Uno(QStringLiteral("SELECT Teléfonos FROM RecibosCaja WHERE IdPago = ?"), {id}).Texto(), "300 '12|34");
    EXPECT_EQ(Cifra(QStringLiteral("SELECT SUM(Valor) FROM Reciboscajadetalle WHERE IdPago = ?"), {id}), D("650"));
    EXPECT_EQ(Cifra(QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {factura}), Decimal());
    // The entry: the customer credited the 960 settled (the invoice less its
    // withholding, which its own entry took) and debited the 300 of the note
    // applied, the 10 granted debited, the 650 received in cash.
    bool cuadra = false;
    EXPECT_EQ(LíneasAsiento(3, id, &cuadra),
              (QStringList{"110505 D 650", "130505 C 960", "130505 D 300", "530535 D 10"}));
    EXPECT_TRUE(cuadra);
}

// The voucher wizard of a user of one company: no company step; a new supplier
// through the registry (or "Función no disponible"); what the supplier is owed
// on the purchase (its withholding taken by the purchase's own entry); a note
// capped at the voucher's total; "Salir y cancelar" leaves no line and voids
// the numbered voucher; a second run saved marks the purchase and posts the
// voucher.
TEST_P(Asistentes, EgresoDelProveedorNuevoAlGrabado) {
    const long long compra = Compra("1500.5", "37.8", "FP'31");
    c_->Ejecutar(QStringLiteral("UPDATE Compras SET FechaVencimiento = ? WHERE IdCompra = ?"),
                 {QDate::currentDate().addDays(-10), compra});
    NotaProveedor("2000");
    struct Caso {
        bool grabar;
        const char* resultadoVacío;  // "" when the id is expected
    };
    for (const Caso& k : {Caso{false, "0"}, Caso{true, ""}}) {
        SCOPED_TRACE(k.grabar);
        SubEgresoWizar f;
        f.Iniciar();
        EXPECT_EQ(f.PasoInicial(), 1);
        EXPECT_EQ(f.PáginaActual(), 1);
        EXPECT_FALSE(PasoVisible(f, AsistentePago::kEmpresa));
        EXPECT_FALSE(f.Lbl[1]->isHidden());
        EXPECT_EQ(f.LblTítulo->text(), QStringLiteral(" PROVEEDOR"));
        {
            // While the contact wizard is not there, nothing changes.
            baseria::AbridorTemporal guarda(QStringLiteral("SubEmpleado.Nuevo"), [](const QStringList&) { return QString(); });
            baseria::QuitarAbridor(QStringLiteral("SubEmpleado.Nuevo"));
            diálogos_->Limpiar();
            f.CrearTercero();
            EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Función no disponible")));
            EXPECT_EQ(f.Parte(), 0);
        }
        {
            baseria::AbridorTemporal cancelado(QStringLiteral("SubEmpleado.Nuevo"), [](const QStringList&) { return QStringLiteral("0"); });
            f.CrearTercero();
            EXPECT_EQ(f.Parte(), 0);
        }
        QStringList pedido;
        baseria::AbridorTemporal nuevo(QStringLiteral("SubEmpleado.Nuevo"), [&](const QStringList& a) {
            pedido = a;
            return QStringLiteral("8");
        });
        f.CrearTercero();
        EXPECT_EQ(pedido, QStringList{"3"});
        EXPECT_EQ(f.Parte(), 8);
        EXPECT_EQ(f.TxtTercero[0]->Text().Entero(), 8);
        if (k.grabar) Foto(f, NombreFoto("tesoreria_asistente_egreso_1_proveedor"));
        Paso(f, 2);
        const long long id = f.Resultado().toLongLong() > 0 ? f.Resultado().toLongLong()
                                                            : Uno(QStringLiteral("SELECT MAX(IdPago) FROM Egresos")).Entero();
        ASSERT_GT(id, 0);
        EXPECT_TRUE(Uno(QStringLiteral("SELECT CódigoPago FROM Egresos WHERE IdPago = ?"), {id}).Texto().startsWith("EG01"));
        ASSERT_EQ(f.MSCuentaPendientes->CantidadRegistros(), 1);
        EXPECT_EQ(f.MSCuentaPendientes->Registros()->ValorEn(0, f.MSCuentaPendientes->Registros()->ÍndiceCampo("DíasVencidos")).Entero(),
                  10);
        if (k.grabar) Foto(f, NombreFoto("tesoreria_asistente_egreso_2_deudas"));
        ASSERT_TRUE(f.AgregarDeuda(0));
        EXPECT_EQ(f.Totales()[1], D("1462.7"));  // 1500.5 less the 37.8 withheld
        EXPECT_EQ(f.MSCuentaPendientes->CantidadRegistros(), 0);  // the list is read again: nothing more owed
        Paso(f, 3);
        ASSERT_EQ(f.MsNotas->CantidadRegistros(), 1);
        if (k.grabar) Foto(f, NombreFoto("tesoreria_asistente_egreso_3_notas"));
        ASSERT_TRUE(f.AgregarNota(0));
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Valor FROM EgresosDetalles WHERE IdPago = ? AND SWNotaDébito = 1"), {id}),
                  D("-1462.7"));
        EXPECT_EQ(f.Totales()[1], Decimal());
        Paso(f, 4);
        if (k.grabar) Foto(f, NombreFoto("tesoreria_asistente_egreso_4_revision"));
        f.show();
        Paso(f, 5);
        if (k.grabar) Foto(f, NombreFoto("tesoreria_asistente_egreso_5_imprimir"));
        EXPECT_EQ(f.VistaPrevia->IdImpresiónActual(), 6);
        f.Operación(k.grabar ? 1 : 0);
        ASSERT_TRUE(f.Cerrada());
        if (!k.grabar) {
            EXPECT_EQ(f.Resultado(), "0");
            EXPECT_EQ(Contar(QStringLiteral("EgresosDetalles"), QStringLiteral("IdPago = ?"), {id}), 0);
            EXPECT_EQ(Uno(QStringLiteral("SELECT SwAnulado FROM Egresos WHERE IdPago = ?"), {id}).Entero(), 1);
            EXPECT_EQ(Uno(QStringLiteral("SELECT IdEstado FROM Compras WHERE IdCompra = ?"), {compra}).Entero(), 0);
        } else {
            EXPECT_EQ(f.Resultado(), QString::number(id));
            EXPECT_EQ(Uno(QStringLiteral("SELECT IdEstado FROM Compras WHERE IdCompra = ?"), {compra}).Entero(), 1);
            EXPECT_EQ(Cifra(QStringLiteral("SELECT DebeBruto FROM CuentasXPagar WHERE IdCompra = ?"), {compra}), Decimal());
            EXPECT_EQ(Uno(QStringLiteral("SELECT Concepto FROM EgresosDetalles WHERE IdPago = ? AND IdFactura = ?"), {id, compra})
                          .Texto(),
                      QStringLiteral("Pago factura # FP'31"));
            // The supplier debited the purchase's 1462.7 and credited the note's
            // 1462.7 taken: no money moves.
            EXPECT_EQ(LíneasAsiento(4, id), (QStringList{"220505 C 1462.7", "220505 D 1462.7"}));
        }
    }
}

// A failing header (an expired numbering resolution) keeps the wizard where it
// was, with the database's reason; a note before the voucher exists writes nothing.
TEST_P(Asistentes, SinResoluciónNoHayEncabezado) {
    c_->Ejecutar(QStringLiteral("UPDATE FacturasResoluciones SET FechaVencimiento = ?"), {QDate::currentDate().addDays(-1)});
    NotaProveedor("500");
    SubEgresoWizar f;
    f.Iniciar();
    Elegir(f, "8|Proveedor de carnes");
    EXPECT_TRUE(PasoVisible(f, AsistentePago::kNotas));
    Paso(f, 3);
    EXPECT_FALSE(f.AgregarNota(0));
    Paso(f, 2);
    EXPECT_EQ(f.PáginaActual(), 3);
    EXPECT_EQ(Contar(QStringLiteral("Egresos")), 0);
    EXPECT_EQ(Contar(QStringLiteral("EgresosDetalles")), 0);
    EXPECT_TRUE(diálogos_->mensajes.back().texto.contains(QStringLiteral("venció"))) << diálogos_->mensajes.back().texto.toStdString();
    f.Operación(1);  // nothing to save
    EXPECT_FALSE(f.Cerrada());
    f.Operación(0);
    EXPECT_EQ(f.Resultado(), "0");
}

// Both wizards open through the document openers for a new document with the
// wizard switch on.
TEST_P(Asistentes, SeAbrenPorLosAbridores) {
    for (short índice : {short(2), short(3)}) {
        SCOPED_TRACE(índice);
        bool visto = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            visto = índice == 2 ? dynamic_cast<SubReciboCajaWizar*>(&d) != nullptr : dynamic_cast<SubEgresoWizar*>(&d) != nullptr;
            dynamic_cast<AsistentePago&>(d).Operación(0);
        });
        EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(índice, QStringLiteral("0"), QStringLiteral("1|0|0|1|0")), "0");
        EXPECT_TRUE(visto);
    }
}

// The portfolio receipt: each line's total is capital + interest + arrears as
// stored; the account's balance goes into the receipt; the code is retyped only
// where the workstation allows it; the opener's lock reaches it.
TEST_P(Asistentes, ReciboDeCartera) {
    const long long id = NuevoRecibo();
    for (const char* cartera : {"CR-7", "CR-8"})
        c_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, Concepto, CódigoCartera, AbonoCapital, Intereses, "
                                    "InteresesMora, Valor) VALUES (?, 'Cuota 3 de 12', ?, 100, 5, 2, 107)"),
                     {id, QString::fromUtf8(cartera)});
    c_->Ejecutar(QStringLiteral("INSERT INTO TablaCuentas (IdCuenta, NombreCuenta, CuentaCaja) VALUES (2, 'BANCO', '111005')"));
    const QString código = Uno(QStringLiteral("SELECT CódigoPago FROM RecibosCaja WHERE IdPago = ?"), {id}).Texto();
    {
        SubReciboCartera f;
        f.Cargar(QString::number(id), 0);
        EXPECT_EQ(f.LblCódigo->text(), código);
        ASSERT_EQ(f.MS->CantidadRegistros(), 2);
        EXPECT_EQ(f.MS->LockGrid(), 1);
        EXPECT_EQ(f.Totales()[1], D("214"));
        EXPECT_EQ(f.TxtTotales[0]->DevolverValorImpreso().Texto().trimmed(), QStringLiteral("doscientos catorce pesos m.l."));
        EXPECT_EQ(f.MS->Registros()->ÍndiceCampo("AbonoCapital") >= 0, true);
        Foto(f, NombreFoto("tesoreria_recibo_cartera"));
        // Without the workstation's permission the code box does not open, and
        // a code retyped anyway goes back.
        f.EditarCódigo();
        EXPECT_TRUE(f.Txt[SubReciboCartera::kCódigo]->isHidden());
        f.Txt[SubReciboCartera::kCódigo]->LlenarDatos(Valor(QStringLiteral("RC01CARTERA1")), 0, 1);
        emit f.Txt[SubReciboCartera::kCódigo]->CambioValor(Valor(QStringLiteral("RC01CARTERA1")));
        EXPECT_EQ(f.LblCódigo->text(), código);
        const auto& v = comun::VariablesBaseria();
        plataforma::GuardarAjuste(v.NombreAplicación, QStringLiteral("Variables"), QStringLiteral("cambiarconsecutivos"),
                                  QStringLiteral("1"));
        f.EditarCódigo();
        EXPECT_FALSE(f.Txt[SubReciboCartera::kCódigo]->isHidden());
        EXPECT_EQ(f.Txt[SubReciboCartera::kCódigo]->pos(), f.LblCódigo->pos());
        f.Txt[SubReciboCartera::kCódigo]->LlenarDatos(Valor(QStringLiteral("RC01CARTERA1")), 0, 1);
        emit f.Txt[SubReciboCartera::kCódigo]->CambioValor(Valor(QStringLiteral("RC01CARTERA1")));
        EXPECT_EQ(f.LblCódigo->text(), QStringLiteral("RC01CARTERA1"));
        f.Txt[SubReciboCartera::kCuenta]->LlenarDatos(Valor(2), 0, 1);
        emit f.Txt[SubReciboCartera::kCuenta]->CambioValor(Valor(QStringLiteral("2|BANCO")));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(f.Resultado(), QString::number(id));
    }
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoPago FROM RecibosCaja WHERE IdPago = ?"), {id}).Texto(), "RC01CARTERA1");
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdCuenta FROM RecibosCaja WHERE IdPago = ?"), {id}).Entero(), 2);
    EXPECT_EQ(Contar(QStringLiteral("Reciboscajadetalle"), QStringLiteral("IdPago = ?"), {id}), 2);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);

    // Through the opener, with the workstation's portfolio switch on and the lock.
    const auto& v = comun::VariablesBaseria();
    plataforma::GuardarAjuste(v.NombreAplicación + v.Catalogo, QStringLiteral("Variables"), QStringLiteral("SwFuncionesCartera"),
                              QStringLiteral("1"));
    struct Caso {
        const char* configuración;
        bool bloqueado;
    };
    for (const Caso& k : {Caso{"0|1|0|0|0", true}, Caso{"0|0|0|0|0", false}}) {
        SCOPED_TRACE(k.configuración);
        bool visto = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<SubReciboCartera*>(&d);
            ASSERT_NE(f, nullptr);
            visto = true;
            EXPECT_EQ(f->SoloLectura(), k.bloqueado);
            EXPECT_EQ(f->BarrT->Botón(1)->isHidden(), k.bloqueado);
            EXPECT_EQ(f->Txt[SubReciboCartera::kObservación]->Locked(), k.bloqueado);
            f->Operación(1);
            f->Operación(0);
        });
        const QString r = baseria::AdministraciónLib().DocumentoBásico(2, QString::number(id), QString::fromUtf8(k.configuración));
        EXPECT_TRUE(visto);
        EXPECT_EQ(r, k.bloqueado ? "0" : QString::number(id));
    }
    plataforma::GuardarAjuste(v.NombreAplicación + v.Catalogo, QStringLiteral("Variables"), QStringLiteral("SwFuncionesCartera"),
                              QStringLiteral("0"));
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja"), QStringLiteral("IdPago = ? AND SwAnulado = 0"), {id}), 1);
}

// The voucher's driver settlements (system option 2001): the balance still owed
// becomes a line on the drivers' account, once; paying more is refused at save;
// a settlement paid leaves the list. Days past due count to the workstation's date.
TEST_P(Asistentes, LiquidacionesDeConductores) {
    c_->Ejecutar(QStringLiteral("INSERT INTO OpcionesDelSistema (IdConfiguración, Descripcion, Valor) VALUES (2001, "
                                "'Ajuste manifiestos', '1')"));
    const long long gasto = c_->InsertarDevolviendoId(
                                  QStringLiteral("INSERT INTO FlotaLiquidacionConductor (IdConductor, IdProveedor, IdEmpresa, "
                                                 "Manifiestos, FechaLiquidacion, Adelantos, TotalGasto, Reintegros, Saldo) "
                                                 "VALUES (8, 8, 1, 'M-101, M-102', ?, 100000, 350000, 0, 250000)"),
                                  {QDate(2026, 11, 20)}, QStringLiteral("IdGasto"))
                                  .Entero();
    struct Caso {
        const char* tecleado;  // "" keeps the line's value
        bool graba;
        const char* queda;
    };
    for (const Caso& k : {Caso{"300000", false, "250000"}, Caso{"", true, "0"}}) {
        SCOPED_TRACE(k.tecleado);
        const long long id = NuevoEgreso();
        SubEgreso f;
        f.Abrir(QString::number(id), 1, 0);
        f.Txt[SubEgreso::kProveedor]->LlenarDatos(Valor(8), 0, 1);
        f.Operación(2);
        EXPECT_FALSE(f.LnkManifiestos->isHidden());
        ASSERT_EQ(f.MsAjustesManifiestos->CantidadRegistros(), 1);
        f.MostrarLista(2);
        if (k.graba) Foto(f, NombreFoto("tesoreria_egreso_manifiestos"));
        ASSERT_TRUE(f.AgregarManifiesto(0));
        EXPECT_FALSE(f.AgregarManifiesto(0));
        EXPECT_EQ(Uno(QStringLiteral("SELECT PUC FROM EgresosDetalles WHERE IdPago = ? AND IdGasto = ?"), {id, gasto}).Texto(),
                  "133015");
        EXPECT_EQ(f.Totales()[1], D("250000"));
        if (*k.tecleado) Teclear(f, 0, "Valor", 2, k.tecleado);
        f.Operación(1);
        EXPECT_EQ(f.Cerrada(), k.graba);
        if (!k.graba) {
            EXPECT_TRUE(diálogos_->Mostró(
                QStringLiteral("El egreso paga de más en el ajuste del manifiesto M-101, M-102: revise el valor de la línea.")));
            f.Operación(0);
        } else {
            bool cuadra = false;
            const QStringList asiento = LíneasAsiento(4, id, &cuadra);
            EXPECT_TRUE(cuadra) << asiento.join(u',').toStdString();
        }
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Saldo FROM FlotaLiquidacionConductorPendientes WHERE IdGasto = ?"), {gasto}),
                  D(k.queda));
    }
    const long long otro = NuevoEgreso();
    SubEgreso f;
    f.Abrir(QString::number(otro), 1, 0);
    f.Txt[SubEgreso::kProveedor]->LlenarDatos(Valor(8), 0, 1);
    f.LlenarDeudas();
    EXPECT_EQ(f.MsAjustesManifiestos->CantidadRegistros(), 0);

    // Days past due, across leap years and month ends.
    for (const QDate vence : {QDate::currentDate().addDays(-10), QDate(2024, 2, 28), QDate(2000, 3, 1),
                              QDate::currentDate().addDays(5)}) {
        SCOPED_TRACE(vence.toString(Qt::ISODate).toStdString());
        const long long compra = Compra("100");
        c_->Ejecutar(QStringLiteral("UPDATE Compras SET FechaVencimiento = ? WHERE IdCompra = ?"), {vence, compra});
        f.LlenarDeudas();
        ASSERT_EQ(f.MSCuentaPendientes->CantidadRegistros(), 1);
        const auto* r = f.MSCuentaPendientes->Registros();
        EXPECT_EQ(r->ValorEn(0, r->ÍndiceCampo("DíasVencidos")).Entero(), std::max<qint64>(0, vence.daysTo(QDate::currentDate())));
        // Voided, as the purchase list voids it: off the debts and the books.
        basedatos::AnularDocumentoContable(*c_, 2, compra);
    }
    f.Operación(0);
}

}  // namespace

DOCUMENTOS_EN_AMBOS_MOTORES(Asistentes);
