/*
 * Builds a list of named factories, one per dialog of the program, each making its dialog against
 * the live assembled program. The shared PageServices bundles the session, the central link, the
 * window, the pacer, the state and a sync service over the given client. Factories for paged
 * dialogs first drive the dialog to the wanted page, either by clicking through the radio wizard
 * or by calling showPage on the firmware dialog. The helpers add devices and loads to the
 * central's database on each call, so calling a factory again adds its fixtures again. Firmware
 * lookups offer nothing, and IR sounds are silent.
 */
#pragma once

#include "cloud/LoginSyncService.h"
#include "lan/LanSide.h"
#include "model/EstruturaDeDados.h"
#include "pages/PageServices.h"
#include "pages/firmware/FirmwareCloud.h"
#include "pages/ir/IrCodeDialogWorkflow.h"
#include "pages/replacement/CentralReplacement.h"
#include "ui/MainWindowAssembly.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/pages/ControlesPage.h"
#include "ui/pages/CortinasPage.h"
#include "ui/pages/IrCatalogueSource.h"
#include "ui/pages/IrsPage.h"
#include "ui/pages/Tconfirmboxcamerafrm.h"
#include "ui/pages/Tconfirmboxkeypadfrm.h"
#include "ui/pages/Tconfirmirboxdeletartudo.h"
#include "ui/pages/Tconfirmirdbbotoes.h"
#include "ui/pages/Tconfirmirdbnew.h"
#include "ui/pages/TfrmAlterarIDCentral.h"
#include "ui/pages/TfrmEscolherCentralASubstituir.h"
#include "ui/pages/TfrmImportarConfiguracaoUsuario.h"
#include "ui/pages/TfrmListaErrosSubstituicao.h"
#include "ui/pages/TfrmRecuperarSenha.h"
#include "ui/pages/TfrmUpdateFirmware.h"
#include "ui/pages/TfrmWizardSubstituicaoMVX.h"
#include "ui/pages/Torvin_cortina_adicionar_varios.h"
#include "ui/pages/Torvin_escolher_mvx.h"
#include "ui/pages/Twaitdevices.h"

#include <QPushButton>
#include <QStackedWidget>

#include <functional>
#include <memory>
#include <vector>

// The program's dialogs over an assembled window, each made with what its page gives it,
// and the pages of the paged ones as separate entries. The dialogs talk to loopback only:
// a firmware service that offers nothing and a sync service of the window's own client.
class EveryDialog
{
public:
    // name is the key the tests use to look up what they expect of each dialog.
    struct Entry
    {
        QString name;
        // A new dialog, not yet shown; the caller owns it (the error list deletes itself
        // when closed: hold it in a QPointer).
        std::function<QDialog *()> make;
    };

    // client: the window's web-service client; pacer: the window's pacer.
    EveryDialog(MainProgram &program, SoapClient &client, Pacer &pacer, TCentral &central)
        : m_program(program), m_client(client),
          m_sync(client, program.session().login), m_services{program.session(),
                                                              program.lan().link(),
                                                              program.window(),
                                                              pacer,
                                                              program.state(),
                                                              m_sync,
                                                              {}},
          m_central(central)
    {}

