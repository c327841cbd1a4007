#pragma once
// The compact binary encoding of a table, for lines where every byte counts.
// The column model is that of the plain binary encoding (TableCodec.h); the
// values are packed:
//   "NVT2", then varints (LEB128): column count, row count, and per column
//   its type (one byte), name length and name. Per column then: one byte,
//   1 when a null bitmap (64-bit little-endian words) follows; one byte for
//   how the values are packed, and the values:
//   ints     0: zig-zag varint per row; 1: zig-zag varint of the difference
//            to the row before (sequence numbers, sorted keys)
//   doubles  k in 0…4: zig-zag varint of value × 10^k when every value is
//            exactly that (prices, quantities, day counts); 255: 8 raw bytes
//   bools    one bit per row
//   texts    0: varint length and bytes per row; 1: a dictionary (varint
//            count, then length and bytes per entry) and a varint index per
//            row, chosen when texts repeat
// Null cells carry a value too (zero, empty), ignored by the reader.
// DecodeTableBinary (TableCodec.h) reads this encoding as well as the plain.
#include "Table.h"
#include <QByteArrayView>

namespace nervalo {

inline constexpr const char* kCompactTableContentType = "application/x-nervalo-table-compact";
inline constexpr char kCompactTableMagic[4] = {'N', 'V', 'T', '2'};

QByteArray EncodeTableCompact(const Table& table);
// Throws WireError (TableCodec.h) for data that is no compact table.
Table DecodeTableCompact(QByteArrayView data);

} // namespace nervalo
