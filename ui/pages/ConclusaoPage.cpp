#include "ui/pages/ConclusaoPage.h"

#include "lan/transfer/ConfigurationSendPage.h"
#include "model/Session.h"
#include "ui/main/TMainEstrutura.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

ConclusaoPage::ConclusaoPage(TMainEstrutura &window, Session &session,
                             ConfigurationSendPage &sending)
    : QObject(&window)
{
    connect(window.findChild<QPushButton *>(u"btnConclusaoEnviarConfiguracoes"_s),
            &QPushButton::clicked, this, [&session, &sending] {
                sending.EnviarConfiguracoesClick(session.current_bancodados());
            });
}
