// The journal entry editor with a second workstation on the same entry, on both
// engines: leaving without saving undoes only this editor's own writes, keeps
// what the other workstation saved and says so, and never leaves the entry out
// of balance.
#include "basedatos/contabilidad_fixture.h"
#include "baseria/documentos/sub_asientos_contables_modificar.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>

#include <functional>
#include <tuple>

namespace {

using baseria::SubAsientosContables_Modificar;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;

const QString kPregunta = QStringLiteral("El asiento cambió. ¿Desea grabar los cambios?");
const QString kOtraEstación = QStringLiteral("Otra estación cambió este documento; se conservan sus cambios.");

// A sale of 270,00 plus 19 % VAT to a customer that withholds 2,5 % of the
// base: the receivable, the withholding, the income and the VAT, each line
// with its third party and the invoice's number.
struct LíneaAsiento {
    QString cuenta;
    long long tercero;
    QString referencia;
    Decimal débito, crédito;
};

class AsientosEstaciones : public ConDocumentos {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        otra_ = pruebas_contabilidad::OtraConexión(*c_);
        Sembrar();
    }
    // The entry alone in an emptied company.
    void Sembrar() {
        pruebas_contabilidad::Limpiar(*c_);
        ids_.clear();
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, DocNúmero, Empresa) VALUES (11, '900123456', "
                                    "'Comercializadora Andina SAS'), (12, '800765432', 'Distribuidora del Norte Ltda')"));
        id_ = c_->InsertarDevolviendoId(
                    QStringLiteral("INSERT INTO AsientosContables (IdEmpresa, TipoDocumento, CódigoDocumento, IdCliente, "
                                   "Observación) VALUES (1, 14, '000412', 11, 'Venta FV-1007')"),
                    {}, QStringLiteral("Id"))
                  .Entero();
        const Decimal base = *Decimal::Leer("270"), iva = (base * *Decimal::Leer("0.19")).Redondear(2),
                      retención = (base * *Decimal::Leer("0.025")).Redondear(2);
        for (const LíneaAsiento& l : {LíneaAsiento{"130505", 11, "FV-1007", base + iva - retención, {}},
                                      LíneaAsiento{"135515", 11, "FV-1007", retención, {}},
                                      LíneaAsiento{"413595", 11, "FV-1007", {}, base},
                                      LíneaAsiento{"240805", 11, "FV-1007", {}, iva}})
            ids_.push_back(c_->InsertarDevolviendoId(
                                 QStringLiteral("INSERT INTO AsientosContablesDetalles (Id, IdPuc, IdContacto, Referencia, "
                                                "Débito, Crédito) VALUES (?, ?, ?, ?, ?, ?)"),
                                 {id_, l.cuenta, l.tercero, l.referencia, l.débito, l.crédito}, QStringLiteral("IdDetalle"))
                               .Entero());
    }

    // The stored lines, one text each in the order they were written.
    QStringList Líneas() {
        QStringList r;
        plataforma::Registros f = c_->Consultar(
            QStringLiteral("SELECT IdPuc, IdContacto, Referencia, Débito, Crédito FROM AsientosContablesDetalles "
                           "WHERE Id = ? ORDER BY IdDetalle"),
            {id_});
        for (; !f.Fin(); f.MoverSiguiente())
            r << QStringLiteral("%1 %2 %3 D %4 C %5")
                     .arg(f.Campo(0).TextoInvariante(), f.Campo(1).TextoInvariante(), f.Campo(2).TextoInvariante(),
                          f.Campo(3).Decimal().Texto(), f.Campo(4).Decimal().Texto());
        return r;
    }
    Decimal Suma(const char* columna) {
        return Uno(QStringLiteral("SELECT SUM(%1) FROM AsientosContablesDetalles WHERE Id = ?").arg(QString::fromUtf8(columna)),
                   {id_})
            .Decimal();
    }
    Decimal Importe(int línea, const char* columna) {
        return Uno(QStringLiteral("SELECT %1 FROM AsientosContablesDetalles WHERE IdDetalle = ?").arg(QString::fromUtf8(columna)),
                   {ids_[std::size_t(línea)]})
            .Decimal();
    }

    // The user types an amount in a cell of the open editor and leaves it with Enter.
    static void Teclear(SubAsientosContables_Modificar& f, int fila, int columna, const QString& texto) {
        f.MS->MS()->FijarCelda(fila, columna);
        f.MS->ClicCelda();
        f.MS->Txt()->setText(Valor(texto));
        f.MS->TeclaMovimiento(QStringLiteral("13"));
    }
    // The other workstation saves a line: an UPDATE of its own, committed.
    void OtraGraba(int línea, const QString& asignaciones, const plataforma::Valores& valores) {
        plataforma::Valores v = valores;
        v.push_back(ids_[std::size_t(línea)]);
        otra_->Ejecutar(QStringLiteral("UPDATE AsientosContablesDetalles SET %1 WHERE IdDetalle = ?").arg(asignaciones), v);
    }

    long long id_ = 0;
    std::vector<long long> ids_;
    std::shared_ptr<plataforma::Conexión> otra_;
};

