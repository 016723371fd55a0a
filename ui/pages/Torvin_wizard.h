#pragma once

#include "ui/controls/TFormDimBase.h"

class PictureBox;
class QLabel;
class QStackedWidget;
class RadioMotorsWorkflow;
class BrandImages;
class TOrvinBotoes;

// The radio-motor wizard: pairs a channel (pair page, then test page), pairs one more
// remote on a channel, and unpairs a channel (unpair page, then the movement test and the
// user's answer). The workflow holds its state and sends the commands. A page's OK takes
// the focus as the page opens, so that Enter goes on; the answers to the movement test
// wait for a choice.
class Torvin_wizard : public TFormDimBase
{
    Q_OBJECT
public:
    Torvin_wizard(RadioMotorsWorkflow &workflow, QString softwareType, BrandImages &images,
                  QWidget *parent = nullptr);

    // Modal; the pair page's texts follow the equipment type each time.
    void ShowPair();
    void ShowUnPair();

    QStackedWidget *pgcWizard = nullptr;
    QWidget *TabReconhecer = nullptr;
    QWidget *TabTeste = nullptr;
    QWidget *TabDesparear = nullptr;
    QWidget *TabMovimento = nullptr;
    QWidget *TabConclusao = nullptr;
    QWidget *TabTransicao = nullptr;

    QLabel *lblReconhecerInformacaoTop = nullptr;
    QLabel *lblReconhecerInformacao = nullptr;
    QLabel *lblTesteInformacaoTop = nullptr;
    QLabel *lblDesparearInformacaoTop = nullptr;
    QLabel *lblDesparearInformacaoBottom = nullptr;
    QLabel *lblMovimentoInformacaoTop = nullptr;
    QLabel *lblMovimentoInformacao[3] = {};
    QLabel *lblAguarde = nullptr;
    QLabel *lblConclusaoInformacaoTop = nullptr;
    PictureBox *imgReconheceranimacao = nullptr;
    PictureBox *imgDesparearAnimacao = nullptr;
    PictureBox *imgTesteUP = nullptr;
    PictureBox *imgTesteMy = nullptr;
    PictureBox *imgTesteDown = nullptr;
    PictureBox *imgReconhecerVoltar = nullptr;
    PictureBox *imgReconhecerOK = nullptr;
    PictureBox *imgTesteVoltar = nullptr;
    PictureBox *imgTesteOK = nullptr;
    PictureBox *imgDesparearOK = nullptr;
    PictureBox *imgMovimentoSim = nullptr;
    PictureBox *imgMovimentoNao = nullptr;
    PictureBox *imgMovimentoDesparearOutro = nullptr;
    PictureBox *imgConclusaoOK = nullptr;

    // 1 while the movement test of the confirmation page runs.
    int movimenta = 0;

    void imgReconhecerOKClick();
    void imgReconhecerVoltarClick();
    void imgTesteOKClick();
    void imgTesteVoltarClick();
    void imgDesparearOKClick();
    void imgMovimentoSimClick();
    void imgMovimentoNaoClick();

signals:
    // "VOLTAR" of the pair page closed a new pairing that came through the equipment-type
    // chooser: the chooser is to be shown again.
    void chooserWanted();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *page(const QString &name);
    PictureBox *imageButton(QWidget *page, const QString &name, const QString &text, int x);
    PictureBox *testButton(QWidget *page, const QString &name, int x);
    QLabel *textLabel(QWidget *parent, const QString &name, int y, int h = 40);
    // The Kivo brand writes the wizard's texts in its own font.
    void useBrandFont(QLabel *label) const;
    void TabReconhecerShow();
    void TabTesteShow();
    void TabDesparearShow();
    void TabMovimentoShow();
    void applyTexts(int tipo);
    void testPicture(PictureBox *button, const QString &suffix);
    QString testKey(const PictureBox *button) const;

    RadioMotorsWorkflow &m_workflow;
    QString m_softwareType;
    BrandImages &m_images;
    TOrvinBotoes *m_botoes = nullptr;
};
