#include "vendora/produccion/sub_dosificacion.h"

#include "vendora/produccion/sub_producto_convertir.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using plataforma::Decimal;
using plataforma::Valor;

namespace vendora::produccion {

namespace {

plataforma::Conexión& C() { return *comun::ConexiónCompartida(); }
long long Usuario() { return comun::VariablesVendora().IdUsuario.toLongLong(); }

Decimal Número(const QString& t) { return Decimal::Leer(t.trimmed()).value_or(Decimal()); }

// Material lines of the template for N units made, inserted in the open transaction.
void InsertarMateriales(const QString& corrida, const QString& plantilla, Decimal n) {
    plataforma::Registros r = C().Consultar(
        QStringLiteral("SELECT IdProducto, PorcentajeUnidad, PrecioCosto FROM PlantillaProduccionDetalleConsulta "
                       "WHERE IdEncabezado = ? ORDER BY Id"),
        {plantilla.toLongLong()});
    for (; !r.Fin(); r.MoverSiguiente()) {
        C().Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdCentroCostos, IdUsuario, IdEmpleado, IdProducto, "
                                    "Cantidad, PrecioUnidad) VALUES (?, ?, ?, ?, ?, ?)"),
                     {corrida, Usuario(), Usuario(), r.Campo(0).Entero(), r.Campo(1).Decimal() * n, r.Campo(2).Decimal()});
    }
}

}  // namespace

QString CrearCorrida() {
    const Valor id = C().InsertarDevolviendoId(
        QStringLiteral("INSERT INTO ConvertirMateriaPrima (IdUsuario, IdAsesor) VALUES (?, ?)"), {Usuario(), Usuario()},
        QStringLiteral("Id"));
    return id.Texto();
}

bool LlenarDesdePlantilla(const QString& corrida, const QString& plantilla, Decimal cantidad) {
    if (cantidad <= Decimal()) return false;
    return plataforma::EnTransacción(C(), [&] {
        plataforma::Registros t = C().Consultar(
            QStringLiteral("SELECT Unidades_Producidos FROM ProduccionPlantillasConsulta WHERE Id = ?"),
            {plantilla.toLongLong()});
        // An unknown template counts as -1 units per batch.
        const Decimal unidades = t.Fin() ? Decimal::DesdeUnidades(-Decimal::Factor) : t.Campo(0).Decimal();
        const Decimal n = unidades * cantidad;
        C().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE IdCentroCostos = ?"), {corrida});
        C().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasEntradas WHERE IdCentroCostos = ?"), {corrida});
        InsertarMateriales(corrida, plantilla, n);
        plataforma::Registros p = C().Consultar(
            QStringLiteral("SELECT d.IdProducto, COALESCE(p.PrecioCosto, 0) FROM ProduccionPlantillaDetalle d "
                           "LEFT JOIN Productos p ON p.IdProducto = d.IdProducto "
                           "WHERE d.swIngreso = 1 AND d.IdEncabezado = ? ORDER BY d.Id"),
            {plantilla.toLongLong()});
        for (; !p.Fin(); p.MoverSiguiente()) {
            C().Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdCentroCostos, IdUsuario, IdEmpleado, "
                                        "IdProducto, Cantidad, PrecioUnidad) VALUES (?, ?, ?, ?, ?, ?)"),
                         {corrida, Usuario(), Usuario(), p.Campo(0).Entero(), n, p.Campo(1).Decimal()});
        }
        C().Ejecutar(QStringLiteral("UPDATE ConvertirMateriaPrima SET Cantidad = ? WHERE Id = ?"),
                     {cantidad, corrida.toLongLong()});
        return true;
    });
}

void RecalcularMateriales(const QString& corrida, const QString& plantilla, Decimal cantidad) {
    plataforma::EnTransacción(C(), [&] {
        C().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE IdCentroCostos = ?"), {corrida});
        InsertarMateriales(corrida, plantilla, cantidad);
    });
}

