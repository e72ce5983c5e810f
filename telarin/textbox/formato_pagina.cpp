/*
 * Builds a property page for a text box, loads the box's values and writes them back on request.
 * Seleccionar keeps the pointers and fills the controls; edits then touch only the controls and
 * cambiado_ until Aplicar copies the page into the first box. "Aceptar" applies and closes,
 * "Cancelar" closes without writing. The boxes are held as plain pointers, so they must stay alive
 * until Aplicar has run or another selection replaces them.
 */
#include "telarin/textbox/formato_pagina.h"

#include "lustrin/medidas.h"
#include "telarin/formato/catalogo.h"
#include "telarin/textbox/textbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace telarin {

Formato::Formato(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Formato"));
    resize(lustrin::TwipsAPíxeles(5925), lustrin::TwipsAPíxeles(3495));
    txtFormatoTexto_ = new QComboBox(this);
    txtDataField_ = new QLineEdit(this);
    chkLocked_ = new QCheckBox(QStringLiteral("Locked"), this);
    chkEnabled_ = new QCheckBox(QStringLiteral("Enabled"), this);
    chkAutoTab_ = new QCheckBox(QStringLiteral("AutoTab"), this);
    chkRightToLeft_ = new QCheckBox(QStringLiteral("RightToLeft"), this);
    chkEnterExitKey_ = new QCheckBox(QStringLiteral("EnterExitKey"), this);
    chkOnFocusSelect_ = new QCheckBox(QStringLiteral("OnFocusSelect"), this);
    txtMaxLength_ = new QLineEdit(this);
    txtSpecialCharacter_ = new QLineEdit(this);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("FormatoTexto:"), txtFormatoTexto_);
    campos->addRow(QStringLiteral("DataField:"), txtDataField_);
    campos->addRow(QStringLiteral("MaxLength:"), txtMaxLength_);
    campos->addRow(QStringLiteral("SpecialCharacter:"), txtSpecialCharacter_);
    auto* casillas = new QGridLayout;
    casillas->addWidget(chkLocked_, 0, 0);
    casillas->addWidget(chkEnabled_, 0, 1);
    casillas->addWidget(chkAutoTab_, 1, 0);
    casillas->addWidget(chkRightToLeft_, 1, 1);
    casillas->addWidget(chkEnterExitKey_, 2, 0);
    casillas->addWidget(chkOnFocusSelect_, 2, 1);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botones, &QDialogButtonBox::accepted, this, [this] {
        // Written before accept, so the box already holds the new values when the dialog reports
        // its result.
        Aplicar();
        accept();
    });
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(campos);
    todo->addLayout(casillas);
    todo->addWidget(botones);

    const auto marcar = [this] {
        // setText and setChecked emit the same signals as the user's edits; cargando_ keeps
        // loading from marking the page as changed.
        if (!cargando_) MarcarCambio();
    };
    // Unlike currentIndexChanged, activated fires only when the user picks an entry, so filling
    // the list does not trigger it.
    connect(txtFormatoTexto_, qOverload<int>(&QComboBox::activated), this, marcar);
    for (QLineEdit* e : {txtDataField_, txtMaxLength_, txtSpecialCharacter_})
        connect(e, &QLineEdit::textChanged, this, marcar);
    for (QCheckBox* c : {chkLocked_, chkEnabled_, chkAutoTab_, chkRightToLeft_, chkEnterExitKey_, chkOnFocusSelect_})
        connect(c, &QCheckBox::toggled, this, marcar);
}

void Formato::Seleccionar(const std::vector<TextBox*>& cajas) {
    cajas_ = cajas;
    cargando_ = true;
    txtFormatoTexto_->clear();
    // Entries go in by ascending code into an emptied list, because Aplicar reads the position as
    // the code. Sorting the list or adding a heading entry would store wrong codes.
    for (int código = 0; código <= ÚltimoCódigoFormato; ++código) txtFormatoTexto_->addItem(NombreFormato(código));
    // With no first box the list is still filled, and the other controls keep what they showed
    // before.
    if (!cajas_.empty() && cajas_.front()) {
        const TextBox* caja = cajas_.front();
        // A code outside the catalogue has no position to select, so the list shows no entry,
        // index -1.
        txtFormatoTexto_->setCurrentIndex(caja->FormatoTexto() >= 0 && caja->FormatoTexto() <= ÚltimoCódigoFormato
                                              ? caja->FormatoTexto()
                                              : -1);
        txtDataField_->setText(caja->DataField());
        chkLocked_->setChecked(caja->Locked());
        chkEnabled_->setChecked(caja->Enabled());
    }
    cargando_ = false;
    // Cleared last, so a fresh selection starts as unchanged whatever happened to the previous
    // one.
    cambiado_ = false;
}

void Formato::Aplicar() {
    // Reached with an empty selection or a null first box, this writes nothing and leaves
    // cambiado_ as it was.
    if (cajas_.empty() || !cajas_.front()) return;
    TextBox* caja = cajas_.front();
    caja->setFormatoTexto(static_cast<short>(txtFormatoTexto_->currentIndex()));
    caja->setDataField(txtDataField_->text());
    caja->setLocked(chkLocked_->isChecked());
    caja->setEnabled(chkEnabled_->isChecked());
    // Page and box now agree, so only a later edit marks the page again.
    cambiado_ = false;
}

}  // namespace telarin
