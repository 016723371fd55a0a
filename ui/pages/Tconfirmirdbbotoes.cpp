/*
 * Builds the bulk IR import dialog. Three cascading combo boxes over an IR code database narrow
 * the choice from brand to equipment to model, and the model's buttons fill a check list. Each
 * choice clears every level below it through clearBelow, then reloads the next level from
 * IrCatalogue into the matching member collection, in the same order as the widget. Brands come
 * from the brand list, not the database. The database is disconnected when the dialog is shown and
 * again in done. IMPORTAR hands the ticked buttons to the shared IrCodesWorkflow and accepts.
 */
#include "ui/pages/Tconfirmirdbbotoes.h"
#include "model/IrBrandList.h"

#include "app/Messages.h"
#include "model/IrCatalogue.h"
#include "model/TDataModule1.h"
#include "pages/ir/IrCodesWorkflow.h"
#include "ui/pages/DialogParts.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

Tconfirmirdbbotoes::Tconfirmirdbbotoes(IrCodesWorkflow &workflow, IrCatalogueSource catalogue,
                                       QWidget *parent)
    : TFormDimBase(parent), m_workflow(workflow), m_catalogue(catalogue)
{
    setObjectName(u"Tconfirmirdbbotoes"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(350, 490);
    setStyleSheet(u"Tconfirmirdbbotoes { background: #3a4f63; } QLabel { color: white; "
                  "font-size: 14px; } QPushButton { font-size: 15px; }"_s);
    lblMensagem = new QLabel(IR_SELEC_BOTAO, this);
    lblMensagem->setObjectName(u"lblMensagem"_s);
    lblMensagem->setGeometry(16, 8, 318, 40);
    lblMensagem->setWordWrap(true);
    cbMarca = labelledCombo(this, u"Marca"_s, orDefault(IR_MARCA, u"Marca"_s), {16, 50, 318, 20},
                            {16, 70, 318, 26});
    cbEquipamento =
        labelledCombo(this, u"Equipamento"_s, orDefault(IR_EQUIPAMENTO, u"Equipamento"_s),
                      {16, 100, 318, 20}, {16, 120, 318, 26});
    cbModelo = labelledCombo(this, u"Modelo"_s, orDefault(IR_MODELO, u"Modelo"_s),
                             {16, 150, 318, 20}, {16, 170, 318, 26});
    auto *botoes = new QLabel(orDefault(IR_BOTOES, u"Botões"_s), this);
    botoes->setObjectName(u"lblBotoes"_s);
    botoes->setGeometry(16, 200, 318, 20);
    clbIRs = new QListWidget(this);
    clbIRs->setObjectName(u"clbIRs"_s);
    clbIRs->setGeometry(16, 220, 318, 208);
    btnImportar = new QPushButton(orDefault(BT_IMPORTAR, u"IMPORTAR"_s), this);
    btnImportar->setObjectName(u"btnImportar"_s);
    btnImportar->setGeometry(16, 440, 150, 36);
    btnImportar->setDefault(true);
    btnFechar = new QPushButton(orDefault(BT_FECHAR, u"FECHAR"_s), this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setGeometry(184, 440, 150, 36);

    // activated fires only on a user choice, not on the clear() and setCurrentIndex(-1) calls
    // below, so refilling a level never triggers the next one.
    connect(cbMarca, &QComboBox::activated, this, &Tconfirmirdbbotoes::cbMarcaChanged);
    connect(cbEquipamento, &QComboBox::activated, this, &Tconfirmirdbbotoes::cbEquipamentoChanged);
    connect(cbModelo, &QComboBox::activated, this, &Tconfirmirdbbotoes::cbModeloChanged);
    connect(btnImportar, &QPushButton::clicked, this, &Tconfirmirdbbotoes::btnImportarClick);
    // Only IMPORTAR accepts; FECHAR rejects.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tconfirmirdbbotoes::showEvent(QShowEvent *event)
{
    TFormDimBase::showEvent(event);
    // The brand list is rebuilt on every showing with no brand chosen, so nothing from an earlier
    // opening remains below it.
    clearBelow(cbMarca);
    cbMarca->clear();
    if (m_catalogue.brands) {
        for (const TIRMarca *marca : m_catalogue.brands->brands())
            cbMarca->addItem(marca->nome, marca->id);
    }
    cbMarca->setCurrentIndex(-1);
    if (m_catalogue.database)
        m_catalogue.database->disconnect();
}

void Tconfirmirdbbotoes::clearBelow(QComboBox *list)
{
    // The list that changed decides how much is cleared. A brand change clears equipment, models
    // and buttons; an equipment change clears models and buttons; a model change clears only the
    // buttons. E.g. clearBelow(cbEquipamento) fails the first test, passes the second, then clears
    // the check list.
    if (list == cbMarca) {
        cbEquipamento->clear();
        m_equipamentos.Clear();
    }
    if (list != cbModelo) {
        cbModelo->clear();
        m_modelos.Clear();
    }
    clbIRs->clear();
    m_funcoes.Clear();
}

void Tconfirmirdbbotoes::cbMarcaChanged()
{
    clearBelow(cbMarca);
    // Nothing chosen (index -1) stops the cascade after the clearing.
    if (!m_catalogue.database || cbMarca->currentIndex() < 0)
        return;
    // The brand id stored as item data selects the equipment. Every level here passes false as the
    // last argument.
    IrCatalogue::loadEquipment(*m_catalogue.database, cbMarca->currentData().toInt(),
                               m_equipamentos, false);
    for (const TIREquipamento *item : m_equipamentos)
        cbEquipamento->addItem(item->nome, item->id);
    cbEquipamento->setCurrentIndex(-1);
}

void Tconfirmirdbbotoes::cbEquipamentoChanged()
{
    clearBelow(cbEquipamento);
    if (!m_catalogue.database || cbEquipamento->currentIndex() < 0)
        return;
    IrCatalogue::loadModels(*m_catalogue.database, cbEquipamento->currentData().toInt(), m_modelos,
                            false);
    for (const TIRModelo *item : m_modelos)
        cbModelo->addItem(item->nome, item->id);
    cbModelo->setCurrentIndex(-1);
}

void Tconfirmirdbbotoes::cbModeloChanged()
{
    clearBelow(cbModelo);
    if (!m_catalogue.database || cbModelo->currentIndex() < 0)
        return;
    IrCatalogue::loadButtons(*m_catalogue.database, cbModelo->currentData().toInt(), m_funcoes,
                             false);
    for (const TIRFuncao *item : m_funcoes) {
        // Each row is made checkable and starts unticked, in the order of m_funcoes.
        auto *row = new QListWidgetItem(item->nome, clbIRs);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
}

void Tconfirmirdbbotoes::btnImportarClick()
{
    QList<const TIRFuncao *> ticked;
    // The loop stops at the shorter of the check list and m_funcoes, so it never reads past the
    // collection.
    for (int i = 0; i < clbIRs->count() && i < m_funcoes.Count(); ++i) {
        if (clbIRs->item(i)->checkState() == Qt::Checked)
            ticked.append(m_funcoes.Items(i));
    }
    // An empty selection is still passed to the workflow before the dialog accepts.
    m_workflow.importButtons(ticked);
    accept();
}

void Tconfirmirdbbotoes::done(int result)
{
    // The loaded collections are emptied and the database disconnected before the base class
    // finishes closing.
    clearBelow(cbMarca);
    if (m_catalogue.database)
        m_catalogue.database->disconnect();
    TFormDimBase::done(result);
}
