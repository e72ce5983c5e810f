/*
 * Builds, loads and saves the settings screen from one table whose rows say which control shows a
 * key, how its text is read and where it stands. The constructor turns each row into a control and
 * files it under the row's index in Txt, LblColor or Chk; Cargar and Grabar find it again by that
 * index. Cargar records which keys were stored and what each control showed, and Grabar needs both
 * records to decide what to write, so loading must come first. Colours are kept in colores_, the
 * swatches only display them. The folder, logo and department choosers are separate dialogs opened
 * by name.
 */
#include "vendora/touch/sub_configurar_cuadricula.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"
#include "telarin/textbox/textbox.h"
#include "vendora/touch/ajustes_touch.h"
#include "vendora/touch/lst_cuentas.h"

#include <QColorDialog>
#include <QLabel>
#include <QMouseEvent>

namespace vendora::touch {

namespace {
using C = ControlAjuste;
using R = ReglaAjuste;

// Passed as the default when a key is read, so that an absent key can be told from one stored as
// an empty text. It begins with a control character, which a setting typed by a user would not
// contain.
const QString Ausente = QStringLiteral("\x01ausente");
const QString TítuloPantalla = QStringLiteral("Configurar punto de venta");

// Fifteen significant digits keep whole settings free of an exponent: 14215660 gives "14215660",
// where the default six digits would give "1.42157e+07".
QString TextoNúmero(double v) { return QString::number(v, 'g', 15); }

// A label that reports its clicks (the colour swatches).
class Muestra : public QLabel {
public:
    // A plain callback instead of a signal, so this local class needs no Q_OBJECT. While it is
    // empty, clicks do nothing.
    std::function<void()> alClic;
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        QLabel::mousePressEvent(e);
        if (e->button() == Qt::LeftButton && alClic) alClic();
    }
};
}  // namespace

