// Pieces of the server that are easiest to check on their own: search
// folding, money arithmetic and password masking.
#include "http/RequestLog.h"
#include "store/Pricing.h"
#include "store/TurkishFold.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace nervalo;

class ServerUnitsTest final : public QObject {
    Q_OBJECT

private slots:
    void foldForSearch_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("dotted and dotless i alike") << "ıIiİ"
                                                    << "IIII";
        QTest::newRow("Turkish letters") << "şğüöçŞĞÜÖÇ"
                                         << "SGUOCSGUOC";
        QTest::newRow("item name") << "Yağ Filtresi"
                                   << "YAG FILTRESI";
        QTest::newRow("decomposed İ") << QStringLiteral("I\u0307STANBUL") << "ISTANBUL";
        QTest::newRow("digits and signs stay") << "0 986-4B2/043%"
                                               << "0 986-4B2/043%";
        QTest::newRow("empty") << ""
                               << "";
    }

    void foldForSearch() {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(FoldForSearch(text), folded);
    }

    void searchWordsAreFoldedAndUnique() {
        QCOMPARE(SearchWords(u"  yağ  YAG filtresi "), (QStringList{"YAG", "FILTRESI"}));
        QVERIFY(SearchWords(u"   ").isEmpty());
    }

    void lineAmounts_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<double>("vat");
        QTest::addColumn<QList<double>>("expected"); // tutar, net unit, net, discount, tax

        QTest::newRow("no discount") << 2.0 << 100.0 << QList<double>{0, 0, 0, 0} << 20.0
                                     << QList<double>{200, 100, 200, 0, 40};
        QTest::newRow("chained rates") << 3.0 << 100.0 << QList<double>{10, 5, 0, 0} << 20.0
                                       << QList<double>{300, 85.5, 256.5, 43.5, 51.3};
        QTest::newRow("all four rates") << 1.0 << 1000.0 << QList<double>{20, 5, 2.5, 1} << 20.0
                                        << QList<double>{1000, 733.59, 733.59, 266.41, 146.72};
        QTest::newRow("half cent rounds up")
            << 1.0 << 1.005 << QList<double>{0, 0, 0, 0} << 0.0 << QList<double>{1.01, 1.01, 1.01, 0, 0};
        QTest::newRow("net unit price is rounded first")
            << 3.0 << 9.99 << QList<double>{12.5, 0, 0, 0} << 10.0
            << QList<double>{29.97, 8.74, 26.22, 3.75, 2.62};
        QTest::newRow("full discount")
            << 5.0 << 40.0 << QList<double>{100, 0, 0, 0} << 20.0 << QList<double>{200, 0, 0, 200, 0};
    }

    void lineAmounts() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(QList<double>, rates);
        QFETCH(double, vat);
        QFETCH(QList<double>, expected);
        const LineAmounts a = ComputeLine(quantity, price, {rates[0], rates[1], rates[2], rates[3]}, vat);
        QCOMPARE(a.tutar, expected[0]);
        QCOMPARE(a.netBirimFiyat, expected[1]);
        QCOMPARE(a.netTutar, expected[2]);
        QCOMPARE(a.indirimTutar, expected[3]);
        QCOMPARE(a.vergiTutari, expected[4]);
    }

    void discountText_data() {
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QList<double>{0, 0, 0, 0} << "";
        QTest::newRow("two") << QList<double>{10, 5, 0, 0} << "%10+%5";
        QTest::newRow("gap and fraction") << QList<double>{0, 2.5, 0, 1} << "%2.5+%1";
    }

    void discountText() {
        QFETCH(QList<double>, rates);
        QFETCH(QString, text);
        QCOMPARE(DiscountText({rates[0], rates[1], rates[2], rates[3]}), text);
    }

    void maskPasswords_data() {
        const QJsonObject login{{"type", "baglantiu.TSonucBilgisi"},
                                {"id", 1},
                                {"fields", QJsonObject{{"FADI", "BAYI"}, {"FSIFRE", "1234"}}}};
        QJsonObject masked = login;
        masked["fields"] = QJsonObject{{"FADI", "BAYI"}, {"FSIFRE", "***"}};

        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonValue>("params");
        QTest::addColumn<QJsonValue>("logged");
        QTest::newRow("record field")
            << "SepetHepsiniSil" << QJsonValue(QJsonArray{login}) << QJsonValue(QJsonArray{masked});
        QJsonArray mail;
        for (int i = 0; i < 16; ++i)
            mail << QStringLiteral("v%1").arg(i);
        QJsonArray mailMasked = mail;
        mailMasked[13] = "***";
        QTest::newRow("text parameter sifre")
            << "MailGonserCari" << QJsonValue(mail) << QJsonValue(mailMasked);
        QTest::newRow("unknown method still masks records")
            << "Nope" << QJsonValue(QJsonArray{login, "sifre"}) << QJsonValue(QJsonArray{masked, "sifre"});
        QTest::newRow("not an array")
            << "SepetVer2" << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonValue::Null);
    }

    void maskPasswords() {
        QFETCH(QString, method);
        QFETCH(QJsonValue, params);
        QFETCH(QJsonValue, logged);
        QCOMPARE(MaskPasswords(method, params), logged);
    }
};

QTEST_GUILESS_MAIN(ServerUnitsTest)
#include "tst_ServerUnits.moc"
