// The back office's "Nuevo" of customer notes: it offers the kinds of note the
// company makes (the plain note always; the electronic one to a company that
// invoices electronically), each new note opens in its own kind's editor, and
// so does the note when it is opened again. First through stand-ins that
// record what each editor receives, then through the real plain editor.
#include "oficina_base.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/notas/sub_notas_clientes.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/grid/super_grid.h"
#include "telarin/textbox/textbox.h"
#include "vendora/oficina/programa_oficina.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

using vendora::ClasesOficina;
using vendora::VentanaOficina;

class OficinaNotasClientes : public BaseOficina {
protected:
    void SetUp() override {
        BaseOficina::SetUp();
        if (!c_) return;
        for (const char* nombre : {"SubNotasClientes", "SubNotasClientes_Elect"})
            editores_.push_back(std::make_unique<baseria::AbridorTemporal>(QString::fromUtf8(nombre), [this, nombre](const QStringList& a) {
                llamadas_.push_back({QString::fromUtf8(nombre), a});
                return QStringLiteral("0");
            }));
    }
    void TearDown() override {
        editores_.clear();
        BaseOficina::TearDown();
    }
    int ClaseNotas() const { return Clase("Notas de clientes"); }
    static QStringList Nombres(QMenu* m) {
        QStringList n;
        for (QAction* a : m->actions()) n << a->text();
        return n;
    }
    long long ÚltimaNota() { return c_->Consultar("SELECT MAX(IdNota) FROM NotasDebito").Campo(0).Entero(); }
    plataforma::Valor ClaseDeNota(long long nota) {
        return c_->Consultar("SELECT SwElectrónica FROM NotasDebito WHERE IdNota = ?", {nota}).Campo(0);
    }
    struct Llamada {
        QString editor;
        QStringList argumentos;
    };
    std::vector<Llamada> llamadas_;
    std::vector<std::unique_ptr<baseria::AbridorTemporal>> editores_;
};

