/*
 * Converts record fields to and from JSON values for the Marshal and Unmarshal templates, and
 * wraps or unwraps the type, id and fields envelope. Field readers throw MarshalError naming the
 * field. The screen list has hand-written overloads because it nests whole screen records.
 */
#include "RecordJson.h"
#include <QJsonArray>
#include <cmath>
#include <limits>

namespace nervalo::detail {

namespace {
[[noreturn]] void Fail(const char* name, const char* expected) {
    throw MarshalError(std::string("field ") + name + " must be " + expected);
}
} // namespace

QJsonValue FieldToJson(const QString& v) {
    return v;
}
QJsonValue FieldToJson(qint32 v) {
    return v;
}
QJsonValue FieldToJson(double v) {
    return v;
}
QJsonValue FieldToJson(bool v) {
    return v;
}

void FieldFromJson(const QJsonValue& v, QString& out, const char* name) {
    // A missing key reads as undefined and fails here, so every described field is required.
    if (!v.isString())
        Fail(name, "a text");
    out = v.toString();
}

void FieldFromJson(const QJsonValue& v, qint32& out, const char* name) {
    // Accepts only a JSON number with a whole value inside the int32 range. For example, 3.0
    // passes, while 3.5 and 2147483648 fail.
    const double d = v.toDouble(std::numeric_limits<double>::quiet_NaN());
    if (!v.isDouble() || d != std::trunc(d) || d < std::numeric_limits<qint32>::min() ||
        d > std::numeric_limits<qint32>::max())
        Fail(name, "an Integer");
    out = static_cast<qint32>(d);
}

void FieldFromJson(const QJsonValue& v, double& out, const char* name) {
    if (!v.isDouble())
        Fail(name, "a number");
    out = v.toDouble();
}

void FieldFromJson(const QJsonValue& v, bool& out, const char* name) {
    if (!v.isBool())
        Fail(name, "true or false");
    out = v.toBool();
}

QJsonObject Envelope(const char* typeName, int id, QJsonObject fields) {
    return QJsonObject{{QStringLiteral("type"), QLatin1String(typeName)},
                       {QStringLiteral("id"), id},
                       {QStringLiteral("fields"), fields}};
}

// Checks the value is an object, the type matches exactly and fields is an object; the id and any
// extra keys are ignored.
QJsonObject OpenEnvelope(const QJsonValue& v, const char* typeName) {
    if (!v.isObject())
        throw MarshalError(std::string("expected a ") + typeName + " object");
    const QJsonObject o = v.toObject();
    const QString type = o.value(QStringLiteral("type")).toString();
    if (type != QLatin1String(typeName))
        throw MarshalError(std::string("expected a ") + typeName + ", got \"" + type.toStdString() + "\"");
    const QJsonValue fields = o.value(QStringLiteral("fields"));
    if (!fields.isObject())
        throw MarshalError(std::string(typeName) + " has no fields object");
    return fields.toObject();
}

} // namespace nervalo::detail

namespace nervalo {

// The list takes id, and each non-null screen takes the next id in turn; null screens do not use
// one. For example, id 1 with screens a, null, b gives a the id 2 and b the id 3.
QJsonObject Marshal(const TAcilisEkranlariki& list, int id) {
    QJsonArray screens;
    int next = id;
    for (const auto& screen : list.Ekranlar())
        screens.append(screen ? QJsonValue(Marshal(*screen, ++next)) : QJsonValue(QJsonValue::Null));
    return detail::Envelope(TAcilisEkranlariki::TypeName, id,
                            QJsonObject{{QStringLiteral("FEkranlar"), screens}});
}

// Screen ids are not checked. A null item becomes an empty pointer in the list, so positions are
// kept.
template <> std::unique_ptr<TAcilisEkranlariki> Unmarshal<TAcilisEkranlariki>(const QJsonValue& json) {
    if (json.isNull())
        return nullptr;
    const QJsonObject fields = detail::OpenEnvelope(json, TAcilisEkranlariki::TypeName);
    const QJsonValue array = fields.value(QStringLiteral("FEkranlar"));
    if (!array.isArray())
        throw MarshalError("field FEkranlar must be an array");
    TAcilisEkranlariki::Screens screens;
    for (const QJsonValue& item : array.toArray())
        screens.append(std::shared_ptr<TAcilisEkran>(Unmarshal<TAcilisEkran>(item)));
    auto list = std::make_unique<TAcilisEkranlariki>();
    list->SetEkranlar(screens);
    return list;
}

} // namespace nervalo
