// The rules of the promotion that need no server: the hexadecimal pictures,
// the search keys of announcements and advertisements, the balloon captions.
#include "promotion/AcilisAdimlari.h"
#include "promotion/DuyuruAnahtari.h"
#include "promotion/HexCoz.h"
#include <QTest>

using namespace nervalo;

// The four test functions each come with a _data table; each table row runs its test once.
class TestPromotionRules final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "ABC" shows an odd last digit becoming a byte of its own, 0x0C after 0xAB; "0102G3" fails at
    // G with 01 02 already written, and "01 2" fails at the blank after 01.
    void hexCoz_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("raises");
        QTest::newRow("PNG signature") << "89504E47" << QByteArray("\x89\x50\x4E\x47", 4) << false;
        QTest::newRow("lower case") << "89504e47" << QByteArray("\x89\x50\x4E\x47", 4) << false;
        QTest::newRow("last single digit") << "ABC" << QByteArray("\xAB\x0C", 2) << false;
        QTest::newRow("empty") << "" << QByteArray() << false;
        QTest::newRow("zero bytes") << "0000" << QByteArray(2, '\0') << false;
        QTest::newRow("not hex after two bytes") << "0102G3" << QByteArray("\x01\x02", 2) << true;
        QTest::newRow("blank") << "01 2" << QByteArray("\x01", 1) << true;
        QTest::newRow("non-ASCII") << "0İ" << QByteArray() << true;
    }
    // A character that is not a digit raises; the bytes before it are kept.
    void hexCoz() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, raises);
        // kept starts as "junk", so the comparisons prove HexCoz replaces the output rather than
        // appending to it; in the empty row it must end empty.
        QByteArray kept("junk");
        if (raises) {
            // The check passes only for EConvertError, not for any other exception.
            QVERIFY_THROWS_EXCEPTION(EConvertError, HexCoz(text, &kept));
            QCOMPARE(kept, bytes);
        } else {
            QCOMPARE(HexCoz(text, &kept), bytes);
            QCOMPARE(kept, bytes);
        }
    }

    // Exact and case-sensitive; blank does nothing; anything else searches
    // (the search refuses fewer than three letters itself).
    void keys_data() {
        // "#yenİ#" and "#YENI#" show that neither case nor the dotted capital İ is folded, and "
        // #YENİ#" that the search text keeps its blank; "AB" still reaches stokAra.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("leadsTo");
        QTest::newRow("campaign") << "#KAMPANYA#"
                                  << "kampanyali";
        QTest::newRow("new") << "#YENİ#"
                             << "yeniler";
        QTest::newRow("new in lower case") << "#yenİ#"
                                           << "ara:#yenİ#";
        QTest::newRow("new with a blank before") << " #YENİ#"
                                                 << "ara: #YENİ#";
        QTest::newRow("new with dotless I") << "#YENI#"
                                            << "ara:#YENI#";
        QTest::newRow("campaign lower case") << "#kampanya#"
                                             << "ara:#kampanya#";
        QTest::newRow("item name") << "FREN BALATASI"
                                   << "ara:FREN BALATASI";
        QTest::newRow("two letters") << "AB"
                                     << "ara:AB";
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void keys() {
        QFETCH(QString, key);
        QFETCH(QString, leadsTo);
        // done gathers every target called, so a second or wrong call also fails the comparison.
        QStringList done;
        DuyuruHedefleri hedef;
        hedef.kampanyali = [&] { done << QStringLiteral("kampanyali"); };
        hedef.yeniler = [&] { done << QStringLiteral("yeniler"); };
        hedef.stokAra = [&](const QString& t) { done << QStringLiteral("ara:") + t; };
        DuyuruyaGit(key, hedef);
        // An empty leadsTo means no target may be called at all.
        QCOMPARE(done, leadsTo.isEmpty() ? QStringList() : QStringList{leadsTo});
        // No target set: nothing happens, nothing breaks.
        DuyuruyaGit(key, DuyuruHedefleri{});
    }

    void balloons_data() {
        QTest::addColumn<double>("bakiye");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("caption");
        // Captions use the locale's decimal mark and the shortest form: 12.5 gives "12,5" under
        // tr_TR and "12.5" under en_US, and 1234567 gets no group separators.
        QTest::newRow("zero") << 0.0 << "tr_TR"
                              << "0=Bakiyeler";
        QTest::newRow("whole") << 1234567.0 << "tr_TR"
                               << "1234567=Bakiyeler";
        QTest::newRow("fraction, Turkish") << 12.5 << "tr_TR"
                                           << "12,5=Bakiyeler";
        QTest::newRow("fraction, English") << 12.5 << "en_US"
                                           << "12.5=Bakiyeler";
        QTest::newRow("shortest") << 0.1 << "tr_TR"
                                  << "0,1=Bakiyeler";
        QTest::newRow("negative") << -3.25 << "tr_TR"
                                  << "-3,25=Bakiyeler";
    }
    // The row 3, 0, 7, 2, x: every caption re-titled, the last row winning.
    void balloons() {
        QFETCH(double, bakiye);
        QFETCH(QString, locale);
        QFETCH(QString, caption);
        QMap<QString, QString> captions;
        QStringList order;
        // captions keeps the last caption per sheet; order counts every call.
        const SekmeBasligi set = [&](const QString& sheet, const QString& c) {
            captions[sheet] = c;
            order << sheet;
        };
        // Two rows of five values: 4 sheets titled per row gives 8 calls, and the second row's
        // values overwrite the 9s.
        BalonYaz({{9, 9, 9, 9, 9}, {3, 0, 7, 2, bakiye}}, set, QLocale(locale));
        QCOMPARE(captions.value(QStringLiteral("ssepet")), QStringLiteral("3=Sepet"));
        QCOMPARE(captions.value(QStringLiteral("syeniler")), QStringLiteral("0=Yeni Stoklar"));
        // The expected text is "7=Kampanyalı", the third value of the row.
        QCOMPARE(captions.value(QStringLiteral("skampanyali")),
                 QStringLiteral("3=Kampanyalı").replace('3', '7'));
        // The fifth value, bakiye, titles this sheet; captions has only four sheets, so the fourth
        // value, 2, shows in no caption.
        QCOMPARE(captions.value(QStringLiteral("sTabbakiyeler")), caption);
        QCOMPARE(captions.size(), 4);
        QCOMPARE(order.size(), 8);
    }
};

QTEST_MAIN(TestPromotionRules)
#include "tst_promotion_rules.moc"
