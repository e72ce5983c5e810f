// The discount authorisation dialog and the chart-of-accounts account window,
// driven through their handlers.
#include "basedatos/contabilidad_fixture.h"
#include "baseria/documentos/sub_autorizacion_descuento.h"
#include "baseria/documentos/sub_cuenta_balance.h"
#include "baseria/formularios/llenar_formularios.h"
#include "comun/conexion_compartida.h"
#include "conexion_que_falla.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"

#include <QLabel>

namespace {

using baseria::SubAutorizacionDescuento;
using baseria::SubCuentaBalance;
using pruebas_contabilidad::ConDocumentos;
using plataforma::Decimal;

// Every caption of the form fits its label: no clipped text.
void EsperarRótulosCompletos(const QWidget& w) {
    for (const QLabel* l : w.findChildren<QLabel*>()) {
        // isVisibleTo tells whether the label would show once its window does, so it works on a
        // form that is never shown.
        if (l->text().isEmpty() || !l->isVisibleTo(&w)) continue;
        SCOPED_TRACE(l->text().toStdString());
        // A wrapped label can lack height for its width, while a single line can only lack width.
        if (l->wordWrap())
            EXPECT_GE(l->height(), l->heightForWidth(l->width()));
        else
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
    }
}

// Drives the discount dialog by calling its handlers directly, then checks the boxes, the result
// text and the FacturasDescuentos row. The contacts and the concept inserted here are what the
// authoriser and concept boxes can be set to. Opening creates the row when none exists, so the
// tests also follow what becomes of that row after leaving, deleting or a database error.
class Descuento : public ConDocumentos {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa) VALUES (31, 'Gerente'), (32, 'Cajero')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Conf_DescuentosConceptos (Id, Descripcion) VALUES (1, 'Cliente frecuente')"));
    }
    // The column name is joined into the SQL because each kind of discount is keyed by its own
    // column, while the id is bound as a parameter.
    long long Filas(const char* clave, const char* id) {
        return Contar(QStringLiteral("FacturasDescuentos"), QString::fromUtf8(clave) + QStringLiteral(" = ?"),
                      {QString::fromUtf8(id)});
    }
};

TEST_P(Descuento, LaPrimeraAperturaCreaLaFilaYSalirLaQuita) {
    // The second round opens the same line again, and it can only report a new row if the first
    // exit removed its own.
    for (int tecla : {0, int(Qt::Key_Escape)}) {
        SCOPED_TRACE(tecla == 0 ? "botón salir" : "Escape");
        SubAutorizacionDescuento d;
        // The arguments after the kind are the line, the invoice, the product and the base amount,
        // as the columns checked below show.
        ASSERT_TRUE(d.Abrir(SubAutorizacionDescuento::DetalleFactura, "55", "12", "3", "50000"));
        EXPECT_TRUE(d.FilaNueva());
        plataforma::Registros r = c_->Consultar(QStringLiteral(
            "SELECT IdFactura, IdDetalle, IdProducto, IdUsuario, ValorIniciar FROM FacturasDescuentos"));
        ASSERT_FALSE(r.Fin());
        EXPECT_EQ(r.Campo(0).Entero(), 12);
        EXPECT_EQ(r.Campo(1).Entero(), 55);
        EXPECT_EQ(r.Campo(2).Entero(), 3);
        // 7 is the session's user, not a value passed to Abrir.
        EXPECT_EQ(r.Campo(3).Entero(), 7);
        EXPECT_EQ(r.Campo(4).Decimal(), Decimal(50000));
        // A value is changed before leaving to show that an edited row is removed too.
        d.Txt_CambioValor(4, "0,1");
        if (tecla == 0)
            d.Operación(0);
        else
            d.Tecla(Qt::Key_Escape);
        // "-1" tells the caller that the dialog was left without a decision, which differs from a
        // discount of "0".
        EXPECT_EQ(d.Resultado(), "-1");
        EXPECT_TRUE(d.Cerrada());
        EXPECT_EQ(Filas("IdDetalle", "55"), 0);
    }
}

