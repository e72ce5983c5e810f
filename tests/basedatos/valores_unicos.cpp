// A value refused by a unique index of the company database, on both engines:
// a second workstation that writes a product code, a document number or a
// table's open account already taken reads in Spanish what is taken (with the
// value where the engine reports it), never the engine's own text; and every
// unique index of the schema is named in a user's words.
#include "contabilidad_fixture.h"

#include <QRegularExpression>

namespace {

using plataforma::ErrorValorRepetido;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;
using pruebas_contabilidad::OtraConexión;

class ValoresÚnicos : public ConDocumentos {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        c_->Ejecutar(QStringLiteral("DELETE FROM Usuarios WHERE Login = 'cajera2'"));
    }
};

TEST_P(ValoresÚnicos, OtraEstaciónLeeQuéEstáTomado) {
    const bool pg = c_->motor() == plataforma::Motor::PostgreSQL;
    auto otra = OtraConexión(*c_);
    struct Caso {
        const char* nombre;
        const char* sql;  // written first here, then by the other workstation
        const char* texto;  // %1: " «value»" on PostgreSQL
        const char* valor;
    };
    const Caso casos[] = {
        {"código de producto", "INSERT INTO Productos (CódigoProducto, NombreProducto) VALUES ('P-77', 'Jugo')",
         "El código de producto%1 ya está en uso: lo tiene otro producto.", "P-77"},
        {"número de factura", "INSERT INTO Facturas (IdEmpresa, IdResolucion, CódigoFactura) VALUES (1, 5, 'FV1007')",
         "El número de documento%1 ya está en uso: lo tiene otra factura.", "FV1007"},
        {"número de nota", "INSERT INTO NotasDebito (IdEmpresa, IdResolucion, Numeración) VALUES (1, 5, 'ND0100000040')",
         "El número de documento%1 ya está en uso: lo tiene otra nota.", "ND0100000040"},
        {"cuenta de la mesa",
         "INSERT INTO Facturas (IdMesa, IdEmpresa, CódigoFactura, SwRegistrar, IdEstado) VALUES (11, 1, '*', 0, 1)",
         "La mesa%1 ya tiene una cuenta abierta.", "11"},
        {"usuario",
         "INSERT INTO Usuarios (IdUsuario, Login) SELECT COALESCE(MAX(IdUsuario), 0) + 1, 'cajera2' FROM Usuarios", "El usuario%1 ya existe.", "cajera2"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString sql = QString::fromUtf8(k.sql);
        c_->Ejecutar(sql);
        try {
            plataforma::EnTransacción(*otra, [&] { otra->Ejecutar(sql); });
            ADD_FAILURE() << "no se rechazó";
        } catch (const ErrorValorRepetido& e) {
            const QString valor = pg ? QString::fromUtf8(k.valor) : QString();
            EXPECT_EQ(e.Mensaje(), QString::fromUtf8(k.texto).arg(valor.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(valor)));
            EXPECT_EQ(e.ValorTomado(), valor);
            EXPECT_EQ(e.Categoría(), plataforma::CategoríaError::SentenciaRechazada);
        }
        // The other workstation goes on working after the refusal.
        EXPECT_EQ(otra->NivelTransacción(), 0);
        EXPECT_NO_THROW(otra->Consultar(QStringLiteral("SELECT count(*) FROM Productos")));
    }
    // Only one of each was written.
    EXPECT_EQ(Contar(QStringLiteral("Productos"), QStringLiteral("CódigoProducto = 'P-77'")), 1);
    EXPECT_EQ(Contar(QStringLiteral("Facturas"), QStringLiteral("IdMesa = 11")), 1);
}

// Every unique index the schema writes (the tables' own and the scripted ones)
// is said in a user's words, not by its table and columns.
TEST_P(ValoresÚnicos, CadaÍndiceÚnicoTienePalabras) {
    std::vector<std::pair<QString, QStringList>> índices;
    const basedatos::Esquema& e = basedatos::EsquemaEmpresa();
    for (const basedatos::Tabla& t : e.tablas)
        for (const basedatos::Índice& i : t.índices)
            if (i.único) índices.emplace_back(t.nombre, i.columnas);
    static const QRegularExpression guion(
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \\S+ ON (\\w+) \\(([^)]*)\\)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    for (const QString& g : e.guionesSQLite)
        for (auto m = guion.globalMatch(g); m.hasNext();) {
            const QRegularExpressionMatch x = m.next();
            QStringList columnas;
            for (const QString& col : x.captured(2).split(u',')) columnas << col.trimmed();
            índices.emplace_back(x.captured(1), columnas);
        }
    EXPECT_GT(índices.size(), 15u);
    for (const auto& [tabla, columnas] : índices) {
        const ErrorValorRepetido e(tabla, columnas, {});
        EXPECT_FALSE(e.Mensaje().startsWith(QStringLiteral("Ya existe otro registro")))
            << tabla.toStdString() << " (" << columnas.join(QStringLiteral(", ")).toStdString() << ")";
    }
}

DOCUMENTOS_EN_AMBOS_MOTORES(ValoresÚnicos);

}  // namespace
