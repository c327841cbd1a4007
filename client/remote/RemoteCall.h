#pragma once
// Internal to the proxy: what one call answers.
#include "TServerMethods1Client.h"
#include <QByteArray>

namespace nervalo {

struct TServerMethods1Client::Reply {
    const MethodSpec* method = nullptr;
    QJsonValue result;  // scalars and records
    Table table;        // data packets and readers
    QByteArray stream;  // stream results
    qint64 outSize = 0; // the out parameter of a stream result
};

} // namespace nervalo
