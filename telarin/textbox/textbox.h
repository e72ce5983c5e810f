#pragma once
// TextBox: the entry control for one field of a record, used by every screen.
// It holds one value of any type, shows it through a format code (formatting
// by FormatearValor), filters typing by that code, and offers three
// appearances: a plain text field, a check box, and a lookup field whose list
// comes from a table or view or from a fixed list of items. Date and time codes
// are typed in a masked field and can be picked in a calendar; the address code
// opens the address entry.
//
// Hosts load a value with LlenarDatos (or LlenarDatosGrid when a grid uses the
// box as its cell editor), ask CambioValorInicial whether the user changed it,
// and take DatosGrabar, the bound column and the value to write, to build their
// UPDATE statements with parameters. The box reports to its host only through
// its signals.
#include "lustrin/colores.h"
#include "lustrin/propiedades.h"
#include "plataforma/valor.h"

#include <QFont>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;

namespace telarin {

class CheckBox;

// The inner text field: a borderless multi-line edit (MultiLine only decides
// what Enter does) with a maximum length, an alignment and a caret and
// selection read as the rest of the library expects them.
class CampoTextoBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CampoTextoBox(QWidget* padre = nullptr);

    QString Texto() const;
    void FijarTexto(const QString& texto);
    QString TextoSeleccionado() const;
    // Where the selection starts (the caret when nothing is selected).
    int InicioSelección() const;
    int PosiciónCursor() const;
    void SeleccionarTodo();
    void Seleccionar(int inicio, int largo);
    // 0: no limit on typed and pasted text.
    int LargoMáximo() const { return largoMáximo_; }
    void FijarLargoMáximo(int largo) { largoMáximo_ = std::max(0, largo); }
    Qt::Alignment Alineación() const { return alineación_; }
    void FijarAlineación(Qt::Alignment a);

    // Called for every key before the field acts; true drops the key.
    std::function<bool(QKeyEvent*)> filtroTecla;
    // Called with pasted or dropped text; answers what goes into the field
    // (an empty text inserts nothing).
    std::function<QString(const QString&)> filtroPegado;

    // The mouse press that is giving the field the focus leaves the caret and
    // the selection as they are (the box has just selected its whole text), so
    // that typing replaces the text; its drag and release do nothing either.
    // Any other press, and leaving the field, forget it.
    void RetenerPulsaciónDeEntrada() { retenerPulsación_ = true; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* origen) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

signals:
    void DobleClic();

private:
    int largoMáximo_ = 0;
    Qt::Alignment alineación_ = Qt::AlignLeft;
    bool retenerPulsación_ = false;   // the next left press keeps the selection
    bool pulsaciónRetenida_ = false;  // such a press, until its release
};

// A column and the value a box writes into it. Hosts write with bound
// parameters: Asignación() is "columna = ?" and valor its value.
struct DatoGrabar {
    QString columna;
    plataforma::Valor valor;
    QString Asignación() const { return columna + QStringLiteral(" = ?"); }
    // The assignment as the user would read it (Fecha='20241231'), for
    // captions and logs only; never run as SQL.
    QString Texto() const;
};

// The SET part of an UPDATE for several boxes: "a = ?, b = ?" and the values
// in order.
struct AsignacionesGrabar {
    QString sql;
    plataforma::Valores valores;
};
AsignacionesGrabar UnirDatosGrabar(const std::vector<DatoGrabar>& datos);

// A grid cell as its editor receives it: the value, what the cell shows and the
// column's settings. Each text travels whole, "|" and ";" included.
struct CeldaEditorGrid {
    QString valor;
    QString mostrado;
    int alineación = 0;
    int apariencia = 0;
    int formato = 0;
    QString rowSource;    // the list's table
    QString listField;    // the list's fields
    int validarLista = 0;
    bool bloqueado = false;
    QString filtroCombo;  // extra condition of the list
};

class TextBox : public QWidget {
    Q_OBJECT
public:
    enum Presentación : int { Texto = 0, CheckBox = 1, ComboBox = 2 };
    enum enmAlignment : int { Izquierdo = 0, Derecho = 1, Centro = 2 };

    explicit TextBox(QWidget* padre = nullptr);
    ~TextBox() override;

