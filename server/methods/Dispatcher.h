#pragma once
// Runs remote calls by name, driven by the catalogue: finds the method
// (letter case matters), checks the body and its parameters, calls the
// registered handler and encodes its result. Methods without a handler
// answer 501 ENotImplemented. Nothing a caller sends makes call() throw.
//
// A data-changing method called with an Idempotency-Key runs in one write
// transaction with the key: the first call's successful answer is stored
// under the key together with the change, and a call with the same key and
// the same body answers that stored answer (header Idempotent-Replayed:
// true) without running again. The same key with another method or body is
// refused (422 EValidation); a key that is not 1…128 characters of letters,
// digits and "-_.:" is refused (400 EMalformedRequest).
#include "Args.h"
#include "Caller.h"
#include "MethodResult.h"
#include "catalogue/Catalogue.h"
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

enum class Effect { Reads, Writes };

// Before parameters are even read, a method that needs a session answers 401
// EUnauthorized when the caller has none (or an ended one); then the
// method's access rule (Access.h) may refuse the call (403 EForbidden) and
// puts the session's values into the guarded parameters. A sign-in that
// opened a session answers its token in the header X-Session-Token.
class Dispatcher final {
public:
    // Sessions unused for `idleDays` days have ended.
    explicit Dispatcher(double sessionIdleDays = 16.0 / 24) : sessionIdleDays_(sessionIdleDays) {}

    // Registers the handler of `method`. Throws std::logic_error when the
    // catalogue has no such method, it has no access rule or it has a
    // handler already.
    void handle(const char* method, Handler handler, Effect effect = Effect::Reads);

    // `accept` is the request's Accept header: when it names
    // application/x-nervalo-table, tables are sent in the binary encoding.
    // `idempotencyKey` is the request's Idempotency-Key header (empty when
    // none). Handlers may run on many threads at once.
    // `caller` says who calls (address, sign-in credentials, session token);
    // the dispatcher fills in its session.
    Reply call(QStringView method, QByteArrayView body, QByteArrayView accept, QByteArrayView idempotencyKey,
               Caller& caller) const;

    bool implements(QStringView method) const { return handlers_.contains(method.toString()); }

private:
    struct Entry {
        Handler handler;
        Effect effect = Effect::Reads;
    };
    Reply run(const MethodSpec& method, const Entry* entry, const Args& args, bool binary) const;
    Reply runOnce(const MethodSpec& method, const Entry& entry, const Args& args, bool binary,
                  QByteArrayView body, QByteArrayView key) const;

    QHash<QString, Entry> handlers_;
    double sessionIdleDays_;
};

} // namespace nervalo
