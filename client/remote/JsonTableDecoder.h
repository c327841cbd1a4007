#pragma once
// Reads the JSON form of a table straight into typed columns with simdjson's
// on-demand parser: no intermediate tree, one reservation from "rowCount".
#include "codec/Table.h"
#include <QByteArray>

namespace nervalo {

// `body` is a call answer {"result":<table>,"out":{…}}. Throws WireError
// (from codec/TableCodec.h) when it is not JSON or the table is malformed:
// unknown column type, a row of the wrong width, a value of the wrong type.
Table DecodeResultTable(const QByteArray& body);

} // namespace nervalo
