// fuzz-links: irconv Qt6::Core
// Feeds arbitrary learning payloads to the IR signal converter: it must never write more
// than its documented maximum, and a successful result must start with a plain code header.
#include "irconv/uniIR.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Learning reports are at most two datagrams; larger inputs only slow the fuzzer down.
    if (size > 4096)
        return 0;
    std::vector<unsigned char> signal(data, data + size);
    std::vector<unsigned short> out(irconv::kMaxOutputWords + 1, 0xA5A5);
    int length = static_cast<int>(size);
    const int result = uniIR(signal.data(), out.data(), &length);
    if (out[irconv::kMaxOutputWords] != 0xA5A5 || length < 0 ||
        length > static_cast<int>(irconv::kMaxOutputWords))
        std::abort();
    if (result == 0) {
        // Without a repeated part an even number of durations fills the pair count exactly.
        const bool plainEven = out[3] == 0 && (size / 2) % 2 == 0;
        if (length < 4 || out[0] != 0x0000 || out[1] != 0x006D ||
            (plainEven && length != 4 + 2 * out[2]))
            std::abort();
    } else if (result != -2 || length != 0) {
        std::abort();
    }
    return 0;
}
