#pragma once
// Operator commands: onboard a dealer without SQL. Each runs in one write
// transaction on this thread's connection and answers the line to print;
// a refusal (unknown account, a name taken, a dealer without an account)
// throws OperatorError with the reason.
#include "ServerOptions.h"
#include <stdexcept>

namespace nervalo {

class OperatorError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString AddUser(const NewUser& user);
QString BindWorkstation(const QString& workstation, const QString& userName);
// A header row, then one line per user and workstation: number, name, user
// type, active or inactive, account code, workstation; tab-separated.
QString ListUsers();

} // namespace nervalo