    // --- Properties ---
    QFont NormalFont() const;
    void setNormalFont(const QFont& fuente);
    short SizeFont() const;
    void setSizeFont(short tamaño);
    // The value, converted by appearance and format code.
    plataforma::Valor Text() const;
    // Sets the value by code; it then counts as changed for CambioValorInicial.
    void setText(const plataforma::Valor& valor);
    bool MultiLine() const { return multiLine_; }
    void setMultiLine(bool v);
    bool Enabled() const;
    void setEnabled(bool v);
    bool DesctivarMayusculas() const { return desctivarMayusculas_; }
    void setDesctivarMayusculas(bool v);
    bool Locked() const;
    void setLocked(bool v);
    short FormatoTexto() const { return formatoTexto_; }
    void setFormatoTexto(short código);
    short Caracteres_Buscar() const { return caracteresBuscar_; }
    void setCaracteres_Buscar(short v);
    QString FiltroCombo() const { return filtroCombo_; }
    void setFiltroCombo(const QString& v);
    short SWDesactivarTab() const { return swDesactivarTab_; }
    void setSWDesactivarTab(short v);
    int Alignment() const;
    void setAlignment(int v);
    int Apariencia() const { return apariencia_; }
    void setApariencia(int v);
    unsigned char ValidarLista() const { return validarLista_; }
    void setValidarLista(unsigned char v);
    QString Caption() const;
    void setCaption(const QString& v);
    short OcultarBorde() const { return ocultarBorde_; }
    void setOcultarBorde(short v);
    QString CamposValores() const { return camposValores_; }
    QString RowSource() const { return rowSource_; }
    void setRowSource(const QString& v);
    QString ListField() const { return listField_; }
    void setListField(const QString& v);
    QString DataField() const { return dataField_; }
    void setDataField(const QString& v);

    // --- Methods ---
    // 1 when the value differs from the loaded one, both read as text.
    short ValidarCambios() const;
    // Validates dates and times and answers 1 when the value changed since it
    // was loaded (or a change is forced), else 0.
    unsigned char CambioValorInicial();
    plataforma::Valor ActivarCambios(short swValor);
    // The bound column and the value to write.
    DatoGrabar DatosGrabar() const;
    // Loads a value (a NULL becomes the code's default) and shows it.
    void LlenarDatos(const plataforma::Valor& textoAux, short maxLength, unsigned char swGrabar = 0);
    plataforma::Valor MarcarTexto();
    // Configures and loads the box as a grid's cell editor from the cell's
    // "|"-description (value, shown text, -, alignment, appearance, format
    // code, table, list fields, list validation, locked, extra condition).
    void LlenarDatosGrid(const QString& propiedadesCampo);
    // The same from the cell's fields, none of them cut by a "|" it holds.
    void LlenarDatosGrid(const CeldaEditorGrid& celda);
    plataforma::Valor DevolverValorImpreso() const;
    plataforma::Valor LlenarItemas(const QString& lista, unsigned char validarIndex = 0);

    // --- Persistence ---
    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    // --- Inner parts and state, for hosts that lay out around the box and tests ---
    // The masked field, the check box and the list button are built the first
    // time they are needed (most boxes never show them); asking for one here
    // builds it.
    CampoTextoBox* CampoTexto() const { return txtText_; }
    QLineEdit* CampoMáscara() const;
    telarin::CheckBox* CasillaCampo() const;
    QLabel* Botón() const;
    const plataforma::Valor& ValorTexto() const { return valorTexto_; }
    const plataforma::Valor& ValorInicial() const { return valorInicial_; }
    const plataforma::Valor& ValorInformado() const { return valorInformado_; }
    bool SWEscritura() const { return swEscritura_; }
    const QString& MáscaraActual() const { return máscaraActual_; }
    const QString& CaracteresPermitidos() const { return caracteresPermitidos_; }
    QString RecursoBotón() const { return recursoBotón_; }
    bool SobreBotón() const { return swSobreBotón_ != 0; }
    lustrin::ColorOle ColorNormal() const { return colorNormal_; }
    lustrin::ColorOle ColorSelección() const { return colorSelección_; }
    bool BordeVisible() const { return bordeVisible_; }

