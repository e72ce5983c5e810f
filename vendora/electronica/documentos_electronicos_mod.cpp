/*
 * Submits stored invoices to the electronic invoicing service, asks for the state of a document
 * and mails the invoice PDF to the customer. An operation reads its resolution row, takes the
 * service from Servicio() and the two tokens from LeerCredenciales, makes the call, and for
 * submissions and state queries reads the result through Respuesta(). The answer file is state
 * shared between calls: Servicio() deletes it, so an answer has to be read before the next call is
 * prepared. Helpers report failures by throwing, and the public operations catch them, show a
 * message and stop. Tokens are stored encrypted with a key file installed on the workstation.
 */
#include "vendora/electronica/documentos_electronicos_mod.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/editores/edicion_ajena.h"
#include "baseria/herramientas/impresion_rapida.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "plataforma/conexion.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "plataforma/factura_electronica.h"
#include "vendora/electronica/dfactura.h"
#include "vendora/electronica/dfacture_basicos.h"
#include "vendora/sesion.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

namespace vendora::electronica {

namespace {

const QString kSinCredenciales = QStringLiteral("No tiene configuradas las credenciales de facturación electrónica");
// Tells an encrypted token from a clear one. With another prefix here, values already stored would
// be taken for clear text and encrypted a second time.
const QLatin1String kPrefijoCifrado("sb1:");

// Binds numeric ids as integers: " 42 " becomes 42, while "A1" stays text exactly as given, blanks
// included.
plataforma::Valor Id(const QString& t) {
    bool ok = false;
    const long long n = t.trimmed().toLongLong(&ok);
    return ok ? plataforma::Valor(n) : plataforma::Valor(t);
}

// The statement must have exactly one "?", which takes the id.
plataforma::Registros Leer(const QString& sql, const QString& id) {
    auto c = comun::ConexiónCompartida();
    if (!c) throw ErrorFacturaElectrónica(QStringLiteral("No hay conexión con la base de datos"));
    return c->Consultar(sql, {Id(id)});
}

// The resolution's row; no row is a failure.
plataforma::Registros Resolución(const QString& id) {
    plataforma::Registros r = Leer(QStringLiteral("SELECT URLWebService, URLAdjuntos, SwEnviarRepresentacion, IdImpresion "
                                                  "FROM FacturasResoluciones WHERE Id = ?"),
                                   id);
    if (r.Fin()) throw ErrorFacturaElectrónica(QStringLiteral("No existe la resolución de facturación %1").arg(id));
    return r;
}

// Null and empty text come out the same, so callers need a single isEmpty test.
QString Texto(const plataforma::Registros& r, const char* c) {
    const plataforma::Valor& v = r.Campo(QString::fromUtf8(c));
    return v.EsNulo() ? QString() : v.TextoInvariante();
}

// The switch as a number from 0 to 255; anything else is a failure.
int Interruptor(const QString& t) {
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    // An empty or Null switch also fails the conversion, so a resolution without this setting
    // stops the submission before anything is sent. " 1 " gives 1; "256" throws.
    if (!ok || n < 0 || n > 255)
        throw ErrorFacturaElectrónica(QStringLiteral("SwEnviarRepresentacion no es un número de 0 a 255: \"%1\"").arg(t));
    return n;
}

// The key an administrator installed on this workstation; empty, with the reason,
// when there is none or it is not a key. The program never makes one: a key made
// here would lock every other workstation out of the stored credentials.
QByteArray Clave(QString* motivo = nullptr) {
    const QString ruta = ArchivoClaveFacturación();
    // sodium_init returns 1 when the library is already initialised, so calling it on each key
    // read is fine and only a negative result is a failure.
    if (sodium_init() < 0) {
        if (motivo) *motivo = QStringLiteral("No se pudo iniciar el cifrado de las credenciales de facturación electrónica");
        return {};
    }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (motivo)
            *motivo = QStringLiteral("Esta estación no tiene instalada la llave de las credenciales de facturación "
                                     "electrónica (%1): pídala al administrador. No se envió ni se cambió nada")
                          .arg(ruta);
        return {};
    }
    // Asks for one byte more than a key so that a longer file shows up in the size test: a 32-byte
    // key followed by a line break reads as 33 bytes and is refused.
    const QByteArray k = f.read(crypto_secretbox_KEYBYTES + 1);
    if (k.size() != crypto_secretbox_KEYBYTES) {
        if (motivo)
            *motivo = QStringLiteral("La llave de facturación electrónica de esta estación (%1) no tiene %2 bytes: "
                                     "pida al administrador la llave correcta. No se envió ni se cambió nada")
                          .arg(ruta)
                          .arg(crypto_secretbox_KEYBYTES);
        return {};
    }
    return k;
}

// The answer line of the last call; a missing or empty answer is a failure.
QString Respuesta() {
    // The same path that Servicio() cleared before the call, so a file found here was written
    // after that.
    const QString ruta = QDir(CarpetaRespuestaFacturación()).filePath(QString::fromLatin1(plataforma::kArchivoRespuesta));
    const QStringList c = plataforma::LeerLíneaRespuesta(ruta);
    if (c.isEmpty()) throw ErrorFacturaElectrónica(QStringLiteral("El servicio de facturación electrónica no respondió"));
    // Joined again with "|" so that callers can split the line by position, counting from 0: 3 is
    // the identifier stored as cufe, 6 the message.
    return c.join(QLatin1Char('|'));
}

// The answer when the configured submission library cannot be loaded (the
// program is not installed as it should be): nothing is sent.
const QString kNoInstalado =
    QStringLiteral("El programa no se instalo en la carpeta correspondientes para poder realizar esta transacción");
// Has the layout of a real answer: split at "|", the message lands in position 6 and the
// identifier in position 3 is empty.
const QString kLíneaNoInstalado = QStringLiteral("01|000|||2023-06-28 10:49:16-05:00||") + kNoInstalado + QStringLiteral("||");

// The service ready for one call: answer folder named, the old answer deleted;
// null when the configured library cannot be loaded. Without a configured library
// the call fails with that message: nothing is sent or marked.
std::shared_ptr<plataforma::ServicioFacturaElectrónica> Servicio() {
    QString error;
    auto s = plataforma::ServicioFacturaElectrónicaConfigurado(&error);
    // The error text is what separates the two failures: no library configured throws, while one
    // that cannot be loaded gives null, which callers must test.
    if (!s && error == QString::fromUtf8(plataforma::kSinLibreríaFacturaElectrónica))
        throw ErrorFacturaElectrónica(error);
    if (!s) return nullptr;
    const QString carpeta = CarpetaRespuestaFacturación();
    const QString ruta = QDir(carpeta).filePath(QString::fromLatin1(plataforma::kArchivoRespuesta));
    // A leftover answer would be read as the result of the new call, and the identifier of another
    // invoice could be stored on this one. The call is therefore given up if the file cannot be
    // deleted.
    if (QFile::exists(ruta) && !QFile::remove(ruta))
        throw ErrorFacturaElectrónica(QStringLiteral("No se pudo borrar la respuesta anterior del servicio"));
    s->CarpetaRespuesta(carpeta);
    return s;
}

// An empty identifier leaves the stored cufe untouched; otherwise it is replaced. Both forms set
// the sent flag and the validation time.
void MarcarEnviada(const QString& idFactura, const QString& identificador) {
    if (identificador.isEmpty())
        comun::EjecutarSQL(QStringLiteral("UPDATE Facturas SET SwEnviado = 1, FechaHoraValidacion = CURRENT_TIMESTAMP "
                                          "WHERE IdFactura = ?"),
                           {Id(idFactura)});
    else
        comun::EjecutarSQL(QStringLiteral("UPDATE Facturas SET cufe = ?, SwEnviado = 1, FechaHoraValidacion = "
                                          "CURRENT_TIMESTAMP WHERE IdFactura = ?"),
                           {identificador, Id(idFactura)});
}

QString Mensaje(const std::exception& e) {
    // The own exception keeps its text as a QString; others offer only what(), which is read as
    // UTF-8.
    if (auto* f = dynamic_cast<const ErrorFacturaElectrónica*>(&e)) return f->mensaje;
    return QString::fromStdString(e.what());
}

}  // namespace

