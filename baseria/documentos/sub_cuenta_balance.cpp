#include "baseria/documentos/sub_cuenta_balance.h"

#include "baseria/documentos/importes.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>

namespace baseria {

using plataforma::Registros;
using plataforma::Valores;

namespace {

enum : int {
    kNombre = 0, kGrupo1 = 1, kGrupo4 = 4, kCerrar = 5, kAjuste = 6, kClase = 7, kCódigo = 8, kIva = 9,
    kInventario = 10, kCuentaCierre = 11, kDepreciar = 12, kCuentaDepreciación = 13, kMesesDepreciar = 14,
    kDiferir = 15, kCuentaDiferir = 16, kMesesDiferir = 17, kCuentaGasto = 18, kIvaMayorValor = 19, kTercero = 20,
    kRecibeMovimiento = 21
};

bool DosDígitos(const QString& g) { return g.size() == 2 && g[0].isDigit() && g[1].isDigit(); }

}  // namespace

SubCuentaBalance::SubCuentaBalance(QWidget* padre) : QDialog(padre) {
    setWindowFlag(Qt::FramelessWindowHint);
    setModal(true);
    Construir();
}

void SubCuentaBalance::Construir() {
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 6);
    barra_ = new telarin::BarrT(this);
    barra_->setTítulo(QStringLiteral("CUENTA DE BALANCE"));
    barra_->AgregarBoton();
    barra_->AgregarBoton();
    barra_->CambiarPropiedad(0, QStringLiteral("0"), QStringLiteral("Cancelar cambios"), QString());
    barra_->CambiarPropiedad(1, QStringLiteral("0"), QStringLiteral("Grabar los cambios y salir"), QString());
    barra_->setMinimumHeight(32);
    connect(barra_, &telarin::BarrT::Operacion, this, [this](int i) { Operación(i); });
    principal->addWidget(barra_);

    auto* rejilla = new QGridLayout;
    rejilla->setContentsMargins(8, 4, 8, 4);
    principal->addLayout(rejilla);

    auto texto = [&](int i, const char* columna, int maximo = 0) {
        auto* e = new QLineEdit(this);
        if (maximo > 0) {
            e->setMaxLength(maximo);
            e->setAlignment(Qt::AlignCenter);
        }
        connect(e, &QLineEdit::editingFinished, this, [this, i, e] { Txt_CambioValor(i, e->text()); });
        txt_[i] = {QString::fromUtf8(columna), Clase::Texto, e, {}};
        return e;
    };
    auto casilla = [&](int i, const char* columna, const QString& rótulo) {
        auto* c = new QCheckBox(rótulo, this);
        txt_[i] = {QString::fromUtf8(columna), Clase::Interruptor, c, {}};
        return c;
    };
    auto lista = [&](int i, const char* columna) {
        auto* l = new QComboBox(this);
        txt_[i] = {QString::fromUtf8(columna), Clase::Lista, l, {}};
        return l;
    };

    rejilla->addWidget(new QLabel(QStringLiteral("Código cuenta"), this), 0, 0);
    auto* grupos = new QHBoxLayout;
    for (int g = kGrupo1; g <= kGrupo4; ++g) {
        QLineEdit* e = texto(g, "", 2);
        txt_[g].columna = QStringLiteral("Grupo%1").arg(g);
        e->setText(QStringLiteral("00"));
        grupos->addWidget(e);
    }
    rejilla->addLayout(grupos, 0, 1);
    QLineEdit* código = texto(kCódigo, "CódigoCuenta");
    código->setPlaceholderText(QStringLiteral("Código de la cuenta"));
    rejilla->addWidget(código, 0, 2);

    rejilla->addWidget(new QLabel(QStringLiteral("Nombre de la cuenta"), this), 1, 0);
    rejilla->addWidget(texto(kNombre, "NombreCuenta"), 1, 1, 1, 2);

    rejilla->addWidget(new QLabel(QStringLiteral("Clasificación"), this), 2, 0);
    QComboBox* clase = lista(kClase, "IdClase");
    clase->setEnabled(false);
    rejilla->addWidget(clase, 2, 1, 1, 2);

    rejilla->addWidget(casilla(kRecibeMovimiento, "SwRecibeMovimiento", QStringLiteral("Recibe movimiento")), 3, 0);
    rejilla->addWidget(casilla(kTercero, "SwTercero", QStringLiteral("Maneja terceros")), 3, 1);
    rejilla->addWidget(casilla(kAjuste, "SWCuentaAjuste", QStringLiteral("Es cuenta de ajuste")), 3, 2);

