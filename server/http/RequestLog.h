#pragma once
// The request log: one JSON line per remote call, appended to a file:
//   {"time":"2025-03-03T10:15:00.123Z","method":"SepetVer2","params":[…],"status":200,"ms":1.2}
// Passwords never reach the file: every record field FSIFRE and every text
// parameter named sifre is written as "***".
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
    void write(const QString& method, const QJsonValue& params, int status, double ms);

private:
    std::mutex mutex_;
    QFile file_;
};

} // namespace nervalo
