#include "vendora/produccion/sub_producto_convertir.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <stdexcept>

using plataforma::Decimal;

namespace vendora::produccion {

namespace {
plataforma::Conexión& C() { return *comun::ConexiónCompartida(); }
long long Usuario() { return comun::VariablesVendora().IdUsuario.toLongLong(); }
Decimal Número(const QString& t) { return Decimal::Leer(t.trimmed()).value_or(Decimal()); }
void Avisar(const std::exception& e) { plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico); }
}  // namespace

QString CrearConversión() {
    return C().InsertarDevolviendoId(
                   QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdEmpleado, SwConvertir, IdUsuario) VALUES (?, 1, ?)"),
                   {Usuario(), Usuario()}, QStringLiteral("IdSalida"))
        .Texto();
}

void RegenerarConversión(const QString& salida, long long producto, int tipo, Decimal q, Decimal p) {
    plataforma::EnTransacción(C(), [&] {
        C().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasEntradas WHERE IdMovimientoSalida = ?"), {salida.toLongLong()});
        plataforma::Registros r = C().Consultar(
            QStringLiteral("SELECT IdProducto, Cantidad, Porcentaje, PorcentajePrecio FROM ProductoDetalle "
                           "WHERE Tipo = 0 AND IdProductoDetalle = ? ORDER BY Id"),
            {producto});
        for (; !r.Fin(); r.MoverSiguiente()) {
            const Decimal d = tipo == 0 ? r.Campo(1).Decimal() : r.Campo(2).Decimal();
            const Decimal cantidad = q * d;
            if (p > Decimal()) {
                if (cantidad == Decimal()) throw std::runtime_error("La cantidad de un producto resultante es cero");
                const Decimal precio = p * r.Campo(3).Decimal() / cantidad;
                C().Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdMovimientoSalida, Cantidad, IdProducto, "
                                            "PrecioUnidad, PrecioCompra) VALUES (?, ?, ?, ?, ?)"),
                             {salida.toLongLong(), cantidad, r.Campo(0).Entero(), precio, precio});
            } else {
                C().Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdMovimientoSalida, Cantidad, IdProducto) "
                                            "VALUES (?, ?, ?)"),
                             {salida.toLongLong(), cantidad, r.Campo(0).Entero()});
            }
        }
    });
}

