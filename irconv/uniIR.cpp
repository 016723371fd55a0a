/*
 * Adapts the C entry point to irconv::generateUnicode: it checks the pointers and the length,
 * builds little-endian 16-bit durations from the bytes, converts them, then copies the words to
 * out and puts their count in length.
 */
#include "irconv/uniIR.h"

#include <algorithm>
#include <new>

int uniIR(const unsigned char *signal, unsigned short *out, int *length)
{
    if (!length)
        return irconv::NoMemory;
    if (!out || *length < 0 || (!signal && *length > 0)) {
        *length = 0;
        return irconv::NoMemory;
    }
    try {
        // Integer division drops a trailing odd byte; a length of 5 gives two durations from bytes
        // 0 to 3.
        std::vector<std::uint16_t> durations(static_cast<std::size_t>(*length) / 2);
        for (std::size_t i = 0; i < durations.size(); ++i)
            durations[i] = static_cast<std::uint16_t>(signal[2 * i] | (signal[2 * i + 1] << 8));
        std::vector<std::uint16_t> words;
        const int result = irconv::generateUnicode(durations, words);
        // On a failed conversion words is empty, so length becomes 0 while the result code still
        // says why.
        std::copy(words.begin(), words.end(), out);
        *length = static_cast<int>(words.size());
        return result;
    } catch (const std::bad_alloc &) {
        *length = 0;
        return irconv::NoMemory;
    }
}
