// The document editor frame's own behaviour, on both engines, through a small
// purchase-like editor defined here: leaving a new document, leaving a changed
// one, the lock, renumbering by company, the date check against the closed
// month, the line note, and a save that fails half-way.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "basedatos/compras/tablas_compras.h"
#include "basedatos/documentos/contabilizacion.h"
#include "conexion_que_falla.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/editores/marco_documento.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include "plataforma/configuracion.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QFocusEvent>
#include <QLabel>
#include <QSet>
#include <atomic>
#include <thread>

namespace {

using baseria::IconoBarra;
using baseria::editores::CajaDocumento;
using baseria::editores::DescripciónEditor;
using baseria::editores::ImportesLínea;
using baseria::editores::MarcoDocumento;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

// Boxes: 0 code, 1 numbering, 2 company, 3 date, 4 supplier by name, 5 supplier
// by tax id, 6 address, 7 telephone, 8 notes. Grid column 5 is computed.
DescripciónEditor DescripciónPrueba(bool pagos = false) {
    DescripciónEditor d;
    // Saved, it is posted as a purchase (type 2).
    d.variación = {"EditorPrueba", "Compras", "ComprasDetalles", "IdCompra", 0, 0, 5, true, true, 2, "OC"};
    d.título = QStringLiteral("COMPRA DE PRUEBA");
    d.botones = QStringLiteral("0|0|0|0|0|0;Salir sin grabar|Grabar|Nueva línea|Borrar línea|Nota de la línea|"
                               "Configurar línea;||||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::Borrar, IconoBarra::Buscar,
                IconoBarra::Funciones};
    d.ancho = 11400;
    d.alto = 8000;
    auto caja = [](const char* campo, const char* rótulo, double x, double y, double ancho) {
        CajaDocumento k;
        k.campo = QString::fromUtf8(campo);
        k.rótulo = QString::fromUtf8(rótulo);
        k.x = x, k.y = y, k.ancho = ancho;
        return k;
    };
    d.cajas = {caja("CódigoCompra", "Código", 240, 800, 1400), caja("Numeración", "Numeración", 1760, 800, 1800),
               caja("IdEmpresa", "Empresa", 3680, 800, 2800),  caja("FechaCompra", "Fecha", 240, 1400, 1600),
               caja("IdProveedor", "Proveedor", 1960, 1400, 3400), caja("IdProveedor", "NIT", 5480, 1400, 1600),
               caja("DirecciónProveedor", "Dirección", 240, 2000, 3800),
               caja("TeléfonoProveedor", "Teléfono", 4160, 2000, 1800), caja("Observaciones", "Observaciones", 6080, 2000, 5000)};
    d.cajas[0].bloqueada = d.cajas[1].bloqueada = true;
    d.cajas[2].apariencia = d.cajas[4].apariencia = d.cajas[5].apariencia = 2;
    d.cajas[2].origen = QStringLiteral("EmpresasContables");
    d.cajas[2].campos = QStringLiteral("IdEmpresa,Nombre");
    d.cajas[4].origen = d.cajas[5].origen = QStringLiteral("Contactos");
    d.cajas[4].campos = QStringLiteral("IdContacto,Empresa");
    d.cajas[5].campos = QStringLiteral("IdContacto,DocNúmero");
    d.cajas[3].formato = 26;
    d.txtNumeración = 1;
    d.txtEmpresa = 2;
    d.txtFecha = 3;
    d.cajasParte = {4, 5};
    d.parte = baseria::editores::InformaciónProveedor(6, 7);
    d.columnas = QStringLiteral(
        "Cantidad|Cantidad|1000|1|3|0||||0|0|0||;"
        "PrecioUnidad|Precio unidad|1600|1|8|0||||0|0|0||;"
        "IvaPorcentaje|Impuesto|1000|1|12|0||||0|0|0||;"
        "Descuento|Descuento|1000|1|12|0||||0|0|0||;"
        "Nota|Nota|3000|0|0|0||||0|0|0||;"
        "%|Total|1800|1|8|0||||0|1|0||;");
    d.totales = {QStringLiteral("Bruto"), QStringLiteral("Descuento"), QStringLiteral("Impuestos"), QStringLiteral("Total")};
    d.panel = {caja("Nota", "Nota de la línea", 120, 120, 3600), caja("Descuento", "Descuento", 120, 720, 1200),
               caja("Lote", "Lote", 1440, 720, 2280)};
    d.panel[1].formato = 12;
    // The third party's lookup fills the line's plate box with field 2 of its row.
    CajaDocumento tercero = caja("IdTercero", "Tercero", 3840, 120, 3000);
    tercero.apariencia = 2;
    tercero.origen = QStringLiteral("Contactos");
    tercero.campos = QStringLiteral("IdContacto,Empresa,DocNúmero");
    tercero.dependiente = 4;
    d.panel.push_back(tercero);
    d.panel.push_back(caja("Placa", "Placa", 3840, 720, 1800));
    if (pagos) {
        d.títuloPanel = QStringLiteral("DETALLE DEL PAGO");
        d.botonesPanel = QStringLiteral("0|0;Cerrar|Grabar;|");
        d.iconosPanel = {IconoBarra::Salir, IconoBarra::Grabar};
        d.panelPagos = true;
    }
    return d;
}

// Line amounts: gross, discount as a fraction of it, tax (VAT or the
// consumption tax, both a rate) on what is left. Its save writes the
// purchase's totals and posts it, as every purchase editor's does.
class EditorPrueba : public MarcoDocumento {
public:
    explicit EditorPrueba(bool pagos = false) : MarcoDocumento(DescripciónPrueba(pagos)) {}
    using MarcoDocumento::CampoLínea;
    using MarcoDocumento::GrabarSinCerrar;

protected:
    ImportesLínea Importes(int f) const override {
        const Decimal bruto = CampoLínea(f, "Cantidad").Decimal() * CampoLínea(f, "PrecioUnidad").Decimal();
        const Decimal descuento = (bruto * CampoLínea(f, "Descuento").Decimal()).Redondear(2);
        const Decimal impuesto = ((bruto - descuento) * CampoLínea(f, "IvaPorcentaje").Decimal()).Redondear(2);
        const Decimal total = bruto - descuento + impuesto;
        return {{{5, total}}, {bruto, descuento, impuesto, total}};
    }
    // A withholding of 2.5 % of the base, written with the header, then the
    // purchase's totals from its stored lines and withholdings.
    void EscribirExtras(plataforma::Conexión& c) override {
        const Decimal base = Totales()[0] - Totales()[1];
        c.Ejecutar(QStringLiteral("DELETE FROM RetencionesDocumentos WHERE IdCompra = ?"), {IdRegistro().toLongLong()});
        c.Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto, BaseCobro, Porcentaje, "
                                  "ValorRetencion) VALUES (?, 1, ?, ?, ?)"),
                   {IdRegistro().toLongLong(), base, D("0.025"), (base * D("0.025")).Redondear(0)});
        basedatos::GrabarTotalesCompra(c, IdRegistro().toLongLong(), {});
    }
    void BorrarExtras(plataforma::Conexión& c) override {
        c.Ejecutar(QStringLiteral("DELETE FROM RetencionesDocumentos WHERE IdCompra = ?"), {IdRegistro().toLongLong()});
    }
};