// Workstation A opens the entry and maybe edits it; B saves a balanced change;
// A leaves without saving.
TEST_P(AsientosEstaciones, SalirSinGrabarConservaLoQueGrabóOtraEstación) {
    using Paso = std::function<void(SubAsientosContables_Modificar&)>;
    struct Caso {
        const char* nombre;
        Paso a;           // what A does in its editor (written at once)
        Paso b;           // what B saves
        bool aCambió;     // A changed something: leaving asks
        QString nombrada; // the line the message names as B's, when A had written it too
    };
    // A raises the receivable by 7,10 without balancing it.
    const Paso aSubeCartera = [this](SubAsientosContables_Modificar& f) {
        Teclear(f, 0, 3, QStringLiteral("321,65"));
        ASSERT_EQ(Importe(0, "Débito"), *Decimal::Leer("321.65")) << "the edit is written at once";
    };
    // B sells for 350,00 in all: the receivable rises and B balances the entry
    // it reads (A's write included) on the income line, as its save requires.
    const Paso bCobra350 = [this](SubAsientosContables_Modificar&) {
        OtraGraba(0, QStringLiteral("Débito = ?"), {*Decimal::Leer("350")});
        OtraGraba(2, QStringLiteral("Crédito = ?"), {Importe(2, "Crédito") + Suma("Débito") - Suma("Crédito")});
        ASSERT_EQ(Suma("Débito"), Suma("Crédito"));
    };
    // B moves the withholding to the customer's parent company and its own account.
    const Paso bMueveRetención = [this](SubAsientosContables_Modificar&) {
        OtraGraba(1, QStringLiteral("IdPuc = ?, IdContacto = ?, Referencia = ?"),
                    {QStringLiteral("135517"), 12, QStringLiteral("FV-1007 RF")});
    };
    // A balances its 7,10 on the income line (321,65 / 277,10).
    const Paso aCuadra = [this, aSubeCartera](SubAsientosContables_Modificar& f) {
        aSubeCartera(f);
        Teclear(f, 2, 4, QStringLiteral("277,10"));
        ASSERT_EQ(Importe(2, "Crédito"), *Decimal::Leer("277.10"));
    };
    // B saves 350,00, then C (a third workstation) saves the very 321,65 / 277,10 A typed.
    const Paso bYC = [this, bCobra350](SubAsientosContables_Modificar& f) {
        bCobra350(f);
        auto tercera = pruebas_contabilidad::OtraConexión(*c_);
        for (const auto& [línea, columna, valor] : {std::tuple{0, "Débito", "321.65"}, std::tuple{2, "Crédito", "277.10"}})
            tercera->Ejecutar(QStringLiteral("UPDATE AsientosContablesDetalles SET %1 = ? WHERE IdDetalle = ?").arg(QString::fromUtf8(columna)),
                              {*Decimal::Leer(valor), ids_[std::size_t(línea)]});
    };
    const Caso casos[] = {
        {"A sin cambios, B graba la línea 1", nullptr, bCobra350, false, {}},
        {"A cuadra 321,65 / 277,10, B graba 350, C graba lo mismo que A", aCuadra, bYC, true,
         QStringLiteral("130505 débito 321,65")},
        {"A cambia la línea 1, B la línea 2", aSubeCartera, bMueveRetención, true, {}},
        {"A y B cambian la línea 1", aSubeCartera, bCobra350, true, QStringLiteral("130505 débito 350,00")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        Sembrar();
        const QStringList abiertas = Líneas();
        diálogos_->Limpiar();
        SubAsientosContables_Modificar f;
        f.AbrirModificar(QString::number(id_));
        if (k.a) k.a(f);
        if (HasFatalFailure()) return;
        k.b(f);
        if (HasFatalFailure()) return;
        // What B saved, and line 1 as it was opened where A wrote it and B did not.
        QStringList deB = Líneas();
        if (k.a && k.nombrada.isEmpty()) deB[0] = abiertas[0];
        diálogos_->respuestas = {plataforma::No};
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(f.Resultado(), "0");
        EXPECT_EQ(diálogos_->Mostró(kPregunta), k.aCambió);
        ASSERT_FALSE(diálogos_->mensajes.empty());
        const QString aviso = diálogos_->mensajes.back().texto;
        EXPECT_TRUE(aviso.startsWith(kOtraEstación)) << aviso.toStdString();
        if (!k.nombrada.isEmpty()) {
            EXPECT_TRUE(aviso.contains(k.nombrada)) << aviso.toStdString();
        }
        EXPECT_EQ(Líneas(), deB);
        EXPECT_EQ(Suma("Débito"), Suma("Crédito"));
        EXPECT_NE(Suma("Débito"), Decimal());
    }
}

// A's own writes, undone line by line, leave nothing of A behind when no one
// else wrote: a changed amount, an added line and a deleted line.
TEST_P(AsientosEstaciones, SalirSinGrabarDeshaceSóloLoEscritoPorEsteEditor) {
    const QStringList antes = Líneas();
    SubAsientosContables_Modificar f;
    f.AbrirModificar(QString::number(id_));
    Teclear(f, 2, 4, QStringLiteral("277,10"));
    f.NuevaLínea();
    Teclear(f, 4, 3, QStringLiteral("12,40"));
    f.MS->MS()->FijarCelda(1, 3);
    f.Operación(3);  // the withholding line, after the grid's question
    ASSERT_EQ(Contar(QStringLiteral("AsientosContablesDetalles"), QStringLiteral("Id = ?"), {id_}), 4);
    ASSERT_NE(Líneas(), antes);
    diálogos_->Limpiar();
    // "Cancelar" stays in the editor with everything as it is.
    diálogos_->respuestas = {plataforma::Cancelar};
    f.Operación(0);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró(kPregunta));
    diálogos_->Limpiar();
    // Closing the window leaves as "Salir" does.
    diálogos_->respuestas = {plataforma::No};
    f.reject();
    EXPECT_TRUE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró(kPregunta));
    EXPECT_FALSE(diálogos_->Mostró(kOtraEstación));
    EXPECT_EQ(Líneas(), antes);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContablesDetalles"), QStringLiteral("IdDetalle = ?"), {ids_[1]}), 1)
        << "the deleted line is back under its own key";
}

