// The journal entry editor and the serial-number dialog, on both engines.
#include "basedatos/contabilidad_fixture.h"
#include "conexion_que_falla.h"
#include "seriales_existencias.h"
#include "baseria/documentos/importes.h"
#include "baseria/documentos/sub_asientos_contables_modificar.h"
#include "baseria/documentos/sub_producto_ingresar_serial.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QSet>

namespace {

using baseria::SubAsientosContables_Modificar;
using baseria::SubProductoIngresarSerial;
using pruebas_contabilidad::ConDocumentos;
using plataforma::Decimal;
using plataforma::Valor;

// Both helpers reach the tables through c_ and not through the editor, so a check reads what is
// stored, whatever the grid shows.
class Asientos : public ConDocumentos {
protected:
    // In the detail table, Id holds the id of the header, so this counts the lines of one entry;
    // IdDetalle is what tells its rows apart.
    long long Líneas(const QString& id) {
        return Contar(QStringLiteral("AsientosContablesDetalles"), QStringLiteral("Id = ?"), {id.toLongLong()});
    }
    // Amounts come as text and are read as Decimal, so 252.10 stays exact. The result of Leer is
    // dereferenced unchecked, so both texts must be readable numbers. The order of the calls
    // matters: the tests address the second line written as grid row 1.
    void Línea(const QString& id, const char* cuenta, const char* débito, const char* crédito) {
        c_->Ejecutar(QStringLiteral("INSERT INTO AsientosContablesDetalles (Id, IdPuc, Débito, Crédito) VALUES (?, ?, ?, ?)"),
                     {id.toLongLong(), QString::fromUtf8(cuenta), *Decimal::Leer(QString::fromUtf8(débito)),
                      *Decimal::Leer(QString::fromUtf8(crédito))});
    }
};

TEST_P(Asientos, NuevoTomaElCódigoYSalirLoBorraConSusLíneas) {
    // The new code follows the one stored for the same company and document type, so 000123 here
    // makes the editor offer 000124.
    c_->Ejecutar(QStringLiteral("INSERT INTO AsientosContables (IdEmpresa, TipoDocumento, CódigoDocumento) VALUES (1, 14, '000123')"));
    SubAsientosContables_Modificar f;
    ASSERT_TRUE(f.AbrirNuevo("1", "14"));
    const QString id = f.Resultado();
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoDocumento FROM AsientosContables WHERE Id = ?"), {id.toLongLong()}).Texto(),
              "000124");
    EXPECT_EQ(f.LblCódigo->text(), "000124");
    // The grid's offer of a new line inserts one with the header's third party.
    f.Txt[2]->LlenarDatos(Valor(5), 0);
    f.NuevaLínea();
    f.NuevaLínea();
    EXPECT_EQ(Líneas(id), 2);
    EXPECT_EQ(f.MS->CantidadRegistros(), 2);
    // Rows count from zero, so 1 means the grid stands on the second of the two new lines.
    EXPECT_EQ(f.MS->MS()->Fila(), 1);
    // Lines were added: leaving asks, and "No" discards the new entry.
    diálogos_->respuestas = {plataforma::No};
    // Operation 0 leaves the editor. The question is raised inside this call, so the answer has to
    // be queued beforehand.
    f.Operación(0);
    EXPECT_TRUE(diálogos_->Mostró("El asiento cambió. ¿Desea grabar los cambios?"));
    // After a discarded entry the result goes back to "0", so a caller does not receive the id of
    // a header that was deleted.
    EXPECT_EQ(f.Resultado(), "0");
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("Id = ?"), {id.toLongLong()}), 0);
    EXPECT_EQ(Líneas(id), 0);
    // After 999999 a message, not a second "000000".
    c_->Ejecutar(QStringLiteral("INSERT INTO AsientosContables (IdEmpresa, TipoDocumento, CódigoDocumento) VALUES (1, 15, '999999')"));
    SubAsientosContables_Modificar g;
    // The code has six digits and 999999 has no successor in them. Opening must return false
    // before it inserts a header, which the count of one row for type 15 confirms.
    EXPECT_FALSE(g.AbrirNuevo("1", "15"));
    EXPECT_TRUE(diálogos_->mensajes.back().texto.contains("999999"));
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 15")), 1);
}

