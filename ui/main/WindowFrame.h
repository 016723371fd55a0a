#pragma once

#include "pages/PageServices.h"
#include "pages/frame/AdminCode.h"
#include "pages/frame/FrameView.h"
#include "pages/frame/MainFrameFlow.h"

#include <QObject>

class CentralLink;
class Pacer;
class Session;
class TMainEstrutura;
class UploadSync;
struct RunState;

// The frame of the main window bound to the page flow: the navigation and SYNC buttons,
// the clicks that only take the focus away, the window's one-shot timers, the hidden
// keys whatever has the focus, the close protection and the upload progress label.
class WindowFrame : public QObject, public FrameView
{
    Q_OBJECT
public:
    // changesKept: see MainFrameFlow.
    WindowFrame(TMainEstrutura &window, PageServices services, UploadSync &upload,
                GetUsuarioId get_usuario_id, std::function<bool()> changesKept);

    MainFrameFlow &flow() { return m_flow; }

    // Applies the account's parameters and the full mode to the pages' menus.
    void SetParametros();

    // FrameView
    int currentPage() const override;
    int currentIndex() const override;
    int pageCount() const override;
    int pageIdAt(int index) const override;
    void clearSelections() override;
    void openAdminCodeDialog() override;
    void afterAdminCodeDialog() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectButtons();
    void traceIrAndReplacementAnswers();
    void createTimers();

    TMainEstrutura &m_window;
    PageServices m_services;
    UploadSync &m_upload;
    GetUsuarioId m_getUsuarioId;
    MainFrameFlow m_flow;
};
