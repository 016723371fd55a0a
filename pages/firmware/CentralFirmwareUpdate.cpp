/*
 * Runs one central's firmware transfer from the main thread. start builds the sender, whose
 * datagrams go out through the link, and relays the sender's progress, failure and end-of-image
 * over queued connections. The link's verdicts and acknowledgements are filtered by the central's
 * IP and handled only once a sender exists. finish reports at most once, and cancel sets the same
 * m_done flag so that nothing is reported after it.
 */
#include "pages/firmware/CentralFirmwareUpdate.h"

#include "firmware/TEnvioFirmware.h"
#include "lan/CentralLink.h"

using namespace Qt::StringLiterals;

CentralFirmwareUpdate::CentralFirmwareUpdate(CentralLink &link, Pacer &senderPacer, QString ip,
                                             QStringList image, bool acknowledged, QObject *parent)
    : QObject(parent), m_link(link), m_pacer(senderPacer), m_ip(std::move(ip)),
      m_image(std::move(image)), m_acknowledged(acknowledged),
      m_ackTimeoutMs(TEnvioFirmware::kAckTimeoutMs)
{
    m_verdictTimer.setSingleShot(true);
    // The timer is started only after the image is sent, and only when the verdict wait is
    // positive; a timeout reports code 1.
    connect(&m_verdictTimer, &QTimer::timeout, this,
            [this] { finish(1, u"no verdict from the central"_s); });
    connect(&m_link, &CentralLink::firmwareVerdict, this, [this](const QString &ip, int code) {
        // m_sender is null until start, so a verdict that arrives earlier is ignored.
        if (ip == m_ip && m_sender)
            finish(code, code == 0 ? QString() : u"the central reported failure %1"_s.arg(code));
    });
    connect(&m_link, &CentralLink::firmwareAcknowledged, this,
            [this](const QString &ip, int result) {
                if (ip == m_ip && m_sender)
                    m_sender->acknowledge(result);
            });
}

CentralFirmwareUpdate::~CentralFirmwareUpdate() = default;

void CentralFirmwareUpdate::start()
{
    // The link pointer and the IP are copied so that the send lambda, which runs on the sender's
    // thread, does not capture this.
    CentralLink *link = &m_link;
    const QString ip = m_ip;
    m_sender = std::make_unique<TEnvioFirmware>(
        m_image, m_ip,
        [link, ip](const QByteArray &datagram) { link->sendDatagramFromAnyThread(datagram, ip); },
        m_acknowledged, m_pacer, m_ackTimeoutMs);
    // Queued: the sender's signals come from its own thread.
    connect(m_sender.get(), &TEnvioFirmware::progress, this, &CentralFirmwareUpdate::progress,
            Qt::QueuedConnection);
    connect(
        m_sender.get(), &TEnvioFirmware::failed, this,
        [this](int line, const QString &reason) {
            // "refused" and "timeout" become texts that name the line; any other reason is passed
            // on as it is.
            finish(1, reason == u"refused"_s
                          ? u"the central refused line %1"_s.arg(line)
                          : (reason == u"timeout"_s ? u"no acknowledgement of line %1"_s.arg(line)
                                                    : reason));
        },
        Qt::QueuedConnection);
    connect(
        m_sender.get(), &TEnvioFirmware::imageSent, this,
        [this] {
            // After a cancel or a verdict, the end of the image is no longer reported.
            if (m_done)
                return;
            if (m_verdictWaitMs > 0)
                m_verdictTimer.start(m_verdictWaitMs);
            emit imageSent();
        },
        Qt::QueuedConnection);
    m_sender->start();
}

void CentralFirmwareUpdate::cancel()
{
    m_done = true;
    m_verdictTimer.stop();
    if (m_sender)
        m_sender->cancel();
}

void CentralFirmwareUpdate::finish(int code, const QString &reason)
{
    if (m_done)
        return;
    m_done = true;
    m_verdictTimer.stop();
    emit finished(code, reason);
}
