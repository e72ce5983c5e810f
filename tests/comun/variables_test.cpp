// Session values: LlenarVariables with and without the rows it reads, the two
// separate copies, and the digits of document codes.
#include "comun/variables.h"

#include "base_compartida.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace comun;
using plataforma::Valor;

namespace {

// Fixture that starts a case from three empty tables. A case inserts the rows it is about, so an
// absent user, company or options row is a situation that can be tested on its own.
class Sesión : public pruebas_comun::ConBase {
protected:
    void SetUp() override {
        ConBase::SetUp();
        // A skip raised inside ConBase::SetUp only returns from that function, so without this
        // check the deletes below would still run in a skipped test.
        if (IsSkipped()) return;
        for (const char* t : {"Usuarios", "EmpresasContables", "OpcionesIniciales"}) Vaciar(t);
    }
    // idEmpresa is a Valor rather than an int so that a case can store a null company. The default
    // account 11 and the two switches at 1 differ from the zeros expected when the row is missing,
    // so a loaded row can be told from an absent one.
    void Usuario(int id, const Valor& idEmpresa, int cuenta = 11, int todas = 1, int administrador = 1, int editar = 0) {
        c_->Ejecutar("INSERT INTO Usuarios (IdUsuario, Login, IdCuenta, IdEmpresa, SWTodasEmpresa, SWAdministrador, "
                     "SWEditarDocumentos) VALUES (?, ?, ?, ?, ?, ?, ?)",
                     {id, QStringLiteral("usuario%1").arg(id), cuenta, idEmpresa, todas, administrador, editar});
    }
    // The company's own IdCuenta is fixed at 99, apart from the user's 11, so a session account
    // taken from the wrong table would fail the comparison with "11".
    void Empresa(int id, int retención, int iva, int cifras) {
        c_->Ejecutar("INSERT INTO EmpresasContables (IdEmpresa, Nombre, AplicarRetenciónCompras, FacturarIVA, IdCuenta, "
                     "CifrasDocumentos) VALUES (?, 'Empresa', ?, ?, 99, ?)",
                     {id, retención, iva, cifras});
    }
    // The format columns hold distinct numbers (4, 5, 6, despachos, 8, 9), so a swapped or dropped
    // column shows up as a different ListaFormatos. taller is a Valor because one case needs it
    // null.
    void Opciones(const Valor& taller, int despachos) {
        c_->Ejecutar("INSERT INTO OpcionesIniciales (Id, SWIvaIncluido, SWActivarMayúsculas, SWActivarSeguridadWindows, "
                     "SWVariasEmpresa, SWComprasTallerInventario, SwFormato_CobroPuntoVenta, IdFormatoFactura, "
                     "IdFormatoCompra, IdFormatoProducto, SwFormato_Despachos, SwFormatoCotización, SwFormatoNegocios) "
                     "VALUES (0, 1, 1, 1, 0, ?, 3, 4, 5, 6, ?, 8, 9)",
                     {taller, despachos});
    }
};
EN_AMBOS_MOTORES(Sesión);

TEST_P(Sesión, SinFilasQuedanLosValoresDeFalta) {
    VariablesSesión v;
    v.IdUsuario = "5";
    LlenarVariables(v);
    EXPECT_EQ(v.IdCuenta, "0");
    EXPECT_EQ(v.IdEmpresa, 0);
    EXPECT_EQ(v.SWTodasEmpresa, 0);
    EXPECT_EQ(v.SWAdministrador, "0");
    EXPECT_EQ(v.SWEditarDocumentos, "0");
    // "-1" differs from the 0 and 1 that the switches hold once loaded, so an unread company or
    // options row stays distinguishable from a stored "no".
    for (const QString* s : {&v.AplicarRetenciónCompras, &v.FacturarIVA, &v.CifrasDocumentos, &v.SWIvaIncluido,
                             &v.SWActivarMayúsculas, &v.SWVariasEmpresa, &v.SwFormato_CobroPuntoVenta})
        EXPECT_EQ(*s, "-1");
    EXPECT_EQ(v.SWComprasTallerInventario, 2);
    EXPECT_EQ(v.ListaFormatos, "0|0|0|0|0|0");
    EXPECT_EQ(LlenarListaFormatos(), "0|0|0|0|0|0");
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// With no user row IdEmpresa stays 0, and the company lookup still runs with that 0. The company
// stored under 0 therefore supplies 1, 0 and 6.
TEST_P(Sesión, UnUsuarioSinFilaTomaLaEmpresaCero) {
    Empresa(0, 1, 0, 6);
    VariablesSesión v;
    v.IdUsuario = "5";
    LlenarVariables(v);
    EXPECT_EQ(v.IdEmpresa, 0);
    EXPECT_EQ(v.AplicarRetenciónCompras, "1");
    EXPECT_EQ(v.FacturarIVA, "0");
    EXPECT_EQ(v.CifrasDocumentos, "6");
}

TEST_P(Sesión, CargaLasFilasDelUsuarioSuEmpresaYLasOpciones) {
    Usuario(5, 2, 11, 1, 1, 0);
    // User 6 and company 3 are decoys: company 3 holds 0, 1 and 8 against the expected 1, 0 and 6,
    // so a lookup that picked the wrong row would be noticed.
    Usuario(6, 3);
    Empresa(2, 1, 0, 6);
    Empresa(3, 0, 1, 8);
    Opciones(0, -1);
    VariablesSesión v;
    v.IdUsuario = "5";
    LlenarVariables(v);
    EXPECT_EQ(v.IdCuenta, "11");
    EXPECT_EQ(v.IdEmpresa, 2);
    EXPECT_EQ(v.SWTodasEmpresa, 1);
    EXPECT_EQ(v.SWAdministrador, "1");
    EXPECT_EQ(v.SWEditarDocumentos, "0");
    EXPECT_EQ(v.AplicarRetenciónCompras, "1");
    EXPECT_EQ(v.FacturarIVA, "0");
    EXPECT_EQ(v.CifrasDocumentos, "6");
    EXPECT_EQ(v.SWIvaIncluido, "1");
    EXPECT_EQ(v.SWActivarMayúsculas, "1");
    EXPECT_EQ(v.SWVariasEmpresa, "0");
    EXPECT_EQ(v.SWComprasTallerInventario, 1);  // stored 0
    EXPECT_EQ(v.SwFormato_CobroPuntoVenta, "3");
    EXPECT_EQ(v.ListaFormatos, "4|5|6|0|8|9");  // SwFormato_Despachos -1 becomes 0

    // Filling the same object again replaces its earlier values. SWComprasTallerInventario is the
    // inverse of the stored switch: 0 gave 1 above, and 1 gives 0 here. A dispatch format of 7
    // passes through unchanged, unlike -1.
    c_->Ejecutar("UPDATE OpcionesIniciales SET SWComprasTallerInventario = 1, SwFormato_Despachos = 7");
    LlenarVariables(v);
    EXPECT_EQ(v.SWComprasTallerInventario, 0);
    EXPECT_EQ(v.ListaFormatos, "4|5|6|7|8|9");
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// Both functions hand out a lasting object, so the IdUsuario written here is still there when
// LlenarVariables reads it. The checks for 0 and an empty list after the first fill need the
// VariablesBaseria copy to be unfilled when the case begins.
TEST_P(Sesión, CadaCopiaSeLlenaAparte) {
    Usuario(5, 2);
    Usuario(6, 3);
    VariablesBaseria().IdUsuario = "5";
    VariablesVendora().IdUsuario = "6";
    LlenarVariables(VariablesVendora());
    EXPECT_EQ(VariablesVendora().IdEmpresa, 3);
    EXPECT_EQ(VariablesBaseria().IdEmpresa, 0);
    EXPECT_TRUE(VariablesBaseria().ListaFormatos.isEmpty());
    LlenarVariables(VariablesBaseria());
    EXPECT_EQ(VariablesBaseria().IdEmpresa, 2);
    EXPECT_EQ(VariablesVendora().IdEmpresa, 3);
}

TEST_P(Sesión, UnValorIlegibleDelUsuarioLlegaAlLlamadorYUnoDeOpcionesSeSalta) {
    Usuario(5, Valor::Nulo());
    VariablesSesión v;
    v.IdUsuario = "5";
    // A null company in the user row is not treated like a missing row: the conversion error
    // leaves LlenarVariables and the caller has to handle it.
    EXPECT_THROW(LlenarVariables(v), std::invalid_argument);

    // Without the user row the next call gets past the step that threw and reaches the options
    // row.
    Vaciar("Usuarios");
    Opciones(Valor::Nulo(), 0);
    // 5 is neither the 2 seen without rows nor a result of the 0/1 inversion, so finding it
    // afterwards proves that the field was not written.
    v.SWComprasTallerInventario = 5;
    LlenarVariables(v);
    EXPECT_EQ(v.SWComprasTallerInventario, 5);  // an empty switch leaves the value as it was
    EXPECT_EQ(v.SwFormato_CobroPuntoVenta, "3");  // and the steps after it still run
}

// plano selects the form. With 1 the number is padded with zeros to cifras digits, and to four at
// least; with 0 the company takes two digits and the number eight, and cifras of 4 or 6 makes no
// difference.
struct CasoCifras {
    int cifras;
    const char* número;
    int plano;
    int empresa;
    const char* esperado;
};

// In the stored form company 12 and "5" give "12" followed by "00000005". An empty number counts
// as zero, so company 7 gives "07" followed by eight zeros.
TEST(DevolverCódigoCifras, Tabla) {
    const CasoCifras casos[] = {
        {2, "5", 1, 1, "0005"},           // at least four digits
        {0, "12", 1, 1, "0012"},
        {6, "123", 1, 1, "000123"},
        {6, "1234567", 1, 1, "1234567"},  // longer than the digits: unchanged
        {4, "1234", 1, 1, "1234"},
        {6, "5", 0, 12, "1200000005"},    // stored form: company, then eight digits
        {6, "123", 0, 1, "0100000123"},
        {4, "", 0, 7, "0700000000"},
    };
    // The table shares one assertion, so the inputs are streamed to show which row failed.
    for (const CasoCifras& c : casos)
        EXPECT_EQ(DevolverCódigoCifras(c.cifras, c.número, c.plano, c.empresa), c.esperado)
            << c.cifras << " " << c.número << " " << c.plano << " " << c.empresa;
}

}  // namespace