TEST_P(Descuento, PorcentajeYValorSeRecalculanEntreSi) {
    SubAutorizacionDescuento d;
    ASSERT_TRUE(d.Abrir(SubAutorizacionDescuento::DetalleCompra, "8", "", "3", "50000"));
    // The handler takes a fraction written with a decimal comma: 0,1 of 50000 is 5000 and leaves
    // 45000. The box then shows it as a percentage.
    d.Txt_CambioValor(4, "0,1");
    EXPECT_EQ(d.TextoTxt(5), "5.000,0");
    EXPECT_EQ(d.TextoTxt(6), "45.000,0");
    EXPECT_EQ(d.TextoTxt(4), " 10,00%");
    // The result has no thousands separator and no padding, unlike the text in the boxes.
    EXPECT_EQ(d.Resultado(), "5000");
    // Typing an amount sets the percentage to zero instead of deriving one: 50000 less 7500,5 is
    // 42499,5.
    d.FijarTxt(5, "7.500,5");
    EXPECT_EQ(d.TextoTxt(4), " 0,00%");
    EXPECT_EQ(d.TextoTxt(6), "42.499,5");
    EXPECT_EQ(d.Resultado(), "7500,5");
    // Typed as a percentage in the box.
    d.FijarTxt(4, "20%");
    // 20% of 50000 is 10000, so the percent sign is read and the entry is not taken as a factor of
    // 20.
    EXPECT_EQ(d.TextoTxt(5), "10.000,0");
}

TEST_P(Descuento, UnImporteConLaMarcaDecimalEquivocadaSeRechaza) {
    {
        SubAutorizacionDescuento d;
        // The comma is the decimal mark and the point separates thousands, so 50000.50 is
        // ambiguous and the dialog refuses to open. No row may be created on the way.
        EXPECT_FALSE(d.Abrir(SubAutorizacionDescuento::GlobalCompra, "9", "", "", "50000.50"));
        EXPECT_TRUE(diálogos_->mensajes.back().texto.contains("50000.50"));
        EXPECT_EQ(Contar(QStringLiteral("FacturasDescuentos")), 0);
    }
    SubAutorizacionDescuento d;
    ASSERT_TRUE(d.Abrir(SubAutorizacionDescuento::GlobalCompra, "9", "", "", "50.000,50"));
    // A good amount goes in first so that the rejected one has something to fall back to.
    d.FijarTxt(5, "1000");
    diálogos_->Limpiar();
    d.FijarTxt(5, "5000.5");
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    // Box and result both keep the last accepted amount, so the two never disagree after a
    // refusal.
    EXPECT_EQ(d.Resultado(), "1000");
    EXPECT_EQ(d.TextoTxt(5), "1.000,0");
}

TEST_P(Descuento, LasComprobacionesDeVentaSeJuntanEnUnMensaje) {
    SubAutorizacionDescuento d;
    ASSERT_TRUE(d.Abrir(SubAutorizacionDescuento::GlobalFactura, "12", "", "", "1000"));
    // Five characters are too few, and the other fields are left unset, so all four checks fail in
    // the same attempt.
    d.FijarTxt(2, "corto");
    d.Operación(1);
    EXPECT_FALSE(d.Cerrada());
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].texto,
              QStringLiteral("No selecciono la persona que autoriza el descuento.\rNo ingreso en concepto del descuento.\r"
                             "La descripción del descuento debe de tener almenos 10 carácteres.\r"
                             "El valor del descuento no puede ser cero."));
    EXPECT_EQ(diálogos_->mensajes[0].título, "Orbelia");
    // F10 runs the checks only.
    d.FijarTxt(5, "2000");
    diálogos_->Limpiar();
    d.Tecla(Qt::Key_F10);
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos_->mensajes[0].texto.contains("no puede superar la base"));
    EXPECT_FALSE(d.Cerrada());

    d.FijarTxt(0, "31");
    d.FijarTxt(1, "1");
    d.FijarTxt(2, "Diez letra");  // exactly 10 characters
    // 150 off the base of 1000 leaves the 850 stored as the final value.
    d.FijarTxt(5, "150");
    diálogos_->Limpiar();
    d.Operación(1);
    EXPECT_TRUE(diálogos_->mensajes.empty());
    EXPECT_TRUE(d.Cerrada());
    EXPECT_EQ(d.Resultado(), "150");
    plataforma::Registros r = c_->Consultar(QStringLiteral(
        "SELECT IdAutorizo, IdTipoDescuento, Observacion, ValorDescuento, ValorFinal FROM FacturasDescuentos "
        "WHERE IdFactura_Global = 12"));
    EXPECT_EQ(r.Campo(0).Entero(), 31);
    EXPECT_EQ(r.Campo(1).Entero(), 1);
    EXPECT_EQ(r.Campo(2).TextoInvariante(), "Diez letra");
    EXPECT_EQ(r.Campo(3).Decimal(), Decimal(150));
    EXPECT_EQ(r.Campo(4).Decimal(), Decimal(850));

    // A second opening with another base: no new row; the stored amounts stay.
    SubAutorizacionDescuento otra;
    ASSERT_TRUE(otra.Abrir(SubAutorizacionDescuento::GlobalFactura, "12", "", "", "3000"));
    EXPECT_FALSE(otra.FilaNueva());
    // Only the base box shows the new 3000. Recalculating on opening would have turned 850 into
    // 2850 and altered an authorised discount.
    EXPECT_EQ(otra.TextoTxt(3), "3.000,0");
    EXPECT_EQ(otra.TextoTxt(5), "150,0");
    EXPECT_EQ(otra.TextoTxt(6), "850,0");
    otra.Operación(0);  // leaving keeps a row that was there before
    EXPECT_EQ(otra.Resultado(), "-1");
    // Leaving deletes a row only if the same opening created it, so this one must still be there.
    EXPECT_EQ(Filas("IdFactura_Global", "12"), 1);
}

