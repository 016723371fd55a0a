#pragma once

#include "model/TParametros.h"

#include <QList>
#include <QString>

#include <utility>

// One entry of the window's icon picture lists. pictureFile is the picture to show, or
// empty when its file does not exist.
struct LoginPictureItem
{
    int ID = 0;
    int ImageIndex = 0; // position of the icon in the account's icon table
    QString Name;
    QString Arquivo;
    bool Animated = false;
    QString pictureFile;
};

// The four icon lists the window builds its pictures from: general icons, curtain icons,
// on/off icons and dimmer icons. One icon can be in several lists.
struct LoginPictureLists
{
    QList<LoginPictureItem> imageList;
    QList<LoginPictureItem> imageListCortina;
    QList<LoginPictureItem> imageListOnOff;
    QList<LoginPictureItem> imageListDimmer;
};

// What the login asks of the page that shows it.
class LoginView
{
public:
    virtual ~LoginView() = default;
    virtual QString userNameText() const = 0; // the user-name box
    virtual QString passwordText() const = 0; // the password box
    // The remembered login is in use: the password in the session is the stored digest
    // and must not be hashed again. The window clears it on any typed key.
    virtual bool savedUserInUse() const = 0;
    // The "remember me" check box.
    virtual bool rememberLogin() const = 0;
    // Writes the remembered-login keys (user name and digest, or blanks).
    virtual void storeRememberedLogin(bool remember, const QString &user,
                                      const QString &digest) = 0;
    virtual void ActiveControlNil() = 0;
    // The account's parameters were read: menus and features follow them.
    virtual void SetParametros(const TParametros &parametros) = 0;
    virtual void setValidaLogin(const QString &text) = 0; // caption of lblValidaLogin
    virtual void pictureListsChanged(const LoginPictureLists &lists) = 0;
    virtual void goToCentral() = 0;
    virtual void makeScrollBoxCentrais() = 0;
    // Starts the timer that looks for the centrals on the LAN.
    virtual void startCentralSearch() = 0;
};

// A login without a page: fixed credentials, nothing remembered, nothing shown (kivoctl,
// benchmarks, tests).
class CredentialsLoginView final : public LoginView
{
public:
    CredentialsLoginView(QString user, QString password)
        : m_user(std::move(user)), m_password(std::move(password))
    {}
    QString userNameText() const override { return m_user; }
    QString passwordText() const override { return m_password; }
    bool savedUserInUse() const override { return false; }
    bool rememberLogin() const override { return false; }
    void storeRememberedLogin(bool, const QString &, const QString &) override {}
    void ActiveControlNil() override {}
    void SetParametros(const TParametros &) override {}
    void setValidaLogin(const QString &) override {}
    void pictureListsChanged(const LoginPictureLists &) override {}
    void goToCentral() override {}
    void makeScrollBoxCentrais() override {}
    void startCentralSearch() override {}

private:
    QString m_user;
    QString m_password;
};