// Every test ends with the debts equal to the ledger.
class Marco : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, CifrasDocumentos) VALUES "
                                    "(2, 'Sucursal norte', 4), (3, 'Sucursal sur', 4)"));
        // Every company posts under its own accounts.
        for (long long empresa : {2, 3}) basedatos::CargarCuentasPredeterminadas(*c_, empresa);
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1) "
                                    "VALUES (40, 'Distribuidora O''Neil | Cía', '900123', 'Cra 7 # 12-34', '6015550101')"));
    }
    QString Compra(const Valor& numeración, const char* código, int empresa, QDate fecha = QDate(2026, 11, 20)) {
        return c_->InsertarDevolviendoId(
                     QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, FechaCompra, IdUsuario) "
                                    "VALUES (?, ?, ?, ?, 7)"),
                     {numeración, QString::fromUtf8(código), empresa, fecha}, QStringLiteral("IdCompra"))
            .TextoInvariante();
    }
    // A VAT line, a consumption-tax line with a discount.
    void Líneas(const QString& id) {
        c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, Cantidad, PrecioUnidad, IvaPorcentaje, "
                                    "Descuento, IdTipoImpuesto, Nota) VALUES (?, 7, 3, 12500, 0.19, 0, 1, 'Caja ''roja'' | frágil'), "
                                    "(?, 7, 2.5, 8400.50, 0.08, 0.1, 2, NULL)"),
                     {id.toLongLong(), id.toLongLong()});
    }
    // A purchase as a purchase editor's save leaves it: its totals written
    // from its stored lines and its entry posted. A test that opens a purchase
    // it made by hand as saved saves it so first.
    void Grabada(const QString& id) {
        basedatos::GrabarTotalesCompra(*c_, id.toLongLong(), {});
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(2) + QStringLiteral(" ?"), {id});
    }
    // Leaves the editor as the user does when it holds unsaved edits: asked,
    // and they are discarded.
    void Descartar(EditorPrueba& f) {
        diálogos_->respuestas.push_back(plataforma::No);
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
    }
    QStringList Filas(const QString& sql, const plataforma::Valores& v = {}) {
        QStringList filas;
        plataforma::Registros r = c_->Consultar(sql, v);
        for (; !r.Fin(); r.MoverSiguiente()) {
            QStringList campos;
            for (int i = 0; i < r.CantidadCampos(); ++i) campos << (r.Campo(i).EsNulo() ? "<nulo>" : r.Campo(i).TextoInvariante());
            filas << campos.join(u'|');
        }
        return filas;
    }
    QStringList Todo() {
        return Filas(QStringLiteral("SELECT * FROM Compras ORDER BY IdCompra")) +
               Filas(QStringLiteral("SELECT * FROM ComprasDetalles ORDER BY Número")) +
               Filas(QStringLiteral("SELECT * FROM RetencionesDocumentos ORDER BY Id"));
    }
    long long LíneasDe(const QString& id) { return Contar(QStringLiteral("ComprasDetalles"), QStringLiteral("IdCompra = ?"), {id.toLongLong()}); }
    // The user picks a row of a lookup box: the box reports its fields joined by "|".
    static void Elegir(telarin::TextBox* t, long long id, const QString& texto) {
        t->setText(Valor(id));
        emit t->CambioValor(Valor(QString::number(id) + u'|' + texto));
    }
};