TEST_P(Descuento, LasLineasQueNoSonDeVentaSeGrabanSinComprobar) {
    SubAutorizacionDescuento d;
    ASSERT_TRUE(d.Abrir(SubAutorizacionDescuento::DetalleNotaProveedor, "4", "", "3", "100"));
    // 250 is above the base of 100 and nobody authorises it. A sale would be stopped by both
    // checks, but this kind closes and returns the amount.
    d.FijarTxt(5, "250");
    d.Operación(1);
    EXPECT_TRUE(d.Cerrada());
    EXPECT_EQ(d.Resultado(), "250");
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

TEST_P(Descuento, BorrarPreguntaYQuitaLaFila) {
    SubAutorizacionDescuento d;
    ASSERT_TRUE(d.Abrir(SubAutorizacionDescuento::DetalleDespacho, "21", "", "3", "100"));
    // The answer is queued before the operation because the question is asked inside the call.
    diálogos_->respuestas.push_back(plataforma::No);
    d.Operación(2);
    EXPECT_FALSE(d.Cerrada());
    // Answering no must leave both the dialog and its row as they were.
    EXPECT_EQ(Filas("IdDetalleDespacho", "21"), 1);
    diálogos_->respuestas.push_back(plataforma::Sí);
    d.Operación(2);
    EXPECT_TRUE(d.Cerrada());
    // Deleting returns "0", meaning no discount, where leaving returns "-1".
    EXPECT_EQ(d.Resultado(), "0");
    EXPECT_EQ(Filas("IdDetalleDespacho", "21"), 0);
    EXPECT_TRUE(diálogos_->Mostró("Desea borrar el descuento?"));
}

TEST_P(Descuento, GrabarEscribeSoloLoQueCambio) {
    // A contact the list does not offer, and a description another user changes
    // while the dialog is open: saving a new value keeps both.
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDescuentos (IdCompraDetalle, IdAutorizo, IdTipoDescuento, Observacion, "
                                "ValorIniciar, DescuentoPorc, ValorDescuento, ValorFinal) "
                                "VALUES (8, 99, 1, 'Antes', 100, 0, 10, 90)"));
    SubAutorizacionDescuento d;
    ASSERT_TRUE(d.Abrir(SubAutorizacionDescuento::DetalleCompra, "8", "", "3", "100"));
    // The change comes after the dialog has loaded 'Antes', so writing back all its boxes would
    // overwrite it.
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDescuentos SET Observacion = 'Otro usuario' WHERE IdCompraDetalle = 8"));
    d.FijarTxt(5, "20");
    d.Operación(1);
    ASSERT_TRUE(d.Cerrada());
    plataforma::Registros r = c_->Consultar(QStringLiteral(
        "SELECT IdAutorizo, IdTipoDescuento, Observacion, ValorDescuento, ValorFinal FROM FacturasDescuentos "
        "WHERE IdCompraDetalle = 8"));
    ASSERT_FALSE(r.Fin());
    // Contact 99 is not among those inserted in SetUp. An authoriser the list cannot show must not
    // be lost when another field is saved.
    EXPECT_EQ(r.Campo(0).Entero(), 99);
    EXPECT_EQ(r.Campo(1).Entero(), 1);
    EXPECT_EQ(r.Campo(2).TextoInvariante(), "Otro usuario");
    EXPECT_EQ(r.Campo(3).Decimal(), Decimal(20));
    // The final value follows the new discount: 100 less 20 is 80.
    EXPECT_EQ(r.Campo(4).Decimal(), Decimal(80));
}

