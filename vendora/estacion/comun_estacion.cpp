/*
 * Reads settings, ids and keypad text leniently, so malformed input becomes 0 or an ignored key
 * and raises no error to the dialogs. A dialog that keeps typed text runs each key through Teclear
 * and converts the result with ValorTecleado, both using the workstation's decimal mark. Añadir
 * and QuitarÚltimo instead edit a Decimal through its own text, whose mark is a point, so the two
 * styles must not be mixed on one string.
 */
#include "vendora/estacion/comun_estacion.h"

#include "baseria/formularios/sub_formulario.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/botones/boton2014.h"
#include "telarin/formato/formatear.h"
#include "vendora/sesion.h"


namespace vendora {

using plataforma::Decimal;

QString Variable(const QString& clave, const QString& defecto) {
    return plataforma::LeerAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), clave, defecto);
}

long long VariableNúmero(const QString& clave) {
    bool ok = false;
    // Unlike IdDeTexto, this lets negative numbers through, so a setting of "-3" gives -3.
    const long long n = Variable(clave).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

long long IdDeTexto(const QString& texto) {
    bool ok = false;
    const long long n = texto.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

long long UsuarioSesión() { return IdDeTexto(comun::VariablesVendora().IdUsuario); }

bool SePuedeCerrarPantalla(const QString& idFactura) {
    if (IdDeTexto(idFactura) <= 0) return true;
    plataforma::MsgBox(QStringLiteral("No se puede salir porque actualmente se está editando un documento"),
                       plataforma::Información, QStringLiteral("Salir"));
    return false;
}

telarin::Boton2014* BotónTáctil(QWidget* padre, const QString& caption, lustrin::ColorOle fondo,
                                lustrin::ColorOle letra, int puntos) {
    auto* b = new telarin::Boton2014(padre);
    b->setButtonType(telarin::Boton2014::Personalizado);
    b->setColorScheme(telarin::Boton2014::Custom);
    b->setBackColor(fondo);
    b->setBackOver(fondo);
    b->setForeColor(letra);
    b->setForeOver(letra);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(puntos);
    f.setBold(true);
    b->setFont(f);
    b->setCaption(caption);
    return b;
}

QString Formato(Decimal valor, int código) { return telarin::FormatearTexto(plataforma::Valor(valor), código); }

std::optional<Decimal> Añadir(Decimal valor, const QString& dígitos) {
    QString t = valor.Texto();
    if (t == QLatin1String("0")) t.clear();
    t += dígitos;
    // Only the part before the point is measured, and a minus sign counts as one of the 12
    // characters.
    const QString entero = t.section(u'.', 0, 0);
    if (entero.size() > 12) return std::nullopt;
    return Decimal::Leer(t);
}

std::optional<QString> Teclear(const QString& tecleado, const QString& tecla) {
    const QChar marca = plataforma::SeparadorDecimal();
    if (tecla.isEmpty()) return std::nullopt;
    QString t = tecleado == QLatin1String("0") ? QString() : tecleado;
    // Several digits at once are typed one after the other.
    for (const QChar c : tecla) {
        if (c == marca) {
            if (t.contains(marca)) return std::nullopt;
            t = (t.isEmpty() ? QStringLiteral("0") : t) + marca;
            continue;
        }
        // One refused character discards the whole batch: "12x" adds nothing, not even the 12.
        if (!c.isDigit()) return std::nullopt;
        t += c;
        // Limits are checked after the character is in. With "2,1234" and "5" the mark is at 1 and
        // the size is 7, so 7 - 1 - 1 = 5 decimals and the key is refused.
        const qsizetype punto = t.indexOf(marca);
        if ((punto < 0 ? t.size() : punto) > 12) return std::nullopt;
        if (punto >= 0 && t.size() - punto - 1 > 4) return std::nullopt;
    }
    return t;
}

Decimal ValorTecleado(const QString& tecleado) {
    QString t = tecleado;
    if (t.endsWith(plataforma::SeparadorDecimal())) t.chop(1);
    return t.isEmpty() ? Decimal() : plataforma::LeerImporteTecleado(t).value_or(Decimal());
}

Decimal QuitarÚltimo(Decimal valor) {
    QString t = valor.Texto();
    t.chop(1);
    // Dropping the last decimal leaves a bare point, which goes with it: 1.5 becomes "1." and then
    // 1 in one key press.
    if (t.endsWith(u'.')) t.chop(1);
    return Decimal::Leer(t).value_or(Decimal());
}

Decimal RedondearPar(Decimal valor) {
    const std::int64_t u = valor.Unidades();
    std::int64_t entero = u / Decimal::Factor;
    const std::int64_t resto = u % Decimal::Factor;
    const std::int64_t medio = Decimal::Factor / 2;
    const std::int64_t absResto = resto < 0 ? -resto : resto;
    // The sign comes from the full value because the whole part may be 0: -0.7 gives entero 0 and
    // must still move to -1. Exact halves move only from an odd number, so -1235.5 becomes -1236
    // and -0.5 becomes 0.
    const int signo = u < 0 ? -1 : 1;
    if (absResto > medio || (absResto == medio && entero % 2 != 0)) entero += signo;
    return Decimal::DesdeUnidades(entero * Decimal::Factor);
}

}  // namespace vendora
