/*
 * Turns the rows of a sheet into contacts, contracts and product updates and tallies the outcome.
 * Both imports find the last row, walk down from row 2, ask the progress callback whether to go
 * on, clean up the cells and write inside EnTransacción. A cell that cannot be used throws
 * FilaRechazada, which the row loop catches, as it does database errors, so one bad row is listed
 * and the loop moves on. The report is shared with the code that writes a contact, which adds its
 * own notices and contract count.
 */
#include "baseria/importaciones/importaciones.h"

#include "baseria/importaciones/funciones_importacion.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "basedatos/contactos/tablas_contactos.h"
#include "plataforma/decimal.h"
#include "plataforma/importe_tecleado.h"
#include "plataforma/valor.h"
#include "telarin/textbox/textbox_funciones.h"

#include <QDate>
#include <cmath>

namespace baseria::importaciones {

using plataforma::Decimal;
using plataforma::Valor;

QString InformeImportación::Resumen() const {
    QString r = QStringLiteral("Creados: %1. Actualizados: %2. Omitidos: %3. Sin coincidencia: %4.")
                    .arg(creadas)
                    .arg(actualizadas)
                    .arg(omitidas)
                    .arg(sinCoincidencia);
    // filas leaves out the heading, so adding 1 gives the sheet row last handled: stopped before
    // row 5, rows 2 to 4 were read, filas is 3 and the text says 4.
    if (cancelada) r += QStringLiteral(" Importación cancelada en la fila %1.").arg(filas + 1);
    return r;
}

QString InformeImportación::Texto() const {
    QString t = Resumen() + u'\n';
    if (contratos > 0) t += QStringLiteral("Contratos: %1\n").arg(contratos);
    // The reason goes in last: it may quote cell text, and a "%1" inside it would be taken as a
    // placeholder by a later arg call.
    for (const Renglón& r : renglones) t += QStringLiteral("Fila %1: %2\n").arg(r.fila).arg(r.motivo);
    return t;
}

namespace {

QString SinApóstrofos(QString t) { return t.remove(u'\''); }

bool ConValor(const HojaLibro& h, int fila, int columnas) {
    for (int c = 1; c <= columnas; ++c)
        if (!h.Celda(fila, c).isEmpty()) return true;
    return false;
}

int ÚltimaFila(const HojaLibro& h, int columnas) {
    // Stops at the first row whose leading columns are all empty, so rows below a gap are not
    // read. With data in rows 2 to 4 the loop halts at 5 and the answer is 4.
    int fila = 2;
    while (fila <= h.últimaFila && ConValor(h, fila, columnas)) ++fila;
    return fila - 1;
}

bool EsNúmero(const QString& t) {
    bool ok = false;
    t.trimmed().toDouble(&ok);
    return ok;
}

}  // namespace

std::optional<Decimal> NúmeroCelda(const HojaLibro& hoja, int fila, int columna, const QString& qué) {
    const QString t = hoja.Celda(fila, columna).trimmed();
    if (t.isEmpty()) return std::nullopt;
    const QString fuera = QStringLiteral("%1 \"%2\" pasa del máximo que se puede escribir").arg(qué, t);
    if (!hoja.EsTexto(fila, columna)) {
        // A number cell: the value as the file writes it ("1500.5", "1.5E3").
        std::optional<Decimal> v = Decimal::Leer(t);
        if (!v) {
            bool ok = false;
            const double d = t.toDouble(&ok);
            if (ok && std::isfinite(d)) v = Decimal::Leer(QString::number(d, 'f', 4));
        }
        if (!v) throw FilaRechazada(QStringLiteral("%1 \"%2\" no es un número válido").arg(qué, t));
        if (*v > plataforma::MáximoImporteTecleado || *v < -plataforma::MáximoImporteTecleado) throw FilaRechazada(fuera);
        return v;
    }
    // A text cell, as someone typed it on this workstation: read with the
    // settings' marks, so that "1.500" where "." groups thousands is 1500.
    const QChar marca = plataforma::SeparadorDecimal(), miles = plataforma::SeparadorMiles();
    const std::optional<Decimal> v = plataforma::LeerImporteTecleado(t);
    if (!v) {
        // The text is already refused here; this second reading just picks the message, too large
        // or unreadable. Thousands marks go before the decimal mark becomes a point: with "." and
        // "," as marks, "1.234,5" turns into 1234.5, while the other order would drop the new
        // point too and give 12345.
        QString cifras = t;
        cifras.remove(miles).replace(marca, u'.').remove(u'$').remove(u' ');
        if (const auto n = Decimal::Leer(cifras);
            n && (*n > plataforma::MáximoImporteTecleado || *n < -plataforma::MáximoImporteTecleado))
            throw FilaRechazada(fuera);
        throw FilaRechazada(QStringLiteral("%1 \"%2\" no es un número válido en la notación de este equipo "
                                           "('%3' decimal)")
                                .arg(qué, t, QString(marca)));
    }
    return v;
}

QDate FechaAdmitidaCelda(const QString& celda, const QString& qué) {
    const QDate f = FechaCelda(celda);
    // FechaCelda answers an invalid date for an empty or unreadable cell, so this test comes
    // before the range check.
    if (!f.isValid()) throw FilaRechazada(QStringLiteral("%1 ilegible (\"%2\")").arg(qué, celda));
    if (!telarin::FechaAdmitida(f))
        throw FilaRechazada(QStringLiteral("%1 \"%2\": %3").arg(qué, celda, telarin::MensajeFechaNoAdmitida()));
    return f;
}

QString CódigoTipoDocumento(const QString& celda) {
    const QString c = SinApóstrofos(celda).trimmed();
    if (c.isEmpty()) return QStringLiteral("0");
    if (EsNúmero(c)) return c;
    // The order is the data: a letter code becomes its index, so "ce" gives "3", and the index is
    // stored with the contact. Inserting or moving an entry changes the codes of later imports.
    // Unknown letters end as "0", like an empty cell and like "C".
    static const char* const kCódigos[] = {"C", "N", "E", "CE", "T", "TR", "CR", "TE", "P", "R", "NU", "DE", "NO"};
    const QString m = c.toUpper();
    for (int i = 0; i < int(std::size(kCódigos)); ++i)
        if (m == QLatin1String(kCódigos[i])) return QString::number(i);
    return QStringLiteral("0");
}

QString NúmeroDocumento(const QString& celda) {
    const QString t = SinApóstrofos(celda).trimmed();
    if (t.isEmpty()) return {};
    bool soloDígitos = true;
    for (QChar c : t) soloDígitos = soloDígitos && c.isDigit();
    if (soloDígitos) {
        // sinCeros serves just to detect a run of zeros, which counts as no number. The text
        // returned keeps its leading zeros: "00123" stays "00123", "000" becomes empty.
        QString sinCeros = t;
        while (sinCeros.size() > 1 && sinCeros.startsWith(u'0')) sinCeros.remove(0, 1);
        return sinCeros == QLatin1String("0") ? QString() : t;
    }
    // A number cell of the workbook: "900123456.0", "1.0E+9".
    bool ok = false;
    const double n = t.toDouble(&ok);
    // Refuses fractions, values below 1 and those above 1e15, a bound under which a double still
    // holds whole numbers exactly, so the cast to qint64 loses no digit. "12.5" gives an empty
    // text.
    if (!ok || n < 1 || n > 1e15 || std::floor(n) != n) return {};
    return QString::number(qint64(n));
}

QDate FechaCelda(const QString& celda) {
    const QString t = celda.trimmed();
    // Eight characters that read as a number are cut as year, month and day: "20240315" is 15
    // March 2024. This returns at once, so "20241340" ends as an invalid date and is not tried as
    // a day number.
    if (t.size() == 8 && EsNúmero(t)) return QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.right(2).toInt());
    // Ten characters hold either form and drop a time of day that may follow, as in "2024-03-15
    // 00:00:00".
    QDate f = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    if (!f.isValid()) f = QDate::fromString(t.left(10), Qt::ISODate);
    if (!f.isValid()) {
        // A date cell the reader gives as the spreadsheet's day number.
        bool ok = false;
        const double días = t.toDouble(&ok);
        // Day 0 is 30 December 1899, so 45000 gives 15 March 2023. The upper bound keeps the
        // result within the year 9999, and a number with a fraction is refused.
        if (ok && días >= 1 && días < 2958466 && std::floor(días) == días) f = QDate(1899, 12, 30).addDays(qint64(días));
    }
    return f;
}

