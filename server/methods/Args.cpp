/*
 * Holds a call's positional arguments as JSON values, plus a parallel vector of login records
 * where a null slot means no record. Each typed getter checks the index and JSON type and throws
 * std::logic_error naming the 1-based parameter. replace and replaceLogin only swap in a value of
 * the same kind, so later readers keep their type assumptions.
 */
#include "Args.h"
#include <stdexcept>

namespace nervalo {

Args::Args(std::vector<QJsonValue> values, std::vector<std::shared_ptr<const TSonucBilgisi>> logins)
    : values_(std::move(values)), logins_(std::move(logins)) {}

const QJsonValue& Args::at(int i) const {
    if (i < 0 || i >= static_cast<int>(values_.size()))
        throw std::logic_error("no parameter " + std::to_string(i + 1));
    return values_[i];
}

qint32 Args::integer(int i) const {
    const QJsonValue& v = at(i);
    if (!v.isDouble())
        throw std::logic_error("parameter " + std::to_string(i + 1) + " is not an Integer");
    // JSON numbers arrive as doubles; the cast truncates toward zero, so 2.9 becomes 2.
    return static_cast<qint32>(v.toDouble());
}

double Args::number(int i) const {
    const QJsonValue& v = at(i);
    if (!v.isDouble())
        throw std::logic_error("parameter " + std::to_string(i + 1) + " is not a Double");
    return v.toDouble();
}

QString Args::text(int i) const {
    const QJsonValue& v = at(i);
    if (!v.isString())
        throw std::logic_error("parameter " + std::to_string(i + 1) + " is not a text");
    return v.toString();
}

bool Args::boolean(int i) const {
    const QJsonValue& v = at(i);
    if (!v.isBool())
        throw std::logic_error("parameter " + std::to_string(i + 1) + " is not a Boolean");
    return v.toBool();
}

const TSonucBilgisi& Args::login(int i) const {
    if (i < 0 || i >= static_cast<int>(logins_.size()) || !logins_[i])
        throw std::logic_error("parameter " + std::to_string(i + 1) + " is not a login record");
    return *logins_[i];
}

Caller& Args::caller() const {
    if (!caller_)
        throw std::logic_error("the call has no caller");
    return *caller_;
}

void Args::replace(int i, const QJsonValue& value) {
    if (at(i).type() != value.type())
        throw std::logic_error("parameter " + std::to_string(i + 1) + " replaced by another type");
    values_[i] = value;
}

void Args::replaceLogin(int i, const TSonucBilgisi& login) {
    // Called only for its check: throws unless position `i` already holds a record.
    this->login(i); // must be a record already
    logins_[i] = std::make_shared<const TSonucBilgisi>(login);
}

} // namespace nervalo
