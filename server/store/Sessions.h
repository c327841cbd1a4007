#pragma once
// Sessions of signed-in users. A session is named by a random 256-bit token
// that only the client holds; the database keeps the token's SHA-256, so a
// copy of the database opens no session. Sessions live in the database so
// that several servers on one PostgreSQL share them and a restart keeps
// them. A session ends when unused for the idle time, when its user or the
// user's account is disabled, or when the operator revokes it.
#include <QByteArray>
#include <QString>
#include <optional>

namespace nervalo {

struct Session {
    int user = 0; // kullanici.sirano
    QString name; // the user name
    int type = 0; // user type 1…4 at sign-in
    QString workstation;
    int carino = 0;   // a dealer's own account; 0 for staff
    int saticino = 0; // the representative: a staff user's own, else the account's
};

// Opens a session for `session` at day count `now` and answers its token (64
// hex digits); also drops sessions idle for more than `idleDays`. In its own
// write transaction.
QByteArray OpenSession(const Session& session, double now, double idleDays);

// The session of `token`, or nullopt when there is none, it was idle for more
// than `idleDays`, or its user or account has been disabled. Marks it used
// (at most every few minutes, so reads stay reads).
std::optional<Session> FindSession(const QByteArray& token, double now, double idleDays);

// Ends every session of the user `userName`; answers how many there were.
int RevokeSessions(const QString& userName);

} // namespace nervalo
