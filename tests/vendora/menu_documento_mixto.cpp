// The stock entry and exit of the operations menu when their editor fails: the
// error is shown and the operation ends, on both engines; nothing leaves the
// menu's click handler and nothing is offered for printing.
#include "pagos_base.h"

#include "baseria/abridores/abridores_publicos.h"
#include "vendora/pagos/funciones_menu.h"

#include <stdexcept>

namespace {

using namespace pruebas_pagos;

class MenuDocumentoMixto : public Pagos {};

TEST_P(MenuDocumentoMixto, UnErrorDelEditorSeMuestraYTerminaLaOperacion) {
    SALTAR_SIN_MOTOR(c_);
    comun::VariablesVendora().ListaFormatos = QStringLiteral("1|2|3|4|5|6");
    comun::VariablesVendora().SWEditarDocumentos = QStringLiteral("1");
    // The real opener, and editors that fail as a broken database or a broken
    // value would.
    baseria::AbridorTemporal opener(QStringLiteral("DocumentoMixto"), [](const QStringList& a) {
        return baseria::FormulariosGeneralesLib().DocumentoMixto(short(a.value(0).toInt()), a.value(1), a.value(2));
    });
    baseria::AbridorTemporal entrada(QStringLiteral("SubProductosIngresos"), [](const QStringList&) {
        comun::ConexiónCompartida()->Consultar(QStringLiteral("SELECT ColumnaQueNoExiste FROM ProductosOtrasEntradas"));
        return QStringLiteral("9");
    });
    baseria::AbridorTemporal salida(QStringLiteral("SubProductosSalidas"), [](const QStringList&) -> QString {
        throw std::invalid_argument("Cantidad no válida");
    });
    struct Caso {
        int función;
        const char* mensaje;
    } casos[] = {{4, "columnaquenoexiste"}, {5, "cantidad no válida"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.función);
        diálogos_->Limpiar();
        EXPECT_NO_THROW(EjecutarFunciónMenú(k.función, nullptr, QStringLiteral("1")));
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_TRUE(diálogos_->mensajes.front().texto.toLower().contains(QString::fromUtf8(k.mensaje)))
            << diálogos_->mensajes.front().texto.toStdString();
        EXPECT_TRUE(impresiones_.isEmpty());
    }
    // A working editor still leads to the print question.
    baseria::AbridorTemporal bien(QStringLiteral("SubProductosIngresos"), [](const QStringList&) { return QStringLiteral("9"); });
    diálogos_->Limpiar();
    diálogos_->respuestas = {plataforma::No};
    EjecutarFunciónMenú(4, nullptr, QStringLiteral("1"));
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("¿Desea imprimir el documento?")));
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, MenuDocumentoMixto);

}  // namespace
