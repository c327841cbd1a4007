/*
 * Implements the dispatcher. handle() registers handlers, call() takes one request through method
 * lookup, session, parameter parsing and checking, authorization and the handler, and runOnce()
 * adds the idempotency-key path for write methods. Each exception is caught and turned into an
 * error Reply by FromError, so call() returns a Reply instead of throwing. The order in call()
 * matters: the session is looked up and required before the body is parsed, and authorization runs
 * after CheckParams so that it replaces parameters that are already checked.
 */
#include "Dispatcher.h"
#include "Access.h"
#include "Checks.h"
#include "MethodError.h"
#include "ParamCheck.h"
#include "ResultEncoding.h"
#include "codec/TableCodec.h"
#include "codec/Wire.h"
#include "store/Database.h"
#include "store/IdempotencyStore.h"
#include "store/Sessions.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <stdexcept>

namespace nervalo {

namespace {
// A MethodError keeps its own status, class and message. Any other std::exception, such as the
// std::logic_error Args throws for a wrong type, becomes 500 with the method name and what().
// Anything else becomes 500 with a generic message.
Reply FromError(const MethodSpec& method, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const MethodError& e) {
        return ErrorReply(e.status(), e.errorClass(), e.message());
    } catch (const std::exception& e) {
        return ErrorReply(500, QStringLiteral("EServerError"),
                          QStringLiteral("%1 failed: %2")
                              .arg(QLatin1String(method.name), QString::fromStdString(e.what())));
    } catch (...) {
        return ErrorReply(500, QStringLiteral("EServerError"),
                          QStringLiteral("%1 failed unexpectedly").arg(QLatin1String(method.name)));
    }
}

bool ValidKey(QByteArrayView key) {
    // Built once and anchored at both ends. For example, "order-17:a" passes, while an empty key
    // or a 129-character key fails. The key is read as Latin-1, so a non-ASCII byte becomes a
    // character outside the class and fails.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.:-]{1,128}$"));
    return pattern.match(QString::fromLatin1(key.data(), key.size())).hasMatch();
}
} // namespace

void Dispatcher::handle(const char* method, Handler handler, Effect effect) {
    const QString name = QLatin1String(method);
    // All three checks run when registering, so a misspelt or duplicate method name throws from
    // handle() instead of surfacing when the method is called.
    if (!FindMethod(name))
        throw std::logic_error(std::string("no remote method ") + method + " in the catalogue");
    if (!FindAccessRule(name))
        throw std::logic_error(std::string("remote method ") + method + " has no access rule");
    if (handlers_.contains(name))
        throw std::logic_error(std::string("remote method ") + method + " has a handler already");
    handlers_.insert(name, Entry{std::move(handler), effect});
}

Reply Dispatcher::run(const MethodSpec& method, const Entry* entry, const Args& args, bool binary) const {
    try {
        // A null entry means no handler is registered, and run answers 501 for it.
        if (!entry)
            throw MethodError(501, QStringLiteral("ENotImplemented"),
                              QStringLiteral("%1 is not implemented yet").arg(QLatin1String(method.name)));
        // Exceptions from the handler and from EncodeResult are both caught below.
        return EncodeResult(method, entry->handler(args), binary);
    } catch (...) {
        return FromError(method, std::current_exception());
    }
}

