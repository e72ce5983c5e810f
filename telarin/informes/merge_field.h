#pragma once
// One merge field of a template: a field of type 7 whose data is "MERGEFIELD"
// followed by "|"-separated parameters (column name, format code, category,
// section, row, column, group, comparison value, hide switch). The object reads
// a field's parameters into properties and writes them back; callers reuse one
// object field after field: FieldId, GetParameters, read or set, Unload.
#include <QString>
#include <stdexcept>

namespace plataforma {
class DocumentoTexto;
}

namespace telarin {

// Raised by SetParameters when a numeric parameter holds no number.
class ErrorTipoCampo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The data of a new, empty merge field.
inline const QString kCampoCombinadoVacío = QStringLiteral("MERGEFIELD||0|0|0|0|0|0|0|0|");

class MergeField {
public:
    int FieldId = 0;
    plataforma::DocumentoTexto* TextControl = nullptr;

    // The field's visible text; setting it rewrites the parameters too.
    QString Text() const;
    void setText(const QString& texto);

    QString MergeFieldName() const { return nombre_; }
    void setMergeFieldName(const QString& v);
    QString Formato() const { return QString::number(formato_); }
    int FormatoNúmero() const { return formato_; }
    void setFormato(const QString& v);
    QString Categoría() const { return categoría_; }
    void setCategoría(const QString& v);
    QString Tabla() const { return tabla_; }
    void setTabla(const QString& v);
    QString Fila() const { return fila_; }
    void setFila(const QString& v);
    QString Columna() const { return columna_; }
    void setColumna(const QString& v);
    QString Grupo() const { return grupo_; }
    void setGrupo(const QString& v);
    QString ValorImpresión() const { return valorImpresión_; }
    void setValorImpresión(const QString& v);
    QString OcultarTexto() const { return QString::number(ocultar_); }
    void setOcultarTexto(const QString& v);

    // Reads the field's parameters; a field that is no merge field changes nothing.
    // False when the field was not read whole.
    bool GetParameters();
    // Writes the parameters into the field. Throws ErrorTipoCampo.
    void SetParameters();
    void Unload();

private:
    QString nombre_;
    int formato_ = 0;
    QString categoría_, tabla_, fila_, columna_, grupo_;
    QString valorImpresión_;
    short ocultar_ = 0;
};

// A number as the class form writes it: a blank before zero and positive numbers.
QString NúmeroConSigno(double n);
// The number at the start of a text (blanks ignored, "." as decimal point); 0 when none.
double NúmeroInicial(const QString& texto);

}  // namespace telarin