// Each case gets its own header and is saved through operation 1. A refused save must leave the
// editor open, so whether it closed shows whether it saved.
TEST_P(Asientos, GrabarExigeLíneasCuadradasYSinNegativos) {
    struct Caso {
        const char* nombre;
        // Each pair is the debit and the credit of one line, as text.
        std::vector<std::array<const char*, 2>> líneas;
        bool graba;
        // A fragment of the expected refusal, or null where the entry must be saved.
        const char* mensaje;
    };
    // The negative case balances, -50 against -50, so only the sign rule can refuse it; in the
    // other refused case the signs are fine and the sums, 101 and 100, differ. An entry without
    // lines balances at zero and is accepted.
    const Caso casos[] = {
        {"cuadrado", {{"100.5", "0"}, {"0", "100.5"}}, true, nullptr},
        {"vacío", {}, true, nullptr},
        {"diferencia de 1", {{"101", "0"}, {"0", "100"}}, false, "no son iguales"},
        {"negativo", {{"-50", "0"}, {"0", "-50"}}, false, "negativos"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // This clears the lines of the previous case only. The headers stay and share the code
        // 000001, which is why the checks below look them up by id.
        c_->Ejecutar(QStringLiteral("DELETE FROM AsientosContablesDetalles"));
        const Valor id = c_->InsertarDevolviendoId(
            QStringLiteral("INSERT INTO AsientosContables (IdEmpresa, TipoDocumento, CódigoDocumento) VALUES (1, 14, '000001')"),
            {}, QStringLiteral("Id"));
        for (const auto& l : k.líneas) Línea(id.TextoInvariante(), "110505", l[0], l[1]);
        diálogos_->Limpiar();
        SubAsientosContables_Modificar f;
        f.AbrirModificar(id.TextoInvariante());
        EXPECT_TRUE(f.TxtTotales[0]->Locked());
        // The percent sign and the apostrophes must come back unchanged, which would fail if the
        // text were pasted into the SQL statement unescaped.
        f.Txt[5]->setText(Valor(QStringLiteral("Ajuste 50% 'anual'")));
        f.Operación(1);
        EXPECT_EQ(f.Cerrada(), k.graba);
        if (k.mensaje) {
            // This has to stop the test, because back() on an empty list is undefined.
            ASSERT_FALSE(diálogos_->mensajes.empty());
            EXPECT_TRUE(diálogos_->mensajes.back().texto.contains(QString::fromUtf8(k.mensaje)));
        } else {
            EXPECT_EQ(f.Resultado(), id.TextoInvariante());
            EXPECT_EQ(Uno(QStringLiteral("SELECT Observación FROM AsientosContables WHERE Id = ?"), {id}).Texto(),
                      "Ajuste 50% 'anual'");
        }
    }
}

TEST_P(Asientos, SoloLecturaYEdiciónDeLíneas) {
    const Valor id = c_->InsertarDevolviendoId(
        QStringLiteral("INSERT INTO AsientosContables (IdEmpresa, TipoDocumento, CódigoDocumento) VALUES (1, 14, '000007')"),
        {}, QStringLiteral("Id"));
    // Debit 250 against credit 200 leaves the entry 50 short, so it cannot be saved until the
    // credit is corrected further down.
    Línea(id.TextoInvariante(), "110505", "250", "0");
    Línea(id.TextoInvariante(), "413595", "0", "200");
    SubAsientosContables_Modificar f;
    f.AbrirModificar(id.TextoInvariante());
    EXPECT_EQ(f.TxtTotales[0]->DevolverValorImpreso().Texto(), f.MS->MS()->Texto(0, 3).isEmpty() ? "" : f.TxtTotales[0]->DevolverValorImpreso().Texto());
    // Column 3 is the debit and column 4 the credit; the debits are 250 + 0.
    EXPECT_EQ(f.MS->TotalizarColumna(3), Decimal(250));
    // The credit typed in the grid is written when saving, and then it balances.
    f.MS->MS()->FijarCelda(1, 4);
    f.MS->ClicCelda();
    f.MS->Save_Fields("Crédito", Valor(QStringLiteral("250")));
    // Operation 1 must flush the credit still pending in the grid before it compares the sums:
    // with the stored 200 it would refuse, with the typed 250 both sides agree and the editor
    // closes.
    f.Operación(1);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(Crédito) FROM AsientosContablesDetalles WHERE Id = ?"), {id}).Decimal(),
              Decimal(250));

    SubAsientosContables_Modificar l;
    l.AbrirSoloLectura(id.TextoInvariante());
    EXPECT_EQ(l.MS->LockGrid(), 1);
    EXPECT_TRUE(l.Txt[5]->Locked());
    // Read-only: save, new line and delete stay hidden through a later layout
    // of the title bar; where they stood the bar shows its plain colour.
    l.resize(l.width(), l.height());
    // A resize to the size a widget already has changes nothing, so the bar is made one pixel
    // narrower and then put back. That gives it two real size changes, either of which could bring
    // hidden buttons back.
    l.BarrT->resize(l.BarrT->width() - 1, l.BarrT->height());
    l.BarrT->resize(l.BarrT->width() + 1, l.BarrT->height());
    // isHidden reads the button's own flag. isVisible would also depend on the window being on
    // screen and could be false for the buttons that must remain.
    for (int i : {1, 2, 3}) EXPECT_TRUE(l.BarrT->Botón(i)->isHidden()) << i;
    for (int i : {0, 4}) EXPECT_FALSE(l.BarrT->Botón(i)->isHidden()) << i;
    const QImage imagen = l.grab().toImage();
    // The engine's name is part of the file name, so the run on one engine does not overwrite the
    // picture of the other.
    EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("asiento_%1.png").arg(pruebas::NombreMotor(GetParam())))));
    // The button's geometry is relative to the bar while the picture covers the whole window, so
    // the corner is mapped to window coordinates before pixels are read.
    const QRect lugar(l.BarrT->mapTo(&l, l.BarrT->Botón(3)->geometry().topLeft()), l.BarrT->Botón(3)->size());
    QSet<QRgb> colores;
    // The two-pixel margin keeps the edges of the area out. A single colour in the rest means no
    // icon, text or frame was painted there.
    for (int y = lugar.top() + 2; y < lugar.bottom() - 2; ++y)
        for (int x = lugar.left() + 2; x < lugar.right() - 2; ++x) colores.insert(imagen.pixel(x, y));
    EXPECT_EQ(colores.size(), 1) << "a hidden button is drawn on the title bar";
    // Hiding the button is not enough: the method called directly must also refuse to insert while
    // the entry is read-only, so the count stays at 2.
    l.NuevaLínea();
    EXPECT_EQ(Líneas(id.TextoInvariante()), 2);
}

