/*
 * Builds and runs the contact card in two variants, plain and electronic, from one table of
 * fields. A new card starts at the validation panel, which finds or creates the contact; an
 * existing one loads at once. Both then go through CargarContacto and CargarGrids, and Operación
 * either saves the contact, the customer terms and the account holder in one transaction or
 * leaves. idContacto_ and nuevo_ drive this: nuevo_ marks a contact created by this card, which
 * leaving deletes again. The detail grids write to their own tables at once and send a summary of
 * codes back to the card.
 */
#include "baseria/contactos/sub_contacto.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/contactos/clientes_contactos.h"
#include "baseria/contactos/sub_direccion.h"
#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace baseria {

namespace {

// Decides how Configurar sets up a box: free text, a list checked against its source, a check box,
// or a locked box whose content the card fills in.
enum Clase { kTexto, kLista, kCasilla, kFija };

// One field of the card: its column on each card, its list, its caption on each
// card and its place (row, column and span of a four-column grid).
struct Campo {
    // Place of the box in Txt and the number in its object name. The handlers use these numbers
    // directly, so renumbering a field means changing each switch and comparison that names it.
    int índice;
    // One index can hold different columns on the two cards. Index 6 is Empresa on the plain card
    // and SegundoApellido on the electronic one, and 3, 4 and 5 differ as well, so code that
    // touches the names must check the variant first.
    const char* simple;       // empty: not on the plain card
    const char* electrónica;  // empty: not on the electronic card
    Clase clase;
    const char* fuente;
    const char* lista;
    const char* rótuloSimple;
    const char* rótuloElectrónica;
    short formato;
    int fila, columna, ancho;              // on the electronic card
    int filaSimple, columnaSimple, anchoSimple;
};

// clang-format off
const Campo kCampos[] = {
    {0, "DocNúmero", "DocNúmero", kFija, "", "", "Documento", "Documento", 0, 0, 2, 1, 0, 1, 1},
    {1, "IdTipoRegimen", "IdTipoRegimen", kLista, "ConfTipoRegimen", "Id,TipoRegimen", "Régimen", "Régimen Fiscal", 0, 2, 0, 1, 2, 0, 1},
    {2, "IdTipoDocumento", "IdTipoDocumento", kLista, "ConfTipoDocumento", "Id,TipoDocumento,SwEmpresa,SwDigito", "Tipo de documento", "Tipo de Identificación", 0, 0, 1, 1, 0, 0, 1},
    {3, "Nombres", "Empresa", kTexto, "", "", "Segundo nombre", "", 0, 1, 0, 1, 1, 1, 1},
    {4, "PrimerApellido", "Nombres", kTexto, "", "", "Primer apellido", "", 0, 1, 1, 1, 1, 2, 1},
    {5, "SegundoApellido", "PrimerApellido", kTexto, "", "", "Segundo apellido", "", 0, 1, 2, 1, 1, 3, 1},
    {6, "Empresa", "SegundoApellido", kTexto, "", "", "Primer nombre", "", 0, 1, 3, 1, 1, 0, 1},
    {7, "Dirección", "Dirección", kTexto, "", "", "Dirección", "Dirección", 60, 5, 0, 2, 3, 0, 2},
    {8, "IdDepartamento", "IdDepartamento", kLista, "ConfDepartamentos", "Id,Departamento,Codigo", "Departamento", "Departamento", 0, 4, 2, 1, 3, 2, 1},
    {9, "IdCiudad", "IdCiudad", kLista, "Conf_Ciudades_Consulta", "Id,Municipio", "Ciudad ", "Ciudad ", 0, 4, 3, 1, 3, 3, 1},
    {10, "Teléfono1", "Teléfono1", kTexto, "", "", "Teléfono 1", "Teléfono 1", 0, 6, 0, 1, 4, 0, 1},
    {11, "Teléfono2", "Teléfono2", kTexto, "", "", "Teléfono 2", "Teléfono 2", 0, 6, 1, 1, 4, 1, 1},
    {12, "Teléfono3", "Teléfono3", kTexto, "", "", "Teléfono 3", "Teléfono 3", 0, 6, 2, 1, 4, 2, 1},
    {13, "CorreoElectronico", "CorreoElectronico", kTexto, "", "", "E-Mail", "E-Mail", 0, 5, 3, 1, 4, 3, 1},
    {14, "paginaWeb", "paginaWeb", kTexto, "", "", "Sitio Web", "Sitio Web", 0, 6, 3, 1, 5, 3, 1},
    {15, "IdBancoCuenta", "IdBancoCuenta", kLista, "LST_Bancos", "Id,NombreBanco", "Banco - Entidad financiera", "Banco - Entidad financiera", 0, 7, 0, 1, 6, 0, 1},
    {16, "IdTipoCuenta", "IdTipoCuenta", kLista, "LST_BancosTipoCuentas", "Id,TipoCuenta", "Tipo de cuenta", "Tipo de cuenta", 0, 7, 1, 1, 6, 1, 1},
    {17, "CuentaNúmero", "CuentaNúmero", kTexto, "", "", "Cuenta Número", "Cuenta Número", 0, 7, 3, 1, 6, 3, 1},
    {18, "NombreCuenta", "NombreCuenta", kTexto, "", "", "Nombre de la cuenta", "Nombre de la cuenta", 0, 7, 2, 1, 6, 2, 1},
    {19, "DigitoVerificacion", "DigitoVerificacion", kFija, "", "", "DV", "DV", 0, 0, 3, 1, 0, 2, 1},
    {20, "Ext1", "Ext1", kTexto, "", "", "Ext", "Ext", 17, 6, 0, 1, 4, 0, 1},
    {21, "Ext2", "Ext2", kTexto, "", "", "Ext", "Ext", 17, 6, 1, 1, 4, 1, 1},
    {22, "Ext3", "Ext3", kTexto, "", "", "Ext", "Ext", 17, 6, 2, 1, 4, 2, 1},
    {23, "IdActividadEconomica", "IdActividadEconomica", kLista, "", "", "Descripción actividad comercial", "Actividad económica", 0, 3, 0, 2, 5, 0, 3},
    {24, "", "IdTipoPersona", kLista, "Conf_TipoPersona", "Id,TipoPersona", "", "Tipo de Persona", 0, 0, 0, 1, 0, 0, 0},
    {25, "", "DetallesTributarios", kFija, "", "", "", "Detalle tributario", 0, 2, 1, 1, 0, 0, 0},
    {26, "", "DetallesResponsabilidades", kFija, "", "", "", "Responsabilidades fiscales", 0, 2, 2, 1, 0, 0, 0},
    {27, "", "SwReportar", kCasilla, "", "", "", "", 0, 2, 3, 1, 0, 0, 0},
    {28, "", "IdIdioma", kLista, "Conf_Idiomas", "Id,Idioma", "", "Idioma", 0, 4, 0, 1, 0, 0, 0},
    {29, "", "Barrio", kTexto, "", "", "", "Barrio", 0, 5, 2, 1, 0, 0, 0},
    {30, "", "MatriculaMercantil", kTexto, "", "", "", "Matricula Mercantil", 0, 3, 2, 1, 0, 0, 0},
    {31, "", "CodigoPostal", kTexto, "", "", "", "Código postal", 0, 3, 3, 1, 0, 0, 0},
    {32, "", "PUC_Cliente", kTexto, "", "", "", "Cuenta contable", 17, 0, 0, 0, 0, 0, 0},
    {33, "", "IdPais", kLista, "Conf_Paises", "Id,Pais", "", "País", 0, 4, 1, 1, 0, 0, 0},
};

// The customer terms (electronic card), on FondoCliente.
struct CampoCliente {
    const char* columna;
    Clase clase;
    const char* fuente;
    const char* lista;
    const char* rótulo;
    short formato;
};
// The order matters: it gives the place on the panel, four to a row, and the positions 1
// (DíasFactura) and 4 (IdVendedor) that Construir treats apart.
const CampoCliente kCliente[] = {
    {"ValorCupo", kTexto, "", "", "Valor cupo", 7},
    {"DíasFactura", kTexto, "", "", "Plazo", 0},
    {"AplicaRetención", kCasilla, "", "", "Aplica retención", 0},
    {"IdRetención", kLista, "ConfTablaRetenciones", "IdRetención,NombreRetención", "Retención", 0},
    {"IdVendedor", kLista, "Empleados", "IdEmpleado,NombreEmpleado", "Asesor", 0},
    {"ListaPrecio", kLista, "ClientesListaPrecio", "Id,NombreLista", "Lista de precios", 0},
    {"IdMoneda", kLista, "MonedasCambio", "Id,Moneda", "Moneda en que se le factura", 0},
    {"Descuento", kTexto, "", "", "Descuento", 13},
};
// clang-format on

constexpr double kIzquierda = 240, kColumna = 2520, kArriba = 620, kFila = 640, kCaja = 330;
// Rows 0 to 7 hold the electronic card's fields. Row 8 is left for the account holder and the
// customer panel starts at row 9.
constexpr int kFilasCampos = 8;

// Columns and rows become twips here. X(2) is 240 + 2 × 2520 = 5280 and Y(3) is 620 + 3 × 640 =
// 2540.
double X(int columna) { return kIzquierda + columna * kColumna; }
double Y(int fila) { return kArriba + fila * kFila; }
// The 160 taken off is the gap before the next column: Ancho(1) is 2360 and Ancho(2) is 4880. A
// wide box thus ends where the last column it covers would end.
double Ancho(int columnas) { return columnas * kColumna - 160; }

QLabel* Rótulo(QWidget* padre, const QString& texto) {
    auto* l = new QLabel(texto, padre);
    QFont f(QStringLiteral("Liberation Sans"), 8);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:#37474F;background:transparent"));
    return l;
}

// A list is limited to its own rows, and a check box carries its caption itself, which is why
// Construir makes no label for it. Format 0 leaves the box's own format alone.
void Configurar(telarin::TextBox* t, Clase clase, const char* fuente, const char* lista, short formato,
                const QString& rótulo) {
    switch (clase) {
    case kLista:
        t->setApariencia(telarin::TextBox::ComboBox);
        t->setRowSource(QString::fromUtf8(fuente));
        t->setListField(QString::fromUtf8(lista));
        t->setValidarLista(1);
        break;
    case kCasilla:
        t->setApariencia(telarin::TextBox::CheckBox);
        t->setCaption(rótulo);
        break;
    case kFija: t->setLocked(true); break;
    case kTexto: break;
    }
    if (formato) t->setFormatoTexto(formato);
}

// Index 0 is the tax detail and 1 the responsibilities. The same number picks the button, the
// panel, the grid and the summary box, so the arrays must keep this order.
const char* const kTablaDetalle[] = {"Contacto_DetalleTributario", "Contacto_Responsabilidades"};
// The first column's list gives its code as the third field (Id, description or name, code).
// Detalle_CambioColumna reads it by that position, so reordering the list would store the wrong
// text in Codigo.
const char* const kColumnasDetalle[] = {
    "IdTributo|IdTributo|7330|0|0|2|Conf_DetalleTributarioConsulta|Id,Descripcion,Codigo||0|0|0||;Codigo|Codigo|1200|0|"
    "0|0||||0|0|0||;Numero|Numero|1200|1|2|0||||0|0|0||;",
    "IdResponsabilidadFiscal|Nombre Responsabilidad|6130|0|0|2|Conf_ResponsabilidadesConsulta|Id,Nombre,Codigo||0|0|0|"
    "|;SwResponsableIVA|Responsable IVA|1200|0|18|1||||0|0|0||;Codigo|Codigo|1200|0|0|0||||0|0|0||;Numero|Numero|1200|1|"
    "2|0||||0|0|0||;"};

}  // namespace

