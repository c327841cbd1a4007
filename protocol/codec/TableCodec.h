#pragma once
// The two wire encodings of a table. Both carry the same column model:
//  JSON:   {"columns":[{"name":"STOKNO","type":"int"},…],"rowCount":N,"rows":[[…],…]}
//          (dates as Double day counts, blobs as base64, null for a null cell)
//  binary: "NVT1", column count, row count, column names and types, then
//          each column's null bitmap and values as flat little-endian arrays.
// The JSON side is decoded by the client's own fast reader; the binary side
// is decoded here, in either form: this one or the compact one
// (CompactTable.h), told apart by their first bytes.
#include "Table.h"
#include <QByteArrayView>
#include <stdexcept>

namespace nervalo {

// Raised for an encoded table that cannot be read; the message says why.
class WireError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kBinaryTableContentType = "application/x-nervalo-table";

void AppendTableJson(QByteArray& out, const Table& table);
QByteArray EncodeTableBinary(const Table& table);
Table DecodeTableBinary(QByteArrayView data);

} // namespace nervalo
