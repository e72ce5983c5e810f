/*
 * Carries the parameters of one document field between its "|"-separated text and the members.
 * GetParameters splits the text into the members; a setter changes one member, then SetParameters
 * rebuilds the whole text and stores it. A field is therefore read before one of its properties is
 * set, or its other parameters are overwritten with what the object held.
 */
#include "telarin/informes/merge_field.h"

#include "plataforma/documento_texto.h"

#include <QRegularExpression>
#include <QStringList>

namespace telarin {

// Writes up to 15 significant digits: 5 becomes " 5", 0 becomes " 0" and -3 stays "-3".
QString NúmeroConSigno(double n) {
    const QString t = QString::number(n, 'g', 15);
    return n < 0 ? t : QStringLiteral(" ") + t;
}

// Takes the number the text starts with and drops the rest: "12abc" gives 12, "-.5" gives -0.5 and
// "abc" gives 0.
double NúmeroInicial(const QString& texto) {
    static const QRegularExpression número(QStringLiteral("^\\s*([-+]?\\d*\\.?\\d+)"));
    const auto m = número.match(texto);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

namespace {

QString Plano(double n) { return QString::number(n, 'g', 15); }

// A parameter as SetParameters needs it: a number, or a type error.
double NúmeroEstricto(const QString& texto, const char* nombre) {
    bool ok = false;
    const double n = texto.trimmed().toDouble(&ok);
    if (!ok) throw ErrorTipoCampo(std::string("No coinciden los tipos: ") + nombre);
    return n;
}

}  // namespace

QString MergeField::Text() const {
    if (!TextControl || !TextControl->DatosCampo(FieldId)) return QString();
    return TextControl->TextoCampo(FieldId);
}

// The parameters are rewritten only after the document accepted the text.
void MergeField::setText(const QString& texto) {
    if (!TextControl || !TextControl->FijarTextoCampo(FieldId, texto)) return;
    SetParameters();
}

void MergeField::setMergeFieldName(const QString& v) { nombre_ = v; SetParameters(); }
void MergeField::setFormato(const QString& v) { formato_ = int(NúmeroInicial(v)); SetParameters(); }
void MergeField::setCategoría(const QString& v) { categoría_ = Plano(NúmeroInicial(v)); SetParameters(); }
void MergeField::setTabla(const QString& v) { tabla_ = Plano(NúmeroInicial(v)); SetParameters(); }
void MergeField::setFila(const QString& v) { fila_ = Plano(NúmeroInicial(v)); SetParameters(); }
void MergeField::setColumna(const QString& v) { columna_ = Plano(NúmeroInicial(v)); SetParameters(); }
void MergeField::setGrupo(const QString& v) { grupo_ = Plano(NúmeroInicial(v)); SetParameters(); }
void MergeField::setValorImpresión(const QString& v) { valorImpresión_ = v; SetParameters(); }
void MergeField::setOcultarTexto(const QString& v) {
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    // Checked before the member changes, so a rejected value leaves object and field as they were.
    if (!ok || n < -32768 || n > 32767) throw ErrorTipoCampo("No coinciden los tipos: OcultarTexto");
    ocultar_ = short(n);
    SetParameters();
}

// Fills the members from left to right and stops where the data ends, so a false result can leave
// the first ones changed: "MERGEFIELD|Precio|0|1" sets name, format and category, while the table
// keeps its old value.
bool MergeField::GetParameters() {
    if (!TextControl) return false;
    const plataforma::Campo* c = TextControl->DatosCampo(FieldId);
    if (!c || c->tipo != plataforma::tipos_campo::Combinado) return false;
    const QStringList p = c->datos.split(QLatin1Char('|'));
    if (p.value(0) != QLatin1String("MERGEFIELD")) return false;
    QString* textos[] = {&categoría_, &tabla_, &fila_, &columna_, &grupo_};
    if (p.size() < 2) return false;
    nombre_ = p[1];
    if (p.size() < 3) return false;
    formato_ = int(NúmeroInicial(QStringLiteral("0") + p[2]));
    for (int i = 0; i < 5; ++i) {
        if (p.size() < 4 + i) return false;
        *textos[i] = p[3 + i];
    }
    if (p.size() < 9) return false;
    valorImpresión_ = p[8];
    if (p.size() < 10) return false;
    bool ok = false;
    const int oculto = p[9].trimmed().toInt(&ok);
    if (!ok) return false;
    ocultar_ = short(oculto);
    return true;
}

void MergeField::SetParameters() {
    if (!TextControl) return;
    // A member not set yet is null and counts as 0. A text that is no number throws while the list
    // is being built, before the field is touched.
    auto num = [](const QString& t, const char* n) { return NúmeroConSigno(NúmeroEstricto(t.isNull() ? QStringLiteral("0") : t, n)); };
    const QString datos = QStringList{QStringLiteral("MERGEFIELD"),
                                      nombre_,
                                      NúmeroConSigno(formato_),
                                      num(categoría_, "Categoría"),
                                      num(tabla_, "Tabla"),
                                      num(fila_, "Fila"),
                                      num(columna_, "Columna"),
                                      num(grupo_, "Grupo"),
                                      valorImpresión_,
                                      NúmeroConSigno(ocultar_)}
                              .join(QLatin1Char('|'));
    TextControl->FijarDatosCampo(FieldId, plataforma::tipos_campo::Combinado, datos);
}

// Resets the members for the next field; FieldId, TextControl and the field in the document stay
// as they are.
void MergeField::Unload() {
    nombre_.clear();
    formato_ = 0;
    categoría_ = tabla_ = fila_ = columna_ = grupo_ = QStringLiteral("0");
    valorImpresión_ = QStringLiteral("0");
    ocultar_ = 0;
}

}  // namespace telarin
