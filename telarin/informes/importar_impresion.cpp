/*
 * Copies a template's document from another database over the one of a local template. Importar
 * shows the window with the boxes filled from stored settings, CargarDocumentos opens the other
 * database and lists its templates, choosing a row makes MostrarVista show its plain text, and
 * ImportarDiseño checks the chosen document and writes it into the local row. These steps share
 * remota_, which stays open only after a load that succeeded; without it there is neither view nor
 * import. The outcome travels back to Importar in resultado_.
 */
#include "telarin/informes/importar_impresion.h"

#include "comun/conexion_compartida.h"
#include "plataforma/configuracion.h"
#include "plataforma/contenedor_documento.h"
#include "plataforma/dialogos.h"
#include "plataforma/documento_texto.h"
#include "telarin/informes/dialogos_disenador.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

namespace telarin {

namespace {
const QString kSinConexión = QStringLiteral("No tiene información sificiente para crear una conexión");
const QString kTítulo = QStringLiteral("Importar datos");
const QString kPrograma = QStringLiteral("Telarin");
}  // namespace

// Each entry between ';' describes one table, its fields split by '|': field 1 is the table,
// fields 2 and 5 are columns, and field 4 is a comma list whose items hold a column name before a
// '¦'. For "0|Venta|IdVenta||Fecha¦80,#|Número" it looks up Venta, then IdVenta, Fecha and Número
// in that table. A name missing twice is listed twice.
QStringList NombresDesconocidos(const QString& configuración) {
    QStringList faltan;
    auto columna = [&](const QString& tabla, const QString& c) {
        // A blank name or "-1" stands for no column, so it is not reported.
        if (!c.trimmed().isEmpty() && c != QLatin1String("-1") && ColumnaConocida(tabla, c).isEmpty()) faltan << c;
    };
    for (const QString& r : configuración.split(u';', Qt::SkipEmptyParts)) {
        // This split keeps empty fields, so the positions used below hold even when a field is
        // left blank.
        const QStringList f = r.split(u'|');
        if (f.size() < 2) continue;
        const QString tabla = TablaConocida(f[1]);
        if (tabla.isEmpty()) {
            // Columns can't be looked up in an unknown table, so only the table's name is reported
            // for this entry.
            faltan << f[1];
            continue;
        }
        if (f.size() > 2) columna(tabla, f[2]);
        if (f.size() > 4)
            for (const QString& e : f[4].split(u',', Qt::SkipEmptyParts)) {
                // "#" is the row-number column of a detail table, not a column of the source.
                const QString nombre = e.section(QChar(0xA6), 0, 0);
                if (nombre.trimmed() != QLatin1String("#")) columna(tabla, nombre);
            }
        if (f.size() > 5) columna(tabla, f[5]);
    }
    return faltan;
}

ImportarImpresión::ImportarImpresión(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("IMPORTAR DOCUMENTOS"));
    auto* g = new QGridLayout(this);
    const char* etiquetas[] = {"Servidor (vacío: archivo)", "Base de datos", "Usuario", "Contraseña"};
    for (int i = 0; i < 4; ++i) {
        cajas_[i] = new QLineEdit(this);
        cajas_[i]->setMinimumWidth(240);
        g->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), this), i, 0);
        g->addWidget(cajas_[i], i, 1);
    }
    cajas_[3]->setEchoMode(QLineEdit::Password);
    auto* cargar = new QPushButton(QStringLiteral("Cargar documentos"), this);
    auto* importar = new QPushButton(QStringLiteral("Importar diseño"), this);
    g->addWidget(cargar, 4, 1);
    lista_ = new QListWidget(this);
    vista_ = new QTextEdit(this);
    vista_->setReadOnly(true);
    g->addWidget(lista_, 5, 0, 1, 2);
    g->addWidget(vista_, 0, 2, 6, 1);
    g->addWidget(importar, 6, 2);
    g->setColumnStretch(2, 1);
    connect(cargar, &QPushButton::clicked, this, &ImportarImpresión::CargarDocumentos);
    connect(importar, &QPushButton::clicked, this, &ImportarImpresión::ImportarDiseño);
    // Fires for a row chosen in code as well as by the user; CargarDocumentos relies on this to
    // get its first view.
    connect(lista_, &QListWidget::currentRowChanged, this, [this](int) { MostrarVista(); });
    resize(900, 560);
}

ImportarImpresión::~ImportarImpresión() = default;

// A run starts with resultado_ at 0 and only ImportarDiseño sets it to 1, after the local row was
// written, so closing the window in another way answers 0.
int ImportarImpresión::Importar(int idImpresión) {
    id_ = idImpresión;
    resultado_ = 0;
    remota_.reset();
    lista_->clear();
    vista_->clear();
    cajas_[0]->setText(plataforma::LeerAjuste(kPrograma, QStringLiteral("Variables"), QStringLiteral("ServidorDatos"), QString()));
    cajas_[1]->setText(plataforma::LeerAjuste(kPrograma, QStringLiteral("Variables"), QStringLiteral("BaseDatos"), QString()));
    cajas_[2]->setText(plataforma::LeerAjuste(kPrograma, QStringLiteral("Variables"), QStringLiteral("Usuario"), QString()));
    cajas_[3]->clear();
    MostrarDiálogoDiseño(*this);
    // The password is not kept.
    plataforma::GuardarAjuste(kPrograma, QStringLiteral("Variables"), QStringLiteral("ServidorDatos"), cajas_[0]->text());
    // The boxes are stored however the window was closed, so the next run offers the last values
    // typed even if nothing was imported.
    plataforma::GuardarAjuste(kPrograma, QStringLiteral("Variables"), QStringLiteral("BaseDatos"), cajas_[1]->text());
    plataforma::GuardarAjuste(kPrograma, QStringLiteral("Variables"), QStringLiteral("Usuario"), cajas_[2]->text());
    cajas_[3]->clear();
    remota_.reset();
    return resultado_;
}

