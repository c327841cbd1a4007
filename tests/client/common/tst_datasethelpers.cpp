// The shared dataset helpers: the amount format and the selection tests.
#include "common/DataSetHelpers.h"
#include <QTest>
#include <cmath>
#include <limits>

using namespace nervalo;

namespace {

// One column of each type, one row.
Table EveryType() {
    Table t;
    // Ten columns over nine types; BAKIYE is a second Float column, so the format test checks that
    // more than one Float field gets the amount format.
    const std::pair<const char*, ColumnType> columns[] = {
        {"STOKNO", ColumnType::Int},     {"FIYAT", ColumnType::Float},   {"TUTAR", ColumnType::Currency},
        {"ADI", ColumnType::Text},       {"ACIKLAMA", ColumnType::Memo}, {"TARIH", ColumnType::Date},
        {"ZAMAN", ColumnType::DateTime}, {"AKTIF", ColumnType::Bool},    {"RESIM", ColumnType::Blob},
        {"BAKIYE", ColumnType::Float},
    };
    for (const auto& [name, type] : columns)
        t.addColumn(QLatin1String(name), type);
    // The value is chosen by the column's storage rather than its declared type, so each column
    // ends up with exactly one row, whatever type maps to that storage.
    for (int c = 0; c < t.columnCount(); ++c)
        switch (t.column(c).storage()) {
        case Storage::Int32:
            t.column(c).appendInt(1);
            break;
        case Storage::Float64:
            // 1234.5 is the value whose FIYAT display text is checked against FormatFloat below.
            t.column(c).appendDouble(1234.5);
            break;
        case Storage::Byte:
            t.column(c).appendBool(true);
            break;
        case Storage::Bytes:
            t.column(c).appendBytes("x");
            break;
        }
    return t;
}

// STOKNO 1..n and a SEC column of `type` with `sec` (NaN = null).
Table Cart(ColumnType type, const QList<double>& sec) {
    Table t;
    t.addColumn(QStringLiteral("STOKNO"), ColumnType::Int);
    t.addColumn(QStringLiteral("SEC"), type);
    Column& stokno = t.column(0);
    Column& selected = t.column(1);
    // Row r gets STOKNO r + 1, and a NaN in `sec` becomes a null SEC value rather than a number.
    for (int r = 0; r < sec.size(); ++r) {
        stokno.appendInt(r + 1);
        if (std::isnan(sec[r]))
            selected.appendNull();
        else if (type == ColumnType::Int)
            selected.appendInt(static_cast<int>(sec[r]));
        else
            selected.appendDouble(sec[r]);
    }
    return t;
}

} // namespace