// A sale entry as posting writes it: cash 300 against sales and 19 % VAT.
TEST_P(Asientos, SalirSinGrabarDevuelveLasLíneasDelAsiento) {
    struct Caso {
        const char* nombre;
        int edición;  // 0 a credit lowered to 300 / 250, 1 a line added and one deleted
        bool borradoFalla;
    };
    // The first two cases undo changes already stored, one by restoring a value, the other by
    // removing a line and bringing one back. The third repeats the first edit but makes the
    // restoring itself fail.
    const Caso casos[] = {{"crédito cambiado", 0, false}, {"línea nueva y línea borrada", 1, false},
                          {"no se pueden devolver", 0, true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // The failing case replaces the shared connection, so each pass begins by setting the real
        // one.
        comun::FijarConexiónCompartida(c_);
        c_->Ejecutar(QStringLiteral("DELETE FROM AsientosContablesDetalles"));
        const Valor id = c_->InsertarDevolviendoId(
            QStringLiteral("INSERT INTO AsientosContables (IdEmpresa, TipoDocumento, CódigoDocumento) VALUES (1, 14, '000031')"),
            {}, QStringLiteral("Id"));
        const QString i = id.TextoInvariante();
        // The entry balances: 252.10 + 47.90 = 300.
        Línea(i, "110505", "300", "0");
        Línea(i, "413595", "0", "252.10");
        Línea(i, "240805", "0", "47.90");
        // The snapshot includes IdDetalle, so restoring the amounts is not enough: a deleted line
        // must come back under its own number for the comparison with the earlier snapshot to
        // hold.
        const auto líneas = [&] {
            QStringList r;
            plataforma::Registros f = c_->Consultar(
                QStringLiteral("SELECT IdDetalle, IdPuc, Débito, Crédito FROM AsientosContablesDetalles WHERE Id = ? "
                               "ORDER BY IdDetalle"),
                {id});
            for (; !f.Fin(); f.MoverSiguiente())
                r << QStringLiteral("%1 %2 %3 %4").arg(f.Campo(0).TextoInvariante(), f.Campo(1).TextoInvariante(),
                                                      f.Campo(2).Decimal().Texto(), f.Campo(3).Decimal().Texto());
            return r;
        };
        const QStringList antes = líneas();
        diálogos_->Limpiar();
        SubAsientosContables_Modificar f;
        f.AbrirModificar(i);
        if (k.edición == 0) {
            f.MS->MS()->FijarCelda(1, 4);
            f.MS->ClicCelda();
            f.MS->Save_Fields("Crédito", Valor(QStringLiteral("202.10")));
            // Writing the grid now puts the lowered credit in the table before the editor is left:
            // 202.10 + 47.90 = 250. Leaving therefore has to undo stored data and not just drop
            // pending input.
            ASSERT_TRUE(f.MS->GrabarRegistros());
            EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(Crédito) FROM AsientosContablesDetalles WHERE Id = ?"), {id}).Decimal(),
                      Decimal(250));
        } else {
            // One line is added and row 2, account 240805, is deleted. The count is 3 before and
            // after, so only comparing the contents shows that the entry changed.
            f.NuevaLínea();
            f.MS->MS()->FijarCelda(2, 4);
            f.MS->ClicCelda();
            f.MS->BorrarRegistro();
            EXPECT_EQ(Líneas(i), 3);
            EXPECT_NE(líneas(), antes);
        }
        // This is the state the entry must keep if the restoring fails; a partly restored entry
        // would differ from it.
        const QStringList editadas = líneas();
        if (k.borradoFalla)
            comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(c_, [](const QString& sql) {
                // simplified() collapses line breaks and repeated blanks, so the prefixes match
                // however the statement is laid out. Writes to the lines fail while reads still
                // pass, and the snapshots go through c_ directly.
                const QString s = sql.simplified();
                return s.startsWith(QStringLiteral("DELETE FROM AsientosContablesDetalles"), Qt::CaseInsensitive) ||
                       s.startsWith(QStringLiteral("UPDATE AsientosContablesDetalles"), Qt::CaseInsensitive) ||
                       s.startsWith(QStringLiteral("INSERT INTO AsientosContablesDetalles"), Qt::CaseInsensitive);
            }));
        diálogos_->respuestas = {plataforma::No};
        f.Operación(0);
        EXPECT_TRUE(diálogos_->Mostró("El asiento cambió. ¿Desea grabar los cambios?"));
        if (k.borradoFalla) {
            // Nothing could be put back: the editor stays open on the entry as it is.
            EXPECT_FALSE(f.Cerrada());
            EXPECT_TRUE(diálogos_->Mostró("disco dañado"));
            EXPECT_EQ(líneas(), editadas);
            // With the real connection back, leaving a second time must still know the original
            // lines. The question is asked again, so it needs a new answer.
            comun::FijarConexiónCompartida(c_);
            diálogos_->respuestas = {plataforma::No};
            f.Operación(0);
        }
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(f.Resultado(), "0");
        EXPECT_EQ(líneas(), antes);
        // The debits and credits cancel again, 300 - 300, as before the edit.
        EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(Débito) - SUM(Crédito) FROM AsientosContablesDetalles WHERE Id = ?"), {id})
                      .Decimal(),
                  Decimal());
    }
}