// Opened and left untouched, with no other workstation: no question, no message.
TEST_P(AsientosEstaciones, SinCambiosSaleSinPreguntar) {
    const QStringList antes = Líneas();
    SubAsientosContables_Modificar f;
    f.AbrirModificar(QString::number(id_));
    diálogos_->Limpiar();
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_TRUE(diálogos_->mensajes.empty());
    EXPECT_EQ(Líneas(), antes);
}

// A balanced its own two edits; B then changed one of A's lines and saved the
// entry balanced with A's other one. Undoing A's other line would leave the
// entry out of balance: the leave is refused with the amounts and the lines,
// and saving keeps the balanced entry.
TEST_P(AsientosEstaciones, UnaSalidaQueDescuadraríaSeRechaza) {
    SubAsientosContables_Modificar f;
    f.AbrirModificar(QString::number(id_));
    Teclear(f, 0, 3, QStringLiteral("321,65"));
    Teclear(f, 2, 4, QStringLiteral("277,10"));
    ASSERT_EQ(Suma("Débito"), Suma("Crédito"));
    OtraGraba(2, QStringLiteral("Crédito = ?"), {*Decimal::Leer("276")});
    OtraGraba(3, QStringLiteral("Crédito = ?"), {Importe(3, "Crédito") + *Decimal::Leer("1.10")});
    ASSERT_EQ(Suma("Débito"), Suma("Crédito"));
    const QStringList deAmbos = Líneas();
    diálogos_->Limpiar();
    diálogos_->respuestas = {plataforma::No};
    f.Operación(0);
    EXPECT_FALSE(f.Cerrada());
    ASSERT_FALSE(diálogos_->mensajes.empty());
    const QString motivo = diálogos_->mensajes.back().texto;
    EXPECT_TRUE(motivo.contains(QStringLiteral("descuadrado"))) << motivo.toStdString();
    EXPECT_TRUE(motivo.contains(QStringLiteral("diferencia 7,10"))) << motivo.toStdString();
    EXPECT_TRUE(motivo.contains(QStringLiteral("413595 crédito 276,00"))) << motivo.toStdString();
    EXPECT_TRUE(motivo.contains(QStringLiteral("130505 débito 314,55"))) << motivo.toStdString();
    EXPECT_EQ(Líneas(), deAmbos) << "a refused leave writes nothing";
    // Saving what is stored, balanced, closes the editor.
    diálogos_->Limpiar();
    diálogos_->respuestas = {plataforma::Sí};
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(f.Resultado(), QString::number(id_));
    EXPECT_EQ(Líneas(), deAmbos);
    EXPECT_EQ(Suma("Débito"), Suma("Crédito"));
}

