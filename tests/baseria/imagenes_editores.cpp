// The pictures of the editors in the document store, on both engines: a
// product's picture is saved with the product and shown when it opens again;
// leaving a new product removes every picture its opening stored; discarding
// puts the pictures back as the opening found them; an employee's photo is
// saved with the contact and leaving a new contact removes it; the demo's
// invoice and pre-bill print the company's logo.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/imagenes/tablas_imagenes.h"
#include "baseria/empleados/sub_empleado.h"
#include "baseria/productos/sub_producto_tallas_referencias.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/contenedor_documento.h"
#include "plataforma/dialogos.h"
#include "plataforma/paginador.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/imagenes_bd/almacen_imagenes.h"
#include "telarin/imagenes_bd/imagenes_arreglo.h"
#include "telarin/imagenes_bd/item_imagen.h"
#include "telarin/informes/llenar_datos_combinados.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/textbox/textbox.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

namespace {

using baseria::productos::SubProductoTallasReferenacias;
using plataforma::Valor;
using T = SubProductoTallasReferenacias;

QByteArray Png(const QColor& color) {
    QImage i(120, 90, QImage::Format_RGB32);
    i.fill(Qt::white);
    QPainter p(&i);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(20, 10, 80, 70));
    p.end();
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

// The images folder and the user of the session, for the store's copies and rows.
class CarpetaImágenes {
public:
    CarpetaImágenes() : anterior_(telarin::Sesión().RutaImagenes), usuario_(telarin::Sesión().IdUsuarioSesión) {
        telarin::Sesión().RutaImagenes = carpeta_.path();
        telarin::Sesión().IdUsuarioSesión = QStringLiteral("7");
    }
    ~CarpetaImágenes() {
        telarin::Sesión().RutaImagenes = anterior_;
        telarin::Sesión().IdUsuarioSesión = usuario_;
    }
    // A picture file of the colour, to load as the user would.
    QString Archivo(const QColor& color, const QString& nombre) {
        const QString ruta = QDir(carpeta_.path()).filePath(nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(Png(color));
        return ruta;
    }

private:
    QTemporaryDir carpeta_;
    QString anterior_, usuario_;
};

QStringList Fotos(plataforma::Conexión& c, const QString& filtro, const QString& nombre) {
    QStringList filas;
    for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT Id, Formulario, Img_Index, Versión, Imagen FROM %1 WHERE "
                                                              "IdFiltro = ? AND NombreImagen = ? ORDER BY Id")
                                                   .arg(telarin::TablaImagenes()),
                                               {filtro, nombre});
         !r.Fin(); r.MoverSiguiente())
        filas << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(r.Campo(0).TextoInvariante(), r.Campo(1).Texto(), r.Campo(2).TextoInvariante(),
                          r.Campo(3).TextoInvariante())
                     .arg(r.Campo(4).EsNulo() ? QStringLiteral("<nulo>") : QString::number(qHash(r.Campo(4).Binario())));
    return filas;
}

class FotosProductos : public pruebas_contabilidad::ConDocumentos {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        ASSERT_FALSE(telarin::TablaImagenes().isEmpty());
    }
    long long Producto(const QString& nombre) {
        return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Productos (NombreProducto, IdUsuario) VALUES (?, 7)"), {nombre},
                                         QStringLiteral("IdProducto"))
            .Entero();
    }
    QStringList Fotos(long long id) { return ::Fotos(*c_, QString::number(id), QStringLiteral("ImagenProducto")); }
    CarpetaImágenes carpeta_;
};

