/*
 * Builds the equipment-replacement dialog as three stacked pages and moves through them on clicks
 * while RadioChannelReplacement does the radio work. The unpair OK sets the test texts, calls
 * unpairOk and runs the movement test on the test page. There, the left answer returns to
 * unpairing and the right one opens the recognise page, whose OK calls pairOk and accepts. The
 * unpair and recognise pages share one set of texts and one picture key, read from the workflow
 * once in the constructor.
 */
#include "ui/pages/TfrmWizardSubstituicaoMVX.h"

#include "app/BrandImages.h"
#include "app/Messages.h"
#include "app/RunState.h"
#include "ui/controls/PictureBox.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

// White text only for the dark Celora style; otherwise the stylesheet's dark label colour applies.
QLabel *textLabel(QWidget *parent, const QString &name, const QString &text, int y, bool white)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(24, y, 482, 44);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    if (white)
        label->setStyleSheet(u"color: white;"_s);
    return label;
}

// All buttons share one row, y 290 and 36 high; e.g. the test answers sit at x 40 and 280, each
// 210 wide.
QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int w)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, 290, w, 36);
    return b;
}

// An empty key skips the lookup, and an empty or missing path leaves the picture unchanged.
void loadCeloraPicture(BrandImages &images, PictureBox *target, const QString &key)
{
    if (key.isEmpty())
        return;
    const QString path = images.brandImage(u"CELORA"_s, key);
    if (!path.isEmpty() && QFile::exists(path))
        target->setPicture(QPixmap(path));
}

} // namespace

TfrmWizardSubstituicaoMVX::TfrmWizardSubstituicaoMVX(PageServices services, TCargas *carga,
                                                     QWidget *parent)
    : TFormDimBase(parent), m_workflow(services, carga)
{
    setObjectName(u"frmWizardSubstituicaoMVX"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(530, 347);
    // Setting sistema "1" picks the dark Celora look and white labels; any other value gives a
    // white background with dark labels.
    const bool celora = services.state.settings.sistema == u"1"_s;
    setStyleSheet(celora ? u"TfrmWizardSubstituicaoMVX { background: #3a4f63; }"_s
                         : u"TfrmWizardSubstituicaoMVX { background: white; }"
                           " QLabel { color: #263441; }"_s);

    pgcWizard = new QStackedWidget(this);
    pgcWizard->setObjectName(u"pgcWizard"_s);
    pgcWizard->setGeometry(0, 0, 530, 347);
    const auto page = [this](const QString &name) {
        auto *p = new QWidget(pgcWizard);
        p->setObjectName(name);
        pgcWizard->addWidget(p);
        return p;
    };
    TabDesparear = page(u"TabDesparear"_s);
    TabTeste = page(u"TabTeste"_s);
    TabReconhecer = page(u"TabReconhecer"_s);

    // The unpair and the recognise tabs show the same instructions with an OK button.
    const RadioChannelReplacement::Texts texts = m_workflow.texts();
    // Writes the created widgets into the members passed by reference and joins the step into
    // their names, e.g. "Desparear" gives lblDesparearInformacaoTop and btnDesparearOK.
    const auto instructions = [&](QWidget *tab, const QString &step, QLabel *&top,
                                  PictureBox *&picture, QLabel *&bottom, QPushButton *&ok) {
        top = textLabel(tab, u"lbl"_s + step + u"InformacaoTop"_s, texts.top, 14, celora);
        picture = new PictureBox(tab);
        picture->setObjectName(u"img"_s + step);
        picture->setGeometry(115, 62, 300, 160);
        loadCeloraPicture(services.state.brandImages, picture, texts.picture);
        bottom = textLabel(tab, u"lbl"_s + step + u"InformacaoBottom"_s, texts.bottom, 230, celora);
        ok = button(tab, u"btn"_s + step + u"OK"_s, u"OK"_s, 190, 150);
    };
    instructions(TabDesparear, u"Desparear"_s, lblDesparearInformacaoTop, imgDesparear,
                 lblDesparearInformacaoBottom, btnDesparearOK);

    // An empty message falls back to the fixed Portuguese caption, as do the two buttons below.
    lblTesteTitulo =
        textLabel(TabTeste, u"lblTesteTitulo"_s,
                  STR_IR_CONFIRM_TITULO.isEmpty() ? u"Teste"_s : STR_IR_CONFIRM_TITULO, 24, celora);
    lblTesteInformacao1 = textLabel(TabTeste, u"lblTesteInformacao1"_s, {}, 100, celora);
    lblTesteInformacao2 = textLabel(TabTeste, u"lblTesteInformacao2"_s, {}, 160, celora);
    btnTesteEsquerda = button(TabTeste, u"btnTesteEsquerda"_s,
                              BT_REINICIAR.isEmpty() ? u"REINICIAR"_s : BT_REINICIAR, 40, 210);
    btnTesteDireita = button(TabTeste, u"btnTesteDireita"_s,
                             BT_CONTINUAR.isEmpty() ? u"CONTINUAR"_s : BT_CONTINUAR, 280, 210);

    instructions(TabReconhecer, u"Reconhecer"_s, lblReconhecerInformacaoTop, imgReconhecer,
                 lblReconhecerInformacaoBottom, btnReconhecerOK);

    connect(btnDesparearOK, &QPushButton::clicked, this, &TfrmWizardSubstituicaoMVX::desparearOk);
    // The left answer starts over from the unpair page, whose OK becomes the default again.
    connect(btnTesteEsquerda, &QPushButton::clicked, this, [this] {
        pgcWizard->setCurrentWidget(TabDesparear);
        btnDesparearOK->setDefault(true);
    });
    connect(btnTesteDireita, &QPushButton::clicked, this, [this] {
        pgcWizard->setCurrentWidget(TabReconhecer);
        btnReconhecerOK->setDefault(true);
    });
    connect(btnReconhecerOK, &QPushButton::clicked, this, &TfrmWizardSubstituicaoMVX::reconhecerOk);
    // Enter presses the OK of the page shown; the answers to the movement test wait for a
    // choice (the default OK of the other pages is hidden then).
    btnDesparearOK->setDefault(true);
    pgcWizard->setCurrentWidget(TabDesparear);
}

// Hides the answers and sets the texts before unpairOk and the page switch, so the test page never
// opens with the previous answers or texts.
void TfrmWizardSubstituicaoMVX::desparearOk()
{
    btnTesteEsquerda->hide();
    btnTesteDireita->hide();
    lblTesteTitulo->setText(m_workflow.deletingTitle());
    lblTesteInformacao1->setText(LB_MOVIMENTO_INFORMACAO_1);
    lblTesteInformacao2->setText(LB_MOVIMENTO_INFORMACAO_2);
    m_workflow.unpairOk();
    pgcWizard->setCurrentWidget(TabTeste);
    TabTesteShow();
}

void TfrmWizardSubstituicaoMVX::TabTesteShow()
{
    btnTesteEsquerda->hide();
    btnTesteDireita->hide();
    // Paints the hidden buttons and new texts now, before runMovementTest runs on this thread; the
    // answers come back only after it returns.
    repaint();
    m_workflow.runMovementTest();
    btnTesteEsquerda->show();
    btnTesteDireita->show();
    // Neither answer is chosen for the user: Enter waits until one has the focus.
    setFocus();
}

void TfrmWizardSubstituicaoMVX::reconhecerOk()
{
    // Hidden before pairOk, so it cannot be pressed again while pairing; the dialog then closes as
    // accepted.
    btnReconhecerOK->hide();
    m_workflow.pairOk();
    accept();
}
