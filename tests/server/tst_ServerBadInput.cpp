// Every method's answer to bad input: a clear error of the right class, and
// nothing changed. Texts with SQL metacharacters are plain text.
#include "TestServer.h"
#include "WireClient.h"
#include "records/RecordJson.h"
#include "support/Missing.h"
#include <QtTest>

using namespace nervalo;

namespace {
// The "fields" object of a marshalled record, or an empty object when the record has none.
QJsonObject Fields(const QJsonObject& record) {
    return record.value(QStringLiteral("fields")).toObject();
}

// Works on a copy: the record is taken by value, its fields are replaced with FMusteriTipi set to
// `type`, and the copy is returned. WithType(LoginFor(1), 2) is the manager record used below.
QJsonObject WithType(QJsonObject record, int type) {
    QJsonObject f = Fields(record);
    f.insert(QStringLiteral("FMusteriTipi"), type);
    record.insert(QStringLiteral("fields"), f);
    return record;
}

// Builds the 16 parameters of MailGonserCari: "x0" to "x15", except index `blank` holds spaces and
// index 14 holds `mail`. For example, Mail(11) blanks the contact at 11, while Mail(14) puts a
// single space where the address goes.
QJsonArray Mail(int blank = -1, const QString& mail = QStringLiteral("a@b.tr")) {
    QJsonArray m;
    for (int i = 0; i < 16; ++i)
        m << (i == blank ? QStringLiteral("   ") : QStringLiteral("x%1").arg(i));
    m[14] = blank == 14 ? QStringLiteral(" ") : mail;
    return m;
}

// MailGonserCariNormal takes one parameter more than MailGonserCari, so the free text is appended
// as the 17th.
QJsonArray FreeMail(int blank, const QString& text) {
    QJsonArray m = Mail(blank);
    m.append(text);
    return m;
}
} // namespace

class ServerBadInputTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (const QString missing = TestServer::unavailableReason(); !missing.isEmpty())
            NERVALO_SKIP_MISSING(missing);
        QVERIFY(server_.start());
    }

    void refusedAndNothingChanges_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errorClass");

        // The data function already calls the running server, so it depends on initTestCase having
        // started it.
        const int port = server_.port();
        const QString invalid = QStringLiteral("EInvalidParams");
        const QString validation = QStringLiteral("EValidation");
        const QString forbidden = QStringLiteral("EForbidden");
        const QString malformed = QStringLiteral("EMalformedRequest");
        const QJsonObject dealer = LoginFor(1);
        const QJsonObject manager = WithType(LoginFor(1), 2);
        // Account 999 is the account these rows treat as unknown, as are ids like 999999 below.
        const QJsonObject stranger = LoginFor(999);
        const QString longText(201, u'A');

        // A backorder line of account 1 that was partly delivered.
        QJsonObject partly;
        // Keeps the last backorder line of account 1 with something delivered; its line, movement
        // and item numbers feed the close, change and price rows.
        for (const QJsonObject& l : TableRows(Result(port, "BakiyelerVer2", {1})))
            if (l.value("TESLIMEDILEN").toInt() > 0)
                partly = l;
        QVERIFY(!partly.isEmpty());
        const QJsonValue line = partly.value("SIRANO"), move = partly.value("STOKHAR_NO"),
                         item = partly.value("STOK_STOKNO");
        // The first order and statement row of account 2 supply the "another account's" rows; with
        // no rows, value(0) gives an empty object, whose IDNO is undefined.
        const QJsonObject order2 = TableRows(Result(port, "OncekiSiparisler", {2})).value(0);
        const QJsonObject invoice2 = TableRows(Result(port, "CariEkstreVer", {2})).value(0);

        const auto row = [](const char* name, const char* method, const QJsonArray& params, int status,
                            const QString& errorClass) {
            QTest::newRow(name) << QString::fromLatin1(method) << params << status << errorClass;
        };
        row("sign-in: identifier too long", "BuyukGetir", {longText}, 400, invalid);
        row("card: negative user", "MobilCariBilgisiGetir", {-1, "DEMO-BAYI"}, 400, invalid);
        row("card: neither user nor workstation", "MobilCariBilgisiGetir", {0, " "}, 400, invalid);
        row("mail: blank contact", "MailGonserCari", Mail(11), 422, validation);
        row("mail: no mail address", "MailGonserCari", Mail(-1, "nobody"), 422, validation);
        row(
            "mail: field too long", "MailGonserCari",
            [&] {
                QJsonArray m = Mail();
                m[2] = longText;
                return m;
            }(),
            400, invalid);
        row("free mail: blank subject", "MailGonserCariNormal", FreeMail(1, "text"), 422, validation);
        row("free mail: blank text", "MailGonserCariNormal", FreeMail(-1, "  "), 422, validation);
        row("search: text too long", "StokAraGetir", {longText, dealer}, 400, invalid);
        row("search: too many words", "StokAraGetir", {"A B C D E F G H I J K L M N O P Q", dealer}, 400,
            invalid);
        row("search: unknown account", "StokAraGetir", {"FILTRE", stranger}, 422, validation);
        row("new items: unknown account", "YenilerVer2", {999}, 422, validation);
        row("campaign: user type 5", "KampanyaliVer2", {1, 5}, 400, invalid);
        row("campaign: unknown account", "KampanyaliVer2", {999, 3}, 422, validation);
        row("picture: unknown item", "ResimVer5", {99999999}, 422, validation);
        row("movements: unknown account", "StokHareketVer", {999, 1}, 422, validation);
        row("movements: unknown item", "StokHareketVer", {1, -4}, 422, validation);
        row("cart: unknown account", "SepetVer2", {999}, 422, validation);
        row("cart delete: reason too long", "SepetSatirSil", {dealer, 1, QString(1001, u'x')}, 400, invalid);
        row("delivery kinds: a parameter too many", "TeslimVer", {1}, 400, invalid);
        row("cargo types: a parameter too many", "KargoVer", {1}, 400, invalid);
        row("carriers: unknown cargo type", "KargolarVer", {77}, 422, validation);
        // The dealer record is account 1 while the order names account 2, so it is refused as
        // forbidden rather than as invalid data.
        row("order: account differs from the record", "SiparisKaydet", {dealer, 2, 1, 1, "", 1, 1}, 403,
            forbidden);
        row("order: unknown delivery kind", "SiparisKaydet", {dealer, 1, 9, 1, "", 1, 1}, 422, validation);
        row("order: unknown cargo type", "SiparisKaydet", {dealer, 1, 1, 9, "", 1, 1}, 422, validation);
        row("order: carrier of another type", "SiparisKaydet", {dealer, 1, 1, 2, "", 1, 1}, 422, validation);
        row("order: unknown carrier", "SiparisKaydet", {dealer, 1, 1, 1, "", 1, 4242}, 422, validation);
        row("order: message too long", "SiparisKaydet", {dealer, 1, 1, 1, QString(2001, u'm'), 1, 1}, 400,
            invalid);
        // Account 4's own record and account, so only the empty selection can cause the refusal.
        row("order: nothing selected", "SiparisKaydet", {LoginFor(4), 4, 1, 1, "", 1, 1}, 422, validation);
        row("orders: unknown account", "OncekiSiparisler", {999}, 422, validation);
        row("order lines: another account's order", "SiparisAyrintisi2", {1, order2.value("IDNO")}, 422,
            validation);
        row("order lines: unknown order", "SiparisAyrintisi2", {1, 999999}, 422, validation);
        row("order footer: unknown order", "SiparisAytintisiDip", {0, 999999}, 422, validation);
        row("order footer: another account's order", "SiparisAytintisiDip", {1, order2.value("IDNO")}, 422,
            validation);
        row("all orders: unknown account", "TumSiparislerVer", {999, 0}, 422, validation);
        row("backorders: unknown account", "BakiyelerVer2", {999}, 422, validation);
        row("close: unknown line", "BakiyeDuzenle", {dealer, 0, 999999, 1, 1, 1, ""}, 422, validation);
        // Account 2's record aimed at account 1's line answers 422, not 403: the line is treated
        // as one that does not belong to the record's account.
        row("close: line of another account", "BakiyeDuzenle", {LoginFor(2), item, line, move, 1, 1, ""}, 422,
            validation);
        // Adding 100000 gives a movement number that does not belong to the chosen line.
        row("close: movement of another line", "BakiyeDuzenle",
            {dealer, item, line, move.toInt() + 100000, 1, 1, ""}, 422, validation);
        row("close: negative quantity", "BakiyeDuzenle", {dealer, item, line, move, -1, 1, ""}, 400, invalid);
        row("close: absurd quantity", "BakiyeDuzenle", {dealer, item, line, move, 1e300, 1, ""}, 400,
            invalid);
        row("change: balance 0", "BakiyeDegistir", {dealer, item, line, move, 0, 0, ""}, 400, invalid);
        row("change: fractional balance", "BakiyeDegistir", {dealer, item, line, move, 1.5, 1.5, ""}, 400,
            invalid);
        row("change: another item", "BakiyeDegistir", {dealer, item.toInt() + 1, line, move, 1, 1, ""}, 422,
            validation);
        row("price: rate above 100", "BakiyeFiyatDegistir", {manager, 0, line, move, 5, 5, "", 10.0, 101.0},
            400, invalid);
        row("price: negative price", "BakiyeFiyatDegistir", {manager, 0, line, move, 5, 5, "", -1.0, 0.0},
            400, invalid);
        row("price: by a dealer", "BakiyeFiyatDegistir", {dealer, 0, line, move, 5, 5, "", 10.0, 0.0}, 403,
            forbidden);
        // The new quantity is set one below what the line has already delivered.
        row("price: below what was delivered", "BakiyeFiyatDegistir",
            {manager, 0, line, move, partly.value("TESLIMEDILEN").toInt() - 1, 1, "", 10.0, 0.0}, 422,
            validation);
        row("statement: unknown account", "CariEkstreVer", {999}, 422, validation);
        row("invoice: another account's", "FaturaGetir", {1, invoice2.value("IDNO")}, 422, validation);
        row("invoice totals: unknown", "FaturaAltGetir", {999999}, 422, validation);
        row("collection: unknown", "Tahsilat", {999999}, 422, validation);
        row("card payment of: unknown collection", "SanalposSiranoVer", {999999}, 422, validation);
        row("receipt: unknown card payment", "SAnalPosPdfVer", {999999}, 422, validation);
        row("overdue: unknown account", "CariVadeGunGecmismiBul", {999}, 422, validation);
        row("customers: text too long", "CariAra", {manager, longText}, 400, invalid);
        row("customers: null record", "CariAra", {QJsonValue::Null, ""}, 400, invalid);
        // A marshalled record of another class where a login record is expected.
        row("cart count: record of another class", "SepetSayisi", {Marshal(TTusSonuclari())}, 400, invalid);
        // The manager record with FCARINO removed from its fields.
        row("stage counts: record missing a field", "TusSonuclariVer", {[&] {
                QJsonObject r = manager;
                QJsonObject f = Fields(r);
                f.remove("FCARINO");
                r["fields"] = f;
                return r;
            }()},
            400, invalid);
        row("customers by stage: 0", "CariSepetVer", {manager, 0}, 400, invalid);
        row("customers by stage: 8", "CariSepetVer", {manager, 8}, 400, invalid);
        row("report: number 5", "RaporGetir", {5, 5, 1, 1, "", 45000.0, 45000.0}, 400, invalid);
        row("report: part differs", "RaporGetir", {6, 1, 1, 1, "", 45000.0, 45000.0}, 400, invalid);
        row("report: negative date", "RaporGetir", {6, 6, 1, 1, "", -5.0, 45000.0}, 400, invalid);
        row("report: date past 9999", "RaporGetir", {7, 7, 1, 1, "", 45000.0, 1e7}, 400, invalid);
        row("report: unknown account", "RaporGetir", {7, 7, 1, 999, "", 45000.0, 45100.0}, 422, validation);
        row("received orders: bad date", "RaporAlinanSiparisler", {manager, 0.0, 45000.0}, 400, invalid);
        row("best sellers: bad date", "RaporEnCokSatilanStoklar", {manager, 45000.0, 3e6}, 400, invalid);
        row("ticker: a parameter too many", "KayanYaziGetir", {1}, 400, invalid);
        row("banner: a parameter too many", "BannerResimVer2", {1}, 400, invalid);
        row("balloons: unknown account", "BalonGetir", {stranger}, 422, validation);
        row("advertisement count: a parameter", "AcilisReklamAdet", {1}, 400, invalid);
        row("advertisement: -1", "AcilisREklamVer", {-1}, 422, validation);
        row("announcements: a parameter", "AcilisEkranlarVer2", {"x"}, 400, invalid);
        row("selection: text for Integer", "SepetSecimGuncelle", {"1", 1}, 400, invalid);
        // The two metacharacter rows expect success with no error class; the unchanged snapshot
        // afterwards shows the text was not executed.
        row("metacharacters are text", "StokAraGetir", {"x' OR '1'='1\"; DROP TABLE stok; --", dealer}, 200,
            "");
        row(
            "metacharacters in a request", "MailGonserCari",
            [&] {
                QJsonArray m = Mail();
                m[2] = "'); DELETE FROM istek; --";
                return m;
            }(),
            200, "");
        Q_UNUSED(malformed);
    }

    void refusedAndNothingChanges() {
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        QFETCH(int, status);
        QFETCH(QString, errorClass);
        const int port = server_.port();
        // Account 1's cart, backorders, orders and statement, read before and after each call;
        // Result fails the test if any of these reads fails.
        const auto snapshot = [&] {
            return QJsonArray{Result(port, "SepetVer2", {1}), Result(port, "BakiyelerVer2", {1}),
                              Result(port, "OncekiSiparisler", {1}), Result(port, "CariEkstreVer", {1})};
        };
        const QJsonArray before = snapshot();
        // Sent with Call, so the server sees the signed-in caller the header's rules pick for the
        // method, not an anonymous one.
        const WireReply reply = Call(port, method, params);
        QVERIFY2(reply.status == status, reply.body.constData());
        QCOMPARE(reply.errorClass(), errorClass);
        // A refusal must explain itself: a message of ten characters or fewer fails the row.
        if (status != 200) {
            const QString message = reply.json().value("error").toObject().value("message").toString();
            QVERIFY2(message.size() > 10, qPrintable(message));
        }
        // The four answers are compared whole, so any change fails the row, including after the
        // 200 rows.
        QCOMPARE(snapshot(), before);
    }

private:
    TestServer server_;
};

QTEST_GUILESS_MAIN(ServerBadInputTest)
#include "tst_ServerBadInput.moc"
