#pragma once
// The validated input parameters of one call, by input position (0-based,
// out parameters not counted). Every accessor's type was checked against the
// catalogue before the handler runs; asking for another type is a bug and
// throws std::logic_error (answered as a server error).
#include "Caller.h"
#include "records/baglanti.h"
#include <QJsonValue>
#include <memory>
#include <vector>

namespace nervalo {

class Args final {
public:
    Args(std::vector<QJsonValue> values, std::vector<std::shared_ptr<const TSonucBilgisi>> logins);

    qint32 integer(int i) const;
    double number(int i) const;
    QString text(int i) const;
    bool boolean(int i) const;
    const TSonucBilgisi& login(int i) const;

    // Who calls; the dispatcher sets it before authorizing. Throws
    // std::logic_error when unset.
    Caller& caller() const;
    void setCaller(Caller* caller) { caller_ = caller; }

    // Authorization puts the server's own values in place of what the caller
    // sent (the user type, the giver, the login record's user fields). The
    // replacement must have the parameter's type.
    void replace(int i, const QJsonValue& value);
    void replaceLogin(int i, const TSonucBilgisi& login);

private:
    const QJsonValue& at(int i) const;

    std::vector<QJsonValue> values_;
    std::vector<std::shared_ptr<const TSonucBilgisi>> logins_; // by position, null where no record
    Caller* caller_ = nullptr;
};

} // namespace nervalo
