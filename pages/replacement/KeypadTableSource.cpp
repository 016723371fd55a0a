#include "pages/replacement/KeypadTableSource.h"

#include "cloud/kivoventrixPortType.h"
#include "model/EstruturaDeDados.h"
#include "model/ProcessamentoDoXML.h"

namespace {

// The only keypads with user codes.
constexpr int AccessInterfaceType = 12;

} // namespace

bool ServiceKeypadTable::reloadKeypads(int ucl_id, TCentral *central)
{
    if (!central || !central->bancodados_pai)
        return false;
    TBancoDados &db = *central->bancodados_pai;
    try {
        const auto rio = GetkivoventrixPortType(true, {}, &m_rio);
        // Read into a fresh table first, so a failure leaves the keypads in memory as they
        // were.
        TabelaKeypads keypads;
        getXmlKeypads(keypads, central, db, rio->get_tabela_keypads(ucl_id));
        for (Tkeypad *keypad : keypads) {
            keypad->lkeypadkeys.Clear();
            getXmlKeypadKeys(keypad->lkeypadkeys, keypad, db,
                             rio->get_tabela_keypads_keys(keypad->id));
            // An access interface without its user codes would have them all cleared by
            // the next configuration transfer.
            if (keypad->tipo == AccessInterfaceType) {
                keypad->lsenhakeys.Clear();
                getXmlKeypadSenhas(keypad->lsenhakeys, keypad, db,
                                   rio->get_tabela_iat_senhas(keypad->id));
            }
        }
        central->lkeypads.Clear();
        for (Tkeypad *keypad : keypads)
            central->lkeypads.Add(keypad);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}
