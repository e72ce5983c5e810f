#include "baseria/documentos/sub_autorizacion_descuento.h"

#include "baseria/documentos/importes.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/textbox/textbox.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <optional>
#include <vector>

namespace baseria {

using plataforma::Decimal;
using plataforma::Registros;
using plataforma::Valor;

namespace {

const char* const kClaves[] = {"IdDetalle",           "IdFactura_Global",    "IdCompraDetalle",
                               "IdCompraGlobal",      "IdDetalleNotaDebito", "IdNotaDebito",
                               "IdDetalleNotaCredito", "IdNotaCredito",      "IdDetalleDespacho"};

bool EsDeLínea(int tipo) { return tipo % 2 == 0; }

// An id typed by a caller: empty is 0.
Valor IdTexto(const QString& t) { return t.trimmed().isEmpty() ? Valor(0) : Valor(t.trimmed()); }

enum : int { kAutoriza = 0, kConcepto = 1, kObservación = 2, kBase = 3, kPorcentaje = 4, kValor = 5, kFinal = 6 };

}  // namespace

SubAutorizacionDescuento::SubAutorizacionDescuento(QWidget* padre) : QDialog(padre) {
    setWindowFlag(Qt::FramelessWindowHint);
    setModal(true);
    Construir();
}

void SubAutorizacionDescuento::Construir() {
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 6);
    barra_ = new telarin::BarrT(this);
    barra_->AgregarBoton();
    barra_->AgregarBoton();
    barra_->AgregarBoton();
    barra_->CambiarPropiedad(0, QStringLiteral("0"), QStringLiteral("Salir"), QString());
    barra_->CambiarPropiedad(1, QStringLiteral("0"), QStringLiteral("Grabar los cambios y salir"), QString());
    barra_->CambiarPropiedad(2, QStringLiteral("0"), QStringLiteral("Borrar descuento"), QString());
    barra_->setMinimumHeight(32);
    connect(barra_, &telarin::BarrT::Operacion, this, [this](int i) { Operación(i); });
    principal->addWidget(barra_);

    auto* rejilla = new QGridLayout;
    rejilla->setContentsMargins(8, 4, 8, 4);
    principal->addLayout(rejilla);

    autoriza_ = new QComboBox(this);
    autoriza_->setToolTip(QStringLiteral("Persona o empresa "));
    concepto_ = new QComboBox(this);
    concepto_->setToolTip(QStringLiteral("Persona o empresa "));
    observación_ = new QPlainTextEdit(this);
    observación_->setToolTip(QStringLiteral("Observación del descuento"));
    observación_->setFixedHeight(68);
    rejilla->addWidget(new QLabel(QStringLiteral("Persona que autoriza el descuento"), this), 0, 0);
    rejilla->addWidget(autoriza_, 0, 1, 1, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("Concepto descuento"), this), 1, 0);
    rejilla->addWidget(concepto_, 1, 1, 1, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("Descripción"), this), 2, 0);
    rejilla->addWidget(observación_, 2, 1, 1, 3);

    struct Caja {
        int índice;
        const char* rótulo;
        const char* ayuda;
        bool bloqueada;
    };
    const Caja cajas[] = {{kBase, "Valor base", "Valor bruto", true},
                          {kPorcentaje, "Porcentaje", "Porcentaje de descuento", false},
                          {kValor, "Valor", "Valor del descuento", false},
                          {kFinal, "Valor con Descuento", "Valor bruto despues de descuento", true}};
    int fila = 3;
    for (const Caja& c : cajas) {
        auto* e = new QLineEdit(this);
        e->setAlignment(Qt::AlignRight);
        e->setReadOnly(c.bloqueada);
        e->setToolTip(QString::fromUtf8(c.ayuda));
        cajas_[std::size_t(c.índice)] = e;
        rejilla->addWidget(new QLabel(QString::fromUtf8(c.rótulo), this), fila, (c.índice - kBase) % 2 * 2);
        rejilla->addWidget(e, fila, (c.índice - kBase) % 2 * 2 + 1);
        if ((c.índice - kBase) % 2 == 1) ++fila;
        const int i = c.índice;
        connect(e, &QLineEdit::editingFinished, this, [this, e, i] {
            if (!e->isModified()) return;
            e->setModified(false);
            FijarTxt(i, e->text());
        });
    }
    for (QWidget* w : std::initializer_list<QWidget*>{autoriza_, concepto_, observación_, cajas_[3], cajas_[4], cajas_[5],
                                                      cajas_[6]})
        w->installEventFilter(this);
    setStyleSheet(QStringLiteral("QDialog { background-color: #E0E0E0; }"));
    resize(432, 251);

    LlenarLista(autoriza_, QStringLiteral("SELECT IdContacto, Nombre FROM ContactosConsulta ORDER BY Nombre"));
    LlenarLista(concepto_, QStringLiteral("SELECT Id, Descripcion FROM Conf_DescuentosConceptos ORDER BY Id"));
}

