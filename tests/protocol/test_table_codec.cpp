/*
 * Tests the table codecs. A plain binary encoding and a compact one that picks a packing per
 * column both decode through DecodeTableBinary. The cases check that every cell, null and raw bit
 * survives, that empty tables and damaged input are handled, and that the compact form stays
 * within a size budget per row. Further cases check that the JSON writer, cell editing and OLE
 * date conversion give exact results. Most cases start from the shared sample table and compare
 * with TableDifference, whose empty result means equal.
 */
#include "TableSamples.h"
#include "codec/CompactTable.h"
#include "codec/TableCodec.h"
#include "codec/Wire.h"
#include <QTest>
#include <cstring>
#include <limits>

using namespace nervalo;
using namespace nervalo::testing;

class TestTableCodec final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void binaryRoundTripKeepsEveryCell() {
        const Table t = SampleTable();
        // Encodes then decodes. The difference check covers every cell; the later checks pin a
        // null, a Turkish text and a blob containing a zero byte.
        const Table back = DecodeTableBinary(EncodeTableBinary(t));
        QCOMPARE(TableDifference(t, back), QString());
        QVERIFY(back.column(1).isNull(1));
        QCOMPARE(back.column(3).textAt(0), QStringLiteral("YAĞ FİLTRESİ"));
        QCOMPARE(back.column(8).valueAt(0).toByteArray(), QByteArray("\xff\xd8\x00\x01", 4));
    }

    void emptyTablesRoundTrip() {
        // A table with no columns still encodes and decodes.
        QCOMPARE(DecodeTableBinary(EncodeTableBinary(Table())).columnCount(), 0);
        Table noRows = SampleTable();
        // Keeps the nine columns and drops every row, so the encoding must carry the column list
        // on its own.
        noRows.clearRows();
        const Table back = DecodeTableBinary(EncodeTableBinary(noRows));
        QCOMPARE(back.columnCount(), 9);
        QCOMPARE(back.rowCount(), 0);
    }

    void damagedBinaryIsRefused_data() {
        QTest::addColumn<QByteArray>("data");
        // The unmodified encoding, from which each damaged row is cut or changed.
        const QByteArray good = EncodeTableBinary(SampleTable());
        QByteArray badOffsets = EncodeTableBinary(SampleTable());
        QTest::newRow("empty") << QByteArray();
        // Keeps everything except the first four bytes, the magic, which are replaced.
        QTest::newRow("wrong magic") << QByteArray("XXXX") + good.mid(4);
        QTest::newRow("truncated") << good.left(good.size() - 3);
        // One extra byte after a complete table must be refused, not ignored.
        QTest::newRow("trailing bytes") << good + "x";
        // Only the first 12 bytes.
        QTest::newRow("header only") << good.left(12);
        QByteArray hugeRows = good;
        // Sets bytes 8 to 10 to 0xff so the row count claims far more rows than the data holds.
        hugeRows[8] = '\xff';
        hugeRows[9] = '\xff';
        hugeRows[10] = '\xff';
        QTest::newRow("row count beyond data") << hugeRows;
    }
    void damagedBinaryIsRefused() {
        QFETCH(QByteArray, data);
        // Every damaged form must throw WireError.
        QVERIFY_THROWS_EXCEPTION(WireError, DecodeTableBinary(data));
    }

    // The compact encoding keeps every cell bit for bit, whichever packing
    // each column gets; the plain reader takes it too.
    void compactRoundTripKeepsEveryCell_data() {
        QTest::addColumn<int>("column"); // of the one-column table built below
        // Cells are given as variants, and an invalid QVariant stands for a null cell.
        QTest::addColumn<QList<QVariant>>("cells");
        const QVariant null;
        // -0.0 compares equal to 0.0, so only the bitwise check below can tell whether its sign
        // survived.
        const double minusZero = -0.0;
        QTest::newRow("ints, small and extreme")
            << int(ColumnType::Int) << QList<QVariant>{0, -1, 1, 2147483647, -2147483647 - 1, null, 300};
        // A run of consecutive numbers with a null in the middle.
        QTest::newRow("ints in sequence")
            << int(ColumnType::Int) << QList<QVariant>{100, 101, 102, null, 104, 105};
        QTest::newRow("prices") << int(ColumnType::Currency)
                                << QList<QVariant>{12.5, 0.1, 99.99, -4.0, null, 0.01};
        // Values with at most four decimals; the next row has more decimals, including one third,
        // which has no finite decimal form.
        QTest::newRow("four decimals") << int(ColumnType::Float) << QList<QVariant>{1.2345, 0.0001, -7.5};
        QTest::newRow("more decimals") << int(ColumnType::Float) << QList<QVariant>{1.23456, 0.1, 1.0 / 3};
        QTest::newRow("minus zero") << int(ColumnType::Float) << QList<QVariant>{minusZero, 1.0};
        QTest::newRow("huge and odd")
            << int(ColumnType::Float)
            << QList<QVariant>{1e300, 9007199254740993.0, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
        QTest::newRow("dates") << int(ColumnType::DateTime) << QList<QVariant>{46000.5, 46001.25, null};
        // Nine bools with a null, mostly a run of true.
        QTest::newRow("bools") << int(ColumnType::Bool)
                               << QList<QVariant>{true, false, null, true, true, true, true, true, false};
        // A few distinct texts repeated, with a null and an empty text that must stay apart.
        QTest::newRow("repeated texts")
            << int(ColumnType::Text)
            << QList<QVariant>{"YAĞ", "FİLTRE", "YAĞ", null, "YAĞ", "", "FİLTRE", "YAĞ", "YAĞ", "FİLTRE"};
        QTest::newRow("unique texts")
            << int(ColumnType::Memo) << QList<QVariant>{"a", "çok\nsatır", "", null};
        QTest::newRow("blobs") << int(ColumnType::Blob)
                               << QList<QVariant>{QByteArray("\xff\xd8\x00", 3), QByteArray("\x00", 1), null};
        // A column with no rows.
        QTest::newRow("no rows") << int(ColumnType::Text) << QList<QVariant>{};
    }
    void compactRoundTripKeepsEveryCell() {
        QFETCH(int, column);
        QFETCH(QList<QVariant>, cells);
        Table t;
        // The column's storage follows from its type, and the loop below picks the append call by
        // storage.
        Column& col = t.addColumn(QStringLiteral("SÜTUN"), static_cast<ColumnType>(column));
        for (const QVariant& v : cells) {
            if (!v.isValid())
                col.appendNull();
            else if (col.storage() == Storage::Int32)
                col.appendInt(v.toInt());
            else if (col.storage() == Storage::Float64)
                col.appendDouble(v.toDouble());
            else if (col.storage() == Storage::Byte)
                col.appendBool(v.toBool());
            else
                col.appendBytes(v.typeId() == QMetaType::QByteArray ? v.toByteArray().toStdString()
                                                                    : v.toString().toStdString());
        }
        const QByteArray compact = EncodeTableCompact(t);
        // The compact bytes go through the same decoder as the plain ones.
        const Table back = DecodeTableBinary(compact);
        // Float columns are checked bit by bit below instead, because NaN never equals itself and
        // a value comparison would fail.
        if (col.storage() != Storage::Float64)
            QCOMPARE(TableDifference(t, back), QString());
        QCOMPARE(back.rowCount(), t.rowCount());
        for (int r = 0; r < t.rowCount(); ++r) {
            QCOMPARE(back.column(0).isNull(r), col.isNull(r));
            // Only non-null float cells get the byte comparison; the other cells were covered by
            // TableDifference.
            if (col.storage() != Storage::Float64 || col.isNull(r))
                continue;
            // Bit for bit: minus zero and not-a-number too.
            const double a = col.doubleAt(r), b = back.column(0).doubleAt(r);
            // memcmp tells -0.0 from 0.0 and matches NaN with NaN, which == cannot do.
            QVERIFY2(std::memcmp(&a, &b, sizeof a) == 0, qPrintable(QString::number(a)));
        }
    }

    // Both binary encodings of the same table carry the same cells.
    void compactAndPlainAgree() {
        const Table t = SampleTable();
        // Decoding both encodings of the sample must give identical tables.
        QCOMPARE(TableDifference(DecodeTableBinary(EncodeTableCompact(t)),
                                 DecodeTableBinary(EncodeTableBinary(t))),
                 QString());
    }

    // Each column gets the packing that suits its values: bytes per row of
    // a 1,000-row column, at most.
    void compactPicksThePackingThatFits_data() {
        // The kind indexes the types array in the test and also selects how the rows are filled.
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("bytesPerRow");
        // Two texts over 1,000 rows, in a ratio of two to one.
        QTest::newRow("repeated texts: a dictionary") << 0 << 1.1;
        QTest::newRow("unique texts: as they are") << 1 << 8.1; // seven bytes of text each
        // Numbers rise from 5000000 by one, so each difference is 1.
        QTest::newRow("sequence numbers: differences") << 2 << 1.1;
        // Prices are (r % 500) * 12.25, all multiples of a quarter, the largest being 499 * 12.25
        // = 6112.75.
        QTest::newRow("prices: scaled whole numbers") << 3 << 3.1;
    }
    void compactPicksThePackingThatFits() {
        QFETCH(int, kind);
        QFETCH(double, bytesPerRow);
        static const ColumnType types[] = {ColumnType::Text, ColumnType::Text, ColumnType::Int,
                                           ColumnType::Currency};
        Table t;
        Column& col = t.addColumn(QStringLiteral("C"), types[kind]);
        for (int r = 0; r < 1000; ++r) {
            // A nonzero r % 3 gives FİLTRE on two rows in three, and BALATA on every third row.
            if (kind == 0)
                col.appendBytes(r % 3 ? "FİLTRE" : "BALATA");
            else if (kind == 1)
                col.appendBytes(QByteArray::number(1000000 + r).toStdString());
            else if (kind == 2)
                col.appendInt(5000000 + r);
            else
                col.appendDouble((r % 500) * 12.25);
        }
        const QByteArray compact = EncodeTableCompact(t);
        // Allows 16 bytes of fixed overhead plus the per-row budget; for prices that is 16 + 3100
        // = 3116 bytes. A failure prints the actual size.
        QVERIFY2(compact.size() <= 16 + 1000 * bytesPerRow, qPrintable(QString::number(compact.size())));
        // Being small must not cost exactness: the compact form still decodes to the same cells.
        QCOMPARE(TableDifference(DecodeTableBinary(compact), t), QString());
    }

    void damagedCompactIsRefused_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("why");
        // Each damaged row is either a cut or extended copy of a good compact encoding or a
        // hand-written byte string. Each comes with text that the error must contain.
        const QByteArray good = EncodeTableCompact(SampleTable());
        // Only the four magic bytes, with nothing after them.
        QTest::newRow("magic only") << QByteArray("NVT2") << "truncated";
        QTest::newRow("truncated") << good.left(good.size() - 2) << "truncated";
        QTest::newRow("trailing bytes") << good + "x"
                                        << "trailing";
        // After the magic come only 0xff bytes, which the reader must refuse with a bad number
        // error.
        QTest::newRow("endless number")
            << QByteArray("NVT2\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff") << "bad number";
        QTest::newRow("rows beyond the data") << QByteArray("NVT2\x01\xff\xff\xff\x07") << "out of range";
        // One int column of two rows, then an unknown packing / a text
        // index outside the dictionary.
        QTest::newRow("unknown packing")
            << QByteArray("NVT2\x01\x02\x00\x01N\x00\x07\x02\x04", 13) << "unknown int packing";
        // The explicit length keeps the embedded zero bytes; without it, the QByteArray
        // constructor would stop at the first zero.
        QTest::newRow("index outside the dictionary")
            << QByteArray("NVT2\x01\x02\x03\x01T\x00\x01\x01\x01x\x00\x01", 16) << "bad text index";
        QTest::newRow("int out of range")
            << QByteArray("NVT2\x01\x01\x00\x01N\x00\x00\xfe\xff\xff\xff\x1f", 16) << "out of range";
    }
    void damagedCompactIsRefused() {
        QFETCH(QByteArray, data);
        QFETCH(QString, why);
        // A try/catch is used rather than QVERIFY_THROWS_EXCEPTION so that the message can be
        // checked too.
        try {
            DecodeTableBinary(data);
            // Reached only if decoding accepted the bytes.
            QFAIL("no error");
        } catch (const WireError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(why), e.what());
        }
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
        // Appends the table's JSON to out. The expected text lists the columns with lower-case
        // type names, then rowCount, then the rows as arrays in column order.
        AppendTableJson(out, t);
        // The text is written as raw UTF-8 with its inner quotes escaped, 0.1 appears in its
        // shortest form, and the null Bool cell appears as null.
        const QByteArray expected = "{\"columns\":[{\"name\":\"NO\",\"type\":\"int\"},"
                                    "{\"name\":\"AD\",\"type\":\"text\"},{\"name\":\"F\",\"type\":\"float\"},"
                                    "{\"name\":\"B\",\"type\":\"bool\"}],\"rowCount\":1,"
                                    "\"rows\":[[7,\"\xc5\x9e\x69\xc5\x9f\x6c\x69 \\\"A\\\"\",0.1,null]]}";
        QCOMPARE(out, expected);
    }

    void editingCellsKeepsNeighbours() {
        Table t = SampleTable();
        Column& names = t.column(3);
        // Row 1 grows from empty to three bytes and row 0 shrinks to one, so the stored bytes of
        // the rows around them must move correctly.
        names.setBytes(1, "ARA");
        names.setBytes(0, "X");
        QCOMPARE(names.textAt(0), QStringLiteral("X"));
        QCOMPARE(names.textAt(1), QStringLiteral("ARA"));
        QVERIFY(names.textAt(2).startsWith(QStringLiteral("quote")));
        // Setting a value on a null cell clears its null mark.
        t.column(1).setDouble(1, 2.5);
        QVERIFY(!t.column(1).isNull(1));
        // Nulling row 0 must leave row 1 untouched.
        t.column(0).setNull(0);
        QVERIFY(t.column(0).isNull(0));
        QVERIFY(!t.column(0).isNull(1));
        // setValue converts the value and reports success; 0 is accepted as false in the Bool
        // column.
        QVERIFY(t.column(7).setValue(0, 0));
        QCOMPARE(t.column(7).boolAt(0), false);
        // Text that is not a number is refused for the Int column, and the cell keeps the 1000 it
        // got from the sample (row 1 times 1000).
        QVERIFY(!t.column(0).setValue(1, QStringLiteral("abc")));
        QCOMPARE(t.column(0).intAt(1), 1000);
    }

    void oleDates_data() {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<double>("days");
        // Day zero is 30 December 1899. 1 January 1900 is two days later, and noon adds half a
        // day, giving 2.5.
        QTest::newRow("epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
        QTest::newRow("noon") << QDateTime(QDate(1900, 1, 1), QTime(12, 0)) << 2.5;
        // 6:00 is a quarter of a day, hence the .25.
        QTest::newRow("2026") << QDateTime(QDate(2026, 12, 11), QTime(6, 0)) << 46367.25;
    }
    void oleDates() {
        QFETCH(QDateTime, time);
        QFETCH(double, days);
        // Both directions must be exact, so neither conversion may drift by any fraction of a day.
        QCOMPARE(ToOleDate(time), days);
        QCOMPARE(FromOleDate(days), time);
    }
};

QTEST_GUILESS_MAIN(TestTableCodec)
#include "test_table_codec.moc"