// An entry dated in a closed month opens to read with the month's line; its
// save and its "post again" are refused with that line and rewrite nothing.
// A month closed by another workstation while the entry is open refuses the
// save the same way.
TEST_P(AsientosEstaciones, UnMesCerradoNoSeReescribeNiSeRecontabiliza) {
    // The entry is the posting of an October sale, its document posted again
    // by "post again" if it were let.
    const long long factura =
        c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, "
                                                 "AplicarIva, IdCliente, IdUsuario, IdEstado) VALUES ('FA0100001007', '1007', "
                                                 "1, ?, 1, 11, 7, 1)"),
                                  {QDate(2026, 10, 14)}, QStringLiteral("IdFactura"))
            .Entero();
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                "IvaPorcentaje) VALUES (?, 7, 0, 1, 270, 0.19)"),
                 {factura});
    c_->Ejecutar(QStringLiteral("UPDATE AsientosContables SET TipoDocumento = 1, IdRegistro = ?, Fecha = ?, FechaAsiento = ? "
                                "WHERE Id = ?"),
                 {factura, QDate(2026, 10, 14), QDate(2026, 10, 14), id_});
    const QString línea = QStringLiteral("Asiento del mes cerrado octubre de 2026: no se puede cambiar");
    struct Caso {
        const char* qué;
        bool cerradoAlAbrir;
        int operación;  // 1 save, 4 post again
    };
    for (const Caso& k : {Caso{"cerrado al abrir, grabar", true, 1}, Caso{"cerrado al abrir, recontabilizar", true, 4},
                          Caso{"cerrado mientras está abierto, grabar", false, 1}}) {
        SCOPED_TRACE(k.qué);
        c_->Ejecutar(QStringLiteral("DELETE FROM Cont_CierreMes"));
        const auto cerrar = [&] {
            c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"), {QDate(2026, 10, 31)});
        };
        if (k.cerradoAlAbrir) cerrar();
        const QStringList antes = Líneas();
        SubAsientosContables_Modificar f;
        f.AbrirModificar(QString::number(id_));
        if (k.cerradoAlAbrir) {
            EXPECT_EQ(f.LblEnEdición->text(), línea);
            EXPECT_FALSE(f.LblEnEdición->isHidden());
            EXPECT_EQ(f.MS->LockGrid(), 1);
            if (k.operación == 1) {
                const QImage imagen = f.grab().toImage();
                EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                            .filePath(QStringLiteral("asiento_mes_cerrado_%1.png")
                                                          .arg(pruebas::NombreMotor(GetParam())))));
            }
        } else {
            EXPECT_TRUE(f.LblEnEdición->isHidden());
            cerrar();
        }
        diálogos_->Limpiar();
        f.Operación(k.operación);
        ASSERT_FALSE(diálogos_->mensajes.empty());
        EXPECT_EQ(diálogos_->mensajes.back().texto, línea);
        EXPECT_FALSE(f.Cerrada());
        EXPECT_EQ(Líneas(), antes);
        EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM AsientosContables WHERE TipoDocumento = 1 AND IdRegistro = ?"),
                      {factura})
                      .Entero(),
                  1);
        EXPECT_EQ(Uno(QStringLiteral("SELECT Id FROM AsientosContables WHERE TipoDocumento = 1 AND IdRegistro = ?"), {factura})
                      .Entero(),
                  id_);
        diálogos_->respuestas = {plataforma::No};
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(Líneas(), antes);
    }
}

DOCUMENTOS_EN_AMBOS_MOTORES(AsientosEstaciones);

}  // namespace