TEST_P(Marco, SalirDeUnoNuevoQuitaLoDeLaAperturaYAnulaElNumerado) {
    struct Caso {
        const char* nombre;
        Valor numeración;
        bool quedaAnulado;  // else the header is deleted
        bool cajaCerrar = false;  // left by the window's close box
        const char* código = "*";  // a kept (voided) purchase's code stays its own
    };
    const Caso casos[] = {{"numerado", Valor(QStringLiteral("OC0100000005")), true, false, "000005"},
                          {"sin número", Valor::Nulo(), false},
                          {"número pendiente", Valor(QStringLiteral("*")), false},
                          {"caja de cerrar", Valor(QStringLiteral("OC0100000006")), true, true, "000006"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Compra(k.numeración, k.código, 1);
        c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto, BaseCobro) VALUES (?, 1, 1000)"),
                     {id.toLongLong()});
        EditorPrueba f;
        f.Abrir(id, 1, 0);
        f.NuevaLínea();
        f.Operación(2);
        ASSERT_EQ(LíneasDe(id), 2);
        EXPECT_EQ(f.MS->CantidadRegistros(), 2);
        f.MS->Save_Fields("Cantidad", Valor(QStringLiteral("2,5")));
        f.MS->Save_Fields("PrecioUnidad", Valor(QStringLiteral("1000")));
        // One line has something typed (the other is as the frame added it): asked, and discarded.
        diálogos_->Limpiar();
        diálogos_->respuestas.push_back(plataforma::Sí);
        if (k.cajaCerrar) f.reject();
        else f.Operación(0);
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El documento nuevo tiene 1 línea sin grabar. ¿Desea descartarlo?")));
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(f.Resultado(), "0");
        EXPECT_EQ(LíneasDe(id), 0);
        EXPECT_EQ(Contar(QStringLiteral("RetencionesDocumentos"), QStringLiteral("IdCompra = ?"), {id.toLongLong()}), 0);
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0) << "leaving never posts";
        if (k.quedaAnulado) {
            EXPECT_EQ(Uno(QStringLiteral("SELECT SwAnulado FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Entero(), 1);
            EXPECT_EQ(Uno(QStringLiteral("SELECT Numeración FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Texto(),
                      k.numeración.Texto());
        } else {
            EXPECT_EQ(Contar(QStringLiteral("Compras"), QStringLiteral("IdCompra = ?"), {id.toLongLong()}), 0);
        }
    }
}

TEST_P(Marco, SalirDeUnoExistenteSóloPreguntaSiCambió) {
    struct Caso {
        const char* nombre;
        bool cambiar;
        std::optional<plataforma::Respuesta> respuesta;  // none: no question expected
        bool cerrada;
        bool grabado;
    };
    const Caso casos[] = {{"sin cambios", false, std::nullopt, true, false},
                          {"descartar", true, plataforma::No, true, false},
                          {"grabar", true, plataforma::Sí, true, true},
                          {"cancelar", true, plataforma::Cancelar, false, false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Compra(QStringLiteral("OC0100000007"), "000007", 1);
        Líneas(id);
        Grabada(id);
        const QStringList antes = Todo();
        diálogos_->Limpiar();
        EditorPrueba f;
        f.Abrir(id, 0, 0);
        if (k.cambiar) {
            f.MS->MS()->FijarCelda(1, 0);
            f.MS->ClicCelda();
            f.MS->Save_Fields("Cantidad", Valor(QStringLiteral("4")));
            f.Operación(2);  // written as edited, and a new line
            f.Txt[8]->setText(Valor(QStringLiteral("Entrega parcial 'urgente' | bodega 2")));
        }
        if (k.respuesta) diálogos_->respuestas.push_back(*k.respuesta);
        f.Operación(0);
        EXPECT_EQ(diálogos_->mensajes.size(), k.respuesta ? 1u : 0u);
        EXPECT_EQ(f.Cerrada(), k.cerrada);
        if (k.grabado) {
            EXPECT_EQ(f.Resultado(), id);
            EXPECT_EQ(Uno(QStringLiteral("SELECT Observaciones FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Texto(),
                      "Entrega parcial 'urgente' | bodega 2");
            EXPECT_EQ(LíneasDe(id), 3);
        } else if (k.cerrada) {
            EXPECT_EQ(f.Resultado(), "0");
            EXPECT_EQ(Todo(), antes) << "discarding puts the document back as it was";
        } else {
            Descartar(f);  // the user, back in the editor, leaves it
        }
        // The next case on an empty company, this one's debts checked first.
        TearDown();
        SetUp();
    }
}

// A save that stays open makes what it saved the document: leaving afterwards
// asks nothing and undoes nothing. A discard of header boxes alone writes
// nothing, and another workstation's line stays, said as such.
TEST_P(Marco, GrabarSinCerrarVacíaLoPropioYDescartarConservaLoAjeno) {
    const QString id = Compra(QStringLiteral("OC0100000008"), "000008", 1);
    Líneas(id);
    Grabada(id);
    const long long primera =
        Uno(QStringLiteral("SELECT MIN(Número) FROM ComprasDetalles WHERE IdCompra = ?"), {id.toLongLong()}).Entero();
    auto cantidad = [&] {
        return Uno(QStringLiteral("SELECT Cantidad FROM ComprasDetalles WHERE Número = ?"), {primera}).Decimal();
    };
    diálogos_->Limpiar();
    {
        EditorPrueba f;
        f.Abrir(id, 0, 0);
        f.MS->MS()->FijarCelda(0, 0);
        f.MS->ClicCelda();
        f.MS->Save_Fields("Cantidad", Valor(QStringLiteral("4")));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        ASSERT_TRUE(f.GrabarSinCerrar());
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
    }
    EXPECT_TRUE(diálogos_->mensajes.empty());
    EXPECT_EQ(cantidad(), D("4"));
    {
        EditorPrueba f;
        f.Abrir(id, 0, 0);
        f.Txt[8]->setText(Valor(QStringLiteral("Otra observación")));
        auto otra = pruebas_contabilidad::OtraConexión(*c_);
        otra->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = 9 WHERE Número = ?"), {primera});
        diálogos_->respuestas.push_back(plataforma::No);
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
    }
    ASSERT_EQ(diálogos_->mensajes.size(), 2u);
    EXPECT_TRUE(diálogos_->mensajes[0].texto.contains(QStringLiteral("¿Desea grabar")));
    EXPECT_EQ(diálogos_->mensajes[1].texto, QStringLiteral("Otra estación cambió este documento; se conservan sus cambios."));
    EXPECT_EQ(diálogos_->mensajes[1].estilo, plataforma::Información);
    EXPECT_EQ(cantidad(), D("9"));
    EXPECT_TRUE(Uno(QStringLiteral("SELECT Observaciones FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).EsNulo());
}

TEST_P(Marco, BloqueadoNoEscribeNada) {
    const QString id = Compra(QStringLiteral("OC0100000008"), "000008", 1);
    Líneas(id);
    Grabada(id);
    const QStringList antes = Todo();
    EditorPrueba f;
    f.Abrir(id, 0, 1);
    EXPECT_TRUE(f.SoloLectura());
    EXPECT_EQ(f.MS->LockGrid(), 1);
    for (telarin::TextBox* t : f.Txt) EXPECT_TRUE(t->Locked());
    for (telarin::TextBox* t : f.TConf) EXPECT_TRUE(t->Locked());
    for (int b = 1; b <= 5; ++b) EXPECT_TRUE(f.BarrT->Botón(b)->isHidden()) << b;
    EXPECT_FALSE(f.BarrT->Botón(0)->isHidden());
    // Every writing path, as the user or the grid would reach it.
    diálogos_->entradas.push_back(QStringLiteral("otra nota"));
    diálogos_->respuestas.push_back(plataforma::Sí);
    for (int i : {1, 2, 3, 4, 5, 6}) f.Operación(i);
    f.NuevaLínea();
    Elegir(f.Txt[2], 2, QStringLiteral("Sucursal norte"));
    QFocusEvent foco(QEvent::FocusIn);
    QCoreApplication::sendEvent(f.MS, &foco);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_EQ(f.NumeraciónAnterior(), "");
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(f.Resultado(), "0");
    EXPECT_EQ(Todo(), antes);
    EXPECT_TRUE(diálogos_->preguntas.empty()) << "a locked editor asks for no note";
}

TEST_P(Marco, CambiarDeEmpresaRenumeraYVolverDevuelveElNúmero) {
    Compra(QStringLiteral("OC0200000009"), "000009", 2);
    const QString id = Compra(QStringLiteral("OC0100000005"), "000005", 1);
    Líneas(id);
    Grabada(id);
    EditorPrueba f;
    f.Abrir(id, 0, 0);
    struct Paso {
        long long empresa;
        const char* otraCompra;  // a purchase another workstation stores before this step
        const char* numeración;
        const char* código;
        const char* anterior;
    };
    const Paso pasos[] = {
        {2, nullptr, "OC0200000010", "000010", "0100000005|01"},
        {3, nullptr, "OC0300000001", "000001", "0100000005|01"},
        {2, "OC0200000012", "OC0200000013", "000013", "0100000005|01"},  // B's next number read again
        {1, nullptr, "OC0100000005", "000005", ""},                      // back to A: its own number
        {3, nullptr, "OC0300000001", "000001", "0100000005|01"},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.empresa);
        if (p.otraCompra) Compra(QString::fromUtf8(p.otraCompra), "x", 2);
        Elegir(f.Txt[2], p.empresa, QStringLiteral("Empresa"));
        EXPECT_EQ(f.Txt[1]->Text().Texto(), p.numeración);
        EXPECT_EQ(f.Txt[0]->Text().Texto(), p.código);
        EXPECT_EQ(f.LblCódigo->text(), p.código);
        EXPECT_EQ(f.NumeraciónAnterior(), p.anterior);
    }
    // Saving under company 3 takes the number again under the lock: another
    // workstation stored number 1 of company 3 meanwhile.
    Compra(QStringLiteral("OC0300000001"), "0001", 3);
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(f.Resultado(), id);
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdEmpresa, Numeración, CódigoCompra FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}),
              QStringList{"3|OC0300000002|000002"});
}

// A purchase moved to another company takes that company's next number from
// its counter and records it, while another workstation creates purchases of
// the same company: every number of the company is issued once, the moved
// purchase's included, and the next new purchase follows them all.
TEST_P(Marco, CompraMovidaTomaElNúmeroDelConsecutivoDeLaOtraEmpresa) {
    auto otra = pruebas_contabilidad::OtraConexión(*c_);
    comun::VariablesSesión sesión;
    sesión.IdUsuario = QStringLiteral("8");
    sesión.CifrasDocumentos = QStringLiteral("4");
    // Company 2's first purchase asks for its first number.
    diálogos_->entradas.push_back(QStringLiteral("1"));
    ASSERT_NE(baseria::NuevaFacturaCompra({*otra, sesión}, "2", "0", "0", "", 0, "0", 1), "0");
    const QString id = Compra(QStringLiteral("OC0100000005"), "000005", 1);
    Líneas(id);
    Grabada(id);
    EditorPrueba f;
    f.Abrir(id, 0, 0);
    Elegir(f.Txt[2], 2, QStringLiteral("Sucursal norte"));
    EXPECT_EQ(f.Txt[1]->Text().Texto(), "OC0200000002");
    constexpr int kOtras = 30;
    std::atomic<int> fallidas{0};
    std::thread puesto([&] {
        for (int i = 0; i < kOtras; ++i)
            if (baseria::NuevaFacturaCompra({*otra, sesión}, "2", "0", "0", "", 0, "0", 1) == QLatin1String("0")) ++fallidas;
    });
    f.Operación(1);
    puesto.join();
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(fallidas.load(), 0);
    EXPECT_EQ(f.Resultado(), id);
    // After the other workstation is done, one more new purchase.
    const QString última = baseria::NuevaFacturaCompra({*otra, sesión}, "2", "0", "0", "", 0, "0", 1);
    const int total = kOtras + 3;  // the first, the moved one, the last
    QSet<QString> números;
    plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT Numeración FROM Compras WHERE IdEmpresa = 2"));
    for (; !r.Fin(); r.MoverSiguiente()) números.insert(r.Campo(0).Texto());
    EXPECT_EQ(números.size(), total) << "no number twice";
    for (int n = 1; n <= total; ++n) EXPECT_TRUE(números.contains(QStringLiteral("OC02%1").arg(n, 8, 10, QLatin1Char('0')))) << n;
    const QString movida = Uno(QStringLiteral("SELECT Numeración FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Texto();
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoCompra FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Texto(), movida.right(6));
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdRegistro FROM NumeraciónDocumentos WHERE Tabla = 'Compras' AND IdEmpresa = 2 "
                                 "AND Numeración = ?"),
                  {movida})
                  .TextoInvariante(),
              id)
        << "the moved purchase's number is recorded as issued";
    EXPECT_EQ(Uno(QStringLiteral("SELECT Numeración FROM Compras WHERE IdCompra = ?"), {última.toLongLong()}).Texto(),
              QStringLiteral("OC02%1").arg(total, 8, 10, QLatin1Char('0')));
    // The database itself refuses a number of the company twice.
    EXPECT_THROW(Compra(movida, "x", 2), plataforma::ErrorBaseDatos);
}

TEST_P(Marco, UnaNumeraciónQueNoSePuedeLeerNoCambiaLaEmpresa) {
    const QString id = Compra(QStringLiteral("OC0100000005"), "0005", 1);
    EditorPrueba f;
    f.Abrir(id, 0, 0);
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, [](const QString& sql) { return sql.contains(QStringLiteral("Numeración")) && sql.simplified().startsWith("SELECT"); }));
    Elegir(f.Txt[2], 2, QStringLiteral("Sucursal norte"));
    comun::FijarConexiónCompartida(c_);
    EXPECT_TRUE(diálogos_->Mostró("disco dañado"));
    EXPECT_EQ(f.Txt[1]->Text().Texto(), "OC0100000005");
    EXPECT_EQ(f.Txt[2]->Text().TextoInvariante(), "1");
    EXPECT_EQ(f.NumeraciónAnterior(), "");
}

TEST_P(Marco, FechaAntesDelCierreVuelveAHoy) {
    c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"), {QDate(2026, 10, 31)});
    const QString id = Compra(QStringLiteral("OC0100000005"), "0005", 1);
    struct Caso {
        QDate fecha;
        bool rechazada;
    };
    const Caso casos[] = {{QDate(2026, 10, 15), true}, {QDate(2026, 10, 31), true}, {QDate(2026, 11, 1), false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.fecha.toString(Qt::ISODate).toStdString());
        diálogos_->Limpiar();
        EditorPrueba f;
        f.Abrir(id, 0, 0);
        f.Txt[3]->setText(Valor(k.fecha));
        emit f.Txt[3]->CambioValor(Valor(k.fecha));
        EXPECT_EQ(diálogos_->Mostró("anterior a un cierre contable"), k.rechazada);
        EXPECT_EQ(f.Txt[3]->Text().Fecha(), k.rechazada ? QDate::currentDate() : k.fecha);
        // Nothing else goes back.
        EXPECT_EQ(f.Txt[1]->Text().Texto(), "OC0100000005");
        Descartar(f);
    }
}

TEST_P(Marco, ProveedorLlenaLaOtraCajaYSusDatos) {
    const QString id = Compra(QStringLiteral("OC0100000005"), "0005", 1);
    Líneas(id);
    Grabada(id);
    EditorPrueba f;
    f.Abrir(id, 0, 0);
    Elegir(f.Txt[5], 40, QStringLiteral("900123"));
    EXPECT_EQ(f.Txt[4]->Text().TextoInvariante(), "40");
    EXPECT_EQ(f.Txt[6]->Text().Texto(), "Cra 7 # 12-34");
    EXPECT_EQ(f.Txt[7]->Text().Texto(), "6015550101");
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdProveedor, DirecciónProveedor, TeléfonoProveedor FROM Compras WHERE IdCompra = ?"),
                    {id.toLongLong()}),
              QStringList{"40|Cra 7 # 12-34|6015550101"});
}

