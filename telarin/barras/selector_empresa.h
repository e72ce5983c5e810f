#pragma once
// The company selector of the grid tool strip: a small list cell that shows the
// company in force and lists "*" (every company) and the companies of the
// company cache. A choice hands on the company's id (ValorCampo), never its
// name; Caption shows the name. A click opens the list; Change reports a choice.
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

namespace telarin {

class SelectorEmpresa : public QWidget {
    Q_OBJECT
public:
    explicit SelectorEmpresa(QWidget* padre = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& v);
    // The company's id, "*" for every company, empty for none.
    QString ValorCampo() const { return valor_; }
    void setValorCampo(const QString& v) { valor_ = v; }
    // Reads the list again from the company cache.
    void LlenarEmpresas();

    // The list: id and name of each entry.
    const std::vector<std::pair<QString, QString>>& Opciones() const { return opciones_; }
    // Chooses an entry of the list as the user does: sets value and caption and
    // raises Change. An id the list does not hold changes nothing.
    bool Elegir(const QString& valor);

signals:
    void Change();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    void AbrirLista();

    QString caption_ = QStringLiteral("*");
    QString valor_ = QStringLiteral("*");
    std::vector<std::pair<QString, QString>> opciones_;
};

}  // namespace telarin
