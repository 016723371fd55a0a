/*
 * Builds a small frameless dialog with a spin box for a central's sending order. OK accepts the
 * dialog, and ordem() then reads the chosen value straight from the box.
 */
#include "ui/pages/TfrmAlterarIDCentral.h"

#include "app/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

TfrmAlterarIDCentral::TfrmAlterarIDCentral(int ordem, QWidget *parent) : TFormDimBase(parent)
{
    setObjectName(u"TfrmAlterarIDCentral"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(454, 52);
    // The brands' light label colour is meant for their dark pages.
    setStyleSheet(u"TfrmAlterarIDCentral { background: white; } QLabel { color: #263441; }"_s);
    auto *layout = new QHBoxLayout(this);
    // An empty translated message falls back to the built-in Portuguese prompt, so the label is
    // never blank.
    lblTextMSG = new QLabel(MSG_SELECIONE_ORDEM.isEmpty() ? u"Selecione a ordem de envio:"_s
                                                          : MSG_SELECIONE_ORDEM,
                            this);
    lblTextMSG->setObjectName(u"lblTextMSG"_s);
    seIdCentral = new QSpinBox(this);
    seIdCentral->setObjectName(u"seIdCentral"_s);
    // The box holds 1..99, and QSpinBox clamps a starting ordem outside that range: 0 shows as 1
    // and 150 as 99.
    seIdCentral->setRange(1, 99);
    seIdCentral->setValue(ordem);
    auto *ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"btnOK"_s);
    ok->setDefault(true);
    layout->addWidget(lblTextMSG);
    layout->addWidget(seIdCentral);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

int TfrmAlterarIDCentral::ordem() const
{
    return seIdCentral->value();
}