// The rows are built once, on the first call, and shared afterwards. The index must be unique
// within its map, and Caja and Lista share Txt: a new box may not reuse 15, 22 or 23, which are
// lists, nor 18, which the constructor gives to a box without a key. Row order matters twice, as
// it is both the order of saving and the order from top to bottom within a section.
const std::vector<AjustePuntoVenta>& TablaAjustesPuntoVenta() {
    static const std::vector<AjustePuntoVenta> t = {
        {"N_Columnas", C::Caja, 0, "Cant col.", R::Numero, "5", 1, "4"},
        {"N_Filas", C::Caja, 1, "Número de filas", R::Numero, "12", 7, "no reader"},
        {"Espacio", C::Caja, 2, "Esp entre filas", R::Numero, "50", 1, "50"},
        {"Tamaño_Letras", C::Caja, 3, "Tamaño letra", R::Numero, "8", 1, "8"},
        {"Alto_Fila", C::Caja, 4, "Alto fila cuadricula", R::Numero, "300", 3, "300"},
        {"Color_Departamentos", C::Muestra, 0, "Fondo", R::Color, "", 2, "white"},
        {"Color_Botones", C::Muestra, 1, "Departamentos", R::Color, "", 2, "the button's design colour"},
        {"Color_Letra_Departementos", C::Muestra, 2, "Color letra ", R::Color, "", 2, "2353463"},
        {"Color_FondoSalon", C::Muestra, 3, "Fondo del salon", R::Color, "", 4, "the salon's design colour"},
        {"Color_Mesas", C::Muestra, 4, "Color Mesas", R::Color, "", 4, "14215660"},
        {"Color_Letra_Mesas", C::Muestra, 5, "Color letra mesas ", R::Color, "", 4, "0"},
        {"Color_Productos", C::Muestra, 6, "Color fondo", R::Color, "", 1, "the highlight colour"},
        {"Color_ProductosLetra", C::Muestra, 7, "Color letra", R::Color, "", 1, "white"},
        {"Alto_Mesas", C::Caja, 5, "Alto", R::Numero, "300", 4, "300"},
        {"Ancho_Mesas", C::Caja, 6, "Ancho", R::Numero, "1600", 4, "1600"},
        {"Tamaño_Letra_Mesas", C::Caja, 7, "Tamaño letra", R::Numero, "8", 4, "8"},
        {"SwOrdenar", C::Casilla, 0, "Ordenar la lista de productos alfabeticamente", R::Interruptor, "", 1, "0"},
        {"ActivarBúsquedaProgresiva", C::Casilla, 1, "Activar búsqueda progresiva", R::Interruptor, "", 3, "0"},
        {"CantidadCaracteres", C::Caja, 8, "Cantidad caracteres", R::ValorNumerico, "", 3, "2"},
        {"AltoFila_Buscar", C::Caja, 9, "Alto de la fila", R::Numero, "300", 3, "300"},
        {"TamañoLetra_Buscar", C::Caja, 10, "Tamaño letras", R::Numero, "8", 3, "no reader"},
        {"ActivarImpresiones", C::Casilla, 2, "Activar impresiones", R::Interruptor, "", 7, "0"},
        {"SumarProductos", C::Casilla, 3, "Sumar productos", R::Interruptor, "", 7, "0"},
        {"OcultarSalones", C::Casilla, 4, "Ocultar Salones o cuentas", R::Interruptor, "", 7, "0"},
        {"OcultarInfCierre", C::Casilla, 5, "Ocultar informes de cierre", R::Interruptor, "", 7, "0"},
        // On the main page, where a manager looks for it, not among the further settings.
        {"MostrarPropina", C::Casilla, 6, "Preguntar por la propina", R::Interruptor, "", 6, "0"},
        {"PagosDebito", C::Caja, 11, "Pagos con Debito", R::Texto, "0", 7, "0"},
        {"PagosCreditos", C::Caja, 12, "Pagos con crédito", R::Texto, "0", 7, "0"},
        {"AltoDepartmento", C::Caja, 13, "Alto departamento", R::Texto, "300", 2, "300"},
        {"SwOtrosPagos", C::Caja, 14, "Otros pagos", R::Texto, "0", 7, "0"},
        {"SalonInicial", C::Lista, 15, "Bodega o salon", R::Texto, "0", 7, "0"},
        {"Porcentaje", C::Caja, 16, "2. Left", R::Texto, "0", 7, "0"},
        {"Base", C::Caja, 17, "1. Left", R::Texto, "0", 7, "0"},
        {"IdResolucion", C::Lista, 22, "Resolución", R::ValorNumerico, "", 7, "0"},
        {"IdResolucionElectronica", C::Lista, 23, "Resolución para factura electrónica", R::ValorNumerico, "", 7, "0"},
        {"ValorFacturaElectronica", C::Caja, 24, "Valor para factura electronica", R::ValorNumerico, "", 7, "0"},
        {"AltoProducto", C::Caja, 19, "Alto productos", R::Texto, "800", 1, "800"},
        {"CodigoProducto", C::Casilla, 7, "Código de producto", R::Interruptor, "", 3, "0"},
        {"PrecioUnidad", C::Casilla, 8, "Precio Unidad", R::Interruptor, "", 3, "0"},
        {"Saldo", C::Casilla, 9, "Saldo", R::Interruptor, "", 3, "0"},
        {"Ver_Imagenes", C::Casilla, 10, "Mostrar imagenes", R::Interruptor, "", 1, "0"},
        {"swlogo", C::Casilla, 11, "Mostrar logo", R::Interruptor, "", 5, "no reader"},
        {"swEnviarCocina", C::Casilla, 12, "Enviar a cocina cuando se factura de forma directa", R::Interruptor, "", 7, "0"},
        {"swPermitirBorrar", C::Casilla, 13, "Permitir borrar productos despues de enviados a cocina", R::Interruptor, "", 7,
         "0"},
        {"swAut_Descuentos", C::Casilla, 14, "Pedir autorización para cambio de precios y descuento", R::Interruptor, "", 7,
         "0"},
        {"SwEstacionPedidos", C::Casilla, 15, "Utilizar como estación de pedidos", R::Interruptor, "", 7, "0"},
        {"LogoEmpresa", C::Caja, 21, "", R::Texto, "", 5, "empty"},
        {"SwBloqueoPrecuenta", C::Casilla, 16, "Bloquear impresión de precuenta", R::Interruptor, "", 7, "0"},
        {"SwValidarAdmin", C::Casilla, 17, "Cuenta de administrador para configurar punto de venta", R::Interruptor, "", 7,
         "0"},
        {"SwPermisoBorrar", C::Casilla, 18, "Pedir autorización para borrar un producto", R::Interruptor, "", 7, "0"},
        {"SwVerReservas", C::Casilla, 19, "Activar reservas", R::Interruptor, "", 7, "0"},
        {"SwFacturaElectronica", C::Casilla, 20, "Activar validación de factura electronica ", R::Interruptor, "", 7, "0"},
        {"CarpetaImagenes", C::Caja, 20, "", R::Texto, "", 1, "the images folder set at start-up"},
    };
    return t;
}