void ActualizarPreciosCostoProducción(const QString& corrida) {
    plataforma::EnTransacción(C(), [&] {
        C().Ejecutar(QStringLiteral("UPDATE Productos SET PrecioCosto = (SELECT e.PrecioUnidad FROM ProductosOtrasEntradas e "
                                    "WHERE e.IdProducto = Productos.IdProducto AND e.IdCentroCostos = ? "
                                    "ORDER BY e.IdEntrada DESC LIMIT 1) "
                                    "WHERE IdProducto IN (SELECT IdProducto FROM ProductosOtrasEntradas WHERE IdCentroCostos = ?)"),
                     {corrida, corrida});
    });
}

void BorrarCorrida(const QString& corrida) {
    plataforma::EnTransacción(C(), [&] {
        C().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE IdCentroCostos = ?"), {corrida});
        C().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasEntradas WHERE IdCentroCostos = ?"), {corrida});
        C().Ejecutar(QStringLiteral("DELETE FROM ConvertirMateriaPrima WHERE Id = ?"), {corrida.toLongLong()});
    });
}

namespace {
const char* const kColumnasAnálisis[4] = {"Color", "Olor", "Sabor", "Textura"};
const char* const kColumnasPares[5] = {"CumpleColor", "CumpreOlor", "CumpleSabor", "CumpleTextura", "SwLiberar"};
// The lists of the header: warehouse, the person responsible and the four
// people of the final check; each must be chosen from its list.
const char* const kColumnasListas[6] = {"IdBodega", "IdAsesor", "IdResponsablePesaje", "IdResponsableEmpaque",
                                        "IdResponsableLiberado", "IdResponsableRevisado"};
const char* const kTítulosListas[6] = {"Bodega", "Responsable", "Responsable pesaje", "Responsable del empaque",
                                       "Librerado por:", "Revisado por:"};
const char* const kTítulosPares[5] = {"Cumple color", "Cumple olor", "Cumple sabor", "Cumple Textura",
                                      "¿Liberar el producto?"};

QTableWidget* Grilla(const QStringList& títulos) {
    auto* g = new QTableWidget(0, títulos.size());
    g->setHorizontalHeaderLabels(títulos);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->setColumnWidth(1, 110);
    g->setColumnWidth(2, 140);
    g->setColumnWidth(3, 100);
    g->verticalHeader()->hide();
    return g;
}
}  // namespace

