/*
 * Wires the account login workflow to the main window through function hooks. The workflow reads
 * the login boxes and stores the remembered login. It also clears and sets the window's
 * selections, copies parameters, rebuilds the picture lists and moves to the centrals page. The
 * hooks capture the window by pointer and the run state by reference, so both must outlive the
 * returned login. The login button then calls LoginClick on it.
 */
#include "ui/login/MainWindowLogin.h"

#include "app/ProgramFolder.h"
#include "app/RememberedLogin.h"
#include "app/RunState.h"
#include "cloud/Login.h"
#include "ui/main/TMainEstrutura.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

void copyParametros(TParametros &to, const TParametros &from)
{
    // Only these flags are copied; every other field of the window's parameters keeps its value.
    to.alfa_atualiza_firmware = from.alfa_atualiza_firmware;
    to.beta_atualiza_firmware = from.beta_atualiza_firmware;
    to.alfa_firmware_beta = from.alfa_firmware_beta;
    to.beta_firmware_beta = from.beta_firmware_beta;
    to.alfa_substitui_dispositivo = from.alfa_substitui_dispositivo;
    to.beta_substitui_dispositivo = from.beta_substitui_dispositivo;
    to.alfa_substitui_centrais = from.alfa_substitui_centrais;
    to.beta_substitui_centrais = from.beta_substitui_centrais;
    to.cliente_atualiza_firmware = from.cliente_atualiza_firmware;
    to.cliente_atualiza_software = from.cliente_atualiza_software;
    to.alfa_atualiza_ordem_central = from.alfa_atualiza_ordem_central;
    to.beta_atualiza_ordem_central = from.beta_atualiza_ordem_central;
}

void fillPictureList(TImageListIcon &list, const QList<LoginPictureItem> &items)
{
    // Emptied first, so each call replaces the list; an item with no picture file keeps an empty
    // pngimage.
    list.clear();
    for (const LoginPictureItem &item : items) {
        TImageItem picture;
        picture.id = item.ID;
        picture.imageindex = item.ImageIndex;
        picture.name = item.Name;
        picture.arquivo = item.Arquivo;
        picture.animated = item.Animated;
        if (!item.pictureFile.isEmpty())
            picture.pngimage.load(item.pictureFile);
        list.append(picture);
    }
}

} // namespace

std::unique_ptr<AccountLogin> connectMainWindowLogin(TMainEstrutura &window, RunState &state,
                                                     SoapClient &HTTPRIO1, TraceFunction trace)
{
    LoginServices services;
    services.HTTPRIO1 = &HTTPRIO1;
    services.ui = &window;
    services.trace = std::move(trace);
    services.programFolder = programFolder();
    services.software_type = state.settings.sistema;
    services.language = state.settings.lang;

    TMainEstrutura *w = &window;
    LoginHooks hooks;
    hooks.userNameText = [w] { return w->EditUsuario->text(); };
    hooks.passwordText = [w] { return w->EditSenha->text(); };
    // Read at call time, so a later change to the saved-user setting is seen.
    hooks.savedUserInUse = [&state] { return state.settings.bSavedUser; };
    hooks.rememberLogin = [w] {
        // The lookup runs on every call and its result is used unchecked, so the window must hold
        // a checkbox of this name.
        return w->findChild<QCheckBox *>(u"chkLembrarUsuario"_s)->isChecked();
    };
    hooks.storeRememberedLogin = [](bool remember, const QString &user, const QString &digest) {
        // A program folder that cannot be written only loses the remembered login.
        saveRememberedLogin(remember, user, digest);
    };
    hooks.ActiveControlNil = [w] { w->ActiveControlNil(); };
    // Nothing from a previous account stays selected.
    hooks.clearSelections = [w] {
        w->current_dispositivo = nullptr;
        w->current_iav = nullptr;
        w->current_bancodados = nullptr;
    };
    hooks.databaseChanged = [w](TBancoDados *db) { w->current_bancodados = db; };
    hooks.SetParametros = [w](const TParametros &parametros) {
        copyParametros(w->current_parametros, parametros);
        // Runs after the copy, so it sees the new flags.
        w->SetParametros();
    };
    hooks.setValidaLogin = [w](const QString &text) {
        w->findChild<QLabel *>(u"lblValidaLogin"_s)->setText(text);
    };
    hooks.pictureListsChanged = [w](const LoginPictureLists &lists) {
        // Each of the four window lists is rebuilt from its matching list in the login result.
        fillPictureList(w->imageList, lists.imageList);
        fillPictureList(w->imageListCortina, lists.imageListCortina);
        fillPictureList(w->imageListOnOff, lists.imageListOnOff);
        fillPictureList(w->imageListDimmer, lists.imageListDimmer);
    };
    hooks.goToCentral = [w] { w->flow().goToCentral(); };
    hooks.makeScrollBoxCentrais = [w] {
        // Does nothing when no rebuild function is set.
        if (w->rebuildCentrais)
            w->rebuildCentrais();
    };
    hooks.startCentralSearch = [w] {
        w->findChild<QTimer *>(u"TimerReconhecerCentrais"_s)->start();
    };

    auto login = std::make_unique<AccountLogin>(services, hooks, window.loginSession);
    // The action keeps only a raw pointer, valid while the returned object lives.
    AccountLogin *raw = login.get();
    window.setLoginAction([raw] { raw->LoginClick(); });
    return login;
}
