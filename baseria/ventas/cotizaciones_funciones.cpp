#include "baseria/ventas/cotizaciones_funciones.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/compras/compras_funciones.h"
#include "baseria/contactos/clientes_contactos.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/propiedades.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"

#include <optional>

namespace baseria::ventas {

using plataforma::Decimal;

bool PreciosConIva() { return comun::VariablesBaseria().SWIvaIncluido.trimmed() == QLatin1String("1"); }

Decimal PrecioLíneaCotización(Decimal precioVenta, Decimal iva) {
    Decimal precio = compras::RedondearPar(precioVenta);
    if (PreciosConIva()) precio = precio / (Decimal(1) + iva);
    return precio;
}

namespace {
long long ClienteDe(const std::optional<QString>& r) {
    if (!r) {
        plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información);
        return 0;
    }
    const std::optional<long long> id = IdContactoVálido(r->trimmed());
    // The contact becomes a customer, so that the customer lists show it.
    if (!id || !ValidarCliente(QString::number(*id))) return 0;
    return *id;
}
}  // namespace

long long NuevoClienteCotización() {
    return ClienteDe(AbrirPorNombre(QStringLiteral("SubEmpleado"), {QStringLiteral("Nuevo"), QStringLiteral("2")}));
}


long long NuevoClienteContacto() {
    bool electrónica = false;
    try {
        plataforma::Registros r =
            comun::ConexiónCompartida()->Consultar(QStringLiteral("SELECT SwFacturarElectronica FROM OpcionesIniciales WHERE Id = 0"));
        electrónica = !r.Fin() && r.Campo(0).Entero() != 0;
    } catch (const plataforma::ErrorBaseDatos&) {
    }
    return ClienteDe(AbrirPorNombre(electrónica ? QStringLiteral("SubContactoElectronico") : QStringLiteral("SubContacto"),
                                    {QStringLiteral("Nuevo")}));
}

telarin::BarrT* BarraCotización(QWidget* padre, const QString& título, const QString& botones,
                                const std::vector<IconoBarra>& iconos) {
    auto* b = new telarin::BarrT(padre);
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Título"), título);
    p.Escribir(QStringLiteral("CantidadBotones"), int(iconos.size()));
    p.Escribir(QStringLiteral("PropiedadesBotones"), botones);
    for (std::size_t i = 0; i < iconos.size(); ++i)
        p.Escribir(QStringLiteral("BotonIcon") + QString::number(i), ImagenIconoBarra(iconos[i]));
    b->LeerPropiedades(p);
    return b;
}

bool CrearDetalleFactura_de_Cotizacion(const QString& idCotización, const QString& descuento, const QString& idFactura) {
    bool okCotización = false, okFactura = false;
    const long long cotización = idCotización.trimmed().toLongLong(&okCotización);
    const long long factura = idFactura.trimmed().toLongLong(&okFactura);
    const QString textoDescuento = comun::ConvertirPunto(descuento.trimmed());
    const std::optional<Decimal> d = textoDescuento.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::Leer(textoDescuento);
    if (!okCotización || !okFactura || !d) {
        plataforma::MsgBox(QStringLiteral("La cotización '%1', la factura '%2' o el descuento '%3' no es un número válido.")
                               .arg(idCotización, idFactura, descuento),
                           plataforma::Crítico);
        return false;
    }
    auto c = comun::ConexiónCompartida();
    try {
        plataforma::EnTransacción(*c, [&] {
            c->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, PrecioUnidad, Cantidad, Nota, Descuento) "
                                       "SELECT ?, IdProducto, PrecioUnidad, Cantidad, Nota, ? FROM CotizacionesDetalles "
                                       "WHERE IdCotización = ? ORDER BY Número"),
                        {factura, *d, cotización});
            c->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, PrecioUnidad, Cantidad, Nota) "
                                       "SELECT ?, IdProducto, PrecioUnidad, Cantidad, Nota FROM CotizacionesDetallesOtros "
                                       "WHERE IdCotización = ? ORDER BY Número"),
                        {factura, cotización});
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico);
        return false;
    }
    return true;
}

}  // namespace baseria::ventas