Reply Dispatcher::runOnce(const MethodSpec& method, const Entry& entry, const Args& args, bool binary,
                          QByteArrayView body, QByteArrayView key) const {
    // The key is checked before any hashing or database work.
    if (!ValidKey(key))
        return ErrorReply(400, QStringLiteral("EMalformedRequest"),
                          QStringLiteral("the Idempotency-Key must be 1 to 128 letters, digits or -_.:"));
    // The digest is the SHA-256 of the raw body bytes, so a body that differs only in whitespace
    // counts as another request under the same key.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(body);
    const QByteArray digest = hash.result().toHex();
    const QByteArray keyBytes = key.toByteArray();
    try {
        // Looking up the key, running the handler and storing the answer all happen before this
        // single commit.
        WriteTransaction tx;
        if (const std::optional<StoredAnswer> stored = FindAnswer(keyBytes)) {
            // The same key used with another method name or body digest is answered as 422.
            if (stored->method != method.name || stored->digest != digest)
                throw Validation(QStringLiteral("the Idempotency-Key %1 was used for another request")
                                     .arg(QString::fromLatin1(keyBytes)));
            Reply replay;
            replay.status = stored->status;
            replay.contentType = stored->contentType;
            replay.body = stored->body;
            // The replay carries only the stored status, content type and body, plus this header;
            // no other headers of the first reply are stored.
            replay.headers.emplace_back("Idempotent-Replayed", "true");
            return replay;
        }
        Reply reply = run(method, &entry, args, binary);
        // Only 200 answers are stored, so a retry after an error with the same key runs the
        // handler again.
        if (reply.status == 200)
            StoreAnswer(keyBytes, {method.name, digest, reply.status, reply.contentType, reply.body},
                        ToOleDate(QDateTime::currentDateTime()));
        tx.commit();
        return reply;
    } catch (...) {
        // Errors from the key lookup or StoreAnswer, and the 422 for a reused key, are answered
        // here.
        return FromError(method, std::current_exception());
    }
}

Reply Dispatcher::call(QStringView name, QByteArrayView body, QByteArrayView accept,
                       QByteArrayView idempotencyKey, Caller& caller) const {
    const MethodSpec* method = FindMethod(name);
    // The lookup uses the exact name and comes before every other check, so an unknown method
    // answers 404 even without a session.
    if (!method)
        return ErrorReply(404, QStringLiteral("EMethodNotFound"),
                          QStringLiteral("there is no remote method %1").arg(name.toString()));
    const AccessRule* rule = FindAccessRule(name);
    QJsonValue params;
    Reply reply;
    try {
        // This check comes before the handler lookup, so a catalogue method with neither a rule
        // nor a handler answers 500, not 501.
        if (!rule)
            throw std::logic_error("no access rule");
        const auto entry = handlers_.constFind(name.toString());
        const Entry* found = entry == handlers_.cend() ? nullptr : &*entry;
        // An unimplemented method answers 501 before any session or body check; params stays null
        // for the log.
        if (!found)
            return run(*method, nullptr, Args({}, {}), false);
        // With no token, caller.session is left as it was, and RequireSession decides whether that
        // is allowed.
        if (!caller.token.isEmpty())
            caller.session = FindSession(caller.token, Now(), sessionIdleDays_);
        RequireSession(*rule, caller); // before the body is read
        const QJsonArray array = ParseParams(body);
        // params is set as soon as parsing succeeds, so the log gets the array even when
        // CheckParams or Authorize then fails.
        params = array;
        Args args = CheckParams(*method, array);
        // Must come before Authorize, because Args::caller() throws while the caller is unset.
        args.setCaller(&caller);
        Authorize(*rule, args);
        // This is a substring match on the whole Accept header, so the binary type may appear
        // anywhere in a list.
        const bool binary = QByteArrayView(accept).indexOf(QByteArrayView(kBinaryTableContentType)) >= 0;
        // The idempotent path is taken only for Effect::Writes with a non-empty key; a key sent to
        // a read method is ignored.
        if (found && found->effect == Effect::Writes && !idempotencyKey.isEmpty())
            reply = runOnce(*method, *found, args, binary, body, idempotencyKey);
        else
            reply = run(*method, found, args, binary);
    } catch (...) {
        reply = FromError(*method, std::current_exception());
    }
    // The issued token is sent only with a 200 answer, so a sign-in whose reply failed sends no
    // token header.
    if (!caller.issuedToken.isEmpty() && reply.status == 200)
        reply.headers.emplace_back(kSessionHeader, caller.issuedToken);
    // Attached to every reply, error replies included, for the request log.
    reply.params = params;
    return reply;
}

} // namespace nervalo
