// The submission layer: the block checker, the local service's answers, the answer
// reader, and a shared library loaded through the layer.
#include "plataforma/factura_electronica.h"
#include "plataforma/configuracion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plataforma;

namespace {

// Gives a row of `campos` fields, the tag included and the rest empty: R("01E", 8) is "01E" and
// seven bars.
QString R(const char* tag, int campos) { return QString::fromLatin1(tag) + QString(campos - 1, QLatin1Char('|')); }

// Ten sound blocks of an invoice numbered `código`.
QStringList Bloques(const QString& código = QStringLiteral("12")) {
    // Two bars before the number and twenty after it make 23 fields.
    QString encabezado = QStringLiteral("02|01|") + código + QString(20, QLatin1Char('|'));
    // The position in this list is the block number the tests use, 0 to 9. Block 4 is empty and
    // block 5 holds only a separator, and both must pass. The last block has two "03" lines parted
    // by the character 0x00AC.
    return {R("01", 21) + "%" + R("01A", 12) + "%%" + R("01E", 8) + "%" + R("01F", 8) + "%%" + R("01C", 31) + "%%" +
                R("01D", 31),
            encabezado,
            "02A|%%02B|%%02C|",
            "02D|%%02E|",
            "",
            "%%",
            R("02J", 16) + "%%02K|%%02N|",
            "02L|%%02M|%%02I||%02I|Vendedor: Ana",
            "04|",
            R("03", 41) + "$$" + R("03C", 14) + "$$" + R("03D", 8) + QChar(0x00AC) + R("03", 41)};
}

// Three leading values, ten blocks and a final "0" make the 14 texts of Enviar, so block i is
// argument i + 3.
QStringList Argumentos(const QStringList& bloques) {
    return QStringList{"https://fe", "emp", "pas"} + bloques + QStringList{"0"};
}

// Each test gets its own folder and its own service, so an invoice accepted in one test is not a
// repeated one in the next.
class Local : public ::testing::Test {
protected:
    void SetUp() override { s.CarpetaRespuesta(dir.path()); }
    // Reads the answer file again on every call, so it shows the latest answer only; take what you
    // need from it before calling the service again. Joining with "|" restores the field positions
    // that CampoRespuesta counts.
    QString Línea() { return LeerLíneaRespuesta(dir.filePath(kArchivoRespuesta)).join('|'); }
    QTemporaryDir dir;
    ServicioLocalFacturaElectrónica s;
};

}  // namespace

TEST(FacturaElectronicaRevisar, BloquesSanosYDefectuosos) {
    EXPECT_EQ(RevisarBloquesFactura(Bloques()), QString());
    // Each case replaces one block of a sound invoice and names a piece of text the error must
    // contain. In the case for block 7 the second 02I row has three fields, where the sound block
    // has two; in the one for block 6, 02J has 15 instead of 16.
    struct Caso {
        int bloque;
        QString texto;
        const char* contiene;
    } casos[] = {
        {1, QStringLiteral("02|01|12|A|B") + QString(19, '|'), "02"},  // a "|" inside a value: one field more
        {7, "02L|%%02M|%%02I|a|b%02I||", "02I"},
        {2, "02A|%%02B|%%02C|x|y", "02C"},
        {6, R("02J", 15) + "%%02K|%%02N|", "02J"},
        {0, R("01", 3) + "%" + R("01A", 12), "01"},  // a customer without row ("01|-1|")
        {3, "02D|", "texto fijo"},
        {9, R("03", 41) + "$$" + R("02G", 14), "no admite"},
        {1, "", "vacío"},
        {9, "", "vacío"},  // no lines
    };
    for (const Caso& c : casos) {
        // A fresh sound set on each turn, so the replaced block is the only thing wrong.
        QStringList b = Bloques();
        b[c.bloque] = c.texto;
        EXPECT_TRUE(RevisarBloquesFactura(b).contains(QString::fromUtf8(c.contiene))) << c.bloque << " " << c.contiene;
    }
    // Nine blocks are an error even when each of them is sound.
    EXPECT_FALSE(RevisarBloquesFactura(Bloques().mid(0, 9)).isEmpty());
}