void SubAutorizacionDescuento::LlenarLista(QComboBox* lista, const QString& sql) {
    lista->addItem(QString(), QString());
    try {
        Registros r = comun::ConexiónCompartida()->Consultar(sql);
        for (; !r.Fin(); r.MoverSiguiente()) lista->addItem(r.Campo(1).Texto(), r.Campo(0).TextoInvariante());
    } catch (const std::exception&) {
        // Without its list the box stays empty, and the checks ask for a value.
    }
}

QString SubAutorizacionDescuento::ColumnaClave() const { return QString::fromUtf8(kClaves[tipo_]); }

void SubAutorizacionDescuento::Mostrar(int índice, Decimal valor) {
    valores_[std::size_t(índice)] = valor;
    cajas_[std::size_t(índice)]->setText(índice == kPorcentaje ? FormatoPorcentaje(valor) : FormatoImporte(valor));
    cajas_[std::size_t(índice)]->setModified(false);
}

bool SubAutorizacionDescuento::Abrir(Tipo tipo, const QString& clave, const QString& idFactura,
                                     const QString& idProducto, const QString& valorBase) {
    tipo_ = tipo;
    clave_ = clave.trimmed();
    verificar_ = tipo == DetalleFactura || tipo == GlobalFactura;
    resultado_ = QStringLiteral("0");
    filaNueva_ = false;
    cerrada_ = false;

    const auto base = LeerImporte(valorBase);
    if (!base) {
        plataforma::MsgBox(MensajeImporteInválido(valorBase), plataforma::Crítico, QStringLiteral("Orbelia"));
        return false;
    }
    bool ok = false;
    if (clave_.toLongLong(&ok) <= 0 || !ok) {
        plataforma::MsgBox(QStringLiteral("El registro '%1' no es válido para un descuento.").arg(clave),
                           plataforma::Crítico, QStringLiteral("Orbelia"));
        return false;
    }
    const QString columna = ColumnaClave();
    // A failed look-up is no missing row: nothing is inserted then.
    const std::optional<bool> existe = comun::ExisteFila(QStringLiteral("FacturasDescuentos"), columna + QStringLiteral(" = ?"), {clave_});
    if (!existe) return false;
    if (!*existe) {
        const Valor usuario = IdTexto(comun::VariablesBaseria().IdUsuario);
        short r;
        if (tipo == DetalleFactura)
            r = comun::EjecutarSQL(QStringLiteral("INSERT INTO FacturasDescuentos (IdFactura, IdDetalle, IdProducto, IdUsuario, "
                                                  "ValorIniciar) VALUES (?, ?, ?, ?, ?)"),
                                   {IdTexto(idFactura), clave_, IdTexto(idProducto), usuario, *base});
        else if (EsDeLínea(tipo))
            r = comun::EjecutarSQL(QStringLiteral("INSERT INTO FacturasDescuentos (%1, IdProducto, IdUsuario, ValorIniciar) "
                                                  "VALUES (?, ?, ?, ?)")
                                       .arg(columna),
                                   {clave_, IdTexto(idProducto), usuario, *base});
        else
            r = comun::EjecutarSQL(
                QStringLiteral("INSERT INTO FacturasDescuentos (%1, IdUsuario, ValorIniciar) VALUES (?, ?, ?)").arg(columna),
                {clave_, usuario, *base});
        if (r != 0) return false;
        filaNueva_ = true;
    }

    try {
        Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT IdAutorizo, IdTipoDescuento, Observacion, ValorIniciar, DescuentoPorc, ValorDescuento, "
                           "ValorFinal FROM FacturasDescuentos WHERE %1 = ? ORDER BY Id LIMIT 1")
                .arg(columna),
            {clave_});
        if (!r.Fin()) {
            auto elegir = [](QComboBox* l, const QString& v) { l->setCurrentIndex(std::max(0, l->findData(v))); };
            elegir(autoriza_, r.Campo(0).TextoInvariante());
            elegir(concepto_, r.Campo(1).TextoInvariante());
            observación_->setPlainText(r.Campo(2).Texto());
            for (int i = kBase; i <= kFinal; ++i) Mostrar(i, r.Campo(i).Decimal());
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return false;
    }
    for (int i = kAutoriza; i <= kFinal; ++i) cargados_[std::size_t(i)] = Huella(i);
    resultado_ = TextoImporte(valores_[kValor]);
    // A new base shows at once; the percentage, value and final amount keep what
    // was stored until the user changes one of them.
    if (*base != valores_[kBase]) Mostrar(kBase, *base);
    return true;
}

