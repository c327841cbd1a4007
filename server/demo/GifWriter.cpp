/*
 * Encodes frames as a GIF with a fixed 256-colour palette. Index maps each pixel to a grey step or
 * cube colour, Lzw compresses a frame's index bytes, and CodeWriter packs the codes into
 * length-prefixed sub-blocks. EncodeGif writes the header and palette once, adds a looping
 * extension when there are several frames, then writes a control block, a descriptor and the
 * compressed data for each frame. Every frame takes the first frame's size.
 */
#include "GifWriter.h"
#include <unordered_map>

namespace nervalo {

namespace {
// Index 0…215: the colour cube; 216…255: grey steps.
QList<QRgb> Palette() {
    QList<QRgb> p;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p << qRgb(r * 51, g * 51, b * 51);
    for (int i = 0; i < 40; ++i)
        p << qRgb(i * 255 / 39, i * 255 / 39, i * 255 / 39);
    return p;
}

quint8 Index(QRgb c) {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    // Near-greys, whose channels differ by less than 12, map to one of 40 grey steps: (128, 130,
    // 126) has mean 128, 128·39/255 is 19, and the index is 235. Other colours round each channel
    // to six levels: (200, 30, 90) becomes 4·36 + 1·6 + 2, which is 152.
    if (std::abs(r - g) < 12 && std::abs(g - b) < 12)
        return static_cast<quint8>(216 + (r + g + b) / 3 * 39 / 255);
    const auto step = [](int v) { return (v + 25) / 51; };
    return static_cast<quint8>(step(r) * 36 + step(g) * 6 + step(b));
}

// Variable-length codes, least significant bit first, in sub-blocks of up to
// 255 bytes.
class CodeWriter final {
public:
    // New bits go above the pending ones, and whole bytes are flushed low byte first. code must
    // fit in bits, and bits should stay small enough that the 32-bit buffer does not overflow.
    void write(int code, int bits) {
        buffer_ |= static_cast<quint32>(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            bytes_.append(static_cast<char>(buffer_ & 0xff));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    // A final partial byte is padded with zero bits. Each sub-block is prefixed by its length, and
    // a zero-length block ends the data.
    QByteArray blocks() {
        if (count_ > 0)
            bytes_.append(static_cast<char>(buffer_ & 0xff));
        QByteArray out;
        for (qsizetype i = 0; i < bytes_.size(); i += 255) {
            const QByteArray part = bytes_.mid(i, 255);
            out.append(static_cast<char>(part.size()));
            out.append(part);
        }
        out.append('\0');
        return out;
    }

private:
    QByteArray bytes_;
    quint32 buffer_ = 0;
    int count_ = 0;
};

// The key packs the current prefix code with the next byte. New codes start at 258, the code width
// grows when the next code needs another bit, and reaching 4095 emits a clear and restarts. pixels
// must not be empty.
QByteArray Lzw(const QByteArray& pixels) {
    constexpr int kClear = 256, kEnd = 257;
    CodeWriter w;
    int codeSize = 9;
    int maxCode = kEnd;
    std::unordered_map<quint32, int> dictionary;
    w.write(kClear, codeSize);
    int current = static_cast<quint8>(pixels.at(0));
    for (qsizetype i = 1; i < pixels.size(); ++i) {
        const int next = static_cast<quint8>(pixels.at(i));
        const quint32 key = static_cast<quint32>(current) << 8 | static_cast<quint32>(next);
        if (const auto found = dictionary.find(key); found != dictionary.end()) {
            current = found->second;
            continue;
        }
        w.write(current, codeSize);
        dictionary.emplace(key, ++maxCode);
        if (maxCode >= (1 << codeSize))
            ++codeSize;
        if (maxCode == 4095) {
            w.write(kClear, codeSize);
            dictionary.clear();
            codeSize = 9;
            maxCode = kEnd;
        }
        current = next;
    }
    w.write(current, codeSize);
    w.write(kClear, codeSize);
    w.write(kEnd, 9);
    return w.blocks();
}

// Writes a 16-bit value, low byte first.
void Word(QByteArray& out, int v) {
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8 & 0xff));
}
} // namespace

QByteArray EncodeGif(const QList<QImage>& frames, int delayCs) {
    if (frames.isEmpty())
        return {};
    const int width = frames.first().width();
    const int height = frames.first().height();
    QByteArray out("GIF89a");
    Word(out, width);
    Word(out, height);
    out.append(static_cast<char>(0xf7)); // global colour table of 256 entries
    out.append('\0');                    // background colour
    out.append('\0');                    // pixel aspect ratio
    for (const QRgb c : Palette()) {
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    if (frames.size() > 1) {
        out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16);
        Word(out, 0); // loop for ever
        out.append('\0');
    }
    for (const QImage& frame : frames) {
        out.append("\x21\xf9\x04\x04", 4); // graphic control: keep the frame
        Word(out, delayCs);
        out.append("\0\0", 2);
        out.append('\x2c');
        Word(out, 0);
        Word(out, 0);
        Word(out, width);
        Word(out, height);
        out.append('\0');
        // Every frame is converted and scaled to the first frame's size, because the descriptor
        // above uses that width and height.
        const QImage rgb = frame.convertToFormat(QImage::Format_RGB32).scaled(width, height);
        QByteArray pixels;
        pixels.reserve(width * height);
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < width; ++x)
                pixels.append(static_cast<char>(Index(line[x])));
        }
        out.append('\x08'); // LZW minimum code size
        out.append(Lzw(pixels));
    }
    out.append('\x3b');
    return out;
}

} // namespace nervalo
