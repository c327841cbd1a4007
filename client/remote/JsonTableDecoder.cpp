/*
 * Decodes a call answer's JSON table in one forward pass over the bytes. DecodeResultTable finds
 * the top-level "result" object, and ReadTable walks its fields in the order they arrive:
 * "columns" adds typed columns, "rowCount" reserves room, and "rows" appends cells column by
 * column. Because the on-demand reader cannot go back, "columns" must come before "rows". Every
 * failure, whether a shape check here or a simdjson error, leaves through Bad as a WireError.
 */
#include "JsonTableDecoder.h"
#include "codec/TableCodec.h"
#include <limits>
#include <simdjson.h>

namespace nervalo {

namespace {
using namespace simdjson;

// Gives every failure the same "malformed table: " prefix, so all table faults reach callers as
// one exception type.
[[noreturn]] void Bad(const std::string& why) {
    throw WireError("malformed table: " + why);
}

void ReadColumns(Table& table, ondemand::array columns) {
    for (ondemand::object column : columns) {
        std::string_view name, typeName;
        // Keys other than "name" and "type" are skipped. A missing "type" leaves typeName empty,
        // and ParseColumnType judges it like any other text.
        for (ondemand::field f : column) {
            const std::string_view key = f.unescaped_key();
            if (key == "name")
                name = f.value().get_string();
            else if (key == "type")
                typeName = f.value().get_string();
        }
        ColumnType type;
        if (!ParseColumnType(typeName, type))
            Bad("unknown column type \"" + std::string(typeName) + "\"");
        table.addColumn(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), type);
    }
}

// A JSON null becomes a null cell whatever the storage. Otherwise the getters throw simdjson_error
// on a value of the wrong JSON type, and DecodeResultTable rewraps that.
void ReadCell(Column& col, ondemand::value cell) {
    if (cell.is_null()) {
        col.appendNull();
        return;
    }
    switch (col.storage()) {
    case Storage::Int32: {
        // Read at 64 bits so the range check can see overflow: 3000000000 fits an int64 but fails
        // the int32 test instead of wrapping.
        const std::int64_t v = cell.get_int64();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            Bad("integer out of range in " + col.name().toStdString());
        col.appendInt(static_cast<std::int32_t>(v));
        break;
    }
    case Storage::Float64:
        col.appendDouble(cell.get_double());
        break;
    case Storage::Byte:
        col.appendBool(cell.get_bool());
        break;
    case Storage::Bytes: {
        const std::string_view s = cell.get_string();
        // Blob cells travel as base64 text and are stored decoded; every other byte column keeps
        // the JSON string's bytes as they are.
        if (col.type() == ColumnType::Blob) {
            const QByteArray raw =
                QByteArray::fromBase64(QByteArray::fromRawData(s.data(), static_cast<qsizetype>(s.size())));
            col.appendBytes(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())));
        } else {
            col.appendBytes(s);
        }
        break;
    }
    }
}

void ReadRows(Table& table, ondemand::array rows) {
    const int width = table.columnCount();
    for (ondemand::array row : rows) {
        int c = 0;
        for (ondemand::value cell : row) {
            // Checked before indexing, so an extra cell is rejected before column(c) could go past
            // the last column: a third cell against two columns fails here.
            if (c == width)
                Bad("a row has more cells than columns");
            ReadCell(table.column(c++), cell);
        }
        if (c != width)
            Bad("a row has fewer cells than columns");
    }
}

Table ReadTable(ondemand::object object) {
    Table table;
    bool haveColumns = false;
    for (ondemand::field f : object) {
        const std::string_view key = f.unescaped_key();
        if (key == "columns") {
            ReadColumns(table, f.value().get_array());
            haveColumns = true;
        } else if (key == "rowCount") {
            const std::int64_t n = f.value().get_int64();
            if (n < 0 || n > std::numeric_limits<int>::max())
                Bad("rowCount out of range");
            // Only a reservation; the rows actually read decide the row count.
            table.reserve(static_cast<int>(n));
        } else if (key == "rows") {
            if (!haveColumns)
                Bad("rows come before columns");
            ReadRows(table, f.value().get_array());
        }
    }
    if (!haveColumns)
        Bad("no columns");
    return table;
}

} // namespace

Table DecodeResultTable(const QByteArray& body) {
    // One parser per thread, kept between calls so its internal buffers are reused; threads never
    // share it.
    thread_local ondemand::parser parser;
    // The transport leaves padding behind the body; copy only when it did not.
    padded_string copy;
    padded_string_view view;
    // Example with padding P: a body of size 100 and capacity 100 + P is parsed in place; with
    // capacity 100 + P − 1 it is copied into a padded string first.
    if (body.capacity() - body.size() >= static_cast<qsizetype>(SIMDJSON_PADDING)) {
        view = padded_string_view(body.constData(), static_cast<std::size_t>(body.size()),
                                  static_cast<std::size_t>(body.capacity()));
    } else {
        copy = padded_string(body.constData(), static_cast<std::size_t>(body.size()));
        view = copy;
    }
    try {
        ondemand::document doc = parser.iterate(view);
        // Only the first "result" field is read; any other field before it, such as "out", is
        // skipped.
        for (ondemand::field f : doc.get_object())
            if (f.unescaped_key() == std::string_view("result"))
                return ReadTable(f.value().get_object());
        Bad("no result");
    } catch (const simdjson_error& e) {
        Bad(e.what());
    }
}

} // namespace nervalo