QString SubAutorizacionDescuento::TextoTxt(int índice) const {
    switch (índice) {
    case kAutoriza: return autoriza_->currentData().toString();
    case kConcepto: return concepto_->currentData().toString();
    case kObservación: return observación_->toPlainText();
    default: return índice >= kBase && índice <= kFinal ? cajas_[std::size_t(índice)]->text() : QString();
    }
}

void SubAutorizacionDescuento::FijarTxt(int índice, const QString& valor) {
    switch (índice) {
    case kAutoriza:
    case kConcepto: {
        QComboBox* l = índice == kAutoriza ? autoriza_ : concepto_;
        l->setCurrentIndex(std::max(0, l->findData(valor.trimmed())));  // only values of the list
        Txt_CambioValor(índice, TextoTxt(índice));
        break;
    }
    case kObservación:
        observación_->setPlainText(valor);
        Txt_CambioValor(índice, valor);
        break;
    case kPorcentaje: {
        const auto p = LeerPorcentaje(valor);
        if (!p) {
            plataforma::MsgBox(MensajeImporteInválido(valor), plataforma::Crítico, QStringLiteral("Orbelia"));
            Mostrar(kPorcentaje, valores_[kPorcentaje]);
            return;
        }
        Txt_CambioValor(kPorcentaje, TextoImporte(*p));
        break;
    }
    case kValor: Txt_CambioValor(kValor, valor); break;
    default: break;
    }
}

void SubAutorizacionDescuento::Txt_CambioValor(int índice, const QString& valor) {
    if (índice == kPorcentaje || índice == kValor) {
        const auto v = LeerImporte(valor);
        if (!v) {
            plataforma::MsgBox(MensajeImporteInválido(valor), plataforma::Crítico, QStringLiteral("Orbelia"));
            Mostrar(índice, valores_[std::size_t(índice)]);
            return;
        }
        if (índice == kPorcentaje) {
            Mostrar(kPorcentaje, *v);
            Mostrar(kValor, *v * valores_[kBase]);
            cajas_[kFinal]->setFocus();
        } else {
            Mostrar(kValor, *v);
            Mostrar(kPorcentaje, Decimal());
        }
    }
    resultado_ = TextoImporte(valores_[kValor]);
    Mostrar(kFinal, valores_[kBase] - valores_[kValor]);
}

