#pragma once
// An error answer of a remote call: HTTP status, error class and message,
// sent as {"error":{"class":…,"message":…}}.
#include <QString>
#include <stdexcept>

namespace nervalo {

class MethodError final : public std::runtime_error {
public:
    MethodError(int status, QString errorClass, const QString& message)
        : std::runtime_error(message.toStdString()), status_(status), class_(std::move(errorClass)) {}

    int status() const { return status_; }
    const QString& errorClass() const { return class_; }
    QString message() const { return QString::fromStdString(what()); }

private:
    int status_;
    QString class_;
};

// 400: the body is not a JSON object with a params array.
inline MethodError MalformedRequest(const QString& message) {
    return {400, QStringLiteral("EMalformedRequest"), message};
}
// 400: a parameter has the wrong count, type or range.
inline MethodError InvalidParams(const QString& message) {
    return {400, QStringLiteral("EInvalidParams"), message};
}
// 422: well-formed, but a business rule refuses it (unknown account, cart line …).
inline MethodError Validation(const QString& message) {
    return {422, QStringLiteral("EValidation"), message};
}

} // namespace nervalo
