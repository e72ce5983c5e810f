// A purchase and a payment voucher of the operations menu are written only
// when the editor that would show them exists, and Cancel on the question for
// a company's first purchase number writes nothing, on both engines.
#include "pagos_base.h"

#include "baseria/abridores/abridores_publicos.h"
#include "basedatos/impresion/tablas_impresion.h"
#include "telarin/informes/impresoras.h"
#include "vendora/documentos/lbr_documentos.h"
#include "vendora/pagos/funciones_menu.h"

#include <optional>

namespace {

using namespace pruebas_pagos;

class MenuDocumentos : public Pagos {
protected:
    void SetUp() override {
        Pagos::SetUp();
        if (IsSkipped()) return;
        // As the program registers them: the document dispatcher, with no editors behind it.
        documento_ = std::make_unique<baseria::AbridorTemporal>(QStringLiteral("DocumentoBásico"), [](const QStringList& a) {
            return baseria::AdministraciónLib().DocumentoBásico(short(a.value(0).toInt()), a.value(1), a.value(2));
        });
        editor_ = std::make_unique<baseria::AbridorTemporal>(
            QStringLiteral("DocumentoBásicoEditor"), [](const QStringList& a) {
                return baseria::AdministraciónLib().EditorDocumentoBásico(short(a.value(0).toInt()), a.value(1),
                                                                          a.value(2));
            });
        plataforma::GuardarAjuste(NombreAplicaciónVendora + QStringLiteral("5"), QStringLiteral("MenuWizar"),
                                  QStringLiteral("Compras"), QStringLiteral("0"));
        comun::VariablesSesión& v = comun::VariablesVendora();
        v.ListaFormatos = QStringLiteral("1|2|3|4|5|6");
        v.SWEditarDocumentos = QStringLiteral("1");
        v.SWTodasEmpresa = 0;
    }
    // The editor DocumentoBásico opens for a new document of this kind.
    static QString EditorDe(short tipo) {
        return baseria::AbrirPorNombre(QStringLiteral("DocumentoBásicoEditor"),
                                       {QString::number(tipo), QStringLiteral("-1"),
                                        ConfiguraciónDocumentoBásico(tipo, 1, 0)})
            .value_or(QString());
    }
    std::unique_ptr<baseria::AbridorTemporal> documento_, editor_;
};

TEST_P(MenuDocumentos, SinEditorNadaSeEscribeYConEditorSeAbreLoEscrito) {
    SALTAR_SIN_MOTOR(c_);
    struct Caso {
        int función;
        short tipo;
        const char* tabla;
    } casos[] = {{1, 1, "Compras"}, {2, 3, "Egresos"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabla);
        const QString editor = EditorDe(caso.tipo);
        ASSERT_FALSE(editor.isEmpty());
        // An editor already built is taken out for the first half, and put back
        // at the end of the case.
        std::optional<baseria::AbridorTemporal> apartado;
        if (baseria::ExisteAbridor(editor)) {
            apartado.emplace(editor, baseria::Abridor{});
            baseria::QuitarAbridor(editor);
        }
        ASSERT_FALSE(baseria::ExisteAbridor(editor)) << editor.toStdString();
        const long long números = Contar(QStringLiteral("NumeraciónDocumentos"));
        diálogos_->Limpiar();
        diálogos_->entradas = {QStringLiteral("1")};
        EjecutarFunciónMenú(caso.función, nullptr, QStringLiteral("1"));
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Función no disponible")));
        EXPECT_EQ(Contar(QString::fromLatin1(caso.tabla)), 0);
        EXPECT_EQ(Contar(QStringLiteral("NumeraciónDocumentos")), números) << "no number was taken";

        // With the editor, the new document is written and opened in it.
        QStringList abiertos;
        baseria::AbridorTemporal conEditor(editor, [&](const QStringList& a) {
            abiertos << a.value(0);
            return QStringLiteral("0");
        });
        diálogos_->Limpiar();
        diálogos_->entradas = {QStringLiteral("1")};
        EjecutarFunciónMenú(caso.función, nullptr, QStringLiteral("1"));
        EXPECT_FALSE(diálogos_->Mostró(QStringLiteral("Función no disponible")));
        ASSERT_EQ(Contar(QString::fromLatin1(caso.tabla)), 1);
        ASSERT_EQ(abiertos.size(), 1);
        EXPECT_GT(abiertos[0].toLongLong(), 0);
    }
}

TEST_P(MenuDocumentos, CancelarElPrimerNumeroDeCompraNoEscribeNada) {
    SALTAR_SIN_MOTOR(c_);
    int abiertos = 0;
    baseria::AbridorTemporal conEditor(EditorDe(1), [&](const QStringList&) {
        ++abiertos;
        return QStringLiteral("0");
    });
    // The company's first purchase asks for its number: Cancel.
    diálogos_->Limpiar();
    diálogos_->entradas = {std::nullopt};
    EjecutarFunciónMenú(1, nullptr, QStringLiteral("1"));
    EXPECT_EQ(Contar(QStringLiteral("Compras")), 0);
    EXPECT_EQ(Contar(QStringLiteral("ConsecutivosDocumentos")), 0);
    EXPECT_EQ(abiertos, 0);
    EXPECT_TRUE(diálogos_->mensajes.empty()) << diálogos_->mensajes.front().texto.toStdString();

    // A number typed is the first one.
    diálogos_->entradas = {QStringLiteral("41")};
    EjecutarFunciónMenú(1, nullptr, QStringLiteral("1"));
    EXPECT_EQ(Contar(QStringLiteral("Compras")), 1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT Numeración FROM Compras")).right(2), QStringLiteral("41"));
    EXPECT_EQ(abiertos, 1);
}

// "Pago proveedores" prints the payment voucher it wrote on its own template,
// through a stand-in of the print and once through the real print.
TEST_P(MenuDocumentos, PagoProveedoresImprimeElComprobanteDeEgreso) {
    SALTAR_SIN_MOTOR(c_);
    basedatos::CargarPlantillasIncluidas(*c_);
    baseria::AbridorTemporal conEditor(EditorDe(3), [](const QStringList& a) { return a.value(0); });
    diálogos_->Limpiar();
    diálogos_->respuestas = {plataforma::Sí};
    EjecutarFunciónMenú(2, nullptr, QStringLiteral("1"));
    const QString egreso = Texto(QStringLiteral("SELECT MAX(IdPago) FROM Egresos"));
    ASSERT_GT(egreso.toLongLong(), 0);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Desea imprimir el egreso")));
    EXPECT_EQ(impresiones_, QStringList{QStringLiteral("6:%1:Comprobante de egreso").arg(egreso)});

    // The real print of the same voucher.
    impresión_.reset();
    telarin::ImpresorasDePrueba impresoras;
    impresoras->elecciones.push_back(telarin::EleccionImpresora{QStringLiteral("Caja"), 1});
    baseria::ConductorModal tira([](QDialog&) {});
    diálogos_->respuestas = {plataforma::Sí};
    EjecutarFunciónMenú(2, nullptr, QStringLiteral("1"));
    const QString segundo = Texto(QStringLiteral("SELECT MAX(IdPago) FROM Egresos"));
    ASSERT_GT(segundo.toLongLong(), egreso.toLongLong());
    ASSERT_EQ(impresoras->trabajos.size(), 1u);
    const QString impreso = impresoras->trabajos[0].texto;
    EXPECT_TRUE(impreso.contains(QStringLiteral("COMPROBANTE DE EGRESO"))) << impreso.toStdString();
    EXPECT_FALSE(impreso.contains(QStringLiteral("CIERRE DE CAJA"))) << impreso.toStdString();
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, MenuDocumentos);

}  // namespace
