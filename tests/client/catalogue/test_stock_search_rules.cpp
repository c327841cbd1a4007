/*
 * Tests the catalogue's search helpers as plain functions, with no widgets involved. The checks
 * cover per-character letter folding, the minimum search length, the multi-line price text and the
 * width at which the wide layout starts. Each slot calls one helper directly, and most are driven
 * by data rows.
 */
#include "catalogue/StockSearchRules.h"
#include <QTest>

using namespace nervalo;

class TestStockSearchRules final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedLettersBecomePlainLatin_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("entered");
        // Both dotless ı and dotted İ fold to capital I, while letters outside the Turkish set,
        // such as é, pass through unchanged.
        QTest::newRow("lower") << QStringLiteral("ğüşöçı") << QStringLiteral("gusocI");
        QTest::newRow("upper") << QStringLiteral("ĞÜŞÖÇİ") << QStringLiteral("GUSOCI");
        QTest::newRow("plain and digits") << QStringLiteral("aZ09 -/") << QStringLiteral("aZ09 -/");
        QTest::newRow("other accents kept") << QStringLiteral("éâ") << QStringLiteral("éâ");
    }
    void typedLettersBecomePlainLatin() {
        QFETCH(QString, typed);
        QFETCH(QString, entered);
        QString out;
        for (QChar c : typed)
            out += AramaHarfi(c);
        QCOMPARE(out, entered);
    }

    // The length is measured after trimming both ends, so "  AB  " counts as 2 and fails, while
    // the inner blank in "A B" counts, giving 3.
    void searchNeedsThreeCharactersAfterTrimming_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enough");
        QTest::newRow("two") << "AB" << false;
        QTest::newRow("two with blanks") << "  AB  " << false;
        QTest::newRow("blank then three") << " ABC" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("inner blank counts") << "A B" << true;
    }
    void searchNeedsThreeCharactersAfterTrimming() {
        QFETCH(QString, text);
        QFETCH(bool, enough);
        QCOMPARE(AramaMetniYeterli(text), enough);
    }

    // The campaign line appears only for a price above zero, so 0 and -1 both omit it. Each line
    // ends in \r\n, and the Turkish locale formats 1234.5 as 1.234,50.
    void priceInformation_data() {
        QTest::addColumn<double>("kampanya");
        QTest::addColumn<QString>("text");
        QTest::newRow("no campaign")
            << 0.0 << "Liste Fiyatı: 1.234,50\r\nNetFiyat: 1.000,00\r\nKDV li Fiyat: 1.200,00\r\n";
        QTest::newRow("negative campaign")
            << -1.0 << "Liste Fiyatı: 1.234,50\r\nNetFiyat: 1.000,00\r\nKDV li Fiyat: 1.200,00\r\n";
        QTest::newRow("campaign")
            << 12.5
            << "Liste Fiyatı: 1.234,50\r\nKampanyalı Fiyat: 12,50\r\nNetFiyat: 1.000,00\r\n"
               "KDV li Fiyat: 1.200,00\r\n";
    }
    void priceInformation() {
        QFETCH(double, kampanya);
        QFETCH(QString, text);
        QCOMPARE(FiyatBilgisiMetni(1234.5, kampanya, 1000, 1200, QLocale(QLocale::Turkish, QLocale::Turkey)),
                 text);
    }

    // The threshold is strict: a width of 1152 keeps the narrow layout, and 1153 switches to the
    // wide one.
    void layoutSwitchesAbove1152() {
        QVERIFY(!GenisDuzen(1152));
        QVERIFY(GenisDuzen(1153));
    }
};

QTEST_GUILESS_MAIN(TestStockSearchRules)
#include "test_stock_search_rules.moc"
