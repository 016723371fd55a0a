#include "ui/pages/ConfiguracaoPage.h"

#include "pages/frame/MainPages.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/pages/CentraisPage.h"
#include "ui/pages/DispositivosPage.h"
#include "ui/pages/PageBuilder.h"

#include <QFrame>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

using namespace PageBuilder;

void buildConfiguracoesSheet(QWidget *p)
{
    auto *area = named(new QFrame(p), u"pnlConfiguracao"_s);
    area->setGeometry(20, 10, kWidth - 40, 470);
    area->setFrameShape(QFrame::StyledPanel);
    buttonRow(p, {{u"btnConfiguracaoVoltar"_s, u"VOLTAR"_s},
                  {u"btnConfiguracaoInicio"_s, u"INÍCIO"_s},
                  {u"btnConfiguracaoAvancar"_s, u"AVANÇAR"_s}});
}

} // namespace

ConfiguracaoPage::ConfiguracaoPage(TMainEstrutura &window, PageServices services,
                                   CentralDownload &downloads, CentraisPage &centrais,
                                   DispositivosPage &dispositivos)
    : QObject(&window), m_window(window), m_centrais(centrais), m_dispositivos(dispositivos),
      m_workflow(services, downloads, *this)
{
    buildConfiguracoesSheet(window.pgcBody->widget(MainPages::TabSheetConfiguracoes));
    const auto onClick = [&window, this](const QString &name, auto action) {
        connect(window.findChild<QPushButton *>(name), &QPushButton::clicked, this, [this, action] {
            m_window.ActiveControlNil();
            action();
        });
    };
    onClick(u"btnConfiguracaoVoltar"_s, [this] { m_workflow.btnConfiguracaoVoltarClick(true); });
    onClick(u"btnConfiguracaoInicio"_s, [this] { m_workflow.btnConfiguracaoVoltarClick(false); });
    onClick(u"btnConfiguracaoAvancar"_s, [this] { m_workflow.btnConfiguracaoAvancarClick(); });
}

void ConfiguracaoPage::backToDevices()
{
    m_dispositivos.makeScrollBoxDispositivos();
    m_window.goToPage(MainPages::TabSheetDispositivos);
}

void ConfiguracaoPage::backToCentrals()
{
    m_centrais.makeScrollBoxCentrais();
    m_window.goToPage(MainPages::TabSheetCentrais);
}

void ConfiguracaoPage::goToConclusion()
{
    m_window.goToPage(MainPages::TabSheetConclusao);
}

void ConfiguracaoPage::setSendButtonVisible(bool visible)
{
    m_window.findChild<QWidget *>(u"btnConclusaoEnviarConfiguracoes"_s)->setVisible(visible);
}
