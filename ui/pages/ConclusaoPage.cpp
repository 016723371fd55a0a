#include "ui/pages/ConclusaoPage.h"

#include "model/Session.h"
#include "pages/frame/MainPages.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/pages/PageBuilder.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

void buildConclusaoSheet(QWidget *p)
{
    auto *animation = picture(p, u"ImageEnvioConclusao"_s, (kWidth - 240) / 2, 60, 240, 240);
    animation->setCenter(true);
    auto *status = label(p, u"TextEnvioGeral"_s, {}, 40, 330, kWidth - 80, 40);
    status->setAlignment(Qt::AlignCenter);
    status->setProperty("role", u"title"_s);
    buttonRow(p, {{u"btnConclusaoVoltar"_s, u"VOLTAR"_s},
                  {u"btnConclusaoInicio"_s, u"INÍCIO"_s},
                  {u"btnConclusaoEnviarConfiguracoes"_s, u"ENVIAR CONFIGURAÇÕES"_s}});
}

} // namespace

ConclusaoPage::ConclusaoPage(TMainEstrutura &window, Session &session,
                             ConclusionWorkflow::Services services,
                             ConclusionWorkflow::Settings settings)
    : QObject(&window), m_window(window), m_workflow(services, *this, std::move(settings))
{
    buildConclusaoSheet(window.pgcBody->widget(MainPages::TabSheetConclusao));
    connect(window.findChild<QPushButton *>(u"btnConclusaoEnviarConfiguracoes"_s),
            &QPushButton::clicked, this, [this, &session] {
                m_workflow.EnviarConfiguracoesClick(session.current_bancodados());
            });
}

void ConclusaoPage::ActiveControlNil()
{
    m_window.ActiveControlNil();
}
