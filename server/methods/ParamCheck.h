#pragma once
// Checks a request body against a method's declared inputs. The body must be
// a JSON object whose "params" array holds exactly the input parameters in
// declared order:
//   Integer       a JSON number without fraction inside the 32-bit range
//   Double        a JSON number
//   text          a string of at most kMaxTextLength characters
//   Boolean       true or false
//   login record  a complete baglantiu.TSonucBilgisi object whose texts have at
//                 most kMaxRecordTextLength characters. null is refused:
//                 every method that takes one needs the account it names.
#include "Args.h"
#include "catalogue/Catalogue.h"
#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonValue>

namespace nervalo {

inline constexpr int kMaxTextLength = 4000;
// The longest text field of a login record (names, codes, addresses).
inline constexpr int kMaxRecordTextLength = 400;

// The params array of `body` (throws MethodError MalformedRequest when the
// body is not a JSON object with a "params" array).
QJsonArray ParseParams(QByteArrayView body);

// The typed arguments, or MethodError InvalidParams naming the parameter,
// e.g. "parameter 2 (stokno) must be an Integer".
Args CheckParams(const MethodSpec& method, const QJsonArray& params);

} // namespace nervalo
