/*
 * Builds the radio-motor wizard as six stacked pages and routes each click to RadioMotorsWorkflow.
 * ShowPair opens the pair page and ShowUnPair the unpair page; each fills the texts for the
 * equipment type and then blocks in exec. Pairing goes through pairOk, then the test page, whose
 * arrows send OrvinCortinaTest commands and whose OK calls testOk. Unpairing goes through
 * unpairOk, the movement test, then an answer that returns to unpairing or deletes the channel.
 * Every close passes through done, which calls wizardClosed first.
 */
#include "ui/pages/Torvin_wizard.h"

#include "app/BrandImages.h"
#include "app/Messages.h"
#include "model/DeviceRecords.h"
#include "pages/radio/RadioMotorsWorkflow.h"
#include "ui/FontKivo.h"
#include "ui/TOrvinBotoes.h"
#include "ui/controls/PictureBox.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

using W = RadioMotorsWorkflow;

// Height shared by the top instruction label of the pair, unpair and conclusion pages.
constexpr int kInstructionHeight = 78;

// Loads a picture named by a key of the Celora section when its file exists; a missing
// file leaves the picture shown before.
void loadCeloraPicture(BrandImages &images, PictureBox *target, const QString &key)
{
    const QString path = images.brandImage(u"CELORA"_s, key);
    if (!path.isEmpty() && QFile::exists(path))
        target->setPicture(QPixmap(path));
}

// A caption from the message table; the fixed Portuguese one before the table is read.
QString caption(const QString &message, const QString &fixed)
{
    return message.isEmpty() ? fixed : message;
}

// Type 0 counts as a curtain as well as W::Curtain, so a zero type gets the curtain texts and
// pictures and the MY button.
bool isCurtain(int tipo)
{
    return tipo == 0 || tipo == W::Curtain;
}

// Plug, lamp and controller share the on/off test pictures; types that are neither curtain nor
// on/off get no test picture.
bool isOnOff(int tipo)
{
    return tipo == W::Plug || tipo == W::Lamp || tipo == W::Controller;
}

} // namespace

