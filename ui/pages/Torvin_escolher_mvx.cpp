/*
 * Builds the equipment-type chooser: each of the four type buttons stores its RadioMotorsWorkflow
 * type in m_chosen and accepts, while FECHAR rejects without touching m_chosen.
 */
#include "ui/pages/Torvin_escolher_mvx.h"

#include "app/Messages.h"
#include "pages/radio/RadioMotorsWorkflow.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

Torvin_escolher_mvx::Torvin_escolher_mvx(QWidget *parent) : TFormDimBase(parent)
{
    setObjectName(u"orvin_escolher_mvx"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(523, 342);
    setStyleSheet(u"Torvin_escolher_mvx { background: #3a4f63; } QLabel { color: white; "
                  "font-size: 16px; } QPushButton { font-size: 16px; }"_s);
    auto *title = new QLabel(MSG_ESCOLHER_MVX, this);
    title->setObjectName(u"lblTitulo"_s);
    title->setGeometry(20, 10, 483, 36);
    title->setAlignment(Qt::AlignCenter);

    using W = RadioMotorsWorkflow;
    // The type is captured by value, so each button's handler writes its own type, e.g. the lamp
    // button stores W::Lamp before accept closes the dialog.
    const auto choice = [this](const QString &name, const QString &text, int x, int y, int tipo) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setGeometry(x, y, 200, 110);
        connect(button, &QPushButton::clicked, this, [this, tipo] {
            m_chosen = tipo;
            accept();
        });
        return button;
    };
    btnCortina = choice(u"btnCortina"_s, u"CORTINA"_s, 50, 56, W::Curtain);
    btnLampada = choice(u"btnLampada"_s, u"LÂMPADA"_s, 273, 56, W::Lamp);
    btnControlador = choice(u"btnControlador"_s, u"CONTROLADOR"_s, 50, 176, W::Controller);
    btnTomada = choice(u"btnTomada"_s, u"TOMADA"_s, 273, 176, W::Plug);
    // FECHAR goes straight to reject, so chosen() keeps whatever m_chosen held, 0 on a dialog
    // where no type was picked.
    btnFechar = new QPushButton(BT_FECHAR.isEmpty() ? u"FECHAR"_s : BT_FECHAR, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setGeometry(191, 296, 140, 34);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}
