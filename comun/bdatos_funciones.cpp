#include "comun/bdatos_funciones.h"

#include "comun/conexion_compartida.h"
#include "comun/dialecto.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"

#include <algorithm>
#include <exception>

namespace comun {

using plataforma::CategoríaError;
using plataforma::ErrorBaseDatos;
using plataforma::Registros;
using plataforma::Valor;
using plataforma::Valores;

namespace {

const QString kSinValor = QStringLiteral("0");
const QString kSinRegistro = QStringLiteral("-1");

// First column of the first row as text; "0" for no row, NULL or a closed row set.
QString PrimerValor(const Registros& r) {
    if (r.Fin() || r.CantidadCampos() == 0) return kSinValor;
    const Valor& v = r.Campo(0);
    if (v.EsNulo() || v.EsVacío()) return kSinValor;
    return v.Texto();
}

QString Consulta(const QString& campos, const QString& tabla, const QString& condición) {
    // This runs for every look-up, and a screen asks the same look-up again and
    // again: each thread keeps the last text it built.
    struct Última {
        QString campos, tabla, condición, sql;
    };
    thread_local Última última;
    if (!última.sql.isNull() && campos == última.campos && tabla == última.tabla && condición == última.condición)
        return última.sql;
    // Copied into one text of the right size.
    const QStringView partes[] = {u"SELECT ", campos, u" FROM ", tabla, u" WHERE ", condición};
    qsizetype largo = 0;
    for (QStringView p : partes) largo += p.size();
    QString sql(largo, Qt::Uninitialized);
    QChar* destino = sql.data();
    for (QStringView p : partes) {
        std::copy(p.begin(), p.end(), destino);
        destino += p.size();
    }
    última = {campos, tabla, condición, sql};
    return sql;
}

// The highest value of a column read as a number, among the rows that `filtro`
// leaves (every row when it is empty). Throws when there is none or when a row
// holds a text that is no number.
QString MayorNumérico(const QString& tabla, const QString& campo, const QString& filtro, const Valores& valores) {
    auto c = ConexiónCompartida();
    const plataforma::Motor motor = c->motor();
    QString dónde = campo + QStringLiteral(" IS NOT NULL");
    if (!filtro.isEmpty()) dónde = filtro + QStringLiteral(" AND ") + dónde;
    QString sql = QStringLiteral("SELECT ") + ComoReal(campo, motor) + QStringLiteral(" AS Aux FROM ") + tabla +
                  QStringLiteral(" WHERE ") + dónde;
    Valores todos = valores;
    QString noNumérico = CondiciónTextoNoNumérico(campo, motor);
    if (!noNumérico.isEmpty()) {
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + tabla + QStringLiteral(" WHERE ") +
               (filtro.isEmpty() ? QString() : filtro + QStringLiteral(" AND ")) + noNumérico + u')';
        todos.insert(todos.end(), valores.begin(), valores.end());
    }
    sql += QStringLiteral(" ORDER BY Aux DESC LIMIT 1");
    Registros r = c->Consultar(sql, todos);
    if (r.Fin() || r.Campo(0).EsNulo()) throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("sin registros"));
    return r.Campo(0).Texto();
}

}  // namespace

Registros LLenarRegistros(const QString& consulta, const Valores& valores) {
    try {
        auto c = ConexiónCompartida();
        // Before login the stand-in answers nothing, and that is no error to show.
        if (!c->Abierta()) return Registros();
        // "ConsultarDatos" with @Prueba = the text and p1, p2, ... = the values,
        // handed over as they are.
        return c->LlamarConsulta(QStringLiteral("ConsultarDatos"), consulta, valores);
    } catch (const ErrorBaseDatos& e) {
        // Only a statement the engine refused is worth telling the user; a lost or
        // unopened connection answers the caller's sentinel in silence.
        if (e.Categoría() == CategoríaError::SentenciaRechazada) plataforma::MsgBox(e.Mensaje(), plataforma::SóloAceptar);
    } catch (const std::exception&) {
    }
    return Registros();
}

short EjecutarSQL(const QString& sentencia, const Valores& valores, short silencioso) {
    QString mensaje;
    try {
        ConexiónCompartida()->Ejecutar(sentencia, valores);
        return 0;
    } catch (const ErrorBaseDatos& e) {
        mensaje = e.Mensaje();
    } catch (const std::exception& e) {
        mensaje = QString::fromUtf8(e.what());
    }
    if (silencioso == 0) plataforma::MsgBox(mensaje, plataforma::SóloAceptar);
    return 1;
}

QString BuscarCampo(const QString& campo, const QString& tabla, const QString& condición, const Valores& valores) {
    try {
        return PrimerValor(LLenarRegistros(Consulta(campo, tabla, condición), valores));
    } catch (const std::exception&) {
        return kSinValor;
    }
}

std::optional<bool> ExisteFila(const QString& tabla, const QString& condición, const Valores& valores) {
    try {
        return !ConexiónCompartida()
                    ->Consultar(QStringLiteral("SELECT 1 FROM ") + tabla + QStringLiteral(" WHERE ") + condición +
                                    QStringLiteral(" LIMIT 1"),
                                valores)
                    .Fin();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Orbelia"));
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico, QStringLiteral("Orbelia"));
    }
    return std::nullopt;
}

QString BuscarCampos(const QString& campos, const QString& tabla, const QString& condición, const Valores& valores) {
    try {
        Registros r = LLenarRegistros(Consulta(campos, tabla, condición), valores);
        if (r.Fin() || r.CantidadCampos() == 0) return kSinRegistro;
        QString unidos;
        for (int i = 0; i < r.CantidadCampos(); ++i) {
            if (i > 0) unidos += u'|';
            unidos += r.Campo(i).Texto();  // NULL gives the empty field
        }
        return unidos;
    } catch (const std::exception&) {
        return kSinRegistro;
    }
}

QString Consecutivo(const QString& tabla, const QString& campo, int preguntar) {
    try {
        return MayorNumérico(tabla, campo, QString(), {});
    } catch (const std::exception&) {
    }
    if (preguntar == 1) {
        try {
            return plataforma::InputBox(QStringLiteral("Ingrese el número del documento")).value_or(QString());
        } catch (const std::exception&) {
            return QString();
        }
    }
    return kSinValor;
}

QString ConsecutivoContable(const Valor& idEmpresa, const Valor& tipoDocumento) {
    return BuscarFuncion(QStringLiteral("SELECT MAX(CódigoDocumento) AS Consecutivo FROM AsientosContables "
                                        "WHERE TipoDocumento = ? AND IdEmpresa = ?"),
                         {tipoDocumento, idEmpresa});
}

QString UltimoRegistro(const QString& tabla, const QString& campoId) {
    try {
        return MayorNumérico(tabla, campoId, QStringLiteral("IdUsuario = ?"), {Valor(VariablesBaseria().IdUsuario)});
    } catch (const std::exception&) {
        return kSinValor;
    }
}

QString BuscarFuncion(const QString& consulta, const Valores& valores) {
    try {
        return PrimerValor(ConexiónCompartida()->Consultar(consulta, valores));
    } catch (const std::exception&) {
        return kSinValor;
    }
}

QString Buscar_Carpeta(const QString& título, const QString& carpetaInicial) {
    try {
        return plataforma::Diálogos().ElegirCarpeta(título, carpetaInicial);
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico);
        return QString();
    }
}

}  // namespace comun