    // The click on the button (calendar, address or list, by the mask kind).
    void PulsarBotón();
    // Opens the lookup list with a filter text.
    void AbrirLista(const QString& filtro);
    // One tick of the button's hover timer.
    void TickBotón();

signals:
    void Click();
    void DobleClick();
    // ValidaciónLista, declared for hosts; the box never raises it. Spelled
    // without the accent because the meta-object compiler reads only plain
    // names of signals.
    void ValidacionLista(const plataforma::Valor& TextoAux, unsigned char SWValidoLista);
    void CambioValor(const plataforma::Valor& TextoAux);
    void MostrarLista();
    void TeclasMovimiento(const QString& Tecla);
    // A persisted property changed (the container marks its form changed).
    void PropiedadCambiada(const QString& nombre);

protected:
    // Events of the box's parts; an error of what they start is shown, not
    // thrown into the event loop.
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool FiltrarEventos(QObject* objeto, QEvent* evento);
    // Appearance and layout.
    void LeerTema();
    void AplicarApariencia();
    void Distribuir();
    void AplicarColores();
    void MostrarImagenBotón(const QString& recurso);
    // The inner parts built on first use, set as the box stands.
    QLineEdit* Máscara();
    telarin::CheckBox* Casilla();
    QLabel* BotónLista();
    void CrearPartes();
    // Focus of the box as a whole.
    void EntrarAlControl();
    void SalirDelControl();
    // Typing, commits and the change report.
    bool TeclaTexto(QKeyEvent* e);
    bool TeclaMáscara(QKeyEvent* e);
    QString FiltrarPegado(const QString& texto);
    bool CarácterAceptado(QChar& c, const QString& textoActual);
    bool InsertarCarácter(QChar c);
    void ConfirmarTexto();
    // A typed amount that cannot be read in the workstation's notation: the user
    // is told why and the box keeps what it held.
    void RechazarImporte(const QString& texto);
    void ConfirmarMáscara();
    void InformarCambio();
    void MoverSiguiente();
    void MovimientoTexto(const QString& tecla, bool esperarAntes, bool esperarDespués);
    void MovimientoMáscara(const QString& tecla);
    bool FocoDentro() const;
    // Display.
    void MostrarTexto(const QString& texto);
    QString TextoFormateado(const plataforma::Valor& v) const;
    QString TextoEdición() const;
    int TipoMáscara() const;
    QString BanderaBotón() const;
    void Notificar(const char* nombre) { emit PropiedadCambiada(QString::fromUtf8(nombre)); }

    // Inner parts.
    CampoTextoBox* txtText_ = nullptr;
    QLineEdit* maskText_ = nullptr;
    telarin::CheckBox* chkCampo_ = nullptr;
    QLabel* down1_ = nullptr;
    bool casillaHabilitada_ = true;  // what the check box takes when it is built
    QTimer timer1_;
    bool bordeVisible_ = false;

    // Values and switches.
    plataforma::Valor valorTexto_, valorInicial_, valorInformado_;
    bool nuloCargado_ = false;  // the loaded value was NULL and holds the code's default
    short swCambioForzado_ = 0;
    bool swEscritura_ = false;
    short swEditorGrid_ = 0;
    unsigned char swListaConfigurada_ = 0;
    unsigned char swNumérico_ = 0;
    QString listaItems_;
    unsigned char validarIndex_ = 0;
    QString máscaraActual_ = QStringLiteral("0|||0");
    QString caracteresPermitidos_;
    lustrin::ColorOle colorNormal_ = 0xFFFFFF, colorSelección_ = 0xFFFFFF;
    lustrin::ColorOle colorTexto_ = 0, fondoCasilla_ = 0xFFFFFF;
    short swSobreBotón_ = 0;
    QString recursoBotón_ = QStringLiteral("DOWN2");
    bool botónQuerido_ = false;
    bool dentro_ = false;
    bool campoSeleccionado_ = false;  // the field shows the selection colour
    bool confirmando_ = false;

    // Stored properties.
    bool multiLine_ = false;
    bool desctivarMayusculas_ = false;
    short caracteresBuscar_ = 1;
    int apariencia_ = Texto;
    short formatoTexto_ = 0;
    short ocultarBorde_ = 0;
    unsigned char validarLista_ = 0;
    short swDesactivarTab_ = 0;
    QString rowSource_, listField_, filtroCombo_, camposValores_, dataField_;
    QFont normalFont_;
    bool hayFuente_ = false;
};

// The button pictures of the text box, 16 x 16: "DOWN2" the list arrow,
// "DOWN1" the same under the pointer, "FECHA" the calendar, "FECHA1" the
// calendar under the pointer.
QPixmap ImagenBotónTextBox(const QString& recurso);

// Whether two values of a box are the same value, read as the box's code
// reads them: dates as dates, numbers as numbers, anything else as text. NULL
// equals only NULL.
bool ValoresIguales(const plataforma::Valor& a, const plataforma::Valor& b, int código);

}  // namespace telarin