Torvin_wizard::Torvin_wizard(RadioMotorsWorkflow &workflow, QString softwareType,
                             BrandImages &images, QWidget *parent)
    : TFormDimBase(parent), m_workflow(workflow), m_softwareType(std::move(softwareType)),
      m_images(images)
{
    setObjectName(u"orvin_wizard"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(528, 353);
    setStyleSheet(u"Torvin_wizard { background: #3a4f63; } QLabel { color: white; font-size: "
                  "14px; }"_s);
    // Created before any imageButton call, because imageButton attaches each new button to it.
    m_botoes = new TOrvinBotoes(m_softwareType, m_images, this);

    pgcWizard = new QStackedWidget(this);
    pgcWizard->setObjectName(u"pgcWizard"_s);
    pgcWizard->setGeometry(0, 0, 528, 353);

    // The instructions take up to four lines above the picture and two below it.
    TabReconhecer = page(u"TabReconhecer"_s);
    lblReconhecerInformacaoTop =
        textLabel(TabReconhecer, u"lblReconhecerInformacaoTop"_s, 6, kInstructionHeight);
    imgReconheceranimacao = new PictureBox(TabReconhecer);
    imgReconheceranimacao->setObjectName(u"imgReconheceranimacao"_s);
    imgReconheceranimacao->setGeometry(164, 88, 200, 150);
    imgReconheceranimacao->setProportional(true);
    imgReconheceranimacao->setCenter(true);
    lblReconhecerInformacao = textLabel(TabReconhecer, u"lblReconhecerInformacao"_s, 242, 48);
    imgReconhecerVoltar = imageButton(TabReconhecer, u"imgReconhecerVoltar"_s, u"VOLTAR"_s, 110);
    imgReconhecerOK = imageButton(TabReconhecer, u"imgReconhecerOK"_s, u"OK"_s, 290);

    TabTeste = page(u"TabTeste"_s);
    lblTesteInformacaoTop = textLabel(TabTeste, u"lblTesteInformacaoTop"_s, 6, 90);
    imgTesteUP = testButton(TabTeste, u"imgTesteUP"_s, 104);
    imgTesteMy = testButton(TabTeste, u"imgTesteMy"_s, 214);
    imgTesteDown = testButton(TabTeste, u"imgTesteDown"_s, 324);
    imgTesteVoltar = imageButton(TabTeste, u"imgTesteVoltar"_s, u"VOLTAR"_s, 110);
    imgTesteOK = imageButton(TabTeste, u"imgTesteOK"_s, u"OK"_s, 290);

    TabDesparear = page(u"TabDesparear"_s);
    lblDesparearInformacaoTop =
        textLabel(TabDesparear, u"lblDesparearInformacaoTop"_s, 6, kInstructionHeight);
    imgDesparearAnimacao = new PictureBox(TabDesparear);
    imgDesparearAnimacao->setObjectName(u"imgDesparearAnimacao"_s);
    imgDesparearAnimacao->setGeometry(164, 88, 200, 150);
    imgDesparearAnimacao->setProportional(true);
    imgDesparearAnimacao->setCenter(true);
    lblDesparearInformacaoBottom =
        textLabel(TabDesparear, u"lblDesparearInformacaoBottom"_s, 242, 48);
    imgDesparearOK = imageButton(TabDesparear, u"imgDesparearOK"_s, u"OK"_s, 200);

    TabMovimento = page(u"TabMovimento"_s);
    lblMovimentoInformacaoTop = textLabel(TabMovimento, u"lblMovimentoInformacaoTop"_s, 6);
    // The second line explains both answers and takes up to four lines.
    const int lineTop[3] = {50, 98, 182};
    const int lineHeight[3] = {44, 80, 54};
    for (int i = 0; i < 3; ++i)
        lblMovimentoInformacao[i] =
            textLabel(TabMovimento, u"lblMovimentoInformacao"_s + QString::number(i + 1),
                      lineTop[i], lineHeight[i]);
    lblAguarde = textLabel(TabMovimento, u"lblAguarde"_s, 244);
    lblAguarde->setText(caption(ORV_DESC_WAIT, u"Aguarde...."_s));
    // Hidden until TabMovimentoShow shows it for the length of the movement test.
    lblAguarde->hide();
    // The answers carry the captions the information lines name: the equipment still
    // moves (start again), it no longer moves (continue: the channel is removed), and
    // unpair another remote control of the same channel.
    imgMovimentoSim =
        imageButton(TabMovimento, u"imgMovimentoSim"_s, caption(BT_REINICIAR, u"REINICIAR"_s), 40);
    imgMovimentoDesparearOutro =
        imageButton(TabMovimento, u"imgMovimentoDesparearOutro"_s,
                    caption(BT_DESPAREAR_OUTRO_DISPOSITIVO, u"DESPAREAR OUTRO"_s), 200);
    imgMovimentoNao =
        imageButton(TabMovimento, u"imgMovimentoNao"_s, caption(BT_CONTINUAR, u"CONTINUAR"_s), 360);

    TabConclusao = page(u"TabConclusao"_s);
    lblConclusaoInformacaoTop =
        textLabel(TabConclusao, u"lblConclusaoInformacaoTop"_s, 6, kInstructionHeight);
    imgConclusaoOK = imageButton(TabConclusao, u"imgConclusaoOK"_s, u"OK"_s, 200);
    // A page with no widgets; ShowPair passes through it before showing the pair page.
    TabTransicao = page(u"TabTransicao"_s);
    // The curtain picture is the default; applyTexts replaces it for the equipment type.
    loadCeloraPicture(m_images, imgReconheceranimacao, u"celo_img_orv_cad_desc"_s);
    loadCeloraPicture(m_images, imgDesparearAnimacao, u"celo_img_orv_cad_desc"_s);

    connect(imgReconhecerOK, &PictureBox::clicked, this, &Torvin_wizard::imgReconhecerOKClick);
    connect(imgReconhecerVoltar, &PictureBox::clicked, this,
            &Torvin_wizard::imgReconhecerVoltarClick);
    connect(imgTesteOK, &PictureBox::clicked, this, &Torvin_wizard::imgTesteOKClick);
    connect(imgTesteVoltar, &PictureBox::clicked, this, &Torvin_wizard::imgTesteVoltarClick);
    connect(imgDesparearOK, &PictureBox::clicked, this, &Torvin_wizard::imgDesparearOKClick);
    connect(imgMovimentoSim, &PictureBox::clicked, this, &Torvin_wizard::imgMovimentoSimClick);
    // Unpairing another remote uses the same handler as starting again, so both return to the
    // unpair page.
    connect(imgMovimentoDesparearOutro, &PictureBox::clicked, this,
            &Torvin_wizard::imgMovimentoSimClick);
    connect(imgMovimentoNao, &PictureBox::clicked, this, &Torvin_wizard::imgMovimentoNaoClick);
    connect(imgConclusaoOK, &PictureBox::clicked, this, &QDialog::accept);
    // Each arrow sends one test command to the workflow's mac_cortina: UP sends Up, MY Stop, DOWN
    // Down.
    connect(imgTesteUP, &PictureBox::clicked, this,
            [this] { m_workflow.OrvinCortinaTest(m_workflow.mac_cortina, W::Up); });
    connect(imgTesteMy, &PictureBox::clicked, this,
            [this] { m_workflow.OrvinCortinaTest(m_workflow.mac_cortina, W::Stop); });
    connect(imgTesteDown, &PictureBox::clicked, this,
            [this] { m_workflow.OrvinCortinaTest(m_workflow.mac_cortina, W::Down); });
}

// Every label is 480 wide at x 24, centred and wrapped; h defaults to 40 in the declaration, e.g.
// lblAguarde spans 244 to 284.
QLabel *Torvin_wizard::textLabel(QWidget *parent, const QString &name, int y, int h)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(24, y, 480, h);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    useBrandFont(label);
    return label;
}

