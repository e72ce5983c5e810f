/*
 * Guides the user through a cash receipt or a payment voucher: company, party, debts, notes,
 * review and print, all on pages of the EditorPago base. Until the debts page is entered there is
 * no document and IdRegistro() is "0"; the choices live in empresa_ and tercero_. CambioPágina
 * then calls CrearEncabezado, which creates the document, opens it and locks those choices. From
 * there debts and notes become its lines, and the print page previews it by its id. The flag
 * activo_ mutes CambioPágina while the code itself moves between pages.
 */
#include "baseria/tesoreria/asistente_pago.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/barras/menu_superior.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/informes/impresion_diseno.h"
#include "telarin/textbox/textbox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace baseria::tesoreria {

using plataforma::Valor;

namespace {

// Only labels taller than 300 twips wrap: the default 260 stays on one line, while the 480 and 600
// used for longer texts break into several.
QLabel* Texto(QWidget* padre, const QString& texto, double x, double y, double ancho, double alto = 260,
              bool negrita = true, int puntos = 8) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), puntos, negrita));
    l->setWordWrap(alto > 300);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    UbicarTwips(l, x, y, ancho, alto);
    return l;
}

QPushButton* Botón(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* b = new QPushButton(texto, padre);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #000000; background: #E8E8E8; border: 1px solid #808080; "
                                    "font: bold 8pt 'Arial'; } QPushButton:pressed { background: #C8C8C8; } "
                                    "QPushButton:disabled { color: #808080; }"));
    UbicarTwips(b, x, y, ancho, 360);
    return b;
}

const QString kObservación = QStringLiteral(
    "En cada paso llene la información de forma correcta antes de continuar con el siguinte paso, en caso de que se "
    "equivoque cancele todo el proceso e inicie de nuvo");

}  // namespace