int ÚltimaFilaContactos(const HojaLibro& hoja) { return ÚltimaFila(hoja, 4); }
int ÚltimaFilaProductos(const HojaLibro& hoja) { return ÚltimaFila(hoja, 3); }

namespace {

// One contact row, in the caller's transaction. Throws FilaRechazada.
void EscribirContacto(plataforma::Conexión& c, const HojaLibro& h, int fila, int rol, const QString& documento,
                      const QString& dígito, InformeImportación& informe) {
    auto celda = [&](int columna) { return h.Celda(fila, columna).trimmed(); };
    // Brackets go before the cut to ten characters, so they take no room: "(601)2345678" is stored
    // as "6012345678".
    QString teléfono = SinApóstrofos(celda(12)).remove(u'(').remove(u')').left(10);
    const QString idUsuario = comun::VariablesBaseria().IdUsuario;
    // The name as the card takes it: some part written, none longer than the
    // card holds.
    bool conNombre = false;
    for (int columna = 4; columna <= 7; ++columna) {
        const QString parte = celda(columna);
        if (parte.size() > basedatos::LargoNombreContacto)
            throw FilaRechazada(QStringLiteral("El nombre no puede pasar de %1 caracteres (tiene %2)")
                                    .arg(basedatos::LargoNombreContacto)
                                    .arg(parte.size()));
        conNombre = conNombre || !parte.isEmpty();
    }
    if (!conNombre) throw FilaRechazada(QStringLiteral("Sin nombre (columnas D a G vacías)"));
    // Dates and salary of a contract are checked before anything is written.
    QDate inicio, fin;
    Valor salario = Valor::Nulo();
    QString salarioTexto;
    // For the other roles these cells are not looked at, so a bad date there does not reject the
    // row.
    if (rol == kEmpleados) {
        if (celda(23).isEmpty()) throw FilaRechazada(QStringLiteral("Fecha de contrato vacía"));
        inicio = FechaAdmitidaCelda(celda(23), QStringLiteral("Fecha de contrato"));
        if (!celda(24).isEmpty()) {
            fin = FechaAdmitidaCelda(celda(24), QStringLiteral("Fecha de terminación"));
            if (fin < inicio) throw FilaRechazada(QStringLiteral("La fecha de terminación es anterior a la del contrato"));
        }
        // An empty cell leaves the salary null; a written 0 is stored as 0.
        if (const std::optional<Decimal> s = NúmeroCelda(h, fila, 27, QStringLiteral("El salario"))) {
            if (*s < Decimal()) throw FilaRechazada(QStringLiteral("El salario \"%1\" es negativo").arg(celda(27)));
            salario = Valor(*s);
            salarioTexto = s->Texto();
        }
    }
    // The values follow the column list, not the sheet: after the names come column 14, then 8 and
    // 10, the phone, 15 and 9. Moving a column means moving its value. The role row and the
    // contract below need the new id.
    const long long id =
        c.InsertarDevolviendoId(
             QStringLiteral("INSERT INTO Contactos (IdUsuario, IdTipoPersona, DocNúmero, DigitoVerificacion, IdTipoDocumento, "
                            "Empresa, Nombres, PrimerApellido, SegundoApellido, NombreContacto, Dirección, Ciudad, Teléfono1, "
                            "CorreoElectronico, Barrio, SWEmpleado) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {idUsuario.toLongLong(), documento, dígito, CódigoTipoDocumento(celda(3)).toLongLong(), celda(4), celda(5),
              celda(6), celda(7), celda(14), celda(8), celda(10), teléfono, celda(15), celda(9), rol == kEmpleados ? 1 : 0},
             QStringLiteral("IdContacto"))
            .Entero();
    if (rol == kClientes) c.Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente) VALUES (?)"), {id});
    if (rol == kProveedores) c.Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor) VALUES (?)"), {id});
    if (rol != kEmpleados) return;

    // The entity names the tables do not know are listed; the contract leaves them empty.
    const AvisoImportación aviso = [&](const QString& título, const QString& texto) {
        // A notice adds a line without counting the row as omitted, since the row is still being
        // written.
        informe.renglones.push_back({fila, título + QStringLiteral(" no reconocida: ") + texto});
    };
    const QString nombre = celda(4);
    const QString arl = convertirARL(celda(31), aviso);
    const QString salud = convertirSalud(celda(32), nombre, fila, aviso);
    const QString caja = convertirCaja(celda(35), nombre, fila, aviso);
    const QString pensión = convertirPension(celda(33), aviso);
    const QString centro = celda(25);
    // The first word is the reference and the rest the name: "101 Ventas Norte" splits into "101"
    // and "Ventas Norte". A single word is all reference and leaves the name empty.
    const QString referencia = centro.section(u' ', 0, 0);
    const QString idCentro = ConvertirCentroCostos(c, centro.section(u' ', 1).trimmed(), referencia);
    // Takes the cost centre's id, so the centre has to be converted first.
    const QString cargo = ConvertirCargo(c, celda(29), QStringLiteral("240"), salarioTexto, idCentro);
    // An empty code has to go in as null, since toLongLong would turn it into 0.
    auto códigoONulo = [](const QString& t) { return t.isEmpty() ? Valor::Nulo() : Valor(t.toLongLong()); };
    c.Ejecutar(QStringLiteral("INSERT INTO ContratoTrabajos (IdRiesgos, IdUsuario, IdEmpleado, FechaContrato, FechaInicio, "
                              "IdPlantilla, SalarioBase, IdRiegoARL, IdSalud, IdCargo, CentroCostos, IdCajaCompensacion, "
                              "IdPension, Fecha_Termina_Contrato) VALUES (71, ?, ?, ?, ?, 6, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {idUsuario.toLongLong(), id, inicio, inicio, salario, códigoONulo(arl), códigoONulo(salud), códigoONulo(cargo),
                idCentro.isEmpty() ? Valor::Nulo() : Valor(idCentro), códigoONulo(caja), códigoONulo(pensión),
                fin.isValid() ? Valor(fin) : Valor::Nulo()});
    ++informe.contratos;
}

}  // namespace

