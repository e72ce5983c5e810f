#pragma once
// Importing a template's document from another company database: a PostgreSQL
// server (server, database, user and password, each handed to the engine as its
// own parameter) or an SQLite file (server box empty, the file in the database
// box). The password is never stored. Before the document replaces the local
// template's, every table and column its settings name must exist locally.
#include <QDialog>
#include <QString>
#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace plataforma {
class Conexión;
}

namespace telarin {

class ImportarImpresión : public QDialog {
public:
    explicit ImportarImpresión(QWidget* padre = nullptr);
    ~ImportarImpresión() override;

    // Shows the window for local template `idImpresión`; 1 when its document was replaced, else 0.
    int Importar(int idImpresión);

    QLineEdit* Caja(int i) const { return cajas_[i]; }  // 0 server, 1 database, 2 user, 3 password
    QListWidget* Lista() const { return lista_; }
    QTextEdit* Vista() const { return vista_; }
    void CargarDocumentos();
    void ImportarDiseño();

private:
    void MostrarVista();
    QLineEdit* cajas_[4] = {};
    QListWidget* lista_;
    QTextEdit* vista_;
    std::shared_ptr<plataforma::Conexión> remota_;
    int id_ = 0, resultado_ = 0;
};

// The names of a settings text that the local catalogue does not know (tables,
// key and link fields, detail columns, order fields); empty when all are known.
QStringList NombresDesconocidos(const QString& configuración);

}  // namespace telarin
