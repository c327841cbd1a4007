/*
 * Writes the request log and masks passwords in call parameters first. MaskPasswords pairs array
 * positions with the method's input parameters from the catalogue and masks record fields and
 * named text parameters; write builds one compact JSON line and appends it under a mutex.
 */
#include "RequestLog.h"
#include "catalogue/Catalogue.h"
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <vector>

namespace nervalo {

namespace {
const QString kMask = QStringLiteral("***");

// A value whose fields object has an FSIFRE member comes back with that member set to "***"; any
// other value comes back unchanged.
QJsonValue MaskRecord(const QJsonValue& value) {
    QJsonObject record = value.toObject();
    QJsonObject fields = record.value(QStringLiteral("fields")).toObject();
    if (!fields.contains(QStringLiteral("FSIFRE")))
        return value;
    fields.insert(QStringLiteral("FSIFRE"), kMask);
    record.insert(QStringLiteral("fields"), fields);
    return record;
}
} // namespace

QJsonValue MaskPasswords(const QString& method, const QJsonValue& params) {
    if (!params.isArray())
        return params;
    // Output parameters are skipped, so the i-th array element lines up with the i-th input
    // parameter; an unknown method leaves the list empty and only records are masked.
    std::vector<const ParamSpec*> inputs;
    if (const MethodSpec* known = FindMethod(method))
        for (const ParamSpec& p : known->params)
            if (!p.out)
                inputs.push_back(&p);
    const QJsonArray array = params.toArray();
    QJsonArray masked;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue v = array.at(i);
        const ParamSpec* p = i < static_cast<qsizetype>(inputs.size()) ? inputs[i] : nullptr;
        if (v.isObject())
            masked.append(MaskRecord(v));
        else if (p && v.isString() && qstrcmp(p->name, "sifre") == 0)
            masked.append(kMask);
        else
            masked.append(v);
    }
    return masked;
}

bool RequestLog::open(const QString& path) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // An older, more open file is closed down too.
    file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void RequestLog::write(const QString& method, const QJsonValue& params, int status, double ms,
                       const QString& peer, const QString& user) {
    // The line is built before the lock is taken, so only the write and the flush are serialized.
    // ms keeps three decimals: 1.23456 becomes 1.235.
    const QJsonObject line{
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("peer"), peer},
        {QStringLiteral("user"), user},
        {QStringLiteral("method"), method},
        {QStringLiteral("params"), MaskPasswords(method, params)},
        {QStringLiteral("status"), status},
        {QStringLiteral("ms"), std::round(ms * 1000) / 1000},
    };
    const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    const std::lock_guard lock(mutex_);
    file_.write(text);
    file_.flush();
}

} // namespace nervalo