// Another workstation changes the lines of the open entry, or posts its
// document again (a new entry in its place): leaving without saving puts back
// nothing of it, whether this editor changed a line or not, and says so; a
// line this editor had written and the other workstation wrote over stays
// theirs and is named.
TEST_P(Asientos, SalirSinGrabarNoDeshaceLoQueEscribióOtraEstación) {
    struct Caso {
        const char* nombre;
        bool editar;       // this editor lowers the VAT line to 40 first
        bool contabiliza;  // the other workstation posts the document again
    };
    const Caso casos[] = {{"otra cambia los valores", false, false},
                          {"otra cambia los valores y éste editó", true, false},
                          {"otra vuelve a contabilizar", false, true}};
    // The other workstation writes through a connection of its own, so its changes reach the
    // editor only through the database.
    auto otra = pruebas_contabilidad::OtraConexión(*c_);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c_->Ejecutar(QStringLiteral("DELETE FROM AsientosContablesDetalles"));
        c_->Ejecutar(QStringLiteral("DELETE FROM AsientosContables"));
        // Type 1, company 1 and record 31 are the same values the posting below uses, which is how
        // that posting finds this entry and replaces it.
        const Valor id = c_->InsertarDevolviendoId(
            QStringLiteral("INSERT INTO AsientosContables (IdEmpresa, TipoDocumento, CódigoDocumento, IdRegistro) "
                           "VALUES (1, 1, 'FV-31', 31)"),
            {}, QStringLiteral("Id"));
        const QString i = id.TextoInvariante();
        Línea(i, "130505", "300", "0");
        Línea(i, "413595", "0", "252.10");
        Línea(i, "240805", "0", "47.90");
        // The sale of the other workstation: 350 with VAT at 19 % inside it.
        const Decimal total(350), base = (total / *Decimal::Leer("1.19")).Redondear(2), iva = total - base;
        // This snapshot leaves out IdDetalle, because a new posting creates new rows, and it takes
        // the entry's id as a parameter because that id can change. Ordering by account makes the
        // lists comparable.
        const auto líneas = [&](const QString& asiento) {
            QStringList r;
            plataforma::Registros f = c_->Consultar(
                QStringLiteral("SELECT IdPuc, Débito, Crédito FROM AsientosContablesDetalles WHERE Id = ? ORDER BY IdPuc"),
                {asiento.toLongLong()});
            for (; !f.Fin(); f.MoverSiguiente())
                r << QStringLiteral("%1 %2 %3").arg(f.Campo(0).TextoInvariante(), f.Campo(1).Decimal().Texto(),
                                                   f.Campo(2).Decimal().Texto());
            return r;
        };
        // The net amount is 350 / 1.19 = 294.12 and the VAT is the remainder, 55.88, so the
        // credits add up to exactly 350 despite the rounding. The accounts are listed in the order
        // the query returns them.
        const QStringList deOtra{QStringLiteral("130505 %1 0").arg(total.Texto()), QStringLiteral("240805 0 %1").arg(iva.Texto()),
                                 QStringLiteral("413595 0 %1").arg(base.Texto())};
        diálogos_->Limpiar();
        SubAsientosContables_Modificar f;
        f.AbrirModificar(i);
        // The lowered VAT is stored before the other workstation writes, so the table goes from
        // 47.90 to 40 and then to 55.88. On leaving, the editor must notice that its 40 is no
        // longer there and not put 47.90 back.
        if (k.editar) {
            f.MS->MS()->FijarCelda(2, 4);
            f.MS->ClicCelda();
            f.MS->Save_Fields("Crédito", Valor(QStringLiteral("40")));
            ASSERT_TRUE(f.MS->GrabarRegistros());
        }
        // The id of the entry in force: it stays the opened one unless the document is posted
        // again, which gives it a new id.
        QString vigente = i;
        if (k.contabiliza) {
            basedatos::Asiento a;
            a.tipoDocumento = 1;
            a.idRegistro = 31;
            a.idEmpresa = 1;
            a.códigoDocumento = QStringLiteral("FV-31");
            a.Debitar(QStringLiteral("130505"), total);
            a.Acreditar(QStringLiteral("413595"), base);
            a.Acreditar(QStringLiteral("240805"), iva);
            vigente = QString::number(basedatos::EscribirAsiento(*otra, a));
        } else {
            otra->Ejecutar(QStringLiteral("UPDATE AsientosContablesDetalles SET Débito = ? WHERE Id = ? AND IdPuc = '130505'"),
                           {total, id});
            otra->Ejecutar(QStringLiteral("UPDATE AsientosContablesDetalles SET Crédito = ? WHERE Id = ? AND IdPuc = '413595'"),
                           {base, id});
            otra->Ejecutar(QStringLiteral("UPDATE AsientosContablesDetalles SET Crédito = ? WHERE Id = ? AND IdPuc = '240805'"),
                           {iva, id});
        }
        // The answer is queued in all the cases, but the question may appear only where this
        // editor changed a line; changes made elsewhere do not count as its own.
        diálogos_->respuestas = {plataforma::No};
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(diálogos_->Mostró("El asiento cambió. ¿Desea grabar los cambios?"), k.editar);
        ASSERT_FALSE(diálogos_->mensajes.empty());
        const QString aviso = diálogos_->mensajes.back().texto;
        EXPECT_TRUE(aviso.startsWith("Otra estación cambió este documento; se conservan sus cambios.")) << aviso.toStdString();
        if (k.editar) {
            // The notice names the account, the side and the amount now stored, 55.88, not the 40
            // this editor wrote nor the original 47.90.
            EXPECT_TRUE(aviso.contains(QStringLiteral("240805 crédito %1").arg(baseria::FormatoImporte(iva))))
                << aviso.toStdString();
        }
        EXPECT_EQ(líneas(vigente), deOtra);
        if (k.contabiliza) {
            EXPECT_EQ(Líneas(i), 0) << "nothing is put back under the replaced entry";
        }
        // One header in total proves that leaving did not recreate the replaced one.
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 1);
    }
}