FichaContacto::FichaContacto(Variante variante, QWidget* padre) : SubFormulario(padre), variante_(variante) {
    Construir();
}

void FichaContacto::Construir() {
    const bool e = variante_ == Variante::Electrónica;
    setWindowTitle(QStringLiteral("CONTACTO"));
    FijarTamañoTwips(4 * kColumna + 2 * kIzquierda, e ? Y(kFilasCampos + 1) + 3 * kFila + 620 : Y(8) + 200);
    FijarFondo(QColor(0xF4, 0xF6, 0xF8));
    CrearMarco();
    CrearBarrT(QStringLiteral("CONTACTO"),
               e ? QStringLiteral("0|0;Cancelar cambios|Grabar cambios y salir;|") : QStringLiteral("0|0;Cancelar cambios|;|"),
               {IconoBarra::Salir, IconoBarra::Grabar});

    // The plain card uses boxes 0 to 23 and the electronic one adds 24 to 33. Each index below
    // this count needs an entry in kCampos, because the signals are later connected to every slot
    // of Txt, and an empty slot would be a null pointer.
    const int cantidad = e ? 34 : 24;
    Txt.assign(std::size_t(cantidad), nullptr);
    for (const Campo& c : kCampos) {
        if (c.índice >= cantidad) continue;
        const QString columna = QString::fromUtf8(e ? c.electrónica : c.simple);
        const QString rótulo = QString::fromUtf8(e ? c.rótuloElectrónica : c.rótuloSimple);
        int fila = e ? c.fila : c.filaSimple, col = e ? c.columna : c.columnaSimple, ancho = e ? c.ancho : c.anchoSimple;
        double x = X(col), w = Ancho(ancho);
        // The telephones leave room for their extension on the right.
        if (c.índice >= 10 && c.índice <= 12) w -= 700;
        // The extension shares its telephone's cell. With a cell of 2360 the telephone takes the
        // first 1660 and the extension starts at 1740, which leaves 80 between them.
        if (c.índice >= 20 && c.índice <= 22) {
            x = X(col) + Ancho(1) - 620;
            w = 620;
        }
        if (c.índice == 19) w = 600;
        // Makes room for the "+" button: the box ends at 1940 of its 2360 cell and the button, 380
        // wide, starts at 1980.
        if (c.índice == 25 || c.índice == 26) w -= 420;
        auto* t = new telarin::TextBox(this);
        t->setObjectName(QStringLiteral("Txt%1").arg(c.índice));
        // Loading and saving find the column by this name, so it is the link between the box and
        // the record.
        t->setDataField(columna);
        Configurar(t, c.clase, c.fuente, c.lista, c.formato,
                   c.índice == 27 ? QStringLiteral("Notificar") : rótulo);
        // The activity list has a different source and fields on each card, so the table leaves
        // them empty and the box is set up a second time here.
        if (c.índice == 23)
            Configurar(t, kLista, e ? "ConfActividadesComercialesConsulta" : "ConfActividadesComerciales",
                       e ? "Id,CodigoDecripcion" : "Id,Descripcion", 0, rótulo);
        if (c.índice == 4 || c.índice == 6) { /* names: captions come from Lbl on the electronic card */ }
        if (c.índice == 19) t->setAlignment(telarin::TextBox::Centro);
        if (c.índice == 0) t->setToolTip(QStringLiteral("Número de la cedula o el N.I.T.  de la empresa"));
        Txt[std::size_t(c.índice)] = t;
        // Skips the placing and the label, since this box is moved to the customer panel once that
        // exists.
        if (c.índice == 32) continue;  // placed on the customer panel
        UbicarTwips(t, x, Y(fila) + 250, w, kCaja);
        if (!rótulo.isEmpty() && c.clase != kCasilla && !(e && c.índice >= 3 && c.índice <= 6)) {
            QLabel* l = Rótulo(this, rótulo);
            UbicarTwips(l, x, Y(fila), c.índice == 25 || c.índice == 26 ? Ancho(1) : w, 240);
            // The check digit's label is stored under 90 instead of 19. MostrarDígito and
            // CalcularDigito look it up by that number.
            LblTítulos[c.índice == 19 ? 90 : c.índice] = l;
        }
    }
    if (e) {
        Lbl[0] = Rótulo(this, QStringLiteral("Nombres"));
        UbicarTwips(Lbl[0], X(0), Y(1), Ancho(2), 240);
        Lbl[1] = Rótulo(this, QStringLiteral("Apellidos"));
        UbicarTwips(Lbl[1], X(2), Y(1), Ancho(2), 240);
        for (int i = 0; i < 2; ++i) {
            auto* b = new QPushButton(QStringLiteral("+"), this);
            b->setToolTip(i == 0 ? QStringLiteral("Agregar detalles tributarios") : QStringLiteral("Agregar responsabilidades"));
            UbicarTwips(b, X(1 + i) + Ancho(1) - 380, Y(2) + 250, 380, kCaja);
            connect(b, &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
            Cmd[std::size_t(i)] = b;
        }
    }
    // The holder document of the bank account.
    QLabel* lt = Rótulo(this, QStringLiteral("Documento del titular de la cuenta"));
    const int filaTitular = e ? 8 : 7;
    UbicarTwips(lt, X(0), Y(filaTitular), Ancho(2), 240);
    TxtDocumento = new QLineEdit(this);
    TxtDocumento->setObjectName(QStringLiteral("TxtDocumento"));
    UbicarTwips(TxtDocumento, X(0), Y(filaTitular) + 250, Ancho(1), kCaja);
    // textEdited is raised by the user's typing and not by setText, so loading a contact does not
    // mark the holder as changed.
    connect(TxtDocumento, &QLineEdit::textEdited, this, [this] { TxtDocumento_CambioValor(); });

    if (e) {
        FondoCliente = new QWidget(this);
        FondoCliente->setObjectName(QStringLiteral("FondoCliente"));
        FondoCliente->setAutoFillBackground(true);
        FondoCliente->setStyleSheet(QStringLiteral("#FondoCliente{background:#E3EDF7;border:1px solid #B0C4DE}"));
        // Its check box takes the panel's colour, not the form's.
        QPalette fondo = FondoCliente->palette();
        fondo.setColor(QPalette::Window, QColor(0xE3, 0xED, 0xF7));
        FondoCliente->setPalette(fondo);
        UbicarTwips(FondoCliente, kIzquierda - 60, Y(kFilasCampos + 1) - 80, 4 * kColumna + 20, 3 * kFila + 380);
        UbicarTwips(Rótulo(FondoCliente, QStringLiteral("CONDICIONES DEL CLIENTE")), 60, 40, 4000, 240);
        for (std::size_t i = 0; i < std::size(kCliente); ++i) {
            const CampoCliente& c = kCliente[i];
            auto* t = new telarin::TextBox(FondoCliente);
            t->setObjectName(QStringLiteral("TxtCliente%1").arg(i));
            t->setDataField(QString::fromUtf8(c.columna));
            Configurar(t, c.clase, c.fuente, c.lista, c.formato, QString::fromUtf8(c.rótulo));
            if (c.formato == 7 || c.formato == 13 || i == 1) t->setAlignment(telarin::TextBox::Derecho);
            if (i == 4) t->setFiltroCombo(QStringLiteral("SWAsesor=1"));  // advisers only
            // Eight terms fill two rows of four: item 6 lands in row 1, column 2.
            const int fila = int(i) / 4, col = int(i) % 4;
            const double x = 60 + col * kColumna, y = 320 + fila * kFila;
            UbicarTwips(t, x, y + 250, Ancho(1), kCaja);
            if (c.clase != kCasilla) UbicarTwips(Rótulo(FondoCliente, QString::fromUtf8(c.rótulo)), x, y, Ancho(1), 240);
            TxtCliente.push_back(t);
        }
        // The customer's ledger account sits on the same panel, right of the terms.
        telarin::TextBox* puc = Txt[32];
        // The parent changes before the box is placed because positions are relative to the
        // parent.
        puc->setParent(FondoCliente);
        UbicarTwips(puc, 60, 320 + 2 * kFila + 250, Ancho(1), kCaja);
        UbicarTwips(Rótulo(FondoCliente, QStringLiteral("Cuenta contable")), 60, 320 + 2 * kFila, Ancho(1), 240);
        ConstruirPanelDetalle(0);
        ConstruirPanelDetalle(1);
    }

    // The validation panel.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Fondo0"));
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("#Fondo0{background:white;border:1px solid #90A4AE}"));
    UbicarTwips(panel, 120, 460, 6200, 2300);
    auto* título = Rótulo(panel, QStringLiteral("Validación del documento"));
    título->setFont(QFont(QStringLiteral("Liberation Sans"), 11, QFont::Bold));
    UbicarTwips(título, 240, 120, 5700, 330);
    UbicarTwips(Rótulo(panel, QStringLiteral("Número del documento")), 240, 560, 5700, 240);
    TxtCedula = new telarin::TextBox(panel);
    TxtCedula->setObjectName(QStringLiteral("TxtCedula"));
    UbicarTwips(TxtCedula, 240, 820, 4300, 380);
    auto* validar = new QPushButton(QStringLiteral("Validar"), panel);
    UbicarTwips(validar, 4700, 820, 1260, 380);
    auto* instrucción = new QLabel(QStringLiteral("Ingrese el Número del documento y presione la tecla enter  para validar o "
                                                  "presione clic en el boton de validar"),
                                   panel);
    instrucción->setWordWrap(true);
    instrucción->setStyleSheet(QStringLiteral("color:#546E7A;background:transparent"));
    UbicarTwips(instrucción, 240, 1340, 5700, 760);
    // A change of the value and the button lead to the same check. The second call for one number
    // finds the panel already hidden and does nothing.
    connect(TxtCedula, &telarin::TextBox::CambioValor, this,
            [this](const plataforma::Valor& v) { TxtCedula_CambioValor(v.Texto()); });
    connect(validar, &QPushButton::clicked, this, [this] { TxtCedula_CambioValor(TxtCedula->Text().Texto()); });
    Fondo = {panel};
    panel->hide();

    // Connected after the boxes are set up, so that setting them up cannot run the handlers on a
    // half-built card.
    for (std::size_t i = 0; i < Txt.size(); ++i)
        connect(Txt[i], &telarin::TextBox::CambioValor, this, [this, i](const plataforma::Valor&) { Txt_CambioValor(int(i)); });
    OrganizarSubFormulario(*this);
    auto* teclas = new FiltroTeclas(this, [this](int t, Qt::KeyboardModifiers) { return Tecla(t); });
    teclas->Vigilar(this);
}

