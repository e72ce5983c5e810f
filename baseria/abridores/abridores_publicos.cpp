/*
 * Turns a kind of document, a record id and a configuration of fields separated by '|' into the
 * name of an editor and its text arguments. Nearly all paths end in Editor(), which asks the
 * registry of openers for that name; the product serials call their form directly. Fields 0 to 2
 * decide the lock, fields 0 and 3 the wizard, and field 4 usually the variant of the editor. Bad
 * numbers are thrown as exceptions, which DocumentoBásico shows to the user and the other classes
 * let through. RegistrarAbridoresPúblicos makes the entry points callable by name.
 */
#include "baseria/abridores/abridores_publicos.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/contactos/sub_contacto.h"
#include "baseria/empleados/sub_empleado.h"
#include "baseria/empleados/sub_p_venta_mesero.h"
#include "baseria/documentos/sub_producto_ingresar_serial.h"
#include "baseria/notas/clases_nota_cliente.h"
#include "comun/conexion_compartida.h"
#include "comun/bdatos_funciones.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"

#include <stdexcept>

namespace baseria {

namespace {

// The conversion errors of the original's run time, by their messages.
[[noreturn]] void NoEsNúmero() { throw std::runtime_error("No coinciden los tipos"); }
// For a value that is a number but does not fit the 0 to 255 of a byte.
[[noreturn]] void Desbordamiento() { throw std::runtime_error("Desbordamiento"); }

// A field that is not there reads as -1, since CampoConfiguración answers "-1" for it, and raises
// no error. A field that is there but blank or not a whole number throws.
long long Número(const QString& conf, int campo) {
    bool ok = false;
    const QString t = CampoConfiguración(conf, campo).trimmed();
    const long long n = t.toLongLong(&ok);
    if (!ok) NoEsNúmero();
    return n;
}

// Stricter than Número about a missing field: its -1 is out of range and throws Desbordamiento. So
// a field read through here must be present.
unsigned char Byte(const QString& conf, int campo) {
    const long long n = Número(conf, campo);
    if (n < 0 || n > 255) Desbordamiento();
    return static_cast<unsigned char>(n);
}

// While set, Editor() only writes down the name it would open.
QString* g_editorBuscado = nullptr;

// The editor registered under `nombre`; "Función no disponible" and an empty
// answer when there is none.
QString Editor(const QString& nombre, const QStringList& argumentos) {
    // Tested before the registry is asked, so a search neither opens a form nor shows the message
    // below. The name is noted even if no opener is registered under it.
    if (g_editorBuscado) {
        *g_editorBuscado = nombre;
        return QString();
    }
    // An opener that ran and answered with an empty text still counts as found; just the lack of
    // an opener leads to the message.
    if (std::optional<QString> r = AbrirPorNombre(nombre, argumentos)) return *r;
    plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información);
    return QString();
}

// Field 3 is read first, and field 0 only when field 3 is 1. "1|0|0|1" asks for the wizard;
// "1|0|0" does not, as its missing field 3 reads as -1.
bool Asistente(const QString& conf) { return Número(conf, 3) == 1 && Número(conf, 0) == 1; }

QString Texto(long long n) { return QString::number(n); }

}  // namespace

// Empty fields keep their place: in "1||0" field 1 is empty and field 2 is "0". An empty
// configuration still has one field, the empty field 0, and answers "-1" from field 1 on.
QString CampoConfiguración(const QString& configuración, int campo) {
    const QStringList campos = configuración.split(u'|');
    if (campo < 0 || campo >= campos.size()) return QStringLiteral("-1");
    return campos[campo];
}

// Answers 1 to open the document locked. Field 0 at 1, field 1 at 0 or field 2 at 1 each lift the
// lock, so "0|1|0" gives 1 and "0|1|1" gives 0. With fields 1 and 2 missing, both read as -1 and
// "0" alone gives 1.
unsigned char AdministraciónLib::ValidarBloqueo(const QString& conf) {
    if (Número(conf, 0) == 1) return 0;
    if (Número(conf, 1) == 0) return 0;
    if (Número(conf, 2) == 1) return 0;
    return 1;
}