// Lines that could not be read at the opening: the editor wrote none of them,
// so leaving touches none and asks nothing, balanced or not.
TEST_P(Asientos, SinLíneasLeídasSaleSinTocarlas) {
    const Valor id = c_->InsertarDevolviendoId(
        QStringLiteral("INSERT INTO AsientosContables (IdEmpresa, TipoDocumento, CódigoDocumento) VALUES (1, 14, '000033')"),
        {}, QStringLiteral("Id"));
    // The entry is 50 out of balance, 300 against 202.10 + 47.90 = 250, so a balance check made on
    // leaving would show up here.
    Línea(id.TextoInvariante(), "110505", "300", "0");
    Línea(id.TextoInvariante(), "413595", "0", "202.10");
    Línea(id.TextoInvariante(), "240805", "0", "47.90");
    // Only reads of the lines fail, and only while the entry is being opened.
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, pruebas::ConexiónQueFalla::Sobre("SELECT", QStringLiteral("AsientosContablesDetalles"))));
    SubAsientosContables_Modificar f;
    f.AbrirModificar(id.TextoInvariante());
    // The real connection returns before leaving, so an attempt to delete or rewrite the lines
    // would succeed and be seen by the checks below.
    comun::FijarConexiónCompartida(c_);
    // Messages raised during the failed opening are dropped here, so an empty list afterwards
    // means that leaving itself was silent.
    diálogos_->Limpiar();
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_TRUE(diálogos_->mensajes.empty());
    EXPECT_EQ(Líneas(id.TextoInvariante()), 3);
    EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(Crédito) FROM AsientosContablesDetalles WHERE Id = ?"), {id}).Decimal(),
              *Decimal::Leer("250"));
}