// Builds one hidden panel with its bar and grid for the given table. The panel number is captured
// in each connection, so both panels share the same handlers.
void FichaContacto::ConstruirPanelDetalle(int panel) {
    auto* frm = new QWidget(this);
    frm->setObjectName(panel == 0 ? QStringLiteral("FrmDetalleTributario") : QStringLiteral("FrmResponsabilidades"));
    frm->setAutoFillBackground(true);
    frm->setStyleSheet(QStringLiteral("#%1{background:white;border:1px solid #607D8B}").arg(frm->objectName()));
    UbicarTwips(frm, 240, 1800, 4 * kColumna - 100, 3600);
    auto* barra = new telarin::BarrT(frm);
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Título"), panel == 0 ? QStringLiteral("DETALLE TRIBUTARIO") : QStringLiteral("RESPONSABILIDADES"));
    p.Escribir(QStringLiteral("CantidadBotones"), 4);
    p.Escribir(QStringLiteral("PropiedadesBotones"), QStringLiteral("0|0|0|0;|||Borrar detalle|Agregar detalle;|||"));
    // The order of the icons fixes the numbers that the bar sends to Detalle_Operación: 0 leaves,
    // 1 saves, 2 deletes and 3 adds.
    const IconoBarra iconos[] = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Borrar, IconoBarra::Agregar};
    for (int i = 0; i < 4; ++i) p.Escribir(QStringLiteral("BotonIcon") + QString::number(i), ImagenIconoBarra(iconos[i]));
    barra->LeerPropiedades(p);
    barra->setGeometry(0, 0, frm->width(), barra->height());
    connect(barra, &telarin::BarrT::Operacion, this, [this, panel](int i) { Detalle_Operación(panel, i); });
    auto* grid = new telarin::GridEditable(frm);
    grid->setObjectName(panel == 0 ? QStringLiteral("MsDetalleTributario") : QStringLiteral("MsResponsabilidades"));
    grid->setConexionTabla(QString::fromUtf8(kTablaDetalle[panel]));
    grid->setCampoPrincipal(QStringLiteral("Id"));
    grid->setNuevo_Ultimo(1);
    grid->GuardarPropiedades(QString::fromUtf8(kColumnasDetalle[panel]));
    grid->setGeometry(0, barra->height(), frm->width(), frm->height() - barra->height());
    connect(grid, &telarin::GridEditable::NuevoRegistro, this, [this, panel] { AgregarDetalle(panel); });
    connect(grid, &telarin::GridEditable::CambioColumna, this,
            [this, panel](int f, int c, const QString& d) { Detalle_CambioColumna(panel, f, c, d); });
    FrmDetalle[std::size_t(panel)] = frm;
    MsDetalle[std::size_t(panel)] = grid;
    frm->hide();
}