QString SubAutorizacionDescuento::ValidarInf() {
    if (!verificar_) return QStringLiteral("1");
    QStringList mensajes;
    auto vacío = [](const QString& v) { return v.trimmed().isEmpty() || v.trimmed() == QLatin1String("0"); };
    if (vacío(TextoTxt(kAutoriza))) mensajes << QStringLiteral("No selecciono la persona que autoriza el descuento.");
    if (vacío(TextoTxt(kConcepto))) mensajes << QStringLiteral("No ingreso en concepto del descuento.");
    if (TextoTxt(kObservación).size() < 10)
        mensajes << QStringLiteral("La descripción del descuento debe de tener almenos 10 carácteres.");
    if (valores_[kBase] < valores_[kValor])
        mensajes << QStringLiteral("El valor del descuento no puede superar la base del descuento.");
    if (valores_[kValor] == Decimal()) mensajes << QStringLiteral("El valor del descuento no puede ser cero.");
    if (mensajes.isEmpty()) return QStringLiteral("1");
    plataforma::MsgBox(mensajes.join(QChar(13)), plataforma::Información, QStringLiteral("Orbelia"));
    return QStringLiteral("0");
}

void SubAutorizacionDescuento::BorrarFila() {
    comun::EjecutarSQL(QStringLiteral("DELETE FROM FacturasDescuentos WHERE %1 = ?").arg(ColumnaClave()), {clave_});
}

QString SubAutorizacionDescuento::Huella(int índice) const {
    return índice >= kBase ? TextoImporte(valores_[std::size_t(índice)]) : TextoTxt(índice);
}

Valor SubAutorizacionDescuento::ValorColumna(int índice) const {
    switch (índice) {
    case kAutoriza:
    case kConcepto: return IdTexto(TextoTxt(índice));
    case kObservación: return TextoTxt(kObservación);
    default: return valores_[std::size_t(índice)];
    }
}

void SubAutorizacionDescuento::Grabar() {
    if (ValidarInf() != QLatin1String("1")) return;
    // Only the columns the user changed are written: what another user saved
    // meanwhile, and a stored value the lists do not offer, stay as they are.
    static const char* const kColumnas[] = {"IdAutorizo",   "IdTipoDescuento", "Observacion", "ValorIniciar",
                                            "DescuentoPorc", "ValorDescuento", "ValorFinal"};
    std::vector<telarin::DatoGrabar> cambios;
    for (int i = kAutoriza; i <= kFinal; ++i)
        if (Huella(i) != cargados_[std::size_t(i)]) cambios.push_back({QString::fromUtf8(kColumnas[i]), ValorColumna(i)});
    if (!cambios.empty()) {
        telarin::AsignacionesGrabar a = telarin::UnirDatosGrabar(cambios);
        a.valores.push_back(clave_);
        const short r = comun::EjecutarSQL(
            QStringLiteral("UPDATE FacturasDescuentos SET %1 WHERE %2 = ?").arg(a.sql, ColumnaClave()), a.valores);
        if (r != 0) return;  // the message is shown; the dialog stays open
        for (int i = kAutoriza; i <= kFinal; ++i) cargados_[std::size_t(i)] = Huella(i);
    }
    resultado_ = TextoImporte(valores_[kValor]);
    Cerrar();
}

void SubAutorizacionDescuento::Operación(int índice) {
    switch (índice) {
    case 0:
        if (filaNueva_) BorrarFila();
        resultado_ = QStringLiteral("-1");
        Cerrar();
        break;
    case 1: Grabar(); break;
    case 2:
        if (plataforma::MsgBox(QStringLiteral("Desea borrar el descuento?"), plataforma::SíNo, QStringLiteral("Orbelia")) !=
            plataforma::Sí)
            return;
        BorrarFila();
        resultado_ = QStringLiteral("0");
        Cerrar();
        break;
    default: break;
    }
}

