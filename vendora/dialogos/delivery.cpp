/*
 * Builds two modal dialogs over the employees' delivery switch: one picks a delivery employee by
 * click or digit key, the other moves employees between two lists and writes each move to the
 * database. In both, Cargar fills the window after construction and before it is shown. The
 * picker's answer travels in resultado_, which starts at "0" and is replaced by a choice just
 * before closing. The roster editor has no answer to give, since its moves are already saved.
 */
#include "vendora/dialogos/delivery.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/formularios/sub_formulario.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace vendora {

using baseria::PxY;
using baseria::UbicarTwips;

// --- SeleccionarDelivery ---

SeleccionarDelivery::SeleccionarDelivery(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Seleccionar delivery"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog{background:white}"));
    setFixedSize(baseria::PxX(6495), PxY(5640));
}

void SeleccionarDelivery::Cargar() {
    // Opt[i] and Tag[i] must describe the same person, because keys and clicks index Tag by option
    // position; a second Cargar therefore destroys the old buttons and empties both vectors
    // together.
    for (QRadioButton* o : Opt) delete o;
    Opt.clear();
    Tag.clear();
    resultado_ = QStringLiteral("0");
    auto crear = [this](const QString& texto, const QString& tag, int i) {
        auto* o = new QRadioButton(texto, this);
        QFont f(QStringLiteral("Liberation Sans"), 12, QFont::Bold);
        o->setFont(f);
        o->setLayoutDirection(Qt::RightToLeft);  // the round mark at the right
        o->setStyleSheet(QStringLiteral("QRadioButton{color:palette(highlight);background:white}"));
        // With no focus on the options, key presses go to the dialog's keyPressEvent; the event
        // filter catches those that still reach a button.
        o->setFocusPolicy(Qt::NoFocus);
        UbicarTwips(o, 240, 120 + i * 500, 6015, 600);
        o->installEventFilter(this);
        connect(o, &QRadioButton::clicked, this, [this, i] { Opt_Click(i); });
        Opt.push_back(o);
        Tag.push_back(tag);
    };
    crear(QStringLiteral("0.....NA"), QStringLiteral("0"), 0);
    plataforma::Registros r =
        comun::LLenarRegistros(QStringLiteral("SELECT IdEmpleado, NombreEmpleado FROM Empleados WHERE SwDelivery = 1 "
                                              "ORDER BY NombreEmpleado"));
    // Numbering starts at 1 because option 0 is the fixed "NA". The number shown is also the key
    // to press, so a tenth employee (i = 10) is listed but can only be clicked.
    for (int i = 1; !r.Fin(); r.MoverSiguiente(), ++i)
        crear(QString::number(i) + QStringLiteral(" .....") + r.Campo(1).Texto(), r.Campo(0).TextoInvariante(), i);
    // The height follows the list: with three employees the last option sits at 120 + 3 * 500 =
    // 1620 twips and ends near 2220, and 600 more are left below it.
    const QRect último = Opt.back()->geometry();
    setFixedHeight(último.bottom() + PxY(600));
}

void SeleccionarDelivery::Tecla(int tecla) {
    if (tecla == Qt::Key_Escape) {
        Cerrar();
        return;
    }
    if (tecla < Qt::Key_0 || tecla > Qt::Key_9) return;
    // Key 3 gives d = 3 and answers Tag[3]; with two employees Opt has 3 entries, so that key is
    // ignored and the window stays open. Key 0 answers "0".
    const int d = tecla - Qt::Key_0;
    if (d >= int(Opt.size())) return;
    resultado_ = Tag[std::size_t(d)];
    Cerrar();
}

void SeleccionarDelivery::Opt_Click(int índice) {
    // A click on option 0 leaves the window open with the result still "0"; the 0 key or Esc
    // closes with that same answer.
    if (índice <= 0 || índice >= int(Tag.size())) return;
    resultado_ = Tag[std::size_t(índice)];
    Cerrar();
}

void SeleccionarDelivery::keyPressEvent(QKeyEvent* e) { Tecla(e->key()); }

bool SeleccionarDelivery::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        Tecla(static_cast<QKeyEvent*>(evento)->key());
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void SeleccionarDelivery::Cerrar() {
    cerrada_ = true;
    done(0);
}

QString SeleccionarDelivery::Abrir() {
    SeleccionarDelivery d;
    d.Cargar();
    baseria::MostrarModal(d);
    return d.Resultado();
}

// --- ImportarDelivery ---