// isVisibleTo asks whether the panel would show together with the card. isVisible would answer
// false while the card itself is not on screen yet.
bool FichaContacto::PanelValidaciónVisible() const { return !Fondo.empty() && Fondo[0]->isVisibleTo(this); }

// Starts without a contact. While idContacto_ is empty, saving just closes the card, and adding a
// detail row does nothing.
void FichaContacto::IniciarNuevo() {
    idContacto_.clear();
    nuevo_ = false;
    titularCambió_ = false;
    cerrada_ = false;
    Fondo[0]->show();
    Fondo[0]->raise();
    TxtCedula->setFocus();
}

void FichaContacto::IniciarModificar(const QString& idContacto) {
    // The contact existed before the card opened, so leaving must not delete it.
    nuevo_ = false;
    titularCambió_ = false;
    cerrada_ = false;
    Fondo[0]->hide();
    idContacto_ = idContacto;
    CargarContacto();
    CargarGrids();
}

void FichaContacto::TxtCedula_CambioValor(const QString& número) {
    if (!PanelValidaciónVisible()) return;
    const std::optional<ContactoElegido> c = ValidarDocumentoContacto(número, kAvisoClienteExiste);
    // Refused, declined or failed: the panel stays for another number and idContacto_ is left as
    // it was.
    if (!c) {
        TxtCedula->setFocus();
        return;
    }
    idContacto_ = c->id;
    // True when the check has just inserted the contact. For a contact found in the database it
    // stays false, and leaving keeps the record.
    nuevo_ = c->nuevo;
    Fondo[0]->hide();
    ElegirContacto(true);
}

