#pragma once
// For the tests of the document store and its controls: a company database on
// each engine as the library's connection, the images folder in a temporary
// folder, scripted dialogs, and picture and PDF bytes made on the spot.
#include "comun/conexion_compartida.h"
#include "nucleo_sesion_prueba.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/nucleo/sesion.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace pruebas {

inline QByteArray BytesImagen(const QImage& i, const char* formato) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, formato);
    return b;
}

inline QByteArray BytesPng(const QColor& color, QSize tamaño = QSize(8, 8)) {
    QImage i(tamaño, QImage::Format_RGB32);
    i.fill(color);
    return BytesImagen(i, "PNG");
}

inline QByteArray BytesBmp(QSize tamaño) {
    QImage i(tamaño, QImage::Format_RGB32);
    i.fill(Qt::gray);
    return BytesImagen(i, "BMP");
}

// A picture with something to recognise: a coloured disc and a band on white.
inline QImage Dibujo(QSize tamaño, const QColor& color) {
    QImage i(tamaño, QImage::Format_RGB32);
    i.fill(Qt::white);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(QPoint(0, 0), tamaño).adjusted(tamaño.width() / 6, tamaño.height() / 6, -tamaño.width() / 6,
                                                        -tamaño.height() / 6));
    p.fillRect(QRect(0, tamaño.height() - tamaño.height() / 8, tamaño.width(), tamaño.height() / 8), QColor(40, 40, 40));
    return i;
}

// A PDF of `páginas` pages, each with a line of text.
inline QByteArray BytesPdf(int páginas, const QString& texto = QStringLiteral("Diseño de cocina")) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&buf);
        w.setResolution(72);
        QPainter p(&w);
        for (int i = 0; i < páginas; ++i) {
            if (i) w.newPage();
            p.setFont(QFont(QStringLiteral("Liberation Sans"), 28));
            p.drawText(60, 120, QStringLiteral("%1 — página %2").arg(texto).arg(i + 1));
            p.fillRect(QRect(60, 160, 300, 200), QColor(70, 102, 153));
        }
    }
    return b;
}

inline bool CopiarArchivo(const QByteArray& bytes, const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A row of the pictures table written straight, with FC, Hora and Versión of a
// known save ("03/02/2026", "10:15", 1).
inline QString FilaImagen(plataforma::Conexión& c, const QString& tabla, const char* filtro, const char* nombre,
                          int índice, const QByteArray& bytes, const char* formulario = "") {
    return c
        .InsertarDevolviendoId(QStringLiteral("INSERT INTO %1 (IdFiltro, Formulario, NombreImagen, Img_Index, Imagen, "
                                              "FC, Hora, Versión) VALUES (?, ?, ?, ?, ?, '03/02/2026', '10:15', 1)")
                                   .arg(tabla),
                               {QString::fromUtf8(filtro), QString::fromUtf8(formulario), QString::fromUtf8(nombre), índice,
                                bytes},
                               QStringLiteral("Id"))
        .TextoInvariante();
}

// A second workstation: another connection to the same company database.
inline std::shared_ptr<plataforma::Conexión> SegundaEstación(const std::shared_ptr<plataforma::Conexión>& c) {
    if (c->motor() == plataforma::Motor::SQLite) return plataforma::AbrirSQLite(c->NombreBaseDatos(), false);
    return plataforma::AbrirPostgreSQL(DatosPostgreSQL(c->NombreBaseDatos()));
}

class AlmacénPrueba : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        c_ = BaseConEsquema(GetParam());
        if (!c_) GTEST_SKIP() << "sin PostgreSQL";
        comun::FijarConexiónCompartida(c_);
        telarin::Sesión().RutaImagenes = QDir(sesión_.Carpeta()).filePath(QStringLiteral("imagenes"));
        telarin::Sesión().IdUsuarioSesión = QStringLiteral("USR7");
    }
    SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
    std::shared_ptr<plataforma::Conexión> c_;
};

}  // namespace pruebas