// The old list and connection are dropped before anything is tried, so a failed load leaves no
// earlier document that could still be imported.
void ImportarImpresión::CargarDocumentos() {
    lista_->clear();
    vista_->clear();
    remota_.reset();
    const QString servidor = cajas_[0]->text().trimmed(), base = cajas_[1]->text().trimmed();
    if (base.isEmpty()) {
        plataforma::MsgBox(kSinConexión, plataforma::Información, kTítulo);
        return;
    }
    try {
        if (servidor.isEmpty()) {
            remota_ = plataforma::AbrirSQLite(base, false);
        } else {
            plataforma::DatosConexión d;
            // "db1:5433" gives server "db1" and port 5433; without a colon the second section is
            // empty and the port becomes 0.
            d.servidor = servidor.section(u':', 0, 0);
            d.puerto = servidor.section(u':', 1, 1).toInt();
            d.baseDatos = base;
            d.usuario = cajas_[2]->text();
            d.contraseña = cajas_[3]->text();
            remota_ = plataforma::AbrirPostgreSQL(d);
        }
        // A null connection is turned into the same exception a failed opening throws, so the one
        // handler below deals with both.
        if (!remota_) throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::ServidorInaccesible, QStringLiteral("sin conexión"));
        for (auto r = remota_->Consultar(QStringLiteral("SELECT IdImpresión, NombreImpresión FROM Impresión ORDER BY NombreImpresión"));
             !r.Fin(); r.MoverSiguiente()) {
            auto* i = new QListWidgetItem(r.Campo(1).Texto(), lista_);
            // The id travels with the item because the rows are ordered by name; the view and the
            // import read it back from this role.
            i->setData(Qt::UserRole, r.Campo(0).Entero());
        }
    } catch (const plataforma::ErrorBaseDatos&) {
        // The error may come midway through the rows, so the ones already listed are removed too.
        remota_.reset();
        lista_->clear();
        plataforma::MsgBox(kSinConexión, plataforma::Información, kTítulo);
        return;
    }
    // Choosing the last row raises currentRowChanged, which fills the view.
    if (lista_->count() > 0) lista_->setCurrentRow(lista_->count() - 1);
}

void ImportarImpresión::MostrarVista() {
    vista_->clear();
    QListWidgetItem* i = lista_->currentItem();
    if (!i || !remota_) return;
    try {
        auto r = remota_->Consultar(QStringLiteral("SELECT DocumentoTexto FROM Impresión WHERE IdImpresión = ?"),
                                    {i->data(Qt::UserRole).toLongLong()});
        if (r.Fin() || r.Campo(0).EsNulo()) {
            plataforma::MsgBox(QStringLiteral("El archivo esta vacio"), plataforma::Información, QStringLiteral("Improtar archivos"));
            return;
        }
        plataforma::DocumentoTexto d;
        // A document that can't be loaded leaves the view blank without a message; ImportarDiseño
        // reports it if the user tries to import it.
        if (plataforma::CargarContenedor(r.Campo(0).Binario(), d)) vista_->setPlainText(d.TextoPlano());
    } catch (const plataforma::ErrorBaseDatos&) {
    }
}

// Nothing is written until the document has been read, loaded and its names checked against the
// local catalogue. Except for a template without a document, a failure leaves the window open so
// another can be chosen.
void ImportarImpresión::ImportarDiseño() {
    QListWidgetItem* i = lista_->currentItem();
    if (!i || !remota_) {
        plataforma::MsgBox(QStringLiteral("Cargue los documentos y elija uno."), plataforma::Información, kTítulo);
        return;
    }
    try {
        auto r = remota_->Consultar(QStringLiteral("SELECT DocumentoTexto FROM Impresión WHERE IdImpresión = ?"),
                                    {i->data(Qt::UserRole).toLongLong()});
        // A template without a document imports nothing.
        if (r.Fin() || r.Campo(0).EsNulo()) {
            reject();
            return;
        }
        const QByteArray bytes = r.Campo(0).Binario();
        plataforma::DocumentoTexto d;
        QString e;
        if (!plataforma::CargarContenedor(bytes, d, &e)) {
            plataforma::MsgBox(QStringLiteral("El documento elegido no se puede leer. %1").arg(e), plataforma::Crítico, kTítulo);
            return;
        }
        // The document's title field carries the settings text that names its tables and columns.
        const QStringList faltan = NombresDesconocidos(d.título);
        if (!faltan.isEmpty()) {
            plataforma::MsgBox(QStringLiteral("La plantilla nombra lo que esta base de datos no tiene: %1. No se importó.")
                                   .arg(faltan.join(QStringLiteral(", "))),
                               plataforma::Exclamación, kTítulo);
            return;
        }
        // The bytes are stored just as they were read; d served only to prove that they load and
        // to reach the settings.
        const long long n = comun::ConexiónCompartida()->Ejecutar(
            QStringLiteral("UPDATE Impresión SET DocumentoTexto = ? WHERE IdImpresión = ?"), {bytes, id_});
        // Anything but one changed row means the local id was not there; resultado_ then stays 0.
        if (n != 1) {
            plataforma::MsgBox(QStringLiteral("No existe la plantilla de impresión %1.").arg(id_), plataforma::Crítico, kTítulo);
            return;
        }
        resultado_ = 1;
        accept();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kTítulo);
    }
}

}  // namespace telarin