SubDosificacion::SubDosificacion(const QString& corrida, bool nueva, QWidget* padre)
    : QDialog(padre), corrida_(corrida), nueva_(nueva) {
    setWindowTitle(QStringLiteral("Dosificación"));
    auto* raíz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    const char* const botones[4] = {"Salir", "Grabar", "Nuevo detalle", "Borrar detalle"};
    const char* const ayudas[4] = {"", "Grabar los cambios y salir", "Agregar detalle de la compra",
                                   "Borrar detalle de la compra"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(botones[i]));
        b->setToolTip(QString::fromUtf8(ayudas[i]));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { Operación(i); });
        barra->addWidget(b);
    }
    barra->addStretch();
    raíz->addLayout(barra);

    auto* cabecera = new QGridLayout;
    auto caja = [&](const QString& título, int fila, int col) {
        auto* e = new QLineEdit;
        cabecera->addWidget(new QLabel(título), fila, col * 2);
        cabecera->addWidget(e, fila, col * 2 + 1);
        return e;
    };
    fecha_ = caja(QStringLiteral("Fecha"), 0, 0);
    fecha_->setReadOnly(true);
    receta_ = caja(QStringLiteral("Receta"), 0, 1);
    lote_ = caja(QStringLiteral("Lote"), 1, 0);
    observación_ = caja(QStringLiteral("Descripción"), 1, 1);
    fecha_->setObjectName(QStringLiteral("Txt0"));
    receta_->setObjectName(QStringLiteral("Txt3"));
    lote_->setObjectName(QStringLiteral("Txt20"));
    observación_->setObjectName(QStringLiteral("Txt2"));
    for (int i = 0; i < 6; ++i) {
        listas_[i] = new QComboBox;
        listas_[i]->addItem(QString(), 0);
        plataforma::Registros r = C().Consultar(
            i == 0 ? QStringLiteral("SELECT Id, NombreSalon FROM PuntoVentaSalones WHERE SwBodega = 1 ORDER BY NombreSalon")
                   : QStringLiteral("SELECT IdEmpleado, NombreEmpleado FROM Empleados ORDER BY NombreEmpleado"));
        for (; !r.Fin(); r.MoverSiguiente()) listas_[i]->addItem(r.Campo(1).Texto(), r.Campo(0).Entero());
        listas_[i]->setObjectName(QString::fromUtf8(kColumnasListas[i]));
    }
    for (int i = 0; i < 2; ++i) {
        cabecera->addWidget(new QLabel(QString::fromUtf8(kTítulosListas[i])), 2, i * 2);
        cabecera->addWidget(listas_[i], 2, i * 2 + 1);
    }
    cantidad_ = new QLineEdit(this);
    cantidad_->setObjectName(QStringLiteral("Txt4"));
    cantidad_->hide();
    connect(receta_, &QLineEdit::editingFinished, this, [this] {
        if (receta_->isModified()) {
            receta_->setModified(false);
            ElegirPlantilla();
        }
    });
    raíz->addLayout(cabecera);

    materiales_ = Grilla({QStringLiteral("Materia prima procesada"), QStringLiteral("Lote"),
                          QStringLiteral("Fecha Vencimiento"), QStringLiteral("Cantidad")});
    productos_ = Grilla({QStringLiteral("Descripción"), QStringLiteral("Lote"), QStringLiteral("Fecha Vencimiento"),
                         QStringLiteral("Cantidad")});
    auto* gm = new QGroupBox(QStringLiteral("Materiales utilizados"));
    (new QVBoxLayout(gm))->addWidget(materiales_);
    auto* gp = new QGroupBox(QStringLiteral("Productos generados"));
    (new QVBoxLayout(gp))->addWidget(productos_);
    raíz->addWidget(gm);
    raíz->addWidget(gp);
    connect(productos_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* celda) {
        if (celda->column() == 3) CantidadProducto(celda->row());
    });
    materiales_->installEventFilter(this);
    productos_->installEventFilter(this);

    auto* análisis = new QGroupBox(QStringLiteral("Analisis final"));
    auto* ga = new QGridLayout(análisis);
    for (int i = 0; i < 4; ++i) {
        análisis_[i] = new QLineEdit;
        ga->addWidget(new QLabel(QString::fromUtf8(kColumnasAnálisis[i])), i, 0);
        ga->addWidget(análisis_[i], i, 1);
    }
    for (int i = 0; i < 5; ++i) {
        auto* grupo = new QButtonGroup(this);
        ga->addWidget(new QLabel(QString::fromUtf8(kTítulosPares[i])), i, 2);
        for (int k = 0; k < 2; ++k) {
            pares_[i][k] = new QRadioButton(k == 0 ? QStringLiteral("NO") : QStringLiteral("SI"));
            grupo->addButton(pares_[i][k], k);
            ga->addWidget(pares_[i][k], i, 3 + k);
        }
    }
    for (int i = 2; i < 6; ++i) {
        ga->addWidget(new QLabel(QString::fromUtf8(kTítulosListas[i])), 5 + (i - 2) / 2, ((i - 2) % 2) * 2);
        ga->addWidget(listas_[i], 5 + (i - 2) / 2, ((i - 2) % 2) * 2 + 1, 1, (i - 2) % 2 ? 3 : 1);
    }
    acción_ = new QLineEdit;
    acción_->setObjectName(QStringLiteral("Txt18"));
    ga->addWidget(new QLabel(QStringLiteral("Acción correctiva")), 7, 0);
    ga->addWidget(acción_, 7, 1, 1, 4);
    raíz->addWidget(análisis);
    resize(900, 720);
    Cargar();
}

