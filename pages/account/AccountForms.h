#pragma once

#include <QSet>
#include <QString>

// The boxes of the registration and update pages, as the checks name them.
enum class FormBox {
    Nome,
    Usuario,
    Senha,
    SenhaConfirma,
    Email,
    Cep,
    Address1,
    Address2,
    Address3,
    Cidade,
    UF,
    Pais,
};

// What the registration page holds, as typed.
struct RegistrationForm
{
    QString nome; // full name
    QString usuario;
    QString senha;
    QString senhaConfirma;
    QString email;
    QString cep;
    QString address1; // street
    QString address2; // district
    QString address3; // number and complement
    QString cidade;
    QString uf;
    QString pais;
};

// What the data part of the update page holds, as typed.
struct UpdateForm
{
    QString nome;
    QString email;
    QString cep;
    QString address1;
    QString address2;
    QString address3;
    QString cidade;
    QString uf;
    QString pais;
};

// The outcome of the input checks: the text of the one error box (title, then one
// "* " line per failed check) and the boxes to colour as wrong.
struct FormCheck
{
    QString errorText;
    QSet<FormBox> wrong;
    bool failed = false;

    // Appends one failed check.
    void add(const QString &message, std::initializer_list<FormBox> boxes);
};

// Nothing left once every blank is removed.
bool isBlank(const QString &text);

// The three address boxes, each trimmed, joined with single blanks and trimmed again.
QString joinedAddress(const QString &a1, const QString &a2, const QString &a3);

// The registration page's checks, all of them, in the order the user reads them.
FormCheck checkRegistration(const RegistrationForm &form);
// The update page's checks, all of them, in order.
FormCheck checkUpdate(const UpdateForm &form);

// How a box is checked when the user leaves it.
enum class BoxKind {
    Plain,      // wrong when empty after trimming
    Email,      // wrong when empty or not an e-mail address
    Address,    // the page's three address boxes are wrong together when all are empty
    PostalCode, // looked up instead of checked
};

// Whether a plain or e-mail box is wrong on leaving it.
bool wrongOnExit(BoxKind kind, const QString &text);