// Called while the base class is being initialised, before any member of this class exists, so it
// may rely only on its arguments.
editores::DescripciónEditor AsistentePago::DescripciónAsistente(bool recibo,
                                                               const std::vector<editores::CajaDocumento>& propias) {
    editores::DescripciónEditor d;
    // Saving posts the document as the receipt and voucher editors do (types 3
    // and 4): what its lines settle leaves the debts and the ledger together.
    d.variación = recibo ? editores::FilaVariación{QStringLiteral("SubReciboCajaWizar"), QStringLiteral("RecibosCaja"),
                                                    QStringLiteral("Reciboscajadetalle"), QStringLiteral("IdPago"), 0, 0, 1,
                                                    false, false, 3, QString()}
                         : editores::FilaVariación{QStringLiteral("SubEgresoWizar"), QStringLiteral("Egresos"),
                                                    QStringLiteral("EgresosDetalles"), QStringLiteral("IdPago"), 0, 0, 1,
                                                    false, false, 4, QString()};
    d.título = recibo ? QStringLiteral("RECIBO DE CAJA") : QStringLiteral("EGRESO");
    d.botones = recibo ? QStringLiteral("0|0|0|0|0;||Imprimir documento|Exportar a PDF|Enviar por correo;||||")
                       : QStringLiteral("0|0|0|0|0;Salir y cancelar|Grabar y salir|Imprimir documento|Exportar a PDF|"
                                        "Enviar por correo;||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Imprimir, IconoBarra::Buscar, IconoBarra::Funciones};
    d.ancho = 13000;
    d.alto = 9200;
    // The order of these names is the order of the pages and of the step bar's buttons, which the
    // rest of the class addresses through kEmpresa to kImprimir; moving one means changing those
    // constants.
    d.pasos = {QStringLiteral("Empresa contable"),
               recibo ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"),
               QStringLiteral("Lista de deudas"),
               recibo ? QStringLiteral("Notas débito vigentes") : QStringLiteral("Notas crédito vigentes"),
               recibo ? QStringLiteral("Revisión del recibo") : QStringLiteral("Revisión del egreso"),
               QStringLiteral("Imprimir")};
    // The code, the balance, the numbering and the company are kept off the page;
    // the party is fixed once the document exists.
    const double fuera = -6000;
    const char* parte = recibo ? "IdCliente" : "IdProveedor";
    const char* vista = recibo ? "ClientesConsulta" : "ProveedoresConsulta";
    // Two boxes hold the same party field: one lists it by name, the other by document number. The
    // first seven positions are fixed, and constants such as kCajaFecha and kCajaParte refer to
    // them, so new boxes belong after them.
    d.cajas = {
        editores::CajaEditor(recibo ? "CódigoRecibo" : "CódigoEgreso", "", fuera, fuera, 1200),
        editores::CajaEditor("FechaPago", "Fecha", 240, 720, 1500, 26),
        editores::CajaEditor(parte, recibo ? "Cliente" : "Beneficiario", 1860, 720, 4000, 0, 2, vista,
                             recibo ? "IdCliente,Empresa,Teléfono1" : "IdProveedor,Empresa,Teléfono1", true),
        editores::CajaEditor(parte, "NIT O C.C.", 5980, 720, 1900, 0, 2, vista,
                             recibo ? "IdCliente,DocNúmero,Teléfono1" : "IdProveedor,DocNúmero,Teléfono1", true),
        editores::CajaEditor("Teléfonos", "Teléfono", 8000, 720, 1980),
        editores::CajaEditor("SWFormaPago", "Forma de pago", 240, 1300, 2400, 0, 2, "ConFormaPago", "Id,FormaPago"),
        editores::CajaEditor("IdCuenta", recibo ? "Cuenta donde ingresa el pago" : "Cuenta", 2760, 1300, 3100, 0, 2,
                             "TablaCuentasConsulta", "IdCuenta,CuentaCaja,SaldoActual"),
    };
    d.cajas.insert(d.cajas.end(), propias.begin(), propias.end());
    // The index that the balance box is about to get. With two boxes in propias it is 7 + 2 = 9,
    // which puts the numbering at 10 and the company at 11; txtNumeración and txtEmpresa below
    // depend on these three being added in this order.
    const int saldo = int(d.cajas.size());
    d.cajas.push_back(editores::CajaEditor("Saldo", "", fuera, fuera, 1400, 7, 0, "", "", true));
    d.cajas.push_back(editores::CajaEditor("CódigoPago", "", fuera, fuera, 1600));
    d.cajas.push_back(editores::CajaEditor("IdEmpresa", "", fuera, fuera, 4000, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"));
    // Runs after the last box is added, so that the boxes from propias also land on the review
    // page.
    for (editores::CajaDocumento& k : d.cajas) k.página = kRevisión;
    d.txtFecha = kCajaFecha;
    d.txtEmpresa = saldo + 2;
    d.txtNumeración = saldo + 1;
    d.cajasParte = {kCajaParte, kCajaNit};
    d.parte = editores::ParteDocumento{QStringLiteral("Contactos"), QStringLiteral("IdContacto"),
                                       {{QStringLiteral("Teléfono1"), kCajaTeléfonos}}};
    // The receipt's "Valor" is what the line settles (Debe), its "Total" the
    // money received (Valor).
    d.columnas = QStringLiteral("Concepto|Descripción|4300|0|0|0||||0|0|0||;"
                                "%1|Valor|1400|1|7|0||||0|0|0||;"
                                "Retención|Retención|1300|1|7|0||||0|0|0||;"
                                "Descuento|Descuento|1300|1|7|0||||0|0|0||;"
                                "%|Total|1400|1|7|0||||0|0|0||;")
                     .arg(recibo ? QStringLiteral("Debe") : QStringLiteral("Valor"));
    d.páginaGrid = kRevisión;
    // The width comes to 13000 - 2540 - 480 = 9980 twips.
    d.gridX = 240, d.gridY = 3120, d.gridAncho = d.ancho - 2540 - 480, d.gridAlto = 3900;
    d.totales = {QStringLiteral("La suma de"), QStringLiteral("Total")};
    d.formatoTotales = 7;
    d.líneaNueva = false;
    d.comandosPropios = true;
    return d;
}

// The base is initialised before t_, so textos.cajasPropias is still intact when it is read and
// the move comes afterwards. The body relies on what the base has built by then: the pages, the
// grid, the totals, the code label and the toolbar.
AsistentePago::AsistentePago(bool recibo, TextosAsistente textos, QWidget* padre)
    : EditorPago(DescripciónAsistente(recibo, textos.cajasPropias), recibo, padre), t_(std::move(textos)) {
    // Falls back to 10000 twips when the page has no width yet.
    const double ancho = Fondo[0]->width() > 0 ? lustrin::PíxelesATwips(Fondo[0]->width()) : 10000;
    const double alto = lustrin::PíxelesATwips(Fondo[0]->height());

    // --- The company ---
    QWidget* p = Fondo[kEmpresa];
    Texto(p, t_.ayudante, 240, 200, ancho - 480, 360, true, 12);
    Texto(p, QStringLiteral("Seleccione la empresa contable del documento"), 240, 760, ancho - 480);
    MarcoEmpresa = new QFrame(p);
    MarcoEmpresa->setFrameShape(QFrame::Box);
    MarcoEmpresa->setStyleSheet(QStringLiteral("QFrame { color: #808080; }"));
    UbicarTwips(MarcoEmpresa, 240, 1100, 6000, 600);
    Texto(p, QStringLiteral("Observación"), 240, alto - 1300, 3000);
    Texto(p, kObservación, 240, alto - 1000, ancho - 480, 600, false);

    // --- The party ---
    p = Fondo[kParte];
    LblTítulo = Texto(p, t_.títuloParte, 240, 200, ancho - 480, 360, true, 12);
    Texto(p, t_.indicaciónParte, 240, 760, ancho - 480, 480, false);
    // Two search boxes for one party: 0 by name, 1 by document number. Both report to
    // CambioTercero with their index, so it knows which one to bring into line.
    for (int i = 0; i < 2; ++i) {
        Texto(p, i == 0 ? t_.rótuloParte : QStringLiteral("NIT O C.C."), i == 0 ? 240 : 5500, 1400, i == 0 ? 5100 : 2400);
        auto* t = new telarin::TextBox(p);
        t->setApariencia(2);
        t->setRowSource(t_.vistaParte);
        t->setListField(t_.camposParte[i]);
        t->setValidarLista(1);
        t->setToolTip(t_.ayudaParte[i]);
        UbicarTwips(t, i == 0 ? 240 : 5500, 1640, i == 0 ? 5100 : 2400, 330);
        TxtTercero[i] = t;
        QObject::connect(t, &telarin::TextBox::CambioValor, this, [this, i](const Valor& v) { CambioTercero(i, v); });
    }
    CmdCrear = Botón(p, t_.botónCrear, 8040, 1610, 1900);
    QObject::connect(CmdCrear, &QPushButton::clicked, this, [this] { CrearTercero(); });
    // Kept together because Iniciar hides these four when the wizard starts at the company page
    // and shows them when it starts here.
    Lbl = {Texto(p, QStringLiteral("Escriba parte del nombre o del número de documento y elija de la lista; si aún no "
                                   "está registrado, créelo con el botón."),
                 240, 2400, ancho - 480, 480, false),
           Texto(p, kObservación, 240, alto - 1000, ancho - 480, 600, false),
           Texto(p, QStringLiteral("La lista de deudas del paso siguiente se llena con lo que se le debe al elegido."), 240,
                 3000, ancho - 480, 480, false),
           Texto(p, QStringLiteral("Observación"), 240, alto - 1300, 3000)};

    // --- The debts ---
    p = Fondo[kDeudas];
    Texto(p, t_.encabezadoDeudas, 240, 200, ancho - 480, 300, true, 10);
    Texto(p,
          QStringLiteral("Para realizar el pago presione doble clic sobre el registro deseado o en otros selecciones el "
                         "tipo de pago deseado"),
          240, 600, ancho - 480, 480, false);
    MSCuentaPendientes = Lista(p, t_.columnasDeudas, 240, 1140, ancho - 480, alto - 2600);
    // The double click passes the current record of the list on as a number.
    QObject::connect(MSCuentaPendientes, &telarin::GridEditable::DblClick, this,
                     [this] { AgregarDeuda(MSCuentaPendientes->RegistroActual().toInt()); });
    Texto(p, QStringLiteral("OTROS PAGOS"), 240, alto - 1320, 3000);
    // No other payment is taken here: the buttons show what the editor offers.
    for (int i = 0; i < 2; ++i) {
        QPushButton* b = Botón(p, i == 0 ? QStringLiteral("Préstamos") : QStringLiteral("Adelantos"), 240 + i * 1800,
                               alto - 1000, 1600);
        b->setEnabled(false);
    }

    // --- The notes ---
    p = Fondo[kNotas];
    Texto(p, t_.encabezadoNotas, 240, 200, ancho - 480, 300, true, 10);
    Texto(p, t_.textoNotas, 240, 600, ancho - 480, 300, false);
    MsNotas = Lista(p, t_.columnasNotas, 240, 1000, ancho - 480, alto - 1400);
    QObject::connect(MsNotas, &telarin::GridEditable::DblClick, this, [this] {
        // Without a document there is nothing to attach a note to, and only entering the debts
        // page creates one.
        if (IdRegistro() == QLatin1String("0")) {
            plataforma::MsgBox(QStringLiteral("Pase primero a la lista de deudas: allí se crea el documento y se agrega lo que "
                                              "se paga."),
                               plataforma::Información, Descripción().título);
            return;
        }
        AgregarNota(MsNotas->RegistroActual().toInt());
    });

    // --- The review: the header boxes are the frame's; the code, the company,
    // the lines and the totals go on the page ---
    p = Fondo[kRevisión];
    Texto(p, t_.encabezadoCódigo, ancho - 6300, 120, 2100, 420, true, 10)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Qt hides a widget when its parent changes, so each one moved to this page needs show()
    // again.
    LblCódigo->setParent(p);
    UbicarTwips(LblCódigo, ancho - 4200, 120, 3960, 420);
    LblCódigo->show();
    LnkCampo = Texto(p, QString(), 240, 160, ancho - 6700, 300, true, 10);
    LnkCampo->setStyleSheet(QStringLiteral("color: #0B3D91;"));
    const QRect gridR = MS->geometry();
    // The totals go 120 twips below the grid, wherever the base has placed it.
    const double abajo = lustrin::PíxelesATwips(gridR.bottom()) + 120;
    // The base keeps no separate handle for these captions here, so they are found by their text;
    // it must match the names in d.totales exactly, or the labels stay off this page.
    for (QLabel* l : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (l->text() == QLatin1String("La suma de")) {
            l->setParent(p);
            UbicarTwips(l, 240, abajo, 2000, 240);
            l->show();
        } else if (l->text() == QLatin1String("Total")) {
            l->setParent(p);
            UbicarTwips(l, ancho - 2480, abajo, 2240, 240);
            l->show();
        }
    }
    TxtTotales[0]->setParent(p);
    TxtTotales[0]->setFormatoTexto(15);
    TxtTotales[0]->setAlignment(telarin::TextBox::Izquierdo);
    UbicarTwips(TxtTotales[0], 240, abajo + 240, ancho - 2840, 330);
    TxtTotales[1]->setParent(p);
    UbicarTwips(TxtTotales[1], ancho - 2480, abajo + 240, 2240, 330);
    for (telarin::TextBox* t : TxtTotales) t->show();

    // --- The print ---
    VistaPrevia = new telarin::ImpresiónDiseño(Fondo[kImprimir]);
    UbicarTwips(VistaPrevia, 0, 0, ancho, alto);

    // These buttons get 1 here and 0 on the print page, the only page where OperaciónPropia acts
    // on them. The step bar's call in AplicarPasos uses its flag the other way round: 1 for a step
    // that is wanted.
    for (int b = 2; b <= 4; ++b) BarrT->MostraOcultarBoton(b, 1);
}

// Starts a new run and can be called again on the same window: it forgets the party, opens an
// empty document, picks the first page and undoes the locks that CrearEncabezado set.
void AsistentePago::Iniciar() {
    // Muted first, so that the page changes below do not run CambioPágina.
    activo_ = false;
    tercero_.clear();
    Abrir(QStringLiteral("0"), 1, 0);
    for (int b = 2; b <= 4; ++b) BarrT->MostraOcultarBoton(b, 1);
    const comun::VariablesSesión& v = comun::VariablesBaseria();
    // A session allowed all companies begins at the company page with none chosen, and
    // CrearEncabezado refuses to go on until one is. Any other session takes its own company and
    // begins at the party page.
    if (v.SWTodasEmpresa == 1) {
        pasoInicial_ = 0;
        empresa_ = QStringLiteral("0");
        LlenarEmpresas();
        for (QLabel* l : Lbl) l->hide();
        LblTítulo->setText(t_.títuloPasoParte);
    } else {
        pasoInicial_ = 1;
        empresa_ = QString::number(v.IdEmpresa);
        for (QLabel* l : Lbl) l->show();
        LblTítulo->setText(t_.títuloParte);
    }
    AplicarPasos();
    for (telarin::TextBox* t : TxtTercero) {
        t->LlenarDatos(Valor(), 0, 0);
        t->setLocked(false);
    }
    CmdCrear->setEnabled(true);
    LnkCampo->clear();
    MostrarPágina(pasoInicial_);
    // Set by hand because CambioPágina, which normally records the page, is muted.
    anterior_ = pasoInicial_;
    activo_ = true;
}

void AsistentePago::AplicarPasos() {
    auto* pasos = dynamic_cast<telarin::MenuSuperior*>(Wizar);
    // A step bar of another type is left as it is.
    if (!pasos) return;
    // The step bar lays its steps out again (all shown) at its first resize:
    // it is laid out now, so that the steps hidden here stay hidden.
    if (pasos->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent e(pasos->size(), QSize());
        QCoreApplication::sendEvent(pasos, &e);
        // Cleared because the event has just been delivered; otherwise Qt would send it again when
        // the bar is shown and undo the hiding.
        pasos->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    pasos->MostraOcultarBoton(kEmpresa, pasoInicial_ == 0 ? 1 : 0);
    // Depends on the rows that the notes list holds at the moment of the call.
    pasos->MostraOcultarBoton(kNotas, MsNotas->CantidadRegistros() > 0 ? 1 : 0);
}

long long AsistentePago::EmpresaDocumento() const {
    const long long caja = EditorPago::EmpresaDocumento();
    // The document's own company wins; the choice made in the wizard counts only while the box
    // gives 0 or less.
    return caja > 0 ? caja : empresa_.toLongLong();
}

// With no party chosen the text is empty and converts to 0.
long long AsistentePago::Parte() const { return tercero_.toLongLong(); }

void AsistentePago::LlenarEmpresas() {
    // Boxes left from an earlier run are deleted, which also removes them from the page and drops
    // their connections.
    for (QCheckBox* c : ChkEmpresa) delete c;
    ChkEmpresa.clear();
    try {
        plataforma::Registros r =
            comun::ConexiónCompartida()->Consultar(QStringLiteral("SELECT IdEmpresa, Nombre FROM EmpresasContables ORDER BY Nombre"));
        for (; !r.Fin(); r.MoverSiguiente()) {
            auto* c = new QCheckBox(r.Campo(1).EsNulo() ? QString() : r.Campo(1).Texto(), Fondo[kEmpresa]);
            c->setProperty("IdEmpresa", r.Campo(0).Entero());
            c->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
            // The size is read before the box is added, so the rows fall at 1220, 1645, 2070 and
            // so on.
            UbicarTwips(c, 420, 1220 + 425 * double(ChkEmpresa.size()), 5700, 330);
            c->show();
            // Equals the position the box gets in ChkEmpresa below, which is how ElegirEmpresa
            // finds it.
            const int i = int(ChkEmpresa.size());
            QObject::connect(c, &QCheckBox::toggled, this, [this, i](bool marcada) { ElegirEmpresa(i, marcada); });
            ChkEmpresa.push_back(c);
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
    }
    // The frame holds the list, one company or many.
    const double filas = std::max<double>(1, double(ChkEmpresa.size()));
    // Three companies give 425 * 3 + 200 = 1475 twips; an empty list or a failed query still
    // leaves room for one row, 625.
    UbicarTwips(MarcoEmpresa, 240, 1100, 6000, 425 * filas + 200);
    // Keeps the frame behind the check boxes, so it does not cover them.
    MarcoEmpresa->lower();
}

// One company at a time: checking a box clears the others; clearing the chosen
// one leaves no company chosen.
void AsistentePago::ElegirEmpresa(int índice, bool marcada) {
    // Once the document exists its company no longer changes.
    if (IdRegistro() != QLatin1String("0")) return;
    const QString id = QString::number(ChkEmpresa[std::size_t(índice)]->property("IdEmpresa").toLongLong());
    if (!marcada) {
        // Clearing a box other than the chosen one must not lose the choice.
        if (empresa_ == id) empresa_ = QStringLiteral("0");
        return;
    }
    empresa_ = id;
    for (std::size_t i = 0; i < ChkEmpresa.size(); ++i)
        if (int(i) != índice && ChkEmpresa[i]->isChecked()) {
            // Keeps setChecked from calling back into this method. With company 3 checked,
            // checking 7 sets empresa_ to "7" and then clears the box of 3 silently.
            const QSignalBlocker b(ChkEmpresa[i]);
            ChkEmpresa[i]->setChecked(false);
        }
}

void AsistentePago::CambioTercero(int índice, const Valor& valor) {
    // The party of a document already created stays.
    if (IdRegistro() != QLatin1String("0")) return;
    QString id = Campo0(valor);
    // Zero, negative and non-numeric values all mean that no party is chosen.
    if (id.toLongLong() <= 0) id.clear();
    tercero_ = id;
    // Only the other box is written, since the one that changed already holds the choice; an empty
    // id clears it.
    TxtTercero[índice == 0 ? 1 : 0]->LlenarDatos(id.isEmpty() ? Valor() : Valor(id.toLongLong()), 0, 0);
    // Runs after tercero_ is set, because Parte() answers from it.
    LlenarDeudas();
    RevisarNotas(false);
}

void AsistentePago::CrearTercero() {
    if (IdRegistro() != QLatin1String("0")) return;
    // An empty optional means the window could not be opened; a result that is not a positive
    // number means nobody was created, and the earlier choice stays.
    const std::optional<QString> r = AbrirPorNombre(t_.abridorCrear, t_.argumentosCrear);
    if (!r) {
        plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información);
        return;
    }
    const long long id = r->trimmed().toLongLong();
    if (id <= 0) return;
    tercero_ = QString::number(id);
    for (telarin::TextBox* t : TxtTercero) t->LlenarDatos(Valor(id), 0, 0);
    LlenarDeudas();
    RevisarNotas(false);
}

// Turns the choices into a stored document and moves to the debts page. It answers false, leaving
// the choices editable, when the company or the party is missing or no valid id comes back.
bool AsistentePago::CrearEncabezado() {
    if (empresa_.toLongLong() <= 0) {
        plataforma::MsgBox(QStringLiteral("Antes de continuar debes de seleccionar la empresa contable"),
                           plataforma::Información, QStringLiteral("Empresa contable"));
        return false;
    }
    if (tercero_.toLongLong() <= 0) {
        plataforma::MsgBox(t_.sinParte, plataforma::Información, t_.títuloSinParte);
        return false;
    }
    // The session's cash account is proposed; one that is empty or not a positive number becomes
    // "0".
    QString cuenta = comun::VariablesBaseria().IdCuenta.trimmed();
    if (cuenta.toLongLong() <= 0) cuenta = QStringLiteral("0");
    const QString id = NuevoEncabezado(tercero_, cuenta, empresa_).trimmed();
    if (id.toLongLong() <= 0) return false;
    // The previous state is put back afterwards instead of plain true, so a caller that had
    // already muted the page changes keeps them muted.
    const bool activo = activo_;
    activo_ = false;
    Abrir(id, 1, 0);
    MostrarPágina(kDeudas);
    activo_ = activo;
    AplicarPasos();
    // The header now carries the party and the company, so the controls that choose them are
    // locked until Iniciar runs again.
    for (telarin::TextBox* t : TxtTercero) t->setLocked(true);
    CmdCrear->setEnabled(false);
    for (QCheckBox* c : ChkEmpresa) c->setEnabled(false);
    // Needs the document opened above, since the name is read from its company box.
    LnkCampo->setText(Txt[std::size_t(CajaEmpresa())]->DevolverValorImpreso().Texto());
    LlenarDeudas();
    RevisarNotas(false);
    return true;
}

// Reacts to a change of step. Entering the debts page without a document creates it; if that
// fails, the user returns to the page they came from. For example, going from page 1 to the debts
// with no party chosen shows the message and returns to 1, with anterior_ unchanged.
void AsistentePago::CambioPágina(int índice) {
    if (!activo_) return;
    if (índice == kDeudas && IdRegistro() == QLatin1String("0") && !CrearEncabezado()) {
        // The step stays where it was.
        activo_ = false;
        MostrarPágina(anterior_);
        activo_ = true;
        return;
    }
    // The print page without a document shows no preview and keeps its buttons withheld.
    const bool imprimir = índice == kImprimir && IdRegistro() != QLatin1String("0");
    for (int b = 2; b <= 4; ++b) BarrT->MostraOcultarBoton(b, imprimir ? 0 : 1);
    if (imprimir) {
        VistaPrevia->setZoom(90);
        // Built again on each entry to the page, from the document's id and today's date.
        VistaPrevia->VistaPrevia(t_.plantilla, IdRegistro(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    }
    // Recorded only for a step that was accepted, so it is a page that can be returned to.
    anterior_ = índice;
}

// Answers false for buttons outside 2 to 4 and true for those three, even when there is no
// document or another page is open and nothing is done.
bool AsistentePago::OperaciónPropia(int índice) {
    if (índice < 2 || índice > 4) return false;
    if (IdRegistro() == QLatin1String("0") || PáginaActual() != kImprimir) return true;
    // A nombreArchivo of "Recibo" and document 15 give "Recibo15".
    const QString nombre = t_.nombreArchivo + IdRegistro();
    switch (índice) {
    case 2: VistaPrevia->ImprimirArchivo(); break;
    case 3: VistaPrevia->CreateArchivo(nombre); break;
    case 4: VistaPrevia->EnviarPorCorreo(nombre, QStringLiteral("*"), QString()); break;
    }
    return true;
}

// Columns 1 to 3 are the settled amount, the Retención and the Descuento. Column 4, the Total, is
// left out, so editing it does not start the calculation; vouchers are not recalculated here at
// all.
void AsistentePago::CambioColumna(int fila, int columna, const QString& datos) {
    (void)fila, (void)datos;
    // The receipt's "Valor" column is what the line settles: the money received follows it.
    if (recibo_ && columna >= 1 && columna <= 3) RecibidoDeLínea();
}

void AsistentePago::RevisarAntesDeGrabar(plataforma::Conexión& c) {
    (void)c;
    // The id is "0" until the debts page has been entered, so a save pressed earlier is turned
    // down with a hint at the next step.
    if (IdRegistro().toLongLong() <= 0)
        Rechazar(QStringLiteral("Aún no hay documento: elija %1 y pase a la lista de deudas.").arg(t_.rótuloParte.toLower()));
}

}  // namespace baseria::tesoreria
