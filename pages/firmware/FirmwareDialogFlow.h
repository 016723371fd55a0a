#pragma once

#include "pages/PageServices.h"

#include <QObject>

#include <memory>

class CentralFirmwareUpdate;
class FirmwareCloud;
class FirmwareUpdateView;
class Pacer;
class TCentral;

// The firmware update dialog without widgets: the confirmation, the download and
// preparation of the image, the transfer's progress, the central's verdict and the
// countdown before the dialog may be closed after a success. Main thread.
class FirmwareDialogFlow : public QObject
{
    Q_OBJECT

public:
    static constexpr int kCloseCountdown = 30;

    // senderPacer serves the waits of the sender's thread.
    FirmwareDialogFlow(PageServices services, FirmwareCloud &cloud, FirmwareUpdateView &view,
                       TCentral &central, Pacer &senderPacer);
    ~FirmwareDialogFlow() override;

    // Presets the concluded page for a failure and lets the central be updated again.
    void SetTranslations();
    // "SIM": fetches and prepares the image and starts the transfer.
    void btnSimClick();
    // The central's verdict (0 success).
    void SetReturn(int code);
    // Whether the dialog may close now. While lines of the image are still going out the
    // user is asked first: stopping leaves the central with part of an image.
    bool mayClose();
    // The dialog closes (any way): a running transfer stops; after a success the user is
    // told to send the configuration again.
    void FormClose();

    bool firmwareFinal() const { return m_firmwareFinal; }
    bool transferRunning() const { return bool(m_update); }

private:
    void tmrFechamentoTelaTimer();

    PageServices m_services;
    FirmwareCloud &m_cloud;
    FirmwareUpdateView &m_view;
    TCentral &m_central;
    Pacer &m_senderPacer;
    std::unique_ptr<CentralFirmwareUpdate> m_update;
    int m_iFechamento = kCloseCountdown;
    bool m_firmwareFinal = false;
    // From the start of the transfer until the end of the image has gone or the transfer
    // stopped.
    bool m_sendingImage = false;
    bool m_countdownRunning = false;
    bool m_closed = false;
};
