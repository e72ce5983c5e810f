#pragma once
// Submission of a numbered sales invoice as an electronic invoice, the sending of
// its PDF, and the status query, through the submission layer of the platform
// (plataforma/factura_electronica.h). Nothing is marked sent that the service did
// not accept; the credentials of a resolution are kept encrypted in the database.
#include <QString>
#include <optional>

namespace vendora::electronica {

// The answer line of the service, or empty text after a failure (shown).
QString EnviarFacturaElectronica(const QString& idFactura, const QString& idCliente, const QString& idResolución);
// Kind 1, a sales invoice; other kinds do nothing.
void EnviarRepresentaciónGráfica(const QString& idDocumento, const QString& idResolución, const QString& idCliente,
                                 int tipo);
// Field 6 of the status answer (the identifier, or "-1"), empty text after a failure.
QString ConsultarEstadoDocumento(const QString& número, const QString& idResolución);
// The PDF of a document under the images folder ("Facturas/Factura_<id>.pdf"),
// creating the folder; empty text for a kind it does not know or an id that is
// not a whole number.
QString RutaDocumentoPDF(const QString& idDocumento, int tipo);

// The private folder the service writes its answer file into.
QString CarpetaRespuestaFacturación();

// The two credentials of a resolution in clear, for the call only. They are kept
// encrypted with the key an administrator installed on every workstation (the
// file ArchivoClaveFacturación); the program never makes a key. A clear value
// stored by hand is encrypted in place the first time a workstation with the key
// reads it. Without the key, or with a key that does not open them, nothing is
// read or changed and `motivo` says why.
struct Credenciales {
    QString emp;
    QString pas;
};
std::optional<Credenciales> LeerCredenciales(const QString& idResolución, QString* motivo = nullptr);
// The stored form of a credential ("sb1:" + base64 of nonce and box); empty stays
// empty, and so does everything without the installed key.
QString CifrarCredencial(const QString& clara);
std::optional<QString> DescifrarCredencial(const QString& guardada);
// The key file of this workstation: 32 bytes, readable only by its owner,
// installed by an administrator (the same file on every workstation).
QString ArchivoClaveFacturación();

// The opener "EnviarFacturaElectronica" (invoice id, customer id, resolution id).
void RegistrarFacturaElectrónica();

}  // namespace vendora::electronica