class TestDataSetHelpers final : public QObject {
    Q_OBJECT

private slots:
    // TUTAR is a Currency field given its own format beforehand and must still show 0.0000
    // afterwards; every other field has the amount format if its type is Float, and an empty
    // format otherwise.
    void sayiBicimleFormatsExactlyFloatColumns() {
        ClientDataSet ds;
        ds.SetData(EveryType());
        ds.FieldByName(QStringLiteral("TUTAR")).SetDisplayFormat(QStringLiteral("0.0000"));
        SayiBicimle(ds);
        const QString amount = QStringLiteral("#,###,##0.00");
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const Field f = ds.Fields(i);
            const QString expected = f.FieldName() == QLatin1String("TUTAR") ? QStringLiteral("0.0000")
                                     : f.DataType() == ColumnType::Float     ? amount
                                                                             : QString();
            QCOMPARE(f.DisplayFormat(), expected);
        }
        // The displayed text must equal FormatFloat with the amount pattern on 1234.5 under the
        // default QLocale.
        QCOMPARE(ds.FieldByName(QStringLiteral("FIYAT")).DisplayText(),
                 FormatFloat(amount, 1234.5, QLocale()));
    }

    void veriVarmi_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("expected");
        QTest::newRow("never opened") << 0 << false << false;
        // Loaded with three rows and then closed: rows alone do not make VeriVarmi true once the
        // set is closed.
        QTest::newRow("closed after loading") << 3 << false << false;
        QTest::newRow("open, empty") << 0 << true << false;
        QTest::newRow("open, one row") << 1 << true << true;
        QTest::newRow("open, many rows") << 5 << true << true;
    }

    void veriVarmi() {
        QFETCH(int, rows);
        QFETCH(bool, open);
        QFETCH(bool, expected);
        ClientDataSet ds;
        // Only the never-opened case is left without data; every other case loads `rows`
        // unselected rows.
        if (open || rows > 0)
            ds.SetData(Cart(ColumnType::Int, QList<double>(rows, 0)));
        if (!open)
            ds.Close();
        QCOMPARE(VeriVarmi(ds), expected);
    }

    // rowAfter is the cursor row after SeciliVarmi returns, and -1 stands for the empty set.
    void seciliVarmi_data() {
        const double null = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<int>("secType");
        QTest::addColumn<QList<double>>("sec");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<int>("rowAfter");

        const int intType = static_cast<int>(ColumnType::Int),
                  floatType = static_cast<int>(ColumnType::Float);
        QTest::newRow("empty") << intType << QList<double>{} << false << -1;
        // With no selected row, the walk runs past the end, so the cursor stays on the last row
        // (index 2) with Eof set.
        QTest::newRow("all zero: ends on the last row") << intType << QList<double>{0, 0, 0} << false << 2;
        QTest::newRow("one selected: left on it") << intType << QList<double>{0, 0, 1, 0} << true << 2;
        QTest::newRow("first of two selected") << intType << QList<double>{0, 1, 1} << true << 1;
        QTest::newRow("first row selected") << intType << QList<double>{1, 0} << true << 0;
        QTest::newRow("only the last selected") << intType << QList<double>{0, 0, 1} << true << 2;
        // Only a value of exactly 1 counts as selected: 2, -1, 0.5 and null do not.
        QTest::newRow("float 1.0 counts") << floatType << QList<double>{0.0, 1.0} << true << 1;
        QTest::newRow("other values are no selection") << intType << QList<double>{2, -1} << false << 1;
        QTest::newRow("0.5 is no selection") << floatType << QList<double>{0.5} << false << 0;
        QTest::newRow("null is no selection") << intType << QList<double>{null, null} << false << 1;
    }

    void seciliVarmi() {
        QFETCH(int, secType);
        QFETCH(QList<double>, sec);
        QFETCH(bool, expected);
        QFETCH(int, rowAfter);
        ClientDataSet ds;
        ds.SetData(Cart(static_cast<ColumnType>(secType), sec));
        ds.Last(); // the walk starts from the first row wherever the cursor was
        QCOMPARE(SeciliVarmi(ds), expected);
        // After the call, the cursor is on the first selected row or, after a walk that finds
        // none, on the last row.
        QCOMPARE(ds.Row(), rowAfter);
        // For a non-empty set, Eof is set exactly when nothing was selected; the empty set is
        // checked only through rowAfter.
        if (!sec.isEmpty())
            QCOMPARE(ds.Eof(), !expected);
    }

    // The result is false both before any data is loaded and after a set whose only row is
    // selected has been closed.
    void seciliVarmiClosed() {
        ClientDataSet ds;
        QVERIFY(!SeciliVarmi(ds));
        ds.SetData(Cart(ColumnType::Int, {1}));
        ds.Close();
        QVERIFY(!SeciliVarmi(ds));
    }

    // A set without a SEC column is never selected, and the cursor ends on row 1, the last of its
    // two rows.
    void seciliVarmiWithoutSecColumn() {
        Table t;
        t.addColumn(QStringLiteral("STOKNO"), ColumnType::Int);
        t.column(0).appendInt(1);
        t.column(0).appendInt(2);
        ClientDataSet ds;
        ds.SetData(std::move(t));
        ds.Last();
        QVERIFY(!SeciliVarmi(ds));
        QCOMPARE(ds.Row(), 1);
    }
};

// These helpers need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDataSetHelpers)
#include "tst_datasethelpers.moc"
