// Retyping a document's code over its label, on both engines, in every editor
// that offers it: the box opens on a double click of the code label only with
// the workstation's permission and on an unlocked document, a code another
// document of the company carries is refused, and a free one is kept.
#include "basedatos/contabilidad_fixture.h"
#include "baseria/compras/sub_compra_basica.h"
#include "baseria/tesoreria/sub_egreso.h"
#include "baseria/tesoreria/sub_recibo.h"
#include "baseria/ventas/sub_factura_codigo.h"
#include "baseria/ventas/sub_factura_electronica.h"
#include "plataforma/configuracion.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace {

using baseria::editores::MarcoDocumento;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;

// Checks a code change by driving real editors against real rows. The fixture redirects the
// settings folder, inserts documents and synthesizes the double click; the test crosses a table of
// editors with a table of cases. Each case stores the permission, inserts a fresh document, opens
// it, tries to bring up the code box and then compares the box, the label and the recorded
// messages. The permission must be stored before the editor is created, and the rows must be
// deleted afterwards because two editors share the Facturas table.
class CódigoTecleado : public ConDocumentos {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        plataforma::FijarCarpetaConfiguración(config_.path());
        // This must be the same name the test passes to GuardarAjuste, so that the permission is
        // stored under the application being run.
        comun::VariablesBaseria().NombreAplicación = QStringLiteral("PruebaCódigo");
    }
    void TearDown() override {
        // Let go of the folder here, since config_ deletes it when the fixture is destroyed.
        plataforma::FijarCarpetaConfiguración(QString());
        ConDocumentos::TearDown();
    }
    // A document of company 1 with its code; the id.
    QString Documento(const QString& tabla, const QString& columnas, const QString& código, const QString& clave) {
        // Table and column names cannot be bound as parameters, so they are spliced in; the two
        // values follow the order of the pair in columnas. For 000042 the stored numbering is
        // XX0100000042 and the code is 000042.
        return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO %1 (%2, IdEmpresa, IdUsuario) VALUES (?, ?, 1, 7)")
                                             .arg(tabla, columnas),
                                         {QStringLiteral("XX01000000") + código.right(2), código}, clave)
            .TextoInvariante();
    }
    static void DobleClic(QWidget* w) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers synchronously, so the label's handler has finished when this returns.
        QCoreApplication::sendEvent(w, &e);
    }
    QTemporaryDir config_;
};

struct Editor {
    const char* nombre;
    const char* tabla;
    const char* columnas;  // the stored numbering and the code
    const char* clave;
    // A factory, because every case needs a newly built editor.
    std::function<std::unique_ptr<MarcoDocumento>()> crear;
    bool abre;  // the code invoice opens its box on a double click of its own
};

TEST_P(CódigoTecleado, SóloConPermisoYSinRepetirEnLaEmpresa) {
    const Editor editores[] = {
        {"factura electrónica", "Facturas", "Numeración, CódigoFactura", "IdFactura",
         [] { return std::make_unique<baseria::ventas::SubFacturaElectronica>(); }, true},
        {"compra", "Compras", "Numeración, CódigoCompra", "IdCompra",
         [] { return std::make_unique<baseria::compras::SubCompra_Basica>(); }, true},
        {"egreso", "Egresos", "CódigoPago, CódigoEgreso", "IdPago",
         [] { return std::make_unique<baseria::tesoreria::SubEgreso>(); }, true},
        {"recibo de caja", "RecibosCaja", "CódigoPago, CódigoRecibo", "IdPago",
         [] { return std::make_unique<baseria::tesoreria::SubRecibo>(); }, true},
        {"factura por código", "Facturas", "Numeración, CódigoFactura", "IdFactura",
         [] { return std::make_unique<baseria::ventas::SubFacturaCódigo>(); }, false},
    };
    // A null código also means that the box must stay closed, and mensaje is then not looked at.
    struct Caso {
        const char* nombre;
        const char* permiso;
        unsigned char bloquear;
        const char* código;    // typed when the box opens
        const char* mensaje;   // nullptr: accepted
    };
    const Caso casos[] = {
        {"sin permiso", "0", 0, nullptr, nullptr},
        {"bloqueado", "1", 1, nullptr, nullptr},
        {"usado en la empresa", "1", 0, "000042", "ya existe"},
        {"libre", "1", 0, "000077", nullptr},
    };
    for (const Editor& ed : editores) {
        SCOPED_TRACE(ed.nombre);
        const QString tabla = QString::fromUtf8(ed.tabla), columnas = QString::fromUtf8(ed.columnas),
                      clave = QString::fromUtf8(ed.clave);
        // Stays in the table through all of this editor's cases: it is the document that makes
        // 000042 a repeated code.
        const QString otro = Documento(tabla, columnas, QStringLiteral("000042"), clave);
        for (const Caso& k : casos) {
            SCOPED_TRACE(k.nombre);
            plataforma::GuardarAjuste(QStringLiteral("PruebaCódigo"), "Variables", "cambiarconsecutivos", k.permiso);
            const QString id = Documento(tabla, columnas, QStringLiteral("000041"), clave);
            std::unique_ptr<MarcoDocumento> f = ed.crear();
            f->Abrir(id, 0, k.bloquear);
            // Drops anything said while opening, so the counts below cover only the retyping.
            diálogos_->Limpiar();
            telarin::TextBox* caja = f->Txt[0];
            // The box's place before the attempt; a refused attempt must leave it exactly there.
            const QRect fuera = caja->geometry();
            // The cast in the other branch is valid only because the one row with abre false
            // creates a SubFacturaCódigo.
            if (ed.abre) DobleClic(f->LblCódigo);
            else static_cast<baseria::ventas::SubFacturaCódigo*>(f.get())->EditarCódigo();
            // Open means that the box now overlaps the label. Both geometries are relative to the
            // parent widget.
            const bool abierta = caja->geometry().intersects(f->LblCódigo->geometry());
            EXPECT_EQ(abierta, k.código != nullptr);
            if (!abierta) {
                EXPECT_EQ(caja->geometry(), fuera);
                EXPECT_TRUE(diálogos_->mensajes.empty());
            } else {
                EXPECT_FALSE(caja->Locked());
                caja->setText(Valor(QString::fromUtf8(k.código)));
                // Emitted by hand to stand for the user committing the text; the checks below look
                // at what its handlers did.
                emit caja->CambioValor(Valor(QString::fromUtf8(k.código)));
                EXPECT_EQ(diálogos_->mensajes.size(), k.mensaje ? 1u : 0u)
                    << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
                if (k.mensaje) {
                    EXPECT_TRUE(diálogos_->Mostró(k.mensaje));
                }
                // A refusal brings back 000041 in both box and label, while an accepted 000077
                // stays. The label is compared by its ending, so text may precede the code.
                const QString queda = k.mensaje ? QStringLiteral("000041") : QString::fromUtf8(k.código);
                EXPECT_EQ(caja->Text().Texto(), queda);
                EXPECT_TRUE(f->LblCódigo->text().endsWith(queda)) << f->LblCódigo->text().toStdString();
            }
            // Without this, the 000077 accepted by the first invoice editor would still be in
            // Facturas when the last one tries it as free.
            c_->Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabla, clave), {id.toLongLong()});
        }
        c_->Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabla, clave), {otro.toLongLong()});
    }
    // The last case leaves the permission at 1, so it is turned off again.
    plataforma::GuardarAjuste(QStringLiteral("PruebaCódigo"), "Variables", "cambiarconsecutivos", "0");
}

DOCUMENTOS_EN_AMBOS_MOTORES(CódigoTecleado);

}  // namespace