// The case numbers are what callers pass as Index, so they must keep their meaning. An unknown
// number answers an empty text without a message. A caught error also answers empty after its
// message, so the caller cannot tell these cases apart by the result.
QString AdministraciónLib::DocumentoBásico(short Index, const QString& IdRegistro, const QString& Configuración) {
    try {
        switch (Index) {
        case 0: return AbrirFactura(IdRegistro, Configuración);
        case 1: return AbrirCompra(IdRegistro, Configuración);
        case 2: return AbrirRecibo(IdRegistro, Configuración);
        case 3: return AbrirEgreso(IdRegistro, Configuración);
        case 4: return AbrirCotización(IdRegistro, Configuración);
        case 5: return AbrirOrdenCompra(IdRegistro, Configuración);
        case 6: return AbrirNotasClientes(IdRegistro, Configuración);
        case 7: return AbrirNotasProveedores(IdRegistro, Configuración);
        case 8: return AbrirDespachoMercancia(IdRegistro, Configuración);
        case 9: return AbrirIngresoMercancia(IdRegistro, Configuración);
        case 10: return AbrirNegocios(IdRegistro, Configuración);
        default: return QString();
        }
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Información, QStringLiteral("Abrir documento"));
        return QString();
    }
}

// Runs the same choice as a real opening, with g_editorBuscado pointing to a local text, so the
// two cannot disagree on the editor. The name stays empty when the configuration is rejected or
// the variant is unknown. An error in the configuration still shows its message, as
// DocumentoBásico handles it.
QString AdministraciónLib::EditorDocumentoBásico(short Index, const QString& IdRegistro, const QString& Configuración) {
    QString nombre;
    g_editorBuscado = &nombre;
    try {
        DocumentoBásico(Index, IdRegistro, Configuración);
    } catch (...) {
        // The pointer must be cleared on this path too: left set, the next Editor() would write
        // into a text that no longer exists. DocumentoBásico catches just std::exception, so
        // others can arrive here.
        g_editorBuscado = nullptr;
        throw;
    }
    g_editorBuscado = nullptr;
    return nombre;
}

// Field 4 is the index into the variants. "0|1|0|0|6" opens SubFacturaElectronica with the id, "0"
// and the lock "1".
QString AdministraciónLib::AbrirFactura(const QString& id, const QString& conf) {
    static const char* const kVariantes[] = {"SubFactura",
                                             "SubFacturaEmpaque",
                                             "SubFacturaTallaReferencia",
                                             "SubFacturaCódigo",
                                             "SubFacturaReferenciaBeneficiario",
                                             "SubFacturaPrecioNeto",
                                             "SubFacturaElectronica"};
    const QString t0 = CampoConfiguración(conf, 0);
    const unsigned char l = ValidarBloqueo(conf);
    const unsigned char p = Byte(conf, 4);
    // Keeps the index inside the seven names; a new variant needs this limit raised along with the
    // list.
    if (p > 6) return QString();
    return Editor(QString::fromUtf8(kVariantes[p]), {id, t0, Texto(l)});
}

// The numbering is not that of the invoices: 0 is SubCompra_Saludable and the basic editor is 6.
// Field 0 goes through Byte, so here it must lie between 0 and 255.
QString AdministraciónLib::AbrirCompra(const QString& id, const QString& conf) {
    static const char* const kVariantes[] = {"SubCompra_Saludable", "SubCompra_Empaque", "SubCompraTallaReferencia",
                                             "SubCompra_Descuento", "SubCompra_Código",  "SubCompra_ICO",
                                             "SubCompra_Basica"};
    const unsigned char f0 = Byte(conf, 0);
    const unsigned char l = ValidarBloqueo(conf);
    const unsigned char p = Byte(conf, 4);
    if (p > 6) return QString();
    return Editor(QString::fromUtf8(kVariantes[p]), {id, Texto(f0), Texto(l)});
}

