/*
 * Loads and saves print templates and edits the text that ties a template to its data. A load
 * leaves in EstadoPlantilla the row's id and the exact bytes read, and a save writes only if the
 * row still holds those bytes, so a save needs a successful load first. The settings functions
 * work on plain strings: they split the text into records, find one by its section id and return a
 * field, a record or the changed text.
 */
#include "telarin/informes/plantillas.h"

#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "plataforma/contenedor_documento.h"
#include "plataforma/dialogos.h"

#include <QStringList>
#include <stdexcept>

namespace telarin {

using plataforma::Valor;

namespace {

// The position of the first non-empty record whose field 0 equals the section id; -1 when none.
int PosiciónSección(int sección, const QStringList& registros) {
    for (int i = 0; i < registros.size(); ++i) {
        // A closing ";" leaves an empty last record after the split, which is no section.
        if (registros[i].isEmpty()) continue;
        if (registros[i].section(QLatin1Char('|'), 0, 0).trimmed() == QString::number(sección)) return i;
    }
    return -1;
}

}  // namespace

ResultadoCarga CargarDocumentoImpresión(int id, plataforma::DocumentoTexto& documento, EstadoPlantilla& estado,
                                        QString* error) {
    // Cleared first and marked as loaded last, so after a failed load GrabarDocumentoImpresión
    // refuses to write.
    estado = EstadoPlantilla{};
    estado.id = id;
    documento.Limpiar();
    auto c = comun::ConexiónCompartida();
    try {
        plataforma::Registros r = c->Consultar(
            QStringLiteral("SELECT DocumentoTexto, NombreImpresión, SwDobleCara FROM Impresión WHERE IdImpresión = ?"), {id});
        if (r.Fin()) {
            if (error) *error = QStringLiteral("No existe la plantilla de impresión %1.").arg(id);
            return ResultadoCarga::NoExiste;
        }
        estado.nombre = r.Campo(1).Texto();
        estado.dobleCara = int(r.Campo(2).Entero());
        if (r.Campo(0).EsNulo()) {
            // A template never loaded: it gets the blank document, stored at once.
            QTextCursor(documento.Cuerpo()).insertText(QStringLiteral(" "));
            const QByteArray bytes = plataforma::GuardarContenedor(documento);
            // The IS NULL condition keeps a document that another station stored since the SELECT.
            // If that happened and its bytes differ, the next save from here finds no matching row
            // and is refused.
            c->Ejecutar(QStringLiteral("UPDATE Impresión SET DocumentoTexto = ? WHERE IdImpresión = ? AND DocumentoTexto IS NULL"),
                        {bytes, id});
            estado.leído = bytes;
        } else {
            estado.leído = r.Campo(0).Binario();
            QString e;
            if (!plataforma::CargarContenedor(estado.leído, documento, &e)) {
                if (error) *error = QStringLiteral("La plantilla de impresión %1 no se pudo leer. %2").arg(id).arg(e);
                return ResultadoCarga::Dañada;
            }
        }
        estado.cargada = true;
        return ResultadoCarga::Cargada;
    } catch (const plataforma::ErrorBaseDatos& e) {
        // The failure may come after the blank text was inserted, so the document is emptied
        // again.
        documento.Limpiar();
        if (error) *error = e.Mensaje();
        return ResultadoCarga::ErrorBase;
    }
}

bool GrabarDocumentoImpresión(plataforma::DocumentoTexto& documento, EstadoPlantilla& estado, QString* error) {
    if (!estado.cargada) {
        if (error) *error = QStringLiteral("No hay una plantilla cargada para grabar.");
        return false;
    }
    const QByteArray bytes = plataforma::GuardarContenedor(documento);
    try {
        // Comparing the old bytes inside the UPDATE makes check and write one step; no row matches
        // when the template was changed or deleted meanwhile.
        const long long n = comun::ConexiónCompartida()->Ejecutar(
            QStringLiteral("UPDATE Impresión SET DocumentoTexto = ? WHERE IdImpresión = ? AND DocumentoTexto = ?"),
            {bytes, estado.id, estado.leído});
        if (n != 1) {
            if (error)
                *error = QStringLiteral("La plantilla %1 cambió o se borró en otra estación desde que se abrió; "
                                        "no se grabó.").arg(estado.id);
            return false;
        }
        // The row now holds these bytes, so a second save without reloading compares against them.
        estado.leído = bytes;
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        if (error) *error = e.Mensaje();
        return false;
    }
}

int CrearRegistroImpresión(const QString& nombre, int tipo, int tipoDocumento) {
    try {
        const Valor id = comun::ConexiónCompartida()->InsertarDevolviendoId(
            QStringLiteral("INSERT INTO Impresión (NombreImpresión, SWTipoDocumento, IdTipoDocumento) VALUES (?, ?, ?)"),
            {nombre, tipo, tipoDocumento}, QStringLiteral("IdImpresión"));
        const long long n = id.Entero();
        // An id outside 1 to 32767 also gives 0, but without a message.
        if (n < 1 || n > 32767) return 0;
        return int(n);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return 0;
    }
}

QString TablaSección(int sección, const QString& texto) {
    const QStringList registros = texto.split(QLatin1Char(';'));
    // Section 0 is read from the head of the text without a search, which relies on its record
    // coming first.
    if (sección == 0) return comun::Campo_MT(texto, 1, QStringLiteral("|"));
    const int p = PosiciónSección(sección, registros);
    if (p < 0) return QStringLiteral("-1");
    return comun::Campo_MT(registros[p], 1, QStringLiteral("|"));
}

// The digit after the last ";" tells a new record (1) from an existing one (0). Naming the section
// of the first record asks for a new detail; an unknown section gives "-1;0".
QString RegistroSecciónDetalle(int sección, const QString& texto) {
    const QStringList registros = texto.split(QLatin1Char(';'));
    // The new id grows with the number of split parts, the empty one after a closing ";" included:
    // "0|Ventas|IdVenta;" splits into 2 parts and gives 11 + 2 - 1 = 12.
    const QString nuevo = QString::number(11 + registros.size() - 1) + QStringLiteral("|Tabla|CampoPrincipal|Orientación|;1");
    if (texto.isEmpty() || texto == QLatin1String(";")) return QStringLiteral("11|Tabla|CampoPrincipal|Orientación|;1");
    const int p = PosiciónSección(sección, registros);
    if (p == 0) return nuevo;
    if (p < 0) return QStringLiteral("-1;0");
    return registros[p] + QStringLiteral(";0");
}

// Splits down to one column entry, replaces it and joins the levels again in reverse, so the other
// records, fields and closing separators survive. With "Precio¦0¦,Cantidad¦2¦,", column "cantidad"
// and format 5, the list becomes "Precio¦0¦,cantidad¦5¦,": the match ignores case and the caller's
// spelling is stored.
QString ActualizarFormatoColumnaDetalle(int sección, const QString& columna, const QString& texto, int formato) {
    QStringList registros = texto.split(QLatin1Char(';'));
    const int p = PosiciónSección(sección, registros);
    if (p < 0) throw std::out_of_range("sección");
    QStringList campos = registros[p].split(QLatin1Char('|'));
    if (campos.size() < 5) throw std::out_of_range("lista de columnas");
    QStringList entradas = campos[4].split(QLatin1Char(','));
    int q = -1;
    for (int i = 0; i < entradas.size(); ++i)
        if (entradas[i].section(QChar(0xA6), 0, 0).compare(columna, Qt::CaseInsensitive) == 0 && !entradas[i].isEmpty()) {
            q = i;
            break;
        }
    if (q < 0) throw std::out_of_range("columna");
    entradas[q] = columna + QChar(0xA6) + QString::number(formato) + QChar(0xA6);
    campos[4] = entradas.join(QLatin1Char(','));
    registros[p] = campos.join(QLatin1Char('|'));
    return registros.join(QLatin1Char(';'));
}

}  // namespace telarin
