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

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int w)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, 290, w, 36);
    return b;
}

void loadCeloraPicture(PictureBox *target, const QString &key)
{
    if (key.isEmpty())
        return;
    const QString path = brandImage(u"CELORA"_s, key);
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
    const bool celora = services.state.settings.sistema == u"1"_s;
    setStyleSheet(celora ? u"TfrmWizardSubstituicaoMVX { background: #3a4f63; }"_s
                         : u"TfrmWizardSubstituicaoMVX { background: white; }"_s);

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

    const RadioChannelReplacement::Texts texts = m_workflow.texts();
    lblDesparearInformacaoTop =
        textLabel(TabDesparear, u"lblDesparearInformacaoTop"_s, texts.top, 14, celora);
    imgDesparear = new PictureBox(TabDesparear);
    imgDesparear->setObjectName(u"imgDesparear"_s);
    imgDesparear->setGeometry(115, 62, 300, 160);
    loadCeloraPicture(imgDesparear, texts.picture);
    lblDesparearInformacaoBottom =
        textLabel(TabDesparear, u"lblDesparearInformacaoBottom"_s, texts.bottom, 230, celora);
    btnDesparearOK = button(TabDesparear, u"btnDesparearOK"_s, u"OK"_s, 190, 150);

    lblTesteTitulo =
        textLabel(TabTeste, u"lblTesteTitulo"_s,
                  STR_IR_CONFIRM_TITULO.isEmpty() ? u"Teste"_s : STR_IR_CONFIRM_TITULO, 24, celora);
    lblTesteInformacao1 = textLabel(TabTeste, u"lblTesteInformacao1"_s, {}, 100, celora);
    lblTesteInformacao2 = textLabel(TabTeste, u"lblTesteInformacao2"_s, {}, 160, celora);
    btnTesteEsquerda = button(TabTeste, u"btnTesteEsquerda"_s,
                              BT_REINICIAR.isEmpty() ? u"REINICIAR"_s : BT_REINICIAR, 40, 210);
    btnTesteDireita = button(TabTeste, u"btnTesteDireita"_s,
                             BT_CONTINUAR.isEmpty() ? u"CONTINUAR"_s : BT_CONTINUAR, 280, 210);

    lblReconhecerInformacaoTop =
        textLabel(TabReconhecer, u"lblReconhecerInformacaoTop"_s, texts.top, 14, celora);
    imgReconhecer = new PictureBox(TabReconhecer);
    imgReconhecer->setObjectName(u"imgReconhecer"_s);
    imgReconhecer->setGeometry(115, 62, 300, 160);
    loadCeloraPicture(imgReconhecer, texts.picture);
    lblReconhecerInformacaoBottom =
        textLabel(TabReconhecer, u"lblReconhecerInformacaoBottom"_s, texts.bottom, 230, celora);
    btnReconhecerOK = button(TabReconhecer, u"btnReconhecerOK"_s, u"OK"_s, 190, 150);

    connect(btnDesparearOK, &QPushButton::clicked, this, &TfrmWizardSubstituicaoMVX::desparearOk);
    connect(btnTesteEsquerda, &QPushButton::clicked, this,
            [this] { pgcWizard->setCurrentWidget(TabDesparear); });
    connect(btnTesteDireita, &QPushButton::clicked, this,
            [this] { pgcWizard->setCurrentWidget(TabReconhecer); });
    connect(btnReconhecerOK, &QPushButton::clicked, this, &TfrmWizardSubstituicaoMVX::reconhecerOk);
    pgcWizard->setCurrentWidget(TabDesparear);
}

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
    repaint();
    m_workflow.runMovementTest();
    btnTesteEsquerda->show();
    btnTesteDireita->show();
}

void TfrmWizardSubstituicaoMVX::reconhecerOk()
{
    btnReconhecerOK->hide();
    m_workflow.pairOk();
    accept();
}