QString AdministraciónLib::AbrirRecibo(const QString& id, const QString& conf) {
    const bool asistente = Asistente(conf);
    // The wizard serves new receipts only, those with id "0"; an existing receipt goes on to its
    // editor even if the configuration asks for the wizard.
    if (id == QLatin1String("0") && asistente) return Editor(QStringLiteral("SubReciboCajaWizar"), {});
    const comun::VariablesSesión& v = comun::VariablesBaseria();
    bool ok = false;
    const int cartera = plataforma::LeerAjuste(v.NombreAplicación + v.Catalogo, QStringLiteral("Variables"),
                                               QStringLiteral("SwFuncionesCartera"), QStringLiteral("0"))
                            .trimmed()
                            .toInt(&ok);
    // A failed conversion leaves 0 in cartera, which would pass as a valid setting, so ok is
    // tested as well as the range.
    if (!ok || cartera < 0 || cartera > 255) {
        if (!ok) NoEsNúmero();
        Desbordamiento();
    }
    // The portfolio receipt honours the opener's lock as the cash receipt does.
    if (cartera != 0) return Editor(QStringLiteral("SubReciboCartera"), {id, QStringLiteral("0"), Texto(ValidarBloqueo(conf))});
    // Only the cash receipt takes field 0 as its second argument; the portfolio receipt above gets
    // a fixed "0", so for it field 0 need not fit a byte.
    const unsigned char f0 = Byte(conf, 0);
    const unsigned char l = ValidarBloqueo(conf);
    return Editor(QStringLiteral("SubRecibo"), {id, Texto(f0), Texto(l)});
}

QString AdministraciónLib::AbrirEgreso(const QString& id, const QString& conf) {
    const bool asistente = Asistente(conf);
    if (id == QLatin1String("0") && asistente) return Editor(QStringLiteral("SubEgresoWizar"), {});
    const unsigned char f0 = Byte(conf, 0);
    const unsigned char l = ValidarBloqueo(conf);
    return Editor(QStringLiteral("SubEgreso"), {id, Texto(f0), Texto(l)});
}

// The wizard flag wins over the variant: "1|0|0|1|2" opens SubCotización, not SubCotizaciónLineas.
// Field 4 is read all the same, so it must be a valid byte even then.
QString AdministraciónLib::AbrirCotización(const QString& id, const QString& conf) {
    const QString t0 = CampoConfiguración(conf, 0);
    const unsigned char l = ValidarBloqueo(conf);
    const bool asistente = Asistente(conf);
    const unsigned char p = Byte(conf, 4);
    QString editor;
    if (asistente || p == 0) editor = QStringLiteral("SubCotización");
    else if (p == 1) editor = QStringLiteral("SubCotizaciónProductos");
    else if (p == 2) editor = QStringLiteral("SubCotizaciónLineas");
    else return QString();
    return Editor(editor, {id, t0, Texto(l)});
}

QString AdministraciónLib::AbrirOrdenCompra(const QString& id, const QString& conf) {
    const unsigned char f0 = Byte(conf, 0);
    const unsigned char l = ValidarBloqueo(conf);
    return Editor(QStringLiteral("SubPedidoxEmpaque"), {id, Texto(f0), Texto(l)});
}

// Unlike the receipts, the wizard is chosen here whatever the id.
QString AdministraciónLib::AbrirNotasClientes(const QString& id, const QString& conf) {
    if (Asistente(conf)) return Editor(QStringLiteral("SubNotasDébitoClienteWizar"), {});
    const unsigned char f0 = Byte(conf, 0);
    const unsigned char l = ValidarBloqueo(conf);
    // The note opens in the editor of the kind it was made as.
    QString editor = QStringLiteral("SubNotasClientes_Elect");
    // A failed query or the lack of a shared connection leaves the electronic editor chosen above,
    // so the note can still be opened. This look-up also runs when only the editor's name is
    // wanted.
    try {
        if (auto c = comun::ConexiónCompartida()) editor = notas::EditorNotaCliente(*c, id.trimmed().toLongLong());
    } catch (const plataforma::ErrorBaseDatos&) {
    }
    return Editor(editor, {id, Texto(f0), Texto(l)});
}

QString AdministraciónLib::AbrirNotasProveedores(const QString& id, const QString& conf) {
    if (Asistente(conf)) return Editor(QStringLiteral("SubNotasCréditoProveedoresWizar"), {});
    const unsigned char f0 = Byte(conf, 0);
    const unsigned char l = ValidarBloqueo(conf);
    return Editor(QStringLiteral("SubNotasProveedores_Elect"), {id, Texto(f0), Texto(l)});
}

