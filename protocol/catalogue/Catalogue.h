#pragma once
// The remote-method catalogue: every method of TServerMethods1 that the
// client calls, with its parameters in declared order and its result kind.
// Client proxy and server dispatcher are both checked against this table.
#include <QAnyStringView>
#include <QString>
#include <span>
#include <vector>

namespace nervalo {

enum class ParamType { Integer, Double, Text, Boolean, LoginRecord, Int64 };

enum class ResultKind { None, Integer, Boolean, Text, DataPacket, Reader, Stream, Record };

struct ParamSpec {
    const char* name;
    ParamType type;
    bool out = false; // out parameters are Int64 stream sizes, answered by the server
};

struct MethodSpec {
    const char* name;
    std::vector<ParamSpec> params; // declared order, out parameters in place
    ResultKind result;
    const char* recordClass = nullptr; // for ResultKind::Record: the class name, e.g. "TSonucBilgisi"

    int inputCount() const;
    const ParamSpec* outParam() const; // the one out parameter, or nullptr
    // "SepetVer2(carino: Integer) -> data packet"
    QString signature() const;
};

// All methods in catalogue order.
std::span<const MethodSpec> Methods();
// The method named exactly `name` (letter case matters), or nullptr.
const MethodSpec* FindMethod(QAnyStringView name);
// The catalogue's word for a type: "Integer", "Double", "text", "Boolean", "login record", "Int64".
const char* TypeWord(ParamType type);

} // namespace nervalo