SubProductoConvertir::SubProductoConvertir(const QString& salida, bool nueva, QWidget* padre)
    : QDialog(padre), salida_(salida), resultado_(salida), nueva_(nueva) {
    setWindowTitle(QStringLiteral("Conversión de productos"));
    auto* raíz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    const char* const botones[4] = {"Salir", "Grabar", "Nuevo detalle", "Borrar detalle"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(botones[i]));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { Operación(i); });
        barra->addWidget(b);
    }
    barra->addStretch();
    raíz->addLayout(barra);
    auto* cabecera = new QGridLayout;
    nombre_ = new QComboBox;
    código_ = new QComboBox;
    nombre_->setObjectName(QStringLiteral("Txt1"));
    código_->setObjectName(QStringLiteral("Txt0"));
    nombre_->addItem(QString(), 0);
    código_->addItem(QString(), 0);
    plataforma::Registros r =
        C().Consultar(QStringLiteral("SELECT IdProducto, NombreProducto, CódigoProducto FROM Productos ORDER BY NombreProducto"));
    for (; !r.Fin(); r.MoverSiguiente()) {
        nombre_->addItem(r.Campo(1).Texto(), r.Campo(0).Entero());
        código_->addItem(r.Campo(2).Texto(), r.Campo(0).Entero());
    }
    cantidad_ = new QLineEdit;
    cantidad_->setObjectName(QStringLiteral("Txt2"));
    precio_ = new QLineEdit;
    precio_->setObjectName(QStringLiteral("Txt3"));
    precio_->setAlignment(Qt::AlignRight);
    cantidad_->setAlignment(Qt::AlignRight);
    cabecera->addWidget(new QLabel(QStringLiteral("Producto de salida")), 0, 0);
    cabecera->addWidget(nombre_, 0, 1, 1, 3);
    cabecera->addWidget(new QLabel(QStringLiteral("Código del producto")), 1, 0);
    cabecera->addWidget(código_, 1, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Cantidad")), 2, 0);
    cabecera->addWidget(cantidad_, 2, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Precio unidad")), 2, 2);
    cabecera->addWidget(precio_, 2, 3);
    cabecera->setColumnStretch(1, 1);
    cabecera->setColumnStretch(3, 1);
    raíz->addLayout(cabecera);
    ms_ = new QTableWidget(0, 4);
    ms_->setHorizontalHeaderLabels({QStringLiteral("Descripción"), QStringLiteral("Cant"), QStringLiteral("Precio Unidad"),
                                    QStringLiteral("Total")});
    ms_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ms_->setColumnWidth(1, 80);
    ms_->setColumnWidth(2, 120);
    ms_->setColumnWidth(3, 120);
    ms_->verticalHeader()->hide();
    raíz->addWidget(ms_);
    // Each row's Total follows its price and quantity.
    connect(ms_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* celda) {
        if (cargando_ || (celda->column() != 1 && celda->column() != 2)) return;
        const int f = celda->row();
        cargando_ = true;
        ms_->item(f, 3)->setText((Número(ms_->item(f, 1)->text()) * Número(ms_->item(f, 2)->text())).Texto());
        cargando_ = false;
    });
    resize(720, 420);

    plataforma::Registros s = C().Consultar(
        QStringLiteral("SELECT s.IdProducto, s.Cantidad, s.PrecioUnidad, COALESCE(p.TipoConversión, 0) FROM ProductosOtrasSalidas s "
                       "LEFT JOIN Productos p ON p.IdProducto = s.IdProducto WHERE s.IdSalida = ?"),
        {salida_.toLongLong()});
    if (!s.Fin()) {
        nombre_->setCurrentIndex(std::max(0, nombre_->findData(s.Campo(0).Entero())));
        código_->setCurrentIndex(std::max(0, código_->findData(s.Campo(0).Entero())));
        cantidad_->setText(s.Campo(1).Decimal().Texto());
        precio_->setText(s.Campo(2).Decimal().Texto());
        tipo_ = static_cast<int>(s.Campo(3).Entero());
    }
    connect(nombre_, &QComboBox::activated, this, [this] { ElegirProducto(nombre_->currentData().toLongLong()); });
    connect(código_, &QComboBox::activated, this, [this] { ElegirProducto(código_->currentData().toLongLong()); });
    connect(precio_, &QLineEdit::editingFinished, this, [this] {
        if (precio_->isModified()) {
            precio_->setModified(false);
            CambioPrecio();
        }
    });
    CargarGrilla();
}

void SubProductoConvertir::ElegirProducto(long long producto) {
    nombre_->setCurrentIndex(std::max(0, nombre_->findData(producto)));
    código_->setCurrentIndex(std::max(0, código_->findData(producto)));
    plataforma::Registros r = C().Consultar(
        QStringLiteral("SELECT COALESCE(TipoConversión, 0), COALESCE(PrecioCosto, 0) FROM Productos WHERE IdProducto = ?"),
        {producto});
    tipo_ = r.Fin() ? 0 : static_cast<int>(r.Campo(0).Entero());
    precio_->setText(r.Fin() ? QString() : r.Campo(1).Decimal().Texto());
    Regenerar();
}

void SubProductoConvertir::CambioPrecio() { Regenerar(); }

void SubProductoConvertir::Regenerar() {
    try {
        const std::optional<Decimal> q = Decimal::Leer(cantidad_->text().trimmed());
        if (!q) throw std::runtime_error("Ingrese la cantidad");
        RegenerarConversión(salida_, código_->currentData().toLongLong(), tipo_, *q, Número(precio_->text()));
    } catch (const std::exception& e) {
        Avisar(e);
    }
    CargarGrilla();
}