QString ArchivoClaveFacturación() {
    return QDir(plataforma::CarpetaConfiguración()).filePath(QStringLiteral("facturacion_electronica.clave"));
}

QString CarpetaRespuestaFacturación() {
    const QString carpeta = QDir(plataforma::CarpetaDatos()).filePath(QStringLiteral("facturacion"));
    QDir().mkpath(carpeta);
    // Applied on every call, so a folder that already existed is also limited to its owner. The
    // execute permission is what lets the owner enter a directory on Unix systems.
    QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return carpeta;
}

// Empty text comes back both for an empty input and for a missing key, so a caller must test the
// result before storing it over a token.
QString CifrarCredencial(const QString& clara) {
    if (clara.isEmpty()) return {};
    const QByteArray k = Clave();
    if (k.isEmpty()) return {};
    const QByteArray m = clara.toUtf8();
    // Layout: 24 bytes of nonce, 16 of authentication code, then the encrypted text. A 10-byte
    // token makes 50 bytes, 68 characters in base64 and 72 with the prefix, which the column must
    // be able to hold.
    QByteArray s(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + m.size(), Qt::Uninitialized);
    auto* p = reinterpret_cast<unsigned char*>(s.data());
    // A new random nonce for each encryption; secretbox loses its protection if one is reused with
    // the same key. The same token therefore gives a different stored text each time, and stored
    // values cannot be compared.
    randombytes_buf(p, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(p + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(m.constData()),
                          static_cast<unsigned long long>(m.size()), p,
                          reinterpret_cast<const unsigned char*>(k.constData()));
    return kPrefijoCifrado + QString::fromLatin1(s.toBase64());
}

// No value means a missing prefix, a missing key, a text that is too short or a failed
// authentication. The caller cannot tell these apart here.
std::optional<QString> DescifrarCredencial(const QString& guardada) {
    if (!guardada.startsWith(kPrefijoCifrado)) return std::nullopt;
    const QByteArray k = Clave();
    if (k.isEmpty()) return std::nullopt;
    // fromBase64 skips characters that are not base64, so damaged text is not noticed on this line
    // but by the length test or the authentication below.
    const QByteArray s = QByteArray::fromBase64(guardada.mid(kPrefijoCifrado.size()).toLatin1());
    // Must come before the subtraction below, which would give a meaningless size for shorter
    // data. Exactly 40 bytes passes and stands for an empty text.
    if (s.size() < static_cast<int>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return std::nullopt;
    QByteArray m(s.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const unsigned char*>(s.constData());
    // Fails when the key is another one or when any stored byte changed; the output buffer is then
    // not used.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(m.data()), p + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(s.size() - crypto_secretbox_NONCEBYTES), p,
                                   reinterpret_cast<const unsigned char*>(k.constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(m);
}

// Returns both tokens in clear, or no value with the reason in motivo. Tokens still stored in
// clear are encrypted in the table on the way, so this read can also write.
std::optional<Credenciales> LeerCredenciales(const QString& idResolución, QString* motivo) {
    QString m = kSinCredenciales;
    // Captures m by reference, so it reports whatever reason m holds at the moment of failing: the
    // default, the one Clave wrote, or the one about a key that does not open the tokens.
    const auto fallo = [&]() -> std::optional<Credenciales> {
        if (motivo) *motivo = m;
        return std::nullopt;
    };
    plataforma::Registros r =
        Leer(QStringLiteral("SELECT TokenEmp, TokenPas FROM FacturasResoluciones WHERE Id = ?"), idResolución);
    if (r.Fin()) return fallo();
    const QString guardados[2] = {Texto(r, "TokenEmp"), Texto(r, "TokenPas")};
    for (const QString& g : guardados)
        if (g.isEmpty()) return fallo();
    // Nothing is read, encrypted or written without the installed key.
    const QByteArray k = Clave(&m);
    if (k.isEmpty()) return fallo();
    QString claros[2];
    bool cifrar = false;
    for (int i = 0; i < 2; ++i) {
        if (guardados[i].startsWith(kPrefijoCifrado)) {
            const auto d = DescifrarCredencial(guardados[i]);
            if (!d) {
                m = QStringLiteral("La llave de facturación electrónica de esta estación no abre las credenciales "
                                   "guardadas: pida al administrador la llave de las demás estaciones");
                return fallo();
            }
            claros[i] = *d;
        } else {
            claros[i] = guardados[i];
            cifrar = true;
        }
    }
    // One clear token is enough to rewrite both. Both are encrypted before the single UPDATE, so a
    // failed encryption leaves the row as it was.
    if (cifrar) {
        const QString e = CifrarCredencial(claros[0]), p = CifrarCredencial(claros[1]);
        if (e.isEmpty() || p.isEmpty()) return fallo();
        // A result other than 0 counts as failure, and the tokens are then withheld although they
        // are already known in clear.
        if (comun::EjecutarSQL(QStringLiteral("UPDATE FacturasResoluciones SET TokenEmp = ?, TokenPas = ? WHERE Id = ?"),
                               {e, p, Id(idResolución)}) != 0)
            return fallo();
    }
    return Credenciales{claros[0], claros[1]};
}

// Returns the answer line, also when the service rejected the invoice. Empty means a message was
// shown; since a call without an answer ends that way too, empty does not prove that nothing was
// sent.
QString EnviarFacturaElectronica(const QString& idFactura, const QString& idCliente, const QString& idResolución) {
    try {
        // What is sent is read from the invoice's stored lines: an invoice another
        // workstation is typing in would go out with that typing, and once sent
        // it cannot change. It waits for that opening to save or leave.
        const QString ajena = baseria::editores::EdiciónAjena(comun::ConexiónCompartida(), QStringLiteral("Facturas"),
                                                               idFactura.toLongLong(), QStringLiteral("La factura"));
        if (!ajena.isEmpty()) {
            plataforma::MsgBox(ajena, plataforma::Exclamación, QStringLiteral("Orbelia"));
            return {};
        }
        const plataforma::Registros res = Resolución(idResolución);
        const int sw = Interruptor(Texto(res, "SwEnviarRepresentacion"));
        // Built before the service is prepared: a value holding a separator throws here, with
        // nothing sent and the previous answer still in place.
        const QStringList bloques = BloquesFactura(idFactura, idCliente);
        auto servicio = Servicio();
        if (!servicio) return kLíneaNoInstalado;
        QString motivo;
        const auto cred = LeerCredenciales(idResolución, &motivo);
        if (!cred) {
            plataforma::MsgBox(motivo, plataforma::Crítico, QStringLiteral("Orbelia"));
            return {};
        }
        QStringList textos{Texto(res, "URLWebService"), cred->emp, cred->pas};
        // The order is fixed: address, two tokens, invoice blocks, and the switch last. A switch
        // of 2 sends "11" like 1 does, but only 1 mails the PDF below.
        textos << bloques << (sw != 0 ? QStringLiteral("11") : QStringLiteral("0"));
        const int resultado = servicio->Enviar(textos, -1);
        // Read before the PDF is mailed, because that step calls Servicio() again and deletes this
        // answer.
        const QString línea = Respuesta();
        if (resultado > 0) {
            const QStringList c = línea.split(QLatin1Char('|'));
            MarcarEnviada(idFactura, c.value(3));
            if (sw == 1) EnviarRepresentaciónGráfica(idFactura, idResolución, idCliente, 1);
        } else if (línea.split(QLatin1Char('|')).value(6) == QLatin1String("Documento emitido previamente")) {
            // The service already holds this document, so the invoice is marked as sent although
            // this call was refused. The empty identifier keeps the stored cufe.
            MarcarEnviada(idFactura, QString());
        }
        return línea;
    } catch (const std::exception& e) {
        plataforma::MsgBox(Mensaje(e));
        return {};
    }
}

QString ConsultarEstadoDocumento(const QString& número, const QString& idResolución) {
    try {
        const plataforma::Registros res = Resolución(idResolución);
        auto servicio = Servicio();
        if (!servicio) {
            plataforma::MsgBox(kNoInstalado + QLatin1Char('.'), plataforma::Información, QStringLiteral("Orbelia"));
            return {};
        }
        QString motivo;
        const auto cred = LeerCredenciales(idResolución, &motivo);
        if (!cred) {
            plataforma::MsgBox(motivo, plataforma::Crítico, QStringLiteral("Orbelia"));
            return {};
        }
        // The returned number is not used; the outcome is taken from the answer file alone.
        servicio->EstadoDocumento({Texto(res, "URLWebService"), cred->emp, cred->pas, número}, -1);
        return plataforma::CampoRespuesta(Respuesta(), 6);
    } catch (const std::exception& e) {
        plataforma::MsgBox(Mensaje(e));
        return {};
    }
}

QString RutaDocumentoPDF(const QString& idDocumento, int tipo) {
    bool ok = false;
    // The id goes into the file name as a number, so " 15 " gives "Factura_15.pdf" and text with
    // path characters gives an empty path.
    const long long id = idDocumento.trimmed().toLongLong(&ok);
    if (tipo != 1 || !ok) return {};
    // The saved setting comes first, with the session's folder as its default; if the result is
    // blank, "imagenes" under the data folder is used.
    QString imágenes = plataforma::LeerAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"),
                                              QStringLiteral("CarpetaImagenes"), Globales().carpetaImágenes);
    if (imágenes.trimmed().isEmpty()) imágenes = QDir(plataforma::CarpetaDatos()).filePath(QStringLiteral("imagenes"));
    const QString carpeta = QDir(imágenes).filePath(QStringLiteral("Facturas"));
    QDir().mkpath(carpeta);
    return QDir(carpeta).filePath(QStringLiteral("Factura_%1.pdf").arg(id));
}

// Each check that fails shows its message and ends the operation. The identifier is settled before
// the customer checks, so an invoice can be marked as sent here even if no mail goes out.
void EnviarRepresentaciónGráfica(const QString& idDocumento, const QString& idResolución, const QString& idCliente,
                                 int tipo) {
    if (tipo != 1) return;
    try {
        const plataforma::Registros res = Resolución(idResolución);
        bool ok = false;
        const long long idImpresión = Texto(res, "IdImpresion").toLongLong(&ok);
        if (!ok || idImpresión <= 0) {
            plataforma::MsgBox(QStringLiteral("No tiene configurado un formato de impresión para este documento"),
                               plataforma::Crítico, QStringLiteral("Orbelia"));
            return;
        }
        const plataforma::Registros fe =
            Leer(QStringLiteral("SELECT Codigo, Prefijo, SwPrefijo, CUFE FROM Fact_Elect WHERE IdFactura = ?"), idDocumento);
        if (fe.Fin()) throw ErrorFacturaElectrónica(QStringLiteral("La factura no tiene datos de factura electrónica"));
        // The prefix is added when SwPrefijo is "0": Prefijo "FE" and Codigo "120" give "FE120",
        // and with another value just "120".
        const QString número =
            (Texto(fe, "SwPrefijo") == QLatin1String("0") ? Texto(fe, "Prefijo") : QString()) + Texto(fe, "Codigo");
        // "0" is taken as no identifier stored yet; the service is asked for it and the answer is
        // saved before going on.
        if (Texto(fe, "CUFE") == QLatin1String("0")) {
            const QString id = ConsultarEstadoDocumento(número, idResolución);
            if (id.isEmpty()) return;  // the query showed its failure
            if (id == QLatin1String("-1")) {
                plataforma::MsgBox(QStringLiteral("No tiene un documento para envíar la representación grafica"),
                                   plataforma::Crítico, QStringLiteral("Orbelia"));
                return;
            }
            MarcarEnviada(idDocumento, id);
        }
        const QString ruta = RutaDocumentoPDF(idDocumento, 1);
        const plataforma::Registros cli =
            Leer(QStringLiteral("SELECT CorreoElectronico, Notificar FROM ClientesConsulta WHERE IdCliente = ?"), idCliente);
        const QString correo = cli.Fin() ? QString() : Texto(cli, "CorreoElectronico");
        const QString notificar = cli.Fin() ? QString() : Texto(cli, "Notificar");
        // Only an exact "SI" continues. A customer without a row has an empty value and stops here
        // as well.
        if (notificar != QLatin1String("SI")) {
            plataforma::MsgBox(QStringLiteral("Están desactivadas las notificaciones del cliente"), plataforma::Información,
                               QStringLiteral("Orbelia"));
            return;
        }
        if (!correo.contains(QLatin1Char('@'))) {
            plataforma::MsgBox(QStringLiteral("El correo de envío no es valido"));
            return;
        }
        {
            // The inner block destroys the print object before the PDF is handed to the service.
            baseria::ImpresiónRápida impresión;
            // The old PDF goes first; otherwise the existence test below could accept a file from
            // an earlier run.
            QFile::remove(ruta);
            if (!impresión.CrearDocumentoPDF(QString::number(idImpresión), idDocumento,
                                             QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), ruta) ||
                !QFileInfo::exists(ruta))
                throw ErrorFacturaElectrónica(QStringLiteral("No se pudo crear el PDF de la factura"));
        }
        QString motivo;
        const auto cred = LeerCredenciales(idResolución, &motivo);
        if (!cred) {
            plataforma::MsgBox(motivo, plataforma::Crítico, QStringLiteral("Orbelia"));
            return;
        }
        // Taken afresh, since the state query above may have used a service and left its own
        // answer file.
        auto servicio = Servicio();
        if (!servicio) {
            plataforma::MsgBox(kNoInstalado + QLatin1Char('.'), plataforma::Información, QStringLiteral("Orbelia"));
            return;
        }
        // Judged by the returned number, not the answer file: below 1 is reported as an error.
        const int r = servicio->EnviarArchivo({Texto(res, "URLAdjuntos"), cred->emp, cred->pas, número, QStringLiteral("1"),
                                               QStringLiteral("pdf"), QStringLiteral("RepresentacionGrafica"),
                                               QStringLiteral("1"), correo, ruta},
                                              1);
        plataforma::MsgBox(r < 1 ? QStringLiteral("Error en el envío de la representación gráfica")
                                 : QStringLiteral("La representación gráfica se envío de forma correcta"));
    } catch (const std::exception& e) {
        plataforma::MsgBox(Mensaje(e));
    }
}

void RegistrarFacturaElectrónica() {
    baseria::RegistrarAbridor(QStringLiteral("EnviarFacturaElectronica"), [](const QStringList& a) {
        // Arguments are invoice, customer and resolution, in that order; value() gives empty text
        // for a missing one instead of failing.
        return EnviarFacturaElectronica(a.value(0), a.value(1), a.value(2));
    });
}

}  // namespace vendora::electronica
