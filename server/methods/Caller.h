#pragma once
// Who makes a remote call, as the HTTP front saw it: the client's address,
// the credentials of a sign-in call (HTTP Basic authentication) and the
// session its token names. Never taken from the call's parameters.
#include "store/Sessions.h"
#include <QByteArray>
#include <QString>
#include <optional>

namespace nervalo {

struct Caller {
    QString peer; // the client's address, for throttling and the request log
    bool hasCredentials = false;
    QString user;
    QString password;
    QByteArray token;               // the session token the call carried; empty when none
    std::optional<Session> session; // filled by the dispatcher from the token
    QByteArray issuedToken;         // out: the session a sign-in opened
};

} // namespace nervalo
