/*
 * Finds, creates, loads, saves and deletes contacts and their role rows on the shared connection.
 * Ids arrive as text and pass through IdContactoVálido before they reach SQL, so an unusable one
 * ends as "nothing to do" or as key 0. EscribirCambios lets database errors through so that a
 * caller can put several writes in one transaction; the other database functions catch them, show
 * the message and report the failure in their result where they have one.
 */
#include "baseria/contactos/clientes_contactos.h"

#include "basedatos/contactos/tablas_contactos.h"

#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/textbox/textbox.h"

#include <stdexcept>

namespace baseria {

namespace {

// Picks the session user when no id is given and turns the text into a number. Text that is not a
// whole number becomes user 0 instead of stopping the insert: " 7 " gives 7, "abc" gives 0.
plataforma::Valor Usuario(const QString& idUsuario) {
    const QString u = idUsuario.isEmpty() ? comun::VariablesBaseria().IdUsuario : idUsuario;
    bool ok = false;
    const long long n = u.trimmed().toLongLong(&ok);
    return ok ? plataforma::Valor(n) : plataforma::Valor(0);
}

void MostrarError(const plataforma::ErrorBaseDatos& e) { plataforma::MsgBox(e.Mensaje(), plataforma::Crítico); }

}  // namespace

// Surrounding spaces are accepted, anything else around the digits is not: " 12 " gives 12, while
// "", "12a", "0", "-3" and a number too large for long long give nothing.
std::optional<long long> IdContactoVálido(const QString& id) {
    bool ok = false;
    const long long n = id.trimmed().toLongLong(&ok);
    if (!ok || n <= 0) return std::nullopt;
    return n;
}

namespace {
// Makes sure the role row `tabla`.`clave` = the contact exists.
std::optional<bool> AsegurarRol(const QString& tabla, const QString& clave, const QString& idContacto,
                                const QString& idUsuario) {
    // The answer has three states: true when the row is inserted here, false when there is nothing
    // to insert, and nothing when the database failed. Callers that test it must tell the last two
    // apart, as both look like "not created".
    const auto id = IdContactoVálido(idContacto);
    if (!id) return false;
    try {
        auto& c = *comun::ConexiónCompartida();
        // Table and key are the program's own names; the values are bound.
        if (!c.Consultar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tabla, clave), {*id}).Fin()) return false;
        c.Ejecutar(QStringLiteral("INSERT INTO %1 (%2, IdUsuario) VALUES (?, ?)").arg(tabla, clave), {*id, Usuario(idUsuario)});
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        MostrarError(e);
        return std::nullopt;
    }
}
}  // namespace

std::optional<bool> ValidarCliente(const QString& idContacto, const QString& idUsuario) {
    return AsegurarRol(QStringLiteral("Clientes"), QStringLiteral("IdCliente"), idContacto, idUsuario);
}

std::optional<bool> ValidarProveedor(const QString& idContacto, const QString& idUsuario) {
    return AsegurarRol(QStringLiteral("Proveedores"), QStringLiteral("IdProveedor"), idContacto, idUsuario);
}

void LlenarCamposClientesProveedor(const std::vector<telarin::TextBox*>& cajas, const QString& tabla,
                                   const QString& clave, const QString& id) {
    try {
        // Table and key are the program's own names; the id is bound.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabla, clave), {IdContactoVálido(id).value_or(0)});
        // The record is not advanced, so the boxes read different columns of the same row. Columns
        // are matched by name, which lets one list of boxes hold some that belong elsewhere.
        for (telarin::TextBox* t : cajas) {
            if (!t) continue;
            const int i = r.ÍndiceCampo(t->DataField());
            if (i < 0) continue;
            // Without a row the boxes are emptied, so the values of a contact loaded earlier do
            // not stay on the card.
            t->LlenarDatos(r.Fin() ? plataforma::Valor::Nulo() : r.Campo(i), 0);
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::SóloAceptar);
    }
}

void EscribirCambios(const std::vector<telarin::TextBox*>& cajas, const QString& tabla, const QString& clave,
                     long long id) {
    std::vector<telarin::DatoGrabar> cambios;
    std::vector<telarin::TextBox*> cambiadas;
    for (telarin::TextBox* t : cajas) {
        if (!t || t->DataField().isEmpty()) continue;
        if (t->CambioValorInicial() == 1) {
            cambios.push_back(t->DatosGrabar());
            cambiadas.push_back(t);
        }
    }
    // With no assignments the statement would have an empty SET part, which is not valid SQL.
    if (cambios.empty()) return;
    telarin::AsignacionesGrabar a = telarin::UnirDatosGrabar(cambios);
    // The id goes in last because its placeholder, in the WHERE part, comes after those of the SET
    // part. Added earlier, it would be bound to a column.
    a.valores.push_back(id);
    comun::ConexiónCompartida()->Ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tabla, a.sql, clave),
                                          a.valores);
}

// Walks the boxes once and stops at the first name that is too long, so that refusal comes before
// the one for an empty name. A list without a name box is refused as unwritten.
std::optional<QString> NombreContactoInválido(const std::vector<telarin::TextBox*>& cajas) {
    static const QStringList partes{QStringLiteral("Empresa"), QStringLiteral("Nombres"), QStringLiteral("PrimerApellido"),
                                    QStringLiteral("SegundoApellido")};
    bool escrito = false;
    for (telarin::TextBox* t : cajas) {
        if (!t || !partes.contains(t->DataField(), Qt::CaseInsensitive)) continue;
        const plataforma::Valor v = t->Text();
        const QString texto = v.EsNulo() ? QString() : v.Texto().trimmed();
        // The length is taken after trimming, so spaces at the ends do not count against the
        // limit, and a name made only of spaces counts as not written.
        if (texto.size() > basedatos::LargoNombreContacto)
            return QStringLiteral("El nombre no puede pasar de %1 caracteres (tiene %2)")
                .arg(basedatos::LargoNombreContacto)
                .arg(texto.size());
        escrito = escrito || !texto.isEmpty();
    }
    if (!escrito) return QStringLiteral("Escriba el nombre del contacto");
    return std::nullopt;
}

