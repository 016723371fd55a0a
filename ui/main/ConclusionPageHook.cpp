#include "ui/main/ConclusionPageHook.h"

#include "lan/transfer/ConfigurationSendPage.h"
#include "ui/main/TMainEstrutura.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

void connectConclusionPage(TMainEstrutura &window, ConfigurationSendPage &page)
{
    auto *button = window.findChild<QPushButton *>(u"btnConclusaoEnviarConfiguracoes"_s);
    if (!button)
        return;
    QObject::connect(button, &QPushButton::clicked, &page, [&window, &page] {
        page.EnviarConfiguracoesClick(window.current_bancodados);
    });
}
