#pragma once
// The one error that crosses the remote layer: a class name (the server's
// error class, or ours for transport faults) and a message. what() is
// "class: message", the form the windows show.
#include <QString>
#include <stdexcept>

namespace nervalo {

class RemoteError final : public std::runtime_error {
public:
    RemoteError(const QString& errorClass, const QString& message)
        : std::runtime_error((errorClass + QStringLiteral(": ") + message).toStdString()),
          errorClass_(errorClass), message_(message) {}
    const QString& errorClass() const { return errorClass_; }
    const QString& message() const { return message_; }

private:
    QString errorClass_;
    QString message_;
};

// Error classes raised by the client itself.
inline const QString kTransportError = QStringLiteral("ETransportError"); // network, timeout, broken answer
inline const QString kProtocolError = QStringLiteral("EProtocolError");   // an answer we cannot read
inline const QString kConnectionClosed = QStringLiteral("EConnectionClosed"); // proxy on a closed connection

} // namespace nervalo
