/*
 * Encodes frames into a GIF89a stream by hand. The stream holds a header with one global
 * 256-colour table and a looping application extension. Then each frame adds a graphic control
 * extension, an image descriptor and LZW image data, and a trailer byte ends the stream. The
 * palette is built once from all frames by counting colours reduced to 6 bits per channel and
 * keeping the most frequent ones. Each pixel is then mapped to its nearest palette entry by
 * squared RGB distance, with the results cached per colour across frames. LzwWriter turns each
 * frame's indices into LZW data with code size 8.
 */
#include "tools/gifmaker/GifWriter.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// GIF stores 16-bit values little-endian, so 300 becomes the bytes 0x2C, 0x01; bits above the
// sixteenth are dropped.
void putWord(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Colours counted at 6 bits per channel, so that near-identical shades share a slot.
quint32 reduced(QRgb c)
{
    return (quint32(qRed(c) >> 2) << 12) | (quint32(qGreen(c) >> 2) << 6) | quint32(qBlue(c) >> 2);
}

QRgb expanded(quint32 key)
{
    // Scales a 6-bit channel back to 8 bits by repeating its top bits: 63 gives 255, and 32 gives
    // 128|2 = 130.
    auto channel = [](quint32 v) { return int((v << 2) | (v >> 4)); };
    return qRgb(channel((key >> 12) & 63), channel((key >> 6) & 63), channel(key & 63));
}

std::vector<QRgb> buildPalette(const QList<QImage> &frames)
{
    QHash<quint32, qint64> counts;
    for (const QImage &frame : frames) {
        for (int y = 0; y < frame.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x)
                ++counts[reduced(line[x])];
        }
    }
    std::vector<std::pair<qint64, quint32>> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.emplace_back(it.value(), it.key());
    // Sorted by count, largest first. Equal counts fall back to the larger key, so the order does
    // not depend on hash iteration.
    std::sort(byCount.begin(), byCount.end(), std::greater<>());
    std::vector<QRgb> palette;
    for (const auto &entry : byCount) {
        if (palette.size() == 256)
            break;
        palette.push_back(expanded(entry.second));
    }
    // With fewer than 256 distinct colours the table is padded with black, because the header
    // always declares 256 entries.
    palette.resize(256, qRgb(0, 0, 0));
    return palette;
}

