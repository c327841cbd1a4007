/*
 * Decodes hexadecimal text into bytes two UTF-16 characters at a time. Digit maps each character
 * to a value from 0 to 15, or to -1 when it is not a digit.
 */
#include "HexCoz.h"

namespace nervalo {

namespace {
int Digit(char16_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

QByteArray HexCoz(const QString& text, QByteArray* decoded) {
    QByteArray out;
    // Example: 5 characters reserve 3 bytes.
    out.reserve((text.size() + 1) / 2);
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype p = 0; p < n; p += 2) {
        const int hi = Digit(s[p]);
        // A trailing lone digit gets lo 0 only to pass the check. The append then stores hi alone,
        // so "ABC" ends with byte 0x0C and not 0xC0.
        const int lo = p + 1 < n ? Digit(s[p + 1]) : 0;
        if (hi < 0 || lo < 0) {
            if (decoded)
                *decoded = out;
            throw EConvertError(
                QStringLiteral("'%1' is not a valid hexadecimal value").arg(text.mid(p, 2)).toStdString());
        }
        out.append(char(p + 1 < n ? hi * 16 + lo : hi));
    }
    if (decoded)
        *decoded = out;
    return out;
}

} // namespace nervalo
