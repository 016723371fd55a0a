/*
 * Builds the bulk-add dialog: four checkable type toggles, a quantity spin box capped by the
 * workflow's limit, and import and close buttons. Each show clears the toggles and the quantity
 * and reads the limit again. Import packs the toggles and the quantity into one BulkRequest for
 * addMany and closes as accepted only when addMany returns true.
 */
#include "ui/pages/Torvin_cortina_adicionar_varios.h"

#include "app/Messages.h"
#include "pages/radio/RadioMotorsWorkflow.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

Torvin_cortina_adicionar_varios::Torvin_cortina_adicionar_varios(RadioMotorsWorkflow &workflow,
                                                                 QWidget *parent)
    : TFormDimBase(parent), m_workflow(workflow)
{
    setObjectName(u"orvin_cortina_adicionar_varios"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(523, 342);
    setStyleSheet(u"Torvin_cortina_adicionar_varios { background: #3a4f63; } QLabel { color: "
                  "white; font-size: 16px; } QPushButton { font-size: 16px; }"
                  " QPushButton:checked { background: #7fb241; color: white; }"_s);
    // Checkable 200x90 buttons, so several types can be pressed at once; the stylesheet paints a
    // pressed one green.
    const auto toggle = [this](const QString &name, const QString &text, int x, int y) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setCheckable(true);
        button->setGeometry(x, y, 200, 90);
        return button;
    };
    btnCortina = toggle(u"btnCortina"_s, u"CORTINA"_s, 50, 16);
    btnLampada = toggle(u"btnLampada"_s, u"LÂMPADA"_s, 273, 16);
    btnControlador = toggle(u"btnControlador"_s, u"CONTROLADOR"_s, 50, 116);
    btnTomada = toggle(u"btnTomada"_s, u"TOMADA"_s, 273, 116);

    auto *quantidade = new QLabel(MSG_QUANTIDADE_MVX, this);
    quantidade->setObjectName(u"lblQuantidade"_s);
    quantidade->setGeometry(50, 222, 280, 30);
    speValor = new QSpinBox(this);
    speValor->setObjectName(u"speValor"_s);
    speValor->setGeometry(340, 222, 133, 30);
    // A typed value above the limit is set back to it.
    speValor->setRange(0, std::max(0, workflow.limit()));

    btnImportar = new QPushButton(BT_IMPORTAR.isEmpty() ? u"IMPORTAR"_s : BT_IMPORTAR, this);
    btnImportar->setObjectName(u"btnImportar"_s);
    btnImportar->setGeometry(110, 290, 140, 34);
    // Enter imports; on a focused toggle it presses that toggle.
    btnImportar->setDefault(true);
    btnFechar = new QPushButton(BT_FECHAR.isEmpty() ? u"FECHAR"_s : BT_FECHAR, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setGeometry(273, 290, 140, 34);
    connect(btnImportar, &QPushButton::clicked, this,
            &Torvin_cortina_adicionar_varios::btnImportarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void Torvin_cortina_adicionar_varios::showEvent(QShowEvent *event)
{
    // The base handler runs first; then every show starts with no type pressed, quantity 0 and a
    // range from the limit the workflow gives now, not the one read at construction.
    TFormDimBase::showEvent(event);
    for (QPushButton *button : {btnCortina, btnLampada, btnControlador, btnTomada})
        button->setChecked(false);
    speValor->setRange(0, std::max(0, m_workflow.limit()));
    speValor->setValue(0);
}

void Torvin_cortina_adicionar_varios::btnImportarClick()
{
    setFocus();
    RadioMotorsWorkflow::BulkRequest request;
    request.curtain = btnCortina->isChecked();
    request.controller = btnControlador->isChecked();
    request.lamp = btnLampada->isChecked();
    request.plug = btnTomada->isChecked();
    request.quantity = speValor->value();
    // On false the dialog stays open with the toggles and the quantity as the user left them.
    if (m_workflow.addMany(request))
        accept();
}
