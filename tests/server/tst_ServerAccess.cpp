// Who may call what, over HTTP against the demo data, driven by the server's
// own access table: every method for an anonymous caller, dealer BAYI on his
// account, dealer BAYI4 aiming at BAYI's account (with and without a forged
// manager record), the representative and the manager. Also: no answer
// carries a stored password, guessing is slowed down, sessions survive a
// restart, and an old database's plain-text passwords are hashed.
#include "TestServer.h"
#include "WireClient.h"
#include "catalogue/Catalogue.h"
#include "methods/Access.h"
#include "records/RecordJson.h"
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace nervalo;

namespace {
// BAYI's login record, as BAYI's client sends it; `type` forges the user type.
QJsonObject RecordOfAccount1(int type = 3) {
    // Account 1 is the account every ParamsFor row aims at; type 2 turns the same record into the
    // forged manager record that Who::ForgedManager sends with BAYI4's session.
    return LoginFor(1, type);
}

// Row numbers of account 1's documents, filled once in initTestCase from the server's own
// database; a 0 would mean no such row, which initTestCase refuses.
struct Ids {
    int order = 0, cartLine = 0, invoice = 0, collection = 0, cardPayment = 0, item = 0;
};

// Reads the database file through a second SQLite connection named "peek" and answers the first
// column of the first row; a failed open, query or empty result leaves an invalid QVariant, whose
// toInt() is 0.
QVariant Scalar(const QString& database, const QString& sql) {
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0);
        }
    }
    // Runs only after the inner scope has destroyed db and q, so no handle still refers to "peek";
    // the next Scalar call can then add the same connection name again.
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return value;
}

// Valid parameters of `method` aimed at account 1 and its documents; the
// login record is `record`.
QJsonArray ParamsFor(const QString& m, const Ids& id, const QJsonObject& record) {
    // Each entry must have exactly the method's input count, which everyMethodFollowsTheTable
    // checks against FindMethod; a leading plain 1 is account 1, and methods taking `record` get
    // account 1 from it.
    const QHash<QString, QJsonArray> table{
        {"SepetVer2", {1}},
        {"OncekiSiparisler", {1}},
        {"CariEkstreVer", {1}},
        {"KampanyaliVer2", {1, 3}},
        {"BakiyelerVer2", {1}},
        {"BuyukGetir", {"DEMO-BAYI"}},
        {"ResimVer5", {id.item}},
        {"SAnalPosPdfVer", {id.cardPayment}},
        {"StokAraGetir", {"FILTRE", record}},
        {"YenilerVer2", {1}},
        {"TeslimVer", {}},
        {"KargoVer", {}},
        {"KargolarVer", {1}},
        {"SepetEkle2", {record, 1, id.item, "", "", 1, 20, 10.0, 0.0, 1, 0, 0.0, 0.0, 0.0}},
        {"SepetGuncelle2", {record, 1, 0, "", "", 2, 20, 10.0, 0.0, 1, id.cartLine, 0.0, 0.0, 0.0}},
        {"SepetHepsiniSil", {record}},
        {"SepetSatirSil", {record, id.cartLine, "x"}},
        {"SiparisKaydet", {record, 1, 1, 1, "", 1, 1}},
        {"SiparisAyrintisi2", {1, id.order}},
        {"FaturaGetir", {1, id.invoice}},
        {"FaturaAltGetir", {id.invoice}},
        {"Tahsilat", {id.collection}},
        {"SanalposSiranoVer", {id.collection}},
        {"BakiyeDuzenle", {record, 0, 0, 0, 1, 1, ""}},
        {"BakiyeDegistir", {record, 0, 0, 0, 1, 1, ""}},
        {"BakiyeFiyatDegistir", {record, 0, 0, 0, 1, 1, "", 1.0, 0.0}},
        {"SiparisAytintisiDip", {1, id.order}},
        {"CariAra", {record, ""}},
        {"SepetSayisi", {record}},
        {"TusSonuclariVer", {record}},
        {"CariSepetVer", {record, 2}},
        {"KayanYaziGetir", {}},
        {"BannerResimVer", {}},
        {"BannerResimVer2", {}},
        {"BannerResimVer3", {}},
        {"RaporGetir", {6, 6, 0, 1, "", 45000.0, 47000.0}},
        {"BalonGetir", {record}},
        {"TumSiparislerVer", {1, 0}},
        {"SepetSecimGuncelle", {id.cartLine, 1}},
        {"MailGonserCari",
         {"DEMO-BAYI", "Şifre", "F", "A", "", "I", "S", "T", "", "", "", "Y", "BAYI", "9", "a@b.tr", ""}},
        {"MailGonserCariNormal",
         {"DEMO-BAYI", "K", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "M"}},
        {"MobilCariBilgisiGetir", {0, "DEMO-BAYI"}},
        {"AcilisReklamAdet", {}},
        {"AcilisREklamVer", {0}},
        {"AcilisEkranlarVer2", {}},
        {"RaporAlinanSiparisler", {record, 45000.0, 47000.0}},
        {"RaporEnCokSatilanStoklar", {record, 45000.0, 47000.0}},
        {"CariVadeGunGecmismiBul", {1}},
        {"StokHareketVer", {1, id.item}},
    };
    // A method missing from the table gets an empty array, which then fails the count check for
    // any method that has inputs.
    return table.value(m);
}

