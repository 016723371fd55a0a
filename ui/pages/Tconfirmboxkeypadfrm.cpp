/*
 * Builds the keypad dimmer dialog and serves as the KeypadView of an embedded
 * KeypadTuningWorkflow, which holds the device and the save logic. The constructor fills the boxes
 * through fillDimmerSelections and keeps the result in m_lists. Later calls pass m_lists to the
 * workflow, so the box indexes refer to the same lists. On show, the workflow returns the
 * selection to display; on save, it receives the three indexes. It drives the success label and
 * the single-shot message timer back through the view methods. Every close goes through done, so
 * the workflow's FormClose runs before the base class closes.
 */
#include "ui/pages/Tconfirmboxkeypadfrm.h"

#include "app/Messages.h"
#include "app/RunState.h"
#include "ui/pages/DialogParts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

Tconfirmboxkeypadfrm::Tconfirmboxkeypadfrm(PageServices services,
                                           const std::vector<DimmerCatalogueRow> &catalogue,
                                           TDispositivos *dispositivo, QWidget *parent)
    : TFormDimBase(parent), m_workflow(services, *this)
{
    setObjectName(u"confirmboxkeypadfrm"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(520, 330);
    setStyleSheet(u"Tconfirmboxkeypadfrm { background: white; }"
                  " QLabel { font-size: 15px; color: #3a4f63; }"
                  " QComboBox { font-size: 15px; padding: 2px 6px; }"_s);

    // Labels share the left margin and width; only the vertical position differs.
    const auto label = [this](const QString &name, const QString &text, int y) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(30, y, 460, 26);
        return l;
    };
    // The boxes are not editable, so a current index is either -1 or a position in the list the
    // box was filled from.
    const auto box = [this](const QString &name, int y) {
        auto *b = new QComboBox(this);
        b->setObjectName(name);
        b->setEditable(false);
        b->setGeometry(30, y, 460, 30);
        return b;
    };
    lblTitulo = label(u"lblTitulo"_s, u"Selecione o tipo de cada carga do Keypad:"_s, 16);
    lblCarga1 = label(u"lblCarga1"_s, u"Carga 1:"_s, 50);
    cbbCarga1 = box(u"cbbCarga1"_s, 76);
    lblCarga2 = label(u"lblCarga2"_s, u"Carga 2:"_s, 112);
    cbbCarga2 = box(u"cbbCarga2"_s, 138);
    lblVelocidadeDimmer =
        label(u"lblVelocidadeDimmer"_s, u"Selecione a velocidade da dimerização do Keypad:"_s, 176);
    cbbVelocidadeDimmerizacao = box(u"cbbVelocidadeDimmerizacao"_s, 202);

    btnSalvar = new QPushButton(u"SALVAR"_s, this);
    btnSalvar->setObjectName(u"btnSalvar"_s);
    btnSalvar->setGeometry(30, 248, 280, 36);
    btnSalvar->setDefault(true);
    btnSair = new QPushButton(u"SAIR"_s, this);
    btnSair->setObjectName(u"btnSair"_s);
    btnSair->setGeometry(330, 248, 160, 36);
    lblInformacao = label(u"lblInformacao"_s, u"Salvo com sucesso!"_s, 294);
    lblInformacao->setAlignment(Qt::AlignCenter);
    // The success text stays hidden until showInformacao is called.
    lblInformacao->hide();

    tmrMensagem = new QTimer(this);
    tmrMensagem->setObjectName(u"tmrMensagem"_s);
    // The interval comes from the workflow, and each start fires once; the timeout is handed to
    // the workflow's tmrMensagemTimer.
    tmrMensagem->setInterval(KeypadTuningWorkflow::MessageTimerMs);
    tmrMensagem->setSingleShot(true);

    connect(btnSalvar, &QPushButton::clicked, this, &Tconfirmboxkeypadfrm::btnSalvarClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(tmrMensagem, &QTimer::timeout, this, [this] { m_workflow.tmrMensagemTimer(); });

    // Texts are set before the boxes are filled, and the device is handed to the workflow last,
    // after m_lists exists.
    SetTranslations(services.state.settings.lang);
    SetComboBoxes(catalogue);
    m_workflow.dispositivo = dispositivo;
}

void Tconfirmboxkeypadfrm::SetTranslations(quint16 language)
{
    lblTitulo->setText(orDefault(LB_SELECIONE_CARGA_KEYPAD, lblTitulo->text()));
    const QString carga = orDefault(STR_CARGA_NOVA, u"Carga "_s);
    lblCarga1->setText(carga + u" 1:"_s);
    lblCarga2->setText(carga + u" 2:"_s);
    lblVelocidadeDimmer->setText(
        orDefault(MSG_ESCOLHER_VELOCIDADE_DIMMERIZACAO, lblVelocidadeDimmer->text()));
    // Language 2052 gets a fixed caption. Otherwise, the caption is BT_SALVAR, LB_E and BT_TESTAR
    // joined by single spaces, but only when BT_SALVAR is not empty; if it is empty, "SALVAR"
    // stays.
    if (language == 2052)
        btnSalvar->setText(u"保存并测试"_s);
    else if (!BT_SALVAR.isEmpty())
        btnSalvar->setText(BT_SALVAR + u' ' + LB_E + u' ' + BT_TESTAR);
    btnSair->setText(orDefault(BT_SAIR, btnSair->text()));
    lblInformacao->setText(orDefault(MSG_SALVO_COM_SUCESSO, lblInformacao->text()));
}

void Tconfirmboxkeypadfrm::fillLoadBoxes()
{
    // Each refill clears the box first, so repeated calls never duplicate entries, and item i of
    // the box is item i of the list.
    const auto fill = [](QComboBox *box, const TPropriedadesDimmer &kinds) {
        box->clear();
        for (const TPropriedadeDimmer *kind : kinds)
            box->addItem(kind->GetNome());
    };
    fill(cbbCarga1, m_lists.cargas1);
    fill(cbbCarga2, m_lists.cargas2);
}

void Tconfirmboxkeypadfrm::SetComboBoxes(const std::vector<DimmerCatalogueRow> &catalogue)
{
    // Indexes chosen later are read back against these lists, so m_lists must stay as filled here
    // while the boxes are in use.
    m_lists = fillDimmerSelections(catalogue);
    fillLoadBoxes();
    cbbVelocidadeDimmerizacao->clear();
    for (const TVelocidadeDimmerizacao *speed : m_lists.velocidades)
        cbbVelocidadeDimmerizacao->addItem(speed->nome);
    // No box starts with a choice; -1 leaves each one blank until FormShow applies the device's
    // values.
    for (QComboBox *b : {cbbCarga1, cbbCarga2, cbbVelocidadeDimmerizacao})
        b->setCurrentIndex(-1);
}

void Tconfirmboxkeypadfrm::showEvent(QShowEvent *event)
{
    TFormDimBase::showEvent(event);
    FormShow();
}

void Tconfirmboxkeypadfrm::done(int result)
{
    // Every way of closing ends here. The dialog is destroyed once closed, and its message
    // timer with it.
    m_workflow.FormClose();
    TFormDimBase::done(result);
}

void Tconfirmboxkeypadfrm::FormShow()
{
    // The workflow reads the device and returns the three indexes, computed against m_lists.
    const KeypadTuningWorkflow::Selection s = m_workflow.FormShow(m_lists);
    // The load boxes may have gained entries for what the loads hold.
    fillLoadBoxes();
    // Indexes are applied only after fillLoadBoxes, because its clear() would drop any selection
    // made earlier.
    cbbVelocidadeDimmerizacao->setCurrentIndex(s.velocidade);
    cbbCarga1->setCurrentIndex(s.carga1);
    cbbCarga2->setCurrentIndex(s.carga2);
}

void Tconfirmboxkeypadfrm::btnSalvarClick()
{
    // The waits keep the window's events running: a second click must not start a
    // second save in the middle of this one.
    btnSalvar->setEnabled(false);
    // A box with nothing chosen passes -1.
    m_workflow.btnSalvarClick(m_lists, {cbbCarga1->currentIndex(), cbbCarga2->currentIndex(),
                                        cbbVelocidadeDimmerizacao->currentIndex()});
    // The button comes back once the workflow call returns.
    btnSalvar->setEnabled(true);
}

void Tconfirmboxkeypadfrm::showInformacao(const QString &text)
{
    lblInformacao->setText(text);
    lblInformacao->show();
}

void Tconfirmboxkeypadfrm::hideInformacao()
{
    lblInformacao->hide();
}

void Tconfirmboxkeypadfrm::startMessageTimer()
{
    // Starting a running single-shot timer restarts its countdown.
    tmrMensagem->start();
}

void Tconfirmboxkeypadfrm::stopMessageTimer()
{
    tmrMensagem->stop();
}