TEST(FacturaElectronicaRespuesta, CamposYArchivos) {
    // Fields count from 0, so "msg" is number 6, after the empty field 5. A field beyond the end
    // reads as "-1".
    EXPECT_EQ(CampoRespuesta("01|2|3|ID|t||msg||", 6), "msg");
    EXPECT_EQ(CampoRespuesta("01|2|3", 6), "-1");
    EXPECT_EQ(CampoRespuesta("", 6), "-1");
    QTemporaryDir d;
    EXPECT_TRUE(LeerLíneaRespuesta(d.filePath("nada.txt")).isEmpty());
    QFile f(d.filePath("r.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first line is empty and the second is not: the reader must stop at the first and give
    // nothing.
    f.write("\r\nsegunda\n");
    f.close();
    EXPECT_TRUE(LeerLíneaRespuesta(d.filePath("r.txt")).isEmpty());
}

TEST_F(Local, AceptaDaIdentificadorYRechazaElRepetido) {
    EXPECT_EQ(s.Enviar(Argumentos(Bloques()), -1), 1);
    const QStringList c = Línea().split('|');
    ASSERT_EQ(c.size(), 9);
    EXPECT_EQ(c[3].size(), 96);  // SHA-384 in hex
    // The same number, 12, sent again is refused with 0, and the answer's message says why.
    EXPECT_EQ(s.Enviar(Argumentos(Bloques()), -1), 0);
    EXPECT_EQ(Línea().split('|').value(6), "Documento emitido previamente");
    // The invoice number is the fourth value. The status answer carries in field 6 the identifier
    // that Enviar gave in field 3; for an unknown number that field is "-1".
    EXPECT_EQ(s.EstadoDocumento({"u", "e", "p", "12"}, -1), 1);
    EXPECT_EQ(CampoRespuesta(Línea(), 6), c[3]);
    EXPECT_EQ(s.EstadoDocumento({"u", "e", "p", "13"}, -1), 0);
    EXPECT_EQ(CampoRespuesta(Línea(), 6), "-1");
}

TEST_F(Local, RechazaBloquesMalosYCredencialesVacias) {
    QStringList b = Bloques();
    b[7] = "02L|%%02M|%%02I|Mesa|3%02I||";
    EXPECT_EQ(s.Enviar(Argumentos(b), -1), 0);
    EXPECT_TRUE(CampoRespuesta(Línea(), 6).contains("02I"));
    QStringList a = Argumentos(Bloques());
    // Empties the third argument, "pas"; the blocks are sound here, so the refusal comes from the
    // credentials.
    a[2].clear();
    EXPECT_EQ(s.Enviar(a, -1), 0);
    EXPECT_EQ(CampoRespuesta(Línea(), 6), "Credenciales no válidas");
    EXPECT_EQ(s.EstadoDocumento({"u", "e", "p", "12"}, -1), 0);  // nothing was accepted
}

TEST_F(Local, ArchivoSoloSiEsPdfDeUnDocumentoAceptado) {
    // The cases below need number 12 accepted first, hence an ASSERT.
    ASSERT_EQ(s.Enviar(Argumentos(Bloques()), -1), 1);
    const QString pdf = dir.filePath("f.pdf"), txt = dir.filePath("f.txt");
    for (const auto& [ruta, datos] : {std::pair{pdf, QByteArray("%PDF-1.4\n")}, std::pair{txt, QByteArray("hola")}}) {
        // Declared inside the loop so that its destructor closes the file, and the bytes are on
        // disk before the service reads them.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    // Varies only the number, the mail address and the path, values 3, 8 and 9 of the ten. After
    // the one accepted call, each refused call changes a single one of them: a text file, an
    // unknown number, an address without "@".
    auto archivo = [&](const QString& número, const QString& correo, const QString& ruta) {
        return s.EnviarArchivo({"u", "e", "p", número, "1", "pdf", "RepresentacionGrafica", "1", correo, ruta}, 1);
    };
    EXPECT_EQ(archivo("12", "a@b.co", pdf), 1);
    EXPECT_EQ(archivo("12", "a@b.co", txt), 0);
    EXPECT_EQ(archivo("99", "a@b.co", pdf), 0);
    EXPECT_EQ(archivo("12", "ab.co", pdf), 0);
}

TEST(FacturaElectronicaLibreria, CargaLlamaYRegistraArgumentos) {
    QTemporaryDir dir;
    QString error;
    auto s = CargarLibreríaFacturaElectrónica(QStringLiteral(ORBELIA_FE_PRUEBA), &error);
    ASSERT_TRUE(s) << error.toStdString();
    s->CarpetaRespuesta(dir.path());
    QStringList a = Argumentos(Bloques());
    // Argument 3 is the first block.
    a[3] += QStringLiteral("ñ");  // UTF-8 on the way
    EXPECT_EQ(s->Enviar(a, -1), 1);
    QFile f(dir.filePath("argumentos.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList recibidos = QString::fromUtf8(f.readAll()).split('\n');
    // The file ends with a line break, so the split leaves an empty last piece.
    recibidos.removeLast();
    ASSERT_EQ(recibidos.size(), 16);
    EXPECT_EQ(recibidos[0], "Enviar");
    EXPECT_EQ(recibidos[4], a[3].section('\n', 0, 0).section(QChar(0), 0, 0));
    EXPECT_EQ(recibidos[14], "0");
    EXPECT_EQ(recibidos[15], "-1");
    EXPECT_EQ(LeerLíneaRespuesta(dir.filePath(kArchivoRespuesta)).value(3), "ABC123");
    EXPECT_EQ(s->EstadoDocumento({"u", "e", "p", "12"}, -1), 1);

    // A library that loads but lacks a needed function gives no service, and its error differs
    // from that of a file that cannot be loaded.
    EXPECT_FALSE(CargarLibreríaFacturaElectrónica(QStringLiteral(ORBELIA_FE_PRUEBA_INCOMPLETA), &error));
    EXPECT_TRUE(error.contains("funciones"));
    EXPECT_FALSE(CargarLibreríaFacturaElectrónica(dir.filePath("no_existe.so"), &error));
    EXPECT_TRUE(error.contains("No se pudo cargar"));
}

// The library setting names the service; without it only the test setting gives
// the local stand-in, which never reaches the tax service.
TEST(FacturaElectronicaLibreria, ElAjusteEligeLaLibreriaOElServicioLocal) {
    // With both settings present the library wins: its failure to load is reported, and the local
    // service does not take its place.
    GuardarAjuste("Vendora", "FacturaElectronica", "LibreriaFacturaElectronica", "/no/existe/libfe.so");
    GuardarAjuste("Vendora", "FacturaElectronica", "ServicioLocalDePrueba", "1");
    QString error;
    EXPECT_FALSE(ServicioFacturaElectrónicaConfigurado(&error));
    EXPECT_TRUE(error.contains("No se pudo cargar")) << error.toStdString();
    BorrarAjuste("Vendora", "FacturaElectronica");
    // Only "1" turns the local service on; an empty value, "0" or "sí" leaves the error for a
    // missing library.
    for (const char* prueba : {"", "0", "sí"}) {
        SCOPED_TRACE(prueba);
        GuardarAjuste("Vendora", "FacturaElectronica", "ServicioLocalDePrueba", prueba);
        // Cleared so that the check below sees the message of this turn and not the one before.
        error.clear();
        EXPECT_FALSE(ServicioFacturaElectrónicaConfigurado(&error));
        EXPECT_EQ(error, QString::fromUtf8(kSinLibreríaFacturaElectrónica));
    }
    GuardarAjuste("Vendora", "FacturaElectronica", "ServicioLocalDePrueba", "1");
    auto local = ServicioFacturaElectrónicaConfigurado(&error);
    ASSERT_TRUE(local);
    // The pointer has the general service type, so the cast proves which implementation was
    // chosen.
    EXPECT_TRUE(dynamic_cast<ServicioLocalFacturaElectrónica*>(local.get()));
    BorrarAjuste("Vendora", "FacturaElectronica");
}

// The fuzz target's starting corpus (fuzz/corpus/factura_electronica) as a
// regression test: every file, whole and cut, is checked and read without harm;
// the "-valido" files pass the checker whole.
TEST(FacturaElectronicaCorpus, CadaArchivoSeRevisaYSeLee) {
    const QString carpeta = QStringLiteral(ORBELIA_FUENTES "/fuzz/corpus/factura_electronica");
    const QStringList archivos = QDir(carpeta).entryList(QDir::Files);
    // Without a minimum, an empty or absent folder would pass with nothing checked.
    ASSERT_GE(archivos.size(), 5);
    QTemporaryDir dir;
    for (const QString& nombre : archivos) {
        QFile f(QDir(carpeta).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray datos = f.readAll();
        // Cuts by bytes, so a cut may fall inside a UTF-8 sequence. A file shorter than 7 bytes is
        // simply taken whole at that cut.
        for (int corte : {int(datos.size()), int(datos.size()) / 2, 7, 0}) {
            const QByteArray parte = datos.left(corte);
            // A corpus file holds one block per line.
            const QString error = RevisarBloquesFactura(QString::fromUtf8(parte).split('\n'));
            if (corte == datos.size() && nombre.contains("-valido")) {
                EXPECT_EQ(error, QString()) << nombre.toStdString();
            }
            if (corte == datos.size() && nombre.contains("-desplazado")) {
                EXPECT_FALSE(error.isEmpty());
            }
            QFile r(dir.filePath("r.txt"));
            // The same file serves every turn, so it is emptied first: a short piece must not be
            // followed by bytes of a longer one.
            ASSERT_TRUE(r.open(QIODevice::WriteOnly | QIODevice::Truncate));
            r.write(parte);
            r.close();
            const QString línea = LeerLíneaRespuesta(dir.filePath("r.txt")).join('|');
            if (corte == datos.size() && nombre == "respuesta-aceptada.txt") {
                EXPECT_EQ(CampoRespuesta(línea, 3), "ABC");
            }
            // Checked at every cut, unlike the others: an answer too short for field 6 stays too
            // short when cut, down to zero bytes.
            if (nombre == "respuesta-corta.txt") {
                EXPECT_EQ(CampoRespuesta(línea, 6), "-1");
            }
        }
    }
}