TEST_P(Marco, NotaDeLíneaCanceladaVacíaYConSignos) {
    const QString id = Compra(QStringLiteral("OC0100000005"), "0005", 1);
    Líneas(id);
    Grabada(id);
    struct Caso {
        const char* nombre;
        std::optional<QString> respuesta;  // none: cancelled
        const char* queda;
    };
    const Caso casos[] = {{"cancelada", std::nullopt, "Caja 'roja' | frágil"},
                          {"con signos", QStringLiteral("Revisar 'sello' | lote 7"), "Revisar 'sello' | lote 7"},
                          {"vacía", QString(), "<nulo>"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        EditorPrueba f;
        f.Abrir(id, 0, 0);
        f.MS->MS()->FijarCelda(0, 0);
        f.MS->ClicCelda();
        diálogos_->entradas.clear();
        if (k.respuesta) diálogos_->entradas.push_back(*k.respuesta);
        f.Operación(4);
        EXPECT_EQ(Filas(QStringLiteral("SELECT Nota FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número"), {id.toLongLong()})
                      .value(0),
                  QString::fromUtf8(k.queda));
        f.Operación(1);  // the user saves the purchase with its note
        EXPECT_TRUE(f.Cerrada());
    }
}

TEST_P(Marco, GrabarQueFallaAMitadNoEscribeNadaYSigueAbierto) {
    const QString id = Compra(QStringLiteral("OC0100000005"), "0005", 1);
    Líneas(id);
    Grabada(id);
    EditorPrueba f;
    f.Abrir(id, 0, 0);
    Elegir(f.Txt[2], 2, QStringLiteral("Sucursal norte"));
    f.Txt[8]->setText(Valor(QStringLiteral("Pedido 'semanal' | sede norte")));
    const QStringList antes = Todo();
    const QStringList asiento = LíneasAsiento(2, id.toLongLong());
    ASSERT_FALSE(asiento.isEmpty());
    // The header is written; the withholding after it fails.
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, [](const QString& sql) { return sql.simplified().startsWith("INSERT INTO RetencionesDocumentos"); }));
    f.Operación(1);
    comun::FijarConexiónCompartida(c_);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró("disco dañado"));
    EXPECT_EQ(Todo(), antes) << "neither the header nor the number was kept";
    EXPECT_EQ(LíneasAsiento(2, id.toLongLong()), asiento) << "nor was it posted again";
    EXPECT_EQ(f.Txt[8]->Text().Texto(), "Pedido 'semanal' | sede norte");
    // Once the database answers, the same editor saves it all.
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(f.Resultado(), id);
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdEmpresa, Numeración, Observaciones FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}),
              QStringList{"2|OC0200000001|Pedido 'semanal' | sede norte"});
    EXPECT_EQ(Contar(QStringLiteral("RetencionesDocumentos"), QStringLiteral("IdCompra = ?"), {id.toLongLong()}), 1);
}

