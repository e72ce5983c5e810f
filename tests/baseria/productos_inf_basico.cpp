// The quick product record on both engines: creating a product with its code
// and serials, leaving it (nothing of the opening remains), a serial another
// product holds, saving, and its opening through the mixed-document opener.
#include "basedatos/contabilidad_fixture.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/formularios/modal.h"
#include "productos_fotos.h"
#include "baseria/productos/sub_producto_inf_basico.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>

namespace {

using baseria::productos::SubProductoInfBasico;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;
using B = SubProductoInfBasico;

// Exercises the quick product record from opening to closing. AbrirBásico with -1 and a code
// inserts the product at once, and each serial typed is also written at once, so Operación(1)
// keeps rows that already exist and Operación(0) has to delete them. The tests therefore read the
// tables both while the form is open and after it closes. Codes and serials have their quotes
// turned into hyphens before they are compared or stored.
class InfBasico : public ConDocumentos {
protected:
    // The base class supplies c_, so it goes first. The serials table is emptied because the tests
    // use fixed serials, which leftovers would make look taken.
    void SetUp() override {
        ConDocumentos::SetUp();
        if (c_) c_->Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales"));
    }
    static void Teclear(telarin::TextBox* t, const Valor& v) {
        t->setText(v);
        emit t->CambioValor(v);
    }
    // Counts by product, so the serial held by the other product never mixes with those of the one
    // being edited.
    long long Seriales(long long producto) {
        return Contar(QStringLiteral("ProductosSeriales"), QStringLiteral("IdProducto = ?"), {producto});
    }
};

// A code another product has is refused before any row is written, whatever
// its case or quote; two workstations that both read a code as free cannot
// both store it.
TEST_P(InfBasico, UnCódigoDeOtroProductoNoInsertaNada) {
    const long long otro = c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Productos (CódigoProducto, NombreProducto, "
                                                                    "IdUsuario) VALUES ('T-7', 'Tornillo 7 mm', 7)"),
                                                     {}, QStringLiteral("IdProducto"))
                               .Entero();
    // Three spellings of one code: the same, another case, and a quote that becomes a hyphen, so
    // T'7 is compared as T-7.
    for (const char* código : {"T-7", "t-7", "T'7"}) {
        SCOPED_TRACE(código);
        diálogos_->Limpiar();
        B f;
        EXPECT_FALSE(f.AbrirBásico(QStringLiteral("-1"), 1, QString::fromUtf8(código)));
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("ya lo tiene el producto Tornillo 7 mm (%1)").arg(otro)));
        // Only the product inserted above: a refused opening must return false before it creates
        // its row.
        EXPECT_EQ(Contar(QStringLiteral("Productos")), 1);
    }
    auto otra = pruebas_contabilidad::OtraConexión(*c_);
    // An empty answer means the code is free. Both connections ask before either one writes, the
    // order in which two workstations would each believe they can take it.
    EXPECT_TRUE(B::CódigoOcupado(*c_, QStringLiteral("R-9"), 0).isEmpty());
    EXPECT_TRUE(B::CódigoOcupado(*otra, QStringLiteral("R-9"), 0).isEmpty());
    c_->Ejecutar(QStringLiteral("INSERT INTO Productos (CódigoProducto, IdUsuario) VALUES ('R-9', 7)"));
    // 'r-9' differs from the stored 'R-9' only in case, and the unique index still refuses it. The
    // earlier check alone cannot stop this, so the index must keep ignoring case.
    EXPECT_THROW(otra->Ejecutar(QStringLiteral("INSERT INTO Productos (CódigoProducto, IdUsuario) VALUES ('r-9', 8)")),
                 plataforma::ErrorBaseDatos);
    EXPECT_EQ(Contar(QStringLiteral("Productos")), 2);
}