InformeImportación ImportarContactos(plataforma::Conexión& c, const HojaLibro& hoja, int rol, const AvanceImportación& avance) {
    InformeImportación informe;
    const int última = ÚltimaFilaContactos(hoja);
    for (int fila = 2; fila <= última; ++fila) {
        // Asked before the row is counted or read, so a false answer leaves this row untouched.
        // Without a callback the import runs to the end.
        if (avance && !avance(fila, última)) {
            informe.cancelada = true;
            break;
        }
        ++informe.filas;
        auto omitir = [&](const QString& motivo) {
            ++informe.omitidas;
            informe.renglones.push_back({fila, motivo});
        };
        QString a = SinApóstrofos(hoja.Celda(fila, 1).trimmed());
        QString b = SinApóstrofos(hoja.Celda(fila, 2).trimmed());
        // "900123456-7": the number before the dash, its check digit after it
        // when the digit column holds none.
        if (a.contains(u'-')) {
            // A nonzero digit in column 2 wins over the one after the dash. b has to be taken
            // before a loses its tail on the next line.
            if (b.isEmpty() || (EsNúmero(b) && b.toDouble() == 0)) b = a.section(u'-', 1, 1).trimmed();
            a = a.section(u'-', 0, 0).trimmed();
        }
        const QString documento = NúmeroDocumento(a);
        if (documento.isEmpty()) {
            omitir(QStringLiteral("Sin número de documento (\"%1\")").arg(hoja.Celda(fila, 1).trimmed()));
            continue;
        }
        try {
            const bool escrita = plataforma::EnTransacción(c, [&] {
                // A document repeated in the sheet finds the contact written by its earlier row
                // and is listed as existing. The lambda's false comes out of EnTransacción as
                // escrita.
                if (!c.Consultar(QStringLiteral("SELECT IdContacto FROM Contactos WHERE DocNúmero = ?"), {documento}).Fin())
                    return false;
                EscribirContacto(c, hoja, fila, rol, documento, b, informe);
                return true;
            });
            if (escrita) ++informe.creadas;
            else omitir(QStringLiteral("Ya existe un contacto con el documento %1").arg(documento));
        } catch (const FilaRechazada& e) {
            omitir(e.Motivo());
        } catch (const plataforma::ErrorBaseDatos& e) {
            omitir(e.Mensaje());
        }
    }
    return informe;
}

