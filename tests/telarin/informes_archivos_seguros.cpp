// Files the template code writes and reads: an export whose disk fills late is
// refused and leaves the earlier file whole; shipped templates travel to another
// database and back; a damaged file opened in the designer keeps the template,
// and "save as" writes whole files or says, in Spanish, why it could not.
#include "comun/conexion_compartida.h"
#include "plataforma/contenedor_documento.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "plataforma/paginador.h"
#include "soporte/demo_compartida.h"
#include "telarin/informes/complementos.h"
#include "telarin/informes/dialogos_disenador.h"
#include "telarin/informes/disenador_plantillas.h"
#include "telarin/informes/impresion_diseno.h"
#include "telarin/informes/importar_impresion.h"
#include "telarin/informes/plantillas.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace telarin;
using pruebas::MotorPrueba;

namespace {

// While it lives, no file of this process can grow beyond `bytes`: a write past
// that point fails as on a full disk (EFBIG; the signal is ignored).
class DiscoLimitado {
public:
    explicit DiscoLimitado(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &anterior_);
        señal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = anterior_;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~DiscoLimitado() {
        setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, señal_);
    }

private:
    rlimit anterior_{};
    void (*señal_)(int) = nullptr;
};

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A document of several pages, so that its PDF is written in many pieces.
void Llenar(plataforma::DocumentoTexto& d) {
    QTextCursor c(d.Cuerpo());
    for (int i = 0; i < 400; ++i) c.insertText(QStringLiteral("Línea %1 de la cuenta, con su IVA y su ICO\n").arg(i));
}

}  // namespace

TEST(ArchivosSeguros, UnDiscoQueSeLlenaTardeNoDejaUnArchivoCortado) {
    plataforma::DocumentoTexto d;
    Llenar(d);
    struct Caso {
        const char* nombre;
        bool pdfA;
    };
    const Caso casos[] = {{"cuenta.pdf", false}, {"cuenta_a.pdf", true}, {"cuenta.txt", false}, {"cuenta.html", false}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QTemporaryDir carpeta;
        // The whole file, written first beside it under the same name.
        QDir(carpeta.path()).mkdir("completo");
        const QString completo = carpeta.filePath(QStringLiteral("completo/") + caso.nombre);
        QString e;
        ASSERT_TRUE(GuardarSegúnExtensión(completo, d, caso.pdfA, &e)) << e.toStdString();
        const qint64 tamaño = QFileInfo(completo).size();
        ASSERT_GT(tamaño, 4096);

        // The file of that name from an earlier export stays as it was.
        const QString ruta = carpeta.filePath(caso.nombre);
        Escribir(ruta, "ANTERIOR");
        bool escrito = true;
        {
            DiscoLimitado disco(rlim_t(tamaño / 2));
            escrito = GuardarSegúnExtensión(ruta, d, caso.pdfA, &e);
        }
        EXPECT_FALSE(escrito);
        EXPECT_TRUE(e.startsWith(QStringLiteral("No se pudo escribir"))) << e.toStdString();
        EXPECT_TRUE(e.contains(QStringLiteral("disco"))) << e.toStdString();
        EXPECT_EQ(Leer(ruta), QByteArray("ANTERIOR"));
        // No piece of the failed write is left behind.
        EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files).size(), 1) << QDir(carpeta.path()).entryList(QDir::Files).join(' ').toStdString();

        // With room, the same call writes the whole file under its name.
        ASSERT_TRUE(GuardarSegúnExtensión(ruta, d, caso.pdfA, &e)) << e.toStdString();
        EXPECT_EQ(QFileInfo(ruta).size(), QFileInfo(completo).size());
    }
    // A folder that does not exist: refused, in Spanish.
    QString e;
    EXPECT_FALSE(plataforma::EscribirPDF(d, "/no/existe/cuenta.pdf", false, &e));
    EXPECT_TRUE(e.contains(QStringLiteral("no se pudo crear el archivo"))) << e.toStdString();
}

// ---- on the demo company ---------------------------------------------------------

class PlantillasArchivos : public pruebas::ConDemoCompartida {};

