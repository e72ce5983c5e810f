/*
 * Fills a grid with one row per record, in the order received, without sorting or grouping. The
 * three public classes run the same Llenar and differ only in the Clase they pass. Two of the
 * layouts add a heading above the records and a row with the debit and credit totals below.
 * Definition and required fields are checked before the grid is touched.
 */
#include "telarin/informes/actualizar_informes_contable.h"

#include "telarin/formato/formatear.h"

namespace telarin {

using plataforma::Decimal;
using plataforma::Valor;

namespace {

enum class Clase { Contable, Cuenta, Tercero };

struct ColumnaContable {
    int campo = -1;
    int formato = 0;
};

ResultadoInforme Llenar(Clase clase, GridInforme& grid, const plataforma::Registros& registros,
                        const QString& definición, int nivel) {
    // Only fields 0 and 4 of each record matter here.
    std::vector<ColumnaContable> columnas;
    QStringList registrosDef = definición.split(u';');
    // Every entry must be closed by ";": "a;b;" splits into "a", "b" and an empty rest, and that
    // rest is dropped here.
    registrosDef.removeLast();
    for (const QString& r : registrosDef) {
        const QString nombre = r.section(u'|', 0, 0).trimmed();
        ColumnaContable c;
        c.campo = registros.ÍndiceCampo(nombre);
        if (nombre.isEmpty() || c.campo < 0)
            return {false, QString::fromUtf8("El campo «%1» del informe no existe en los datos.").arg(nombre)};
        // A format that is missing or not a number becomes 0.
        c.formato = r.section(u'|', 4, 4).trimmed().toInt();
        columnas.push_back(c);
    }
    auto requerido = [&](const char* nombre) { return registros.ÍndiceCampo(QString::fromUtf8(nombre)); };
    QStringList faltan;
    // Gathers all missing names for one message. `valor` below indexes without a check, so any
    // field it reads must be required here under the same conditions.
    auto exigir = [&](const char* nombre) {
        if (requerido(nombre) < 0) faltan << QString::fromUtf8(nombre);
    };
    if (nivel >= 2) {
        exigir("Título");
        exigir("Nivel");
    }
    if (clase != Clase::Contable) {
        exigir("Débito");
        exigir("Crédito");
        if (clase == Clase::Cuenta) {
            exigir("CódigoCuenta");
            exigir("NombreCuenta");
        } else {
            exigir("Nombre_Tercero");
        }
    }
    if (!faltan.isEmpty())
        return {false, QString::fromUtf8("Faltan los campos %1 en los datos del informe.").arg(faltan.join(QStringLiteral(", ")))};

    const bool libro = clase != Clase::Contable;
    const int n = registros.CantidadRegistros();
    grid.FijarFilas(0);
    // Columns are only added, not taken away. The layouts with totals need at least 6, because
    // they write into columns 4 and 5.
    if (grid.Columnas() < int(columnas.size()) || (libro && grid.Columnas() < 6))
        grid.FijarColumnas(std::max(int(columnas.size()), libro ? 6 : 0));
    // The rows were already cleared, so an empty set leaves an empty grid.
    if (n == 0) return {};
    // The four extra rows are the heading, a blank, another blank and the total. With 3 records
    // the details fill rows 2 to 4 and the total goes into row 6, the last of 7.
    int filas = libro ? n + 4 : n;
    grid.FijarFilas(filas);
    const auto& datos = registros.Filas();
    auto valor = [&](int registro, const char* nombre) -> const Valor& {
        return datos[std::size_t(registro)][std::size_t(requerido(nombre))];
    };
    QString encabezado;
    // Heading and total label come from the first record, so all records are expected to belong to
    // the same account or third party.
    if (clase == Clase::Cuenta) {
        encabezado = valor(0, "CódigoCuenta").Texto() + u' ' + valor(0, "NombreCuenta").Texto();
        grid.FijarTexto(0, 0, encabezado);
    } else if (clase == Clase::Tercero) {
        encabezado = valor(0, "Nombre_Tercero").Texto();
        grid.FijarTexto(0, 0, encabezado);
    }
    int fila = libro ? 2 : 0;
    Decimal débito, crédito;
    for (int r = 0; r < n; ++r) {
        for (std::size_t i = 0; i < columnas.size(); ++i)
            grid.FijarTexto(fila, int(i), FormatearTexto(datos[std::size_t(r)][std::size_t(columnas[i].campo)], columnas[i].formato));
        // Puts a blank row after a record whose "Título" is 0 and whose "Nivel" is below `nivel`,
        // such as 2 when `nivel` is 3. The grid grows by one row each time, so the total still
        // lands in the last row. Below 2 the test stops at once and neither field is needed.
        if (nivel >= 2 && NúmeroInforme(valor(r, "Título")) == Decimal() && Decimal(nivel) > NúmeroInforme(valor(r, "Nivel"))) {
            grid.FijarFilas(++filas);
            ++fila;
            for (int c = 0; c < grid.Columnas(); ++c) grid.FijarTexto(fila, c, QString());
        }
        ++fila;
        if (libro) {
            débito += NúmeroInforme(valor(r, "Débito"));
            crédito += NúmeroInforme(valor(r, "Crédito"));
        }
    }
    if (libro) {
        // Skips the blank row between the last record and the total.
        ++fila;
        // The account total names the code alone, without the account name shown in the heading.
        const QString código = clase == Clase::Cuenta ? valor(0, "CódigoCuenta").Texto() : encabezado;
        grid.FijarTexto(fila, 0, (clase == Clase::Cuenta ? QStringLiteral("Total Cuenta ") : QStringLiteral("Total para ")) + código);
        grid.FijarTexto(fila, 4, FormatearTexto(Valor(crédito), 3));
        grid.FijarTexto(fila, 5, FormatearTexto(Valor(débito), 3));
    }
    return {};
}

}  // namespace

ResultadoInforme ActualizarInformesContable::LlenarInforme(GridInforme& grid, const plataforma::Registros& registros,
                                                           const QString& columnas, int nivel) {
    return Llenar(Clase::Contable, grid, registros, columnas, nivel);
}

ResultadoInforme Actualizar_Aux_Cuenta::LlenarInforme(GridInforme& grid, const plataforma::Registros& registros,
                                                      const QString& columnas, int nivel) {
    return Llenar(Clase::Cuenta, grid, registros, columnas, nivel);
}

ResultadoInforme Actualizar_Aux_Tercero::LlenarInforme(GridInforme& grid, const plataforma::Registros& registros,
                                                       const QString& columnas, int nivel) {
    return Llenar(Clase::Tercero, grid, registros, columnas, nivel);
}

}  // namespace telarin
