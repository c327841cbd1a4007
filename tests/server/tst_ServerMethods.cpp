// The remote methods backed by the database, over HTTP against the demo
// data: sign-in record, stock search, and the cart.
#include "TestServer.h"
#include "WireClient.h"
#include "codec/TableCodec.h"
#include "support/Missing.h"
#include <QtTest>
#include <cmath>

using namespace nervalo;

namespace {
double Round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

// A cart line written by a representative (user type 1), whose price and
// rates the server keeps.
QJsonArray CartLine(int carino, int stokno, double miktar, double fiyat, double ind1, int tenth,
                    double ind2 = 0, double ind3 = 0, double ind4 = 0, double kdv = 20) {
    return {LoginFor(carino, 1),
            carino,
            stokno,
            "CODE",
            "ITEM",
            miktar,
            kdv,
            fiyat,
            ind1,
            1,
            tenth,
            ind2,
            ind3,
            ind4};
}
} // namespace

class ServerMethodsTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (const QString missing = TestServer::unavailableReason(); !missing.isEmpty())
            NERVALO_SKIP_MISSING(missing);
        QVERIFY(server_.start());
    }

    void signInRecordOfWorkstation_data() {
        QTest::addColumn<QString>("workstation");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("account");
        QTest::addColumn<QString>("representative");

        QTest::newRow("dealer") << "DEMO-BAYI" << true << "BAYI" << 3 << 1 << 1 << "AHMET YILMAZ";
        QTest::newRow("dealer of type 4") << "DEMO-BAYI4" << true << "BAYI4" << 4 << 1 << 2 << "AHMET YILMAZ";
        QTest::newRow("representative")
            << "DEMO-TEMSILCI" << true << "TEMSILCI" << 1 << 1 << 0 << "AHMET YILMAZ";
        QTest::newRow("manager") << "DEMO-MUDUR" << true << "MUDUR" << 2 << 1 << 0 << "SELİN AKSOY";
        QTest::newRow("inactive") << "DEMO-PASIF" << true << "PASIF" << 3 << 0 << 3 << "ELİF KAYA";
        QTest::newRow("unknown") << "NO-SUCH-PC" << false << "" << 1 << 0 << 0 << "";
        QTest::newRow("blank") << "" << false << "" << 1 << 0 << 0 << "";
    }

    void signInRecordOfWorkstation() {
        QFETCH(QString, workstation);
        QFETCH(bool, known);
        QFETCH(QString, user);
        QFETCH(int, type);
        QFETCH(int, active);
        QFETCH(int, account);
        QFETCH(QString, representative);

        const WireReply reply = Call(server_.port(), QStringLiteral("BuyukGetir"), {workstation});
        QCOMPARE(reply.status, 200);
        const QJsonObject record = reply.result().toObject();
        QCOMPARE(record.value("type").toString(), QStringLiteral("baglantiu.TSonucBilgisi"));
        const QJsonObject f = record.value("fields").toObject();
        QCOMPARE(f.size(), 20);
        QCOMPARE(f.value("FBILGISAYARID").toString(), workstation);
        QCOMPARE(f.value("FVarmi").toBool(), known);
        QCOMPARE(f.value("FADI").toString(), user);
        QCOMPARE(f.value("FMusteriTipi").toInt(), type);
        QCOMPARE(f.value("FAKTIF").toInt(), active);
        QCOMPARE(f.value("FCARINO").toInt(), account);
        QCOMPARE(f.value("FSaticiAdi").toString(), representative);
        QCOMPARE(f.value("FVersion").toInt(), 1);
        QCOMPARE(f.value("FSIFRE").toString(), known ? QStringLiteral("1234") : QString());
        QCOMPARE(f.value("FSirano").toInt() > 0, known);
        QCOMPARE(f.value("Fcarikod").toString().isEmpty(), account == 0);
    }

    void stockSearchFoldsTurkishLetters_data() {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QStringList>("inName");

        QTest::newRow("plain word") << "FILTRE" << QStringList{"FİLTRE"};
        QTest::newRow("lower case, no Turkish letters") << "yag filtresi" << QStringList{"YAĞ FİLTRESİ"};
        QTest::newRow("Turkish upper case") << "YAĞ FİLTRESİ" << QStringList{"YAĞ FİLTRESİ"};
        QTest::newRow("dotless i and extra blanks") << "  hava   fıltresı " << QStringList{"HAVA FİLTRESİ"};
        QTest::newRow("words in any order") << "ford yağ filtresi" << QStringList{"YAĞ FİLTRESİ", "FORD"};
        QTest::newRow("other name") << "oil filter" << QStringList{"YAĞ FİLTRESİ"};
    }

    void stockSearchFoldsTurkishLetters() {
        QFETCH(QString, kod);
        QFETCH(QStringList, inName);

        const WireReply reply = Call(server_.port(), QStringLiteral("StokAraGetir"), {kod, LoginFor(1)});
        QCOMPARE(reply.status, 200);
        const QList<QJsonObject> rows = TableRows(reply.result());
        QVERIFY(!rows.isEmpty());
        QVERIFY(rows.size() <= 500);
        int previous = 0;
        for (const QJsonObject& row : rows) {
            for (const QString& word : inName)
                QVERIFY2(row.value("ADI").toString().contains(word), qPrintable(row.value("ADI").toString()));
            const int item = row.value("STOK_STOKNO").toInt();
            QVERIFY2(previous < item, "rows are in catalogue order");
            previous = item;
        }
    }

    void stockSearchCarriesAccountPrices() {
        const WireReply reply = Call(server_.port(), QStringLiteral("StokAraGetir"), {"FILTRE", LoginFor(1)});
        QCOMPARE(reply.status, 200);
        const QStringList expected{
            "STOK_STOKNO",   "BARKOD",         "ADI",   "DIGERADI",  "OEM1",        "OEM2",
            "OEM3",          "OEM4",           "OEMNO", "FINISHKOD", "URETICIKODU", "BARKOD_BARKODNO",
            "DPKOD",         "PKOD",           "BIRIM", "MARKA",     "MODEL",       "ANAGRUP",
            "OZELKOD",       "DURUM",          "RESIM", "Y",         "K",           "KALAN",
            "ALINANSIPARIS", "VERILENSIPARIS", "KDV",   "FIYAT",     "LISTEFIYAT1", "KAMPFIYAT",
            "IND1",          "IND2",           "IND3",  "IND4",      "INDIRIMYAZI", "NETFIYAT",
            "KDVDAHIL"};
        QCOMPARE(TableColumns(reply.result()), expected);

        // Account 1 has the rates 10 and 5.
        for (const QJsonObject& row : TableRows(reply.result())) {
            QCOMPARE(row.value("IND1").toDouble(), 10.0);
            QCOMPARE(row.value("IND2").toDouble(), 5.0);
            QCOMPARE(row.value("INDIRIMYAZI").toString(), QStringLiteral("10+5"));
            const double net = Round2(row.value("FIYAT").toDouble() * 0.9 * 0.95);
            QCOMPARE(row.value("NETFIYAT").toDouble(), net);
            QCOMPARE(row.value("KDVDAHIL").toDouble(), Round2(net * (1 + row.value("KDV").toInt() / 100.0)));
            QVERIFY(row.value("DURUM").toInt() >= 0 && row.value("DURUM").toInt() <= 5);
        }
    }

    void stockSearchFindsByCodeAndOemNumber() {
        const QJsonObject first =
            TableRows(Call(server_.port(), QStringLiteral("StokAraGetir"), {"FILTRE", LoginFor(1)}).result())
                .value(0);
        for (const char* column : {"BARKOD", "OEM1"}) {
            const QString key = first.value(QLatin1String(column)).toString().toLower();
            const auto rows =
                TableRows(Call(server_.port(), QStringLiteral("StokAraGetir"), {key, LoginFor(1)}).result());
            QVERIFY2(std::any_of(rows.begin(), rows.end(),
                                 [&](const QJsonObject& r) {
                                     return r.value("STOK_STOKNO") == first.value("STOK_STOKNO");
                                 }),
                     column);
        }
    }

    void stockSearchRefusals_data() {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<int>("account");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errorClass");
        QTest::addColumn<int>("rows");

        QTest::newRow("blank") << "   " << 1 << 400 << "EInvalidParams" << 0;
        QTest::newRow("unknown account") << "FILTRE" << 999 << 422 << "EValidation" << 0;
        QTest::newRow("percent is no wildcard") << "%" << 1 << 200 << "" << 0;
        QTest::newRow("underscore is no wildcard") << "_" << 1 << 200 << "" << 0;
        QTest::newRow("quote is plain text") << "' OR 1=1 --" << 1 << 200 << "" << 0;
    }

    void stockSearchRefusals() {
        QFETCH(QString, kod);
        QFETCH(int, account);
        QFETCH(int, status);
        QFETCH(QString, errorClass);
        QFETCH(int, rows);
        const WireReply reply =
            Call(server_.port(), QStringLiteral("StokAraGetir"), {kod, LoginFor(account)});
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.errorClass(), errorClass);
        if (status == 200)
            QCOMPARE(TableRows(reply.result()).size(), rows);
    }

    void cartFlow() {
        const auto cart = [&] {
            return TableRows(Call(server_.port(), QStringLiteral("SepetVer2"), {1}).result());
        };
        const auto call = [&](const char* method, const QJsonArray& params) {
            const WireReply reply = Call(server_.port(), QLatin1String(method), params);
            [&] { QCOMPARE(reply.status, 200); }();
            return reply.result();
        };
        const int before = static_cast<int>(cart().size());
        QVERIFY(before > 0);

        // Add: 3 × 100 at 10 % + 5 %, 20 % VAT.
        QCOMPARE(call("SepetEkle2", CartLine(1, 10, 3, 100, 10, 0, 5)), QJsonValue(1));
        QList<QJsonObject> lines = cart();
        QCOMPARE(lines.size(), before + 1);
        QJsonObject line = lines.last();
        const int sirano = line.value("SIRANO").toInt();
        QCOMPARE(line.value("STOKNO").toInt(), 10);
        QCOMPARE(line.value("CARINO").toInt(), 1);
        QCOMPARE(line.value("MIKTAR").toInt(), 3);
        QCOMPARE(line.value("SEC").toInt(), 0);
        QCOMPARE(line.value("TUTAR").toDouble(), 300.0);
        QCOMPARE(line.value("NETBIRIMFIYAT").toDouble(), 85.5);
        QCOMPARE(line.value("NETTUTAR").toDouble(), 256.5);
        QCOMPARE(line.value("INDIRIMTUTAR").toDouble(), 43.5);
        QCOMPARE(line.value("VERGITUTARI").toDouble(), 51.3);
        QCOMPARE(line.value("INDIRIMYAZI").toString(), QStringLiteral("10+5"));
        // The giver is whoever is signed in (the representative here), never
        // the user number the call sends.
        QCOMPARE(line.value("VEREN").toString(), QStringLiteral("TEMSILCI"));
        QVERIFY(line.value("VERILISTARIHI").toDouble() > 45000);

        // Update: 2 × 100 without discount.
        QCOMPARE(call("SepetGuncelle2", CartLine(1, 10, 2, 100, 0, sirano)), QJsonValue(1));
        line = cart().last();
        QCOMPARE(line.value("SIRANO").toInt(), sirano);
        QCOMPARE(line.value("MIKTAR").toInt(), 2);
        QCOMPARE(line.value("NETTUTAR").toDouble(), 200.0);
        QCOMPARE(line.value("INDIRIMTUTAR").toDouble(), 0.0);
        QCOMPARE(line.value("VERGITUTARI").toDouble(), 40.0);
        QCOMPARE(line.value("INDIRIMYAZI").toString(), QString());

        QCOMPARE(call("SepetSecimGuncelle", {sirano, 1}), QJsonValue(QJsonValue::Null));
        QCOMPARE(cart().last().value("SEC").toInt(), 1);

        QCOMPARE(call("SepetSatirSil", {LoginFor(1), sirano, "CODE-ITEM"}), QJsonValue(1));
        lines = cart();
        QCOMPARE(lines.size(), before);
        QVERIFY(std::none_of(lines.begin(), lines.end(),
                             [&](const QJsonObject& l) { return l.value("SIRANO").toInt() == sirano; }));

        QCOMPARE(call("SepetHepsiniSil", {LoginFor(1)}), QJsonValue(before));
        QVERIFY(cart().isEmpty());
        QCOMPARE(call("SepetHepsiniSil", {LoginFor(1)}), QJsonValue(0));
    }

    // A dealer's proposed price, rates and VAT give way to the item's price
    // and the account's rates; a campaign item keeps its campaign price.
    void dealerLinesTakeTheServersTerms() {
        const QList<QJsonObject> items =
            TableRows(Result(server_.port(), "StokAraGetir", {"FILTRE", LoginFor(1)}));
        QVERIFY(!items.isEmpty());
        const QJsonObject item = items.first();
        const int stokno = item.value("STOK_STOKNO").toInt();
        QJsonArray line = CartLine(1, stokno, 2, 1.0, 50, 0, 50, 0, 0, 1);
        line[0] = LoginFor(1, 3);
        QCOMPARE(Result(server_.port(), "SepetEkle2", line), QJsonValue(1));
        const QJsonObject stored = TableRows(Result(server_.port(), "SepetVer2", {1})).last();
        QCOMPARE(stored.value("STOKNO").toInt(), stokno);
        QCOMPARE(stored.value("BIRIMFIYAT").toDouble(), item.value("FIYAT").toDouble());
        QCOMPARE(stored.value("NETBIRIMFIYAT").toDouble(), item.value("NETFIYAT").toDouble());
        QCOMPARE(stored.value("KDV").toDouble(), item.value("KDV").toDouble());
        QCOMPARE(stored.value("INDIRIMORANI1").toDouble(), item.value("IND1").toDouble());
        QCOMPARE(stored.value("INDIRIMYAZI").toString(), item.value("INDIRIMYAZI").toString());
        QCOMPARE(Result(server_.port(), "SepetSatirSil", {LoginFor(1), stored.value("SIRANO"), "x"}),
                 QJsonValue(1));
    }

    void binaryCartDecodesToTheJsonTable() {
        const WireReply json = Call(server_.port(), QStringLiteral("SepetVer2"), {2});
        const WireReply binary = Call(server_.port(), QStringLiteral("SepetVer2"), {2},
                                      {"Accept: application/x-nervalo-table, application/json"});
        QCOMPARE(binary.status, 200);
        QCOMPARE(binary.headers.value("content-type"), QByteArray("application/x-nervalo-table"));
        QVERIFY(!TableRows(json.result()).isEmpty());
        QVERIFY(SameTable(json.result(), DecodeTableBinary(binary.body)));
    }

    void cartRefusesBadLines_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errorClass");

        const QString invalid = QStringLiteral("EInvalidParams");
        const QString validation = QStringLiteral("EValidation");
        QTest::newRow("zero quantity") << "SepetEkle2" << CartLine(2, 10, 0, 100, 0, 0) << 400 << invalid;
        QTest::newRow("fractional quantity")
            << "SepetEkle2" << CartLine(2, 10, 1.5, 100, 0, 0) << 400 << invalid;
        QTest::newRow("quantity above limit")
            << "SepetEkle2" << CartLine(2, 10, 1000001, 100, 0, 0) << 400 << invalid;
        QTest::newRow("negative price") << "SepetEkle2" << CartLine(2, 10, 1, -1, 0, 0) << 400 << invalid;
        QTest::newRow("rate above 100")
            << "SepetEkle2" << CartLine(2, 10, 1, 100, 0, 0, 0, 101) << 400 << invalid;
        QTest::newRow("negative rate") << "SepetEkle2" << CartLine(2, 10, 1, 100, -5, 0) << 400 << invalid;
        QTest::newRow("negative VAT")
            << "SepetEkle2" << CartLine(2, 10, 1, 100, 0, 0, 0, 0, 0, -1) << 400 << invalid;
        QTest::newRow("unknown item")
            << "SepetEkle2" << CartLine(2, 99999999, 1, 100, 0, 0) << 422 << validation;
        QTest::newRow("unknown account")
            << "SepetEkle2" << CartLine(999, 10, 1, 100, 0, 0) << 422 << validation;
        QTest::newRow("update of an unknown line")
            << "SepetGuncelle2" << CartLine(2, 10, 1, 100, 0, 999999) << 422 << validation;
        QTest::newRow("update of another account's line")
            << "SepetGuncelle2" << CartLine(3, 10, 1, 100, 0, OtherAccountLine) << 422 << validation;
        QTest::newRow("delete of another account's line")
            << "SepetSatirSil" << QJsonArray{LoginFor(3), OtherAccountLine, "x"} << 422 << validation;
        QTest::newRow("selection flag 2")
            << "SepetSecimGuncelle" << QJsonArray{OtherAccountLine, 2} << 400 << invalid;
        QTest::newRow("selection of an unknown line")
            << "SepetSecimGuncelle" << QJsonArray{999999, 1} << 422 << validation;
    }

    void cartRefusesBadLines() {
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        QFETCH(int, status);
        QFETCH(QString, errorClass);

        const QJsonValue before = Call(server_.port(), QStringLiteral("SepetVer2"), {2}).result();
        QVERIFY(TableRows(before).size() > 0);
        const WireReply reply = Call(server_.port(), method, params);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.errorClass(), errorClass);
        QCOMPARE(Call(server_.port(), QStringLiteral("SepetVer2"), {2}).result(), before);
    }

private:
    // The demo cart line of account 2 (the fourth demo line).
    static constexpr int OtherAccountLine = 4;
    TestServer server_;
};

QTEST_GUILESS_MAIN(ServerMethodsTest)
#include "tst_ServerMethods.moc"