void SubDosificacion::Cargar() {
    plataforma::Registros r = C().Consultar(
        QStringLiteral("SELECT Fecha, NombreGeneral, Lote, Observación, Cantidad, Color, Olor, Sabor, Textura, "
                       "CumpleColor, CumpreOlor, CumpleSabor, CumpleTextura, SwLiberar, AccionCorrectiva, IdBodega, IdAsesor, "
                       "IdResponsablePesaje, IdResponsableEmpaque, IdResponsableLiberado, IdResponsableRevisado "
                       "FROM ConvertirMateriaPrima WHERE Id = ?"),
        {corrida_.toLongLong()});
    if (!r.Fin()) {
        fecha_->setText(r.Campo(0).Texto().left(10));
        receta_->setText(r.Campo(1).Texto());
        lote_->setText(r.Campo(2).Texto());
        observación_->setText(r.Campo(3).Texto());
        cantidad_->setText(r.Campo(4).Decimal().Texto());
        for (int i = 0; i < 4; ++i) análisis_[i]->setText(r.Campo(5 + i).Texto());
        for (int i = 0; i < 5; ++i) pares_[i][r.Campo(9 + i).Entero() == 1 ? 1 : 0]->setChecked(true);
        acción_->setText(r.Campo(14).Texto());
        for (int i = 0; i < 6; ++i) {
            // A stored id outside today's list (an employee since removed) is kept, not cleared on save.
            const long long v = r.Campo(15 + i).Entero();
            if (v != 0 && listas_[i]->findData(v) < 0) listas_[i]->addItem(QString::number(v), v);
            listas_[i]->setCurrentIndex(std::max(0, listas_[i]->findData(v)));
        }
    }
    CargarGrillas();
}

// The active-grid marker follows the grid that last received the focus.
bool SubDosificacion::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == materiales_) activa_ = QStringLiteral("0");
        if (objeto == productos_) activa_ = QStringLiteral("1");
    }
    return QDialog::eventFilter(objeto, evento);
}

QTableWidget* SubDosificacion::GrillaDe(const QString& marcador) const {
    if (marcador == QStringLiteral("0")) return materiales_;
    if (marcador == QStringLiteral("1")) return productos_;
    return nullptr;
}

void SubDosificacion::CargarGrillas() {
    cargando_ = true;
    const auto llenar = [&](QTableWidget* g, const QString& tabla, const QString& clave, const QString& lista) {
        // The products a line may name: sale products or raw materials.
        QList<QPair<long long, QString>> opciones;
        plataforma::Registros o = C().Consultar(
            QStringLiteral("SELECT IdProducto, NombreProducto FROM Productos WHERE %1 = 1 ORDER BY NombreProducto").arg(lista));
        for (; !o.Fin(); o.MoverSiguiente()) opciones.append({o.Campo(0).Entero(), o.Campo(1).Texto()});
        plataforma::Registros r = C().Consultar(
            QStringLiteral("SELECT %2, IdProducto, Lote, FechaVencimiento, Cantidad FROM %1 WHERE IdCentroCostos = ? "
                           "ORDER BY %2")
                .arg(tabla, clave),
            {corrida_});
        g->setRowCount(0);
        for (; !r.Fin(); r.MoverSiguiente()) {
            const int f = g->rowCount();
            g->insertRow(f);
            const long long línea = r.Campo(0).Entero(), producto = r.Campo(1).Entero();
            auto* combo = new QComboBox;
            combo->addItem(QString(), 0);
            for (const auto& [id, nombre] : opciones) combo->addItem(nombre, id);
            combo->setCurrentIndex(std::max(0, combo->findData(producto)));
            connect(combo, &QComboBox::currentIndexChanged, this, [this, g, línea, combo] {
                ElegirProducto(g, línea, combo->currentData().toLongLong());
            });
            g->setCellWidget(f, 0, combo);
            auto* cero = new QTableWidgetItem;
            cero->setData(Qt::UserRole, línea);
            g->setItem(f, 0, cero);
            const QDate vence = r.Campo(3).EsNulo() ? QDate() : r.Campo(3).Fecha();
            const QString textos[3] = {r.Campo(2).Texto(), vence.isValid() ? vence.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                       r.Campo(4).Decimal().Texto()};
            for (int k = 1; k < 4; ++k) {
                auto* celda = new QTableWidgetItem(textos[k - 1]);
                celda->setTextAlignment(k == 3 ? (Qt::AlignRight | Qt::AlignVCenter)
                                               : k == 2 && g == productos_ ? Qt::AlignCenter
                                                                           : (Qt::AlignLeft | Qt::AlignVCenter));
                g->setItem(f, k, celda);
            }
        }
    };
    llenar(materiales_, QStringLiteral("ProductosOtrasSalidas"), QStringLiteral("IdSalida"), QStringLiteral("ListaInsumos"));
    llenar(productos_, QStringLiteral("ProductosOtrasEntradas"), QStringLiteral("IdEntrada"), QStringLiteral("ListaVentas"));
    cargando_ = false;
}

