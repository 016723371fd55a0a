#include "irconv/IrConverter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace irconv {
namespace {

// Carrier periods of 38 kHz per 8 µs tick.
constexpr double kTicksToPeriods = 0.3043;
constexpr std::size_t kMaxClusters = 128;
constexpr int kWordLimit = 65534;
constexpr std::uint16_t kCappedMark = 0xFEFE;
constexpr std::size_t kMaxPlainDurations = 750;
constexpr std::size_t kMaxRepeatedWords = 248;

using Tolerance = double (*)(long v);

// Relative tolerance used to group durations into clusters.
double clusterTolerance(long v)
{
    if (v >= 6 && v <= 19)
        return 0.10;
    if (v >= 20 && v <= 49)
        return 0.05;
    if (v >= 50 && v <= 149)
        return 0.03;
    if (v >= 150 && v <= 1999)
        return 0.02;
    return 0.0;
}

// Tighter tolerance deciding whether a mark is output as its cluster's value.
double markTolerance(long v)
{
    if (v >= 6 && v <= 19)
        return 0.10;
    if (v >= 20 && v <= 49)
        return 0.04;
    if (v >= 50 && v <= 149)
        return 0.02;
    if (v >= 150 && v <= 1499)
        return 0.01;
    return 0.0;
}

// Spaces also accept long durations (frame gaps) within 1 %.
double spaceTolerance(long v)
{
    if (v >= 1500 && v <= 4999)
        return 0.01;
    return markTolerance(v);
}

long truncate(double x)
{
    return static_cast<long>(x);
}

long roundWord(double periods)
{
    return truncate(periods + 0.5);
}

bool withinCluster(double c, long v, Tolerance tolerance)
{
    const double t = tolerance(v);
    return truncate(c - 0.5 - c * t) <= v && v <= truncate(c + 0.5 + c * t);
}

// Clusters of the durations at first, first + 2, ...: a duration that fits no cluster yet
// starts one when more than two durations from there on lie within its tolerance.
std::vector<double> findClusters(const std::vector<long> &w, std::size_t first)
{
    std::vector<double> clusters;
    for (std::size_t i = first; i < w.size(); i += 2) {
        const long v = w[i];
        const bool known = std::any_of(clusters.begin(), clusters.end(), [&](double c) {
            return withinCluster(c, v, clusterTolerance);
        });
        if (known || clusters.size() >= kMaxClusters)
            continue;
        const double t = clusterTolerance(v);
        double sum = 0;
        int count = 0;
        for (std::size_t j = i; j < w.size(); j += 2) {
            const long d = truncate(static_cast<double>(w[j]) * t + 0.5);
            if (w[j] - d <= v && v <= w[j] + d) {
                sum += static_cast<double>(w[j]);
                ++count;
            }
        }
        if (count > 2)
            clusters.push_back(sum / count);
    }
    return clusters;
}

struct Pair
{
    double mark;
    double space;
};

// The (mark, space) cluster pair whose sum is closest to total, within 5 %.
bool closestPair(const std::vector<double> &marks, const std::vector<double> &spaces, long total,
                 Pair &best)
{
    double bestError = 0.05;
    bool found = false;
    for (double m : marks) {
        for (double s : spaces) {
            if (m + s <= 0)
                continue;
            const double e = std::fabs(1.0 - static_cast<double>(total) / (m + s));
            if (e < bestError) {
                bestError = e;
                best = {m, s};
                found = true;
            }
        }
    }
    return found;
}

bool inRange(long v, long low, long high)
{
    return v >= low && v <= high;
}

// Recognises a standard NEC frame (leader, 32 bits with the command's complement, stop
// mark, gap, then repeat codes or a 4.5 ms burst) and writes its canonical code.
bool necCode(const std::vector<long> &o, std::vector<std::uint16_t> &words)
{
    const std::size_t n = o.size();
    // Leader, 32 bits, stop mark, gap and the start of what follows.
    if (n <= 68)
        return false;
    if (!inRange(o[0], 333, 353) || !inRange(o[1], 160, 184) || !inRange(o[0] + o[1], 508, 523))
        return false;
    std::uint32_t bits = 0;
    for (std::size_t b = 0; b < 32; ++b) {
        if (!inRange(o[2 + 2 * b], 19, 23))
            return false;
        const long space = o[3 + 2 * b];
        if (inRange(space, 63, 65))
            bits |= 1u << b;
        else if (!inRange(space, 20, 22))
            return false;
    }
    if (!inRange(o[67], 333, 38477))
        return false;
    auto near = [](long v, long reference) {
        return inRange(v, truncate(0.85 * static_cast<double>(reference) - 0.5),
                       truncate(1.15 * static_cast<double>(reference) - 0.5));
    };
    bool repeatCodes;
    if (inRange(o[68], 161, 183))
        repeatCodes = false;
    else if (n > 76 && near(o[68], o[72]) && near(o[72], o[76]))
        repeatCodes = true;
    else
        return false;
    const std::uint32_t command = (bits >> 16) & 0xFF;
    const std::uint32_t inverse = (bits >> 24) & 0xFF;
    if (command != (~inverse & 0xFF))
        return false;

    words = {0x0000, 0x006D};
    if (repeatCodes)
        words.insert(words.end(), {0x0022, 0x0002});
    else
        words.insert(words.end(), {0x0000, 0x0022});
    words.insert(words.end(), {0x0157, 0x00AC});
    for (int b = 0; b < 32; ++b)
        words.insert(words.end(),
                     {0x0015, static_cast<std::uint16_t>((bits >> b) & 1 ? 0x41 : 0x16)});
    words.insert(words.end(), {0x0015, 0x0689});
    if (repeatCodes)
        words.insert(words.end(), {0x0157, 0x0056, 0x0015, 0x0E94});
    return true;
}

bool sameWords(const std::vector<long> &o, std::size_t a, std::size_t b, std::size_t count)
{
    return std::equal(o.begin() + static_cast<std::ptrdiff_t>(a),
                      o.begin() + static_cast<std::ptrdiff_t>(a + count),
                      o.begin() + static_cast<std::ptrdiff_t>(b));
}

// Whether the frame that starts after the gap at j runs on to the end of the signal: the
// words before the gap at j + length match the words that end at the last mark.
bool endsWithFrame(const std::vector<long> &o, std::size_t j, std::size_t length)
{
    const std::size_t n = o.size();
    const long lastMark = o[n - 2];
    for (std::size_t k = length; k >= 1; --k) {
        if (o[j + k] != lastMark)
            continue;
        if (k >= 2) {
            if (k > n - 1)
                return false;
            for (std::size_t t = 0; t < k; ++t) {
                if (o[j + k - t] != o[n - 2 - t])
                    return false;
            }
            return true;
        }
        return length + 2 <= n && sameWords(o, j + 1, n - 2 - length, length);
    }
    return false;
}

// Looks, from the end backwards, for a frame that repeats up to the end of the signal:
// two gap-to-gap spans of the same length with equal words, the last of which continues
// to the signal's end. Answers the repeated frame (ending with its gap) or nothing.
std::vector<long> repeatedFrame(const std::vector<long> &o, long gap)
{
    const std::size_t n = o.size();
    if (n < 2)
        return {};
    bool recorded = false;
    std::size_t recordedLength = 0;
    for (std::size_t i = n - 1; i >= 1; --i) {
        if (i % 2 == 0 || o[i] != gap)
            continue;
        std::size_t j = i - 1;
        while (j >= 1 && o[j] != gap)
            --j;
        if (j < 1)
            continue;
        const std::size_t length = i - j;
        if (length < 4)
            continue;
        if (!recorded) {
            recorded = true;
            recordedLength = length;
            continue;
        }
        // The frame after i must lie wholly inside the signal to be compared and copied.
        if (i + length >= n || !sameWords(o, i, j, length))
            continue;
        if (length != recordedLength) {
            recorded = false;
            continue;
        }
        if (endsWithFrame(o, j, length))
            return {o.begin() + static_cast<std::ptrdiff_t>(i + 1),
                    o.begin() + static_cast<std::ptrdiff_t>(i + 1 + length)};
        recorded = false;
    }
    return {};
}

void appendWords(std::vector<std::uint16_t> &words, std::vector<long>::const_iterator begin,
                 std::vector<long>::const_iterator end)
{
    for (auto it = begin; it != end; ++it)
        words.push_back(static_cast<std::uint16_t>(*it));
}

} // namespace