void FichaContacto::ElegirContacto(bool asegurarCliente) {
    // The customer row has to exist before the terms are loaded and saved, because saving them is
    // an UPDATE, which changes nothing when the row is missing.
    if (asegurarCliente) ValidarCliente(idContacto_);
    CargarContacto();
    CargarGrids();
    if (Txt[1]) Txt[1]->setFocus();
}

// The fields are loaded first because the last three calls read them: the document type decides
// the name boxes and the check digit, and the department decides the list of cities.
void FichaContacto::CargarContacto() {
    LlenarCampos(*this, QStringLiteral("Contactos"), QStringLiteral("IdContacto"), idContacto_);
    if (!TxtCliente.empty())
        LlenarCamposClientesProveedor(TxtCliente, QStringLiteral("Clientes"), QStringLiteral("IdCliente"), idContacto_);
    const QString titular =
        comun::BuscarCampo(QStringLiteral("Documento"), QStringLiteral("ContactoComplemento"), QStringLiteral("IdContacto = ?"),
                           {IdContactoVálido(idContacto_).value_or(0)});
    // The look-up's "0" is taken as no holder document, so the box is left empty.
    TxtDocumento->setText(titular == QLatin1String("0") ? QString() : titular);
    // What is on screen now matches the database, so GrabarTitular has nothing to write until the
    // user types.
    titularCambió_ = false;
    RevisarTipoContacto();
    FiltrarCiudadDepartamento();
    MostrarDígito();
}