TEST_P(PlantillasArchivos, LasPlantillasConNumeroDeFilaVanYVuelven) {
    QTemporaryDir carpeta;
    const QString configuración = plataforma::CarpetaConfiguración();
    plataforma::FijarCarpetaConfiguración(carpeta.path());
    const QString archivo = carpeta.filePath("exportadas.db");
    // Exported: the shipped templates, as stored, into another company's file.
    {
        auto otra = plataforma::AbrirSQLite(archivo, true);
        otra->Ejecutar("CREATE TABLE Impresión (IdImpresión INTEGER PRIMARY KEY, NombreImpresión TEXT, DocumentoTexto BLOB)");
        for (int id : {32, 53}) {
            auto r = c_->Consultar("SELECT NombreImpresión, DocumentoTexto FROM Impresión WHERE IdImpresión = ?", {id});
            ASSERT_FALSE(r.Fin());
            otra->Ejecutar("INSERT INTO Impresión VALUES (?, ?, ?)", {id, r.Campo(0).Texto(), r.Campo(1).Binario()});
        }
    }
    for (int id : {32, 53}) {
        SCOPED_TRACE(id);
        plataforma::DocumentoTexto original;
        EstadoPlantilla estado;
        ASSERT_EQ(CargarDocumentoImpresión(id, original, estado), ResultadoCarga::Cargada);
        ASSERT_TRUE(original.título.contains(QStringLiteral("|#") + QChar(0xA6))) << original.título.toStdString();
        EXPECT_TRUE(NombresDesconocidos(original.título).isEmpty()) << NombresDesconocidos(original.título).join(',').toStdString();

        // Imported back into a new template of this company.
        const int destino = CrearRegistroImpresión(QStringLiteral("Copia de %1").arg(id), 0, 0);
        ASSERT_GT(destino, 0);
        ImportarImpresión v;
        {
            ConductorDiálogosDiseño conductor([&](QDialog&) {
                v.Caja(0)->clear();
                v.Caja(1)->setText(archivo);
                v.CargarDocumentos();
                ASSERT_EQ(v.Lista()->count(), 2);
                for (int i = 0; i < v.Lista()->count(); ++i)
                    if (v.Lista()->item(i)->data(Qt::UserRole).toInt() == id) v.Lista()->setCurrentRow(i);
                v.ImportarDiseño();
            });
            EXPECT_EQ(v.Importar(destino), 1) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
        }
        plataforma::DocumentoTexto copia;
        ASSERT_EQ(CargarDocumentoImpresión(destino, copia, estado), ResultadoCarga::Cargada);
        EXPECT_EQ(plataforma::DocumentoAXml(copia), plataforma::DocumentoAXml(original));
    }
    plataforma::FijarCarpetaConfiguración(configuración);
}

TEST_P(PlantillasArchivos, UnArchivoDanadoNoVaciaLaPlantillaYGuardarComoEscribeEntero) {
    QTemporaryDir carpeta;
    DiseñadorPlantillas w;
    ASSERT_TRUE(w.Abrir(23));
    const QString antes = plataforma::DocumentoAXml(w.Documento());

    // Damaged files: the template stays in the editor, and saving it stores it unchanged.
    const QByteArray contenedor = plataforma::GuardarContenedor(w.Documento());
    const QByteArray dañados[] = {QByteArray("ORBDOC\x01 no es zlib"), contenedor.left(contenedor.size() / 2), QByteArray()};
    for (const QByteArray& bytes : dañados) {
        const QString ruta = carpeta.filePath("dañada.orbdoc");
        Escribir(ruta, bytes);
        diálogos_->Limpiar();
        diálogos_->archivos.push_back(ruta);
        w.EjecutarFunción(72, "");
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_TRUE(diálogos_->mensajes[0].texto.contains(QStringLiteral("la plantilla abierta no cambió")))
            << diálogos_->mensajes[0].texto.toStdString();
        EXPECT_EQ(plataforma::DocumentoAXml(w.Documento()), antes);
    }
    diálogos_->Limpiar();
    diálogos_->archivos.push_back(carpeta.filePath("no_existe.orbdoc"));
    w.EjecutarFunción(72, "");
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos_->mensajes[0].texto.startsWith(QStringLiteral("No se pudo abrir"))) << diálogos_->mensajes[0].texto.toStdString();
    EXPECT_EQ(plataforma::DocumentoAXml(w.Documento()), antes);
    ASSERT_TRUE(w.Grabar());
    EXPECT_EQ(plataforma::DocumentoAXml(w.Documento()), antes);
    {
        DiseñadorPlantillas otra;
        ASSERT_TRUE(otra.Abrir(23));
        EXPECT_EQ(plataforma::DocumentoAXml(otra.Documento()), antes);
    }

    // "Save as": a folder that does not exist, and a disk that fills late, are
    // refused with the reason; an earlier file of the name stays whole.
    const QString ruta = carpeta.filePath("copia.orbdoc");
    Escribir(ruta, "ANTERIOR");
    diálogos_->Limpiar();
    diálogos_->archivos.push_back(carpeta.filePath("no/existe/copia.orbdoc"));
    w.EjecutarFunción(74, "");
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos_->mensajes[0].texto.contains(QStringLiteral("no se pudo crear el archivo"))) << diálogos_->mensajes[0].texto.toStdString();
    diálogos_->Limpiar();
    diálogos_->archivos.push_back(ruta);
    {
        DiscoLimitado disco(rlim_t(contenedor.size() / 2));
        w.EjecutarFunción(74, "");
    }
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos_->mensajes[0].texto.contains(QStringLiteral("el disco puede estar lleno"))) << diálogos_->mensajes[0].texto.toStdString();
    EXPECT_EQ(Leer(ruta), QByteArray("ANTERIOR"));
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files), (QStringList{"copia.orbdoc", "dañada.orbdoc"}));

    // Written whole, the file opens again as the same template.
    diálogos_->Limpiar();
    diálogos_->archivos.push_back(ruta);
    w.EjecutarFunción(74, "");
    EXPECT_TRUE(diálogos_->mensajes.empty());
    // A plain text replaces the body; the saved template brings it all back.
    Escribir(carpeta.filePath("otro.txt"), "OTRO TEXTO");
    diálogos_->archivos.push_back(carpeta.filePath("otro.txt"));
    w.EjecutarFunción(72, "");
    EXPECT_EQ(w.Documento().TextoPlano().trimmed(), "OTRO TEXTO");
    diálogos_->archivos.push_back(ruta);
    w.EjecutarFunción(72, "");
    EXPECT_TRUE(diálogos_->mensajes.empty());
    EXPECT_EQ(plataforma::DocumentoAXml(w.Documento()), antes);
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, PlantillasArchivos);