QString DevolverSubCategoria(plataforma::Conexión& c, const QString& nombre, const QString& idCategoría) {
    if (nombre.isEmpty()) return QStringLiteral("0");
    const QString consulta = QStringLiteral(
        "SELECT IdSubCategoría FROM ConfproductosSubCategorías WHERE SubCategoría = ? ORDER BY IdSubCategoría");
    // When several categories hold the same name, the ordering picks the lowest id, so repeated
    // imports settle on the same one.
    plataforma::Registros r = c.Consultar(consulta, {nombre});
    if (!r.Fin()) return r.Campo(0).TextoInvariante();
    return c
        .InsertarDevolviendoId(QStringLiteral("INSERT INTO ConfproductosSubCategorías (IdCategoria, SubCategoría) VALUES (?, ?)"),
                               {idCategoría.toLongLong(), nombre}, QStringLiteral("IdSubCategoría"))
        .TextoInvariante();
}

InformeImportación ImportarListaProductos(plataforma::Conexión& c, const HojaLibro& hoja, const AvanceImportación& avance) {
    InformeImportación informe;
    const int última = ÚltimaFilaProductos(hoja);
    for (int fila = 2; fila <= última; ++fila) {
        if (avance && !avance(fila, última)) {
            informe.cancelada = true;
            break;
        }
        ++informe.filas;
        auto listar = [&](int& contador, const QString& motivo) {
            ++contador;
            informe.renglones.push_back({fila, motivo});
        };
        const QString nombre = hoja.Celda(fila, 1).trimmed();
        // Codes are kept with "'" written as "-" and without blanks; a code of
        // three characters is the sheet's number without its leading zero.
        QString código = comun::ConvertirCaracter(hoja.Celda(fila, 2).trimmed(), QStringLiteral("'"), QStringLiteral("-"))
                             .remove(u' ')
                             .trimmed();
        const QString precioTexto = hoja.Celda(fila, 5).trimmed();
        const QString sub = hoja.Celda(fila, 13).trimmed();
        std::optional<Decimal> precio;
        try {
            // Read before the transaction, so a bad price rejects the row before a sub-category
            // can be created for it.
            precio = NúmeroCelda(hoja, fila, 5, QStringLiteral("El precio"));
        } catch (const FilaRechazada& e) {
            listar(informe.omitidas, e.Motivo());
            continue;
        }
        if (precio && *precio < Decimal()) {
            listar(informe.omitidas, QStringLiteral("El precio \"%1\" es negativo").arg(precioTexto));
            continue;
        }
        try {
            plataforma::EnTransacción(c, [&] {
                // The sub-category first: a new one is created even when the product is not found.
                Valor idSub = Valor::Nulo();
                // A number is used as the id itself, and going through double lets "12.0" give 12;
                // other text is a name, found or else created under category 3.
                if (!sub.isEmpty()) idSub = EsNúmero(sub) ? Valor(qint64(sub.toDouble())) : Valor(DevolverSubCategoria(c, sub, QStringLiteral("3")).toLongLong());
                // A column name cannot be a bound parameter, so it is put into the query from the
                // constants below, while the cell's value is bound. 0 stands for both an empty
                // value and no match.
                auto buscar = [&](const char* columna, const QString& valor) -> long long {
                    if (valor.isEmpty()) return 0;
                    plataforma::Registros r = c.Consultar(
                        QStringLiteral("SELECT IdProducto FROM Productos WHERE %1 = ? ORDER BY IdProducto").arg(QString::fromUtf8(columna)),
                        {valor});
                    return r.Fin() ? 0 : r.Campo(0).Entero();
                };
                long long id = buscar("NombreProducto", nombre);
                // Tried in order: exact name, name without apostrophes, then code. The first hit
                // ends the search.
                if (id == 0 && nombre.contains(u'\'')) id = buscar("NombreProducto", SinApóstrofos(nombre));
                if (id == 0) {
                    // "123" is searched as "0123". The change stays in código, so the message for
                    // an unmatched row shows the padded code.
                    if (código.size() == 3) código.prepend(u'0');
                    id = buscar("CódigoProducto", código);
                }
                if (id == 0) {
                    listar(informe.sinCoincidencia,
                           QStringLiteral("Producto no encontrado: \"%1\" código \"%2\"").arg(nombre, código));
                    return;
                }
                // With neither price nor sub-category there is nothing to change, so the row
                // counts in filas but in no other counter.
                if (!precio && idSub.EsNulo()) return;
                // COALESCE falls back to the stored column when its parameter is null, so one
                // statement serves a row with either value or both.
                c.Ejecutar(QStringLiteral("UPDATE Productos SET PrecioVenta = COALESCE(?, PrecioVenta), "
                                          "IdSubCategoría = COALESCE(?, IdSubCategoría) WHERE IdProducto = ?"),
                           {precio ? Valor(*precio) : Valor::Nulo(), idSub, id});
                ++informe.actualizadas;
            });
        } catch (const plataforma::ErrorBaseDatos& e) {
            listar(informe.omitidas, e.Mensaje());
        }
    }
    return informe;
}

}  // namespace baseria::importaciones
