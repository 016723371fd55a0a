/*
 * Builds the single-code IR dialog for the session's current IR entry. The user can keep the
 * stored code, pick a button's code from the IR database through brand, equipment, model and
 * button lists, learn one from the central, or type it. The dialog passes itself to an embedded
 * workflow that handles learning, testing and importing. It offers setStatus, setTestEnabled,
 * showLearntCode and the learning-wait pair for the workflow's results. sCodigoIR holds the code
 * read at construction, and chkUsar chooses between it and the editor text. Closing goes through
 * done, which asks the workflow first.
 */
#include "ui/pages/Tconfirmirdbnew.h"
#include "model/IrBrandList.h"

#include "app/Messages.h"
#include "app/RunState.h"
#include "app/UserInteraction.h"
#include "model/IrBlasterRecords.h"
#include "model/IrCatalogue.h"
#include "model/Session.h"
#include "model/TDataModule1.h"
#include "ui/pages/DialogParts.h"
#include "ui/pages/Twaitlearningnew.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::StringLiterals;

Tconfirmirdbnew::Tconfirmirdbnew(PageServices services, IrCodeExchange &exchange,
                                 IrSignalSound &sound, IrCatalogueSource catalogue, QWidget *parent)
    : TFormDimBase(parent), m_services(services), m_catalogue(catalogue),
      m_workflow(services, exchange, *this, sound)
{
    setObjectName(u"Tconfirmirdbnew"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(612, 500);
    setStyleSheet(u"Tconfirmirdbnew { background: #3a4f63; } QLabel, QCheckBox { color: white; "
                  "font-size: 15px; } QPushButton { font-size: 15px; }"_s);

    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(u"lblMensagem"_s);
    lblMensagem->setGeometry(20, 12, 572, 50);
    lblMensagem->setWordWrap(true);
    cbMarca = labelledCombo(this, u"Marca"_s, orDefault(IR_MARCA, u"Marca"_s), {20, 70, 130, 28},
                            {150, 70, 442, 28});
    cbEquipamento =
        labelledCombo(this, u"Equipamento"_s, orDefault(IR_EQUIPAMENTO, u"Equipamento"_s),
                      {20, 106, 130, 28}, {150, 106, 442, 28});
    cbModelo = labelledCombo(this, u"Modelo"_s, orDefault(IR_MODELO, u"Modelo"_s),
                             {20, 142, 130, 28}, {150, 142, 442, 28});
    cbBotao = labelledCombo(this, u"Botao"_s, orDefault(IR_BOTAO, u"Botão"_s), {20, 178, 130, 28},
                            {150, 178, 442, 28});
    chkUsar = new QCheckBox(IR_CHECK_BOTAO, this);
    chkUsar->setObjectName(u"chkUsar"_s);
    chkUsar->setGeometry(20, 216, 572, 26);
    mmoIR = new QPlainTextEdit(this);
    mmoIR->setObjectName(u"mmoIR"_s);
    mmoIR->setGeometry(20, 248, 572, 150);
    // A code is hex words: Tab goes on to the buttons instead of writing a tab.
    mmoIR->setTabChangesFocus(true);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);
    lblStatus->setGeometry(20, 404, 572, 26);

    const auto button = [this](const QString &name, const QString &text, int x) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(x, 446, 134, 36);
        return b;
    };
    btnAprender = button(u"btnAprender"_s, orDefault(BT_APRENDER, u"APRENDER"_s), 20);
    btnImportar = button(u"btnImportar"_s, orDefault(BT_IMPORTAR, u"IMPORTAR"_s), 166);
    btnTestar = button(u"btnTestar"_s, orDefault(BT_TESTAR, u"TESTAR"_s), 312);
    btnSair = button(u"btnSair"_s, orDefault(BT_SAIR, u"SAIR"_s), 458);
    // Enter keeps the code shown; learning and testing talk to the central.
    btnImportar->setDefault(true);

    connect(cbMarca, &QComboBox::activated, this, &Tconfirmirdbnew::cbMarcaChosen);
    connect(cbEquipamento, &QComboBox::activated, this, &Tconfirmirdbnew::cbEquipamentoChosen);
    connect(cbModelo, &QComboBox::activated, this, &Tconfirmirdbnew::cbModeloChosen);
    connect(cbBotao, &QComboBox::activated, this, &Tconfirmirdbnew::cbBotaoChosen);
    connect(chkUsar, &QCheckBox::clicked, this, &Tconfirmirdbnew::chkUsarToggled);
    connect(mmoIR, &QPlainTextEdit::textChanged, this,
            [this] { btnImportar->setEnabled(!mmoIR->toPlainText().trimmed().isEmpty()); });
    connect(btnAprender, &QPushButton::clicked, this, [this] { m_workflow.aprender(); });
    connect(btnImportar, &QPushButton::clicked, this, &Tconfirmirdbnew::btnImportarClick);
    connect(btnTestar, &QPushButton::clicked, this, [this] { m_workflow.testar(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);

    // With no current IR entry, the name and stored code are empty, so the message ends in just a
    // full stop and the editor starts blank.
    const Tiavsirs *ir = services.session.current_ir;
    const QString nome = ir ? ir->nome : QString();
    lblMensagem->setText(STR_IR_BD_CONTEUDO_JANELA + nome + u"."_s);
    sCodigoIR = ir ? ir->codigo : QString();
    mmoIR->setPlainText(sCodigoIR);
}

Tconfirmirdbnew::~Tconfirmirdbnew()
{
    // A learning wait still open when the dialog is destroyed is closed first.
    closeLearningWait();
}

void Tconfirmirdbnew::showEvent(QShowEvent *event)
{
    TFormDimBase::showEvent(event);
    // Testing starts disabled each showing; only setTestEnabled turns it on.
    btnTestar->setEnabled(false);
    lblStatus->clear();
    clearLists();
    // A stored code of only whitespace counts as none: the editor is blanked and the keep-stored
    // box unticked.
    const bool stored = !sCodigoIR.trimmed().isEmpty();
    mmoIR->setPlainText(stored ? sCodigoIR : QString());
    chkUsar->setChecked(stored);
    // The brand list is filled only once per dialog, with a blank first item whose data is -1;
    // later showings only return to that item.
    if (cbMarca->count() == 0) {
        cbMarca->addItem(QString(), -1);
        if (m_catalogue.brands) {
            for (const TIRMarca *marca : m_catalogue.brands->brands())
                cbMarca->addItem(marca->nome, marca->id);
        }
    }
    // Index 0 is the blank brand, so nothing below it is loaded until the user picks a brand.
    cbMarca->setCurrentIndex(0);
    btnImportar->setEnabled(!mmoIR->toPlainText().trimmed().isEmpty());
    closeDatabase();
}

void Tconfirmirdbnew::clearLists()
{
    // Widgets and collections are emptied together, so each level's box and collection stay the
    // same length.
    for (QComboBox *list : {cbEquipamento, cbModelo, cbBotao})
        list->clear();
    m_equipamentos.Clear();
    m_modelos.Clear();
    m_funcoes.Clear();
}

void Tconfirmirdbnew::cbMarcaChosen()
{
    clearLists();
    const int brand = cbMarca->currentData().toInt();
    // The blank brand carries -1 and stops here, after the lists are cleared.
    if (!m_catalogue.database || brand < 0)
        return;
    IrCatalogue::loadEquipment(*m_catalogue.database, brand, m_equipamentos);
    for (const TIREquipamento *item : m_equipamentos)
        cbEquipamento->addItem(item->nome, item->id);
    cbEquipamento->setCurrentIndex(-1);
}

void Tconfirmirdbnew::cbEquipamentoChosen()
{
    // An equipment change keeps the equipment list but empties models and buttons.
    cbModelo->clear();
    cbBotao->clear();
    m_modelos.Clear();
    m_funcoes.Clear();
    if (!m_catalogue.database || cbEquipamento->currentIndex() < 0)
        return;
    IrCatalogue::loadModels(*m_catalogue.database, cbEquipamento->currentData().toInt(), m_modelos);
    for (const TIRModelo *item : m_modelos)
        cbModelo->addItem(item->nome, item->id);
    cbModelo->setCurrentIndex(-1);
}

void Tconfirmirdbnew::cbModeloChosen()
{
    cbBotao->clear();
    m_funcoes.Clear();
    if (!m_catalogue.database || cbModelo->currentIndex() < 0)
        return;
    IrCatalogue::loadButtons(*m_catalogue.database, cbModelo->currentData().toInt(), m_funcoes);
    for (const TIRFuncao *item : m_funcoes)
        cbBotao->addItem(item->nome, item->id);
    cbBotao->setCurrentIndex(-1);
}

void Tconfirmirdbnew::cbBotaoChosen()
{
    const int i = cbBotao->currentIndex();
    // The index is checked against m_funcoes as well, since the box and the collection are read
    // separately.
    if (i < 0 || i >= m_funcoes.Count())
        return;
    // Choosing a button puts its database code in the editor and unticks the keep-stored box, so
    // import then takes the editor text.
    mmoIR->setPlainText(m_funcoes.Items(i)->FuncaoIR);
    chkUsar->setChecked(false);
}

void Tconfirmirdbnew::chkUsarToggled()
{
    // Ticked, the stored code goes back into the editor. Unticked, the chosen button's code
    // returns if one is chosen; otherwise the editor keeps what it shows.
    if (chkUsar->isChecked()) {
        mmoIR->setPlainText(sCodigoIR);
        return;
    }
    const int i = cbBotao->currentIndex();
    if (i >= 0 && i < m_funcoes.Count())
        mmoIR->setPlainText(m_funcoes.Items(i)->FuncaoIR);
}

void Tconfirmirdbnew::btnImportarClick()
{
    // With the box ticked, the stored code is imported even if the editor was changed afterwards;
    // unticked, the editor text is imported as it stands.
    m_workflow.importar(chkUsar->isChecked() ? sCodigoIR : mmoIR->toPlainText());
}

void Tconfirmirdbnew::setStatus(const QString &text)
{
    lblStatus->setText(text);
}

void Tconfirmirdbnew::setTestEnabled(bool enabled)
{
    btnTestar->setEnabled(enabled);
}

void Tconfirmirdbnew::showLearntCode(const QString &code)
{
    // A learnt code replaces the editor text and unticks the box, so import uses it rather than
    // the stored code.
    chkUsar->setChecked(false);
    mmoIR->setPlainText(code);
}

void Tconfirmirdbnew::showLearningWait(int timeoutMs)
{
    // Only one wait dialog exists at a time: any open one is closed before a new one is made.
    closeLearningWait();
    m_wait = new Twaitlearningnew(m_services.state.brandImages, this);
    m_wait->setTimeoutMs(timeoutMs);
    // The wait dialog deletes itself once finished; a timeout puts the no-code-learnt message in
    // the status line.
    connect(m_wait, &QDialog::finished, m_wait, &QObject::deleteLater);
    connect(m_wait, &Twaitlearningnew::timedOut, this,
            [this] { setStatus(MSG_NENHUM_CODIGO_APRENDIDO); });
    // open shows the wait window-modal and returns at once.
    m_wait->open();
}

void Tconfirmirdbnew::closeLearningWait()
{
    // Rejecting finishes the wait dialog, which then deletes itself; the pointer is dropped so it
    // is not rejected a second time.
    if (m_wait)
        m_wait->reject();
    m_wait = nullptr;
}

void Tconfirmirdbnew::closeDatabase()
{
    if (!m_catalogue.database)
        return;
    // A database still connected after disconnect is reported in an error box: the system message,
    // three carriage returns, then the database's last error.
    m_catalogue.database->disconnect();
    if (m_catalogue.database->connected())
        m_services.ui.showMessage(SISTEMA_MENSAGEM_ERRO_OPEN_BD + u"\r\r\r"_s +
                                      m_catalogue.database->lastError(),
                                  MessageIcon::Error, MessageButtons::Ok, {});
}

void Tconfirmirdbnew::done(int result)
{
    // When the workflow refuses, done returns early and the dialog stays open with its lists and
    // text untouched.
    if (!m_workflow.mayClose())
        return;
    // Lists, editor and database are cleared on each close, so a later showing starts again from
    // the stored code.
    clearLists();
    mmoIR->clear();
    closeDatabase();
    TFormDimBase::done(result);
}
