#pragma once
// The JSON wire form of the records: {"type": "<unit>.<class>", "id": n,
// "fields": {"F…": value, …}}; an absent record is null.
#include "baglanti.h"
#include "mobilstok.h"
#include <QJsonObject>
#include <QJsonValue>
#include <memory>
#include <stdexcept>

namespace nervalo {

// Raised when JSON does not hold the record expected: wrong class, a field
// missing or of the wrong type. Carries a message fit for an error answer.
class MarshalError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
QJsonValue FieldToJson(const QString& v);
QJsonValue FieldToJson(qint32 v);
QJsonValue FieldToJson(double v);
QJsonValue FieldToJson(bool v);
void FieldFromJson(const QJsonValue& v, QString& out, const char* name);
void FieldFromJson(const QJsonValue& v, qint32& out, const char* name);
void FieldFromJson(const QJsonValue& v, double& out, const char* name);
void FieldFromJson(const QJsonValue& v, bool& out, const char* name);
QJsonObject Envelope(const char* typeName, int id, QJsonObject fields);
QJsonObject OpenEnvelope(const QJsonValue& v, const char* typeName); // fields; throws MarshalError
} // namespace detail

template <class R> QJsonObject Marshal(const R& record, int id = 1) {
    QJsonObject fields;
    for (const RecordField<R>& f : R::Fields())
        std::visit([&](auto m) { fields.insert(QLatin1String(f.name), detail::FieldToJson(record.*m)); },
                   f.member);
    return detail::Envelope(R::TypeName, id, fields);
}

// JSON null gives nullptr; anything else must be a complete record of class R.
template <class R> std::unique_ptr<R> Unmarshal(const QJsonValue& json) {
    if (json.isNull())
        return nullptr;
    const QJsonObject fields = detail::OpenEnvelope(json, R::TypeName);
    auto record = std::make_unique<R>();
    for (const RecordField<R>& f : R::Fields())
        std::visit(
            [&](auto m) { detail::FieldFromJson(fields.value(QLatin1String(f.name)), (*record).*m, f.name); },
            f.member);
    return record;
}

QJsonObject Marshal(const TAcilisEkranlariki& list, int id = 1);
template <> std::unique_ptr<TAcilisEkranlariki> Unmarshal<TAcilisEkranlariki>(const QJsonValue& json);

} // namespace nervalo
