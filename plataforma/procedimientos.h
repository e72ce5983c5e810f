#pragma once
// Registry of the database's procedures and scalar functions, written in C++.
// A procedure registered by name is called with named parameters inside one
// transaction on the caller's connection; a statement text that names it
// ("ActualizarFactura '12'", "EXEC ConsultarDatos @Prueba='...'") is dispatched to it.
#include "plataforma/conexion.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace plataforma {

using FunciónProcedimiento = std::function<ResultadoProcedimiento(Conexión&, const Parámetros&)>;
// What a procedure that answers one query does with the query's text and values.
using FunciónConsulta = std::function<Registros(Conexión&, const QString& texto, const Valores& valores)>;

struct Procedimiento {
    QString nombre;
    QStringList parámetros;  // declared names, in order, for positional calls
    FunciónProcedimiento cuerpo;
    // A procedure that only reads with one statement needs no transaction of its
    // own (it saves two round trips to a server on every call).
    bool sóloLectura = false;
    // For a procedure that answers one query: the same work taking the text and
    // its values directly (Conexión::LlamarConsulta), for callers that run it
    // again and again.
    FunciónConsulta consulta;
};

void RegistrarProcedimiento(const QString& nombre, const QStringList& parámetros, FunciónProcedimiento cuerpo,
                            bool sóloLectura = false, FunciónConsulta consulta = {});
// Case-insensitive lookup; nullptr when there is none.
const Procedimiento* BuscarProcedimiento(const QString& nombre);

// A statement that calls a procedure: its name and its arguments, literal values
// written positionally or as @Name=value. Quoted texts keep doubled quotes as one.
struct LlamadaProcedimiento {
    const Procedimiento* procedimiento = nullptr;
    Parámetros parámetros;
};
// Recognises a procedure call in a statement text; std::nullopt when the text is
// not a call of a registered procedure. Throws ErrorBaseDatos for a call it cannot read.
std::optional<LlamadaProcedimiento> ReconocerLlamada(const QString& sql, const Valores& valores);

// Value of a named parameter (names compared without case and without a leading "@").
Valor ValorParámetro(const Parámetros& p, const QString& nombre, const Valor& defecto = Valor::Nulo());

// Scalar functions used inside SQL text. On SQLite the engine registers every
// function of this list on each connection it opens; on PostgreSQL they are
// defined in the schema (PL/pgSQL) and this list is not used.
using FunciónEscalar = std::function<Valor(Conexión&, const Valores&)>;
struct FunciónSQL {
    QString nombre;
    int argumentos;  // -1: any number
    FunciónEscalar cuerpo;
};
void RegistrarFunciónEscalar(const QString& nombre, int argumentos, FunciónEscalar cuerpo);
const std::vector<FunciónSQL>& FuncionesEscalares();

}  // namespace plataforma