QString AdministraciónLib::AbrirDespachoMercancia(const QString& id, const QString& conf) {
    // Variants 4 and 5 share one editor, which is why the limit below is 5.
    static const char* const kVariantes[] = {"SubDespacho_Basico", "SubDespacho_Código", "SubDespacho_Moviles",
                                             "SubDespacho_ReferenciaTalla", "SubDespacho_Empaque", "SubDespacho_Empaque"};
    const unsigned char f0 = Byte(conf, 0);
    const unsigned char l = ValidarBloqueo(conf);
    // Leaves before field 4 is read, so a wizard configuration may omit it; fields 0 to 2 have
    // been checked by then.
    if (Asistente(conf)) return Editor(QStringLiteral("SubDespacho"), {id, Texto(f0), Texto(l)});
    const unsigned char p = Byte(conf, 4);
    if (p > 5) return QString();
    return Editor(QString::fromUtf8(kVariantes[p]), {id, Texto(f0), Texto(l)});
}

QString AdministraciónLib::AbrirIngresoMercancia(const QString& id, const QString& conf) {
    // There is no wizard for this document: the answer is empty and no message is shown.
    if (Asistente(conf)) return QString();
    const unsigned char f0 = Byte(conf, 0);
    const unsigned char l = ValidarBloqueo(conf);
    return Editor(QStringLiteral("SubOrdenCompraCrearCompra"), {id, Texto(f0), Texto(l)});
}

QString AdministraciónLib::AbrirNegocios(const QString& id, const QString& conf) {
    // The last "0" is the lock ValidarBloqueo would give, as the wizard requires field 0 to be 1.
    // The one before it is fixed and does not carry that field's 1.
    if (Asistente(conf)) return Editor(QStringLiteral("SubNegocioProducto"), {id, QStringLiteral("0"), QStringLiteral("0")});
    const QString t0 = CampoConfiguración(conf, 0);
    const unsigned char l = ValidarBloqueo(conf);
    const unsigned char p = Byte(conf, 4);
    QString editor;
    if (p <= 2) editor = QStringLiteral("SubNegocioProducto");
    else if (p == 3) editor = QStringLiteral("SubNegocioCarpinteria");
    else if (p == 4) editor = QStringLiteral("SubProduccionProducto");
    else return QString();
    return Editor(editor, {id, t0, Texto(l)});
}

QString FormulariosGeneralesLib::DocumentoMixto(short Index, const QString& IdRegistro, const QString& Configuración) {
    // Read before the switch, so field 4 must be a valid byte for each Index, though only case 0
    // passes it on. Errors leave this method as exceptions.
    const unsigned char p = Byte(Configuración, 4);
    switch (Index) {
    case 0: {
        static const char* const kVariantes[] = {"SubProducto", "SubProductoEmpaques", "SubProductoTallasReferenacias",
                                                 "SubProductoRestaurante"};
        // Field 3 is the variant here, not the wizard flag. "1|0|0|2|7" opens
        // SubProductoTallasReferenacias with the id, "1" and "7"; a missing field 3 reads as -1
        // and opens nothing.
        const long long variante = Número(Configuración, 3);
        if (variante < 0 || variante > 3) return QString();
        const unsigned char f0 = Byte(Configuración, 0);
        return Editor(QString::fromUtf8(kVariantes[variante]), {IdRegistro, Texto(f0), Texto(p)});
    }
    case 1: return Editor(QStringLiteral("SubProductosIngresos"), {IdRegistro, Texto(Byte(Configuración, 0))});
    case 2: return Editor(QStringLiteral("SubProductosSalidas"), {IdRegistro, Texto(Byte(Configuración, 0))});
    case 3:
        return Editor(QStringLiteral("SubProductoInfBasico"),
                      {IdRegistro, Texto(Byte(Configuración, 0)), CampoConfiguración(Configuración, 1)});
    default: return QString();
    }
}