TEST_P(Marco, LíneasTotalesYPanelDeLínea) {
    const QString id = Compra(QStringLiteral("OC0100000005"), "0005", 1);
    Líneas(id);
    c_->Ejecutar(QStringLiteral("UPDATE Compras SET IdProveedor = 40, DirecciónProveedor = 'Cra 7 # 12-34', "
                                "Observaciones = 'Compra de la semana'"));
    Grabada(id);
    EditorPrueba f;
    f.Abrir(id, 0, 0);
    f.show();
    // The total column and the total boxes come from the stored values, summed exactly.
    // The cells show each line rounded to the money format; the total is the
    // exact sum, so it may differ from the sum of the shown cells by a cent a line.
    ASSERT_EQ(f.Totales().size(), 4u);
    EXPECT_EQ(f.Totales()[3], f.Totales()[0] - f.Totales()[1] + f.Totales()[2]);
    const Decimal mostrado = f.MS->TotalizarColumna(5);
    EXPECT_GT(mostrado, Decimal());
    EXPECT_LE(mostrado > f.Totales()[3] ? mostrado - f.Totales()[3] : f.Totales()[3] - mostrado, D("0.02"));
    EXPECT_FALSE(f.TxtTotales[3]->DevolverValorImpreso().Texto().isEmpty());
    // The panel shows the current line; a decimal comma in its numeric box is a number.
    f.MS->MS()->FijarCelda(1, 0);
    f.MS->ClicCelda();
    f.Operación(5);
    ASSERT_FALSE(f.FondoLínea->isHidden());
    f.TConf[1]->setText(Valor(D("0.15")));
    f.TConf[2]->setText(Valor(QStringLiteral("L-'77' | A")));
    const QImage imagen = f.grab().toImage();
    EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("marco_documento_%1.png").arg(pruebas::NombreMotor(GetParam())))));
    const QPoint centro = f.FondoLínea->geometry().center();
    EXPECT_EQ(imagen.pixelColor(f.FondoLínea->geometry().topLeft() + QPoint(2, 2)), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_NE(imagen.pixelColor(centro), QColor(Qt::white));
    const Decimal antes = f.Totales()[1];
    f.Operación(5);
    EXPECT_TRUE(f.FondoLínea->isHidden());
    EXPECT_EQ(Filas(QStringLiteral("SELECT Descuento, Lote FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número"),
                    {id.toLongLong()})
                  .value(1)
                  .section(u'|', 1),
              "L-'77' | A");
    EXPECT_EQ(Uno(QStringLiteral("SELECT Descuento FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número DESC"),
                  {id.toLongLong()})
                  .Decimal(),
              D("0.15"));
    EXPECT_GT(f.Totales()[1], antes) << "the totals follow the line panel";
    f.Operación(1);  // the user saves the new discount
    EXPECT_TRUE(f.Cerrada());
}

