#pragma once
// The check of the floor pictures: every shown table tile draws its picture and
// its name whole inside its button.
#include "telarin/botones/boton2014.h"
#include "telarin/mesas/mesas.h"
#include "vendora/salones/punto_venta_salones.h"

#include <gtest/gtest.h>

namespace pruebas_piso {

// The settings a workstation writes on its first run that size the tiles.
inline constexpr const char* kAltoMesas = "1100";

inline void NombresDeMesasEnteros(const vendora::PuntoVentaSalones& piso) {
    int vistas = 0;
    for (int i = 0; i < piso.CantidadMesas(); ++i) {
        const telarin::Boton2014* b = piso.Cmd(i)->Cmd(0);
        if (!b || !b->isVisibleTo(&piso) || b->Caption().trimmed().isEmpty()) continue;
        ++vistas;
        SCOPED_TRACE(b->Caption().toStdString());
        const auto r = b->CaptionRect();
        EXPECT_GT(r.Alto(), 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.bottom, b->height());
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, b->width());
        EXPECT_GE(b->PictureTop(), 0);  // the picture above the name is not cut either
    }
    EXPECT_GT(vistas, 0);
}

}  // namespace pruebas_piso