// Which kinds a company is offered: the plain note alone, and the electronic
// one too for each sign that the company invoices electronically.
TEST_P(OficinaNotasClientes, NuevoOfreceLasClasesDeNotaDeLaEmpresa) {
    const long long empresa = comun::VariablesVendora().IdEmpresa;
    const QString formato = c_->Consultar("SELECT COALESCE(IdFormatoFactura, 0) FROM OpcionesIniciales WHERE Id = 0")
                                .Campo(0)
                                .TextoInvariante();
    const QString empresaFactura =
        c_->Consultar("SELECT COALESCE(IdEmpresa, 0) FROM Facturas WHERE IdFactura = 1").Campo(0).TextoInvariante();
    struct Caso {
        const char* nombre;
        QString preparar, deshacer;
        bool electrónica;
    } casos[] = {
        {"la empresa de demostración", QString(), QString(), false},
        {"factura con el editor electrónico", QStringLiteral("UPDATE OpcionesIniciales SET IdFormatoFactura = 6 WHERE Id = 0"),
         QStringLiteral("UPDATE OpcionesIniciales SET IdFormatoFactura = %1 WHERE Id = 0").arg(formato), true},
        {"resolución con las credenciales del servicio",
         QStringLiteral("INSERT INTO FacturasResoluciones (IdEmpresa, SwActiva, SwFactura, TokenEmp) VALUES (%1, 1, 1, 'T-1')")
             .arg(empresa),
         QStringLiteral("DELETE FROM FacturasResoluciones WHERE TokenEmp = 'T-1'"), true},
        {"una factura ya enviada", QStringLiteral("UPDATE Facturas SET SwEnviado = 1, IdEmpresa = %1 WHERE IdFactura = 1").arg(empresa),
         QStringLiteral("UPDATE Facturas SET SwEnviado = 0, IdEmpresa = %1 WHERE IdFactura = 1").arg(empresaFactura), true},
        {"otra empresa que factura electrónicamente",
         QStringLiteral("INSERT INTO FacturasResoluciones (IdEmpresa, SwActiva, SwFactura, TokenEmp) VALUES (%1, 1, 1, 'T-1')")
             .arg(empresa + 1),
         QStringLiteral("DELETE FROM FacturasResoluciones WHERE TokenEmp = 'T-1'"), false},
    };
    VentanaOficina v;
    v.Clases()->setCurrentRow(ClaseNotas());
    ASSERT_TRUE(v.AcciónNuevo()->isEnabled());
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        if (!k.preparar.isEmpty()) c_->Ejecutar(k.preparar);
        const QStringList esperadas = k.electrónica ? QStringList{"Nota de cliente", "Nota de cliente electrónica"}
                                                    : QStringList{"Nota de cliente"};
        EXPECT_EQ(Nombres(v.MenúNotasClientes()), esperadas);
        if (k.electrónica) {
            QMenu* m = v.MenúNotasClientes();
            m->adjustSize();
            EXPECT_TRUE(pruebas::GuardarImagen(
                m->grab().toImage(), QStringLiteral("oficina_nueva_nota_cliente_%1.png").arg(pruebas::NombreMotor(GetParam()))));
        }
        if (!k.deshacer.isEmpty()) c_->Ejecutar(k.deshacer);
    }
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// A company that makes only the plain note gets it at once from "Nuevo"; one
// that makes both chooses; each new note is recorded as its kind, opens new in
// its editor, and opens there again from the list. A note of an older program
// (no kind) opens in the electronic editor, as it always did.
TEST_P(OficinaNotasClientes, CadaNotaNuevaAbreEnElEditorDeSuClase) {
    VentanaOficina v;
    v.Clases()->setCurrentRow(ClaseNotas());
    v.AbrirNuevo();
    ASSERT_EQ(llamadas_.size(), 1u);
    const long long plana = ÚltimaNota();
    EXPECT_EQ(llamadas_[0].editor, "SubNotasClientes");
    EXPECT_EQ(llamadas_[0].argumentos, (QStringList{QString::number(plana), "1", "0"}));
    EXPECT_EQ(ClaseDeNota(plana).Entero(), 0);

    c_->Ejecutar("UPDATE OpcionesIniciales SET IdFormatoFactura = 6 WHERE Id = 0");
    QMenu* m = v.MenúNotasClientes();
    ASSERT_EQ(m->actions().size(), 2);
    llamadas_.clear();
    m->actions()[1]->trigger();
    ASSERT_EQ(llamadas_.size(), 1u);
    const long long electrónica = ÚltimaNota();
    ASSERT_GT(electrónica, plana);
    EXPECT_EQ(llamadas_[0].editor, "SubNotasClientes_Elect");
    EXPECT_EQ(llamadas_[0].argumentos, (QStringList{QString::number(electrónica), "1", "0"}));
    EXPECT_EQ(ClaseDeNota(electrónica).Entero(), 1);
    llamadas_.clear();
    m->actions()[0]->trigger();
    ASSERT_EQ(llamadas_.size(), 1u);
    EXPECT_EQ(llamadas_[0].editor, "SubNotasClientes");
    EXPECT_EQ(ClaseDeNota(ÚltimaNota()).Entero(), 0);

    // Opened again from the list, each in its own editor.
    const long long anterior = c_->Consultar("SELECT MIN(IdNota) FROM NotasDebito").Campo(0).Entero();
    ASSERT_TRUE(ClaseDeNota(anterior).EsNulo());
    struct Caso {
        long long nota;
        const char* editor;
    };
    for (const Caso& k : {Caso{plana, "SubNotasClientes"}, Caso{electrónica, "SubNotasClientes_Elect"},
                          Caso{anterior, "SubNotasClientes_Elect"}}) {
        SCOPED_TRACE(k.nota);
        v.Recargar();
        ASSERT_TRUE(IrA(v, "IdNota", QString::number(k.nota)));
        llamadas_.clear();
        v.AbrirActual();
        ASSERT_EQ(llamadas_.size(), 1u);
        EXPECT_EQ(llamadas_[0].editor, QString::fromUtf8(k.editor));
        EXPECT_EQ(llamadas_[0].argumentos.value(0), QString::number(k.nota));
    }
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// Through the real editor: the plain note opens new, editable, under its own
// title.
TEST_P(OficinaNotasClientes, LaNotaPlanaNuevaAbreEnSuEditor) {
    editores_.clear();
    VentanaOficina v;
    v.Clases()->setCurrentRow(ClaseNotas());
    bool visto = false;
    {
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<baseria::notas::SubNotasClientes*>(&d);
            ASSERT_NE(f, nullptr);
            visto = true;
            EXPECT_EQ(f->Txt[baseria::notas::SubNota::kCódigo]->Text().Texto(),
                      c_->Consultar("SELECT CódigoNota FROM NotasDebito WHERE IdNota = ?", {ÚltimaNota()}).Campo(0).Texto());
            EXPECT_EQ(f->Descripción().título, QStringLiteral("NOTA DEVOLUCIÓN CLIENTE"));
            EXPECT_FALSE(f->SoloLectura());
            f->resize(f->size());
            EXPECT_TRUE(pruebas::GuardarImagen(f->grab().toImage(),
                                               QStringLiteral("oficina_nota_cliente_nueva_%1.png").arg(pruebas::NombreMotor(GetParam()))));
            f->Operación(0);
        });
        v.AbrirNuevo();
    }
    EXPECT_TRUE(visto);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, OficinaNotasClientes);

}  // namespace