void FichaContacto::CargarGrids() {
    if (variante_ != Variante::Electrónica) return;
    const auto id = IdContactoVálido(idContacto_);
    for (int p = 0; p < 2; ++p)
        MsDetalle[std::size_t(p)]->LlenarGrid(
            QStringLiteral("SELECT * FROM %1 WHERE IdContacto = ? ORDER BY Id").arg(QString::fromUtf8(kTablaDetalle[p])),
            {id.value_or(0)});
}

// Reads one field, counted from 0, of the list row chosen in a box. For the document type (box 2)
// field 2 is SwEmpresa and 3 is SwDigito. With nothing chosen the answer is empty, which toInt
// turns into 0.
QString FichaContacto::CampoLista(int índice, int campo) const {
    const QString v = Txt[std::size_t(índice)]->CamposValores();
    if (v.isEmpty() || v == QLatin1String("-1")) return QString();
    return comun::Campo_MT(v, campo, QStringLiteral("|"));
}

// Shows or hides the stored digit without computing it again, so opening a contact does not alter
// what was saved. CalcularDigito is for changes made on the card.
void FichaContacto::MostrarDígito() {
    const bool visible = CampoLista(2, 3).toInt() == 1;
    Txt[19]->setVisible(visible);
    if (LblTítulos.count(90)) LblTítulos[90]->setVisible(visible);
}

void FichaContacto::CalcularDigito() {
    if (CampoLista(2, 3).toInt() != 1) {
        Txt[19]->setVisible(false);
        if (!Txt[19]->Text().Texto().isEmpty()) Txt[19]->setText(QString());
        if (LblTítulos.count(90)) LblTítulos[90]->setVisible(false);
        return;
    }
    const QString dígito = DígitoDeDocumento(Txt[0]->Text().Texto());
    // Compared first so that an equal digit is not written again.
    if (Txt[19]->Text().Texto() != dígito) Txt[19]->setText(dígito);
    Txt[19]->setVisible(true);
    if (LblTítulos.count(90)) LblTítulos[90]->setVisible(true);
}

void FichaContacto::RevisarTipoContacto() {
    if (variante_ == Variante::Simple) {
        // A firm (SwEmpresa not 0, or no document type at all) keeps its name in Empresa.
        const QString sw = CampoLista(2, 2);
        // A person needs SwEmpresa present and equal to 0. With no type chosen the text is empty
        // and the card takes the layout of a firm.
        const bool persona = !sw.isEmpty() && sw.toInt() == 0;
        if (LblTítulos.count(6)) LblTítulos[6]->setText(persona ? QStringLiteral("Primer nombre") : QStringLiteral("Nombre de la empresa"));
        const QRect r = Txt[6]->geometry();
        // A firm's name spreads over the places of boxes 3, 4 and 5, which are hidden below;
        // raising the box keeps it above them.
        Txt[6]->setGeometry(r.x(), r.y(), persona ? PxX(Ancho(1)) : PxX(7320), r.height());
        if (!persona) Txt[6]->raise();
        for (int i : {3, 4, 5}) {
            Txt[std::size_t(i)]->setVisible(persona);
            if (LblTítulos.count(i)) LblTítulos[i]->setVisible(persona);
        }
        return;
    }
    const bool jurídica = Txt[24]->Text().Texto().trimmed() == QLatin1String("1");
    Lbl[0]->setText(jurídica ? QStringLiteral("Razón Social") : QStringLiteral("Nombres"));
    Lbl[1]->setText(jurídica ? QStringLiteral("Nombre Comercial") : QStringLiteral("Apellidos"));
    // On the electronic card boxes 3 and 5 hold the legal and the trade name of a firm. Each
    // doubles from one column to two, over the place of box 4 or 6, which the next loop hides.
    for (int i : {3, 5}) {
        const QRect r = Txt[std::size_t(i)]->geometry();
        Txt[std::size_t(i)]->setGeometry(r.x(), r.y(), PxX(jurídica ? Ancho(2) : Ancho(1)), r.height());
    }
    for (int i : {4, 6}) {
        Txt[std::size_t(i)]->setVisible(!jurídica);
        // A box out of use also gives up the focus, so moving through the card with the keyboard
        // does not stop at it.
        Txt[std::size_t(i)]->setFocusPolicy(jurídica ? Qt::NoFocus : Qt::StrongFocus);
    }
}