TEST_P(Descuento, UnaLecturaFallidaNoCreaLaFila) {
    // The failure is in place before opening, so it hits the look-up that decides whether a row
    // has to be created.
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, pruebas::ConexiónQueFalla::Sobre("SELECT", QStringLiteral("FacturasDescuentos"))));
    SubAutorizacionDescuento d;
    EXPECT_FALSE(d.Abrir(SubAutorizacionDescuento::DetalleCompra, "8", "", "3", "100"));
    EXPECT_EQ(Contar(QStringLiteral("FacturasDescuentos")), 0);
    EXPECT_TRUE(diálogos_->Mostró("disco dañado"));
}

TEST_P(Descuento, UnaGrabacionFallidaDejaElDialogoAbierto) {
    SubAutorizacionDescuento d;
    ASSERT_TRUE(d.Abrir(SubAutorizacionDescuento::DetalleCompra, "8", "", "3", "100"));
    // The failing connection goes in after Abrir, which still has to create the row. From here
    // only updates of this table fail.
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, pruebas::ConexiónQueFalla::Sobre("UPDATE", QStringLiteral("FacturasDescuentos"))));
    d.FijarTxt(5, "20");
    d.Operación(1);
    EXPECT_FALSE(d.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró("disco dañado"));
    // The stored discount is still zero, so nothing of the failed save reached the row.
    EXPECT_EQ(Uno(QStringLiteral("SELECT ValorDescuento FROM FacturasDescuentos WHERE IdCompraDetalle = 8")).Decimal(),
              Decimal());
    // Once the database answers again, the same dialog saves what was typed.
    comun::FijarConexiónCompartida(c_);
    d.Operación(1);
    EXPECT_TRUE(d.Cerrada());
    EXPECT_EQ(Uno(QStringLiteral("SELECT ValorDescuento FROM FacturasDescuentos WHERE IdCompraDetalle = 8")).Decimal(),
              Decimal(20));
}

TEST_P(Descuento, ElDialogoSeVeCompleto) {
    SubAutorizacionDescuento d;
    ASSERT_TRUE(d.Abrir(SubAutorizacionDescuento::GlobalFactura, "12", "", "", "50000"));
    d.FijarTxt(0, "31");
    d.FijarTxt(1, "1");
    d.FijarTxt(2, "Cliente de la casa");
    d.FijarTxt(4, "0,1");
    // The form is arranged before the picture is taken, since the label sizes checked below depend
    // on that layout.
    baseria::OrganizarSubFormulario(d);
    // grab renders the widget without showing it on screen.
    const QImage imagen = d.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("documentos_descuento.png")));
    EsperarRótulosCompletos(d);
    // Each title-bar button shows the bar's colour around its picture, no light box.
    const QRgb barra = imagen.pixel(d.BarrT->mapTo(&d, QPoint(2, d.BarrT->height() / 2)));
    for (int i = 0; i < d.BarrT->CantidadBotonesCreados(); ++i) {
        const telarin::Boton2014* b = d.BarrT->Botón(i);
        // A hidden button is not painted, so the pixels at its place say nothing about it.
        if (!b->isVisibleTo(&d)) continue;
        EXPECT_EQ(imagen.pixel(b->mapTo(&d, QPoint(2, 2))), barra) << i;
        // Two opposite corners are sampled, each two pixels inside the edge, where a box behind
        // the picture would show.
        EXPECT_EQ(imagen.pixel(b->mapTo(&d, QPoint(b->width() - 3, b->height() - 3))), barra) << i;
    }
    d.Operación(0);
}

DOCUMENTOS_EN_AMBOS_MOTORES(Descuento);

// Covers the account window on the fixture's chart, where 110505 'Caja general' already exists.
class CuentaBalance : public ConDocumentos {};