// A product chosen on a line: its cost goes with it (a material's current cost
// into PrecioCompra, a product made's cost into PrecioUnidad).
void SubDosificacion::ElegirProducto(QTableWidget* g, long long línea, long long producto) {
    try {
        const bool material = g == materiales_;
        C().Ejecutar(QStringLiteral("UPDATE %1 SET IdProducto = ?, %2 = COALESCE((SELECT PrecioCosto FROM Productos "
                                    "WHERE IdProducto = ?), 0) WHERE %3 = ?")
                         .arg(material ? QStringLiteral("ProductosOtrasSalidas") : QStringLiteral("ProductosOtrasEntradas"),
                              material ? QStringLiteral("PrecioCompra") : QStringLiteral("PrecioUnidad"),
                              material ? QStringLiteral("IdSalida") : QStringLiteral("IdEntrada")),
                     {producto, producto, línea});
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico);
    }
}

// A product line's quantity changed with a template set: the materials may follow.
void SubDosificacion::CantidadProducto(int fila) {
    if (cargando_) return;
    const Decimal plantilla = Número(receta_->text());
    if (plantilla <= Decimal()) return;
    QTableWidgetItem* celda = productos_->item(fila, 3);
    const std::optional<Decimal> q = celda ? Decimal::Leer(celda->text().trimmed()) : std::nullopt;
    if (!q) return;
    if (plataforma::MsgBox(QStringLiteral("Desea actualizar la cantidad de productos utilizados"), plataforma::SíNo) !=
        plataforma::Sí)
        return;
    try {
        GrabarLíneas();  // the reload below keeps the edits made so far
        RecalcularMateriales(corrida_, receta_->text().trimmed(), *q);
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico);
    }
    CargarGrillas();
}

// Writes the cells edited in the grids (lot, expiry, quantity) in one transaction.
void SubDosificacion::GrabarLíneas() {
    plataforma::EnTransacción(C(), [&] {
        for (QTableWidget* g : {materiales_, productos_}) {
            const bool material = g == materiales_;
            for (int f = 0; f < g->rowCount(); ++f) {
                const long long línea = g->item(f, 0)->data(Qt::UserRole).toLongLong();
                const QString fecha = g->item(f, 2)->text().trimmed();
                QDate vence = QDate::fromString(fecha, QStringLiteral("dd/MM/yyyy"));
                if (!vence.isValid()) vence = QDate::fromString(fecha, Qt::ISODate);
                const std::optional<Decimal> q = Decimal::Leer(g->item(f, 3)->text().trimmed());
                C().Ejecutar(QStringLiteral("UPDATE %1 SET Lote = ?, FechaVencimiento = ?, Cantidad = ? WHERE %2 = ?")
                                 .arg(material ? QStringLiteral("ProductosOtrasSalidas") : QStringLiteral("ProductosOtrasEntradas"),
                                      material ? QStringLiteral("IdSalida") : QStringLiteral("IdEntrada")),
                             {g->item(f, 1)->text(), vence.isValid() ? Valor(vence) : Valor::Nulo(),
                              q.value_or(Decimal()), línea});
            }
        }
    });
}

void SubDosificacion::ElegirPlantilla() {
    const std::optional<QString> r =
        plataforma::InputBox(QStringLiteral("Ingrese la cantidad que desea fabricar"), QStringLiteral("Cantidad"),
                             QStringLiteral("1"));
    const Decimal q = r ? Número(*r) : Decimal();
    if (q <= Decimal()) return;
    try {
        C().Ejecutar(QStringLiteral("UPDATE ConvertirMateriaPrima SET NombreGeneral = ? WHERE Id = ?"),
                     {receta_->text().trimmed(), corrida_.toLongLong()});
        LlenarDesdePlantilla(corrida_, receta_->text().trimmed(), q);
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico);
    }
    cantidad_->setText(q.Texto());
    CargarGrillas();
}

