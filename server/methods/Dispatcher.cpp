#include "Dispatcher.h"
#include "MethodError.h"
#include "ParamCheck.h"
#include "ResultEncoding.h"
#include "codec/TableCodec.h"
#include <stdexcept>

namespace nervalo {

void Dispatcher::handle(const char* method, Handler handler) {
    const QString name = QLatin1String(method);
    if (!FindMethod(name))
        throw std::logic_error(std::string("no remote method ") + method + " in the catalogue");
    if (handlers_.contains(name))
        throw std::logic_error(std::string("remote method ") + method + " has a handler already");
    handlers_.insert(name, std::move(handler));
}

Reply Dispatcher::call(QStringView name, QByteArrayView body, QByteArrayView accept) const {
    const MethodSpec* method = FindMethod(name);
    if (!method)
        return ErrorReply(404, QStringLiteral("EMethodNotFound"),
                          QStringLiteral("there is no remote method %1").arg(name.toString()));
    QJsonValue params;
    try {
        const QJsonArray array = ParseParams(body);
        params = array;
        const Args args = CheckParams(*method, array);
        const auto handler = handlers_.constFind(name.toString());
        if (handler == handlers_.cend())
            throw MethodError(501, QStringLiteral("ENotImplemented"),
                              QStringLiteral("%1 is not implemented yet").arg(QLatin1String(method->name)));
        const bool binary = QByteArrayView(accept).indexOf(QByteArrayView(kBinaryTableContentType)) >= 0;
        Reply reply = EncodeResult(*method, (*handler)(args), binary);
        reply.params = params;
        return reply;
    } catch (const MethodError& e) {
        Reply reply = ErrorReply(e.status(), e.errorClass(), e.message());
        reply.params = params;
        return reply;
    } catch (const std::exception& e) {
        Reply reply = ErrorReply(500, QStringLiteral("EServerError"),
                                 QStringLiteral("%1 failed: %2")
                                     .arg(QLatin1String(method->name), QString::fromStdString(e.what())));
        reply.params = params;
        return reply;
    } catch (...) {
        Reply reply = ErrorReply(500, QStringLiteral("EServerError"),
                                 QStringLiteral("%1 failed unexpectedly").arg(QLatin1String(method->name)));
        reply.params = params;
        return reply;
    }
}

} // namespace nervalo
