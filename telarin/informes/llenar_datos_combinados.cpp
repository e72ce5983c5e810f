/*
 * Fills a loaded template in place from one database record and the detail rows linked to it. The
 * template's título carries the settings: records parted by ";", their fields by "|", the first
 * naming the main source and key column, later ones describing detail tables.
 * LlenarDatosCombinados reads the main record, then fills body fields, detail tables, frames and
 * headers in that order. Names from the settings go through Catálogo because SQL can bind values
 * but not identifiers. Helpers throw FallaCombinados, which becomes a false result with a message;
 * edits made before that stay in the document.
 */
#include "telarin/informes/llenar_datos_combinados.h"

#include "comun/conexion_compartida.h"
#include "plataforma/catalogo.h"
#include "telarin/formato/formatear.h"
#include "telarin/informes/merge_field.h"
#include "telarin/imagenes_bd/almacen_imagenes.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextImageFormat>

#include <QRegularExpression>
#include <QTextTable>
#include <map>

namespace telarin {

using plataforma::DocumentoTexto;
using plataforma::Registros;
using plataforma::Valor;

QString ValorCampoCombinado(const Valor& valor, int formato, const QString& comparación) {
    if (valor.EsNulo() || valor.EsVacío()) return QString();
    if (formato <= 0) return valor.Texto();
    return FormatearTexto(valor, formato, comparación);
}

// The field is pasted in as it stands, so callers pass a name that Catálogo returned. Nonzero
// `descendente`, -1 included, sorts downwards; the leading space lets the result follow the "?" of
// a query directly. ("Fecha", 1) gives " order by Fecha DESC ".
QString OrdenConsulta(const QString& campo, int descendente) {
    if (campo.size() < 3) return QString();
    return QStringLiteral(" order by ") + campo + (descendente ? QStringLiteral(" DESC ") : QString());
}

namespace {

class FallaCombinados : public std::runtime_error {
public:
    explicit FallaCombinados(const QString& m) : std::runtime_error(m.toStdString()), mensaje(m) {}
    QString mensaje;
};

// The columns of a table or view as the catalogue spells them, by folded name.
class Catálogo {
public:
    explicit Catálogo(plataforma::Conexión& c) : c_(c) {}

