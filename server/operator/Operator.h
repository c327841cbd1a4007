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
// Stores the hash of `password` for user `userName`.
QString SetPassword(const QString& userName, const QString& password);
// Gives the user named in password-change request `number` the password it
// asked for (kept only as a hash) and marks the request done.
QString ApplyPasswordRequest(int number);
// One line per request mail: number, source, workstation, user, firm,
// title, whether a password was asked for, open/done. Never a secret.
QString ListRequests();
// Ends every session of `userName`.
QString RevokeUserSessions(const QString& userName);
// A header row, then one line per user and workstation: number, name, user
// type, active or inactive, account code, workstation; tab-separated.
QString ListUsers();

} // namespace nervalo
