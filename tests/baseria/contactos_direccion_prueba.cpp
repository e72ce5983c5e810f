// The address dialog: it starts with the given address, answers what was typed
// when closed with its button and the address unchanged when left with Escape.
#include "baseria/contactos/sub_direccion.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(DireccionContacto, DevuelveLoEscritoOLaOriginal) {
    baseria::RegistrarSubDireccion();
    struct Caso {
        const char* nombre;
        QString escrita;  // empty: left with Escape
        QString respuesta;
    };
    const QString original = QStringLiteral("Cl 10 # 4-32 'Local 2' | Centro");
    for (const Caso& caso : {Caso{"cerrar con el botón", "Cra 7 # 12-05", "Cra 7 # 12-05"}, Caso{"escape", "", original}}) {
        SCOPED_TRACE(caso.nombre);
        int vistas = 0;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto& f = static_cast<baseria::SubDireccion&>(d);
            ++vistas;
            EXPECT_EQ(f.Txt[0]->Text().Texto(), original);
            if (caso.escrita.isEmpty()) {
                f.Txt[0]->setText(QStringLiteral("a medio escribir"));
                f.Tecla(Qt::Key_Escape);
            } else {
                f.Txt[0]->setText(caso.escrita);
                EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("direccion_contacto.png")));
                // The caption and the button show whole.
                for (const QLabel* l : f.findChildren<QLabel*>())
                    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width());
                EXPECT_LE(f.Boton20141->x() + f.Boton20141->width(), f.width());
                f.Boton20141_Click();
            }
            EXPECT_TRUE(f.Cerrada());
        });
        EXPECT_EQ(*baseria::AbrirPorNombre(QStringLiteral("SubDireccionContacto"), {original}), caso.respuesta);
        EXPECT_EQ(vistas, 1);
    }
}

}  // namespace