bool GrabarCamposCliente(const std::vector<telarin::TextBox*>& cajas, const QString& idCliente) {
    const auto id = IdContactoVálido(idCliente);
    // An id that cannot name a row counts as success, because there is nothing to write and no
    // message to show.
    if (!id) return true;
    try {
        EscribirCambios(cajas, QStringLiteral("Clientes"), QStringLiteral("IdCliente"), *id);
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        MostrarError(e);
        return false;
    }
}

bool GrabarCamposProveedores(const std::vector<telarin::TextBox*>& cajas, const QString& idProveedor) {
    const auto id = IdContactoVálido(idProveedor);
    if (!id) return true;
    try {
        EscribirCambios(cajas, QStringLiteral("Proveedores"), QStringLiteral("IdProveedor"), *id);
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        MostrarError(e);
        return false;
    }
}

std::optional<ContactoElegido> ValidarDocumentoContacto(const QString& número, const QString& avisoExiste,
                                                        bool empleado, const QString& idUsuario) {
    // The length is measured on the text as typed, without trimming: "123" is refused and "1234"
    // goes on to the search.
    if (número.size() <= 3) {
        plataforma::MsgBox(QStringLiteral("No es un documento valido intente de nuevo"));
        return std::nullopt;
    }
    ContactoElegido elegido;
    try {
        auto& c = *comun::ConexiónCompartida();
        // When several contacts share the number, the one with the lowest id is taken, so repeated
        // searches give the same contact.
        plataforma::Registros r = c.Consultar(
            QStringLiteral("SELECT IdContacto FROM ContactosConsulta WHERE DocNúmero = ? ORDER BY IdContacto LIMIT 1"),
            {número});
        if (!r.Fin() && r.Campo(0).Entero() > 0) {
            elegido.id = QString::number(r.Campo(0).Entero());
        } else {
            if (plataforma::MsgBox(QStringLiteral("El documento # ") + número +
                                       QStringLiteral(" no esta registrado dentro de la base de datos\r ¿Desea crearlo?"),
                                   plataforma::SíNo, QStringLiteral("Contacto")) != plataforma::Sí)
                return std::nullopt;
            const plataforma::Valor id =
                empleado ? c.InsertarDevolviendoId(
                               QStringLiteral("INSERT INTO Contactos (IdUsuario, DocNúmero, SWEmpleado) VALUES (?, ?, 1)"),
                               {Usuario(idUsuario), número}, QStringLiteral("IdContacto"))
                         : c.InsertarDevolviendoId(QStringLiteral("INSERT INTO Contactos (IdUsuario, DocNúmero) VALUES (?, ?)"),
                                                   {Usuario(idUsuario), número}, QStringLiteral("IdContacto"));
            elegido.id = QString::number(id.Entero());
            // The caller keeps this mark to know whether leaving the card may delete the contact.
            // It must stay false for a contact that was found.
            elegido.nuevo = true;
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        MostrarError(e);
        return std::nullopt;
    }
    if (!elegido.nuevo) plataforma::MsgBox(avisoExiste, plataforma::Información);
    return elegido;
}

bool BorrarContactoCreado(const QString& id) {
    const auto n = IdContactoVálido(id);
    // No usable id means that no contact was created, so the caller may close as after a
    // successful deletion.
    if (!n) return true;
    try {
        auto& c = *comun::ConexiónCompartida();
        plataforma::EnTransacción(c, [&] {
            // The rows that carry the contact's id go first and Contactos last, so that none is
            // left pointing at a contact already gone. A new table keyed by the contact belongs
            // before that last statement.
            for (const char* sql : {"DELETE FROM Contacto_DetalleTributario WHERE IdContacto = ?",
                                    "DELETE FROM Contacto_Responsabilidades WHERE IdContacto = ?",
                                    "DELETE FROM ContactoComplemento WHERE IdContacto = ?",
                                    "DELETE FROM Clientes WHERE IdCliente = ?",
                                    "DELETE FROM Proveedores WHERE IdProveedor = ?",
                                    "DELETE FROM EmpleadoReferencias WHERE IdEmpleado = ?",
                                    "DELETE FROM EmpleadosEstudios WHERE IdEmpleado = ?",
                                    "DELETE FROM EmpleadosTrabajos WHERE IdEmpleado = ?",
                                    "DELETE FROM ContactosSucursales WHERE IdContacto = ?",
                                    "DELETE FROM ContactosBancos WHERE IdContacto = ?",
                                    "DELETE FROM NóminaNovedades WHERE IdEmpleado = ?",
                                    "DELETE FROM ContratoTrabajos WHERE IdEmpleado = ?",
                                    "DELETE FROM Contactos WHERE IdContacto = ?"})
                c.Ejecutar(QString::fromUtf8(sql), {*n});
        });
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        MostrarError(e);
        return false;
    }
}

QString DígitoDeDocumento(const QString& número) {
    try {
        return comun::DigitoVerificacion(número);
    } catch (const std::exception&) {
        // The failure is turned into an empty digit without a message, since the number may still
        // be half typed.
        return QString();
    }
}

}  // namespace baseria
