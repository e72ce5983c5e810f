#pragma once
// A connection that passes every statement to a real one, except those a test
// picks, which fail as a database error would: a read that breaks while the
// writes still work, or the other way round.
#include "plataforma/conexion.h"

#include <QString>
#include <functional>
#include <memory>

namespace pruebas {

class ConexiónQueFalla : public plataforma::Conexión {
public:
    using Regla = std::function<bool(const QString& sql)>;
    ConexiónQueFalla(std::shared_ptr<plataforma::Conexión> c, Regla falla) : c_(std::move(c)), falla_(std::move(falla)) {}
    plataforma::Motor motor() const override { return c_->motor(); }
    bool Abierta() const override { return c_->Abierta(); }
    QString NombreBaseDatos() const override { return c_->NombreBaseDatos(); }
    void EjecutarGuion(const QString& g) override { c_->EjecutarGuion(g); }

    // Statements of this kind on this table fail: "SELECT" reads, "UPDATE" writes.
    static Regla Sobre(const char* verbo, const QString& tabla) {
        const QString v = QString::fromUtf8(verbo);
        return [v, tabla](const QString& sql) {
            const QString s = sql.simplified();
            if (!s.startsWith(v, Qt::CaseInsensitive)) return false;
            return v.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0
                       ? s.contains(QStringLiteral("FROM ") + tabla + QStringLiteral(" WHERE"), Qt::CaseInsensitive)
                       : s.startsWith(v + u' ' + tabla + u' ', Qt::CaseInsensitive);
        };
    }

protected:
    plataforma::Registros ConsultarMotor(const QString& sql, const plataforma::Valores& v) override {
        Revisar(sql);
        return c_->Consultar(sql, v);
    }
    plataforma::Registros ConsultarMotorSóloLectura(const QString& sql, const plataforma::Valores& v) override {
        Revisar(sql);
        return c_->ConsultarSóloLectura(sql, v);
    }
    long long EjecutarMotor(const QString& sql, const plataforma::Valores& v) override {
        Revisar(sql);
        return c_->Ejecutar(sql, v);
    }

private:
    void Revisar(const QString& sql) const {
        if (falla_(sql))
            throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, QStringLiteral("disco dañado"));
    }
    std::shared_ptr<plataforma::Conexión> c_;
    Regla falla_;
};

}  // namespace pruebas
