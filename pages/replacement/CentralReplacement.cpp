#include "pages/replacement/CentralReplacement.h"

#include "app/Messages.h"
#include "app/UserInteraction.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

CentralReplacement::CentralReplacement(PageServices services, TCentral *central_update,
                                       std::function<void()> reconhecer)
    : m_services(std::move(services)), m_old(central_update), m_reconhecer(std::move(reconhecer))
{}

void CentralReplacement::fechar()
{
    if (m_reconhecer)
        m_reconhecer();
}

QList<TCentral *> CentralReplacement::candidates() const
{
    QList<TCentral *> list;
    const TBancoDados *db = m_services.session.current_bancodados();
    if (!db || !m_old)
        return list;
    for (TCentral *central : db->lcentrais) {
        // A central already deleted is no candidate: choosing it again would turn its
        // pending deletion back into an update.
        if (central->mac != m_old->mac && central->id >= 0)
            list.append(central);
    }
    return list;
}

QString CentralReplacement::lineFor(const TCentral *central)
{
    return central->nome + u" - "_s + central->mac;
}

QString CentralReplacement::question(const TCentral *chosen) const
{
    return MSG_DESEJA_SUBSTITUIR_BOX + u' ' + m_old->nome + u' ' + MSG_DESEJA_SUBSTITUIR_PELO_BOX +
           u' ' + chosen->nome + u" ?"_s;
}

bool CentralReplacement::upload(TCentral *central)
{
    int answer = 0;
    try {
        answer = central->sync(&m_services.sync);
    } catch (const std::exception &error) {
        m_services.traceLine(u"Exception: "_s + QString::fromUtf8(error.what()));
    }
    return answer != 0;
}

bool CentralReplacement::substituir(TCentral *chosen)
{
    if (!m_old || !chosen || chosen == m_old)
        return false;
    if (m_services.ui.showMessage(question(chosen), MessageIcon::Question, MessageButtons::YesNo,
                                  QCoreApplication::applicationFilePath()) != MessageAnswer::Yes)
        return false;

    m_old->mac = chosen->mac;
    m_old->versao_firmware = chosen->versao_firmware;
    m_old->modificado = true;
    // A central that never reached the service only leaves memory: negating id 0 would
    // upload it as a new central.
    const bool uploaded = chosen->id != 0;
    chosen->id = -chosen->id;
    chosen->modificado = true;
    if (!uploaded && chosen->bancodados_pai)
        chosen->bancodados_pai->lcentrais.Remove(chosen);

    // The record that keeps the configuration goes up first: should the deletion then
    // fail, the account holds both records (the chosen one is deleted by a later sweep)
    // instead of losing the new hardware's identity with the deleted record.
    if (!upload(m_old) || (uploaded && !upload(chosen))) {
        m_services.ui.showMessage(SISTEMA_MENSAGEM_ERRO_SYNC, MessageIcon::Error);
        return false;
    }
    m_services.ui.showMessage(MSG_REFERENCIAS_SUBSTITUIDAS_COM_SUCESSO, MessageIcon::Warning);
    return true;
}