TEST_P(CuentaBalance, ElCodigoSaleDeLosGrupos) {
    SubCuentaBalance d;
    d.AbrirNuevo();
    struct Caso {
        QStringList grupos;
        const char* id;
        const char* código;
    };
    // Trailing "00" groups are dropped, but one between used groups is kept: 11, 00, 05, 00 gives
    // 110005 and not 1105. The visible code joins the same groups with dashes.
    const Caso casos[] = {{{"11", "05", "00", "00"}, "1105", "11-05"},
                          {{"11", "00", "05", "00"}, "110005", "11-00-05"},
                          {{"11", "05", "10", "01"}, "11051001", "11-05-10-01"},
                          {{"11", "00", "00", "00"}, "11", "11"}};
    for (const Caso& caso : casos) {
        for (int g = 0; g < 4; ++g) {
            // Box 0 is the account name, so the groups sit in boxes 1 to 4. Setting the text and
            // then calling the change handler imitates the user typing.
            d.FijarTxt(g + 1, caso.grupos[g]);
            d.Txt_CambioValor(g + 1, caso.grupos[g]);
        }
        EXPECT_EQ(d.RevisarIdPUC(), caso.id);
        EXPECT_EQ(d.TextoTxt(8), caso.código);
        EXPECT_EQ(d.TextoTxt(7), "1");
    }
    // A code the chart has already is taken.
    for (int g = 0; g < 4; ++g) d.FijarTxt(g + 1, QStringList({"11", "05", "05", "00"})[g]);
    // 110505 exists, so "0" is returned in place of an id. "0" therefore means the code cannot be
    // used.
    EXPECT_EQ(d.RevisarIdPUC(), "0");
}

TEST_P(CuentaBalance, ModificarGrabaLoCambiadoYCancelarNoTocaNada) {
    {
        SubCuentaBalance d;
        d.AbrirModificar("110505");
        EXPECT_EQ(d.TextoTxt(0), "Caja general");
        d.FijarTxt(0, "Caja menor");
        // Operation 0 cancels: the result is "0" and the typed name must not reach the table.
        d.Operación(0);
        EXPECT_EQ(d.Resultado(), "0");
        EXPECT_EQ(Uno(QStringLiteral("SELECT NombreCuenta FROM PUC WHERE Id = '110505'")).TextoInvariante(), "Caja general");
    }
    SubCuentaBalance d;
    d.AbrirModificar("110505");
    d.FijarTxt(0, "Caja menor");
    d.FijarTxt(20, "1");
    // The rate is typed as a fraction with a decimal comma. Decimal counts in ten-thousandths, so
    // 0,19 is read back as 1900 units.
    d.FijarTxt(9, "0,19");
    d.Operación(1);
    EXPECT_TRUE(d.Cerrada());
    EXPECT_EQ(d.Resultado(), "110505");
    plataforma::Registros r =
        c_->Consultar(QStringLiteral("SELECT NombreCuenta, SwTercero, PorcentajeIVA, SwRecibeMovimiento FROM PUC WHERE Id = '110505'"));
    EXPECT_EQ(r.Campo(0).TextoInvariante(), "Caja menor");
    EXPECT_EQ(r.Campo(1).Entero(), 1);
    EXPECT_EQ(r.Campo(2).Decimal(), Decimal::DesdeUnidades(1900));
    EXPECT_EQ(r.Campo(3).Entero(), 1);  // unchanged fields keep their value
}

TEST_P(CuentaBalance, NuevoCreaLaCuentaOAvisaQueExiste) {
    SubCuentaBalance d;
    d.AbrirNuevo();
    const QStringList existentes = {"11", "05", "05", "00"};
    for (int g = 0; g < 4; ++g) {
        d.FijarTxt(g + 1, existentes[g]);
        d.Txt_CambioValor(g + 1, existentes[g]);
    }
    // The four groups form 110505, so saving must stop with a message and leave the window usable
    // for the correction below.
    d.Operación(1);
    EXPECT_FALSE(d.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró("Ya existe una cuenta con ese código"));

    // Only the third group changes. The other boxes keep their text, which makes the new id
    // 110520.
    d.FijarTxt(3, "20");
    d.Txt_CambioValor(3, "20");
    d.FijarTxt(0, "Caja sucursal");
    d.Operación(1);
    EXPECT_TRUE(d.Cerrada());
    EXPECT_EQ(d.Resultado(), "110520");
    plataforma::Registros r =
        c_->Consultar(QStringLiteral("SELECT NombreCuenta, CódigoCuenta, IdClase, Grupo3 FROM PUC WHERE Id = '110520'"));
    ASSERT_FALSE(r.Fin());
    EXPECT_EQ(r.Campo(0).TextoInvariante(), "Caja sucursal");
    // The unused last group is left out of the stored code, as in the window.
    EXPECT_EQ(r.Campo(1).TextoInvariante(), "11-05-20");
    EXPECT_EQ(r.Campo(2).Entero(), 1);
    EXPECT_EQ(r.Campo(3).TextoInvariante(), "20");
}