void Torvin_wizard::useBrandFont(QLabel *label) const
{
    // Only software type "0" gets the Kivo font; any other type keeps the label's font.
    if (m_softwareType == u"0"_s)
        label->setFont(SetFontKivo(label->font()));
}

QWidget *Torvin_wizard::page(const QString &name)
{
    auto *p = new QWidget(pgcWizard);
    p->setObjectName(name);
    pgcWizard->addWidget(p);
    return p;
}

// Buttons share the bottom row, y 296, at 128x40: the blank brand button picture with a caption
// label covering it, attached to m_botoes. Only x differs, e.g. 110 and 290 for VOLTAR and OK, 200
// for a lone OK.
PictureBox *Torvin_wizard::imageButton(QWidget *parent, const QString &name, const QString &text,
                                       int x)
{
    auto *button = new PictureBox(parent);
    button->setObjectName(name);
    button->setGeometry(x, 296, 128, 40);
    button->setStretch(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setKeyboardButton(true);
    loadCeloraPicture(m_images, button, u"celo_img_button_vazio"_s);
    m_botoes->attach(button);
    auto *caption = new QLabel(text, button);
    caption->setObjectName(name + u"Caption"_s);
    caption->setGeometry(0, 0, 128, 40);
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    caption->setContentsMargins(6, 0, 6, 0);
    // The caption lets the clicks and hovers through to the picture under it.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    useBrandFont(caption);
    return button;
}

// No picture is loaded here: TabTesteShow loads the idle one, and the wizard filters the button's
// events to swap in the hover and pressed ones.
PictureBox *Torvin_wizard::testButton(QWidget *parent, const QString &name, int x)
{
    auto *button = new PictureBox(parent);
    button->setObjectName(name);
    button->setGeometry(x, 100, 100, 150);
    button->setProportional(true);
    button->setCenter(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setKeyboardButton(true);
    button->installEventFilter(this);
    return button;
}

// Texts and pictures are applied for the current wizardType before exec, which returns only when
// the wizard closes.
void Torvin_wizard::ShowPair()
{
    pgcWizard->setCurrentWidget(TabTransicao);
    pgcWizard->setCurrentWidget(TabReconhecer);
    TabReconhecerShow();
    imgReconhecerOK->setFocus();
    exec();
}

// The unpair texts follow the type of pCargaTransfer; without one they stay as last set.
void Torvin_wizard::ShowUnPair()
{
    pgcWizard->setCurrentWidget(TabDesparear);
    TabDesparearShow();
    imgDesparearOK->setFocus();
    exec();
}

// Calls wizardClosed before the base done, so every close path (accept, reject or Escape) tells
// the workflow before the dialog ends.
void Torvin_wizard::done(int result)
{
    m_workflow.wizardClosed();
    TFormDimBase::done(result);
}

// Picks one picture key and three texts by type and applies them to the pair, unpair and test
// pages at once. E.g. W::Plug gives celo_img_orv_cad_desc_plug, the plug/lamp texts and a hidden
// MY button. An unknown type returns before any change, keeping the previous texts, pictures and
// MY visibility.
void Torvin_wizard::applyTexts(int tipo)
{
    QString picture, top, bottom, test;
    if (isCurtain(tipo)) {
        picture = u"celo_img_orv_cad_desc"_s;
        top = ORV_CAD_DESC_1;
        bottom = ORV_CAD_DESC_2;
        test = ORV_TEST;
    } else if (tipo == W::Plug || tipo == W::Lamp) {
        picture =
            tipo == W::Plug ? u"celo_img_orv_cad_desc_plug"_s : u"celo_img_orv_cad_desc_light"_s;
        top = ORV_CAD_DESC_PLUG_LAMP;
        bottom = ORV_CAD_DESC_PLUG_LAMP_2;
        test = ORV_TEST_PLUG_LAMP;
    } else if (tipo == W::Controller) {
        picture = u"celo_img_orv_cad_desc_microcontroller"_s;
        top = ORV_CAD_DESC_CONTROLLER;
        bottom = ORV_CAD_DESC_CONTROLLER_2;
        test = ORV_TEST_CONTROLLER;
    } else {
        return;
    }
    loadCeloraPicture(m_images, imgReconheceranimacao, picture);
    loadCeloraPicture(m_images, imgDesparearAnimacao, picture);
    lblReconhecerInformacaoTop->setText(top);
    lblReconhecerInformacao->setText(bottom);
    lblDesparearInformacaoTop->setText(top);
    lblDesparearInformacaoBottom->setText(bottom);
    lblTesteInformacaoTop->setText(test);
    imgTesteMy->setVisible(isCurtain(tipo));
}

void Torvin_wizard::TabReconhecerShow()
{
    applyTexts(m_workflow.wizardType());
}

void Torvin_wizard::TabDesparearShow()
{
    if (m_workflow.pCargaTransfer)
        applyTexts(m_workflow.pCargaTransfer->tipo_equipamento_mvx);
}

void Torvin_wizard::imgReconhecerOKClick()
{
    // A failed pairOk closes the whole wizard as rejected instead of opening the test page.
    if (!m_workflow.pairOk()) {
        reject();
        return;
    }
    pgcWizard->setCurrentWidget(TabTeste);
    TabTesteShow();
    imgTesteOK->setFocus();
}

void Torvin_wizard::imgReconhecerVoltarClick()
{
    // Read before closing: closing forgets the channel paired again.
    const bool newPairing = !m_workflow.pCargaTransfer;
    reject();
    if (newPairing && m_workflow.usesChooser())
        emit chooserWanted();
}

// For a curtain, UP and DOWN get their own keys and any other button (MY) gets the my key; for
// on/off types MY has no key; other types return empty for all three.
QString Torvin_wizard::testKey(const PictureBox *button) const
{
    const int tipo = m_workflow.wizardType();
    if (isCurtain(tipo)) {
        if (button == imgTesteUP)
            return u"celo_img_orv_cortina_up"_s;
        if (button == imgTesteDown)
            return u"celo_img_orv_cortina_down"_s;
        return u"celo_img_orv_cortina_my"_s;
    }
    if (isOnOff(tipo)) {
        if (button == imgTesteUP)
            return u"celo_img_orv_plug_on"_s;
        if (button == imgTesteDown)
            return u"celo_img_orv_plug_off"_s;
    }
    return {};
}

void Torvin_wizard::testPicture(PictureBox *button, const QString &suffix)
{
    // The suffix picks the state, e.g. the curtain UP key plus _hover gives
    // celo_img_orv_cortina_up_hover; an empty key loads nothing and leaves the picture as it was.
    const QString key = testKey(button);
    if (!key.isEmpty())
        loadCeloraPicture(m_images, button, key + suffix);
}

void Torvin_wizard::TabTesteShow()
{
    for (PictureBox *button : {imgTesteUP, imgTesteMy, imgTesteDown})
        testPicture(button, {});
}

bool Torvin_wizard::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<PictureBox *>(watched);
    // Only the three test buttons are handled, and no event is consumed here; each goes on to the
    // base filter. A release returns to the hover picture, not the idle one.
    if (button && (button == imgTesteUP || button == imgTesteMy || button == imgTesteDown)) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseButtonRelease:
            testPicture(button, u"_hover"_s);
            break;
        case QEvent::MouseButtonPress:
            testPicture(button, u"_clicked"_s);
            break;
        case QEvent::Leave:
            testPicture(button, {});
            break;
        default:
            break;
        }
    }
    return TFormDimBase::eventFilter(watched, event);
}

