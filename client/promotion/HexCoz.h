#pragma once
// Pictures travel inside records as hexadecimal text: two digits per byte,
// the most significant first.
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace nervalo {

// A text that is not hexadecimal.
class EConvertError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes `text` pair by pair; a last single digit is read as one byte of
// its own ("ABC" → AB 0C). Throws EConvertError at the first pair holding a
// character that is not a hexadecimal digit; `decoded` (when given) then
// holds the bytes before it.
QByteArray HexCoz(const QString& text, QByteArray* decoded = nullptr);

} // namespace nervalo
