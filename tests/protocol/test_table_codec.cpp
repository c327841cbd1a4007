#include "TableSamples.h"
#include "codec/TableCodec.h"
#include "codec/Wire.h"
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

class TestTableCodec final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void binaryRoundTripKeepsEveryCell() {
        const Table t = SampleTable();
        const Table back = DecodeTableBinary(EncodeTableBinary(t));
        QCOMPARE(TableDifference(t, back), QString());
        QVERIFY(back.column(1).isNull(1));
        QCOMPARE(back.column(3).textAt(0), QStringLiteral("YAĞ FİLTRESİ"));
        QCOMPARE(back.column(8).valueAt(0).toByteArray(), QByteArray("\xff\xd8\x00\x01", 4));
    }

    void emptyTablesRoundTrip() {
        QCOMPARE(DecodeTableBinary(EncodeTableBinary(Table())).columnCount(), 0);
        Table noRows = SampleTable();
        noRows.clearRows();
        const Table back = DecodeTableBinary(EncodeTableBinary(noRows));
        QCOMPARE(back.columnCount(), 9);
        QCOMPARE(back.rowCount(), 0);
    }

    void damagedBinaryIsRefused_data() {
        QTest::addColumn<QByteArray>("data");
        const QByteArray good = EncodeTableBinary(SampleTable());
        QByteArray badOffsets = EncodeTableBinary(SampleTable());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("wrong magic") << QByteArray("XXXX") + good.mid(4);
        QTest::newRow("truncated") << good.left(good.size() - 3);
        QTest::newRow("trailing bytes") << good + "x";
        QTest::newRow("header only") << good.left(12);
        QByteArray hugeRows = good;
        hugeRows[8] = '\xff';
        hugeRows[9] = '\xff';
        hugeRows[10] = '\xff';
        QTest::newRow("row count beyond data") << hugeRows;
    }
    void damagedBinaryIsRefused() {
        QFETCH(QByteArray, data);
        QVERIFY_THROWS_EXCEPTION(WireError, DecodeTableBinary(data));
    }

    void jsonFormCarriesColumnsCountThenRows() {
        Table t;
        t.addColumn(QStringLiteral("NO"), ColumnType::Int);
        t.addColumn(QStringLiteral("AD"), ColumnType::Text);
        t.addColumn(QStringLiteral("F"), ColumnType::Float);
        t.addColumn(QStringLiteral("B"), ColumnType::Bool);
        t.column(0).appendInt(7);
        t.column(1).appendBytes("Şişli \"A\"");
        t.column(2).appendDouble(0.1);
        t.column(3).appendNull();
        QByteArray out;
        AppendTableJson(out, t);
        const QByteArray expected = "{\"columns\":[{\"name\":\"NO\",\"type\":\"int\"},"
                                    "{\"name\":\"AD\",\"type\":\"text\"},{\"name\":\"F\",\"type\":\"float\"},"
                                    "{\"name\":\"B\",\"type\":\"bool\"}],\"rowCount\":1,"
                                    "\"rows\":[[7,\"\xc5\x9e\x69\xc5\x9f\x6c\x69 \\\"A\\\"\",0.1,null]]}";
        QCOMPARE(out, expected);
    }

    void editingCellsKeepsNeighbours() {
        Table t = SampleTable();
        Column& names = t.column(3);
        names.setBytes(1, "ARA");
        names.setBytes(0, "X");
        QCOMPARE(names.textAt(0), QStringLiteral("X"));
        QCOMPARE(names.textAt(1), QStringLiteral("ARA"));
        QVERIFY(names.textAt(2).startsWith(QStringLiteral("quote")));
        t.column(1).setDouble(1, 2.5);
        QVERIFY(!t.column(1).isNull(1));
        t.column(0).setNull(0);
        QVERIFY(t.column(0).isNull(0));
        QVERIFY(!t.column(0).isNull(1));
        QVERIFY(t.column(7).setValue(0, 0));
        QCOMPARE(t.column(7).boolAt(0), false);
        QVERIFY(!t.column(0).setValue(1, QStringLiteral("abc")));
        QCOMPARE(t.column(0).intAt(1), 1000);
    }

    void oleDates_data() {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<double>("days");
        QTest::newRow("epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
        QTest::newRow("noon") << QDateTime(QDate(1900, 1, 1), QTime(12, 0)) << 2.5;
        QTest::newRow("2026") << QDateTime(QDate(2026, 12, 11), QTime(6, 0)) << 46367.25;
    }
    void oleDates() {
        QFETCH(QDateTime, time);
        QFETCH(double, days);
        QCOMPARE(ToOleDate(time), days);
        QCOMPARE(FromOleDate(days), time);
    }
};

QTEST_GUILESS_MAIN(TestTableCodec)
#include "test_table_codec.moc"
