#pragma once

#include "app/BrandImages.h"
#include "app/Messages.h"
#include "app/ProgramFolder.h"
#include "app/SistemaSettings.h"
#include "model/EstruturaDeDados.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/LoopbackWindowTest.h"
#include "ui/BrandLook.h"
#include "ui/controls/ControlPictures.h"
#include "ui/main/TMainEstrutura.h"
#include "ui/main/WindowFrame.h"
#include "ui/pages/CentraisPage.h"
#include "ui/pages/DispositivosPage.h"

#include <QApplication>

// The assembled program as start-up makes it: the texts of a language and the look of a
// brand, with the pictures of the shipped program folder. Its
// account has two centrals, the first active with a few devices, so that the strips hold
// tiles.
class BrandedWindowTest : public LoopbackWindowTest
{
protected:
    ~BrandedWindowTest() override
    {
        ClearMessages();
        ControlPictures::setFolder({});
    }

    void openBranded(const QString &sistema, int lang, bool full)
    {
        using namespace Qt::StringLiterals;
        state.settings.sistema = sistema;
        state.settings.lang = lang;
        state.VersaoFull = full;
        setProgramFolder(TestPaths::programDir());
        TranslateMessages(lang);
        // The brand tables and the brand pictures are the shipped ones.
        state.brandImages = BrandImages(readStartupSettings().brandPictures);
        look = BrandLook(sistema, state.brandImages);
        openWindow([](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Answer{500, "Server Error", "text/plain", "unused"};
        });
        // So are the pictures of the strips and tiles.
        setProgramFolder(TestPaths::programDir());
        ControlPictures::setFolder({});
        fillAccount();
        window->show();
        QApplication::processEvents();
    }

    void show(int page)
    {
        window->goToPage(page);
        QApplication::processEvents();
    }

    TCentral *active = nullptr;

private:
    void fillAccount()
    {
        using namespace Qt::StringLiterals;
        Session &session = program->session();
        session.login.Id_Usuario = 2;
        program->frame().SetParametros();
        TBancoDados &db = session.newDatabase({2, 0});
        for (int i = 1; i <= 2; ++i) {
            TCentral *central = db.addCentral();
            central->id = i;
            central->mac = u"00-00-00-00-00-0"_s + QString::number(i);
            central->nome = u"Central "_s + QString::number(i);
            central->ordem = i;
            central->ativo = i == 1;
        }
        active = db.lcentrais.Items(0);
        const QList<QPair<QString, QString>> devices = {{u"Tomada Sala"_s, u"icon_plug.png"_s},
                                                        {u"IR Blaster"_s, u"icon_ir_blaster.png"_s},
                                                        {u"Keypad"_s, u"icon_keypad_dimmer.png"_s}};
        for (int i = 0; i < devices.size(); ++i) {
            Ticone *icon = db.addIcon();
            icon->id = 500 + i;
            icon->arquivo = devices[i].second;
            TDispositivos *device = db.addDevice(active);
            device->id = 100 + i;
            device->mac = 10 + i;
            device->nome = devices[i].first;
            device->tipo = 1;
            device->icones_id = icon->id;
        }
        session.current_central = active;
        program->centraisPage().makeScrollBoxCentrais();
        program->dispositivosPage().makeScrollBoxDispositivos();
    }
};
