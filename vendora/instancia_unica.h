#pragma once
// One running program per workstation user and database: a second start on
// the same database (the demo file, or a server's database) finds the first
// one's lock and is told so instead of opening a second counter on the same
// cash day.
#include <QString>

#include <memory>

class QLockFile;

namespace vendora {

// The lock of this program on one database, held while it lives.
class InstanciaÚnica {
public:
    // The lock file for the database described by `base` (server and
    // database name, or the SQLite file) in the configuration folder.
    explicit InstanciaÚnica(const QString& base);
    ~InstanciaÚnica();
    // True when this program now holds the lock; false when another running
    // program holds it. A lock left by a program that ended is taken over.
    bool Tomar();
    QString Archivo() const { return archivo_; }

private:
    QString archivo_;
    std::unique_ptr<QLockFile> lock_;
};

// Takes the lock of the database for the rest of the run; when another
// program holds it, shows "El programa ya está abierto ..." and answers false.
bool TomarInstanciaÚnica(const QString& base);
// Lets the lock go (tests; the program keeps it until it ends).
void SoltarInstanciaÚnica();

}  // namespace vendora
