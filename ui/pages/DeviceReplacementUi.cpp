/*
 * Connects the devices page's replacement request, and the central's report that a replacement
 * device registered, to the DeviceReplacement workflow. Implements the view that workflow drives:
 * a wait dialog, a reused progress window, and an IR re-send worker with its error list. The IR
 * code exchange and its store are built before the re-send runner, and the store's two callbacks
 * pass IR answers and send completions on to the runner.
 */
#include "ui/pages/DeviceReplacementUi.h"

#include "app/RunState.h"
#include "lan/CentralLink.h"
#include "model/EstruturaDeDados.h"
#include "model/Session.h"
#include "pages/devices/DevicesWorkflow.h"
#include "pages/ir/IrCodeExchange.h"
#include "ui/pages/DispositivosPage.h"
#include "ui/pages/TfrmListaErrosSubstituicao.h"
#include "ui/pages/Twaitdevices.h"

#include <QAction>
#include <QDialog>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DeviceReplacementUi::DeviceReplacementUi(QWidget &window, PageServices services,
                                         DispositivosPage &devices, SoapClient &HTTPRIO1,
                                         Pacer &workerPacer)
    : QObject(&window), m_window(window), m_services(std::move(services)), m_keypads(HTTPRIO1),
      m_workflow(m_services, *this, m_keypads)
{
    m_exchange = std::make_unique<IrCodeExchange>(m_services);
    // These callbacks call m_runner, which is only assigned on the next statement; they must not
    // run before then.
    m_store = std::make_unique<ExchangeIrCodeStore>(
        *m_exchange, [this](int resposta) { m_runner->respostaIR(resposta); },
        [this] { m_runner->storeSent(); });
    // The runner is a child of this object but is deleted explicitly in the destructor.
    m_runner = new IrResendRunner(m_services, *this, *m_store, workerPacer, this);

    connect(&devices, &DispositivosPage::replacementWanted, this,
            [this](TDispositivos *target) { m_workflow.pmiSubstituirdispositivoClick(target); });
    connect(&m_services.link, &CentralLink::replacementDeviceRegistered, this,
            [this](int tipo, int mac, int versao) {
                m_workflow.SubstituirDispositivos(tipo, mac, versao);
            });
}

DeviceReplacementUi::~DeviceReplacementUi()
{
    // The worker calls into the store and the exchange: it stops before they go.
    delete m_runner;
    // Deleting the runner also removes it from this object's children, so QObject's destructor
    // does not delete it a second time.
    m_runner = nullptr;
}

void DeviceReplacementUi::showReplacementWait()
{
    // Only one wait dialog is shown at a time.
    if (m_wait)
        return;
    m_wait = new Twaitdevices(m_services.state.settings.sistema, m_services.state.brandImages,
                              &m_window);
    m_wait->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_wait, &QDialog::finished, this, [this](int result) {
        // Accepted means closeReplacementWait ended the wait for the workflow. Any other result
        // tells the workflow whether the wait timed out or was cancelled.
        if (result != QDialog::Accepted)
            m_workflow.waitEnded(result == Twaitdevices::TimedOut);
    });
    m_wait->open();
}

void DeviceReplacementUi::closeReplacementWait()
{
    if (m_wait)
        m_wait->accept();
}

void DeviceReplacementUi::showProgress(int max)
{
    // The window is built once and reused; each call resets the bar to the range 0 to max with
    // value 0.
    if (!m_progress) {
        m_progress = new QDialog(&m_window, Qt::Dialog | Qt::FramelessWindowHint);
        m_progress->setObjectName(u"form_progress"_s);
        m_progress->setFixedSize(420, 60);
        m_progress->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(m_progress);
        m_bar = new QProgressBar(m_progress);
        m_bar->setObjectName(u"ProgressBar"_s);
        layout->addWidget(m_bar);
    }
    m_bar->setRange(0, max);
    m_bar->setValue(0);
    m_progress->show();
}

void DeviceReplacementUi::setProgress(int value)
{
    // Progress reported while no window is shown is ignored.
    if (m_progress)
        m_bar->setValue(value);
}

void DeviceReplacementUi::closeProgress()
{
    if (m_progress)
        m_progress->close();
}

void DeviceReplacementUi::showIrErrorList(const QList<IrResendItem> &items)
{
    m_errors = new TfrmListaErrosSubstituicao(
        items,
        [this](Tiavsirs *code) {
            // The chosen code is stored as the session's current IR code before the signal is
            // emitted, so the receiver can find it there.
            m_services.session.current_ir = code;
            emit irCodeWanted(code);
        },
        &m_window);
    m_errors->open();
}

bool DeviceReplacementUi::irResendRunning() const
{
    return m_runner->running();
}

void DeviceReplacementUi::startIrResend(Tiavs *blaster)
{
    m_runner->start(blaster);
}