int generateUnicode(const std::vector<std::uint16_t> &durations, std::vector<std::uint16_t> &words)
{
    words.clear();
    std::vector<long> w(durations.begin(), durations.end());
    const std::size_t n = w.size();

    const std::vector<double> marks = findClusters(w, 0);
    const std::vector<double> spaces = findClusters(w, 1);
    auto firstFit = [](const std::vector<double> &clusters, long v, Tolerance tolerance,
                       double &value) {
        const auto it = std::find_if(clusters.begin(), clusters.end(),
                                     [&](double c) { return withinCluster(c, v, tolerance); });
        if (it == clusters.end())
            return false;
        value = *it;
        return true;
    };

    // Marks: their cluster's value, else the cluster pair that matches the mark and the
    // space after it together (which then also fixes that space), else the raw value.
    std::vector<long> o(n, 0);
    for (std::size_t i = 0; i < n; i += 2) {
        const long v = w[i];
        double periods;
        double cluster;
        Pair pair;
        if (firstFit(marks, v, markTolerance, cluster))
            periods = cluster * kTicksToPeriods;
        else if (i + 2 >= n)
            periods = static_cast<double>(v) * kTicksToPeriods;
        else if (closestPair(marks, spaces, v + w[i + 1], pair)) {
            periods = pair.mark * kTicksToPeriods;
            w[i + 1] = truncate(pair.space);
        } else
            periods = static_cast<double>(v) * kTicksToPeriods;
        const long word = roundWord(periods);
        o[i] = word > kWordLimit ? kCappedMark : word;
    }

    // Spaces the same way, the pair being the space and the mark after it.
    for (std::size_t i = 1; i < n; i += 2) {
        const long v = w[i];
        double periods;
        double cluster;
        Pair pair;
        if (firstFit(spaces, v, spaceTolerance, cluster))
            periods = cluster * kTicksToPeriods;
        else if (i + 1 >= n)
            periods = static_cast<double>(v) * kTicksToPeriods;
        else if (closestPair(marks, spaces, v + w[i + 1], pair)) {
            periods = pair.space * kTicksToPeriods;
            o[i + 1] = roundWord(pair.mark * kTicksToPeriods);
        } else
            periods = static_cast<double>(v) * kTicksToPeriods;
        const long word = roundWord(periods);
        if (word > kWordLimit)
            return TooLong;
        o[i] = word;
    }

    if (necCode(o, words))
        return Ok;

    // The frame gap: the longest space cluster, when it clearly stands out.
    std::vector<double> sorted = spaces;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    std::vector<long> frame;
    if (sorted.size() > 2 && sorted.front() > 10 * sorted.back())
        frame = repeatedFrame(o, roundWord(sorted.front() * kTicksToPeriods));

    if (frame.empty()) {
        if (n > kMaxPlainDurations)
            return TooLong;
        words = {0x0000, 0x006D, static_cast<std::uint16_t>(n / 2), 0x0000};
        if (n > 0) {
            appendWords(words, o.begin(), o.end() - 1);
            words.push_back(0x01FF);
        }
        return Ok;
    }

    const std::size_t length = frame.size();
    std::size_t p = 0;
    while (!std::equal(frame.begin(), frame.end(), o.begin() + static_cast<std::ptrdiff_t>(p)))
        ++p;
    if (p + length > kMaxRepeatedWords)
        return TooLong;
    words = {0x0000, 0x006D, static_cast<std::uint16_t>(p / 2),
             static_cast<std::uint16_t>(length / 2)};
    appendWords(words, o.begin(), o.begin() + static_cast<std::ptrdiff_t>(p));
    appendWords(words, frame.begin(), frame.end());
    return Ok;
}

} // namespace irconv