// Linear search over every entry. On a tie the lowest index wins, because only a strictly smaller
// distance replaces best.
int nearest(const std::vector<QRgb> &palette, QRgb c)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < int(palette.size()); ++i) {
        const int dr = qRed(palette[i]) - qRed(c);
        const int dg = qGreen(palette[i]) - qGreen(c);
        const int db = qBlue(palette[i]) - qBlue(c);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Variable-length LZW of 8-bit indices, packed least significant bit first into
// sub-blocks of at most 255 bytes.
class LzwWriter
{
public:
    explicit LzwWriter(QByteArray &out) : m_out(out) {}

    void encode(const std::vector<quint8> &indices)
    {
        // Each call starts with a fresh table and a clear code, so every frame's data decodes on
        // its own.
        reset();
        emitCode(kClear);
        int prefix = -1;
        for (const quint8 index : indices) {
            if (prefix < 0) {
                prefix = index;
                continue;
            }
            // The string matched so far is named by its code (prefix) plus the next index. A code
            // of at most 12 bits and a byte fit together in one key.
            const quint32 key = (quint32(prefix) << 8) | index;
            const auto found = m_table.constFind(key);
            if (found != m_table.cend()) {
                prefix = found.value();
                continue;
            }
            emitCode(prefix);
            // New codes are added while m_next is below 4095. Once m_next reaches 4095, a clear
            // code is sent at the current width, and the table restarts at code 258 with 9 bits.
            if (m_next < 4095) {
                m_table.insert(key, m_next++);
                // Example: at 9 bits, inserting code 512 makes m_next 513, and the width becomes
                // 10. This matches the point at which a decoder, one entry behind, widens its
                // reads.
                if (m_next > (1 << m_bits) && m_bits < 12)
                    ++m_bits;
            } else {
                emitCode(kClear);
                reset();
            }
            prefix = index;
        }
        if (prefix >= 0)
            emitCode(prefix);
        emitCode(kEnd);
        // Bits left over after the end code are written as one last byte, with zero bits filling
        // the rest of it.
        if (m_bitCount > 0)
            pushByte(quint8(m_bitBuffer & 0xFF));
        flushBlock();
        // A zero-length sub-block ends the frame's image data.
        m_out.append(char(0));
    }

private:
    static constexpr int kClear = 256;
    static constexpr int kEnd = 257;

    void reset()
    {
        m_table.clear();
        m_next = 258;
        m_bits = 9;
    }

    void emitCode(int code)
    {
        // Codes are packed least significant bit first: a code's low bits fill the free high bits
        // of the partly filled byte.
        m_bitBuffer |= quint32(code) << m_bitCount;
        m_bitCount += m_bits;
        while (m_bitCount >= 8) {
            pushByte(quint8(m_bitBuffer & 0xFF));
            m_bitBuffer >>= 8;
            m_bitCount -= 8;
        }
    }

    void pushByte(quint8 byte)
    {
        m_block.append(char(byte));
        // A sub-block holds at most 255 bytes because its length prefix is a single byte.
        if (m_block.size() == 255)
            flushBlock();
    }

    void flushBlock()
    {
        if (m_block.isEmpty())
            return;
        m_out.append(char(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }

    QByteArray &m_out;
    QByteArray m_block;
    QHash<quint32, int> m_table;
    int m_next = 258;
    int m_bits = 9;
    quint32 m_bitBuffer = 0;
    int m_bitCount = 0;
};

} // namespace

QByteArray encodeAnimatedGif(const QList<QImage> &input, int delayCentiseconds)
{
    if (input.isEmpty())
        return {};
    QList<QImage> frames;
    for (const QImage &frame : input)
        frames.append(frame.convertToFormat(QImage::Format_RGB32));
    // The first frame sets the canvas size; frames of another size are scaled to it below.
    const int w = frames.first().width();
    const int h = frames.first().height();
    const std::vector<QRgb> palette = buildPalette(frames);

    QByteArray out("GIF89a");
    putWord(out, w);
    putWord(out, h);
    out.append(char(0xF7)); // global table of 256 colours
    // Background colour index 0 and no pixel aspect ratio.
    out.append(char(0));
    out.append(char(0));
    for (const QRgb c : palette) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Application extension that makes viewers repeat the animation, with loop count 0.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);

    // Shared by all frames, so each distinct colour is searched in the palette only once, however
    // often it appears.
    QHash<QRgb, int> lookup;
    for (const QImage &frame : frames) {
        out.append("\x21\xF9\x04", 3);
        out.append(char(0x04)); // keep the frame, no transparency
        // The delay is given in hundredths of a second and is the same for every frame.
        putWord(out, delayCentiseconds);
        out.append(char(0));
        out.append(char(0));

        out.append(char(0x2C));
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, w);
        putWord(out, h);
        // Image descriptor: placed at 0,0 and covering the whole canvas, with no local colour
        // table and no interlacing.
        out.append(char(0));

        std::vector<quint8> indices;
        indices.reserve(size_t(w) * size_t(h));
        const QImage scaled = frame.size() == QSize(w, h) ? frame : frame.scaled(w, h);
        for (int y = 0; y < h; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(scaled.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                // Alpha is forced to opaque so that each colour is cached under one key whatever
                // its alpha byte holds.
                const QRgb c = line[x] | 0xFF000000u;
                auto found = lookup.constFind(c);
                if (found == lookup.cend())
                    found = lookup.insert(c, nearest(palette, c));
                indices.push_back(quint8(found.value()));
            }
        }
        // Minimum code size 8, matching the 8-bit indices and the clear code 256.
        out.append(char(8));
        LzwWriter(out).encode(indices);
    }
    out.append(char(0x3B));
    return out;
}