    // The factories capture this, so the EveryDialog must outlive every call to make. They capture
    // the window pointer and the catalogue by value.
    std::vector<Entry> entries()
    {
        using namespace Qt::StringLiterals;
        QWidget *w = &m_program.window();
        const QString sistema = m_services.state.settings.sistema;
        // The catalogue has no first source and takes its brands from the program.
        const IrCatalogueSource catalogue{nullptr, &m_program.irBrands()};
        // Turns a page and a verdict into a factory. A verdict of -1 leaves the verdict unset, 1
        // sets success and 0 sets failure. Every firmware dialog gets the same progress values,
        // whatever its page.
        const auto firmware = [this, w](FirmwareUpdateView::Page page, int verdict) {
            return [=, this]() -> QDialog * {
                auto *d =
                    new TfrmUpdateFirmware(m_services, m_firmware, m_central, m_services.pacer, w);
                d->showPage(page);
                d->setProgress(40, 100, 40);
                if (verdict >= 0)
                    d->setVerdict(verdict == 1);
                return d;
            };
        };
        // Page 0 leaves the wizard on its first page. Page 1 clicks the unpair OK, and page 2 also
        // clicks the test's right button. Each make adds a new transmitter and channel through
        // radioChannel.
        const auto radioReplacement = [this, w](int page) {
            return [=, this]() -> QDialog * {
                auto *d = new TfrmWizardSubstituicaoMVX(m_services, radioChannel(), w);
                if (page >= 1)
                    d->btnDesparearOK->click();
                if (page == 2)
                    d->btnTesteDireita->click();
                return d;
            };
        };
        return {
            {u"radio-chooser"_s, [w] { return new Torvin_escolher_mvx(w); }},
            {u"radio-bulk"_s,
             [this, w] {
                 // Built on the curtains page's own workflow.
                 return new Torvin_cortina_adicionar_varios(m_program.cortinasPage().workflow(), w);
             }},
            {u"password-recovery"_s,
             [w] { return new TfrmRecuperarSenha([](const QString &) { return false; }, w); }},
            {u"central-order"_s, [w] { return new TfrmAlterarIDCentral(3, w); }},
            {u"device-wait"_s,
             [this, sistema, w] {
                 // Uses the sistema read when entries was called, not at make time.
                 return new Twaitdevices(sistema, m_services.state.brandImages, w);
             }},
            {u"ir-code"_s,
             [=, this] {
                 // Gets m_sound, so any beep from this dialog does nothing.
                 return new Tconfirmirdbnew(m_services, m_program.irsPage().exchange(), m_sound,
                                            catalogue, w);
             }},
            {u"ir-bulk"_s,
             [=, this] {
                 // Uses the IR page's workflow and the same catalogue as ir-code.
                 return new Tconfirmirdbbotoes(m_program.irsPage().workflow(), catalogue, w);
             }},
            {u"ir-delete-all"_s,
             [this, w] {
                 return new Tconfirmirboxdeletartudo(m_program.controlesPage().workflow(), nullptr,
                                                     w);
             }},
            {u"camera-address"_s, [w] { return new Tconfirmboxcamerafrm(nullptr, {}, w); }},
            {u"keypad-dimmer"_s,
             [this, w] {
                 // keypad() adds a new type 2 device with two loads on every make.
                 return new Tconfirmboxkeypadfrm(m_services, {{1, u"LED"_s, 20, 200}}, keypad(), w);
             }},
            {u"import"_s,
             [this, w] {
                 // Uses the window's client directly rather than the sync service.
                 return new TfrmImportarConfiguracaoUsuario(m_client, m_services.session.login,
                                                            nullptr, m_services.ui, {}, w);
             }},
            {u"replace-central"_s,
             [this, w] { return new TfrmEscolherCentralASubstituir(centralReplacement(), w); }},
            {u"replace-ir-errors"_s,
             [w] {
                 // This dialog deletes itself when closed, so callers must hold it in a QPointer.
                 return new TfrmListaErrosSubstituicao(
                     {{nullptr, u"TV"_s, u"Power"_s}, {nullptr, u"Som"_s, u"Mute"_s}}, {}, w);
             }},
            {u"replace-radio-unpair"_s, radioReplacement(0)},
            {u"replace-radio-test"_s, radioReplacement(1)},
            {u"replace-radio-pair"_s, radioReplacement(2)},
            {u"firmware-confirm"_s, firmware(FirmwareUpdateView::Confirmation, -1)},
            {u"firmware-progress"_s, firmware(FirmwareUpdateView::Progress, -1)},
            {u"firmware-success"_s, firmware(FirmwareUpdateView::Concluded, 1)},
            {u"firmware-failure"_s, firmware(FirmwareUpdateView::Concluded, 0)},
        };
    }

private:
    // offer always returns a default-constructed offer, and tabelaRX always reports failure.
    struct NoFirmware final : FirmwareCloud
    {
        FirmwareOffer offer(const TCentral &, int, int) override { return {}; }
        bool tabelaRX(QString &) override { return false; }
    };
    // beep ignores its arguments and does nothing.
    struct Silence final : IrSignalSound
    {
        void beep(int, int) override {}
    };

    // A radio transmitter with one curtain channel on the central.
    TCargas *radioChannel()
    {
        using namespace Qt::StringLiterals;
        // Adds a type 10 transmitter at mac 1 to the central, with one load on channel 4 that has
        // tipo_equipamento_mvx 1.
        TBancoDados &db = *m_services.session.current_bancodados();
        TDispositivos *transmitter = db.addDevice(&m_central);
        transmitter->tipo = 10;
        transmitter->mac = 1;
        transmitter->nome = u"MVX"_s;
        TCargas *channel = db.addLoad(transmitter);
        channel->canal = 4;
        channel->tipo_equipamento_mvx = 1;
        channel->nome = u"Cortina da sala de estar"_s;
        return channel;
    }

    // A keypad with its two loads on the central.
    TDispositivos *keypad()
    {
        // Adds a type 2 device at mac 5 with two default loads; the dialog is given this device.
        TBancoDados &db = *m_services.session.current_bancodados();
        TDispositivos *device = db.addDevice(&m_central);
        device->tipo = 2;
        device->mac = 5;
        for (int i = 0; i < 2; ++i)
            db.addLoad(device);
        return device;
    }

    // The replacement is kept in m_replacement so it outlasts the call; each call replaces the one
    // held before. Its completion callback does nothing.
    CentralReplacement &centralReplacement()
    {
        m_replacement = std::make_unique<CentralReplacement>(m_services, &m_central, [] {});
        return *m_replacement;
    }

    MainProgram &m_program;
    SoapClient &m_client;
    // Must stay declared before m_services, which is built holding a reference to m_sync.
    LoginSyncService m_sync;
    PageServices m_services;
    TCentral &m_central;
    // Owned here and handed by reference to the firmware dialogs, so it lives as long as this
    // object.
    NoFirmware m_firmware;
    Silence m_sound;
    std::unique_ptr<CentralReplacement> m_replacement;
};