// Returns a reference to the one stored function, so assigning to the result replaces the chooser
// for every later click. The default opens Qt's colour dialog; cancelling it gives an invalid
// colour, which becomes nullopt and so differs from choosing black.
std::function<std::optional<lustrin::ColorOle>(lustrin::ColorOle)>& SubConfigurarCuadricula::ElegirColor() {
    static std::function<std::optional<lustrin::ColorOle>(lustrin::ColorOle)> f =
        [](lustrin::ColorOle actual) -> std::optional<lustrin::ColorOle> {
        const QColor c = QColorDialog::getColor(lustrin::ColorQt(actual));
        if (!c.isValid()) return std::nullopt;
        return lustrin::DesdeQColor(c);
    };
    return f;
}

// Places everything in twips, walking the table once. The texts and buttons that close a section
// are placed after that loop, because only then is the section's next free position known.
SubConfigurarCuadricula::SubConfigurarCuadricula(QWidget* padre) : SubFormulario(padre) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    FijarTamañoTwips(13905, 9000);
    FijarFondo(QColor(224, 224, 224));
    CrearBarrT(QStringLiteral("CONFIGURAR PUNTO DE VENTA"), QStringLiteral("0|0|0;Salir|Grabar|Más opciones;||"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar, baseria::IconoBarra::Agregar});
    CrearMarco();
    FrmPresentacion = new QWidget(this);
    FrmPresentacion->setAutoFillBackground(true);
    QPalette pf = FrmPresentacion->palette();
    pf.setColor(QPalette::Window, QColor(224, 224, 224));
    FrmPresentacion->setPalette(pf);
    baseria::UbicarTwips(FrmPresentacion, 60, 560, 13785, 8380);

    const char* títulos[] = {"", "Presentación de los productos", "Presentación de los departamentos",
                             "Configuración de las búsquedas", "Información de las mesas",
                             "Presentación del punto de venta", "Otras configuraciones"};
    // The main page: three columns of two sections; the further settings: three columns.
    struct Lugar {
        double x, y;
    };
    // Each entry is a running position: x stays, y is the next free place in the section. The
    // title moves it by 400 and so does each row; section 1 has its title at 650 and its first row
    // at 1050.
    std::map<int, Lugar> lugar = {{1, {200, 650}}, {2, {200, 5350}}, {3, {4800, 650}},
                                  {4, {9400, 2600}}, {5, {9400, 650}}, {6, {9400, 5700}}};
    QFont negrita = font();
    negrita.setBold(true);
    for (int s = 1; s <= 6; ++s) {
        auto* l = new QLabel(QString::fromUtf8(títulos[s]), this);
        l->setFont(negrita);
        baseria::UbicarTwips(l, lugar[s].x, lugar[s].y, 4300, 330);
        lugar[s].y += 400;
    }
    double yFrm[3] = {150, 150, 150};
    int columnaFrm = 0;
    const double alto = 330, paso = 400;
    // Hands out the parent and position of the next row and moves the position on, so it must be
    // called exactly once for each row placed.
    auto fila = [&](const AjustePuntoVenta& a, QWidget*& padreFila, double& x, double& y) {
        if (a.sección == 7) {
            padreFila = FrmPresentacion;
            x = 150 + 6850.0 * columnaFrm;
            y = yFrm[columnaFrm];
            yFrm[columnaFrm] += paso;
            // With y starting at 150 and growing by 400, the value after 19 rows is 7750 and after
            // 20 rows 8150, so a column takes 20 rows and the 21st starts the next one at x =
            // 7000.
            if (yFrm[columnaFrm] > 7900) ++columnaFrm;
        } else {
            padreFila = this;
            x = lugar[a.sección].x;
            y = lugar[a.sección].y;
            lugar[a.sección].y += paso;
        }
    };
    for (const AjustePuntoVenta& a : TablaAjustesPuntoVenta()) {
        QWidget* p = nullptr;
        double x = 0, y = 0;
        const QString caption = QString::fromUtf8(a.caption);
        if (a.control == C::Casilla) {
            // The three column switches go under their own label, placed below.
            if (a.sección == 3 && a.índice >= 7 && a.índice <= 9) p = this;
            else fila(a, p, x, y);
            auto* c = new telarin::CheckBox(p);
            c->setCaption(caption);
            c->setBackColor(lustrin::Rgb(224, 224, 224));
            baseria::UbicarTwips(c, x, y, a.sección == 7 ? 6500 : 4300, alto);
            if (QLatin1String(a.clave) == QLatin1String("MostrarPropina"))
                c->setToolTip(QStringLiteral("La caja pregunta la propina al imprimir la precuenta o, sin "
                                             "precuenta, al cobrar la cuenta"));
            Chk[a.índice] = c;
            continue;
        }
        // These two keys get a button in place of a label, since their value comes from a chooser.
        // The index tells them apart: 20 is the folder, 21 the logo.
        if (QLatin1String(a.clave) == QLatin1String("CarpetaImagenes") || QLatin1String(a.clave) == QLatin1String("LogoEmpresa")) {
            fila(a, p, x, y);
            auto* b = new telarin::Boton2014(p);
            b->setButtonType(telarin::Boton2014::OfficeXP);
            const bool carpeta = a.índice == 20;
            b->setCaption(carpeta ? QStringLiteral("Carpeta de imagenes") : QStringLiteral("Logo"));
            baseria::UbicarTwips(b, x, y, 2300, alto + 40);
            auto* t = new telarin::TextBox(p);
            baseria::UbicarTwips(t, x + 2450, y, 1850, alto);
            if (carpeta) {
                Cmd = b;
                t->setToolTip(QStringLiteral("Lugar donde se almacenan las imagenes de los productos"));
                connect(b, &telarin::Boton2014::Click, this, [this] { ClicCarpeta(); });
            } else {
                CmdLogo = b;
                // The logo's text changes through its button only; ClicLogo refreshes the box
                // afterwards.
                t->setLocked(true);
                connect(b, &telarin::Boton2014::Click, this, [this] { ClicLogo(); });
            }
            Txt[a.índice] = t;
            continue;
        }
        fila(a, p, x, y);
        // The further settings have room for longer captions.
        const bool ancha = a.sección == 7;
        // The box starts 50 to 100 twips after its label: at 2450 past a label of 2400 on the main
        // page, at 3600 past one of 3500 in the panel.
        const double anchoEtiqueta = ancha ? 3500 : 2400, columnaCaja = ancha ? 3600 : 2450, anchoCaja = ancha ? 2800 : 1850;
        auto* l = new QLabel(caption, p);
        baseria::UbicarTwips(l, x, y, anchoEtiqueta, alto);
        if (a.control == C::Muestra) {
            auto* m = new Muestra(p);
            // Without this the label would not paint its Window colour, and that is the colour
            // FijarColor sets.
            m->setAutoFillBackground(true);
            m->setFrameShape(QFrame::Box);
            m->setCursor(Qt::PointingHandCursor);
            // The index is copied because the click comes long after this loop has ended.
            const int i = a.índice;
            m->alClic = [this, i] { ClicColor(i); };
            baseria::UbicarTwips(m, x + columnaCaja, y, anchoCaja, alto);
            LblColor[a.índice] = m;
            continue;
        }
        auto* t = new telarin::TextBox(p);
        baseria::UbicarTwips(t, x + columnaCaja, y, anchoCaja, alto);
        // SalonInicial, index 15, lists the rooms; the other lists, 22 and 23, both offer the
        // resolutions.
        if (a.control == C::Lista) {
            t->setApariencia(telarin::TextBox::ComboBox);
            t->setRowSource(a.índice == 15 ? QStringLiteral("PuntoVentaSalones") : QStringLiteral("ResolucionesConsulta"));
            t->setListField(a.índice == 15 ? QStringLiteral("Id,NombreSalon") : QStringLiteral("Id,Resolucion"));
        } else if (a.regla == R::Numero || a.regla == R::ValorNumerico) {
            t->setFormatoTexto(1);
            t->setAlignment(telarin::TextBox::Derecho);
        }
        Txt[a.índice] = t;
    }
    // The box "1.Top" belongs to no key.
    {
        auto* l = new QLabel(QStringLiteral("1.Top"), FrmPresentacion);
        const double x = 150 + 6850.0 * columnaFrm, y = yFrm[columnaFrm];
        baseria::UbicarTwips(l, x, y, 3500, alto);
        auto* t = new telarin::TextBox(FrmPresentacion);
        baseria::UbicarTwips(t, x + 3600, y, 2800, alto);
        Txt[18] = t;
    }
    // Section 2 has its title at 5350 and four rows from 5750 on, which puts this button at 7350.
    // Another row in that section moves it down by 400.
    CmdDepartamentos = new telarin::Boton2014(this);
    CmdDepartamentos->setButtonType(telarin::Boton2014::OfficeXP);
    CmdDepartamentos->setCaption(QStringLiteral("Filtar departamentos"));
    baseria::UbicarTwips(CmdDepartamentos, lugar[2].x, lugar[2].y, 4300, alto + 40);
    connect(CmdDepartamentos, &telarin::Boton2014::Click, this, [this] { ClicDepartamentos(); });
    auto* columnas = new QLabel(QStringLiteral("Columnas para ocultar en la búsqueda"), this);
    columnas->setFont(negrita);
    baseria::UbicarTwips(columnas, lugar[3].x, lugar[3].y, 4300, alto);
    // The three column switches go under their label.
    for (int i : {7, 8, 9}) {
        lugar[3].y += paso;
        baseria::UbicarTwips(Chk[i], lugar[3].x, lugar[3].y, 4300, alto);
    }
    // Section 5 has two rows, so the note runs from 1850 to 2450, just above the title of section
    // 4 at 2600. A third row there would push the note into that title.
    auto* nota = new QLabel(QStringLiteral("Tamaño recomendado ancho 2500 px por 840 px de alto "), this);
    nota->setWordWrap(true);
    baseria::UbicarTwips(nota, lugar[5].x, lugar[5].y, 4300, 600);
    FrmPresentacion->hide();
    // The panel was created before the main page's controls, and later siblings are stacked above
    // earlier ones; unraised, it would open underneath them.
    FrmPresentacion->raise();
}

