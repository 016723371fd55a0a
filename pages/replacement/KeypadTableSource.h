#pragma once

class SoapClient;
class TCentral;
struct LoginSession;

// Reloads a central's keypads (with their keys, and the user codes of access interfaces)
// from the account, filed under the user-central link `ucl_id`. False when the download failed;
// nothing is shown.
class KeypadTableSource
{
public:
    virtual ~KeypadTableSource() = default;
    virtual bool reloadKeypads(int ucl_id, TCentral *central) = 0;
};

// The same over the account service.
class ServiceKeypadTable final : public KeypadTableSource
{
public:
    explicit ServiceKeypadTable(SoapClient &HTTPRIO1) : m_rio(HTTPRIO1) {}
    bool reloadKeypads(int ucl_id, TCentral *central) override;

private:
    SoapClient &m_rio;
};
