#pragma once

#include "pages/PageServices.h"
#include "pages/frame/AdminCode.h"
#include "pages/frame/FrameView.h"
#include "pages/frame/MainFrameFlow.h"

#include <QObject>

class CadastroPage;
class CamerasPage;
class CentraisPage;
class CentralLink;
class DispositivosPage;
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
    struct Pages
    {
        CentraisPage &centrais;
        DispositivosPage &dispositivos;
        CadastroPage &cadastro;
        CamerasPage &cameras;
    };

    // changesKept: see MainFrameFlow.
    WindowFrame(TMainEstrutura &window, PageServices services, UploadSync &upload, Pages pages,
                GetUsuarioId get_usuario_id, std::function<bool()> changesKept);

    MainFrameFlow &flow() { return m_flow; }

    // Applies the account's parameters and the full mode to the pages' menus.
    void SetParametros();

    // FrameView
    int currentPage() const override;
    int currentIndex() const override;
    int pageCount() const override;
    int pageIdAt(int index) const override;
    void rebuildCentrais() override;
    void rebuildDispositivos() override;
    void rebuildCameras() override;
    void searchCentrals() override;
    void startCentralSearchTimer() override;
    void clearSelections() override;
    void openAdminCodeDialog() override;
    void afterAdminCodeDialog() override;
    void destroyBrowser() override;
    void resetFormColours() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectButtons();
    void traceIrAndReplacementAnswers();
    void createTimers();

    TMainEstrutura &m_window;
    PageServices m_services;
    UploadSync &m_upload;
    Pages m_pages;
    GetUsuarioId m_getUsuarioId;
    MainFrameFlow m_flow;
};