// Sets the stored colour and the swatch together, so that what is seen is what ValorControl will
// save. The index must belong to a swatch made by the constructor, as the label is used without a
// null check.
void SubConfigurarCuadricula::FijarColor(int índice, lustrin::ColorOle color) {
    colores_[índice] = color;
    QLabel* m = LblColor[índice];
    QPalette p = m->palette();
    p.setColor(QPalette::Window, lustrin::ColorQt(color));
    m->setPalette(p);
}

// Starts from empty records, so it can be repeated to discard unsaved edits. It also closes the
// further settings, so the screen opens on the main page.
void SubConfigurarCuadricula::Cargar() {
    presentes_.clear();
    iniciales_.clear();
    FrmPresentacion->hide();
    for (const AjustePuntoVenta& a : TablaAjustesPuntoVenta()) {
        const QString clave = QString::fromUtf8(a.clave);
        const QString leído = Variable(clave, Ausente);
        const bool presente = leído != Ausente;
        const QString texto = presente ? leído : QString();
        presentes_[clave] = presente;
        switch (a.regla) {
        case R::Numero: {
            const double v = NúmeroInicial(texto);
            // A stored 0 shows the fallback just as an absent key does, but the two save
            // differently. With Alto_Fila stored as 0 the box shows 300 and Grabar writes that;
            // with the key absent the box also shows 300 and, left alone, nothing is written.
            Txt[a.índice]->setText(plataforma::Valor(v == 0 ? QString::fromUtf8(a.respaldo) : TextoNúmero(v)));
            break;
        }
        case R::ValorNumerico: {
            // Here 0 is a real value and stays visible, unlike under the previous rule.
            const QString v = TextoNúmero(NúmeroInicial(texto));
            if (a.control == C::Lista) Txt[a.índice]->LlenarDatos(plataforma::Valor(v), 0, 0);
            else Txt[a.índice]->setText(plataforma::Valor(v));
            break;
        }
        case R::Color:
            FijarColor(a.índice, ColorDeTexto(texto).value_or(0));
            break;
        case R::Interruptor:
            Chk[a.índice]->setValue(int(EnteroInicial(texto)));
            break;
        case R::Texto: {
            // The default replaces an absent key only; a text stored empty is shown empty.
            const QString v = presente ? leído : QString::fromUtf8(a.respaldo);
            if (a.control == C::Lista) Txt[a.índice]->LlenarDatos(plataforma::Valor(v), 1, 1);
            else Txt[a.índice]->setText(plataforma::Valor(v));
            break;
        }
        }
        // Read back from the control rather than taken from the store, so that any change the
        // control makes to the text appears on both sides of Grabar's comparison and does not pass
        // for an edit by the user.
        iniciales_[clave] = ValorControl(a);
    }
}