void Torvin_wizard::imgTesteOKClick()
{
    // testOk runs before accept, so done's wizardClosed comes after it.
    m_workflow.testOk();
    accept();
}

void Torvin_wizard::imgTesteVoltarClick()
{
    // Going back re-applies the pair texts for the current wizardType.
    pgcWizard->setCurrentWidget(TabReconhecer);
    TabReconhecerShow();
    imgReconhecerOK->setFocus();
}

void Torvin_wizard::imgDesparearOKClick()
{
    m_workflow.unpairOk();
    // Without a channel the name is empty, so the title is LB_DELETANDO_O followed by a space
    // only.
    const QString nome = m_workflow.pCargaTransfer ? m_workflow.pCargaTransfer->nome : QString();
    lblMovimentoInformacaoTop->setText(LB_DELETANDO_O + u' ' + nome);
    lblMovimentoInformacao[0]->setText(LB_MOVIMENTO_INFORMACAO_1);
    lblMovimentoInformacao[1]->setText(LB_MOVIMENTO_INFORMACAO_2);
    lblMovimentoInformacao[2]->setText(LB_MOVIMENTO_INFORMACAO_3);
    pgcWizard->setCurrentWidget(TabMovimento);
    TabMovimentoShow();
}

void Torvin_wizard::TabMovimentoShow()
{
    // movimenta stays 1 after the test returns, until an answer sets it back to 0.
    movimenta = 1;
    lblAguarde->show();
    for (PictureBox *button : {imgMovimentoSim, imgMovimentoNao, imgMovimentoDesparearOutro})
        button->hide();
    // The user sees "Aguarde...." before the main thread is busy with the sequence.
    repaint();
    // The answers stay hidden until runMovementTest returns, so none can be given while it runs.
    m_workflow.runMovementTest();
    lblAguarde->hide();
    for (PictureBox *button : {imgMovimentoSim, imgMovimentoNao, imgMovimentoDesparearOutro})
        button->show();
}

void Torvin_wizard::imgMovimentoSimClick()
{
    movimenta = 0;
    pgcWizard->setCurrentWidget(TabDesparear);
    TabDesparearShow();
    imgDesparearOK->setFocus();
}

void Torvin_wizard::imgMovimentoNaoClick()
{
    movimenta = 0;
    // executeApagarCortina removes the channel before the wizard closes as accepted.
    m_workflow.executeApagarCortina();
    accept();
}