// Saved with the product; shown again from the store when the product opens.
TEST_P(FotosProductos, LaFotoSeGrabaConElProductoYSeMuestraAlAbrir) {
    long long id = 0;
    {
        T f;
        ASSERT_TRUE(f.AbrirProducto(QStringLiteral("0"), 1, 0));
        id = f.Resultado().toLongLong();
        f.Txt[T::kNombre]->setText(Valor(QStringLiteral("Camisa roja")));
        f.Img->ImagenDesdeArchivo(carpeta_.Archivo(QColor(200, 30, 30), QStringLiteral("roja.png")));
        EXPECT_TRUE(Fotos(id).isEmpty());  // nothing stored before the save
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(f.Resultado(), QString::number(id));
    }
    const QStringList fotos = Fotos(id);
    ASSERT_EQ(fotos.size(), 1);
    EXPECT_TRUE(fotos[0].contains(QStringLiteral("|Productos|0|1|") + QString::number(qHash(Png(QColor(200, 30, 30))))))
        << fotos[0].toStdString();
    T f;
    ASSERT_TRUE(f.AbrirProducto(QString::number(id), 0, 0));
    const QImage foto = f.Img->Item(0)->Imagen();
    ASSERT_FALSE(foto.isNull());
    EXPECT_LT(pruebas::DistanciaColor(foto.pixel(60, 45), qRgb(200, 30, 30)), 10);
    f.show();
    f.MostrarPágina(2);
    QCoreApplication::processEvents();
    const QImage página = f.grab().toImage();
    ASSERT_TRUE(pruebas::GuardarImagen(página, QStringLiteral("imagenes_producto_%1.png").arg(pruebas::NombreMotor(GetParam()))));
    // The stored picture is on the page, whole.
    auto rojo = [](QRgb c) { return pruebas::DistanciaColor(c, qRgb(200, 30, 30)) < 30; };
    EXPECT_GT(pruebas::ContarPíxeles(página, rojo), 2000);
    f.Operación(0);
}

// Leaving a new product removes the pictures stored during its opening (the
// series stores one as soon as a position is added).
TEST_P(FotosProductos, SalirDeUnProductoNuevoBorraSusFotos) {
    T f;
    ASSERT_TRUE(f.AbrirProducto(QStringLiteral("0"), 1, 0));
    const long long id = f.Resultado().toLongLong();
    f.Img->ImagenDesdeArchivo(carpeta_.Archivo(QColor(30, 120, 200), QStringLiteral("azul.png")));
    f.Img->Agregar();
    EXPECT_EQ(Fotos(id).size(), 2);
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(f.Resultado(), "0");
    EXPECT_TRUE(Fotos(id).isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("Productos"), QStringLiteral("IdProducto = ?"), {id}), 0);
}

// An existing product: opened and left unchanged writes nothing; a picture
// replaced and a position added, then discarded, leave the pictures as they were.
TEST_P(FotosProductos, DescartarDevuelveLasFotos) {
    const long long id = Producto(QStringLiteral("Pantalón"));
    basedatos::GrabarImagenAlmacén(*c_, QString::number(id), QStringLiteral("Productos"), QStringLiteral("ImagenProducto"), 0,
                                   Png(QColor(20, 150, 60)));
    const QStringList antes = Fotos(id);
    ASSERT_EQ(antes.size(), 1);
    {
        T f;
        ASSERT_TRUE(f.AbrirProducto(QString::number(id), 0, 0));
        diálogos_->Limpiar();
        f.Operación(0);
        EXPECT_TRUE(diálogos_->mensajes.empty());
        EXPECT_TRUE(f.Cerrada());
    }
    T f;
    ASSERT_TRUE(f.AbrirProducto(QString::number(id), 0, 0));
    f.Img->ImagenDesdeArchivo(carpeta_.Archivo(QColor(200, 30, 30), QStringLiteral("otra.png")));
    f.Img->Agregar();  // stores the replaced picture and a new position
    EXPECT_EQ(Fotos(id).size(), 2);
    diálogos_->respuestas.push_back(plataforma::No);
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(Fotos(id), antes);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, FotosProductos);

class FotosDemo : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = pruebas::BaseDemo(GetParam());
        SALTAR_SIN_MOTOR(c_);
        comun::FijarConexiónCompartida(c_);
        comun::VariablesBaseria() = {};
        comun::VariablesBaseria().IdUsuario = QStringLiteral("1");
    }
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesBaseria() = {};
    }
    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
    CarpetaImágenes carpeta_;
};