void SubDosificacion::Grabar() {
    GrabarLíneas();
    plataforma::EnTransacción(C(), [&] {
        QString sql = QStringLiteral("UPDATE ConvertirMateriaPrima SET NombreGeneral = ?, Lote = ?, Observación = ?");
        plataforma::Valores vs{receta_->text().trimmed(), lote_->text(), observación_->text()};
        for (int i = 0; i < 4; ++i) {
            sql += QStringLiteral(", %1 = ?").arg(QString::fromUtf8(kColumnasAnálisis[i]));
            vs.push_back(análisis_[i]->text());
        }
        for (int i = 0; i < 5; ++i) {
            sql += QStringLiteral(", %1 = ?").arg(QString::fromUtf8(kColumnasPares[i]));
            vs.push_back(pares_[i][1]->isChecked() ? 1 : 0);
        }
        for (int i = 0; i < 6; ++i) {
            sql += QStringLiteral(", %1 = ?").arg(QString::fromUtf8(kColumnasListas[i]));
            vs.push_back(listas_[i]->currentData().toLongLong());
        }
        sql += QStringLiteral(", AccionCorrectiva = ?");
        vs.push_back(acción_->text());
        sql += QStringLiteral(" WHERE Id = ?");
        vs.push_back(corrida_.toLongLong());
        C().Ejecutar(sql, vs);
    });
    ActualizarPreciosCostoProducción(corrida_);
}

void SubDosificacion::Operación(int botón) {
    try {
        switch (botón) {
        case 0:
            if (plataforma::MsgBox(QStringLiteral("Desea salir sin grabar el registro?"), plataforma::SíNo,
                                   QStringLiteral("Cancelar")) != plataforma::Sí)
                return;
            if (nueva_) BorrarCorrida(corrida_);
            reject();
            return;
        case 1:
            Grabar();
            accept();
            return;
        case 2: {
            if (activa_ == QStringLiteral("-1")) return;
            GrabarLíneas();  // the grids reload: the edits made so far are kept
            const QString tabla = activa_ == QStringLiteral("0") ? QStringLiteral("ProductosOtrasSalidas")
                                                                   : QStringLiteral("ProductosOtrasEntradas");
            C().Ejecutar(QStringLiteral("INSERT INTO %1 (IdCentroCostos, IdUsuario, IdEmpleado) VALUES (?, ?, ?)").arg(tabla),
                         {corrida_, Usuario(), Usuario()});
            CargarGrillas();
            if (QTableWidget* g = GrillaDe(activa_)) g->setCurrentCell(g->rowCount() - 1, 1);
            return;
        }
        case 3: {
            QTableWidget* g = GrillaDe(activa_);
            setFocus();
            if (!g || g->currentRow() < 0) return;
            if (plataforma::MsgBox(QStringLiteral("Esta seguro que desea borrar el registro"), plataforma::SíNo,
                                   QStringLiteral("Borrar")) != plataforma::Sí)
                return;
            const long long línea = g->item(g->currentRow(), 0)->data(Qt::UserRole).toLongLong();
            GrabarLíneas();
            C().Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                             .arg(g == materiales_ ? QStringLiteral("ProductosOtrasSalidas") : QStringLiteral("ProductosOtrasEntradas"),
                                  g == materiales_ ? QStringLiteral("IdSalida") : QStringLiteral("IdEntrada")),
                         {línea});
            CargarGrillas();
            return;
        }
        default:
            return;
        }
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico);
    }
}

QString SubDosificacion::Nuevo() {
    const QString id = CrearCorrida();
    SubDosificacion d(id, true);
    baseria::MostrarModal(d);
    return id;
}

QString SubDosificacion::Modificar(const QString& idRegistroAux) {
    SubDosificacion d(idRegistroAux, false);
    baseria::MostrarModal(d);
    return idRegistroAux;
}

void RegistrarAbridoresProducción() {
    RegistrarAbridoresConversión();
    baseria::RegistrarAbridor(QStringLiteral("SubDosificacion"), [](const QStringList& a) {
        if (a.value(0) == QStringLiteral("Modificar")) return SubDosificacion::Modificar(a.value(1));
        return SubDosificacion::Nuevo();
    });
}

}  // namespace vendora::produccion