void FichaContacto::FiltrarCiudadDepartamento() {
    // Limits the cities to the code of the chosen department: code 05 gives
    // CodigoDepartamento='05'. Quotes are removed from the code because one inside it would end
    // the literal early.
    Txt[9]->setFiltroCombo(QStringLiteral("CodigoDepartamento='") + CampoLista(8, 2).remove(u'\'') + u'\'');
}

// Runs the change handler itself after filling the box, so the fields that depend on it follow.
void FichaContacto::ElegirValor(int índice, const QString& valor) {
    Txt[std::size_t(índice)]->LlenarDatos(valor, 0, 1);
    Txt_CambioValor(índice);
}

void FichaContacto::Txt_CambioValor(int índice) {
    switch (índice) {
    case 0: CalcularDigito(); break;
    case 2:
        CalcularDigito();
        RevisarTipoContacto();
        break;
    case 8: FiltrarCiudadDepartamento(); break;
    case 24:
        // The plain card has no box 24, so reading it there would go past the end of Txt.
        if (variante_ != Variante::Electrónica) break;
        // Boxes 4 and 6 are hidden for a firm. They are emptied so that the names of a person
        // typed earlier are not saved out of sight.
        if (Txt[24]->Text().Texto().trimmed() == QLatin1String("1")) {
            Txt[4]->setText(QString());
            Txt[6]->setText(QString());
        }
        CalcularDigito();
        RevisarTipoContacto();
        break;
    default: break;
    }
}

void FichaContacto::TxtDocumento_CambioValor() { titularCambió_ = true; }

// Runs inside the transaction opened by Operación and lets errors through, so that a failure here
// also undoes the contact's changes. An empty text deletes the row; otherwise the row is updated
// if present and inserted if not.
void FichaContacto::GrabarTitular() {
    if (!titularCambió_) return;
    auto& c = *comun::ConexiónCompartida();
    const long long id = IdContactoVálido(idContacto_).value_or(0);
    const QString documento = TxtDocumento->text();
    if (documento.isEmpty()) {
        c.Ejecutar(QStringLiteral("DELETE FROM ContactoComplemento WHERE IdContacto = ?"), {id});
    } else if (!c.Consultar(QStringLiteral("SELECT 1 FROM ContactoComplemento WHERE IdContacto = ?"), {id}).Fin()) {
        c.Ejecutar(QStringLiteral("UPDATE ContactoComplemento SET Documento = ? WHERE IdContacto = ?"), {documento, id});
    } else {
        c.Ejecutar(QStringLiteral("INSERT INTO ContactoComplemento (IdContacto, Documento) VALUES (?, ?)"), {id, documento});
    }
}

