#pragma once
// The request log: one JSON line per remote call, appended to a file:
//   {"time":"2025-03-03T10:15:00.123Z","peer":"10.0.0.7","user":"BAYI","method":"SepetVer2",
//    "params":[…],"status":200,"ms":1.2}
// Passwords and session tokens never reach the file: every record field
// FSIFRE and every text parameter named sifre is written as "***", and no
// header is logged. The file is created readable by its owner only.
#include <QFile>
#include <QJsonValue>
#include <QString>
#include <mutex>

namespace nervalo {

// `params` with the passwords of method `method` masked (params may be any
// JSON; a method the catalogue does not know still gets its records masked).
QJsonValue MaskPasswords(const QString& method, const QJsonValue& params);

class RequestLog final {
public:
    // Opens `path` for appending. False (with the reason in error()) when it cannot.
    bool open(const QString& path);
    QString error() const { return file_.errorString(); }

    // Appends one line and flushes it. Safe to call from many threads.
    // `peer` is the client's address, `user` the signed-in (or signing-in) user.
    void write(const QString& method, const QJsonValue& params, int status, double ms,
               const QString& peer = {}, const QString& user = {});

private:
    std::mutex mutex_;
    QFile file_;
};

} // namespace nervalo
