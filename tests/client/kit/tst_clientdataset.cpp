// The client dataset: cursor, Locate, field access, editing, observers and
// the two ways of loading (a whole packet, a reader row by row).
#include "codec/Wire.h"
#include "kit/ClientDataSet.h"
#include <QDateTime>
#include <QTest>

using namespace nervalo;

// Registers Table with Qt's type system so it can be a QTest data column, as appendRowRejects_data
// needs.
Q_DECLARE_METATYPE(nervalo::Table)

namespace {

// A cart-like table: STOKNO int, SIRANO float, ADI text, SEC int, BAKIYE float.
Table CartTable(int rows) {
    // Row r holds STOKNO 100+r, SIRANO r+1, a name cycling through the four below, SEC 0 and
    // BAKIYE 10.25*(r+1); for r = 2 that is 102, 3.0, "Yağ Filtresi", 0, 30.75. The locate and
    // edit tests depend on these exact values.
    Table t;
    t.addColumn(QStringLiteral("STOKNO"), ColumnType::Int);
    t.addColumn(QStringLiteral("SIRANO"), ColumnType::Float);
    t.addColumn(QStringLiteral("ADI"), ColumnType::Text);
    t.addColumn(QStringLiteral("SEC"), ColumnType::Int);
    t.addColumn(QStringLiteral("BAKIYE"), ColumnType::Float);
    // Non-ASCII letters such as ğ and ş let the case-insensitive Locate rows exercise folding
    // beyond ASCII.
    const char* names[] = {"Fren Balatası", "şaft", "Yağ Filtresi", "Buji"};
    for (int r = 0; r < rows; ++r) {
        t.column(0).appendInt(100 + r);
        t.column(1).appendDouble(r + 1.0);
        t.column(2).appendBytes(names[r % 4]);
        t.column(3).appendInt(0);
        t.column(4).appendDouble(10.25 * (r + 1));
    }
    return t;
}

// One row of each column type, then a row of nulls.
Table AllTypesTable() {
    Table t;
    // One column for each of the nine column types; the single-letter names are what the accessor
    // and Locate tests look up.
    const std::pair<const char*, ColumnType> columns[] = {
        {"I", ColumnType::Int},       {"F", ColumnType::Float}, {"C", ColumnType::Currency},
        {"T", ColumnType::Text},      {"M", ColumnType::Memo},  {"D", ColumnType::Date},
        {"DT", ColumnType::DateTime}, {"B", ColumnType::Bool},  {"BL", ColumnType::Blob},
    };
    for (const auto& [name, type] : columns)
        t.addColumn(QLatin1String(name), type);
    t.column(0).appendInt(-7);
    t.column(1).appendDouble(2.5);
    t.column(2).appendDouble(-2.5);
    t.column(3).appendBytes("İstanbul");
    t.column(4).appendBytes("12");
    // Dates are stored as OLE day numbers in a double; fieldAccessors expects 45351 for this date.
    t.column(5).appendDouble(ToOleDate(QDateTime(QDate(2024, 2, 29), QTime(0, 0))));
    t.column(6).appendDouble(ToOleDate(QDateTime(QDate(2023, 12, 31), QTime(23, 59))));
    t.column(7).appendBool(true);
    // The explicit length of 2 keeps both bytes as the blob's content.
    t.column(8).appendBytes(std::string_view("\x01\x02", 2));
    // Row 1 is all nulls, giving every type a null cell for the accessor tests.
    for (int c = 0; c < t.columnCount(); ++c)
        t.column(c).appendNull();
    return t;
}

// Logs each notification as text, so a test can compare the exact sequence and count of events.
class Recorder final : public DataSetObserver {
public:
    QStringList events;
    void dataSetReset() override { events << QStringLiteral("reset"); }
    void dataSetRowChanged(int row) override { events << QStringLiteral("row %1").arg(row); }
    void dataSetCursorMoved(int row) override { events << QStringLiteral("cursor %1").arg(row); }
};

// Reads STOKNO from First until Eof; the cursor ends on the last row with Eof set, as cursorWalk
// checks.
QList<int> WalkForward(ClientDataSet& ds) {
    QList<int> seen;
    for (ds.First(); !ds.Eof(); ds.Next())
        seen << ds.FieldByName(QStringLiteral("STOKNO")).AsInteger();
    return seen;
}

} // namespace

class TestClientDataSet final : public QObject {
    Q_OBJECT

private slots:
    // With the Turkish default locale, dates show as 29.02.2024 and formatted amounts use a
    // decimal comma, as displayText expects.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("tr_TR"))); }

