#pragma once
// The word-processing document of the print templates, over QTextDocument.
//
// A document has a body and up to six header and footer parts, each its own
// QTextDocument. Fields are runs of text whose character format carries a field
// id (PropiedadCampo); a side table holds each field's type, data and edit flags.
// Tables carry their id in the table format (PropiedadTabla). Pictures and text
// frames that lie on a page (in front of or behind the text) are page objects.
// The page size, orientation and margins are a QPageLayout; the title is a free
// text stored with the document (the templates keep their data binding there).
//
// Layout units are pixels at 96 dots per inch on every part, whatever the screen:
// the paginator (paginador.h) scales them to the device it paints on.
#include "plataforma/estilos_documento.h"

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QTextCursor>
#include <QTextFormat>
#include <map>
#include <memory>
#include <vector>

class QTextDocument;
class QTextTable;

namespace plataforma {

// Parts of a document, numbered as the templates number them.
namespace partes {
inline constexpr int Encabezado = 1, EncabezadoPrimera = 2, Pie = 4, PiePrimera = 8, Cuerpo = 16,
                     EncabezadoPar = 128, PiePar = 256;
}
bool EsEncabezado(int parte);

inline constexpr int PropiedadCampo = QTextFormat::UserProperty + 1;
inline constexpr int PropiedadTabla = QTextFormat::UserProperty + 2;

// Field types. 7 is the merge field of the templates; the page number is drawn
// by the paginator on each page.
namespace tipos_campo {
inline constexpr int Enlace = 3, DestinoEnlace = 4, Combinado = 7, NúmeroPágina = 8;
}

// Layout units per inch.
inline constexpr double UnidadesPorPulgada = 96.0;

struct Campo {
    int tipo = 0;
    QString datos;
    int banderas = 0;  // edit flags
};

// How the text meets a page object: drawn in front of it, kept above and below it,
// flowing around it, or drawn over it (the object lies behind the text).
namespace flujo_objeto {
inline constexpr int Delante = 0, ArribaAbajo = 2, Alrededor = 3, Detrás = 4;
}

// A picture or text frame placed on a page, in millimetres from the page's top left.
// Objects are painted in the order of DocumentoTexto::objetos, those behind the
// text first: a later object of the same layer lies over an earlier one.
struct ObjetoPágina {
    int id = 0;
    QString nombre;
    int página = 0;  // 1-based; 0 on every page
    QRectF rect;     // mm
    double escalaX = 100, escalaY = 100;
    bool detrás = false;  // behind the text; always flujo == flujo_objeto::Detrás
    int flujo = flujo_objeto::Alrededor;
    QImage imagen;        // empty: a text frame
    QString texto;
};

class DocumentoTexto {
public:
    DocumentoTexto();
    ~DocumentoTexto();
    DocumentoTexto(const DocumentoTexto&) = delete;
    DocumentoTexto& operator=(const DocumentoTexto&) = delete;

    // Empties every part, the fields, the objects and the title; A4 portrait.
    void Limpiar();

    // The part's document, created empty when it does not exist yet.
    QTextDocument* Parte(int parte);
    QTextDocument* Cuerpo() { return Parte(partes::Cuerpo); }
    // nullptr when the part does not exist (or is empty, for headers and footers).
    QTextDocument* ParteSiExiste(int parte) const;
    std::vector<int> Partes() const;

    QString título;
    QPageLayout página;
    std::vector<ObjetoPágina> objetos;
    // Named paragraph and character styles (estilos_documento.h).
    std::vector<EstiloTexto> estilos;

    // Fields. The id is unique in the document; the text is the run's text.
    int InsertarCampo(QTextCursor& cursor, int tipo, const QString& datos, const QString& texto, int banderas = 0,
                      QTextCharFormat formato = QTextCharFormat());
    // Registers a field read from storage under its own id.
    void RegistrarCampo(int id, const Campo& campo);
    const Campo* DatosCampo(int id) const;
    bool FijarDatosCampo(int id, int tipo, const QString& datos);
    // The fields of one part in document order.
    std::vector<int> Campos(int parte) const;
    // The part that holds the field; 0 when there is none.
    int ParteDeCampo(int id) const;
    QString TextoCampo(int id) const;
    // Replaces the field's text, keeping its format; false when the field is gone.
    bool FijarTextoCampo(int id, const QString& texto);

    // Tables of the body by id.
    QTextTable* Tabla(int id) const;
    std::vector<int> Tablas() const;
    QTextTable* InsertarTabla(QTextCursor& cursor, int id, int filas, int columnas);
    // Replaces the text of a cell (0-based), with the given character format.
    static void FijarTextoCelda(QTextTable* tabla, int fila, int columna, const QString& texto,
                                const QTextCharFormat& formato);
    static QTextCharFormat FormatoCelda(QTextTable* tabla, int fila, int columna);

    // Text of the whole document: headers, body, footers.
    QString TextoPlano() const;

    int SiguienteIdCampo() const { return siguienteCampo_; }

private:
    struct Posición {
        int inicio = -1, fin = -1;
        QTextCharFormat formato;
    };
    Posición Ubicar(QTextDocument* d, int id) const;

    std::map<int, std::unique_ptr<QTextDocument>> partes_;
    std::map<int, Campo> campos_;
    int siguienteCampo_ = 1;
};

// An empty field keeps one zero-width character so that its run survives.
inline constexpr QChar MarcaCampoVacío = QChar(0x200B);

// The reference paint device of every layout (96 dpi), so that pagination does
// not depend on the screen.
QPaintDevice* DispositivoReferencia();

}  // namespace plataforma