TEST_P(InfBasico, NuevoConSerialesYSalirNoDejaNada) {
    const long long otro = c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Productos (NombreProducto, IdUsuario) "
                                                                    "VALUES ('Celular A', 7)"),
                                                     {}, QStringLiteral("IdProducto"))
                               .Entero();
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdProducto, Serial) VALUES (?, 'IMEI-2')"), {otro});
    struct Caso {
        const char* nombre;
        bool grabar;
    };
    // Both cases do the same work and differ only in how the form is closed, so any difference at
    // the end comes from saving or leaving.
    for (const Caso& k : {Caso{"salir", false}, Caso{"grabar", true}}) {
        SCOPED_TRACE(k.nombre);
        const long long antes = Contar(QStringLiteral("Productos"));
        B f;
        // The flag is written as 0 or 1, so the codes are CEL'0 and CEL'1 and are stored as CEL-0
        // and CEL-1.
        ASSERT_TRUE(f.AbrirBásico(QStringLiteral("-1"), 1, QStringLiteral("CEL'%1").arg(k.grabar)));
        const long long id = f.Resultado().toLongLong();
        // Joins four columns to check the defaults of the new row in one go. A null in any of them
        // would make the whole text null, so this also proves that all four are filled.
        EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoProducto || '/' || PUC || '/' || ListaVentas || '/' || LlevarSaldo "
                                     "FROM Productos WHERE IdProducto = ?"),
                      {id})
                      .Texto(),
                  QStringLiteral("CEL-%1/413501/1/1").arg(k.grabar));
        Teclear(f.TxtSerial, Valor(QStringLiteral("IMEI'1")));
        Teclear(f.TxtSerial, Valor(QString()));  // an empty box does nothing
        // Cleared here so that the single message expected below can only come from the repeated
        // serial.
        diálogos_->Limpiar();
        Teclear(f.TxtSerial, Valor(QStringLiteral("IMEI-2")));  // another product holds it
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_EQ(diálogos_->mensajes[0].texto, "Este serial ya fue registrado");
        EXPECT_EQ(diálogos_->mensajes[0].título, "Registrar serial");
        // The box is emptied after a refusal too, ready for the next serial.
        EXPECT_TRUE(f.TxtSerial->Text().Texto().isEmpty());
        // Only IMEI'1 was accepted, in the table and in the grid alike; the empty value and the
        // repeated serial added nothing.
        EXPECT_EQ(Seriales(id), 1);
        EXPECT_EQ(f.MS->CantidadRegistros(), 1);
        f.Operación(2);  // no command adds a serial row
        EXPECT_EQ(Seriales(id), 1);
        // Unlike the code and the serials, the name keeps its quotes, and also the bar that
        // separates fields in the program's list texts.
        Teclear(f.Txt[B::kNombre], Valor(QStringLiteral("Celular 'B' | 128 GB")));
        f.Operación(k.grabar ? 1 : 0);
        EXPECT_TRUE(f.Cerrada());
        // Whichever way the form closes, the other product's serial must survive; a deletion not
        // limited to this product would show here.
        EXPECT_EQ(Seriales(otro), 1);
        if (k.grabar) {
            EXPECT_EQ(f.Resultado(), QString::number(id));
            EXPECT_EQ(Uno(QStringLiteral("SELECT NombreProducto FROM Productos WHERE IdProducto = ?"), {id}).Texto(),
                      "Celular 'B' | 128 GB");
            EXPECT_EQ(Uno(QStringLiteral("SELECT Serial FROM ProductosSeriales WHERE IdProducto = ?"), {id}).Texto(), "IMEI-1");
        } else {
            EXPECT_EQ(f.Resultado(), "0");
            EXPECT_EQ(Contar(QStringLiteral("Productos")), antes);
            EXPECT_EQ(Seriales(id), 0);
        }
    }
}

TEST_P(InfBasico, SeAbrePorElAbridorConElCódigo) {
    c_->Ejecutar(QStringLiteral("INSERT INTO ConfProductosClasificación (IdClasificación, Clasificación) VALUES (1, 'Mercancías')"));
    int vistos = 0;
    // The opener blocks until the dialog closes, so the form is filled in and checked from this
    // callback, set up before the call.
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<B*>(&d);
        ASSERT_NE(f, nullptr);
        ++vistos;
        EXPECT_TRUE(f->Txt[B::kClasificación]->Locked());
        EXPECT_EQ(f->Txt[B::kCódigo]->Text().Texto(), "7701234");
        Teclear(f->Txt[B::kNombre], Valor(QStringLiteral("Audífonos inalámbricos")));
        Teclear(f->Txt[B::kCosto], Valor(plataforma::Decimal(45000)));
        Teclear(f->TxtSerial, Valor(QStringLiteral("SN-0001")));
        f->show();
        QCoreApplication::processEvents();
        pruebas_productos::SinEncimarse(*f);
        EXPECT_TRUE(f->grab().save(QDir(QCoreApplication::applicationDirPath())
                                       .filePath(QStringLiteral("producto_basico_%1.png").arg(pruebas::NombreMotor(GetParam())))));
        // Saving closes the dialog, and the opener then returns the product's id instead of "0".
        f->Operación(1);
    });
    // Kind 3 opens the quick record. The second field of the text is the code that the callback
    // finds already in its box.
    const QString id = baseria::FormulariosGeneralesLib().DocumentoMixto(3, QStringLiteral("-1"), QStringLiteral("1|7701234|0|0|0"));
    EXPECT_EQ(vistos, 1);
    EXPECT_GT(id.toLongLong(), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT PrecioCosto FROM Productos WHERE IdProducto = ?"), {id.toLongLong()}).Decimal(),
              plataforma::Decimal(45000));
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, InfBasico);

}  // namespace
