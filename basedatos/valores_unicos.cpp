/*
 * Gives the platform layer the sentence to show for each pair of table and column listed here. The
 * list is static text, and nothing else is kept: one pass hands its rows over, so a new unique
 * column gets its wording by adding a row. The sentences are in Spanish because they are meant for
 * the user of the program.
 */
#include "basedatos/valores_unicos.h"

#include "plataforma/conexion.h"

namespace basedatos {

void RegistrarValoresÚnicos() {
    // Table and column together pick the sentence. The table alone would not do: Facturas has one
    // row for its document number and another for the table with an open account.
    struct Nombre {
        const char* tabla;
        const char* columna;
        const char* texto;  // %1: the value taken, when the engine says it
    };
    // %1 stands right against the word before it, so the text put there has to bring its own
    // leading space. With " 15" the first row reads "El código de producto 15 ya está en uso", and
    // with nothing in its place the sentence still reads well.
    static const Nombre kNombres[] = {
        {"Productos", "CódigoProducto", "El código de producto%1 ya está en uso: lo tiene otro producto."},
        {"Facturas", "CódigoFactura", "El número de documento%1 ya está en uso: lo tiene otra factura."},
        {"Facturas", "IdMesa", "La mesa%1 ya tiene una cuenta abierta."},
        {"Compras", "Numeración", "El número de documento%1 ya está en uso: lo tiene otra compra."},
        {"Compras", "CódigoCompra", "El código de compra%1 ya está en uso: lo tiene otra compra."},
        {"NotasCrédito", "Numeración", "El número de documento%1 ya está en uso: lo tiene otra nota."},
        {"NotasDebito", "Numeración", "El número de documento%1 ya está en uso: lo tiene otra nota."},
        {"Egresos", "CódigoPago", "El número de documento%1 ya está en uso: lo tiene otro comprobante de egreso."},
        {"RecibosCaja", "CódigoPago", "El número de documento%1 ya está en uso: lo tiene otro recibo de caja."},
        {"Cotizaciones", "Numeración", "El número de documento%1 ya está en uso: lo tiene otra cotización."},
        {"Pedidos", "Numeración", "El número de documento%1 ya está en uso: lo tiene otro pedido."},
        {"Despachos", "Numeración", "El número de documento%1 ya está en uso: lo tiene otro despacho."},
        {"NumeraciónDocumentos", "Numeración", "El número de documento%1 ya fue emitido."},
        {"ConsecutivosDocumentos", "Periodo", "El consecutivo del periodo%1 ya existe para ese documento."},
        {"PUC", "Id", "La cuenta%1 ya existe en el plan de cuentas."},
        {"ConfCuentasContables", "IdCuenta", "La cuenta%1 ya está configurada para ese concepto."},
        {"Usuarios", "Login", "El usuario%1 ya existe."},
        {"HabitacionesIngresos", "IdHabitacion", "La habitación%1 ya tiene un ingreso abierto."},
        {"Servicios", "IdFactura", "La cuenta%1 ya tiene un servicio."},
        {"PuntoVentaListaCocina", "Número", "La línea%1 ya está en la cola de cocina."},
        {"MatrixColores", "IdColor", "El color%1 ya existe."},
        {"Conf_ImagenesTablas", "TablaDatos", "La tabla de imágenes%1 ya existe."},
        {"ContactoComplemento", "IdContacto", "La ficha del contacto%1 ya existe."},
        {"UsuariosPermisos", "IdFormulario", "El permiso del usuario sobre el formulario%1 ya existe."},
        {"MarcasEdicion", "IdDocumento", "El documento%1 ya lo está editando otra estación."},
        {"DiarioEdicion", "Clave", "La fila%1 ya está anotada en la edición del documento."},
        {"EdicionesGrabadas", "IdDocumento", "Lo grabado del documento%1 ya está apartado por su edición."},
    };
    // The names and sentences hold accented letters in UTF-8, so they are converted as such; read
    // as Latin-1, NumeraciónDocumentos would become another name.
    for (const Nombre& n : kNombres)
        plataforma::NombrarValorÚnico(QString::fromUtf8(n.tabla), QString::fromUtf8(n.columna), QString::fromUtf8(n.texto));
}

}  // namespace basedatos