ImportarDelivery::ImportarDelivery(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Importar persona que entregan los domicilios"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog{background:white}"));
    setFixedSize(baseria::PxX(9450), PxY(8565));
    auto* franja = new QLabel(QStringLiteral("Registrar primero en empleados"), this);
    franja->setAlignment(Qt::AlignCenter);
    franja->setStyleSheet(QStringLiteral("background:#D6D6D6;color:#333;font-weight:bold"));
    UbicarTwips(franja, 0, 0, 9450, 300);
    auto rótulo = [this](const QString& t, double x) {
        auto* l = new QLabel(t, this);
        l->setStyleSheet(QStringLiteral("font-weight:bold;color:#37474F"));
        UbicarTwips(l, x, 420, 4300, 280);
    };
    rótulo(QStringLiteral("EMPLEADOS"), 120);
    rótulo(QStringLiteral("PERSONAL DE DOMICILIOS"), 5040);
    QFont f(QStringLiteral("Liberation Sans"), 9, QFont::Bold);
    lstAll = new QListWidget(this);
    lstSelected = new QListWidget(this);
    for (QListWidget* l : {lstAll, lstSelected}) l->setFont(f);
    UbicarTwips(lstAll, 120, 720, 4300, 7680);
    UbicarTwips(lstSelected, 5040, 720, 4300, 7680);
    const char* textos[] = {">", ">>", "<", "<<"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(textos[i]), this);
        b->setStyleSheet(QStringLiteral("QPushButton{background:#ECEFF1;border:1px solid #90A4AE;font-weight:bold}"));
        UbicarTwips(b, 4560, 3720 + i * 480, 345, 300);
        connect(b, &QPushButton::clicked, this, [this, i] { CmdPasar_Click(i); });
        CmdPasar.push_back(b);
    }
}

void ImportarDelivery::Cargar() {
    lstAll->clear();
    lstSelected->clear();
    plataforma::Registros r = comun::LLenarRegistros(
        QStringLiteral("SELECT IdEmpleado, NombreEmpleado, SwDelivery FROM Empleados ORDER BY NombreEmpleado"));
    for (; !r.Fin(); r.MoverSiguiente()) {
        // The item has no parent until addItem gives it to a list. Its id rides in UserRole, where
        // the moves read it back; a switch other than 1 puts the person in lstAll.
        auto* item = new QListWidgetItem(r.Campo(1).Texto());
        item->setData(Qt::UserRole, r.Campo(0).Entero());
        (r.Campo(2).Entero() == 1 ? lstSelected : lstAll)->addItem(item);
    }
}

bool ImportarDelivery::Marcar(long long id, int valor) {
    // The lists are read from Empleados but the switch is written to Contactos, so IdEmpleado has
    // to serve as the contact's id too. Only a 0 from EjecutarSQL counts as success.
    return comun::EjecutarSQL(QStringLiteral("UPDATE Contactos SET SwDelivery = ? WHERE IdContacto = ?"), {valor, id}) == 0;
}

void ImportarDelivery::PasarUno(QListWidget* desde, QListWidget* hacia, int valor) {
    const int fila = desde->currentRow();
    // A list can have a current row that is not selected, so both are checked.
    if (desde->count() == 0 || fila < 0 || !desde->currentItem()->isSelected()) return;
    if (!Marcar(desde->currentItem()->data(Qt::UserRole).toLongLong(), valor)) return;  // stays where it was
    // takeItem releases the item without deleting it and addItem gives it to the other list, at
    // the end, out of name order until the next Cargar.
    QListWidgetItem* item = desde->takeItem(fila);
    hacia->addItem(item);
    hacia->setCurrentItem(item);
    // The following row inherits the removed index; removing row 4 of 5 leaves 4 rows, and min(4,
    // 3) picks the new last one.
    if (desde->count() > 0) desde->setCurrentRow(std::min(fila, desde->count() - 1));
}

void ImportarDelivery::PasarTodos(QListWidget* desde, QListWidget* hacia, int valor) {
    QListWidgetItem* último = nullptr;
    // i advances only on failure, because takeItem shifts the next name into row i. With A, B, C
    // and B failing: A leaves, B fails at 0 and i becomes 1, C leaves from row 1, B remains.
    for (int i = 0; i < desde->count();) {
        if (!Marcar(desde->item(i)->data(Qt::UserRole).toLongLong(), valor)) {
            ++i;
            continue;
        }
        último = desde->takeItem(i);
        hacia->addItem(último);
    }
    if (último) hacia->setCurrentItem(último);
}

void ImportarDelivery::CmdPasar_Click(int índice) {
    switch (índice) {
    case 0: PasarUno(lstAll, lstSelected, 1); break;
    case 1: PasarTodos(lstAll, lstSelected, 1); break;
    case 2: PasarUno(lstSelected, lstAll, 0); break;
    case 3: PasarTodos(lstSelected, lstAll, 0); break;
    default: break;
    }
}

QString ImportarDelivery::Abrir() {
    ImportarDelivery d;
    d.Cargar();
    baseria::MostrarModal(d);
    return QString();
}

void RegistrarDiálogosDelivery() {
    baseria::RegistrarAbridor(QStringLiteral("SeleccionarDelivery"), [](const QStringList&) { return SeleccionarDelivery::Abrir(); });
    baseria::RegistrarAbridor(QStringLiteral("ImportarDelivery"), [](const QStringList&) { return ImportarDelivery::Abrir(); });
}

}  // namespace vendora
