#pragma once

#include "pages/replacement/DeviceReplacement.h"
#include "pages/replacement/ExchangeIrCodeStore.h"
#include "pages/replacement/IrResendRunner.h"
#include "pages/replacement/KeypadTableSource.h"
#include "pages/replacement/ReplacementView.h"
#include "ui/pages/TfrmListaErrosSubstituicao.h"
#include "ui/pages/Twaitdevices.h"

#include <QObject>
#include <QPointer>

#include <memory>

class DispositivosPage;
class IrCodeExchange;
class Pacer;
class QProgressBar;
class SoapClient;

// The replacement of a device from the devices page's context menu: the wait for the
// new device, the records moved by the replacement workflow, the progress window and the
// IR re-send worker with its error list.
class DeviceReplacementUi : public QObject, public ReplacementView
{
    Q_OBJECT
public:
    DeviceReplacementUi(QWidget &window, PageServices services, DispositivosPage &devices,
                        SoapClient &HTTPRIO1, Pacer &workerPacer);
    ~DeviceReplacementUi() override;

    DeviceReplacement &workflow() { return m_workflow; }
    IrResendRunner &irResend() { return *m_runner; }

    // The dialogs while they are shown (for tests).
    Twaitdevices *waitDialog() const { return m_wait; }
    QDialog *progressWindow() const { return m_progress; }
    TfrmListaErrosSubstituicao *errorList() const { return m_errors; }

    // ReplacementView
    void showReplacementWait() override;
    void closeReplacementWait() override;
    void showProgress(int max) override;
    void setProgress(int value) override;
    void closeProgress() override;
    void showIrErrorList(const QList<IrResendItem> &items) override;
    bool irResendRunning() const override;
    void startIrResend(Tiavs *blaster) override;

signals:
    // A code of the IR error list is to be opened for a new try (the IR codes page's
    // code dialog).
    void irCodeWanted(Tiavsirs *code);

private:
    QWidget &m_window;
    PageServices m_services;
    ServiceKeypadTable m_keypads;
    DeviceReplacement m_workflow;
    std::unique_ptr<IrCodeExchange> m_exchange;
    std::unique_ptr<ExchangeIrCodeStore> m_store;
    IrResendRunner *m_runner = nullptr;
    QPointer<Twaitdevices> m_wait;
    QPointer<QDialog> m_progress;
    QProgressBar *m_bar = nullptr;
    QPointer<TfrmListaErrosSubstituicao> m_errors;
};