void FichaContacto::Operación(int índice) {
    if (índice == 0) {
        if (nuevo_) {
            if (!BorrarContactoCreado(idContacto_)) return;  // the message is shown; the card stays
            // AbrirNuevo hands this id to the caller, so "0" tells it that no contact remains.
            idContacto_ = QStringLiteral("0");
            nuevo_ = false;
        }
        Cerrar();
        return;
    }
    if (índice != 1) return;
    const auto id = IdContactoVálido(idContacto_);
    if (!id) {
        // No contact validated yet: nothing to write.
        Cerrar();
        return;
    }
    // Checked before the transaction, so a refused name writes nothing.
    if (const std::optional<QString> rechazo = NombreContactoInválido(Txt)) {
        plataforma::MsgBox(*rechazo, plataforma::Crítico, QStringLiteral("Contacto"));
        return;  // the card stays with what was typed
    }
    try {
        auto& c = *comun::ConexiónCompartida();
        // Contact, customer terms and holder are written together or not at all.
        plataforma::EnTransacción(c, [&] {
            EscribirCambios(Txt, QStringLiteral("Contactos"), QStringLiteral("IdContacto"), *id);
            if (!TxtCliente.empty()) EscribirCambios(TxtCliente, QStringLiteral("Clientes"), QStringLiteral("IdCliente"), *id);
            GrabarTitular();
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Contacto"));
        // nuevo_ keeps its value, so a contact created by this card is still deleted if the user
        // leaves after a failed save.
        return;
    }
    nuevo_ = false;  // saved: leaving no longer discards it
    Cerrar();
}

bool FichaContacto::Tecla(int tecla) {
    if (tecla == Qt::Key_Escape) Operación(0);
    else if (tecla == Qt::Key_F10) Operación(1);
    else return false;
    return true;
}

void FichaContacto::Cmd_Click(int índice) {
    // The plain card builds no detail panels, so there would be nothing to show.
    if (variante_ != Variante::Electrónica || índice < 0 || índice > 1) return;
    FrmDetalle[std::size_t(índice)]->show();
    FrmDetalle[std::size_t(índice)]->raise();
}

void FichaContacto::Detalle_Operación(int panel, int índice) {
    switch (índice) {
    // Both close the panel, but 0 leaves the summary box as it was. The rows added are already in
    // the table, so 1 has just the summary left to bring up to date.
    case 0:
    case 1:
        FrmDetalle[std::size_t(panel)]->hide();
        if (índice == 1) Resumen(panel);
        break;
    case 2:
        MsDetalle[std::size_t(panel)]->BorrarRegistro();
        Resumen(panel);
        break;
    case 3: AgregarDetalle(panel); break;
    default: break;
    }
}

void FichaContacto::AgregarDetalle(int panel) {
    const auto id = IdContactoVálido(idContacto_);
    if (!id) return;
    telarin::GridEditable* g = MsDetalle[std::size_t(panel)];
    // Taken before the insert, the count is the position of the new row, because the grid is
    // reloaded in order of Id. With 3 rows at 0 to 2, the new one is at 3.
    const int filas = g->CantidadRegistros();
    // The row is inserted with just the contact's id and completed in the grid. A result other
    // than 0 counts as failure and leaves the grid as it is.
    if (comun::EjecutarSQL(QStringLiteral("INSERT INTO %1 (IdContacto) VALUES (?)").arg(QString::fromUtf8(kTablaDetalle[panel])),
                           {*id}) != 0)
        return;
    CargarGrids();
    g->RefrescarFila(filas, -1);
}

void FichaContacto::Detalle_CambioColumna(int panel, int fila, int columna, const QString& datosRegistro) {
    // Just the first column is a list that brings a code; editing the others does not alter the
    // summary.
    if (columna != 0) return;
    telarin::GridEditable* g = MsDetalle[std::size_t(panel)];
    g->Save_Fields(QStringLiteral("Codigo"), comun::Campo_MT(datosRegistro, 2, QStringLiteral("|")));
    g->RefrescarFila(fila, -1);
    Resumen(panel);
}

void FichaContacto::Resumen(int panel) {
    if (panel == 0) GrabarTributos();
    else GrabarResponsabilidades();
}

namespace {
// Joins the codes in the order the rows were added, so codes 01 and 04 give "01,04". No rows give
// an empty text.
QString Códigos(const char* tabla, long long id) {
    QStringList códigos;
    plataforma::Registros r = comun::LLenarRegistros(
        QStringLiteral("SELECT Codigo FROM %1 WHERE IdContacto = ? ORDER BY Id").arg(QString::fromUtf8(tabla)), {id});
    for (; !r.Fin(); r.MoverSiguiente()) códigos << r.Campo(0).Texto();
    return códigos.join(u',');
}
}  // namespace

void FichaContacto::GrabarTributos() {
    if (variante_ != Variante::Electrónica) return;
    const QString s = Códigos(kTablaDetalle[0], IdContactoVálido(idContacto_).value_or(0));
    // Written when it differs, so an unchanged summary does not count as an edit. The text reaches
    // the contact's record when the card is saved.
    if (Txt[25]->Text().Texto() != s) Txt[25]->setText(s);
}

void FichaContacto::GrabarResponsabilidades() {
    if (variante_ != Variante::Electrónica) return;
    const QString s = Códigos(kTablaDetalle[1], IdContactoVálido(idContacto_).value_or(0));
    if (Txt[26]->Text().Texto() != s) Txt[26]->setText(s);
}

void FichaContacto::Cerrar() {
    // Tells AbrirNuevo that the card ended through Operación.
    cerrada_ = true;
    done(0);
}

namespace {
template <class Ficha>
QString AbrirNuevo() {
    Ficha f;
    f.IniciarNuevo();
    MostrarModal(f);
    // Without this, a contact created by the check would stay in the database when the window is
    // closed without Operación. It must run before the id is read, because leaving sets it to "0".
    if (!f.Cerrada()) f.Operación(0);  // closed another way: as leaving
    return f.IdContacto();
}
// Needs no step after the modal loop: nuevo_ is false here, so closing in another way leaves
// nothing to delete.
template <class Ficha>
void AbrirModificar(const QString& id) {
    Ficha f;
    f.IniciarModificar(id);
    MostrarModal(f);
}
}  // namespace

QString SubContacto::Nuevo() { return AbrirNuevo<SubContacto>(); }
void SubContacto::Modificar(const QString& id) { AbrirModificar<SubContacto>(id); }
QString SubContactoElectronico::Nuevo() { return AbrirNuevo<SubContactoElectronico>(); }
void SubContactoElectronico::Modificar(const QString& id) { AbrirModificar<SubContactoElectronico>(id); }

// Registers both cards, and the address form with them, when called. The first argument
// "Modificar", in upper or lower case, edits the contact named by the second and answers an empty
// text. Any other first argument, or none, opens a new card and answers its contact id.
void RegistrarFichasContacto() {
    RegistrarSubDireccion();
    RegistrarAbridor(QStringLiteral("SubContacto"), [](const QStringList& a) {
        if (a.value(0).compare(QLatin1String("Modificar"), Qt::CaseInsensitive) == 0) {
            SubContacto::Modificar(a.value(1));
            return QString();
        }
        return SubContacto::Nuevo();
    });
    RegistrarAbridor(QStringLiteral("SubContactoElectronico"), [](const QStringList& a) {
        if (a.value(0).compare(QLatin1String("Modificar"), Qt::CaseInsensitive) == 0) {
            SubContactoElectronico::Modificar(a.value(1));
            return QString();
        }
        return SubContactoElectronico::Nuevo();
    });
}

}  // namespace baseria
