// Picture formats of numbers as the lists show amounts.
#include "kit/ClientDataSet.h"
#include <QTest>
#include <limits>

using namespace nervalo;

// Each row of format_data drives one run of format, which builds a QLocale from the row's locale
// name and compares FormatFloat's text with the expected string.
class TestFormatFloat final : public QObject {
    Q_OBJECT

private slots:
    // In the picture "#,###,##0.00" a comma asks for thousands grouping and a 0 is a digit that is
    // always written; the locale supplies the separators, so 1234567.89 reads "1.234.567,89" in
    // tr_TR and "1,234,567.89" in en_US.
    void format_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");

        const QString amount = QStringLiteral("#,###,##0.00");
        // Two 0s before the point force at least two integer digits, so 5.25 becomes "05,25";
        // larger values group as usual, for example 1234.5 gives "1.234,50".
        const QString total = QStringLiteral("#,###,##00.00");
        const QString tr = QStringLiteral("tr_TR"), en = QStringLiteral("en_US");

        QTest::newRow("tr millions") << amount << tr << 1234567.89 << "1.234.567,89";
        QTest::newRow("en millions") << amount << en << 1234567.89 << "1,234,567.89";
        QTest::newRow("tr below one") << amount << tr << 0.5 << "0,50";
        QTest::newRow("tr negative") << amount << tr << -1234.5 << "-1.234,50";
        QTest::newRow("en negative") << amount << en << -1234.5 << "-1,234.50";
        QTest::newRow("zero") << amount << tr << 0.0 << "0,00";
        // Negative zero, and negatives that round to zero such as -0.004, are expected without a
        // minus sign.
        QTest::newRow("negative zero") << amount << tr << -0.0 << "0,00";
        QTest::newRow("exactly three digits") << amount << tr << 999.0 << "999,00";
        QTest::newRow("four digits") << amount << tr << 1000.0 << "1.000,00";
        QTest::newRow("half a cent rounds up") << amount << tr << 0.005 << "0,01";
        QTest::newRow("negative half a cent rounds away") << amount << tr << -0.005 << "-0,01";
        QTest::newRow("below half a cent") << amount << tr << 0.004 << "0,00";
        QTest::newRow("negative rounding to zero has no sign") << amount << tr << -0.004 << "0,00";
        // As doubles, 2.675 and 1.005 lie slightly below their decimal texts, yet they are
        // expected to round up; rounding on the raw binary value would give "2,67" and "1.00".
        QTest::newRow("2.675 rounds on its decimal text") << amount << tr << 2.675 << "2,68";
        QTest::newRow("1.005 rounds on its decimal text") << amount << en << 1.005 << "1.01";
        // Rounding 999999.995 carries through every digit into a seventh integer digit, which also
        // needs a new group separator.
        QTest::newRow("carry into a new group") << amount << tr << 999999.995 << "1.000.000,00";
        QTest::newRow("billions with cents") << amount << tr << 123456789012.345 << "123.456.789.012,35";
        // A double holds 1e20 exactly, and the expected text spells out all 21 integer digits
        // instead of an exponent form.
        QTest::newRow("beyond fifteen digits") << amount << en << 1e20 << "100,000,000,000,000,000,000.00";
        QTest::newRow("more decimals than shown") << amount << en << 3.14159 << "3.14";

        QTest::newRow("two integer digits") << total << tr << 5.25 << "05,25";
        QTest::newRow("two integer digits, zero") << total << tr << 0.0 << "00,00";
        QTest::newRow("two integer digits, negative") << total << tr << -5.25 << "-05,25";
        QTest::newRow("two integer digits, grouped") << total << tr << 1234.5 << "1.234,50";
        QTest::newRow("two integer digits, carry") << total << en << 9.995 << "10.00";

        // Decimals marked # are dropped when they are zero, and the separator goes with them when
        // no decimals remain.
        QTest::newRow("optional decimals dropped") << "0.##" << en << 2.0 << "2";
        QTest::newRow("optional decimals kept") << "0.##" << tr << 1.5 << "1,5";
        QTest::newRow("no decimals rounds half away") << "#,##0" << en << 2.5 << "3";
        QTest::newRow("literal suffix") << "#,##0.00 TL" << tr << 1234.4 << "1.234,40 TL";
        QTest::newRow("no grouping without comma") << "0.00" << tr << 1234567.0 << "1234567,00";
        QTest::newRow("empty format is the plain number") << "" << tr << 1234.5 << "1234,5";
        // NaN and the infinities ignore the picture and keep no separators.
        QTest::newRow("not a number") << amount << tr << std::numeric_limits<double>::quiet_NaN() << "NAN";
        QTest::newRow("minus infinity") << amount << tr << -std::numeric_limits<double>::infinity() << "-INF";
    }

    void format() {
        QFETCH(QString, format);
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatFloat(format, value, QLocale(locale)), expected);
    }
};

QTEST_GUILESS_MAIN(TestFormatFloat)
#include "tst_formatfloat.moc"
