/*
 * Implements the operator commands on the user, workstation and request tables. Each write command
 * opens a WriteTransaction, checks its preconditions with lookups, and calls Refuse, which throws
 * OperatorError, before commit is reached. Listings run plain queries and return tab-separated
 * text.
 */
#include "Operator.h"
#include "store/Database.h"
#include "store/Passwords.h"
#include "store/Sessions.h"

namespace nervalo {

namespace {
// Converts the reason to std::string, which is what std::runtime_error takes.
[[noreturn]] void Refuse(const QString& reason) {
    throw OperatorError(reason.toStdString());
}
} // namespace

QString AddUser(const NewUser& u) {
    WriteTransaction tx;
    // The name check and the insert run in the same transaction.
    if (RunScalar(QStringLiteral("SELECT 1 FROM kullanici WHERE adi = ?"), {u.name}).isValid())
        Refuse(QStringLiteral("there is a user %1 already").arg(u.name));
    QVariant account;
    // With no account code, account stays an invalid QVariant and is bound as the carino value.
    if (!u.accountCode.isEmpty()) {
        account = RunScalar(QStringLiteral("SELECT carino FROM cari WHERE carikod = ?"), {u.accountCode});
        if (!account.isValid())
            Refuse(QStringLiteral("there is no current account with the code %1").arg(u.accountCode));
    }
    // Types 3 and 4 are dealers and must have an account; other types may have none.
    const bool dealer = u.type == 3 || u.type == 4;
    if (dealer && !account.isValid())
        Refuse(QStringLiteral("a dealer (user type %1) needs --account CODE").arg(u.type));
    QVariant representative;
    // A representative number of 0 means none, and representative then stays an invalid QVariant.
    if (u.representative != 0) {
        if (!RunScalar(QStringLiteral("SELECT 1 FROM temsilci WHERE saticino = ?"), {u.representative})
                 .isValid())
            Refuse(QStringLiteral("there is no representative %1").arg(u.representative));
        representative = u.representative;
    }
    const int sirano = NextId("kullanici", "kullanici", "sirano");
    Run(QStringLiteral("INSERT INTO kullanici (sirano, adi, sifreozet, musteritipi, aktif, carino, saticino) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {sirano, u.name, HashPassword(u.password), u.type, u.active ? 1 : 0, account, representative});
    tx.commit();
    return QStringLiteral("user %1 created with number %2").arg(u.name).arg(sirano);
}

QString SetPassword(const QString& userName, const QString& password) {
    const QString hash = HashPassword(password); // slow: outside the write lock
    WriteTransaction tx;
    if (!RunScalar(QStringLiteral("SELECT 1 FROM kullanici WHERE adi = ?"), {userName}).isValid())
        Refuse(QStringLiteral("there is no user %1").arg(userName));
    Run(QStringLiteral("UPDATE kullanici SET sifreozet = ? WHERE adi = ?"), {hash, userName});
    tx.commit();
    return QStringLiteral("password of user %1 set").arg(userName);
}

QString ApplyPasswordRequest(int number) {
    WriteTransaction tx;
    QSqlQuery q =
        Run(QStringLiteral("SELECT kaynak, kullaniciadi, sifreozet FROM istek WHERE sirano = ?"), {number});
    if (!q.next())
        Refuse(QStringLiteral("there is no request %1").arg(number));
    // The user name is trimmed, so a request name with stray spaces still matches.
    const QString userName = q.value(1).toString().trimmed();
    const QString hash = q.value(2).toString();
    // Only MailGonserCari requests whose stored value IsPasswordHash accepts qualify; a
    // MailGonserCariNormal request is refused.
    if (q.value(0).toString() != QLatin1String("MailGonserCari") || !IsPasswordHash(hash))
        Refuse(QStringLiteral("request %1 asks for no password").arg(number));
    if (!RunScalar(QStringLiteral("SELECT 1 FROM kullanici WHERE adi = ?"), {userName}).isValid())
        Refuse(QStringLiteral("request %1 names no known user (%2)").arg(number).arg(userName));
    Run(QStringLiteral("UPDATE kullanici SET sifreozet = ? WHERE adi = ?"), {hash, userName});
    // The password update and the done mark commit together.
    Run(QStringLiteral("UPDATE istek SET gonderildi = 1 WHERE sirano = ?"), {number});
    tx.commit();
    return QStringLiteral("password of user %1 set from request %2").arg(userName).arg(number);
}

QString ListRequests() {
    QSqlQuery q = Run(QStringLiteral(R"(
        SELECT sirano, kaynak, bilgisayarid, kullaniciadi, firmaadi, baslik,
               CASE WHEN sifreozet <> '' THEN 1 ELSE 0 END, gonderildi
        FROM istek ORDER BY sirano)"));
    QString text;
    while (q.next())
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString(), q.value(5).toString())
                    .arg(q.value(6).toInt() ? QStringLiteral("password asked") : QStringLiteral("-"))
                    .arg(q.value(7).toInt() ? QStringLiteral("done") : QStringLiteral("open"));
    return text;
}

QString RevokeUserSessions(const QString& userName) {
    // Runs without a transaction. RevokeSessions answers the count printed in the message.
    if (!RunScalar(QStringLiteral("SELECT 1 FROM kullanici WHERE adi = ?"), {userName}).isValid())
        Refuse(QStringLiteral("there is no user %1").arg(userName));
    return QStringLiteral("%1 sessions of user %2 ended").arg(RevokeSessions(userName)).arg(userName);
}

QString BindWorkstation(const QString& workstation, const QString& userName) {
    WriteTransaction tx;
    const QVariant user = RunScalar(QStringLiteral("SELECT sirano FROM kullanici WHERE adi = ?"), {userName});
    if (!user.isValid())
        Refuse(QStringLiteral("there is no user %1").arg(userName));
    // An upsert on bilgisayarid, so binding an already bound workstation moves it to the new user.
    // A user may hold several workstations.
    Run(QStringLiteral("INSERT INTO bilgisayar (bilgisayarid, kullanici) VALUES (?, ?) "
                       "ON CONFLICT (bilgisayarid) DO UPDATE SET kullanici = excluded.kullanici"),
        {workstation, user});
    tx.commit();
    return QStringLiteral("workstation %1 bound to user %2").arg(workstation, userName);
}

QString ListUsers() {
    QSqlQuery q = Run(QStringLiteral(R"(
        SELECT k.sirano, k.adi, k.musteritipi, k.aktif, COALESCE(c.carikod, ''), COALESCE(b.bilgisayarid, '')
        FROM kullanici k
        LEFT JOIN cari c ON c.carino = k.carino
        LEFT JOIN bilgisayar b ON b.kullanici = k.sirano
        ORDER BY k.sirano, b.bilgisayarid)"));
    QString text = QStringLiteral("NO\tNAME\tTYPE\tSTATE\tACCOUNT\tWORKSTATION\n");
    while (q.next())
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toString())
                    .arg(q.value(2).toInt())
                    .arg(q.value(3).toInt() ? QStringLiteral("active") : QStringLiteral("inactive"))
                    .arg(q.value(4).toString(), q.value(5).toString());
    return text;
}

} // namespace nervalo
