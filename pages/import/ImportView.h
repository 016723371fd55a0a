#pragma once

#include <QString>

// What the import workflow asks of the import dialog. Called on the main thread only.
class ImportView
{
public:
    virtual ~ImportView() = default;
    // lblMigrando: shown or hidden, and its caption.
    virtual void setProgressVisible(bool visible) = 0;
    virtual void setProgressCaption(const QString &text) = 0;
    // tmrMigrando running or stopped.
    virtual void setProgressTimerRunning(bool running) = 0;
    // The boxes and the import button, which stay disabled while an import runs.
    virtual void setInputEnabled(bool enabled) = 0;
};

// An import without a dialog (kivoctl, tests): nothing to show.
class NoImportView final : public ImportView
{
public:
    void setProgressVisible(bool) override {}
    void setProgressCaption(const QString &) override {}
    void setProgressTimerRunning(bool) override {}
    void setInputEnabled(bool) override {}
};