void SubAutorizacionDescuento::Tecla(int tecla, Qt::KeyboardModifiers modificadores) {
    if (tecla == Qt::Key_Escape)
        Operación(0);
    else if (tecla == Qt::Key_F10 || (tecla == Qt::Key_Plus && (modificadores & Qt::KeypadModifier)))
        ValidarInf();
}

namespace {
bool EsTeclaDelDiálogo(const QKeyEvent* k) {
    return k->key() == Qt::Key_Escape || k->key() == Qt::Key_F10 ||
           (k->key() == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier));
}
}  // namespace

bool SubAutorizacionDescuento::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (EsTeclaDelDiálogo(k)) {
            Tecla(k->key(), k->modifiers());
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void SubAutorizacionDescuento::keyPressEvent(QKeyEvent* evento) {
    if (EsTeclaDelDiálogo(evento)) {
        Tecla(evento->key(), evento->modifiers());
        return;
    }
    QDialog::keyPressEvent(evento);
}

void SubAutorizacionDescuento::Cerrar() {
    cerrada_ = true;
    if (isVisible()) accept();
}

QString SubAutorizacionDescuento::Ejecutar(Tipo tipo, const QString& clave, const QString& idFactura,
                                           const QString& idProducto, const QString& valorBase) {
    SubAutorizacionDescuento d;
    if (!d.Abrir(tipo, clave, idFactura, idProducto, valorBase)) return QStringLiteral("-1");
    d.exec();
    if (!d.Cerrada()) d.Operación(0);
    return d.Resultado();
}

QString SubAutorizacionDescuento::Modificar(const QString& idFactura, const QString& idFacturaDetalle,
                                            const QString& idProducto, const QString& valorBase) {
    return Ejecutar(DetalleFactura, idFacturaDetalle, idFactura, idProducto, valorBase);
}
QString SubAutorizacionDescuento::Desc_Global(const QString& idFactura, const QString& valorBase) {
    return Ejecutar(GlobalFactura, idFactura, QString(), QString(), valorBase);
}
QString SubAutorizacionDescuento::Desc_DetalleCompra(const QString& idCompraDetalle, const QString& idProducto,
                                                     const QString& valorBase) {
    return Ejecutar(DetalleCompra, idCompraDetalle, QString(), idProducto, valorBase);
}
QString SubAutorizacionDescuento::Desc_GlobalCompra(const QString& idCompra, const QString& valorBase) {
    return Ejecutar(GlobalCompra, idCompra, QString(), QString(), valorBase);
}
QString SubAutorizacionDescuento::Desc_NDetalleCliente(const QString& idDetalleNotaDebito, const QString& idProducto,
                                                       const QString& valorBase) {
    return Ejecutar(DetalleNotaCliente, idDetalleNotaDebito, QString(), idProducto, valorBase);
}
QString SubAutorizacionDescuento::Desc_GlobalNClientes(const QString& idNotaDebito, const QString& valorBase) {
    return Ejecutar(GlobalNotaCliente, idNotaDebito, QString(), QString(), valorBase);
}
QString SubAutorizacionDescuento::Desc_NDetalleProveedor(const QString& idDetalleNotaCredito, const QString& idProducto,
                                                         const QString& valorBase) {
    return Ejecutar(DetalleNotaProveedor, idDetalleNotaCredito, QString(), idProducto, valorBase);
}
QString SubAutorizacionDescuento::Desc_GlobalNProveedor(const QString& idNotaCredito, const QString& valorBase) {
    return Ejecutar(GlobalNotaProveedor, idNotaCredito, QString(), QString(), valorBase);
}
QString SubAutorizacionDescuento::Desc_DetalleDespacho(const QString& idDespachoDetalle, const QString& idProducto,
                                                       const QString& valorBase) {
    return Ejecutar(DetalleDespacho, idDespachoDetalle, QString(), idProducto, valorBase);
}

}  // namespace baseria
