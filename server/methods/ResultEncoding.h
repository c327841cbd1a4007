#pragma once
// The HTTP form of results and errors:
//   value  → 200 application/json {"result":<value>,"out":{}}
//   table  → {"result":<table JSON>,"out":{}}, or the binary table encoding
//            (application/x-nervalo-table) when the caller asked for it
//   stream → application/octet-stream with the raw bytes, and the size in
//            the header X-Out-<out parameter name>
//   error  → {"error":{"class":…,"message":…}}
#include "Dispatcher.h"
#include "catalogue/Catalogue.h"

namespace nervalo {

// Throws std::logic_error when the result does not fit the method's result kind.
Reply EncodeResult(const MethodSpec& method, const MethodResult& result, bool binaryTables);

Reply ErrorReply(int status, const QString& errorClass, const QString& message);

} // namespace nervalo