void SubProductoConvertir::CargarGrilla() {
    cargando_ = true;
    ms_->setRowCount(0);
    plataforma::Registros r = C().Consultar(
        QStringLiteral("SELECT e.IdEntrada, COALESCE(p.NombreProducto, ''), e.Cantidad, e.PrecioUnidad, e.IdProducto FROM ProductosOtrasEntradas e "
                       "LEFT JOIN Productos p ON p.IdProducto = e.IdProducto WHERE e.IdMovimientoSalida = ? ORDER BY e.IdEntrada"),
        {salida_.toLongLong()});
    for (; !r.Fin(); r.MoverSiguiente()) {
        const int f = ms_->rowCount();
        ms_->insertRow(f);
        const long long línea = r.Campo(0).Entero();
        auto* cero = new QTableWidgetItem;
        cero->setData(Qt::UserRole, línea);
        cero->setFlags(cero->flags() & ~Qt::ItemIsEditable);
        ms_->setItem(f, 0, cero);
        // The line's product, chosen from the list.
        auto* combo = new QComboBox;
        for (int i = 0; i < nombre_->count(); ++i) combo->addItem(nombre_->itemText(i), nombre_->itemData(i));
        combo->setCurrentIndex(std::max(0, combo->findData(r.Campo(4).Entero())));
        connect(combo, &QComboBox::currentIndexChanged, this, [combo, línea] {
            try {
                C().Ejecutar(QStringLiteral("UPDATE ProductosOtrasEntradas SET IdProducto = ? WHERE IdEntrada = ?"),
                             {combo->currentData().toLongLong(), línea});
            } catch (const std::exception& e) {
                Avisar(e);
            }
        });
        ms_->setCellWidget(f, 0, combo);
        const Decimal q = r.Campo(2).Decimal(), p = r.Campo(3).Decimal();
        const QString textos[3] = {q.Texto(), p.Texto(), (q * p).Texto()};
        for (int k = 1; k < 4; ++k) {
            auto* celda = new QTableWidgetItem(textos[k - 1]);
            celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (k == 3) celda->setFlags(celda->flags() & ~Qt::ItemIsEditable);
            ms_->setItem(f, k, celda);
        }
    }
    cargando_ = false;
}

void SubProductoConvertir::GrabarLíneas() {
    plataforma::EnTransacción(C(), [&] {
        for (int f = 0; f < ms_->rowCount(); ++f)
            C().Ejecutar(QStringLiteral("UPDATE ProductosOtrasEntradas SET Cantidad = ?, PrecioUnidad = ? WHERE IdEntrada = ?"),
                         {Número(ms_->item(f, 1)->text()), Número(ms_->item(f, 2)->text()),
                          ms_->item(f, 0)->data(Qt::UserRole).toLongLong()});
    });
}

void SubProductoConvertir::Operación(int botón) {
    try {
        switch (botón) {
        case 0:
            if (nueva_) {
                plataforma::EnTransacción(C(), [&] {
                    C().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasEntradas WHERE IdMovimientoSalida = ?"),
                                 {salida_.toLongLong()});
                    C().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE IdSalida = ?"), {salida_.toLongLong()});
                });
            }
            resultado_ = QStringLiteral("0");
            reject();
            return;
        case 1:
            plataforma::EnTransacción(C(), [&] {
                C().Ejecutar(QStringLiteral("UPDATE ProductosOtrasSalidas SET IdProducto = ?, Cantidad = ?, PrecioUnidad = ? "
                                            "WHERE IdSalida = ?"),
                             {código_->currentData().toLongLong(), Número(cantidad_->text()), Número(precio_->text()),
                              salida_.toLongLong()});
                GrabarLíneas();
            });
            accept();
            return;
        case 2:
            GrabarLíneas();
            C().Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdMovimientoSalida, IdEmpleado, IdUsuario) "
                                        "VALUES (?, ?, ?)"),
                         {salida_.toLongLong(), Usuario(), Usuario()});
            CargarGrilla();
            ms_->setCurrentCell(ms_->rowCount() - 1, 1);
            return;
        case 3: {
            if (ms_->currentRow() < 0) return;
            if (plataforma::MsgBox(QStringLiteral("Esta seguro que desea borrar el registro"), plataforma::SíNo,
                                   QStringLiteral("Borrar")) != plataforma::Sí)
                return;
            const long long línea = ms_->item(ms_->currentRow(), 0)->data(Qt::UserRole).toLongLong();
            GrabarLíneas();
            C().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasEntradas WHERE IdEntrada = ?"), {línea});
            CargarGrilla();
            return;
        }
        default:
            return;
        }
    } catch (const std::exception& e) {
        Avisar(e);
    }
}

QString SubProductoConvertir::Nuevo() {
    SubProductoConvertir d(CrearConversión(), true);
    baseria::MostrarModal(d);
    return d.Resultado();
}

QString SubProductoConvertir::Modificar(const QString& idRegistroAux) {
    SubProductoConvertir d(idRegistroAux, false);
    baseria::MostrarModal(d);
    return d.Resultado();
}

void RegistrarAbridoresConversión() {
    baseria::RegistrarAbridor(QStringLiteral("SubProductoConvertir"), [](const QStringList& a) {
        if (a.value(0) == QStringLiteral("Modificar")) return SubProductoConvertir::Modificar(a.value(1));
        return SubProductoConvertir::Nuevo();
    });
}

}  // namespace vendora::produccion
