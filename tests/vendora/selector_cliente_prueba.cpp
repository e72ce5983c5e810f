// The customer chooser picked through its lists as a cashier does, on both
// engines: the answer is the customer's id, so a new sale is made for the
// customer chosen and a change of customer reaches the sale's box.
#include "ventas_soporte.h"

#include "soporte/imagenes_prueba.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/textbox/textbox.h"
#include "vendora/dialogos/fichas_clientes.h"
#include "vendora/ventas/venta_tecnologia.h"

using namespace pruebas_ventas;

namespace {

class SelectorCliente : public BaseVentas {
protected:
    // A customer's row as the chooser's list box answers it: the fields the box
    // lists, joined by "|".
    QString FilaDeLista(const telarin::TextBox& caja, long long id) {
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT %1 FROM %2 WHERE IdCliente = ?").arg(caja.ListField(), caja.RowSource()), {id});
        QStringList campos;
        for (int i = 0; !r.Fin() && i < r.CantidadCampos(); ++i) campos << r.Campo(i).TextoInvariante();
        return campos.join(u'|');
    }
    QString Documento(long long id) {
        plataforma::Registros r = c_->Consultar("SELECT DocNúmero FROM Contactos WHERE IdContacto = ?", {id});
        return r.Fin() ? QString() : r.Campo(0).Texto();
    }
};

TEST_P(SelectorCliente, LaEleccionEnLasListasEsElIdDelCliente) {
    vendora::SubClienteDocumento d;
    d.Iniciar(QStringLiteral("3"));
    telarin::EmergentesDePrueba listas;
    // By name, then by document number: each box's list row names the customer
    // chosen, and the other box follows.
    struct Caso {
        int caja;
        long long cliente;
    } casos[] = {{0, 69}, {1, 2}, {0, 3}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.cliente);
        const QString fila = FilaDeLista(*d.Txt[std::size_t(caso.caja)], caso.cliente);
        ASSERT_TRUE(fila.contains(u'|')) << fila.toStdString();
        listas->respuestas.push_back(fila);
        d.Txt[std::size_t(caso.caja)]->AbrirLista(QString());
        EXPECT_EQ(d.Elección(), QString::number(caso.cliente));
        EXPECT_EQ(d.Txt[1]->CampoTexto()->Texto(), Documento(caso.cliente));
    }
    EXPECT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("selector_cliente_lista.png")));
}

TEST_P(SelectorCliente, LaVentaNuevaYElCambioDeClienteTomanElElegido) {
    baseria::AbridorTemporal tipo(QStringLiteral("SubTipoDocumento"), [](const QStringList&) { return QStringLiteral("1"); });
    baseria::AbridorTemporal selector(QStringLiteral("SubClienteDocumento"), [](const QStringList& a) {
        return vendora::SubClienteDocumento::Nuevo(a.value(0));
    });
    telarin::EmergentesDePrueba listas;
    long long elegir = 0;
    QStringList iniciales;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* s = dynamic_cast<vendora::SubClienteDocumento*>(&d);
        if (!s) return d.reject();
        iniciales << s->Elección();
        listas->respuestas.push_back(FilaDeLista(*s->Txt[0], elegir));
        s->Txt[0]->AbrirLista(QString());
        s->Tecla(Qt::Key_F10);
    });

    vendora::ventas::P_Venta_Tecnología t;
    t.AbrirPunto(false);
    elegir = 69;
    t.Nuevo();
    const long long id = t.IdDocumento().toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Número("SELECT IdCliente FROM Facturas WHERE IdFactura = ?", {id}), 69);
    EXPECT_EQ(t.Txt(3)->Text().Texto(), "69");

    // Another customer chosen on the open sale lands in its customer box.
    elegir = 2;
    t.DobleClickCaja(3);
    EXPECT_EQ(t.Txt(3)->Text().Texto(), "2");
    EXPECT_EQ(iniciales, (QStringList{"3", "69"}));
    c_->Ejecutar("UPDATE Facturas SET SwRegistrar = 1 WHERE IdFactura = ?", {id});
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Motores, SelectorCliente);
