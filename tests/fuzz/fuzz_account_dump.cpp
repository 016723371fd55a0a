// fuzz-links: kivo_lan nlohmann_json::nlohmann_json
// Feeds arbitrary bytes as the account dump that "kivoctl config send --from FILE" reads:
// the reader either builds an account or refuses the file with CommandError, and every
// table a configuration transfer writes can be encoded from an account it built. kivoctl
// is a program, not a library, so its reader's source is compiled in here.
#include "lan/transfer/TransferEncoding.h"
#include "model/EstruturaDeDados.h"
#include "tools/kivoctl/Command.h"
#include "tools/kivoctl/TransferAccountJson.h"

#include "tools/kivoctl/TransferAccountJson.cpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto dump = nlohmann::json::parse(data, data + size, nullptr, false);
    if (dump.is_discarded())
        return 0;
    std::unique_ptr<TBancoDados> db;
    try {
        db = transferAccountFromJson(dump);
    } catch (const CommandError &) {
        return 0;
    }
    using namespace TransferEncoding;
    for (TCentral *central : db->lcentrais) {
        send_output(*central, 16);
        send_monitoramento(*central);
        send_ecogrid(*central);
        send_interface_acesso(*central);
        send_task_cenas(*central);
        send_input(*central);
        send_input_cenas(*central);
        send_cenas(*central);
        send_tipo_carga(*central);
    }
    return 0;
}