// The employee's photo is saved with the contact; leaving a new contact removes
// the photos its opening stored.
TEST_P(FotosDemo, LaFotoDelEmpleadoSeGrabaYSalirLaBorra) {
    struct Caso {
        const char* documento;
        bool grabar;
    };
    for (const Caso& k : {Caso{"88990011", true}, Caso{"88990012", false}}) {
        SCOPED_TRACE(k.documento);
        baseria::SubEmpleado f;
        f.IniciarNuevo(1);
        diálogos_->respuestas.push_back(plataforma::Sí);
        f.TxtCedula_CambioValor(QString::fromUtf8(k.documento));
        const QString id = f.IdContacto();
        ASSERT_GT(id.toLongLong(), 0);
        f.Txt[13]->setText(Valor(QStringLiteral("Ana O'Foto")));
        ASSERT_EQ(f.Imágenes.size(), 6u);
        telarin::ImagenesArreglo* foto = f.Imágenes[0];
        EXPECT_EQ(foto->NombreImagen(), "FotoEmpleado");
        foto->ImagenDesdeArchivo(carpeta_.Archivo(QColor(90, 60, 160), QStringLiteral("foto.png")));
        if (!k.grabar) foto->Agregar();  // stored at once
        f.Operación(k.grabar ? 1 : 0);
        EXPECT_TRUE(f.Cerrada());
        const QStringList fotos = Fotos(*c_, id, QStringLiteral("FotoEmpleado"));
        EXPECT_EQ(fotos.size(), k.grabar ? 1 : 0);
        if (k.grabar) {
            EXPECT_TRUE(fotos.value(0).contains(QStringLiteral("|Empleados|0|1|")));
        }
        EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT COUNT(*) FROM Contactos WHERE IdContacto = ?"), {id.toLongLong()})
                      .Campo(0)
                      .Entero(),
                  k.grabar ? 1 : 0);
    }
}

// The demo's invoice (template 23) and pre-bill (53) print the company's logo
// from the store above the company's name, which it does not cover.
TEST_P(FotosDemo, LaFacturaYLaPrecuentaImprimenElLogo) {
    struct Caso {
        int plantilla;
        const char* factura;
    };
    for (const Caso& k : {Caso{23, "1"}, Caso{53, "3"}}) {
        SCOPED_TRACE(k.plantilla);
        plataforma::Registros r =
            c_->Consultar(QStringLiteral("SELECT DocumentoTexto FROM Impresión WHERE IdImpresión = ?"), {k.plantilla});
        ASSERT_FALSE(r.Fin());
        plataforma::DocumentoTexto doc;
        QString error;
        ASSERT_TRUE(plataforma::CargarContenedor(r.Campo(0).Binario(), doc, &error)) << error.toStdString();
        ASSERT_TRUE(telarin::LlenarDatosCombinados(doc, QString::fromLatin1(k.factura), &error)) << error.toStdString();
        const QImage página = plataforma::ImagenPágina(doc, 1, 96);
        ASSERT_TRUE(pruebas::GuardarImagen(página, QStringLiteral("imagenes_logo_%1_%2.png")
                                                        .arg(k.plantilla)
                                                        .arg(pruebas::NombreMotor(GetParam()))));
        const double px = 96 / 25.4;  // pixels per millimetre
        const QRect logo(int(29 * px), int(4 * px), int(22 * px), int(12.2 * px));
        auto naranja = [](QRgb c) { return pruebas::DistanciaColor(c, qRgb(0xE6, 0x5C, 0x00)) < 40; };
        auto tinta = [](QRgb c) { return qGray(c) < 100; };
        EXPECT_GT(pruebas::ContarPíxeles(página, naranja, logo), 150);
        EXPECT_EQ(pruebas::ContarPíxeles(página, naranja, QRect(0, logo.bottom() + 2, página.width(), página.height())), 0);
        // The company's name is printed under the logo, not behind it.
        const QRect nombre(0, logo.bottom() + 2, página.width(), int(8 * px));
        EXPECT_GT(pruebas::ContarPíxeles(página, tinta, nombre), 50);
        const QRect izquierda(0, logo.top(), logo.left() - 2, logo.height());
        EXPECT_EQ(pruebas::ContarPíxeles(página, tinta, izquierda), 0);
    }
}

// A company file opened without leave to create files (as a login opens it)
// still makes its document store beside it on the first picture.
TEST(AlmacénSQLite, UnaEmpresaAbiertaSinCrearHaceSuAlmacén) {
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("empresa.sqlite"));
    plataforma::AbrirSQLite(archivo, true)->Ejecutar(
        QStringLiteral("CREATE TABLE OpcionesDelSistema (IdConfiguración INTEGER, Valor TEXT)"));
    auto c = plataforma::AbrirSQLite(archivo, false);
    basedatos::GrabarImagenAlmacén(*c, QStringLiteral("0"), QStringLiteral("Empresa"), QStringLiteral("Logo"), 0,
                                   Png(QColor(200, 30, 30)));
    EXPECT_TRUE(QFileInfo::exists(carpeta.filePath(QStringLiteral("empresa_DOC.sqlite"))));
    EXPECT_EQ(c->Consultar(QStringLiteral("SELECT COUNT(*) FROM DOC.Imagenes WHERE NombreImagen = 'Logo'")).Campo(0).Entero(), 1);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, FotosDemo);

}  // namespace