// Used both for the record made at loading and for saving, so the two compare like with like.
// Colours come from colores_, 0 if none was set, and not from the swatch. A row whose box or
// switch was never created makes at() throw.
QString SubConfigurarCuadricula::ValorControl(const AjustePuntoVenta& a) const {
    switch (a.control) {
    case C::Casilla: return QString::number(Chk.at(a.índice)->Value());
    case C::Muestra: return TextoDeColor(colores_.count(a.índice) ? colores_.at(a.índice) : 0);
    case C::Caja:
    case C::Lista: return Txt.at(a.índice)->Text().Texto();
    }
    return QString();
}

QString SubConfigurarCuadricula::Modificar() {
    // The screen edits the switches that guard discounts and deletions: it asks
    // for an administrator whoever opens it.
    if (baseria::AbrirOCancelar(QStringLiteral("SubValidarContraseña"), {}, QStringLiteral("0")) != QLatin1String("1")) {
        plataforma::MsgBox(QStringLiteral("No tiene autorización para ingresar a este formulario"), plataforma::Información,
                           TítuloPantalla);
        return QString();
    }
    baseria::OrganizarSubFormulario(*this);
    FrmPresentacion->raise();
    Cargar();
    baseria::MostrarModal(*this);
    // The answer is the same empty text after saving, closing or being refused, so the caller
    // cannot tell these apart from it.
    return QString();
}

