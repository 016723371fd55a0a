/*
 * Builds the import dialog's widgets and hands the real work to an ImportWorkflow, which drives
 * the dialog back through the ImportView methods at the end of the file. OK or Enter in the
 * password box passes the typed name and password to the workflow, and each tmrMigrando tick is
 * forwarded to it. Every close, by the exit button, the window or Escape, asks the workflow first.
 * A Copied outcome wipes both fields and accepts.
 */
#include "ui/pages/TfrmImportarConfiguracaoUsuario.h"

#include "app/Messages.h"
#include "pages/import/ImportWorkflow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The password box shows "*" for every typed character.
class AsteriskPasswordStyle final : public QProxyStyle
{
public:
    // Only the password-character hint is overridden; every other hint goes to the wrapped style
    // unchanged.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Sets a widget's object name and returns the same pointer, so a widget can be created and named
// in one expression.
template <class W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

TfrmImportarConfiguracaoUsuario::TfrmImportarConfiguracaoUsuario(
    SoapClient &HTTPRIO1, const LoginSession &login, ChangeJournal *journal, UserInteraction &ui,
    TraceFunction trace, QWidget *parent)
    : TFormDimBase(parent)
{
    setObjectName(u"TfrmImportarConfiguracaoUsuario"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(560, 330);
    // The brands' light label colour is meant for their dark pages.
    setStyleSheet(u"TfrmImportarConfiguracaoUsuario { background: white; }"
                  " QLabel { color: #263441; }"
                  " QLabel#lblTextMSG { font-size: 18px; font-weight: bold; }"_s);

    lblTextMSG = named(new QLabel(LB_IMPORTACAO_CONFIGURACAO, this), u"lblTextMSG"_s);
    lblTextMSG->setGeometry(30, 20, 500, 30);
    lblTextSubMSG = named(new QLabel(LB_IMPORTACAO_CONFIGURACAO_SUBMSG, this), u"lblTextSubMSG"_s);
    lblTextSubMSG->setGeometry(30, 55, 500, 50);
    lblTextSubMSG->setWordWrap(true);

    lblImportarUsuario = named(new QLabel(LB_NOME, this), u"lblImportarUsuario"_s);
    lblImportarUsuario->setGeometry(30, 120, 130, 28);
    lblImportarUsuario->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtImportarUsuario = named(new QLineEdit(this), u"edtImportarUsuario"_s);
    edtImportarUsuario->setGeometry(170, 120, 300, 28);
    lblImportarSenha = named(new QLabel(LB_SENHA, this), u"lblImportarSenha"_s);
    lblImportarSenha->setGeometry(30, 160, 130, 28);
    lblImportarSenha->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtImportarSenha = named(new QLineEdit(this), u"edtImportarSenha"_s);
    edtImportarSenha->setGeometry(170, 160, 300, 28);
    edtImportarSenha->setEchoMode(QLineEdit::Password);
    // QWidget::setStyle does not take ownership, so the style is parented to the password box and
    // is destroyed with it.
    auto *asterisks = new AsteriskPasswordStyle;
    asterisks->setParent(edtImportarSenha);
    edtImportarSenha->setStyle(asterisks);

    btnImportarOK = named(new QPushButton(BT_IMPORTAR_IMPORTAR, this), u"btnImportarOK"_s);
    btnImportarOK->setGeometry(150, 215, 120, 36);
    btnImportarCancelar = named(new QPushButton(BT_SAIR, this), u"btnImportarCancelar"_s);
    btnImportarCancelar->setGeometry(290, 215, 120, 36);
    // Enter in the boxes does what their own handlers say, never a default button.
    for (QPushButton *b : {btnImportarOK, btnImportarCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    lblMigrando = named(new QLabel(this), u"lblMigrando"_s);
    lblMigrando->setGeometry(10, 270, 540, 44);
    lblMigrando->setAlignment(Qt::AlignCenter);
    lblMigrando->setWordWrap(true);
    lblMigrando->hide();
    tmrMigrando = named(new QTimer(this), u"tmrMigrando"_s);
    tmrMigrando->setInterval(ImportWorkflow::tmrMigrandoInterval);

    // The workflow is created only after every widget it can reach through ImportView exists,
    // because it gets this dialog as its view.
    m_workflow =
        std::make_unique<ImportWorkflow>(HTTPRIO1, login, journal, ui, *this, std::move(trace));

    connect(edtImportarUsuario, &QLineEdit::returnPressed, this,
            [this] { edtImportarSenha->setFocus(); });
    // Enter in the name box only moves the focus on; Enter in the password box starts the import
    // through the same handler as the button.
    connect(edtImportarSenha, &QLineEdit::returnPressed, this,
            &TfrmImportarConfiguracaoUsuario::btnImportarOKClick);
    connect(btnImportarOK, &QPushButton::clicked, this,
            &TfrmImportarConfiguracaoUsuario::btnImportarOKClick);
    // The exit button goes through close(), so closeEvent and its FormCloseQuery check decide
    // whether the dialog really closes.
    connect(btnImportarCancelar, &QPushButton::clicked, this, &QDialog::close);
    connect(tmrMigrando, &QTimer::timeout, this, [this] { m_workflow->tmrMigrandoTimer(); });
    // Once everything is copied there is nothing left to do here: the dialog goes, and
    // with it the source account's credentials.
    connect(m_workflow.get(), &ImportWorkflow::importFinished, this,
            [this](ImportWorkflow::Outcome outcome) {
                // Any other outcome leaves the dialog open with the typed name and password still
                // in place.
                if (outcome != ImportWorkflow::Outcome::Copied)
                    return;
                edtImportarUsuario->clear();
                edtImportarSenha->clear();
                accept();
            });
}

// The workflow goes first: it may still hand a last job to this dialog.
TfrmImportarConfiguracaoUsuario::~TfrmImportarConfiguracaoUsuario()
{
    // Resetting in the body destroys the workflow while the widgets and the ImportView base it was
    // given are still whole.
    m_workflow.reset();
}

void TfrmImportarConfiguracaoUsuario::btnImportarOKClick()
{
    // Enter in the password box reaches this handler without going through the button, so this
    // check makes that path obey the button's disabled state too.
    if (!btnImportarOK->isEnabled())
        return;
    m_workflow->btnImportarOKClick(edtImportarUsuario->text(), edtImportarSenha->text());
}

void TfrmImportarConfiguracaoUsuario::showEvent(QShowEvent *event)
{
    TFormDimBase::showEvent(event);
    m_workflow->FormShow();
}

void TfrmImportarConfiguracaoUsuario::closeEvent(QCloseEvent *event)
{
    // A false FormCloseQuery ignores the event, so the window stays open and FormClose is not
    // called. FormClose runs only for a close that goes through.
    if (!m_workflow->FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_workflow->FormClose();
    TFormDimBase::closeEvent(event);
}

// Escape closes the dialog like the exit button, under the same condition.
void TfrmImportarConfiguracaoUsuario::reject()
{
    // QDialog::reject hides the dialog without a closeEvent, so the check is repeated here;
    // returning before the base call keeps the dialog open.
    if (!m_workflow->FormCloseQuery())
        return;
    m_workflow->FormClose();
    TFormDimBase::reject();
}

void TfrmImportarConfiguracaoUsuario::setProgressVisible(bool visible)
{
    lblMigrando->setVisible(visible);
}

void TfrmImportarConfiguracaoUsuario::setProgressCaption(const QString &text)
{
    lblMigrando->setText(text);
}

void TfrmImportarConfiguracaoUsuario::setProgressTimerRunning(bool running)
{
    if (running)
        tmrMigrando->start();
    else
        tmrMigrando->stop();
}

void TfrmImportarConfiguracaoUsuario::setInputEnabled(bool enabled)
{
    // Both text boxes and both buttons change together, the exit button included, so the dialog
    // can't be closed by that button while input is off.
    for (QWidget *w : std::initializer_list<QWidget *>{edtImportarUsuario, edtImportarSenha,
                                                       btnImportarOK, btnImportarCancelar})
        w->setEnabled(enabled);
}
