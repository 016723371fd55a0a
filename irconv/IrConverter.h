#pragma once

#include <cstdint>
#include <vector>

#define IRCONV_EXPORT __attribute__((visibility("default")))

namespace irconv {

// Results of a conversion.
enum Result : int {
    Ok = 0,
    NoMemory = -1,
    TooLong = -2, // a space beyond the word range, or more words than a code may hold
};

// The most words a conversion writes: a code without repeated frame of 750 durations plus
// its 4 header words.
inline constexpr std::size_t kMaxOutputWords = 754;

// Converts raw IR timings (durations in 8 µs ticks, alternately mark and space, starting
// with a mark) into the words of a plain IR code with the 38 kHz carrier: header 0000 006D,
// the pair counts, then the bursts in carrier periods. Jittered durations are snapped to
// the clusters they belong to, a standard NEC frame is rewritten in its canonical form, and
// a frame that repeats up to the end of the signal becomes the code's repeated part.
// words receives the code on success and is left empty otherwise.
IRCONV_EXPORT int generateUnicode(const std::vector<std::uint16_t> &durations,
                                  std::vector<std::uint16_t> &words);

} // namespace irconv
