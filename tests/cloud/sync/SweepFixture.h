#pragma once

#include "SyncFixture.h"

#include "app/Messages.h"
#include "cloud/RecordAccess.h"
#include "cloud/UploadSync.h"
#include "pages/frame/MainPages.h"
#include "tests/support/RecordingUserInteraction.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

// Forwards every call to the service it wraps, after a hook run on the calling thread.
class HookedService : public SyncService
{
public:
    using Hook = std::function<void(const QString &operation, const QVariantList &args)>;
    HookedService(std::unique_ptr<SyncService> inner, Hook hook)
        : m_inner(std::move(inner)), m_hook(std::move(hook))
    {}
    int call(const QString &operation, const QVariantList &args) override
    {
        m_hook(operation, args);
        return m_inner->call(operation, args);
    }
    QString Nome_Usuario() const override { return m_inner->Nome_Usuario(); }
    QString Senha_Usuario() const override { return m_inner->Senha_Usuario(); }
    int Id_Usuario() const override { return m_inner->Id_Usuario(); }

private:
    std::unique_ptr<SyncService> m_inner;
    Hook m_hook;
};

class RecordingWindow : public SyncWindow
{
public:
    void setSyncProgressVisible(bool visible) override
    {
        progressVisible = visible;
        changes.append(visible);
    }
    bool progressVisible = false;
    QList<bool> changes;
};

// The upload sweeps of the main window against the simulator, with recording fakes for
// the window and the message boxes, and the texts of the messages set.
class SweepFixture : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        MSG_SINCRONIZANDO = QStringLiteral("Sincronizando");
        SISTEMA_MENSAGEM_ERRO_SYNC = QStringLiteral("Erro de sincronização");
        MSG_SALVO_COM_SUCESSO = QStringLiteral("Salvo");
        MSG_SINCRONIZACAO_EXECUTANDO = QStringLiteral("Sincronização em andamento");
        MSG_MODIFICACOES_PENDENTES_SALVAMENTO = QStringLiteral("Salvar?");
        MSG_ATENCAO = QStringLiteral("Atenção");
        // As the frame does: a forward sweep that went through moves on to the web page.
        QObject::connect(sync.get(), &UploadSync::forwardSweepSucceeded, sync.get(),
                         [this] { ui.goToPage(MainPages::TabSheetConfiguracoes); });
    }
    void TearDown() override
    {
        sync.reset();
        ClearMessages();
        SyncFixture::TearDown();
    }

    TDispositivos *device(int id, int tipo = 2)
    {
        TDispositivos *d = db.addDevice(C);
        d->id = id;
        d->tipo = tipo;
        d->user_central_local_id = 1;
        d->nome = QStringLiteral("dev%1").arg(id);
        d->modificado = true;
        return d;
    }
    TCargas *load(TDispositivos *d, int id, const QString &nome)
    {
        TCargas *l = db.addLoad(d);
        l->id = id;
        l->nome = nome;
        l->modificado = true;
        return l;
    }

    // Runs the event loop until the background sweep reports its end.
    bool runBackgroundSweep()
    {
        QEventLoop loop;
        bool result = false;
        QObject::connect(sync.get(), &UploadSync::backgroundSyncFinished, &loop,
                         [&](bool succeeded) {
                             result = succeeded;
                             loop.quit();
                         });
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        EXPECT_TRUE(sync->btnDispositivosSyncClick());
        EXPECT_FALSE(sync->btnDispositivosSyncClick()); // one background sweep at a time
        loop.exec();
        // The thread ends right after it has reported.
        QDeadlineTimer deadline(5000);
        while (sync->backgroundSyncRunning() && !deadline.hasExpired())
            QThread::msleep(1);
        return result;
    }

    QList<int> ids(const QString &operation)
    {
        QList<int> out;
        for (const LoggedCall &c : calls(operation))
            out.append(c.value(QStringLiteral("id")).toInt());
        return out;
    }

    // Run on the main thread, which owns the records, while the sweep's call of an
    // operation is under way: after the request was built from the records, before the
    // service sees it. For edits made during an upload.
    std::function<void(const QString &operation, const QVariantList &args)> whileCalling;

    RecordingUserInteraction ui;
    RecordingWindow window;
    std::atomic<bool> bCanClose{true};
    std::atomic<bool> bSyncVoltar{false};
    QStringList traces;
    std::unique_ptr<UploadSync> sync = std::make_unique<UploadSync>(UploadSync::Context{
        ui, window, bCanClose, bSyncVoltar, [this] { return C; }, [] { return nullptr; },
        [this]() -> std::unique_ptr<SyncService> {
            auto soap =
                std::make_unique<SoapSyncService>(HTTPRIO1.get(), service->Nome_Usuario(),
                                                  service->Senha_Usuario(), service->Id_Usuario());
            if (!whileCalling)
                return soap;
            return std::make_unique<HookedService>(
                std::move(soap), [this](const QString &op, const QVariantList &args) {
                    m_mainThread.run([&] { whileCalling(op, args); });
                });
        },
        [this](const QString &line) { traces.append(line); }});

private:
    RecordPump m_mainThread; // hands the edits of whileCalling to the main thread
};
