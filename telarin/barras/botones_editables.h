#pragma once
// What the button property page needs of a bar: the members by which it reads
// and edits the bar's buttons. The title bar and the record tool bar offer them,
// so one page serves both.
#include <QImage>
#include <QString>

namespace telarin {

class BotonesEditables {
public:
    virtual ~BotonesEditables() = default;
    virtual int NBotones() const = 0;
    virtual QImage BotonIconPicture(int Index) const = 0;
    // IdPropiedad 0 the flag, 1 the help text, any other value the caption.
    virtual QString DevolverPropiedad(int Index, int IdPropiedad) const = 0;
    virtual void CambiarPropiedad(int Index, const QString& Valor1, const QString& Valor2, const QString& Valor3) = 0;
    virtual void AgregarBoton() = 0;
    virtual void BorrarBoton() = 0;
};

}  // namespace telarin
