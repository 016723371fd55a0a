#pragma once

#include <QString>

// What the account operations ask of the pages once an account was registered or
// updated: the login page's boxes get the account, and the login page shows.
class AccountView
{
public:
    virtual ~AccountView() = default;
    // The login page's user-name and password boxes.
    virtual void setLoginUser(const QString &text) = 0;
    virtual void setLoginPassword(const QString &text) = 0;
    // Back to the login page.
    virtual void Home() = 0;
};
