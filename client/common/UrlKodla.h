#pragma once
#include <QString>

namespace nervalo {

// Percent-encodes a whole web address: scheme and host stay as they are, the
// path and the query are encoded (UTF-8; blanks become %20). Separators of
// the path ("/") and of the query ("&", "=") are kept, so an address that is
// already plain ASCII without blanks comes back unchanged.
QString UrlKodla(const QString& address);

} // namespace nervalo
