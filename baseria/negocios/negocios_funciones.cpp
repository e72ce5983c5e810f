#include "baseria/negocios/negocios_funciones.h"

#include "baseria/formularios/sub_formulario.h"
#include "comun/conexion_compartida.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>

namespace baseria::negocios {

using plataforma::Valor;

telarin::TextBox* CajaMostrada(QWidget* padre, const QString& rótulo, double x, double y, double ancho, short formato) {
    auto* l = new QLabel(rótulo, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    UbicarTwips(l, x, y, ancho, 240);
    auto* t = new telarin::TextBox(padre);
    t->setFormatoTexto(formato);
    if (formato != 26) t->setAlignment(telarin::TextBox::Derecho);
    t->setLocked(true);
    UbicarTwips(t, x, y + 240, ancho, 330);
    return t;
}

QLabel* TítuloBloque(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 10, true));
    UbicarTwips(l, x, y, ancho, 280);
    return l;
}

void FiltrarCotizaciones(telarin::TextBox* cotización, const Valor& cliente) {
    const long long id = IdDe(cliente);
    if (id <= 0) return;
    // The id is a number written by us, never typed text.
    cotización->setFiltroCombo(QStringLiteral("IdCliente = %1").arg(id));
}

std::optional<std::pair<plataforma::Decimal, plataforma::Decimal>> MostrarCotización(
    const QString& consulta, long long id, const std::vector<telarin::TextBox*>& cajas) {
    if (id <= 0) return std::nullopt;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(consulta, {id});
        if (r.Fin()) return std::nullopt;
        for (std::size_t i = 0; i < cajas.size() && i < 3; ++i) cajas[i]->LlenarDatos(r.Campo(int(i)), 0);
        return std::pair{r.Campo(1).Decimal(), r.Campo(2).Decimal()};
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico);
        return std::nullopt;
    }
}

std::optional<FacturaNegocio> MostrarFactura(long long idFactura, const std::vector<telarin::TextBox*>& cajas) {
    if (idFactura <= 0) return std::nullopt;
    FacturaNegocio f;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT c.FechaFactura, c.NetoFactura, c.Pagado, f.AplicarIva FROM FacturasConsulta c "
                           "JOIN Facturas f ON f.IdFactura = c.IdFactura WHERE c.IdFactura = ?"),
            {idFactura});
        if (r.Fin()) return std::nullopt;
        f = {r.Campo(0).EsNulo() ? QDate() : r.Campo(0).Fecha(), r.Campo(1).Decimal(), r.Campo(2).Decimal(),
             r.Campo(3).Entero() == 1};
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico);
        return std::nullopt;
    }
    if (cajas.size() >= 3) {
        cajas[0]->LlenarDatos(f.fecha.isValid() ? Valor(f.fecha) : Valor(), 0);
        cajas[1]->LlenarDatos(Valor(f.neto), 0);
        cajas[2]->LlenarDatos(Valor(f.pagado), 0);
    }
    return f;
}

long long IdDe(const Valor& valor) {
    bool ok = false;
    const long long id = valor.TextoInvariante().section(u'|', 0, 0).trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

}  // namespace baseria::negocios