TEST_P(CuentaBalance, UnaCuentaNuevaQueNoSeGrabaEnteraNoQueda) {
    struct Caso {
        const char* nombre;
        const char* verbo;  // the statement on PUC that fails
    };
    // Saving a new account takes more than one statement. The first case breaks a later write, the
    // second the read that checks the code, and neither may leave a partial account.
    for (const Caso& caso : {Caso{"segunda escritura", "UPDATE"}, Caso{"lectura del código", "SELECT"}}) {
        SCOPED_TRACE(caso.nombre);
        // The previous case ends by saving 110520, so the chart has to be rebuilt before this id
        // can be new again.
        SetUp();
        comun::FijarConexiónCompartida(
            std::make_shared<pruebas::ConexiónQueFalla>(c_, pruebas::ConexiónQueFalla::Sobre(caso.verbo, QStringLiteral("PUC"))));
        SubCuentaBalance d;
        d.AbrirNuevo();
        const QStringList grupos = {"11", "05", "20", "00"};
        for (int g = 0; g < 4; ++g) {
            d.FijarTxt(g + 1, grupos[g]);
            d.Txt_CambioValor(g + 1, grupos[g]);
        }
        d.FijarTxt(0, "Caja sucursal");
        d.FijarTxt(20, "1");
        d.Operación(1);
        EXPECT_FALSE(d.Cerrada());
        EXPECT_TRUE(diálogos_->Mostró("disco dañado"));
        // The account must be gone even when its first write had succeeded, so the save has to be
        // undone as a whole.
        EXPECT_EQ(Contar(QStringLiteral("PUC"), QStringLiteral("Id = '110520'")), 0);
        // Level 0 means no transaction stays open, which would otherwise hold the retry below and
        // later work inside it.
        EXPECT_EQ(c_->NivelTransacción(), 0);
        // Once the database answers again, the same window saves the account.
        comun::FijarConexiónCompartida(c_);
        d.Operación(1);
        EXPECT_TRUE(d.Cerrada());
        EXPECT_EQ(d.Resultado(), "110520");
        // The value typed in box 20 before the failure is still in the window and is saved by the
        // retry.
        EXPECT_EQ(Uno(QStringLiteral("SELECT SwTercero FROM PUC WHERE Id = '110520'")).Entero(), 1);
    }
}

TEST_P(CuentaBalance, UnaGrabacionFallidaNoCierraComoGrabada) {
    SubCuentaBalance d;
    d.AbrirModificar("110505");
    // Installed after the account is loaded, so the reads work and only the save fails.
    comun::FijarConexiónCompartida(
        std::make_shared<pruebas::ConexiónQueFalla>(c_, pruebas::ConexiónQueFalla::Sobre("UPDATE", QStringLiteral("PUC"))));
    d.FijarTxt(0, "Caja menor");
    d.Operación(1);
    EXPECT_FALSE(d.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró("disco dañado"));
    comun::FijarConexiónCompartida(c_);
    // The second attempt must still see the name as changed. Had the failed save marked it as
    // written, the retry would close without storing it.
    d.Operación(1);
    EXPECT_TRUE(d.Cerrada());
    EXPECT_EQ(Uno(QStringLiteral("SELECT NombreCuenta FROM PUC WHERE Id = '110505'")).TextoInvariante(), "Caja menor");
}

TEST_P(CuentaBalance, LaVentanaSeVeCompleta) {
    SubCuentaBalance d;
    d.AbrirModificar("110505");
    // The labels are measured after this call, because it sets the layout that the caption check
    // depends on.
    baseria::OrganizarSubFormulario(d);
    EXPECT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("documentos_cuenta_balance.png")));
    EsperarRótulosCompletos(d);
}

DOCUMENTOS_EN_AMBOS_MOTORES(CuentaBalance);

}  // namespace
