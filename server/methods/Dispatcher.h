#pragma once
// Runs remote calls by name, driven by the catalogue: finds the method
// (letter case matters), checks the body and its parameters, calls the
// registered handler and encodes its result. Methods without a handler
// answer 501 ENotImplemented. Nothing a caller sends makes call() throw.
#include "Args.h"
#include "MethodResult.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QJsonValue>
#include <functional>
#include <utility>
#include <vector>

namespace nervalo {

using Handler = std::function<MethodResult(const Args&)>;

// One HTTP answer, independent of the HTTP library.
struct Reply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QJsonValue params; // the call's params array for the request log; null when the body was unreadable
};

class Dispatcher final {
public:
    // Registers the handler of `method`. Throws std::logic_error when the
    // catalogue has no such method or it has a handler already.
    void handle(const char* method, Handler handler);

    // `accept` is the request's Accept header: when it names
    // application/x-nervalo-table, tables are sent in the binary encoding.
    // Handlers may run on many threads at once.
    Reply call(QStringView method, QByteArrayView body, QByteArrayView accept) const;

private:
    QHash<QString, Handler> handlers_;
};

} // namespace nervalo