// Retyping the code needs the workstation's permission and a code no other
// document of the company carries; the save checks it again.
TEST_P(Marco, CódigoRetecleadoSóloConPermisoYSinRepetir) {
    QTemporaryDir config;
    plataforma::FijarCarpetaConfiguración(config.path());
    // The workstation, and the purchases whose codes are taken.
    const auto empezar = [&] {
        comun::VariablesBaseria().NombreAplicación = QStringLiteral("PruebaMarco");
        Compra(QStringLiteral("OC0100000009"), "000009", 1);
        Compra(QStringLiteral("OC0200000011"), "000011", 2);
    };
    empezar();
    struct Caso {
        const char* nombre;
        const char* permiso;
        const char* código;
        const char* mensaje;  // nullptr: accepted
    };
    const Caso casos[] = {
        {"sin permiso", "0", "000020", "no tiene permiso"},
        {"usado en la empresa", "1", "000009", "ya existe"},
        {"vacío", "1", "", "vacío"},
        {"usado en otra empresa", "1", "000011", nullptr},
        {"libre con apóstrofo", "1", "A'20|1", nullptr},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        plataforma::GuardarAjuste(QStringLiteral("PruebaMarco"), "Variables", "cambiarconsecutivos", k.permiso);
        const QString id = Compra(QStringLiteral("OC0100000005"), "000005", 1);
        Líneas(id);
        Grabada(id);
        diálogos_->Limpiar();
        EditorPrueba f;
        f.Abrir(id, 0, 0);
        f.Txt[0]->setText(Valor(QString::fromUtf8(k.código)));
        emit f.Txt[0]->CambioValor(Valor(QString::fromUtf8(k.código)));
        EXPECT_EQ(diálogos_->mensajes.size(), k.mensaje ? 1u : 0u);
        if (k.mensaje) {
            EXPECT_TRUE(diálogos_->Mostró(k.mensaje));
        }
        const QString queda = k.mensaje ? QStringLiteral("000005") : QString::fromUtf8(k.código);
        EXPECT_EQ(f.Txt[0]->Text().Texto(), queda);
        EXPECT_EQ(f.LblCódigo->text(), queda);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoCompra FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Texto(), queda);
        // The next case on an empty company, this one's debts checked first.
        TearDown();
        SetUp();
        empezar();
    }
    // Another workstation takes the code between the change and the save.
    plataforma::GuardarAjuste(QStringLiteral("PruebaMarco"), "Variables", "cambiarconsecutivos", "1");
    const QString id = Compra(QStringLiteral("OC0100000005"), "000005", 1);
    Líneas(id);
    Grabada(id);
    EditorPrueba f;
    f.Abrir(id, 0, 0);
    f.Txt[0]->setText(Valor(QStringLiteral("000030")));
    emit f.Txt[0]->CambioValor(Valor(QStringLiteral("000030")));
    auto otra = pruebas_contabilidad::OtraConexión(*c_);
    otra->Ejecutar(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, IdUsuario) VALUES "
                                  "('OC0100000030', '000030', 1, 8)"));
    diálogos_->Limpiar();
    f.Operación(1);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró("ya existe"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoCompra FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Texto(), "000005");
    Descartar(f);
    plataforma::FijarCarpetaConfiguración(QString());
}

