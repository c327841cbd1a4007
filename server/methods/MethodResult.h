#pragma once
// What a method handler answers, matching the catalogue's result kind:
// a JSON value (scalars, marshalled records or null, null for "none"), a
// table (data packet or reader) or the bytes of a stream.
#include "codec/Table.h"
#include <QByteArray>
#include <QJsonValue>
#include <variant>

namespace nervalo {

struct StreamBytes {
    QByteArray bytes; // its size is the out parameter
};

class MethodResult final {
public:
    MethodResult(QJsonValue value) : value_(std::move(value)) {}
    MethodResult(Table table) : value_(std::move(table)) {}
    MethodResult(StreamBytes stream) : value_(std::move(stream)) {}

    const QJsonValue* json() const { return std::get_if<QJsonValue>(&value_); }
    const Table* table() const { return std::get_if<Table>(&value_); }
    const StreamBytes* stream() const { return std::get_if<StreamBytes>(&value_); }

private:
    std::variant<QJsonValue, Table, StreamBytes> value_;
};

} // namespace nervalo