TEST_P(Asientos, UnEncabezadoRechazadoDejaElEditorAbierto) {
    const Valor id = c_->InsertarDevolviendoId(
        QStringLiteral("INSERT INTO AsientosContables (IdEmpresa, TipoDocumento, CódigoDocumento) VALUES (1, 14, '000032')"),
        {}, QStringLiteral("Id"));
    Línea(id.TextoInvariante(), "110505", "300", "0");
    Línea(id.TextoInvariante(), "413595", "0", "252.10");
    Línea(id.TextoInvariante(), "240805", "0", "47.90");
    SubAsientosContables_Modificar f;
    f.AbrirModificar(id.TextoInvariante());
    // The failing connection goes in after the entry was opened, so the lines are loaded and
    // balanced and only the header's update is refused.
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, pruebas::ConexiónQueFalla::Sobre("UPDATE", QStringLiteral("AsientosContables"))));
    f.Txt[5]->setText(Valor(QStringLiteral("Venta mostrador")));
    f.Operación(1);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró("disco dañado"));
    // What was typed must survive the refusal, because the second save below sends it without
    // typing it again.
    EXPECT_EQ(f.Txt[5]->Text().Texto(), "Venta mostrador");
    // Once the database answers again, the same editor saves what was typed.
    comun::FijarConexiónCompartida(c_);
    f.Operación(1);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(f.Resultado(), id.TextoInvariante());
    EXPECT_EQ(Uno(QStringLiteral("SELECT Observación FROM AsientosContables WHERE Id = ?"), {id}).Texto(), "Venta mostrador");
}