// The panel's lookup fills its dependent box; the payment form of the panel:
// over the grid, its bar's button 0 closes without writing and button 1
// writes, a missing value shows empty, and a locked document opens it on a
// double click to be read only.
TEST_P(Marco, PanelDeLíneaDependienteYFormaDePagos) {
    const QString id = Compra(QStringLiteral("OC0100000005"), "0005", 1);
    Líneas(id);
    c_->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Lote = '-1'"));
    Grabada(id);
    const auto referencia = [&] {
        return Filas(QStringLiteral("SELECT IdTercero, Placa, Lote FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número"),
                     {id.toLongLong()})
            .value(0);
    };
    {
        EditorPrueba f(true);
        f.Abrir(id, 0, 0);
        f.show();
        ASSERT_NE(f.BarrConfiguración, nullptr);
        f.Operación(5);
        ASSERT_FALSE(f.FondoLínea->isHidden());
        EXPECT_TRUE(f.focusWidget() == f.TConf[0] || f.TConf[0]->isAncestorOf(f.focusWidget()));
        EXPECT_EQ(f.TConf[2]->Text().Texto(), "") << "a missing value shows empty";
        EXPECT_TRUE(f.FondoLínea->geometry().contains(f.MS->geometry().center())) << "laid over the grid";
        Elegir(f.TConf[3], 40, QStringLiteral("Distribuidora O'Neil y Cía|900123"));
        EXPECT_EQ(f.TConf[4]->Text().Texto(), "900123");
        const QImage imagen = f.grab().toImage();
        EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral("marco_documento_pagos_%1.png").arg(pruebas::NombreMotor(GetParam())))));
        // The bar's title strip is drawn in the panel, not the panel's grey.
        const QRect barra = f.BarrConfiguración->geometry().translated(f.FondoLínea->pos());
        EXPECT_NE(imagen.pixelColor(barra.center()), QColor(0xF0, 0xF0, 0xF0));
        emit f.BarrConfiguración->Operacion(0);
        EXPECT_TRUE(f.FondoLínea->isHidden());
        EXPECT_EQ(referencia(), "0|<nulo>|-1") << "button 0 writes nothing";
        f.Operación(5);
        Elegir(f.TConf[3], 40, QStringLiteral("Distribuidora O'Neil y Cía|900123"));
        emit f.BarrConfiguración->Operacion(1);
        EXPECT_TRUE(f.FondoLínea->isHidden());
        EXPECT_EQ(referencia(), "40|900123|-1");
        f.Operación(1);
    }
    const QStringList antes = Todo();
    EditorPrueba f(true);
    f.Abrir(id, 0, 1);
    f.show();
    EXPECT_TRUE(f.BarrConfiguración->Botón(1)->isHidden());
    emit f.MS->DblClick();
    ASSERT_FALSE(f.FondoLínea->isHidden()) << "a locked line can be read";
    EXPECT_EQ(f.TConf[4]->Text().Texto(), "900123");
    for (telarin::TextBox* t : f.TConf) EXPECT_TRUE(t->Locked());
    Elegir(f.TConf[3], 41, QStringLiteral("Otro|111"));
    emit f.BarrConfiguración->Operacion(1);
    emit f.BarrConfiguración->Operacion(0);
    EXPECT_TRUE(f.FondoLínea->isHidden());
    f.Operación(0);
    EXPECT_EQ(Todo(), antes);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Marco);

}  // namespace