    void cursorWalk_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << 0;
        QTest::newRow("one row") << 1;
        QTest::newRow("many rows") << 4;
    }

    // Empty, one-row and many-row tables pin down the edge behaviour: an empty dataset has Row -1,
    // RecNo 0, and Bof and Eof both true.
    void cursorWalk() {
        QFETCH(int, rows);
        ClientDataSet ds;
        ds.SetData(CartTable(rows));
        QVERIFY(ds.Active());
        QCOMPARE(ds.RecordCount(), rows);
        QCOMPARE(ds.Row(), rows ? 0 : -1);
        // RecNo is one-based and is 0 when there is no row.
        QCOMPARE(ds.RecNo(), rows ? 1 : 0);
        QVERIFY(ds.Bof());
        QCOMPARE(ds.Eof(), rows == 0);

        QList<int> expected;
        for (int r = 0; r < rows; ++r)
            expected << 100 + r;
        QCOMPARE(WalkForward(ds), expected);
        QVERIFY(ds.Eof());
        // For rows = 0 this expects -1, the empty cursor.
        QCOMPARE(ds.Row(), rows - 1); // past the end the cursor stays on the last row
        ds.Next();
        QVERIFY(ds.Eof());
        QCOMPARE(ds.Row(), rows - 1);

        // Last sets Eof as well as moving to the final row, so Bof stays false unless the table is
        // empty.
        ds.Last();
        QVERIFY(ds.Eof());
        QCOMPARE(ds.Bof(), rows == 0);
        QList<int> backwards;
        // Prior from row 0 sets Bof without moving, which ends the loop after the first row has
        // been read; prepending restores forward order.
        for (; !ds.Bof(); ds.Prior())
            backwards.prepend(ds.FieldByName(QStringLiteral("STOKNO")).AsInteger());
        if (rows == 0)
            QVERIFY(backwards.isEmpty());
        else
            QCOMPARE(backwards, expected);
        QCOMPARE(ds.Row(), rows ? 0 : -1);

        ds.First();
        QVERIFY(ds.Bof());
        QCOMPARE(ds.Eof(), rows == 0);
    }

    // MoveTo takes a zero-based row and returns false for any row outside 0..RecordCount-1,
    // leaving the cursor where it was.
    void moveTo() {
        ClientDataSet ds;
        ds.SetData(CartTable(3));
        QVERIFY(ds.MoveTo(2));
        QCOMPARE(ds.RecNo(), 3);
        QVERIFY(!ds.Eof() && !ds.Bof());
        QVERIFY(!ds.MoveTo(3));
        QVERIFY(!ds.MoveTo(-1));
        QCOMPARE(ds.Row(), 2);
    }

    // A closed dataset refuses navigation and editing with DataSetError but still answers
    // RecordCount with 0.
    void closedDataSet() {
        ClientDataSet ds;
        QVERIFY(!ds.Active());
        QCOMPARE(ds.RecordCount(), 0);
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.First());
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.Next());
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.Edit());
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.Append());
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.EmptyDataSet());

        ds.SetData(CartTable(2));
        ds.Close();
        QCOMPARE(ds.RecordCount(), 0);
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.Locate(QStringLiteral("STOKNO"), 100));
        // Close drops the rows but keeps the five columns, so FieldByName still resolves after
        // Open and reads a null cell with empty display text.
        ds.Open(); // opens with the structure it had, without rows
        QVERIFY(ds.Active());
        QCOMPARE(ds.FieldCount(), 5);
        QCOMPARE(ds.RecordCount(), 0);
        QVERIFY(ds.Eof() && ds.Bof());
        QVERIFY(ds.FieldByName(QStringLiteral("ADI")).IsNull());
        QCOMPARE(ds.FieldByName(QStringLiteral("ADI")).DisplayText(), QString());
    }

    // Each row names a field, a value, the case mode and the expected row; the cursor starts on
    // row 1, and a miss must leave it there.
    void locate_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<int>("row"); // -1: not found

        // Numbers compare across types: 102.0 finds int 102, 102.5 matches no int, and the text "
        // 3 " is read as a number with the spaces ignored, finding SIRANO 3.0 on row 2.
        QTest::newRow("int field, int value") << "STOKNO" << QVariant(102) << false << 2;
        QTest::newRow("int field, float value") << "STOKNO" << QVariant(102.0) << false << 2;
        QTest::newRow("int field, fraction never equal") << "STOKNO" << QVariant(102.5) << false << -1;
        QTest::newRow("float field, int value") << "SIRANO" << QVariant(3) << false << 2;
        QTest::newRow("float field, float value") << "SIRANO" << QVariant(3.0) << false << 2;
        QTest::newRow("float field, numeric text")
            << "SIRANO" << QVariant(QStringLiteral(" 3 ")) << false << 2;
        QTest::newRow("int field, text that is no number")
            << "STOKNO" << QVariant(QStringLiteral("abc")) << false << -1;
        QTest::newRow("int field, long long") << "STOKNO" << QVariant(qlonglong(103)) << false << 3;
        // Field names are looked up without regard to case.
        QTest::newRow("field name in other case") << "stokno" << QVariant(101) << false << 1;
        QTest::newRow("text exact") << "ADI" << QVariant(QStringLiteral("Yağ Filtresi")) << false << 2;
        QTest::newRow("text other case, sensitive")
            << "ADI" << QVariant(QStringLiteral("yağ filtresi")) << false << -1;
        QTest::newRow("text other case, insensitive")
            << "ADI" << QVariant(QStringLiteral("YAĞ FILTRESI")) << true << 2;
        QTest::newRow("text non-ASCII, insensitive")
            << "ADI" << QVariant(QStringLiteral("ŞAFT")) << true << 1;
        // Text must match the whole value; a prefix does not count.
        QTest::newRow("text prefix is no match") << "ADI" << QVariant(QStringLiteral("Yağ")) << true << -1;
        QTest::newRow("text absent") << "ADI" << QVariant(QStringLiteral("Amortisör")) << false << -1;
        // An invalid QVariant finds the cell that locate() sets to null on row 3, while a 0 finds
        // the stored zero on row 0 rather than any null.
        QTest::newRow("null finds the null cell") << "BAKIYE" << QVariant() << false << 3;
        QTest::newRow("zero is not null") << "SEC" << QVariant(0) << false << 0;
    }

    void locate() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, caseInsensitive);
        QFETCH(int, row);
        // Cutting BAKIYE to null on row 3 gives the "null finds the null cell" row something to
        // find.
        Table t = CartTable(4);
        t.column(4).setNull(3);
        ClientDataSet ds;
        ds.SetData(std::move(t));
        QVERIFY(ds.MoveTo(1));
        QCOMPARE(ds.Locate(field, value, caseInsensitive), row >= 0);
        // The SEC = 0 row is found at row 0 although the cursor starts at 1, so the search starts
        // from the first row, not from the cursor.
        QCOMPARE(ds.Row(), row >= 0 ? row : 1);
    }

    // A QDate and a QDateTime match cells stored as OLE day numbers; bool and byte-array values
    // match their columns; an unknown field name throws instead of returning false.
    void locateDates() {
        ClientDataSet ds;
        ds.SetData(AllTypesTable());
        // Row 0 is the only non-null row of AllTypesTable, so every match here lands there.
        QVERIFY(ds.Locate(QStringLiteral("D"), QDate(2024, 2, 29)));
        QCOMPARE(ds.Row(), 0);
        QVERIFY(ds.Locate(QStringLiteral("DT"), QDateTime(QDate(2023, 12, 31), QTime(23, 59))));
        QVERIFY(!ds.Locate(QStringLiteral("D"), QDate(2024, 3, 1)));
        QVERIFY(ds.Locate(QStringLiteral("B"), true));
        QVERIFY(ds.Locate(QStringLiteral("BL"), QByteArray("\x01\x02", 2)));
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.Locate(QStringLiteral("NOPE"), 1));
    }

    // FieldByName matches names without regard to case and reports the stored spelling; an unknown
    // name gives -1 from FindField but a DataSetError with this exact message from FieldByName;
    // Fields rejects indexes outside 0..4.
    void fieldByName() {
        ClientDataSet ds;
        ds.SetData(CartTable(1));
        QCOMPARE(ds.FieldByName(QStringLiteral("bakiye")).FieldName(), QStringLiteral("BAKIYE"));
        QCOMPARE(ds.FieldByName(QStringLiteral("Sec")).Index(), 3);
        QCOMPARE(ds.FindField(QStringLiteral("YOK")), -1);
        try {
            ds.FieldByName(QStringLiteral("YOK"));
            QFAIL("no error for an unknown field");
        } catch (const DataSetError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Field 'YOK' not found"));
        }
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.Fields(5));
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.Fields(-1));
    }

    // Row 0 holds the typed values and row 1 the nulls; null cells read as 0, an empty string and
    // false.
    void fieldAccessors_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("asInteger");
        QTest::addColumn<double>("asFloat");
        QTest::addColumn<QString>("asString");
        QTest::addColumn<bool>("asBoolean");
        QTest::addColumn<bool>("isNull");

        QTest::newRow("int") << "I" << 0 << -7 << -7.0 << "-7" << true << false;
        // AsInteger rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        QTest::newRow("float half rounds away") << "F" << 0 << 3 << 2.5 << "2.5" << true << false;
        QTest::newRow("currency negative half") << "C" << 0 << -3 << -2.5 << "-2.5" << true << false;
        // A memo holding "12" converts to the number 12.
        QTest::newRow("memo holding a number") << "M" << 0 << 12 << 12.0 << "12" << true << false;
        // A date reads as its day number through AsInteger and AsFloat, and as a Turkish-formatted
        // date through AsString.
        QTest::newRow("date") << "D" << 0 << 45351 << 45351.0 << "29.02.2024" << true << false;
        QTest::newRow("bool") << "B" << 0 << 1 << 1.0 << "True" << true << false;
        QTest::newRow("null int") << "I" << 1 << 0 << 0.0 << "" << false << true;
        QTest::newRow("null text") << "T" << 1 << 0 << 0.0 << "" << false << true;
        QTest::newRow("null date") << "D" << 1 << 0 << 0.0 << "" << false << true;
    }

    void fieldAccessors() {
        QFETCH(QString, field);
        QFETCH(int, row);
        QFETCH(int, asInteger);
        QFETCH(double, asFloat);
        QFETCH(QString, asString);
        QFETCH(bool, asBoolean);
        QFETCH(bool, isNull);
        ClientDataSet ds;
        ds.SetData(AllTypesTable());
        QVERIFY(ds.MoveTo(row));
        // The Field handle is taken on the row chosen by MoveTo and reads that row.
        const Field f = ds.FieldByName(field);
        QCOMPARE(f.IsNull(), isNull);
        QCOMPARE(f.AsInteger(), asInteger);
        QCOMPARE(f.AsFloat(), asFloat);
        QCOMPARE(f.AsString(), asString);
        QCOMPARE(f.AsBoolean(), asBoolean);
        // Without a display format, DisplayText gives the same text as AsString, including the
        // empty string for nulls.
        QCOMPARE(f.DisplayText(), asString); // no display format set
        QCOMPARE(f.Value().isValid(), !isNull);
    }

    void fieldConversionErrors() {
        ClientDataSet ds;
        ds.SetData(AllTypesTable());
        // A DateTime shows as date and minutes in Turkish order.
        QCOMPARE(ds.FieldByName(QStringLiteral("DT")).AsString(), QStringLiteral("31.12.2023 23:59"));
        // Text that is no number, such as İstanbul, makes the numeric getters throw instead of
        // returning 0.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.FieldByName(QStringLiteral("T")).AsInteger());
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.FieldByName(QStringLiteral("T")).AsFloat());
        // Edit opens row 0 so the setters below may write.
        ds.Edit();
        ds.FieldByName(QStringLiteral("F")).SetAsFloat(3e10);
        // 3e10 is beyond the int range, so AsInteger throws while AsFloat still returns the stored
        // value.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.FieldByName(QStringLiteral("F")).AsInteger());
        QCOMPARE(ds.FieldByName(QStringLiteral("F")).AsFloat(), 3e10);
        // A day count no calendar holds shows as its number instead of a date.
        ds.FieldByName(QStringLiteral("D")).SetAsFloat(1e300);
        QCOMPARE(ds.FieldByName(QStringLiteral("D")).DisplayText(), QStringLiteral("1e+300"));
    }

    // The amount format is applied with the Turkish decimal comma to the numeric columns (-7 gives
    // -7,00 and 2.5 gives 2,50), while text and date columns ignore it.
    void displayText() {
        ClientDataSet ds;
        ds.SetData(AllTypesTable());
        const QString amount = QStringLiteral("#,###,##0.00");
        for (const char* name : {"I", "F", "C", "T", "D"})
            ds.FieldByName(QLatin1String(name)).SetDisplayFormat(amount);
        QCOMPARE(ds.FieldByName(QStringLiteral("I")).DisplayText(), QStringLiteral("-7,00"));
        QCOMPARE(ds.FieldByName(QStringLiteral("F")).DisplayText(), QStringLiteral("2,50"));
        QCOMPARE(ds.FieldByName(QStringLiteral("C")).DisplayText(), QStringLiteral("-2,50"));
        QCOMPARE(ds.FieldByName(QStringLiteral("T")).DisplayText(), QStringLiteral("İstanbul"));
        QCOMPARE(ds.FieldByName(QStringLiteral("D")).DisplayText(), QStringLiteral("29.02.2024"));
        QCOMPARE(ds.FieldByName(QStringLiteral("F")).DisplayFormat(), amount);
        // Row 1 is null, so the formatted field shows an empty string.
        ds.Next();
        QCOMPARE(ds.FieldByName(QStringLiteral("F")).DisplayText(), QString());
    }

    // Each row gives the field, the value passed to SetValue and what the column must hold
    // afterwards; SetValue converts to the column's type.
    void editPost_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored");

        QTest::newRow("SEC int") << "SEC" << QVariant(1) << QVariant(1);
        QTest::newRow("SEC from text") << "SEC" << QVariant(QStringLiteral("1")) << QVariant(1);
        // 0.5 into an int column rounds away from zero to 1.
        QTest::newRow("SEC from float rounds") << "SEC" << QVariant(0.5) << QVariant(1);
        QTest::newRow("BAKIYE float") << "BAKIYE" << QVariant(1234.56) << QVariant(1234.56);
        // An int into a float column is stored as the double 7.0.
        QTest::newRow("BAKIYE from int") << "BAKIYE" << QVariant(7) << QVariant(7.0);
        QTest::newRow("BAKIYE to null") << "BAKIYE" << QVariant() << QVariant();
        QTest::newRow("text longer") << "ADI" << QVariant(QStringLiteral("Debriyaj Seti Çift Kütle"))
                                     << QVariant(QStringLiteral("Debriyaj Seti Çift Kütle"));
        QTest::newRow("text empty") << "ADI" << QVariant(QString()) << QVariant(QString());
    }

    // The edit buffer holds the value until Post; the other rows, and the
    // texts after the edited one in the pool, are untouched.
    void editPost() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        ClientDataSet ds;
        ds.SetData(CartTable(3));
        // The cursor event from MoveTo is cleared before Edit, so the only event left to check is
        // the single row change that Post sends.
        Recorder rec;
        ds.Attach(&rec);
        QVERIFY(ds.MoveTo(1));
        rec.events.clear();
        const int col = ds.FindField(field);
        // Read straight from the table, so the next checks can tell the edit buffer apart from the
        // stored row.
        const QVariant before = ds.Data().column(col).valueAt(1);

        ds.Edit();
        QCOMPARE(ds.GetState(), ClientDataSet::State::Edit);
        ds.FieldByName(field).SetValue(value);
        QCOMPARE(ds.FieldByName(field).Value(), stored); // reads the buffer
        QCOMPARE(ds.Data().column(col).valueAt(1), before);
        ds.Post();
        QCOMPARE(ds.GetState(), ClientDataSet::State::Browse);
        QCOMPARE(ds.Data().column(col).valueAt(1), stored);
        QCOMPARE(rec.events, QStringList{QStringLiteral("row 1")});

        // CartTable is deterministic, so a fresh copy gives the expected untouched values of rows
        // 0 and 2 in every column.
        const Table fresh = CartTable(3);
        for (int r : {0, 2})
            for (int c = 0; c < fresh.columnCount(); ++c)
                QCOMPARE(ds.Data().column(c).valueAt(r), fresh.column(c).valueAt(r));
    }

    // Reuses editPost's rows; editCancel fetches only field and value.
    void editCancel_data() { editPost_data(); }

    // Cancel discards the buffer, restores the row's old value and sends no observer event at all.
    void editCancel() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        ClientDataSet ds;
        ds.SetData(CartTable(3));
        const QVariant before = ds.FieldByName(field).Value();
        Recorder rec;
        ds.Attach(&rec);
        ds.Edit();
        ds.FieldByName(field).SetValue(value);
        ds.Cancel();
        QCOMPARE(ds.GetState(), ClientDataSet::State::Browse);
        QCOMPARE(ds.FieldByName(field).Value(), before);
        QVERIFY(rec.events.isEmpty());
    }

    // The typed writes (a number into a number column, a text into a text
    // column) reach the row at once: Cancel puts back what was there, Post
    // and leaving the row keep them, the last write of a field wins whichever
    // path it took, and the other rows and texts stay as they were.
    void typedWrites_data() {
        // In every row, BAKIYE on row 1 starts at 20.5 (10.25 times 2) and ADI at "şaft", which is
        // what the cancel rows expect back.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("startNull");
        QTest::addColumn<QString>("writes"); // f:number, s:text, v:number (the converting path); '|' between
        QTest::addColumn<QString>("end");    // post, cancel, next
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("events");
        const QStringList row1{QStringLiteral("row 1")};
        QTest::newRow("number, post") << "BAKIYE" << false << "f:9.5"
                                      << "post" << QVariant(9.5) << row1;
        // Each row expects exactly one row-1 event, cancelled rows included, so a cancelled typed
        // write still notifies.
        QTest::newRow("number, cancel") << "BAKIYE" << false << "f:9.5"
                                        << "cancel" << QVariant(20.5) << row1;
        QTest::newRow("null cell, cancel") << "BAKIYE" << true << "f:9.5"
                                           << "cancel" << QVariant() << row1;
        QTest::newRow("number, leave the row") << "BAKIYE" << false << "f:3"
                                               << "next" << QVariant(3.0) << row1;
        QTest::newRow("longer text, cancel") << "ADI" << false << "s:Debriyaj Seti Çift Kütle"
                                             << "cancel" << QVariant(QStringLiteral("şaft")) << row1;
        QTest::newRow("text, post") << "ADI" << false << "s:A|s:B"
                                    << "post" << QVariant(QStringLiteral("B")) << row1;
        QTest::newRow("typed, then converting") << "BAKIYE" << false << "f:1|v:2"
                                                << "post" << QVariant(2.0) << row1;
        QTest::newRow("converting, then typed") << "BAKIYE" << false << "v:2|f:1"
                                                << "post" << QVariant(1.0) << row1;
        // SetAsFloat into an int column goes through conversion, so 0.5 is stored as 1.
        QTest::newRow("number into an int column converts") << "SEC" << false << "f:0.5"
                                                            << "post" << QVariant(1) << row1;
    }
    void typedWrites() {
        QFETCH(QString, field);
        QFETCH(bool, startNull);
        QFETCH(QString, writes);
        QFETCH(QString, end);
        QFETCH(QVariant, stored);
        QFETCH(QStringList, events);
        ClientDataSet ds;
        ds.SetData(CartTable(3));
        QVERIFY(ds.MoveTo(1));
        // The handle is taken once and used across Edit, the writes and Post; it keeps reading the
        // current row.
        const Field f = ds.FieldByName(field);
        // The null start is posted before the recorder is attached, so its event does not count.
        if (startNull) {
            ds.Edit();
            f.SetValue(QVariant());
            ds.Post();
        }
        Recorder rec;
        ds.Attach(&rec);
        ds.Edit();
        // Each segment is parsed by its two-character prefix; v: sends the number through
        // SetValue.
        for (const QString& w : writes.split('|')) {
            const QString value = w.mid(2);
            if (w.startsWith(QLatin1String("f:")))
                f.SetAsFloat(value.toDouble());
            else if (w.startsWith(QLatin1String("s:")))
                f.SetAsString(value);
            else
                f.SetValue(value.toDouble());
            // Each write is visible at once; an int column reads "1" because 0.5 rounds up, and
            // AsString writes numbers with a dot (9.5, 3) even under the Turkish locale.
            QCOMPARE(f.AsString(), f.DataType() == ColumnType::Int ? QStringLiteral("1") : value);
        }
        if (end == QLatin1String("post"))
            ds.Post();
        else if (end == QLatin1String("cancel"))
            ds.Cancel();
        else
            ds.Next();
        QCOMPARE(ds.GetState(), ClientDataSet::State::Browse);
        QCOMPARE(ds.Data().column(ds.FindField(field)).valueAt(1), stored);
        // The filter keeps only row events, dropping the cursor event that Next sends.
        QCOMPARE(rec.events.filter(QStringLiteral("row")), events);
        const Table fresh = CartTable(3);
        for (int r : {0, 2})
            for (int c = 0; c < fresh.columnCount(); ++c)
                QCOMPARE(ds.Data().column(c).valueAt(r), fresh.column(c).valueAt(r));
    }

    // Post and every setter throw outside Edit or Insert state.
    void editMisuse() {
        ClientDataSet ds;
        ds.SetData(CartTable(2));
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.Post());
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.FieldByName(QStringLiteral("SEC")).SetAsInteger(1));

        ds.Edit();
        // A value the column cannot hold is refused at once and changes nothing.
        QVERIFY_THROWS_EXCEPTION(DataSetError,
                                 ds.FieldByName(QStringLiteral("SEC")).SetAsString(QStringLiteral("abc")));
        // 1e12 does not fit an int column, so it is refused rather than cut down.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.FieldByName(QStringLiteral("SEC")).SetAsFloat(1e12));
        // 12,5 is refused although the default locale writes decimals with a comma, so text is not
        // parsed by locale.
        QVERIFY_THROWS_EXCEPTION(
            DataSetError, ds.FieldByName(QStringLiteral("BAKIYE")).SetAsString(QStringLiteral("12,5")));
        ds.Post();
        // Post after the refused writes leaves SEC at its original 0.
        QCOMPARE(ds.Data().column(3).valueAt(0), QVariant(0));

        const ClientDataSet& readOnly = ds;
        ds.Edit();
        // A handle obtained through a const dataset refuses writes even in Edit state.
        QVERIFY_THROWS_EXCEPTION(DataSetError, readOnly.FieldByName(QStringLiteral("SEC")).SetAsInteger(1));
        ds.Cancel();

        ds.EmptyDataSet();
        // After EmptyDataSet there is no row to edit, so Edit throws.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.Edit());
    }

    // Leaving the row posts what was typed, as the cart's selection walk relies on.
    void navigationPostsEdit() {
        ClientDataSet ds;
        ds.SetData(CartTable(2));
        ds.Edit();
        ds.FieldByName(QStringLiteral("SEC")).SetAsInteger(1);
        // Next posts the buffered SEC = 1 to row 0 and returns to Browse state.
        ds.Next();
        QCOMPARE(ds.GetState(), ClientDataSet::State::Browse);
        QCOMPARE(ds.Data().column(3).intAt(0), 1);
    }

    // A handle kept across a reload that dropped its column errs, never reads garbage.
    void staleField() {
        ClientDataSet ds;
        ds.SetData(CartTable(1));
        const Field bakiye = ds.FieldByName(QStringLiteral("BAKIYE"));
        Table small;
        small.addColumn(QStringLiteral("A"), ColumnType::Int);
        small.column(0).appendInt(1);
        ds.SetData(std::move(small));
        // The handle was taken for BAKIYE, index 4; after SetData with a one-column table it
        // matches no column, and reading it throws.
        QVERIFY_THROWS_EXCEPTION(DataSetError, bakiye.AsFloat());
    }

    // Append adds a null row at the end whatever the cursor position, counts it in RecordCount at
    // once and moves the cursor onto it in Insert state.
    void append() {
        ClientDataSet ds;
        ds.SetData(CartTable(2));
        QVERIFY(ds.MoveTo(1));
        ds.Append();
        QCOMPARE(ds.GetState(), ClientDataSet::State::Insert);
        QCOMPARE(ds.RecordCount(), 3);
        QCOMPARE(ds.Row(), 2);
        QVERIFY(ds.FieldByName(QStringLiteral("ADI")).IsNull());
        ds.FieldByName(QStringLiteral("STOKNO")).SetAsInteger(500);
        ds.FieldByName(QStringLiteral("ADI")).SetAsString(QStringLiteral("Rotil"));
        ds.Post();
        QCOMPARE(ds.RecordCount(), 3);
        QCOMPARE(ds.Data().column(2).textAt(2), QStringLiteral("Rotil"));
        // Cells not set before Post stay null.
        QVERIFY(ds.Data().column(4).isNull(2));

        ds.First();
        ds.Append();
        ds.FieldByName(QStringLiteral("ADI")).SetAsString(QStringLiteral("dropped"));
        // Cancelling an insert removes the pending row and returns the cursor to the row it was on
        // before Append.
        ds.Cancel();
        QCOMPARE(ds.RecordCount(), 3);
        QCOMPARE(ds.Row(), 0); // back where it was
        QCOMPARE(ds.Data().column(2).textAt(2), QStringLiteral("Rotil"));
        QCOMPARE(WalkForward(ds), (QList<int>{100, 101, 500}));

        // Appending to an empty dataset and cancelling leaves it empty.
        ds.EmptyDataSet();
        ds.Append();
        ds.Cancel();
        QCOMPARE(ds.RecordCount(), 0);
        QVERIFY(ds.Eof() && ds.Bof());
        // With nothing to return to, the cursor goes back to -1.
        QCOMPARE(ds.Row(), -1);
    }

    // A null bitmap word is dropped with the row that started it.
    void appendCancelAcrossNullWords() {
        // The 64 rows, odd ones null, take exactly one entry of the column's null list, so the
        // cancelled row 64, which starts a second entry, must take that entry with it.
        Table t;
        Column& c = t.addColumn(QStringLiteral("N"), ColumnType::Int);
        for (int r = 0; r < 64; ++r)
            r % 2 ? c.appendNull() : c.appendInt(r);
        ClientDataSet ds;
        ds.SetData(std::move(t));
        ds.Append();
        ds.Cancel();
        QCOMPARE(ds.Data().column(0).size(), 64);
        QCOMPARE(ds.Data().column(0).nulls().size(), std::size_t{1});
        ds.Append();
        ds.FieldByName(QStringLiteral("N")).SetAsInteger(64);
        ds.Post();
        QVERIFY(!ds.Data().column(0).isNull(64));
        // Row 63 stays null and the new row 64 is not null, so the rebuilt null entry is in step
        // with the rows.
        QVERIFY(ds.Data().column(0).isNull(63));
    }

    // Attaching the same observer twice registers it once, so SetData gives one reset.
    void observers() {
        ClientDataSet ds;
        Recorder rec;
        ds.Attach(&rec);
        ds.Attach(&rec); // once only
        ds.SetData(CartTable(3));
        QCOMPARE(rec.events, QStringList{QStringLiteral("reset")});

        rec.events.clear();
        ds.Next();
        ds.Edit();
        ds.FieldByName(QStringLiteral("SEC")).SetAsInteger(1);
        ds.Post();
        // Next reports the cursor move; Post reports the row change.
        QCOMPARE(rec.events, (QStringList{QStringLiteral("cursor 1"), QStringLiteral("row 1")}));

        rec.events.clear();
        // DisableControls nests: two calls need two EnableControls before anything is delivered,
        // and the events in between are not replayed one by one; the final EnableControls sends a
        // single reset.
        ds.DisableControls();
        ds.DisableControls();
        QVERIFY(ds.ControlsDisabled());
        ds.SetData(CartTable(5));
        ds.Last();
        ds.Edit();
        ds.FieldByName(QStringLiteral("SEC")).SetAsInteger(1);
        ds.Post();
        ds.FieldByName(QStringLiteral("BAKIYE")).SetDisplayFormat(QStringLiteral("0.00"));
        ds.EnableControls();
        QVERIFY(rec.events.isEmpty());
        ds.EnableControls();
        QCOMPARE(rec.events, QStringList{QStringLiteral("reset")});
        QVERIFY(!ds.ControlsDisabled());

        rec.events.clear();
        ds.DisableControls();
        // A disable and enable with no change in between sends nothing; an extra EnableControls
        // does not make the count negative.
        ds.EnableControls();
        ds.EnableControls(); // unbalanced: ignored
        QVERIFY(rec.events.isEmpty());
        QVERIFY(!ds.ControlsDisabled());

        // After Detach the observer hears neither SetData nor Close.
        ds.Detach(&rec);
        ds.SetData(CartTable(1));
        ds.Close();
        QVERIFY(rec.events.isEmpty());
    }

    // The first observer detaches the second while the reset is being delivered, and the second
    // must then not receive it.
    void observerDetachingAnother() {
        struct Detacher final : DataSetObserver {
            ClientDataSet* ds = nullptr;
            DataSetObserver* other = nullptr;
            void dataSetReset() override { ds->Detach(other); }
            void dataSetRowChanged(int) override {}
        };
        ClientDataSet ds;
        Detacher first;
        Recorder second;
        first.ds = &ds;
        first.other = &second;
        ds.Attach(&first);
        ds.Attach(&second);
        ds.SetData(CartTable(1));
        QVERIFY(second.events.isEmpty());
    }

    // The reader copy: same columns, every cell including nulls, cursor on
    // the last appended row.
    void appendRowCopiesReader() {
        const Table reader = AllTypesTable();
        ClientDataSet ds;
        Recorder rec;
        ds.Attach(&rec);
        ds.DisableControls();
        ds.SetStructure(reader);
        QVERIFY(ds.Active());
        QCOMPARE(ds.RecordCount(), 0);
        for (int r = 0; r < reader.rowCount(); ++r) {
            ds.AppendRow(reader, r);
            QCOMPARE(ds.Row(), r);
        }
        // With controls disabled during the load, observers see a single reset at the end instead
        // of one event per row.
        ds.EnableControls();
        QCOMPARE(rec.events, QStringList{QStringLiteral("reset")});
        QCOMPARE(ds.FieldCount(), reader.columnCount());
        QCOMPARE(ds.RecordCount(), reader.rowCount());
        for (int c = 0; c < reader.columnCount(); ++c) {
            QCOMPARE(ds.Data().column(c).name(), reader.column(c).name());
            QCOMPARE(ds.Data().column(c).type(), reader.column(c).type());
            for (int r = 0; r < reader.rowCount(); ++r) {
                QCOMPARE(ds.Data().column(c).isNull(r), reader.column(c).isNull(r));
                QCOMPARE(ds.Data().column(c).valueAt(r), reader.column(c).valueAt(r));
            }
        }
    }

    // Each source is refused: too few columns, a text column where the target has a float, and row
    // indexes outside 0..1 of a two-row source.
    void appendRowRejects_data() {
        QTest::addColumn<Table>("source");
        QTest::addColumn<int>("row");
        Table fewer;
        fewer.addColumn(QStringLiteral("STOKNO"), ColumnType::Int);
        fewer.column(0).appendInt(1);
        QTest::newRow("fewer columns") << fewer << 0;
        const Table cart = CartTable(0);
        Table swapped;
        for (int c = 0; c < cart.columnCount(); ++c)
            swapped.addColumn(cart.column(c).name(), c == 1 ? ColumnType::Text : cart.column(c).type());
        QTest::newRow("text where a number is") << swapped << 0;
        QTest::newRow("row past the end") << CartTable(2) << 2;
        QTest::newRow("negative row") << CartTable(2) << -1;
    }

    void appendRowRejects() {
        QFETCH(Table, source);
        QFETCH(int, row);
        ClientDataSet ds;
        ds.SetStructure(CartTable(0));
        // A refused row leaves the dataset empty, without a half-copied row.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.AppendRow(source, row));
        QCOMPARE(ds.RecordCount(), 0);
    }

    void appendRowNeedsOpenDataSet() {
        ClientDataSet ds;
        // AppendRow throws until SetStructure or SetData has opened the dataset.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.AppendRow(CartTable(1), 0));
    }

    // Currency and Float share their storage, so a reader's currency column
    // copies into a float field.
    void appendRowSameStorage() {
        Table target;
        target.addColumn(QStringLiteral("TUTAR"), ColumnType::Float);
        Table source;
        source.addColumn(QStringLiteral("TUTAR"), ColumnType::Currency);
        source.column(0).appendDouble(9.99);
        ClientDataSet ds;
        ds.SetStructure(target);
        ds.AppendRow(source, 0);
        // The currency value arrives unchanged as a float.
        QCOMPARE(ds.FieldByName(QStringLiteral("TUTAR")).AsFloat(), 9.99);
    }

    // SetData replaces the columns entirely, so the old BAKIYE's display format does not carry
    // over to the new column of the same name, and the cursor goes to row 0.
    void setDataReplacesStructureAndFormats() {
        ClientDataSet ds;
        ds.SetData(CartTable(2));
        ds.FieldByName(QStringLiteral("BAKIYE")).SetDisplayFormat(QStringLiteral("#,###,##0.00"));
        QVERIFY(ds.MoveTo(1));
        Table other;
        other.addColumn(QStringLiteral("CARINO"), ColumnType::Int);
        other.addColumn(QStringLiteral("BAKIYE"), ColumnType::Float);
        other.column(0).appendInt(9);
        other.column(1).appendDouble(1.5);
        ds.SetData(std::move(other));
        QCOMPARE(ds.FieldCount(), 2);
        QCOMPARE(ds.FindField(QStringLiteral("ADI")), -1);
        QCOMPARE(ds.FieldByName(QStringLiteral("BAKIYE")).DisplayFormat(), QString());
        // With no format, 1.5 shows with a dot although the locale is Turkish.
        QCOMPARE(ds.FieldByName(QStringLiteral("BAKIYE")).DisplayText(), QStringLiteral("1.5"));
        QCOMPARE(ds.Row(), 0);
    }

    // EmptyDataSet keeps the dataset open with its columns and display formats, while Close also
    // clears the formats but leaves the columns to look up.
    void emptyAndClose() {
        ClientDataSet ds;
        ds.SetData(CartTable(3));
        ds.FieldByName(QStringLiteral("BAKIYE")).SetDisplayFormat(QStringLiteral("0.00"));
        ds.EmptyDataSet();
        QVERIFY(ds.Active());
        QCOMPARE(ds.RecordCount(), 0);
        QCOMPARE(ds.FieldCount(), 5);
        QCOMPARE(ds.FieldByName(QStringLiteral("BAKIYE")).DisplayFormat(), QStringLiteral("0.00"));
        QVERIFY(ds.Eof() && ds.Bof());

        ds.SetData(CartTable(3));
        ds.FieldByName(QStringLiteral("BAKIYE")).SetDisplayFormat(QStringLiteral("0.00"));
        ds.Close();
        QVERIFY(!ds.Active());
        QCOMPARE(ds.Data().rowCount(), 0);
        QCOMPARE(ds.FieldByName(QStringLiteral("BAKIYE")).DisplayFormat(), QString());
    }
};

// QTEST_GUILESS_MAIN runs without a GUI application; initTestCase sets the Turkish default locale
// before any test.
QTEST_GUILESS_MAIN(TestClientDataSet)
#include "tst_clientdataset.moc"
