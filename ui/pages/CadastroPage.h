#pragma once

#include "pages/account/AccountForms.h"
#include "pages/account/PostalCodeLookup.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

class AccountRegistration;
class QKeyEvent;
class QLineEdit;
class QWidget;

// The registration page, the update page and the recovery button of the login page,
// wired to the account operations. Owns the boxes' behaviour: colours on entering and
// leaving, key filters, Enter, the postal-code lookup; the checks and calls themselves
// are AccountRegistration's.
class CadastroPage : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        AccountRegistration *account = nullptr;
        PostalCodeLookup postalCodes{{}, {}};
        // Takes the keyboard focus away from every control of the window.
        std::function<void()> ActiveControlNil;
        // Opens the recovery dialog and returns when it has closed.
        std::function<void()> openRecoveryDialog;
    };

    // window: the main window holding both pages' controls.
    CadastroPage(QWidget *window, Services services);

    void SetColorCadastroWhite();
    void SetColorAtualizacaoWhite();

    // The error colour of a box, and the normal one.
    static void setWrong(QLineEdit *box, bool wrong);
    static bool isWrong(const QLineEdit *box);

    void CadastrarUsuarioClick();
    void btnAtualizacaoBuscarUsuarioClick();
    void btnAtualizacaoAtualizarClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Page { Cadastro, Atualizacao };
    struct Box
    {
        QLineEdit *edit = nullptr;
        Page page;
        BoxKind kind;
    };

    QLineEdit *box(const char *name) const;
    void boxEntered(const Box &b);
    void boxLeft(const Box &b);
    bool keyPressed(QLineEdit *edit, QKeyEvent *event);
    void lookUpPostalCode(Page page);
    void checkAddresses(Page page);
    void colour(Page page, const QSet<FormBox> &wrong);
    RegistrationForm registrationForm() const;
    UpdateForm updateForm() const;

    QWidget *m_window;
    Services m_services;
    QHash<QLineEdit *, Box> m_boxes;
    QHash<FormBox, QLineEdit *> m_cadastro;
    QHash<FormBox, QLineEdit *> m_atualizacao;
};