// Goes through the whole table even when a key is refused, and names all refused keys in one
// message; keys written before or after a refused one stay written. Cargar must have run,
// otherwise every key counts as absent with an empty initial text and untouched controls would be
// stored.
bool SubConfigurarCuadricula::Grabar() {
    QStringList rechazadas;
    for (const AjustePuntoVenta& a : TablaAjustesPuntoVenta()) {
        const QString clave = QString::fromUtf8(a.clave);
        if (clave == QLatin1String("CarpetaImagenes")) continue;  // only its chooser stores it
        const QString valor = ValorControl(a);
        // A key the store does not hold and the user left as shown stays absent,
        // so that its readers keep their own default.
        if (!presentes_[clave] && valor == iniciales_[clave]) continue;
        GuardarVariable(clave, valor);
        // Success is judged by reading the key back. Ausente as the default makes a key that is
        // still missing count as refused, even when the value to store was empty.
        if (Variable(clave, Ausente) != valor) rechazadas << clave;
    }
    if (!rechazadas.isEmpty()) {
        plataforma::MsgBox(QStringLiteral("No se pudo guardar la configuración: ") + rechazadas.join(QStringLiteral(", ")),
                           plataforma::Crítico, TítuloPantalla);
        return false;
    }
    return true;
}

void SubConfigurarCuadricula::Operación(int índice) {
    switch (índice) {
    case 0: done(QDialog::Rejected); break;
    case 1:
        // After a refused write the window stays open with the user's entries, so saving can be
        // tried again.
        if (Grabar()) done(QDialog::Accepted);
        break;
    case 2:
        // isHidden tells whether the panel itself was hidden, whatever the state of the window
        // around it; isVisible would also be false while the window is not shown. Hiding the panel
        // loses nothing, as Grabar reads its controls either way.
        FrmPresentacion->setVisible(FrmPresentacion->isHidden());
        if (!FrmPresentacion->isHidden()) FrmPresentacion->raise();
        break;
    default: break;
    }
}

// Changes the screen only; the colour reaches the store with Grabar. A cancelled choice leaves the
// swatch and its value as they were.
void SubConfigurarCuadricula::ClicColor(int índice) {
    const lustrin::ColorOle actual = colores_.count(índice) ? colores_[índice] : 0;
    if (auto c = ElegirColor()(actual)) FijarColor(índice, *c);
}

// The opener's answer is not used, and Grabar leaves this key out, so the choice does not depend
// on pressing save.
void SubConfigurarCuadricula::ClicCarpeta() {
    baseria::AbrirOCancelar(QStringLiteral("ExploradorImagenes"), {}, QString());
}

// Opens by name the dialog that RegistrarAbridoresTouch registers; no control of this screen
// changes with it.
void SubConfigurarCuadricula::ClicDepartamentos() {
    baseria::AbrirOCancelar(QStringLiteral("SubFiltrarDepartamentos"), {}, QString());
}

void SubConfigurarCuadricula::ClicLogo() {
    baseria::AbrirOCancelar(QStringLiteral("LogoEmpresa"), {}, QString());
    // The new logo is taken from the store, not from the opener's answer, so the box shows what is
    // stored, or nothing if the key is absent.
    Txt[21]->setText(plataforma::Valor(Variable(QStringLiteral("LogoEmpresa"), QString())));
}

}  // namespace vendora::touch
