/*
 * Fills one central for the report in two steps: the shared central download, shown under `label`,
 * then the cameras from the security table of the same user-central link, parsed into the
 * central's camera list.
 */
#include "pages/report/ServiceReportCloud.h"

#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "cloud/CentralDownload.h"
#include "cloud/kivoventrixPortType.h"
#include "model/EstruturaDeDados.h"
#include "model/ProcessamentoDoXML.h"

ServiceReportCloud::ServiceReportCloud(CentralDownload &downloads, SoapClient &HTTPRIO1,
                                       UserInteraction &ui)
    : m_downloads(downloads), m_rio(HTTPRIO1), m_ui(ui)
{}

bool ServiceReportCloud::downloadCentral(int ucl_id, TCentral *central, const QString &label)
{
    m_downloads.setProgressLabel(label);
    const bool downloaded = m_downloads.makeCentral(ucl_id, central);
    // The label is cleared whether or not the download worked.
    m_downloads.setProgressLabel({});
    if (!downloaded)
        return false;
    try {
        const QString xml =
            GetkivoventrixPortType(true, {}, &m_rio)->get_tabela_seguranca_new(ucl_id);
        // The list is emptied first, so the parsed cameras replace whatever the download left in
        // it.
        central->lcameras.Clear();
        getXmlSegurancas(central->lcameras, central, *central->bancodados_pai, xml);
    } catch (const std::exception &) {
        m_ui.showMessage(SISTEMA_MENSAGEM_ERRO_SYNC, MessageIcon::Error);
        m_ui.closeWait();
        return false;
    }
    return true;
}
