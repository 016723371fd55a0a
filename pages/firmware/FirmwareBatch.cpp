/*
 * Updates a list of centrals one at a time. run resets the state and calls next, which walks
 * m_queue from m_index. Inactive centrals, and those with nothing newer, are skipped and the loop
 * continues. An unreadable version or a refused offer is a failure, and done then marks every
 * remaining central NotTried and emits finished. When an image is offered, a CentralFirmwareUpdate
 * is started and next returns; that transfer's finished signal records the outcome and, on
 * success, resumes next. report and resultName turn outcomes into text.
 */
#include "pages/firmware/FirmwareBatch.h"

#include "app/Messages.h"
#include "firmware/FirmwareCelora.h"
#include "firmware/FirmwareImage.h"
#include "firmware/TEnvioFirmware.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/firmware/CentralFirmwareUpdate.h"
#include "pages/firmware/FirmwareCloud.h"

#include <QTimer>

using namespace Qt::StringLiterals;

FirmwareBatch::FirmwareBatch(PageServices services, FirmwareCloud &cloud, Pacer &senderPacer,
                             QObject *parent)
    : QObject(parent), m_services(services), m_cloud(cloud), m_senderPacer(&senderPacer),
      m_ackTimeoutMs(TEnvioFirmware::kAckTimeoutMs)
{}

FirmwareBatch::~FirmwareBatch() = default;

QList<TCentral *> FirmwareBatch::outdatedCentrals()
{
    QList<TCentral *> outdated;
    TBancoDados *db = m_services.session.current_bancodados();
    if (!db)
        return outdated;
    for (TCentral *central : db->lcentrais) {
        // Centrals that are inactive or already marked updated, and those whose version cannot be
        // read, are not asked about.
        if (!central->ativo || central->firmware_atualizado)
            continue;
        const FirmwareVersion version = readFirmwareVersion(central->versao_firmware);
        if (!version.ok)
            continue;
        if (m_cloud.offer(*central, version.major, version.minor).kind != FirmwareOffer::None)
            outdated.append(central);
    }
    return outdated;
}

void FirmwareBatch::run(const QList<TCentral *> &centrals)
{
    // Transfers kept from the previous run are freed here, because their signals have long
    // returned.
    m_ended.clear();
    m_queue = centrals;
    m_index = 0;
    m_outcomes.clear();
    m_running = true;
    next();
}

void FirmwareBatch::next()
{
    // Every done call advances m_index, so each continue moves on to the next central.
    while (m_index < m_queue.size()) {
        TCentral *central = m_queue.at(m_index);
        const FirmwareVersion version = readFirmwareVersion(central->versao_firmware);
        if (!central->ativo) {
            done(Skipped, NotFound, u"not found on the LAN"_s);
            continue;
        }
        if (!version.ok) {
            done(Failed, UnreadableVersion,
                 u"unreadable firmware version '%1'"_s.arg(central->versao_firmware));
            return;
        }
        const FirmwareOffer offer = m_cloud.offer(*central, version.major, version.minor);
        if (offer.kind == FirmwareOffer::None) {
            // Marked as updated, so outdatedCentrals passes it over next time.
            central->firmware_atualizado = true;
            done(Skipped, NoNewerFirmware, u"no newer firmware"_s);
            continue;
        }
        if (offer.kind != FirmwareOffer::Image) {
            done(Failed, ImageRefused,
                 offer.error.isEmpty() ? u"the image was refused"_s : offer.error);
            return;
        }
        emit centralStarted(central, m_index, int(m_queue.size()), int(offer.image.size()));
        m_update = std::make_unique<CentralFirmwareUpdate>(
            m_services.link, *m_senderPacer, central->IP, offer.image,
            firmwareUsesAcknowledgements(version.major, version.minor));
        m_update->setVerdictWaitMs(m_verdictWaitMs);
        m_update->setAckTimeoutMs(m_ackTimeoutMs);
        connect(m_update.get(), &CentralFirmwareUpdate::progress, this,
                [this, central](int position, int maximum, int percent) {
                    emit progress(central, position, maximum, percent);
                });
        connect(m_update.get(), &CentralFirmwareUpdate::finished, this,
                [this, central](int code, const QString &reason) {
                    // The transfer object emitted this: it is kept until the next run.
                    m_ended.push_back(std::move(m_update));
                    // A failure clears the flag, so the central counts as outdated again.
                    central->firmware_atualizado = code == 0;
                    if (code == 0)
                        done(Updated, Done);
                    else
                        done(Failed, TransferFailed, reason);
                    // After a failure, done has already ended the run.
                    if (code == 0)
                        next();
                });
        m_update->start();
        return;
    }
    m_running = false;
    emit finished(m_outcomes);
}

// Records the central at m_index and advances. On a failure, every later central is recorded as
// skipped and finished is emitted. For example, with a queue of A, B and C where B fails, C gets
// Skipped with NotTried.
void FirmwareBatch::done(Result result, Cause cause, const QString &reason)
{
    m_outcomes.append({m_queue.at(m_index), result, cause, reason});
    ++m_index;
    if (result != Failed)
        return;
    for (; m_index < m_queue.size(); ++m_index)
        m_outcomes.append({m_queue.at(m_index), Skipped, NotTried, u"not tried after a failure"_s});
    m_running = false;
    emit finished(m_outcomes);
}

namespace {

// Gives each cause its message text. NotTried falls through to the not-tried message.
QString causeText(const FirmwareBatch::Outcome &o)
{
    switch (o.cause) {
    case FirmwareBatch::Done:
        return LB_CONCLUSAO_ATUALIZAR_FIRMWARE_SUCESSO;
    case FirmwareBatch::NotFound:
        return LB_ATUALIZAR_FIRMWARE_BOX_OFFLINE;
    case FirmwareBatch::NoNewerFirmware:
        return LB_ATUALIZAR_FIRMWARE_NAO_HA_ATUALIZACOES;
    case FirmwareBatch::UnreadableVersion:
        return invalidFirmwareVersionText(o.central->versao_firmware);
    case FirmwareBatch::ImageRefused:
    case FirmwareBatch::TransferFailed:
        return LB_CONCLUSAO_ATUALIZAR_FIRMWARE_ERRO;
    case FirmwareBatch::NotTried:
        break;
    }
    return MSG_FIRMWARE_NAO_TENTADO;
}

} // namespace

QString FirmwareBatch::resultName(Result result)
{
    switch (result) {
    case Updated:
        return u"updated"_s;
    case Failed:
        return u"failed"_s;
    case Skipped:
        break;
    }
    return u"skipped"_s;
}

QString FirmwareBatch::report(const QList<Outcome> &outcomes)
{
    // An empty list, such as a run with no centrals, yields the message that no central is
    // outdated.
    if (outcomes.isEmpty())
        return MSG_NENHUMA_CENTRAL_DESATUALIZADA;
    QStringList lines;
    for (const Outcome &o : outcomes)
        lines << o.central->nome + u" ("_s + o.central->mac + u"): "_s + causeText(o);
    return lines.join(u'\n');
}