// The order must match the names array in everyMethodFollowsTheTable_data, whose rows store the
// position as an int that is cast back to Who.
enum class Who { Anonymous, Dealer, OtherDealer, ForgedManager, Representative, Manager };

// What the access table says `who` gets from `rule`: 0 for "runs", else 401/403.
int Expected(const AccessRule& rule, Who who) {
    // Public methods run for every caller, anonymous included; everything else needs a session, so
    // an anonymous caller gets 401 from here on.
    if (rule.audience == Audience::Public)
        return 0;
    if (who == Who::Anonymous)
        return 401;
    // Manager-only methods refuse the representative as well as both dealers with 403.
    if (rule.audience == Audience::Manager)
        return who == Who::Manager ? 0 : 403;
    // Any guard other than UserType or Giver ties an argument to an account, so BAYI4 aiming at
    // account 1 (with or without the forged record) is refused with 403. A rule whose only guard
    // is UserType lets him run, as it lets the dealer, representative and manager.
    const bool namesAccount = std::any_of(rule.guards.begin(), rule.guards.end(), [](const ArgGuard& g) {
        return g.guard != Guard::UserType && g.guard != Guard::Giver;
    });
    return (who == Who::OtherDealer || who == Who::ForgedManager) && namesAccount ? 403 : 0;
}

// Every SIFRE field anywhere in `value` (records, tables) that holds the
// demo users' password or a stored hash.
QStringList Passwords(const QJsonValue& value, const QString& key = {}) {
    // Walks the whole JSON tree; array elements inherit the key of the array that holds them, so
    // cells listed under a SIFRE key are still checked.
    QStringList found;
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            found += Passwords(it.value(), it.key());
    } else if (value.isArray()) {
        for (const QJsonValue& v : value.toArray())
            found += Passwords(v, key);
    } else if (key.contains(QLatin1String("SIFRE"), Qt::CaseInsensitive) &&
               (value.toString() == QLatin1String("1234") ||
                value.toString().startsWith(QLatin1String("$argon2")))) {
        found << key + QLatin1Char('=') + value.toString();
    }
    return found;
}
} // namespace

class ServerAccessTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Scalar opens the SQLite file directly, so the suite is skipped both when the server
        // cannot run and when the PostgreSQL backend is chosen.
        if (!TestServer::unavailableReason().isEmpty() ||
            qEnvironmentVariable("NERVALO_TEST_BACKEND") == QLatin1String("postgresql"))
            QSKIP("reads the SQLite demo database directly");
        QVERIFY(server_.start());
        const QString db = server_.databasePath();
        ids_.order = Scalar(db, "SELECT MIN(idno) FROM siparis WHERE carino = 1").toInt();
        ids_.cartLine = Scalar(db, "SELECT MAX(sirano) FROM sepet WHERE carino = 1").toInt();
        ids_.invoice = Scalar(db, "SELECT MIN(idno) FROM fatura WHERE carino = 1").toInt();
        // Only collections with a card payment number are taken, so SanalposSiranoVer's parameter
        // names a collection that has one.
        ids_.collection =
            Scalar(db, "SELECT MIN(idno) FROM tahsilat WHERE carino = 1 AND sanalposno IS NOT NULL").toInt();
        ids_.cardPayment = Scalar(db, "SELECT MIN(sirano) FROM sanalpos WHERE carino = 1").toInt();
        ids_.item = Scalar(db, "SELECT MIN(stokno) FROM stok").toInt();
        // Every id must be non-zero; with a 0 the table rows below would aim at missing documents
        // and measure the wrong refusal.
        QVERIFY(ids_.order && ids_.cartLine && ids_.invoice && ids_.collection && ids_.cardPayment &&
                ids_.item);
    }

    void everyMethodFollowsTheTable_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("who");
        const char* const names[] = {"anonymous",      "dealer", "other dealer", "forged manager record",
                                     "representative", "manager"};
        // The writes that take cart lines away run last, the dealer's own
        // after the other dealers', so every earlier row still finds
        // account 1's cart line.
        const QStringList last{"SepetHepsiniSil", "SepetSatirSil", "SiparisKaydet"};
        // Adds one row per access rule for caller w: either all rules outside `last` (late false)
        // or only the three in it (late true).
        const auto add = [&](int w, bool late) {
            for (const AccessRule& rule : AccessRules())
                if (last.contains(QLatin1String(rule.method)) == late)
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1 / %2").arg(QLatin1String(rule.method), QLatin1String(names[w]))))
                        << QString::fromLatin1(rule.method) << w;
        };
        // First pass: every method that removes no cart line, for all six callers in enum order.
        for (int w = 0; w < 6; ++w)
            add(w, false);
        // Second pass: anonymous, other dealer and forged record first, since they must be refused
        // and leave the line in place; the dealer, whose SepetSatirSil removes id.cartLine, comes
        // after them.
        for (const int w : {0, 2, 3, 1, 4, 5})
            add(w, true);
    }

    // Denied calls answer exactly 401 or 403; allowed ones run (an answer
    // below 500 that is neither). No cross-account call succeeds.
    void everyMethodFollowsTheTable() {
        QFETCH(QString, method);
        QFETCH(int, who);
        const Who w = static_cast<Who>(who);
        const AccessRule* rule = FindAccessRule(method);
        QVERIFY(rule);
        // Only the forged-manager caller sends a type-2 record; everyone else sends BAYI's dealer
        // record of account 1.
        const QJsonObject record = RecordOfAccount1(w == Who::ForgedManager ? 2 : 3);
        const QJsonArray params = ParamsFor(method, ids_, record);
        // Keeps ParamsFor in step with the server's method signatures, so a row is never refused
        // for a wrong parameter count instead of for access.
        QCOMPARE(params.size(), FindMethod(method)->inputCount());
        WireReply reply;
        // OtherDealer and ForgedManager both use BAYI4's session and differ only in the record
        // inside the parameters.
        const QList<QByteArray> bearer = [&]() -> QList<QByteArray> {
            switch (w) {
            case Who::Dealer:
                return {"Authorization: Bearer " + SessionOf(server_.port(), "BAYI")};
            case Who::OtherDealer:
            case Who::ForgedManager:
                return {"Authorization: Bearer " + SessionOf(server_.port(), "BAYI4")};
            case Who::Representative:
                return {"Authorization: Bearer " + SessionOf(server_.port(), "TEMSILCI")};
            case Who::Manager:
                return {"Authorization: Bearer " + SessionOf(server_.port(), "MUDUR")};
            case Who::Anonymous:
                break;
            }
            return {};
        }();
        // BuyukGetir always goes out without Authorization, whatever the caller, so its row checks
        // the sign-in call alone; every other method goes anonymous only for Who::Anonymous.
        reply = method == QLatin1String("BuyukGetir") || w == Who::Anonymous
                    ? Anonymous(server_.port(), method, params)
                    : Call(server_.port(), method, params, bearer);
        const int expected = Expected(*rule, w);
        if (expected != 0) {
            // A refusal must match the table's status exactly and carry the matching error class,
            // so a 403 where 401 is expected also fails.
            QVERIFY2(reply.status == expected, qPrintable(QString::number(reply.status) + ' ' + reply.body));
            QCOMPARE(reply.errorClass(),
                     expected == 401 ? QStringLiteral("EUnauthorized") : QStringLiteral("EForbidden"));
        } else {
            // Any answer below 500 other than 0, 401 or 403 counts as "runs", so a 422 for data
            // the method dislikes still passes; the row checks access, not results.
            QVERIFY2(reply.status != 0 && reply.status != 401 && reply.status != 403 && reply.status < 500,
                     qPrintable(QString::number(reply.status) + ' ' + reply.body.left(300)));
        }
        // Every reply, allowed or refused, is scanned, and the found fields are printed when it
        // fails.
        QVERIFY2(Passwords(reply.json()).isEmpty(), qPrintable(Passwords(reply.json()).join(u' ')));
    }

    // A dealer's forged manager record prices nothing: the stored line has the
    // item's list price and the account's discounts, and is his own.
    void aForgedUserTypeChangesNothing() {
        const QList<QByteArray> bayi{"Authorization: Bearer " + SessionOf(server_.port(), "BAYI")};
        // Same layout as ParamsFor's SepetEkle2 row, but with the type-2 record, 0.01 where that
        // row has 10.0, and 100.0 and 99 in the two positions after it.
        const QJsonArray forged{
            RecordOfAccount1(2), 1, ids_.item, "", "", 1, 20, 0.01, 100.0, 99, 0, 0.0, 0.0, 0.0};
        QCOMPARE(Call(server_.port(), "SepetEkle2", forged, bayi).status, 200);
        const QList<QJsonObject> lines = TableRows(Call(server_.port(), "SepetVer2", {1}, bayi).result());
        QVERIFY(!lines.isEmpty());
        // The line with the highest SIRANO is taken as the one the SepetEkle2 call just stored.
        const QJsonObject last =
            *std::max_element(lines.begin(), lines.end(), [](const QJsonObject& a, const QJsonObject& b) {
                return a.value("SIRANO").toInt() < b.value("SIRANO").toInt();
            });
        // A unit price above the forged 0.01 and a positive net total show that the record's staff
        // type did not let those numbers through.
        QVERIFY(last.value("BIRIMFIYAT").toDouble() > 0.01);
        QVERIFY(last.value("NETTUTAR").toDouble() > 0);
    }

    // Sign-in: the right credentials answer the record with the typed
    // password and a session; wrong ones a record that cannot match; an
    // inactive user matches but gets no session; an unknown workstation
    // gets Varmi false.
    void signInAnswers_data() {
        QTest::addColumn<QString>("workstation");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("known");
        QTest::newRow("right") << "DEMO-TEMSILCI2"
                               << "TEMSILCI2"
                               << "1234" << true << true << true;
        QTest::newRow("wrong password") << "DEMO-TEMSILCI3"
                                        << "TEMSILCI3"
                                        << "4321" << false << false << true;
        QTest::newRow("another user's name") << "DEMO-TEMSILCI3"
                                             << "MUDUR"
                                             << "1234" << false << false << true;
        QTest::newRow("no credentials") << "DEMO-TEMSILCI3"
                                        << ""
                                        << "" << false << false << true;
        QTest::newRow("inactive") << "DEMO-PASIF"
                                  << "PASIF"
                                  << "1234" << true << false << true;
        // An unknown workstation is not an error: it answers 200 with FVarmi false.
        QTest::newRow("unknown workstation") << "NO-SUCH"
                                             << "BAYI"
                                             << "1234" << false << false << false;
    }

    void signInAnswers() {
        QFETCH(QString, workstation);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, matches);
        QFETCH(bool, session);
        QFETCH(bool, known);
        // The no-credentials row sends no Authorization header at all rather than an empty Basic
        // one.
        const QList<QByteArray> auth =
            user.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{BasicAuthorization(user, password)};
        const WireReply reply = Anonymous(server_.port(), "BuyukGetir", {workstation}, auth);
        // Every row answers 200, even with wrong credentials; the outcome is only in the record's
        // fields and the session header.
        QCOMPARE(reply.status, 200);
        const QJsonObject f = reply.result().toObject().value("fields").toObject();
        QCOMPARE(f.value("FVarmi").toBool(), known);
        QCOMPARE(f.value("FVersion").toInt(), 1);
        // "Matches" means the record echoes both the typed name and the typed password; for a
        // failed sign-in at least one of them must differ.
        QCOMPARE(f.value("FADI").toString() == user && f.value("FSIFRE").toString() == password, matches);
        QCOMPARE(reply.headers.contains("x-session-token"), session);
        // A record that does not match must also name no account.
        if (!matches)
            QCOMPARE(f.value("FCARINO").toInt(), 0);
    }

    // After four free failures the next attempt waits, even with the right
    // password; the account's owner is told so with 429.
    void guessingIsSlowedDown() {
        const auto attempt = [&](const char* password) {
            return Anonymous(server_.port(), "BuyukGetir", {"DEMO-TEMSILCI4"},
                             {BasicAuthorization("TEMSILCI4", QLatin1String(password))});
        };
        // All five wrong attempts still answer 200 with a non-matching record; only the sixth,
        // with the right password, is refused.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(attempt("0000").status, 200);
        const WireReply locked = attempt("1234");
        QCOMPARE(locked.status, 429);
        QCOMPARE(locked.errorClass(), QStringLiteral("ETooManyRequests"));
        // QTRY_VERIFY polls, since the server's error output may arrive after the reply.
        QTRY_VERIFY(server_.errorOutput().contains("sign-in of TEMSILCI4"));
    }

    // The database and its WAL hold hashes and session digests: its owner's only.
    void databaseFilesAreTheOwnersOnly() {
        // Only group and other read or write bits are checked; the owner's bits and the execute
        // bits may be anything.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther;
        // The empty suffix is the database file and "-wal" its write-ahead log; both must already
        // exist when the test runs.
        for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
            const QFileInfo file(server_.databasePath() + suffix);
            QVERIFY2(file.exists(), qPrintable(file.filePath()));
            QCOMPARE(file.permissions() & others, QFileDevice::Permissions());
        }
    }

    // A session lives in the database: a restarted server still knows it.
    void sessionsSurviveARestart() {
        // Taken before the stop; SessionOf keeps tokens per user, so later calls would answer this
        // same one.
        const QByteArray token = SessionOf(server_.port(), "BAYI4");
        QCOMPARE(server_.stop(), 0);
        QVERIFY(server_.start());
        // BAYI4 asks for account 2's cart with the token issued by the previous server process.
        QCOMPARE(Call(server_.port(), "SepetVer2", {2}, {"Authorization: Bearer " + token}).status, 200);
        // A 64-character token that was never issued must still be refused after the restart.
        const WireReply forged =
            Call(server_.port(), "SepetVer2", {2}, {"Authorization: Bearer " + QByteArray(64, 'a')});
        QCOMPARE(forged.status, 401);
    }

    // A database of the version before hashes, with plain-text passwords:
    // the server hashes them once on start and the users sign in as before.
    void plainTextPasswordsAreHashedOnUpgrade() {
        // Stopped first so the server holds no connection while the schema is edited underneath
        // it.
        QCOMPARE(server_.stop(), 0);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(server_.databasePath());
            QVERIFY(db.open());
            QSqlQuery q(db);
            // Rebuilds the pre-hash shape: drops two tables, renames sifreozet back to sifre in
            // both tables, stores a plain text per user ('ESKI' followed by sirano, so sirano 1
            // gets 'ESKI1'), and removes schema version 3 so that the next start migrates again.
            for (const char* sql :
                 {"DROP TABLE oturum", "DROP TABLE girishata",
                  "ALTER TABLE kullanici RENAME COLUMN sifreozet TO sifre",
                  "ALTER TABLE istek RENAME COLUMN sifreozet TO sifre",
                  "UPDATE kullanici SET sifre = 'ESKI' || sirano", "UPDATE istek SET sifre = 'X'",
                  "DELETE FROM schema_version WHERE version = 3"})
                QVERIFY2(q.exec(QLatin1String(sql)), sql);
        }
        // Runs after the scope has closed db and q, so the server starts with no connection of the
        // test open on the file.
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        QVERIFY(server_.start());
        const QString db = server_.databasePath();
        // After the start no user row and no request row may hold anything but an argon2id hash.
        QCOMPARE(Scalar(db, "SELECT COUNT(*) FROM kullanici WHERE sifreozet NOT LIKE '$argon2id$%'").toInt(),
                 0);
        QCOMPARE(Scalar(db, "SELECT COUNT(*) FROM istek WHERE sifreozet NOT LIKE '$argon2id$%'").toInt(), 0);
        // ESKI1 is the plain text the UPDATE gave the user with sirano 1; signing in as BAYI with
        // it shows the hash was made from the old password.
        const WireReply reply =
            Anonymous(server_.port(), "BuyukGetir", {"DEMO-BAYI"}, {BasicAuthorization("BAYI", "ESKI1")});
        QCOMPARE(reply.result()["fields"]["FSIFRE"].toString(), QStringLiteral("ESKI1"));
        QVERIFY(reply.headers.contains("x-session-token"));
    }

private:
    TestServer server_;
    // Filled once in initTestCase and read by every data row of the table test.
    Ids ids_;
};

QTEST_GUILESS_MAIN(ServerAccessTest)
#include "tst_ServerAccess.moc"
