/*
 * Validates a request body's JSON parameters against a method's declared inputs and turns them
 * into Args. ParseParams extracts the "params" array, then CheckParams walks the method's
 * parameter specs, skipping out parameters, checks each positional value with CheckValue, and
 * unmarshals login records as well. Results go into two parallel vectors with one entry per input,
 * holding an empty login pointer for every input that is not a record, so position i in both
 * refers to the same parameter. Any failure throws MalformedRequest or InvalidParams naming the
 * parameter by its one-based position.
 */
#include "ParamCheck.h"
#include "MethodError.h"
#include "records/RecordJson.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

namespace nervalo {

namespace {
QString Name(int index, const ParamSpec& p) {
    // The index is zero-based in the loop but shown one-based: index 1 with the name "stokno"
    // gives "parameter 2 (stokno)".
    return QStringLiteral("parameter %1 (%2)").arg(index + 1).arg(QLatin1String(p.name));
}

bool IsInteger(const QJsonValue& v) {
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // JSON numbers arrive as doubles, so a value counts only if it has no fraction and fits
    // qint32: 3.0 passes, while 3.5 and 2147483648 fail.
    return d == std::trunc(d) && d >= std::numeric_limits<qint32>::min() &&
           d <= std::numeric_limits<qint32>::max();
}

// Throws InvalidParams when `v` is not a valid value of `p`.
void CheckValue(int index, const ParamSpec& p, const QJsonValue& v) {
    switch (p.type) {
    case ParamType::Integer:
        if (!IsInteger(v))
            throw InvalidParams(Name(index, p) + QStringLiteral(" must be an Integer (a whole number from "
                                                                "-2147483648 to 2147483647)"));
        return;
    case ParamType::Double:
        if (!v.isDouble())
            throw InvalidParams(Name(index, p) + QStringLiteral(" must be a Double"));
        return;
    case ParamType::Text:
        if (!v.isString())
            throw InvalidParams(Name(index, p) + QStringLiteral(" must be a text"));
        // QString::size counts UTF-16 code units, so a character outside the Basic Multilingual
        // Plane counts as two toward the limit.
        if (v.toString().size() > kMaxTextLength)
            throw InvalidParams(Name(index, p) +
                                QStringLiteral(" is longer than %1 characters").arg(kMaxTextLength));
        return;
    case ParamType::Boolean:
        if (!v.isBool())
            throw InvalidParams(Name(index, p) + QStringLiteral(" must be true or false"));
        return;
    case ParamType::LoginRecord: {
        // The record itself is unmarshalled by the caller; its texts are
        // names, codes and addresses, limited like any other text.
        const QJsonObject fields = v.toObject().value(QStringLiteral("fields")).toObject();
        // Only string fields are length-checked here. A value that is not an object yields no
        // fields and passes, leaving CheckParams' Unmarshal to judge it.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (it.value().isString() && it.value().toString().size() > kMaxRecordTextLength)
                throw InvalidParams(Name(index, p) + QStringLiteral(": field %1 is longer than %2 characters")
                                                         .arg(it.key())
                                                         .arg(kMaxRecordTextLength));
        return;
    }
    case ParamType::Int64:
        return; // Int64 only occurs as out
    }
}
} // namespace

QJsonArray ParseParams(QByteArrayView body) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        throw MalformedRequest(QStringLiteral("the body is not JSON: %1 at offset %2")
                                   .arg(error.errorString())
                                   .arg(error.offset));
    // A top-level array or scalar is valid JSON but is still refused.
    if (!doc.isObject())
        throw MalformedRequest(QStringLiteral("the body must be a JSON object"));
    const QJsonValue params = doc.object().value(QStringLiteral("params"));
    if (!params.isArray())
        throw MalformedRequest(QStringLiteral("the body has no \"params\" array"));
    return params.toArray();
}

Args CheckParams(const MethodSpec& method, const QJsonArray& params) {
    // Checked before the loop, so the array holds exactly as many values as the method declares
    // inputs.
    if (params.size() != method.inputCount())
        throw InvalidParams(QStringLiteral("%1 takes %2 parameters, got %3")
                                .arg(QLatin1String(method.name))
                                .arg(method.inputCount())
                                .arg(params.size()));
    std::vector<QJsonValue> values;
    std::vector<std::shared_ptr<const TSonucBilgisi>> logins;
    // Counts inputs only, so with specs [out, in, in] the value params[0] pairs with the second
    // spec.
    int index = 0;
    for (const ParamSpec& p : method.params) {
        if (p.out)
            continue;
        const QJsonValue v = params.at(index);
        CheckValue(index, p, v);
        std::shared_ptr<const TSonucBilgisi> login;
        if (p.type == ParamType::LoginRecord) {
            try {
                // Unmarshal can fail in two ways, by throwing MarshalError or by returning null
                // for a JSON null. Both become InvalidParams below.
                login = Unmarshal<TSonucBilgisi>(v);
            } catch (const MarshalError& e) {
                throw InvalidParams(Name(index, p) + QStringLiteral(" must be a login record: ") +
                                    QString::fromStdString(e.what()));
            }
            if (!login)
                throw InvalidParams(Name(index, p) + QStringLiteral(" must be a login record, not null"));
        }
        values.push_back(v);
        // Pushed for every input, empty when it is not a record, so the two vectors stay the same
        // length and aligned.
        logins.push_back(std::move(login));
        ++index;
    }
    return Args(std::move(values), std::move(logins));
}

} // namespace nervalo