QString PersonalContabiliadad::AbrirContactoWizar(short Index, const QString& IdRegistro, const QString& InfCont,
                                                  unsigned char SWNuevo) {
    bool ok = false;
    // The company option, not the caller, picks between the two editors. A blank or non-numeric
    // answer throws rather than counting as 0.
    const long long sw =
        comun::BuscarCampo(QStringLiteral("SwFacturarElectronica"), QStringLiteral("OpcionesIniciales"), QStringLiteral("Id = 0"))
            .trimmed()
            .toLongLong(&ok);
    if (!ok) NoEsNúmero();
    if (sw < 0 || sw > 255) Desbordamiento();
    const QString editor = sw != 0 ? QStringLiteral("SubEmpleadoXHoras") : QStringLiteral("SubEmpleado");
    if (SWNuevo != 0) return Editor(editor, {QStringLiteral("Nuevo"), Texto(Index)});
    // Checked only when modifying: an Index of 300 throws here, while a new contact above passes
    // "300" on.
    if (Index < 0 || Index > 255) Desbordamiento();
    return Editor(editor, {QStringLiteral("Modificar"), IdRegistro, Texto(Index), InfCont});
}

QString PersonalContabiliadad::AbrirContactoElectronico(const QString& IdRegistro, unsigned char SWNuevo) {
    if (SWNuevo != 0) return Editor(QStringLiteral("SubContactoElectronico"), {QStringLiteral("Nuevo")});
    return Editor(QStringLiteral("SubContactoElectronico"), {QStringLiteral("Modificar"), IdRegistro});
}

// Goes straight to the form, so it does not depend on the registry, and a search for the editor's
// name has no effect on it.
QString PersonalContabiliadad::AbrirSerialProductos(const QString& IdRegistro, const QString& IdProducto_A,
                                                    unsigned char SwTipoDocumento, const QString& IdBodega) {
    return SubProductoIngresarSerial::Modificar(IdRegistro, IdProducto_A, SwTipoDocumento, IdBodega, QStringLiteral("0"));
}

QString Formularios_Conf::Editar(short Index, const QString&, const QString& IdRegistroAux) {
    if (Index != 0) return QString();
    return Editor(QStringLiteral("SubColumnasConf"), {IdRegistroAux});
}

// Each opener unpacks its arguments by position and works on a temporary object. A missing or
// non-numeric argument becomes 0 where a number is wanted, so DocumentoBásico without an index
// means the invoice.
void RegistrarAbridoresPúblicos() {
    RegistrarFichasContacto();
    RegistrarSubEmpleado();
    RegistrarSubP_Venta_Mesero();
    RegistrarAbridor(QStringLiteral("DocumentoBásico"), [](const QStringList& a) {
        return AdministraciónLib().DocumentoBásico(short(a.value(0).toInt()), a.value(1), a.value(2));
    });
    RegistrarAbridor(QStringLiteral("DocumentoBásicoEditor"), [](const QStringList& a) {
        return AdministraciónLib().EditorDocumentoBásico(short(a.value(0).toInt()), a.value(1), a.value(2));
    });
    RegistrarAbridor(QStringLiteral("DocumentoMixto"), [](const QStringList& a) {
        return FormulariosGeneralesLib().DocumentoMixto(short(a.value(0).toInt()), a.value(1), a.value(2));
    });
    RegistrarAbridor(QStringLiteral("AbrirContactoElectronico"), [](const QStringList& a) {
        return PersonalContabiliadad().AbrirContactoElectronico(a.value(0), static_cast<unsigned char>(a.value(1).toInt()));
    });
    // The fourth argument is cut to a byte: 1 means a new contact, while 256 would wrap to 0 and
    // mean modifying.
    RegistrarAbridor(QStringLiteral("AbrirContactoWizar"), [](const QStringList& a) {
        return PersonalContabiliadad().AbrirContactoWizar(short(a.value(0).toInt()), a.value(1), a.value(2),
                                                          static_cast<unsigned char>(a.value(3).toInt()));
    });
    RegistrarAbridor(QStringLiteral("AbrirSerialProductos"), [](const QStringList& a) {
        return PersonalContabiliadad().AbrirSerialProductos(a.value(0), a.value(1),
                                                            static_cast<unsigned char>(a.value(2).toInt()), a.value(3));
    });
}

}  // namespace baseria