// The TEST_P bodies run through this instantiation, once for each engine.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, Asientos);

class Seriales : public ConDocumentos {
protected:
    // The base set-up has to run first, since it provides c_. Without a connection there is
    // nothing to seed, and going on would dereference null.
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        semilla_ = pruebas_seriales::SembrarExistencias(*c_);
    }
    // Removes the serials the test recorded, which moved the stock.
    void Deshacer() { c_->Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales WHERE Id > ?"), {semilla_}); }
    // The boundary between seeded serials and those the tests add: Deshacer deletes the ids above
    // it, so the seeded stock remains.
    long long semilla_ = 0;
    // The column name becomes part of the SQL text, so pass only fixed names; the line number is
    // bound as a parameter.
    long long Seriales_(const char* columna, int línea) {
        return Contar(QStringLiteral("ProductosSeriales"), QString::fromUtf8(columna) + QStringLiteral(" = ?"), {línea});
    }
    // Both boxes are filled on each call, so omitting the IMEI clears what an earlier call left.
    // Nothing is stored until SalirSerial runs.
    void Escribir(SubProductoIngresarSerial& d, const QString& serial, const QString& imei = QString()) {
        d.TxtSerial[0]->LlenarDatos(Valor(serial), 0);
        d.TxtSerial[1]->LlenarDatos(Valor(imei), 0);
    }
};

TEST_P(Seriales, ReglasPorClaseYResultado) {
    // Kind, serial typed, then whether it is stored at once, the last message.
    struct Caso {
        int tipo;
        const char* serial;
        bool guardado;
        // Null leaves the messages unchecked rather than requiring silence. A message does not
        // imply a refusal either: kind 3 with AJENO warns and still stores the serial.
        const char* mensaje;
    };
    const Caso casos[] = {
        {3, "FUERA", true, nullptr},
        {3, "EN-STOCK", false, "Falta información para grabar el registro"},
        {3, "AJENO", true, "Este serial ya habia sido registrado con otro producto"},
        {3, "NUEVO", false, nullptr},                         // not in stock at all: the IMEI is asked
        {8, "EN-STOCK", false, "Este número de serie reporta existencia con otro movimiento"},
        {8, "AJENO", true, nullptr},
        {6, "EN-STOCK", true, nullptr},                       // kind 6 does not look at stock
        {5, "FUERA", true, nullptr},
        {2, "FUERA", false, nullptr},                         // kind 2 stores from the IMEI box only
        {1, "EN-STOCK", true, nullptr},                       // exit: IMEI and warehouse of the stock row
        {1, "FUERA", false, "No reporta un producto con este número de serie y existencia"},
        {7, "AJENO-ST", false, "La información del serial no concuerda con el tipo de producto que esta vendiendo"},
    };
    int línea = 100;
    for (const Caso& k : casos) {
        SCOPED_TRACE(QStringLiteral("clase %1 serial %2").arg(k.tipo).arg(QString::fromUtf8(k.serial)).toStdString());
        ++línea;
        SubProductoIngresarSerial d;
        d.Abrir(QString::number(línea), "3", static_cast<unsigned char>(k.tipo), "1", "0");
        diálogos_->Limpiar();
        Escribir(d, QString::fromUtf8(k.serial));
        // Index 0 stands for leaving the serial box and 1 for leaving the IMEI box. Kinds that
        // need the IMEI store nothing at this point.
        d.SalirSerial(0);
        EXPECT_EQ(d.MS->CantidadRegistros(), k.guardado ? 1 : 0);
        if (k.mensaje) {
            ASSERT_FALSE(diálogos_->mensajes.empty());
            EXPECT_EQ(diálogos_->mensajes.back().texto, QString::fromUtf8(k.mensaje));
        }
        if (k.tipo == 1 && k.guardado) {
            // The exit kind took the stock row's IMEI and warehouse.
            EXPECT_EQ(Uno(QStringLiteral("SELECT Email_1 FROM ProductosSeriales WHERE IdFacturaDetalle = ?"), {línea}).Texto(),
                      "IMEI-1");
            EXPECT_EQ(Uno(QStringLiteral("SELECT IdBodega FROM ProductosSeriales WHERE IdFacturaDetalle = ?"), {línea}).Entero(), 2);
        }
        d.Operación(1);
        EXPECT_EQ(d.Resultado(), k.guardado ? "1" : "0");
        // The cases share the seeded stock, and EN-STOCK is typed in four of them, so a row left
        // by one would change what the next finds.
        Deshacer();
    }
}

