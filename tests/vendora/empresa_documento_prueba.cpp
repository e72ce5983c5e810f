// The company a payment voucher and a purchase of the operations menu are
// written under: who is asked for it, and that leaving the company chooser
// writes nothing, on both engines.
#include "pagos_base.h"

#include "vendora/pagos/funciones_menu.h"

namespace {

using namespace pruebas_pagos;

class EmpresaDocumento : public Pagos {};

TEST_P(EmpresaDocumento, ElEgresoYLaCompraTomanLaEmpresaQueElUsuarioPuedeElegir) {
    SALTAR_SIN_MOTOR(c_);
    // The purchase is created here, not by the purchase wizard.
    plataforma::GuardarAjuste(NombreAplicaciónVendora + QStringLiteral("5"), QStringLiteral("MenuWizar"),
                              QStringLiteral("Compras"), QStringLiteral("0"));
    QStringList abiertas;
    baseria::AbridorTemporal editor(QStringLiteral("DocumentoBásico"), [&](const QStringList& a) {
        abiertas << a.value(0);
        return QStringLiteral("0");
    });
    struct Caso {
        int todas;             // the user's SWTodasEmpresa
        const char* varias;    // the installation keeps several companies
        const char* elegida;   // the chooser's answer ("-1": left without a choice)
        bool pregunta;         // the chooser is shown
        int empresa;           // the company written, 0: nothing written
    } casos[] = {
        {1, "1", "12", true, 12},
        {1, "1", "-1", true, 0},
        {1, "1", "", true, 0},
        {0, "1", "12", false, 7},  // a user of one company is never asked
        {1, "0", "12", false, 7},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(caso.todas).arg(caso.varias, caso.elegida).toStdString());
        c_->Ejecutar(QStringLiteral("DELETE FROM Egresos"));
        c_->Ejecutar(QStringLiteral("DELETE FROM Compras"));
        abiertas.clear();
        comun::VariablesSesión& v = comun::VariablesVendora();
        v.ListaFormatos = QStringLiteral("1|2|3|4|5|6");
        v.SWTodasEmpresa = caso.todas;
        v.SWVariasEmpresa = QString::fromLatin1(caso.varias);
        int preguntas = 0;
        baseria::AbridorTemporal selector(QStringLiteral("SubEmpresaDocumento"), [&](const QStringList&) {
            ++preguntas;
            return QString::fromLatin1(caso.elegida);
        });
        // The company's first purchase asks for its number.
        diálogos_->entradas = {QStringLiteral("1")};
        EjecutarFunciónMenú(2, nullptr, QStringLiteral("1"));
        EjecutarFunciónMenú(1, nullptr, QStringLiteral("1"));
        EXPECT_EQ(preguntas, caso.pregunta ? 2 : 0);
        if (caso.empresa == 0) {
            EXPECT_EQ(Contar(QStringLiteral("Egresos")), 0);
            EXPECT_EQ(Contar(QStringLiteral("Compras")), 0);
            EXPECT_TRUE(abiertas.isEmpty());
        } else {
            EXPECT_EQ(Texto(QStringLiteral("SELECT IdEmpresa FROM Egresos")), QString::number(caso.empresa));
            EXPECT_EQ(Texto(QStringLiteral("SELECT IdEmpresa FROM Compras")), QString::number(caso.empresa));
            EXPECT_EQ(abiertas, (QStringList{"3", "1"}));
        }
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, EmpresaDocumento);

}  // namespace