    rejilla->addWidget(casilla(kCerrar, "SWCerrarCuenta", QStringLiteral("Cerrar cuenta")), 4, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("Cuenta de cierre"), this), 4, 1);
    rejilla->addWidget(lista(kCuentaCierre, "PUCCerrarCuenta"), 4, 2);

    rejilla->addWidget(casilla(kDepreciar, "SwDepreciar", QStringLiteral("Depreciar cuenta")), 5, 0);
    auto* meses = new QHBoxLayout;
    QLineEdit* mesesDepreciar = texto(kMesesDepreciar, "MesesDepreciar");
    txt_[kMesesDepreciar].clase = Clase::Entero;
    mesesDepreciar->setAlignment(Qt::AlignCenter);
    meses->addWidget(mesesDepreciar);
    meses->addWidget(new QLabel(QStringLiteral("Meses"), this));
    rejilla->addLayout(meses, 5, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Cuenta contra la que se deprecia"), this), 6, 0);
    rejilla->addWidget(lista(kCuentaDepreciación, "PUCDepreciación"), 6, 1, 1, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Cuenta depreciación por gasto"), this), 7, 0);
    rejilla->addWidget(lista(kCuentaGasto, "PUCDepreciaciónGasto"), 7, 1, 1, 2);

    rejilla->addWidget(casilla(kDiferir, "SWDiferir", QStringLiteral("Diferir cuenta")), 8, 0);
    auto* mesesD = new QHBoxLayout;
    QLineEdit* mesesDiferir = texto(kMesesDiferir, "MesesDiferir");
    txt_[kMesesDiferir].clase = Clase::Entero;
    mesesDiferir->setAlignment(Qt::AlignCenter);
    mesesD->addWidget(mesesDiferir);
    mesesD->addWidget(new QLabel(QStringLiteral("Meses"), this));
    rejilla->addLayout(mesesD, 8, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Cuenta de cierre"), this), 9, 0);
    rejilla->addWidget(lista(kCuentaDiferir, "PUCDiferir"), 9, 1, 1, 2);

    rejilla->addWidget(new QLabel(QStringLiteral("Porcentaje de I.V.A."), this), 10, 0);
    QLineEdit* iva = texto(kIva, "PorcentajeIVA");
    txt_[kIva].clase = Clase::Número;
    iva->setAlignment(Qt::AlignRight);
    rejilla->addWidget(iva, 10, 1);
    rejilla->addWidget(casilla(kInventario, "SwInventario", QStringLiteral("Inventario")), 11, 0);
    rejilla->addWidget(casilla(kIvaMayorValor, "SW_IVA_MayorValor", QStringLiteral("I.V.A. Es mayor valor del producto")),
                       11, 1, 1, 2);

    setStyleSheet(QStringLiteral("QDialog { background-color: #E0E0E0; }"));

    LlenarLista(clase, QStringLiteral("SELECT Id, Clasificación FROM PUC_Clasificación ORDER BY Id"));
    for (int i : {kCuentaCierre, kCuentaDepreciación, kCuentaGasto, kCuentaDiferir})
        LlenarLista(static_cast<QComboBox*>(txt_[i].control),
                    QStringLiteral("SELECT Id, Cuenta FROM PUC_Consulta ORDER BY Id"));
}

void SubCuentaBalance::LlenarLista(QComboBox* lista, const QString& sql) {
    lista->addItem(QString(), QString());
    try {
        Registros r = comun::ConexiónCompartida()->Consultar(sql);
        for (; !r.Fin(); r.MoverSiguiente())
            lista->addItem(r.Campo(0).TextoInvariante() + QStringLiteral(" - ") + r.Campo(1).Texto(),
                           r.Campo(0).TextoInvariante());
    } catch (const std::exception&) {
        // A list that cannot be read stays empty; the account can still be saved.
    }
}

QString SubCuentaBalance::TextoTxt(int índice) const {
    auto it = txt_.find(índice);
    if (it == txt_.end()) return {};
    const Campo& c = it->second;
    switch (c.clase) {
    case Clase::Interruptor: return static_cast<QCheckBox*>(c.control)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case Clase::Lista: return static_cast<QComboBox*>(c.control)->currentData().toString();
    default: return static_cast<QLineEdit*>(c.control)->text();
    }
}

void SubCuentaBalance::FijarTxt(int índice, const QString& valor) {
    auto it = txt_.find(índice);
    if (it == txt_.end()) return;
    Campo& c = it->second;
    switch (c.clase) {
    case Clase::Interruptor: static_cast<QCheckBox*>(c.control)->setChecked(valor.trimmed() == QLatin1String("1")); break;
    case Clase::Lista: {
        auto* l = static_cast<QComboBox*>(c.control);
        int i = l->findData(valor);
        if (i < 0 && !valor.isEmpty()) {
            l->addItem(valor, valor);
            i = l->count() - 1;
        }
        l->setCurrentIndex(std::max(i, 0));
        break;
    }
    default: static_cast<QLineEdit*>(c.control)->setText(valor);
    }
}

QString SubCuentaBalance::Valor(int índice) const {
    const QString t = TextoTxt(índice).trimmed();
    switch (txt_.at(índice).clase) {
    case Clase::Número: {
        auto d = LeerImporte(t);
        return d ? d->Texto() : t;
    }
    case Clase::Entero: return t.isEmpty() ? QStringLiteral("0") : t;
    default: return t;
    }
}

void SubCuentaBalance::AbrirModificar(const QString& idCuenta) {
    nuevo_ = 0;
    id_ = idCuenta;
    QStringList columnas;
    for (const auto& [i, c] : txt_) columnas << c.columna;
    try {
        Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT %1 FROM PUC WHERE Id = ?").arg(columnas.join(QStringLiteral(", "))), {idCuenta});
        if (!r.Fin()) {
            int k = 0;
            for (auto& [i, c] : txt_) {
                const plataforma::Valor& v = r.Campo(k++);
                QString texto = c.clase == Clase::Número ? TextoImporte(v.Decimal()) : v.Texto();
                if (c.clase == Clase::Interruptor || c.clase == Clase::Entero) texto = QString::number(v.Entero());
                FijarTxt(i, texto);
                c.cargado = Valor(i);
            }
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
}

void SubCuentaBalance::AbrirNuevo() {
    nuevo_ = 1;
    id_.clear();
    for (int g = kGrupo1; g <= kGrupo4; ++g) FijarTxt(g, QStringLiteral("00"));
    FijarTxt(kClase, QStringLiteral("0"));
    for (auto& [i, c] : txt_) c.cargado = Valor(i);
    txt_[kClase].cargado = QStringLiteral("-");  // the class is always written
}

QString SubCuentaBalance::DevolverCódigo(const QString& id) const {
    const QString g1 = TextoTxt(1), g2 = TextoTxt(2), g3 = TextoTxt(3), g4 = TextoTxt(4);
    switch (id.size()) {
    case 8: return g1 + u'-' + g2 + u'-' + g3 + u'-' + g4;
    case 6: return g1 + u'-' + g2 + u'-' + g3;
    case 4: return g1 + u'-' + g2;
    default: return g1;
    }
}

namespace {
QString IdDeGrupos(const QString& g1, const QString& g2, const QString& g3, const QString& g4) {
    if (g4 != QLatin1String("00")) return g1 + g2 + g3 + g4;
    if (g3 != QLatin1String("00")) return g1 + g2 + g3;
    if (g2 == QLatin1String("00")) return g1;
    return g1 + g2;
}
}  // namespace

QString SubCuentaBalance::RevisarIdPUC() const {
    const QString id = IdDeGrupos(TextoTxt(1), TextoTxt(2), TextoTxt(3), TextoTxt(4));
    // A failed look-up answers "0" too (after its message): no account is made on it.
    const std::optional<bool> existe = comun::ExisteFila(QStringLiteral("PUC"), QStringLiteral("Id = ?"), {id});
    return !existe || *existe ? QStringLiteral("0") : id;
}

void SubCuentaBalance::Txt_CambioValor(int índice, const QString& valor) {
    if (índice < kGrupo1 || índice > kGrupo4) return;
    if (índice == kGrupo1) FijarTxt(kClase, valor.left(1).isEmpty() ? QStringLiteral("0") : QString::number(valor.left(1).toInt()));
    // A new account shows the code as typed; an existing one its own id's shape.
    const QString id = nuevo_ == 1 ? IdDeGrupos(TextoTxt(1), TextoTxt(2), TextoTxt(3), TextoTxt(4)) : id_;
    FijarTxt(kCódigo, DevolverCódigo(id));
}

bool SubCuentaBalance::GrabarCambios() {
    QStringList asignaciones;
    Valores valores;
    for (const auto& [i, c] : txt_) {
        const QString v = Valor(i);
        if (v == c.cargado) continue;
        switch (c.clase) {
        case Clase::Número: {
            auto d = LeerImporte(TextoTxt(i));
            if (!d) {
                plataforma::MsgBox(MensajeImporteInválido(TextoTxt(i)), plataforma::Crítico, QStringLiteral("Validar cuenta"));
                return false;
            }
            valores.push_back(*d);
            break;
        }
        case Clase::Entero:
        case Clase::Interruptor: {
            bool ok = false;
            const long long n = v.toLongLong(&ok);
            if (!ok) {
                plataforma::MsgBox(QStringLiteral("El valor '%1' debe ser un número entero.").arg(v), plataforma::Crítico,
                                   QStringLiteral("Validar cuenta"));
                return false;
            }
            valores.push_back(n);
            break;
        }
        default:
            if (i == kClase)
                valores.push_back(v.toLongLong());
            else
                valores.push_back(v);
        }
        asignaciones << c.columna + QStringLiteral(" = ?");
    }
    if (asignaciones.isEmpty()) return true;
    valores.push_back(id_);
    return comun::EjecutarSQL(QStringLiteral("UPDATE PUC SET %1 WHERE Id = ?").arg(asignaciones.join(QStringLiteral(", "))),
                              valores) == 0;
}

int SubCuentaBalance::GrabarNuevo() {
    for (int g = kGrupo1; g <= kGrupo4; ++g)
        if (!DosDígitos(TextoTxt(g).trimmed())) {
            plataforma::MsgBox(QStringLiteral("Cada grupo del código de la cuenta debe tener dos dígitos."),
                               plataforma::Crítico, QStringLiteral("Validar cuenta"));
            return 0;
        }
    const QString id = IdDeGrupos(TextoTxt(1), TextoTxt(2), TextoTxt(3), TextoTxt(4));
    const std::optional<bool> existe = comun::ExisteFila(QStringLiteral("PUC"), QStringLiteral("Id = ?"), {id});
    if (!existe) return 0;  // the read failed and was shown; nothing is written
    if (*existe) {
        plataforma::MsgBox(QStringLiteral("Ya existe una cuenta con ese código"), plataforma::Crítico,
                           QStringLiteral("Validar cuenta"));
        return 0;
    }
    // The account and the other fields typed are written together or not at all:
    // a failed second write takes the new account back with it.
    auto c = comun::ConexiónCompartida();
    try {
        c->Comenzar();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Validar cuenta"));
        return 0;
    }
    std::map<int, QString> cargados;
    for (const auto& [i, campo] : txt_) cargados[i] = campo.cargado;
    const int clase = TextoTxt(kClase).left(1).toInt();
    bool grabado = comun::EjecutarSQL(QStringLiteral("INSERT INTO PUC (Id, NombreCuenta, Grupo1, Grupo2, Grupo3, Grupo4, "
                                                     "CódigoCuenta, IdClase) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                      {id, TextoTxt(kNombre), TextoTxt(1), TextoTxt(2), TextoTxt(3), TextoTxt(4),
                                       DevolverCódigo(id), clase}) == 0;
    if (grabado) {
        id_ = id;
        // The account's other fields as typed.
        for (int i : {int(kNombre), 1, 2, 3, 4, int(kClase), int(kCódigo)}) txt_[i].cargado = Valor(i);
        grabado = GrabarCambios();
    }
    if (grabado) {
        try {
            c->Confirmar();
            return 1;
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Validar cuenta"));
        }
    }
    c->Deshacer();
    id_.clear();
    for (auto& [i, campo] : txt_) campo.cargado = cargados[i];
    return 0;
}

void SubCuentaBalance::Operación(int índice) {
    if (índice == 0) {
        id_ = QStringLiteral("0");
        Cerrar();
    } else if (índice == 1) {
        if (nuevo_ == 0) {
            if (GrabarCambios()) Cerrar();
        } else if (GrabarNuevo() == 1) {
            Cerrar();
        }
    }
}

void SubCuentaBalance::Cerrar() {
    cerrada_ = true;
    if (isVisible()) accept();
}

QString SubCuentaBalance::Modificar(const QString& idCuenta) {
    SubCuentaBalance d;
    d.AbrirModificar(idCuenta);
    d.exec();
    return d.Cerrada() ? d.Resultado() : QStringLiteral("0");
}

QString SubCuentaBalance::Nuevo() {
    SubCuentaBalance d;
    d.AbrirNuevo();
    d.exec();
    if (!d.Cerrada() || d.Resultado().isEmpty()) return QStringLiteral("0");
    return d.Resultado();
}

}  // namespace baseria