    // The source's name, checked; throws Falla naming it when unknown.
    QString Fuente(const QString& nombre) {
        // The pattern runs before the catalogue is asked: a letter or underscore, then letters,
        // digits or underscores. "Ventas_2" passes; "dbo.Ventas" or a name with a space is
        // refused. A source without columns counts as unknown.
        static const QRegularExpression identificador(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
        if (!identificador.match(nombre).hasMatch() || Columnas(nombre).empty())
            throw FallaCombinados(QStringLiteral("La plantilla nombra la tabla o vista «%1», que no existe en la base de datos.")
                            .arg(nombre));
        return nombre;
    }
    // A column of a source, in the catalogue's spelling; throws Falla naming it when unknown.
    QString Columna(const QString& fuente, const QString& columna) {
        const auto& cols = Columnas(fuente);
        auto it = cols.find(columna.toLower());
        if (it == cols.end())
            throw FallaCombinados(QStringLiteral("La plantilla nombra la columna «%1», que no existe en «%2».").arg(columna, fuente));
        return it->second;
    }

private:
    // Reads a source's columns once and answers later calls from the cache, unknown sources
    // included, as an empty map. The returned reference stays valid when more sources are added
    // because std::map does not move its elements.
    const std::map<QString, QString>& Columnas(const QString& fuente) {
        auto clave = fuente.toLower();
        auto it = caché_.find(clave);
        if (it != caché_.end()) return it->second;
        std::map<QString, QString> cols;
        for (const auto& c : plataforma::ColumnasEnCatálogo(c_, fuente)) cols[c.nombre.toLower()] = c.nombre;
        return caché_[clave] = std::move(cols);
    }
    plataforma::Conexión& c_;
    std::map<QString, std::map<QString, QString>> caché_;
};

// Parses as a double, tests the range, then cuts the fraction: with limits 1 and 32767, "3.7"
// gives 3 while "0.5" and "32767.5" are refused. Blank text is refused too, and `qué` opens the
// message.
int EnteroCombinados(const QString& t, int mínimo, int máximo, const QString& qué) {
    bool ok = false;
    const double n = t.trimmed().toDouble(&ok);
    if (!ok || n < mínimo || n > máximo) throw FallaCombinados(QStringLiteral("%1 «%2» no es un número válido.").arg(qué, t));
    return int(n);
}

// Fills the merge fields of one part from the main record.
// Holds a document's layout until the edits inside its life are done.
class BloqueEdición {
public:
    explicit BloqueEdición(QTextDocument* d) : c_(d) { c_.beginEditBlock(); }
    // Runs during stack unwinding as well, so a field that throws in PasarCampos does not leave
    // the document inside an open edit block.
    ~BloqueEdición() { c_.endEditBlock(); }

private:
    QTextCursor c_;
};

void PasarCampos(DocumentoTexto& doc, int parte, const Registros& principal, const QString& fuente) {
    QTextDocument* d = doc.ParteSiExiste(parte);
    if (!d) return;  // no such part, no fields
    BloqueEdición bloque(d);
    MergeField mf;
    mf.TextControl = &doc;
    for (int id : doc.Campos(parte)) {
        mf.Unload();
        mf.FieldId = id;
        mf.GetParameters();
        try {
            // Category 0 takes a column's value. Other categories keep the template's text, except
            // that one whose OcultarTexto is "1" is blanked.
            if (NúmeroInicial(mf.Categoría()) == 0) {
                if (mf.MergeFieldName().isEmpty()) continue;
                const int i = principal.ÍndiceCampo(mf.MergeFieldName());
                if (i < 0)
                    throw FallaCombinados(QStringLiteral("El campo «%1» de la plantilla no es una columna de «%2».")
                                    .arg(mf.MergeFieldName(), fuente));
                // The comparison value is checked even if the format code ends up ignoring it, and
                // goes on as a whole number: "5.9" is passed as "5".
                const int comparación = EnteroCombinados(mf.ValorImpresión(), -32768, 32767,
                                               QStringLiteral("El valor de comparación del campo %1").arg(mf.MergeFieldName()));
                mf.setText(ValorCampoCombinado(principal.Campo(i), mf.FormatoNúmero(), QString::number(comparación)));
            } else if (mf.OcultarTexto() == QLatin1String("1")) {
                mf.setText(QString());
            }
        } catch (const ErrorTipoCampo& e) {
            throw FallaCombinados(QStringLiteral("El campo «%1» tiene parámetros dañados: %2")
                            .arg(mf.MergeFieldName(), QString::fromStdString(e.what())));
        }
    }
}

// The picture of a picture column: the file prefix + "_" + value + ".jpg" of the
// source's picture settings. A value that could lead outside the prefix's folder
// finds nothing.
QImage ImagenDeColumna(const QString& prefijo, const Valor& valor) {
    const QString v = valor.TextoInvariante().trimmed();
    if (prefijo.isEmpty() || v.isEmpty() || v.contains(u'/') || v.contains(u'\\') || v.contains(QLatin1String("..")))
        return {};
    QFile f(prefijo + u'_' + v + QStringLiteral(".jpg"));
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return {};
    QImage i;
    // The read is capped one byte past the limit, so a huge file is not loaded whole and one over
    // the limit can still be told from one exactly at it.
    if (!DecodificarImagen(f.read(kMáximoBytesImagen + 1), i)) return {};
    return i;
}

// Picture frames: a text frame named after a column of the main record whose text
// is "form|picture name|index" takes the record's stored picture in its place and
// size; a frame without a picture stays, empty.
void LlenarImagenesMarcos(DocumentoTexto& doc, const Registros& r) {
    for (plataforma::ObjetoPágina& o : doc.objetos) {
        if (o.nombre.isEmpty() || !o.imagen.isNull()) continue;
        const int i = r.ÍndiceCampo(o.nombre);
        if (i < 0) continue;
        const QString referencia = o.texto.trimmed();
        // Cleared before the reference is examined, so a frame named after a column ends up
        // without text even if the reference has no "|" or finds no file.
        o.texto.clear();
        if (!referencia.contains(u'|')) continue;
        const QString archivo = CargarImagenFiltro(r.Campo(i).TextoInvariante(), referencia);
        if (archivo.isEmpty()) continue;
        QFile f(archivo);
        QImage imagen;
        if (f.open(QIODevice::ReadOnly) && DecodificarImagen(f.read(kMáximoBytesImagen + 1), imagen)) o.imagen = imagen;
    }
}

// `registro` holds table id, source, link column, orientation, column list, order field and
// direction. "3|Detalle|IdVenta|0|#,Artículo¦0,Precio¦2|Línea|1" fills table 3 from SELECT
// Artículo,Precio FROM Detalle WHERE IdVenta = ? order by Línea DESC, with the row number in the
// first cell. A deleted table or an empty result returns with the table as it was.
void LlenarTablaDetalle(DocumentoTexto& doc, const QString& registro, const QString& clave, Catálogo& cat,
                        plataforma::Conexión& c) {
    const QStringList f = registro.split(QLatin1Char('|'));
    if (f.size() < 5) throw FallaCombinados(QStringLiteral("La sección de detalle «%1» está incompleta.").arg(registro));
    const int idTabla = EnteroCombinados(f[0], 1, 32767, QStringLiteral("La tabla de detalle"));
    // Called for its range check; the orientation itself is not used here.
    EnteroCombinados(f[3], 0, 255, QStringLiteral("La orientación de la tabla %1").arg(idTabla));
    const QString fuente = cat.Fuente(f[1].trimmed());
    const QString enlace = cat.Columna(fuente, f[2].trimmed());
    struct Col {
        QString nombre;
        int formato = 0;
        bool número = false;
    };
    std::vector<Col> columnas;
    QStringList lista;
    for (const QString& entrada : f[4].split(QLatin1Char(','))) {
        if (entrada.isEmpty()) continue;
        Col col;
        const QString nombre = entrada.section(QChar(0xA6), 0, 0).trimmed();
        col.formato = int(NúmeroInicial(entrada.section(QChar(0xA6), 1, 1)));
        // "#" asks for the row number and is no catalogue column, so it enters `columnas` but not
        // the SELECT list.
        if (nombre == QLatin1String("#")) {
            col.número = true;
        } else {
            col.nombre = cat.Columna(fuente, nombre);
            lista << col.nombre;
        }
        columnas.push_back(col);
    }
    const QString campoOrden = f.value(5).trimmed();
    // A name under three characters, or "-1", means no ordering; a blank direction converts to 0,
    // which is ascending.
    const QString orden = campoOrden.size() >= 3 && campoOrden != QLatin1String("-1")
                              ? OrdenConsulta(cat.Columna(fuente, campoOrden), f.value(6).trimmed().toInt())
                              : QString();
    QTextTable* tabla = doc.Tabla(idTabla);
    if (!tabla) return;  // the table was deleted from the document: nothing to fill
    QString prefijoImagen;
    std::pair<double, double> escalaImagen{100, 100};
    if (std::any_of(columnas.begin(), columnas.end(), [](const auto& c) { return c.formato == 20; })) {
        try {
            Registros conf = c.Consultar(QStringLiteral("SELECT Directorio, Nombre, Ancho, Alto FROM Conf_ImagenesTablas "
                                                        "WHERE TablaDatos = ?"),
                                         {f[1].trimmed()});
            if (!conf.Fin()) {
                // The two parts are joined without a separator, so Directorio must bring its own
                // trailing slash.
                prefijoImagen = conf.Campo(0).Texto() + conf.Campo(1).Texto();
                if (conf.Campo(2).Doble() > 0) escalaImagen.first = conf.Campo(2).Doble();
                if (conf.Campo(3).Doble() > 0) escalaImagen.second = conf.Campo(3).Doble();
            }
        } catch (const plataforma::ErrorBaseDatos&) {
            // Without picture settings no picture is inserted.
        }
    }
    if (columnas.empty()) return;
    // With nothing but "#" columns the query still has to return one row per detail record, so it
    // selects a constant.
    const QString select = lista.isEmpty() ? QStringLiteral("1") : lista.join(QLatin1Char(','));
    Registros r;
    try {
        r = c.Consultar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4").arg(select, fuente, enlace, orden), {clave});
    } catch (const plataforma::ErrorBaseDatos& e) {
        throw FallaCombinados(QStringLiteral("No se pudo leer el detalle de «%1»: %2").arg(fuente, e.Mensaje()));
    }
    const int registros = r.CantidadRegistros();
    if (registros == 0) return;
    if (tabla->rows() < 2) throw FallaCombinados(QStringLiteral("La tabla de detalle %1 no tiene una fila de datos.").arg(idTabla));
    // Every filled row takes the character and paragraph formats of the template's data row.
    std::vector<QTextCharFormat> formatos;
    std::vector<QTextBlockFormat> párrafos;
    // The filling loop has the same two bounds, which keeps formatos[j] and párrafos[j] in range
    // when settings and table differ in column count.
    for (int j = 0; j < int(columnas.size()) && j < tabla->columns(); ++j) {
        formatos.push_back(DocumentoTexto::FormatoCelda(tabla, 1, j));
        párrafos.push_back(tabla->cellAt(1, j).firstCursorPosition().blockFormat());
    }
    // One edit block: the table is laid out once, not after every cell.
    QTextCursor bloque(doc.Cuerpo());
    bloque.beginEditBlock();
    // New rows go in below the data row. Five records in a two-row table: 5 > 1, so 4 are
    // inserted, making 6 rows. Three records in a six-row table insert none, and rows 4 and 5 keep
    // their text.
    if (registros > tabla->rows() - 1) tabla->insertRows(2, registros - (tabla->rows() - 1));
    int fila = 1;
    for (; !r.Fin(); r.MoverSiguiente(), ++fila) {
        // `j` counts table cells and `campo` counts query columns; "#" uses a cell but no query
        // column. For "#,Artículo,Precio", cell 1 reads column 0 and cell 2 reads column 1.
        int campo = 0;
        for (int j = 0; j < int(columnas.size()) && j < tabla->columns(); ++j) {
            const Col& col = columnas[j];
            QString texto;
            if (col.número) texto = QString::number(fila);
            else if (col.formato != 20) texto = ValorCampoCombinado(r.Campo(campo), col.formato, QStringLiteral("0"));
            if (col.formato == 20 && !col.número) {
                // A picture column: the cell keeps the template's text unless its picture exists.
                const QImage imagen = ImagenDeColumna(prefijoImagen, r.Campo(campo));
                // Advanced before the possible `continue`, or the next column would read this
                // one's value.
                ++campo;
                if (imagen.isNull()) continue;
                DocumentoTexto::FijarTextoCelda(tabla, fila, j, QString(), formatos[j]);
                QTextCursor celda = tabla->cellAt(fila, j).firstCursorPosition();
                celda.setBlockFormat(párrafos[j]);
                QTextImageFormat formato;
                // Table, row and column make the resource name unique, so pictures from different
                // cells do not replace each other.
                const QString nombre = QStringLiteral("imagen-columna-%1-%2-%3").arg(idTabla).arg(fila).arg(j);
                doc.Cuerpo()->addResource(QTextDocument::ImageResource, QUrl(nombre), imagen);
                formato.setName(nombre);
                formato.setWidth(imagen.width() * escalaImagen.first / 100.0);
                formato.setHeight(imagen.height() * escalaImagen.second / 100.0);
                celda.insertImage(formato);
                continue;
            }
            if (!col.número) ++campo;
            DocumentoTexto::FijarTextoCelda(tabla, fila, j, texto, formatos[j]);
            tabla->cellAt(fila, j).firstCursorPosition().setBlockFormat(párrafos[j]);
        }
    }
    bloque.endEditBlock();
}

}  // namespace

// `r` stays on the one record found for `clave`, and body, frames and headers all read from it.
// `error` may be null.
bool LlenarDatosCombinados(DocumentoTexto& doc, const QString& clave, QString* error) {
    const QStringList registros = doc.título.split(QLatin1Char(';'));
    const QString principal = registros.value(0);
    if (principal.isEmpty() || principal == QLatin1String("-1")) return true;  // a template without data
    auto conexión = comun::ConexiónCompartida();
    try {
        Catálogo cat(*conexión);
        const QStringList campos = principal.split(QLatin1Char('|'));
        const QString fuente = cat.Fuente(campos.value(1).trimmed());
        const QString llave = cat.Columna(fuente, campos.value(2).trimmed());
        Registros r;
        try {
            r = conexión->Consultar(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(fuente, llave), {clave});
        } catch (const plataforma::ErrorBaseDatos& e) {
            throw FallaCombinados(QStringLiteral("No se pudo leer «%1»: %2").arg(fuente, e.Mensaje()));
        }
        if (r.Fin()) throw FallaCombinados(QStringLiteral("No existe el registro %1 en «%2».").arg(clave, fuente));
        PasarCampos(doc, plataforma::partes::Cuerpo, r, fuente);
        // The last element after the final ";" is never a record.
        for (int i = 1; i < registros.size() - 1; ++i)
            if (!registros[i].isEmpty()) LlenarTablaDetalle(doc, registros[i], clave, cat, *conexión);
        LlenarImagenesMarcos(doc, r);
        for (int parte : {plataforma::partes::Encabezado, plataforma::partes::EncabezadoPrimera,
                          plataforma::partes::EncabezadoPar})
            PasarCampos(doc, parte, r, fuente);
        return true;
    } catch (const FallaCombinados& f) {
        if (error) *error = f.mensaje;
        return false;
    } catch (const plataforma::ErrorBaseDatos& e) {
        if (error) *error = e.Mensaje();
        return false;
    }
}

// Does not report failure: no connection, an unknown source or column, a query error or no usable
// code all end in the trimmed key. It reads the same first settings record as
// LlenarDatosCombinados.
QString NúmeroDocumento(const DocumentoTexto& doc, const QString& clave) {
    const QStringList campos = doc.título.split(QLatin1Char(';')).value(0).split(QLatin1Char('|'));
    if (campos.size() < 3 || clave.trimmed().isEmpty()) return clave.trimmed();
    auto conexión = comun::ConexiónCompartida();
    if (!conexión) return clave.trimmed();
    try {
        Catálogo cat(*conexión);
        const QString fuente = cat.Fuente(campos.value(1).trimmed());
        const QString llave = cat.Columna(fuente, campos.value(2).trimmed());
        for (const auto& c : plataforma::ColumnasEnCatálogo(*conexión, fuente)) {
            // Case is ignored but the accent is not: "CÓDIGOVenta" matches and "CodigoVenta" does
            // not.
            if (!c.nombre.startsWith(QStringLiteral("código"), Qt::CaseInsensitive)) continue;
            Registros r = conexión->Consultar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.nombre, fuente, llave),
                                              {clave});
            const QString número = r.Fin() || r.Campo(0).EsNulo() ? QString() : r.Campo(0).TextoInvariante().trimmed();
            // The first matching column decides; with a blank, null or "*" code there the key is
            // used, and later code columns are not tried.
            if (!número.isEmpty() && número != QLatin1String("*")) return número;
            break;
        }
    } catch (const FallaCombinados&) {
    } catch (const plataforma::ErrorBaseDatos&) {
    }
    return clave.trimmed();
}

}  // namespace telarin
