/*
 * Builds the conclusion page's controls and connects them to the session, the conclusion workflow
 * and the status line. The send button follows the session's configurationsReadyToSend signal for
 * its visibility and the workflow's sendingChanged signal for its enabled state. A click hands the
 * workflow the session's current database. Status-line texts are copied into the page's label, and
 * entering the page clears that label.
 */
#include "ui/pages/ConclusaoPage.h"

#include "app/Messages.h"
#include "model/Session.h"
#include "pages/frame/MainPages.h"
#include "ui/BrandLook.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/PageHost.h"
#include "ui/main/StatusLine.h"
#include "ui/pages/PageBuilder.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

// The controls the page uses itself.
struct ConclusaoSheet
{
    QLabel *status;
    QPushButton *send;
    std::vector<NavigationButton> navigation;
};

ConclusaoSheet buildConclusaoSheet(QWidget *p, const BrandLook &look)
{
    // With a 240-wide picture the left edge is (kWidth - 240) / 2, which centres it. Only the Kivo
    // look gets the animation file.
    auto *animation = picture(p, u"ImageEnvioConclusao"_s, (kWidth - 240) / 2, 60, 240, 240);
    animation->setCenter(true);
    if (look.isKivo())
        setAnimatedPicture(animation, look.file(u"animacao_envio_3"_s));
    auto *status = label(p, u"TextEnvioGeral"_s, {}, 40, 330, kWidth - 80, 40);
    status->setAlignment(Qt::AlignCenter);
    status->setProperty("role", u"title"_s);
    const auto buttons =
        buttonRow(p, {{u"btnConclusaoVoltar"_s, BT_VOLTAR},
                      {u"btnConclusaoInicio"_s, BT_INICIO},
                      {u"btnConclusaoEnviarConfiguracoes"_s, BT_ENVIAR_CONFIGURACOES}});
    // buttonRow keeps the given order, so index 2 is the send button the page wires itself, and
    // indices 0 and 1 become the previous-page and centrals navigation.
    return {status, buttons[2],
            navigationButtons(buttons, {{0, NavigationAction::PreviousPageButton},
                                        {1, NavigationAction::GoCentrais}})};
}

} // namespace

ConclusaoPage::ConclusaoPage(QWidget &sheet, PageHost &host, StatusLine &status, Session &session,
                             ConclusionWorkflow::Services services,
                             ConclusionWorkflow::Settings settings, const BrandLook &look)
    : QObject(&host.widget()), m_host(host), m_workflow(services, *this, std::move(settings))
{
    ConclusaoSheet built = buildConclusaoSheet(&sheet, look);
    m_status = built.status;
    m_navigation = std::move(built.navigation);
    QPushButton *send = built.send;
    connect(&session.changes, &SessionChanges::configurationsReadyToSend, send,
            &QWidget::setVisible);
    connect(send, &QPushButton::clicked, this, [this, &session] {
        // The database is read at click time, so the session must outlive the page, which captures
        // it by reference.
        m_workflow.EnviarConfiguracoesClick(session.current_bancodados());
    });
    // No second start while a sending is under way.
    connect(&m_workflow, &ConclusionWorkflow::sendingChanged, send,
            [send](bool sending) { send->setEnabled(!sending); });
    connect(&status, &StatusLine::changed, this, &ConclusaoPage::setStatus);
}

void ConclusaoPage::entered()
{
    // A new visit starts without the status of the last sending.
    setStatus({});
}

void ConclusaoPage::setStatus(const QString &text)
{
    m_status->setText(text);
    // repaint paints the text at once, so it shows even before control returns to the event loop.
    m_status->repaint();
}

void ConclusaoPage::ActiveControlNil()
{
    m_host.clearFocus();
}