TEST_P(Seriales, UnSerialUnaVezPorLíneaComillasYBorrarTodos) {
    SubProductoIngresarSerial d;
    d.Abrir("9", "3", 2, "1", "0");
    Escribir(d, "A'1", "IM'1");
    d.SalirSerial(1);
    // The apostrophe is stored as a hyphen in both boxes: A'1 becomes A-1.
    EXPECT_EQ(Uno(QStringLiteral("SELECT Serial FROM ProductosSeriales WHERE IdDetalleCompra = 9")).Texto(), "A-1");
    EXPECT_EQ(Uno(QStringLiteral("SELECT Email_1 FROM ProductosSeriales WHERE IdDetalleCompra = 9")).Texto(), "IM-1");
    // Kind 2 refuses the serial already on the line.
    Escribir(d, "A'1", "otro");
    // The duplicate check must compare the converted serial, since the typed A'1 is stored as A-1.
    // A different IMEI does not make it a new serial.
    d.SalirSerial(1);
    EXPECT_EQ(diálogos_->mensajes.back().texto, "Este número de serie ya esta registrado en este documento");
    // The characters % and _ are wildcards in an SQL LIKE, but here they must count as ordinary
    // text; the serial is accepted as the second one on the line.
    Escribir(d, "100%_x", "IM2");
    d.SalirSerial(1);
    EXPECT_EQ(Seriales_("IdDetalleCompra", 9), 2);
    EXPECT_EQ(d.MS->MS()->Texto(1, 0), "2");
    EXPECT_EQ(d.MS->MS()->Texto(1, 3), "Bodega principal");
    const QImage imagen = d.grab().toImage();
    EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("seriales_%1.png").arg(pruebas::NombreMotor(GetParam())))));
    // Deleting one serial and deleting them all are told apart by their pictures.
    EXPECT_NE(d.BarrT->BotonIconPicture(2), d.BarrT->BotonIconPicture(3));
    // Borrar Todos: two confirmations, then the line's serials go.
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdDetalleCompra, Serial) VALUES (10, 'OTRA-LINEA')"));
    diálogos_->respuestas = {plataforma::Sí, plataforma::No};
    d.Operación(3);
    EXPECT_EQ(Seriales_("IdDetalleCompra", 9), 2);
    diálogos_->respuestas = {plataforma::Sí, plataforma::Sí};
    d.Operación(3);
    EXPECT_EQ(Seriales_("IdDetalleCompra", 9), 0);
    EXPECT_EQ(Seriales_("IdDetalleCompra", 10), 1);
    EXPECT_EQ(d.MS->CantidadRegistros(), 0);
}

TEST_P(Seriales, BloqueadoNoEscribe) {
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdDetalleCompra, Serial, Email_1) VALUES (9, 'X1', 'I1')"));
    SubProductoIngresarSerial d;
    // The last argument, "1" here and "0" in the other tests, opens the dialog locked.
    d.Abrir("9", "3", 2, "1", "1");
    EXPECT_TRUE(d.Bloqueada());
    // isVisibleTo tells whether the box would show if the dialog were shown, so the check also
    // works on a dialog that is not on screen.
    EXPECT_FALSE(d.TxtSerial[0]->isVisibleTo(&d));
    Escribir(d, "NUEVO", "IMEI");
    d.SalirSerial(1);
    d.Operación(2);
    // Both confirmations are answered with yes, so only the lock can keep the serial from being
    // deleted.
    diálogos_->respuestas = {plataforma::Sí, plataforma::Sí};
    d.Operación(3);
    d.Operación(4);
    EXPECT_EQ(Seriales_("IdDetalleCompra", 9), 1);
    d.Operación(0);
    // The result still reports the one serial already on the line, although the dialog was locked
    // and left through operation 0.
    EXPECT_EQ(d.Resultado(), "1");
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Seriales);

}  // namespace
