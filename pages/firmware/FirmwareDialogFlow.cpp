/*
 * Runs the firmware update dialog's steps in order. SetTranslations presets a failed verdict.
 * btnSimClick reads the central's version, asks the cloud for an offer and, only for an image,
 * builds and starts a CentralFirmwareUpdate. That update's progress, imageSent and finished
 * signals drive the view and SetReturn. A success starts a countdown that ticks once a second
 * through the page pacer. mayClose and FormClose govern the end of the dialog.
 */
#include "pages/firmware/FirmwareDialogFlow.h"

#include "app/Messages.h"
#include "app/Pacer.h"
#include "app/UserInteraction.h"
#include "firmware/FirmwareCelora.h"
#include "firmware/FirmwareImage.h"
#include "model/EstruturaDeDados.h"
#include "pages/firmware/CentralFirmwareUpdate.h"
#include "pages/firmware/FirmwareCloud.h"
#include "pages/firmware/FirmwareUpdateView.h"

#include <QPointer>

using namespace Qt::StringLiterals;

FirmwareDialogFlow::FirmwareDialogFlow(PageServices services, FirmwareCloud &cloud,
                                       FirmwareUpdateView &view, TCentral &central,
                                       Pacer &senderPacer)
    : m_services(services), m_cloud(cloud), m_view(view), m_central(central),
      m_senderPacer(senderPacer)
{}

FirmwareDialogFlow::~FirmwareDialogFlow() = default;

void FirmwareDialogFlow::SetTranslations()
{
    m_view.showPage(FirmwareUpdateView::Confirmation);
    m_view.setVerdict(false);
    m_countdownRunning = false;
    m_view.setCountdown(m_iFechamento, true);
    m_central.firmware_atualizado = false;
}

void FirmwareDialogFlow::btnSimClick()
{
    // Once a transfer object exists, further clicks do nothing; m_update is never released here,
    // so one dialog sends at most one image.
    if (m_update)
        return;
    const FirmwareVersion version = readFirmwareVersion(m_central.versao_firmware);
    if (!version.ok) {
        // The version cannot be compared with any image: nothing is fetched or sent.
        m_services.ui.showMessage(invalidFirmwareVersionText(m_central.versao_firmware),
                                  MessageIcon::Error);
        return;
    }
    const FirmwareOffer offer = m_cloud.offer(m_central, version.major, version.minor);
    if (offer.kind == FirmwareOffer::Failed) {
        // The service's error has been shown; the central may be tried again later.
        m_view.closeDialog();
        return;
    }
    // Every other kind, such as None or Refused, is handled as no update: the central is marked up
    // to date and the dialog closes.
    if (offer.kind != FirmwareOffer::Image) {
        m_central.firmware_atualizado = true;
        m_services.ui.showMessage(LB_ATUALIZAR_FIRMWARE_NAO_HA_ATUALIZACOES,
                                  MessageIcon::Information);
        m_view.closeDialog();
        return;
    }
    m_services.traceLine(u"firmware: %1 lines to %2"_s.arg(offer.image.size()).arg(m_central.IP));
    m_update = std::make_unique<CentralFirmwareUpdate>(
        m_services.link, m_senderPacer, m_central.IP, offer.image,
        firmwareUsesAcknowledgements(version.major, version.minor));
    connect(m_update.get(), &CentralFirmwareUpdate::progress, this,
            [this](int position, int maximum, int percent) {
                m_view.setProgress(position, maximum, percent);
                // The Concluded page appears once every line has gone, e.g. position 120 of
                // maximum 120; the position > 0 test keeps a 0 of 0 report from switching pages.
                if (position > 0 && position == maximum)
                    m_view.showPage(FirmwareUpdateView::Concluded);
            });
    connect(m_update.get(), &CentralFirmwareUpdate::imageSent, this,
            [this] { m_sendingImage = false; });
    connect(m_update.get(), &CentralFirmwareUpdate::finished, this,
            [this](int code, const QString &) {
                m_sendingImage = false;
                SetReturn(code);
            });
    m_view.setProgress(0, int(offer.image.size()), 0);
    m_view.showPage(FirmwareUpdateView::Progress);
    // Set before start() so that mayClose asks from the moment the transfer begins; imageSent or
    // finished clears it.
    m_sendingImage = true;
    m_update->start();
}

void FirmwareDialogFlow::SetReturn(int code)
{
    if (code == 0) {
        m_view.setVerdict(true);
        m_central.firmware_atualizado = true;
        m_firmwareFinal = true;
        // A repeated success verdict does not start a second chain of timer callbacks.
        if (!m_countdownRunning) {
            m_countdownRunning = true;
            tmrFechamentoTelaTimer();
        }
        return;
    }
    // A failure stops the countdown, enables FECHAR and clears firmwareFinal, so closing does not
    // ask for the configuration to be resent.
    m_view.setVerdict(false);
    m_countdownRunning = false;
    m_view.setCountdown(m_iFechamento, true);
    m_central.firmware_atualizado = false;
    m_firmwareFinal = false;
}

void FirmwareDialogFlow::tmrFechamentoTelaTimer()
{
    if (!m_countdownRunning || m_closed)
        return;
    // At zero the countdown stops and FECHAR is enabled; otherwise the seconds left show with
    // FECHAR disabled, e.g. 30 now and 29 a second later.
    if (m_iFechamento == 0) {
        m_countdownRunning = false;
        m_view.setCountdown(0, true);
        return;
    }
    m_view.setCountdown(m_iFechamento, false);
    --m_iFechamento;
    // The delayed tick does nothing if this flow was destroyed during the one-second wait.
    QPointer<FirmwareDialogFlow> alive(this);
    m_services.pacer.later(1000, [alive] {
        if (alive)
            alive->tmrFechamentoTelaTimer();
    });
}

bool FirmwareDialogFlow::mayClose()
{
    if (!m_sendingImage)
        return true;
    return m_services.ui.showMessage(MSG_PROCESSO_EM_ANDAMENTO, MessageIcon::Question,
                                     MessageButtons::YesNo, MSG_INFORMACAO) == MessageAnswer::Yes;
}

void FirmwareDialogFlow::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    // Clearing the flag, together with m_closed, stops any tick that is already queued.
    m_countdownRunning = false;
    if (m_update)
        m_update->cancel();
    if (m_firmwareFinal)
        m_services.ui.showMessage(MSG_NECESSARIO_REENVIAR_CONFIGURACOES, MessageIcon::Information);
}
