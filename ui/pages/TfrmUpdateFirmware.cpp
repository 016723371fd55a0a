/*
 * Builds the firmware update dialog as three stacked pages: a yes/no question, a progress page,
 * and a verdict page with a countdown. All decisions are left to m_flow, which gets this dialog as
 * its view. The flow switches pages through showPage, fills the bar, verdict and countdown through
 * the setters below, and can ask to close through closeDialog.
 */
#include "ui/pages/TfrmUpdateFirmware.h"

#include "app/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Falls back to the built-in text when the translated one is empty. Texts used without it, such as
// LB_CONFIRMACAO_ATUALIZAR_FIRMWARE_AGUARDE, show as empty when untranslated.
QString textOr(const QString &translated, const QString &design)
{
    return translated.isEmpty() ? design : translated;
}

// Labels are word-wrapped and centred so that long texts wrap within the dialog's fixed width
// instead of running past it.
QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumSize(120, 36);
    return b;
}

} // namespace

// m_flow receives *this before any widget below is created. The constructor's only call into it,
// SetTranslations, comes after all of them are built.
TfrmUpdateFirmware::TfrmUpdateFirmware(PageServices services, FirmwareCloud &cloud,
                                       TCentral &central, Pacer &senderPacer, QWidget *parent)
    : TFormDimBase(parent), m_flow(services, cloud, *this, central, senderPacer)
{
    setObjectName(u"TfrmUpdateFirmware"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(520, 300);
    // The brands' light label colour is meant for their dark pages.
    setStyleSheet(u"TfrmUpdateFirmware { background: white; } QLabel { color: #263441; }"_s);
    auto *outer = new QVBoxLayout(this);
    // Pages are added in the order question, progress, verdict, so showPage's int(page) must be 0,
    // 1 and 2 for them; the verdict page is index 2.
    pgcBody = new QStackedWidget(this);
    pgcBody->setObjectName(u"pgcBody"_s);
    outer->addWidget(pgcBody);

    auto *confirm = new QWidget(pgcBody);
    confirm->setObjectName(u"tsConfirmacao"_s);
    auto *c = new QVBoxLayout(confirm);
    c->addWidget(label(confirm, u"lblInformacaoTop"_s,
                       textOr(LB_CONFIRMACAO_ATUALIZAR_FIRMWARE,
                              u"Deseja realmente verificar e atualizar o firmware da central?"_s)));
    c->addWidget(
        label(confirm, u"lblInformacaoCentro1"_s, LB_CONFIRMACAO_ATUALIZAR_FIRMWARE_AGUARDE));
    c->addWidget(label(confirm, u"lblInformacaoCentro2"_s,
                       textOr(LB_CONFIRMACAO_ATUALIZAR_FIRMWARE_LIGAR_CENTRAL,
                              u"* Caso o feedback seja positivo aguarde 30 segundos, desligue a "
                              u"central e ligue-a novamente."_s)));
    auto *answers = new QHBoxLayout;
    btnSim = button(confirm, u"btnSim"_s, textOr(BT_SIM, u"SIM"_s));
    btnNao = button(confirm, u"btnNao"_s, textOr(BT_NAO, u"NÃO"_s));
    answers->addStretch();
    answers->addWidget(btnSim);
    answers->addWidget(btnNao);
    answers->addStretch();
    c->addLayout(answers);
    pgcBody->addWidget(confirm);

    auto *running = new QWidget(pgcBody);
    running->setObjectName(u"tsAndamento"_s);
    auto *r = new QVBoxLayout(running);
    r->addWidget(label(running, u"lblAndamento"_s, textOr(ORV_DESC_WAIT, u"Aguarde..."_s)));
    pbAndamento = new QProgressBar(running);
    pbAndamento->setObjectName(u"pbAndamento"_s);
    pbAndamento->setTextVisible(false);
    r->addWidget(pbAndamento);
    auto *percent = new QHBoxLayout;
    // The number and the % sign are separate labels, so setProgress only rewrites the number.
    lblPorcentagem = label(running, u"lblPorcentagem"_s, u"0"_s);
    percent->addStretch();
    percent->addWidget(lblPorcentagem);
    percent->addWidget(label(running, u"lblPorcentagemCaption"_s, u"%"_s));
    percent->addStretch();
    r->addLayout(percent);
    pgcBody->addWidget(running);

    auto *concluded = new QWidget(pgcBody);
    concluded->setObjectName(u"tsConcluido"_s);
    auto *d = new QVBoxLayout(concluded);
    // Both verdict texts start empty; setVerdict fills them once the outcome is known.
    lblInformacaoTopConclusao = label(concluded, u"lblInformacaoTopConclusao"_s, {});
    lblAguarde30Segundos = label(concluded, u"lblAguarde30Segundos"_s, {});
    d->addWidget(lblInformacaoTopConclusao);
    d->addWidget(lblAguarde30Segundos);
    auto *countdown = new QHBoxLayout;
    lblTempoRestanteCaption =
        label(concluded, u"lblTempoRestanteCaption"_s,
              textOr(LB_ATUALIZAR_FIRMWARE_TEMPO_RESTANTE, u"Tempo restante:"_s));
    lblTempoRestante = label(concluded, u"lblTempoRestante"_s, {});
    countdown->addStretch();
    countdown->addWidget(lblTempoRestanteCaption);
    countdown->addWidget(lblTempoRestante);
    countdown->addStretch();
    d->addLayout(countdown);
    auto *close = new QHBoxLayout;
    btnFechar = button(concluded, u"btnFechar"_s, textOr(BT_FECHAR, u"FECHAR"_s));
    close->addStretch();
    close->addWidget(btnFechar);
    close->addStretch();
    d->addLayout(close);
    pgcBody->addWidget(concluded);

    btnSim->setDefault(true);
    connect(btnSim, &QPushButton::clicked, this, [this] { m_flow.btnSimClick(); });
    // NÃO rejects and FECHAR accepts; both go through done(), so the flow can still refuse.
    connect(btnNao, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Called last, once every label it may change exists.
    m_flow.SetTranslations();
}

void TfrmUpdateFirmware::showPage(Page page)
{
    pgcBody->setCurrentIndex(int(page));
    // Enter answers "SIM" on the question and closes the verdict; it does nothing while
    // the image goes out.
    if (page == Concluded)
        btnFechar->setDefault(true);
}

void TfrmUpdateFirmware::setProgress(int position, int maximum, int percent)
{
    // maximum sets the bar's scale and position its fill, so 300 of 1200 fills a quarter. percent
    // is shown as given and not worked out from them, so the caller keeps the two in step.
    pbAndamento->setRange(0, maximum);
    pbAndamento->setValue(position);
    lblPorcentagem->setText(QString::number(percent));
}

void TfrmUpdateFirmware::setVerdict(bool success)
{
    if (success) {
        lblInformacaoTopConclusao->setText(
            textOr(LB_CONCLUSAO_ATUALIZAR_FIRMWARE_SUCESSO, u"Firmware atualizado com sucesso."_s));
        lblAguarde30Segundos->setText(LB_CONCLUSAO_AGUARDE_TEMPO_SUCESSO);
    } else {
        lblInformacaoTopConclusao->setText(
            textOr(LB_CONCLUSAO_ATUALIZAR_FIRMWARE_ERRO, u"Falha na atualização do firmware."_s));
        lblAguarde30Segundos->setText(LB_CONCLUSAO_AGUARDE_TEMPO_ERRO);
    }
    lblAguarde30Segundos->show();
    // The countdown line shows only after a success; a failure shows just the two texts.
    lblTempoRestanteCaption->setVisible(success);
    lblTempoRestante->setVisible(success);
}

void TfrmUpdateFirmware::setCountdown(int seconds, bool closeEnabled)
{
    lblTempoRestante->setText(QString::number(seconds));
    // FECHAR is enabled or disabled on each countdown call, exactly as the flow passes it.
    btnFechar->setEnabled(closeEnabled);
}

void TfrmUpdateFirmware::closeDialog()
{
    // Goes through reject() and therefore through done() and mayClose, like a close by the user.
    reject();
}

void TfrmUpdateFirmware::done(int result)
{
    // Every way of closing ends here, Esc and the system's close key included; in the
    // middle of the image the user may choose to stay.
    if (!m_flow.mayClose())
        return;
    // FormClose runs only when the close goes ahead, and before the base done hides the dialog and
    // sets its result.
    m_flow.FormClose();
    TFormDimBase::done(result);
}
