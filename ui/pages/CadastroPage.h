#pragma once

#include "pages/account/AccountForms.h"
#include "pages/account/PostalCodeLookup.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class AccountRegistration;
class PageHost;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;

// The registration page and the update page, wired to the account operations. Owns the boxes'
// behaviour: colours on entering and leaving, key filters, Enter, the postal-code lookup; the
// checks and calls themselves are AccountRegistration's.
class CadastroPage : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        AccountRegistration &account;
        PostalCodeLookup postalCodes;
        // Its focus is taken away before each operation.
        PageHost &host;
    };

    // The controls of both pages that the forms use.
    struct Controls
    {
        QHash<QString, QLineEdit *> boxes; // every box of both forms, by object name
        QPushButton *cadastrar = nullptr;
        QPushButton *buscar = nullptr; // the update page's search of the user
        QPushButton *atualizar = nullptr;
        QWidget *information = nullptr; // the update page's panel of the user's data
    };

    CadastroPage(QObject *parent, Controls controls, Services services);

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

    Controls m_controls;
    Services m_services;
    QHash<QLineEdit *, Box> m_boxes;
    QHash<FormBox, QLineEdit *> m_cadastro;
    QHash<FormBox, QLineEdit *> m_atualizacao;
};
