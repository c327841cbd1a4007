// The grid's row index: Turkish collation, stable typed sorting with nulls,
// value filters, the find text (Turkish case folding, no matches across row
// boundaries, numbers through their display text, narrowing while typing),
// prefix search and the distinct values of the filter lists.
#include "GridSamples.h"
#include "kit/CellText.h"
#include "kit/ClientDataSet.h"
#include "kit/GridIndex.h"
#include "kit/TurkishCollation.h"
#include "kit/TurkishFind.h"
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

using namespace nervalo;
using nervalo::testing::StockTable;

namespace {

// Prices show with the amount format, as the grids show them.
GridIndex::FormatOf AmountFormat() {
    // Column 2 of the stock table is shown with the amount format and every other column with an
    // empty format, so the find filter matches prices through texts like "12,50".
    return [](int column) { return column == 2 ? QStringLiteral("#,###,##0.00") : QString(); };
}

// Collects the table row at each display position, in display order.
QList<int> Rows(const GridIndex& index) {
    QList<int> rows;
    for (int g = 0; g < index.Count(); ++g)
        rows << index.DataRow(g);
    return rows;
}

// Ints, Turkish words with nulls and a rare text, amounts with nulls and
// dates: enough rows that a search is split between two threads.
Table TypingTable() {
    // The fixed seed makes the table identical on every run, so the keystroke tests can be
    // compared with a fresh search.
    QRandomGenerator random(5);
    const char* words[] = {"FİLTRE", "yağ", "IŞIK", "Balata", "K-125", "şanzıman"};
    Table table;
    table.addColumn(QStringLiteral("N"), ColumnType::Int);
    table.addColumn(QStringLiteral("T"), ColumnType::Text);
    table.addColumn(QStringLiteral("F"), ColumnType::Float);
    table.addColumn(QStringLiteral("D"), ColumnType::Date);
    for (int r = 0; r < 60000; ++r) {
        table.column(0).appendInt(int(random.bounded(-5000, 50000)));
        // Every 41st row, row 0 included, gets a null text. The rare text is checked second, so
        // rows divisible by both 41 and 97 stay null.
        if (r % 41 == 0)
            table.column(1).appendNull();
        else if (r % 97 == 0) // a rare text: few hits to narrow
            table.column(1).appendBytes("Yağ pompası");
        else
            table.column(1).appendBytes(words[random.bounded(int(std::size(words)))]);
        // Every 37th row gets a null amount. Odd rows hold small amounts from -50.00 to 499.99,
        // and even rows range from -100000.00 to 9999999.99, so the shown texts carry different
        // numbers of thousands groups.
        r % 37 ? table.column(2).appendDouble((r % 2 ? double(random.bounded(-5000, 50000))
                                                     : double(random.bounded(-10000000, 1000000000))) /
                                              100)
               : table.column(2).appendNull();
        // Dates are whole numbers in a narrow range, so many rows share a year; the find text
        // ".2021" below relies on some of them matching.
        table.column(3).appendDouble(double(random.bounded(40000, 46000)));
    }
    return table;
}

} // namespace

class TestGridIndex final : public QObject {
    Q_OBJECT

private slots:
    // The Turkish locale gives the decimal comma that find texts such as "12,5" rely on.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("tr_TR"))); }

    // Each row lists two texts that must sort strictly apart. Turkish letters fall right after
    // their base letter, case decides nothing before the letters themselves do ("ayna" before
    // "BALATA"), and â sorts as a, so "kâr" precedes "kaz" because r < z.
    void turkishOrder_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("c ç d") << "c"
                               << "ç";
        QTest::newRow("ç d") << "çz"
                             << "da";
        QTest::newRow("g ğ h") << "gz"
                               << "ğa";
        QTest::newRow("ğ h") << "ğz"
                             << "ha";
        QTest::newRow("h ı i") << "hz"
                               << "ıa";
        QTest::newRow("ı i") << "ız"
                             << "ia";
        QTest::newRow("I İ") << "IZ"
                             << "İA";
        QTest::newRow("o ö p") << "oz"
                               << "öa";
        QTest::newRow("s ş t") << "sz"
                               << "şa";
        QTest::newRow("u ü v") << "uz"
                               << "üa";
        QTest::newRow("case does not lead") << "ayna"
                                            << "BALATA";
        QTest::newRow("upper ç after lower c") << "cz"
                                               << "ÇA";
        QTest::newRow("digits before letters") << "9"
                                               << "a";
        QTest::newRow("blank before digits") << " 9"
                                             << "0";
        QTest::newRow("prefix first") << "yağ"
                                      << "yağı";
        QTest::newRow("q between p and r") << "pz"
                                           << "qa";
        QTest::newRow("â as a") << "kâr"
                                << "kaz";
    }

    void turkishOrder() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        // Both argument orders are checked, so the comparison must be consistent in each
        // direction.
        QVERIFY(TurkishCompare(before, after) < 0);
        QVERIFY(TurkishCompare(after, before) > 0);
    }

    void turkishCaseFolding() {
        QCOMPARE(TurkishCompare(u"ŞAFT IŞIK İĞNE", u"şaft ışık iğne"), 0);
        QCOMPARE(TurkishLower(QStringLiteral("YAĞ FİLTRESİ IŞIK Çİ")),
                 QStringLiteral("yağ filtresi ışık çi"));
        QVERIFY(TurkishCompare(u"I", u"i") != 0); // dotless and dotted stay apart
    }

    void sortOrder_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QList<int>>("rows");
        // STOK_STOKNO 10 3 7 1 5 8; ADI with a null in row 5; FIYAT 12.5 null 100.25 7 12.5 -4.
        QTest::newRow("int ascending") << 0 << false << QList<int>{3, 1, 4, 2, 5, 0};
        QTest::newRow("int descending") << 0 << true << QList<int>{0, 5, 2, 4, 1, 3};
        QTest::newRow("Turkish text ascending, null first") << 1 << false << QList<int>{5, 1, 4, 3, 2, 0};
        QTest::newRow("Turkish text descending, null last") << 1 << true << QList<int>{0, 2, 3, 4, 1, 5};
        // The two 12.5 values in rows 0 and 4 keep row order in both directions, so descending is
        // not ascending reversed. The null in row 1 comes first ascending and last descending.
        QTest::newRow("double ascending, ties in row order") << 2 << false << QList<int>{1, 5, 3, 0, 4, 2};
        QTest::newRow("double descending, ties in row order") << 2 << true << QList<int>{2, 0, 4, 3, 5, 1};
    }

    void sortOrder() {
        QFETCH(int, column);
        QFETCH(bool, descending);
        QFETCH(QList<int>, rows);
        const Table table = StockTable();
        GridIndex index(AmountFormat());
        index.Reset(&table);
        index.SortBy(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        QCOMPARE(Rows(index), rows);
        // A negative column drops the sort and restores table order.
        index.SortBy(-1, Qt::AscendingOrder);
        QCOMPARE(Rows(index), (QList<int>{0, 1, 2, 3, 4, 5}));
    }

    // Larger random columns against std::stable_sort: covers every radix
    // pass, negative numbers, -0, and texts that tie on their first letters.
    void sortMatchesReference_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("int") << int(ColumnType::Int);
        QTest::newRow("double") << int(ColumnType::Float);
        QTest::newRow("text") << int(ColumnType::Text);
    }

    void sortMatchesReference() {
        QFETCH(int, type);
        const auto columnType = ColumnType(type);
        QRandomGenerator random(42);
        const char* syllables[] = {"ka", "KA", "ça", "ğı", "İŞ", "ış", "ü", "o", "Ö", " ", "1"};
        Table table;
        Column& column = table.addColumn(QStringLiteral("X"), columnType);
        std::vector<QVariant> values;
        for (int r = 0; r < 5000; ++r) {
            if (random.bounded(20) == 0) {
                column.appendNull();
                values.emplace_back();
            } else if (columnType == ColumnType::Int) {
                // Half the values sit near zero. The other half add a random 32-bit value
                // converted to int, spreading over the whole int range with both signs.
                const int v =
                    int(random.bounded(200)) - 100 + (random.bounded(2) ? 0 : int(random.generate()));
                column.appendInt(v);
                values.emplace_back(v);
            } else if (columnType == ColumnType::Float) {
                // Quarters from -12.5 to 12.25, or -0.0; the reference's < treats -0.0 as equal to
                // 0.0, so those values keep row order.
                const double v = random.bounded(2) ? (int(random.bounded(100)) - 50) / 4.0 : -0.0;
                column.appendDouble(v);
                values.emplace_back(v);
            } else {
                QString text;
                for (int s = int(random.bounded(1, 8)); s > 0; --s)
                    text += QString::fromUtf8(syllables[random.bounded(int(std::size(syllables)))]);
                column.appendBytes(text.toStdString());
                values.emplace_back(text);
            }
        }
        for (const bool descending : {false, true}) {
            std::vector<int> expected(values.size());
            std::iota(expected.begin(), expected.end(), 0);
            // Reference order: an invalid QVariant (null) comes before any value and ties with
            // another null; texts compare with TurkishCompare and numbers as doubles.
            auto less = [&](int a, int b) {
                const QVariant &x = values[std::size_t(a)], &y = values[std::size_t(b)];
                if (!x.isValid() || !y.isValid())
                    return !x.isValid() && y.isValid();
                if (columnType == ColumnType::Text)
                    return TurkishCompare(x.toString(), y.toString()) < 0;
                return x.toDouble() < y.toDouble();
            };
            std::stable_sort(expected.begin(), expected.end(),
                             [&](int a, int b) { return descending ? less(b, a) : less(a, b); });
            GridIndex index(AmountFormat());
            index.Reset(&table);
            index.SortBy(0, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
            QCOMPARE(Rows(index), QList<int>(expected.begin(), expected.end()));
        }
    }

    // fiyatValues is the value filter on column 2, and an empty list sets none. An empty
    // findColumns list searches every column.
    void filters_data() {
        QTest::addColumn<QList<QVariant>>("fiyatValues");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QList<int>>("findColumns");
        QTest::addColumn<QList<int>>("rows");
        const QList<int> all;
        const QList<int> adi{1};
        QTest::newRow("no filter") << QList<QVariant>() << QString() << all << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("value") << QList<QVariant>{12.5} << QString() << all << QList<int>{0, 4};
        // An invalid QVariant in the list selects null cells: row 1 is null and row 3 holds 7.
        QTest::newRow("values and null")
            << QList<QVariant>{QVariant(), 7} << QString() << all << QList<int>{1, 3};
        QTest::newRow("lower case finds dotted capitals")
            << QList<QVariant>() << "filtre" << adi << QList<int>{0};
        QTest::newRow("I is dotless") << QList<QVariant>() << "I" << adi << QList<int>{3};
        QTest::newRow("i finds İ and i") << QList<QVariant>() << "i" << adi << QList<int>{0, 2};
        QTest::newRow("Ç finds ç") << QList<QVariant>() << "ÇAM" << adi << QList<int>{4};
        // In table order, "balata" (row 1) ends in a and "İç Ayna" (row 2) starts with iç. If row
        // texts ran together, "aiç" would match across the boundary.
        QTest::newRow("no match across rows") << QList<QVariant>() << "aiç" << adi << QList<int>{};
        QTest::newRow("number by display text") << QList<QVariant>() << "12,5" << all << QList<int>{0, 4};
        // The letter a appears in YAĞ, balata, Ayna and Çamurluk but not in ışık, and number texts
        // hold no letters.
        QTest::newRow("letters skip numbers") << QList<QVariant>() << "a" << all << QList<int>{0, 1, 2, 4};
        QTest::newRow("only listed columns") << QList<QVariant>() << "10" << adi << QList<int>{};
        // "10" matches STOK_STOKNO 10 in row 0 and the price text "100,25" in row 2.
        QTest::newRow("int column") << QList<QVariant>() << "10" << all << QList<int>{0, 2};
        // The value filter leaves rows 0 and 4, and of those only row 4's Çamurluk contains ç.
        QTest::newRow("value and find") << QList<QVariant>{12.5} << "ç" << all << QList<int>{4};
    }

    void filters() {
        QFETCH(QList<QVariant>, fiyatValues);
        QFETCH(QString, find);
        QFETCH(QList<int>, findColumns);
        QFETCH(QList<int>, rows);
        const Table table = StockTable();
        GridIndex index(AmountFormat());
        index.Reset(&table);
        index.SetValueFilter(2, fiyatValues);
        index.SetFindText(find, std::vector<int>(findColumns.begin(), findColumns.end()));
        QCOMPARE(Rows(index), rows);
        // Filtered is true exactly when a value filter or a find text is set.
        QCOMPARE(index.Filtered(), !fiyatValues.isEmpty() || !find.isEmpty());
        // The filters stay set over a reload and follow the sort.
        const Table reloaded = StockTable();
        index.Reset(&reloaded);
        index.SortBy(0, Qt::DescendingOrder);
        QList<int> sorted;
        // The expected rows follow the int-descending order from sortOrder, limited to the rows
        // the filters keep.
        for (const int r : QList<int>{0, 5, 2, 4, 1, 3})
            if (rows.contains(r))
                sorted << r;
        QCOMPARE(Rows(index), sorted);
        index.ClearFilters();
        QCOMPARE(index.Count(), 6);
    }

    void findPrefix() {
        const Table table = StockTable();
        GridIndex index(AmountFormat());
        index.Reset(&table);
        index.SortBy(1, Qt::AscendingOrder); // null, balata, Çamurluk, ışık, İç Ayna, YAĞ
        QCOMPARE(index.FindPrefix(1, QStringLiteral("ç"), 0), 2);
        QCOMPARE(index.FindPrefix(1, QStringLiteral("İ"), 0), 4);
        QCOMPARE(index.FindPrefix(1, QStringLiteral("I"), 0), 3);
        QCOMPARE(index.FindPrefix(1, QStringLiteral("BA"), 3), 1); // wraps around
        QCOMPARE(index.FindPrefix(1, QStringLiteral("x"), 0), -1);
        // Row 2, İç Ayna, has the price 100.25, shown as "100,25", and sits at position 4 in this
        // text order.
        QCOMPARE(index.FindPrefix(2, QStringLiteral("100,"), 0), 4);
    }

    void distinctValues() {
        const Table table = StockTable();
        GridIndex index(AmountFormat());
        index.Reset(&table);
        // Distinct values come in the column's sort order, with null first.
        QCOMPARE(index.DistinctValues(1, 100),
                 (QList<QVariant>{QVariant(), "balata", "Çamurluk", "ışık", "İç Ayna", "YAĞ FİLTRESİ"}));
        QCOMPARE(index.DistinctValues(2, 100), (QList<QVariant>{QVariant(), -4.0, 7.0, 12.5, 100.25}));
        bool truncated = false;
        // A limit of 2 returns the two smallest stock numbers and sets truncated because more
        // values exist.
        QCOMPARE(index.DistinctValues(0, 2, &truncated), (QList<QVariant>{1, 3}));
        QVERIFY(truncated);
    }

    // The find filter writes number texts itself: they must be the texts the
    // grid shows (CellText) for every kind of value, and a column is skipped
    // only for bytes none of its texts holds.
    void cellTextWriter_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("locale");
        const QString amount = QStringLiteral("#,###,##0.00");
        QTest::newRow("amount, tr") << int(ColumnType::Float) << amount << "tr_TR";
        QTest::newRow("amount, en") << int(ColumnType::Float) << amount << "en_US";
        QTest::newRow("currency, two integer digits")
            << int(ColumnType::Currency) << QStringLiteral("#,###,##00.00") << "tr_TR";
        QTest::newRow("optional decimals") << int(ColumnType::Float) << QStringLiteral("0.##") << "tr_TR";
        QTest::newRow("no decimals") << int(ColumnType::Float) << QStringLiteral("#,##0") << "en_US";
        QTest::newRow("prefix and suffix")
            << int(ColumnType::Float) << QStringLiteral("≈ #,##0.000 TL") << "tr_TR";
        QTest::newRow("many decimals") << int(ColumnType::Float) << QStringLiteral("0.0000000###") << "tr_TR";
        QTest::newRow("long zero padding")
            << int(ColumnType::Float) << QStringLiteral("000000000000000000000000000000.00") << "tr_TR";
        QTest::newRow("format without placeholder")
            << int(ColumnType::Float) << QStringLiteral("x") << "tr_TR";
        QTest::newRow("plain double") << int(ColumnType::Float) << QString() << "tr_TR";
        QTest::newRow("int with amount") << int(ColumnType::Int) << amount << "tr_TR";
        QTest::newRow("plain int") << int(ColumnType::Int) << QString() << "tr_TR";
        QTest::newRow("date") << int(ColumnType::Date) << QString() << "tr_TR";
        QTest::newRow("date-time") << int(ColumnType::DateTime) << QString() << "tr_TR";
        QTest::newRow("bool") << int(ColumnType::Bool) << QString() << "tr_TR";
    }

    void cellTextWriter() {
        QFETCH(int, type);
        QFETCH(QString, format);
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const auto columnType = ColumnType(type);
        QRandomGenerator random(7);
        // Edge values: half-cent ties, decimals that a double holds inexactly, a carry into a new
        // group, magnitudes near the double limits, the smallest subnormal, NaN, the infinities
        // and the int32 limits.
        std::vector<double> values = {0.0,
                                      -0.0,
                                      0.005,
                                      -0.005,
                                      0.004,
                                      2.675,
                                      1.005,
                                      999999.995,
                                      -999.9995,
                                      12.5,
                                      0.0005,
                                      1e-300,
                                      99999999999999.99,
                                      1e14,
                                      1e15,
                                      123456789012.345,
                                      1e20,
                                      -1.7e308,
                                      5e-324,
                                      std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      2147483647.0,
                                      -2147483648.0};
        for (int i = 0; i < 20000; ++i) {
            // k lies from -1e9 up to just under 1e9.
            const double k = double(random.bounded(2000000000)) - 1e9;
            switch (i % 5) {
            case 0: // cents
                values.push_back(k / 100);
                break;
            case 1: // half a cent, half a thousandth: ties of the shown decimals
                // Only rows with i % 5 == 1 get here, so i alternates between odd and even: odd i
                // divides by 100 (a half-cent tie) and even i by 1000.
                values.push_back((k + 0.5) / (i % 2 ? 100 : 1000));
                break;
            case 2: // any magnitude
                values.push_back(random.generateDouble() * std::pow(10.0, int(random.bounded(-8, 22))) *
                                 (random.bounded(2) ? 1 : -1));
                break;
            case 3: // small integers and their halves
                values.push_back(double(random.bounded(-2000, 2000)) / 2);
                break;
            default: // whole and fractional day counts
                values.push_back(k / 1000 + (random.bounded(2) ? 0.0 : 0.25));
                break;
            }
        }
        Table table;
        Column& column = table.addColumn(QStringLiteral("X"), columnType);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double v = values[i];
            // Every 97th row, row 0 included, is null. Int columns clamp to the int32 range and
            // store non-finite values as 0.
            if (i % 97 == 0)
                column.appendNull();
            else if (columnType == ColumnType::Int)
                column.appendInt(
                    std::int32_t(std::clamp(std::isfinite(v) ? v : 0.0, -2147483648.0, 2147483647.0)));
            else if (columnType == ColumnType::Bool)
                column.appendBool(std::int64_t(v) % 2 != 0);
            else
                column.appendDouble(v);
        }
        const CellTextWriter writer(column, format);
        char buffer[CellTextWriter::kBufferBytes];
        std::string spill;
        for (int r = 0; r < column.size(); ++r) {
            const std::string_view text = writer.Text(r, buffer, spill);
            const QByteArray expected = CellText(column, r, format).toUtf8();
            // The writer's bytes must equal CellText's UTF-8 exactly. On a mismatch the message
            // gives the row, the input value to 17 significant digits (enough to single out the
            // double) and both texts.
            if (text != std::string_view(expected.constData(), std::size_t(expected.size())))
                QFAIL(qPrintable(QStringLiteral("row %1 (%2): \"%3\", shown \"%4\"")
                                     .arg(r)
                                     .arg(values[std::size_t(r)], 0, 'g', 17)
                                     .arg(QString::fromUtf8(text.data(), qsizetype(text.size())),
                                          QString::fromUtf8(expected))));
            // MayShow is checked on every text the writer produced, so no text the column shows is
            // ruled out.
            QVERIFY(writer.MayShow(text));
        }
        // Restores the default that initTestCase set, for the tests that run after this one.
        QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
    }

    // Searching texts as they are must find what searching their lower-cased
    // copies finds, also in malformed and overlong UTF-8 and for needles
    // whose first letter has several upper cases (i: İ, k: the Kelvin sign).
    void findIgnoresTurkishCase() {
        const char* pieces[] = {"a",
                                "A",
                                "ı",
                                "I",
                                "i",
                                "İ",
                                "k",
                                "K",
                                "\xE2\x84\xAA",
                                "ş",
                                "Ş",
                                "ğ",
                                "Ğ",
                                "ö",
                                "Ü",
                                "1",
                                "2",
                                " ",
                                "\xC4",
                                "\x80",
                                "\xC1\x81",
                                "\xE0\x81\x89",
                                "\xEF\xBF\xBD",
                                "\xF0\x9F\x98\x80",
                                "âb"};
        const QString needles[] = {QStringLiteral("a"),      QStringLiteral("ı"),       QStringLiteral("I"),
                                   QStringLiteral("i"),      QStringLiteral("İK"),      QStringLiteral("k"),
                                   QStringLiteral("ŞĞ"),     QStringLiteral("12"),      QStringLiteral("aı"),
                                   QStringLiteral("\uFFFD"), QStringLiteral("a\uFFFD"), QStringLiteral("ii"),
                                   QStringLiteral("😀"),      QStringLiteral(" ik")};
        QRandomGenerator random(11);
        Table table;
        Column& column = table.addColumn(QStringLiteral("T"), ColumnType::Text);
        // Every 50th row is null, and other rows join zero to six pieces, so empty texts occur
        // too.
        for (int r = 0; r < 3000; ++r) {
            if (r % 50 == 0) {
                column.appendNull();
                continue;
            }
            std::string text;
            for (int n = int(random.bounded(0, 7)); n > 0; --n)
                text += pieces[random.bounded(int(std::size(pieces)))];
            column.appendBytes(text);
        }
        for (const QString& needle : needles) {
            const TurkishFind find(needle);
            // One state byte per row. MarkRows is expected to write 1 for a match and 0 otherwise,
            // while leaving a row already at 2 unchanged.
            std::vector<std::uint8_t> state(std::size_t(column.size()), 0);
            state[5] = 2; // rows out of the running stay so
            find.MarkRows(column, 0, column.size(), state.data());
            for (int r = 0; r < column.size(); ++r) {
                std::string folded;
                // The reference folds each cell with AppendTurkishFolded and searches the folded
                // bytes for Needle(). In must agree with that search, and StartOf must agree with
                // a prefix test.
                AppendTurkishFolded(column.bytesAt(r), folded);
                const bool expected = folded.find(find.Needle()) != std::string::npos;
                const QByteArray cell =
                    QByteArray(column.bytesAt(r).data(), qsizetype(column.bytesAt(r).size()));
                // The message shows the cell's bytes in hex because a cell may not be valid UTF-8.
                QVERIFY2(find.In(column.bytesAt(r)) == expected, cell.toHex().constData());
                QVERIFY2(find.StartOf(column.bytesAt(r)) == folded.starts_with(find.Needle()),
                         cell.toHex().constData());
                QCOMPARE(state[std::size_t(r)], std::uint8_t(r == 5 ? 2 : expected));
            }
        }
    }

    // Typing a find text keystroke by keystroke (each search narrowing the
    // previous one, on two threads for this many rows) gives what a fresh
    // search gives, and what comparing every display text finds.
    void findWhileTyping() {
        // The table is not const because a cell is changed in place further down.
        Table table = TypingTable();
        const GridIndex::FormatOf formats = [](int c) {
            return c == 2 ? QStringLiteral("#,###,##0.00") : QString();
        };
        // Brute-force reference: a row counts once if the Turkish-lowered display text of any of
        // its cells contains the lowered find text.
        const auto reference = [&](const QString& text) {
            const QString lowered = TurkishLower(text);
            QList<int> rows;
            for (int r = 0; r < table.rowCount(); ++r)
                for (int c = 0; c < table.columnCount(); ++c)
                    if (TurkishLower(CellText(table.column(c), r, formats(c))).contains(lowered)) {
                        rows << r;
                        break;
                    }
            return rows;
        };
        GridIndex typing(formats);
        typing.Reset(&table);
        for (const QString& typed : {QStringLiteral("12,5"), QStringLiteral("-12,"), QStringLiteral("fi"),
                                     QStringLiteral("ış"), QStringLiteral(".2021")}) {
            // Each prefix is set in turn, so every search can start from the previous, narrower
            // result.
            for (qsizetype n = 1; n <= typed.size(); ++n)
                typing.SetFindText(typed.left(n));
            GridIndex fresh(formats);
            fresh.Reset(&table);
            fresh.SetFindText(typed);
            const QList<int> rows = Rows(typing);
            QCOMPARE(rows, Rows(fresh));
            QCOMPARE(rows, reference(typed));
            QVERIFY2(!rows.isEmpty(), qPrintable(typed));
        }
        // A cell changed in place counts once the index is told, though the
        // previous find text did not match its row.
        typing.SetFindText(QStringLiteral("9"));
        const QList<int> nines = Rows(typing);
        int row = 0;
        while (nines.contains(row))
            ++row;
        table.column(0).setInt(row, 12397);
        typing.DataChanged();
        typing.SetFindText(QStringLiteral("97"));
        QVERIFY(Rows(typing).contains(row));
        QCOMPARE(Rows(typing), reference(QStringLiteral("97")));
    }

    // Whatever way a find text was reached (narrowing, backspace, a text
    // that widens, a sort or a value filter changed between keystrokes),
    // the rows and their order are those of one fresh search.
    void keystrokesGiveWhatAFreshSearchGives_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("sortColumn");   // set before typing; -1 none
        QTest::addColumn<int>("resortAfter");  // keystrokes before sorting by the int column; -1 never
        QTest::addColumn<bool>("valueFilter"); // five words only
        QTest::addColumn<QList<int>>("columns");
        // "fı" after "fil" is neither a longer nor a shorter form of the previous text, and the ı
        // differs from i.
        const QStringList backspace{"f", "fi", "fil", "fi", "fı", "f", "fi", "fil"};
        const QStringList narrowing{"1", "12", "12,", "12,5"};
        // "a" after "y" shares no prefix with the previous text, so the result must widen.
        const QStringList sameStartWider{"ya", "yağ", "y", "a", "an"};
        QTest::newRow("narrowing, all columns") << narrowing << -1 << -1 << false << QList<int>{};
        const QStringList rare{"y", "ya", "yağ", "yağ ", "yağ p", "yağ po"};
        QTest::newRow("to few hits, all columns") << rare << -1 << -1 << false << QList<int>{};
        QTest::newRow("to few hits, sorted, one column") << rare << 2 << 4 << false << QList<int>{1};
        QTest::newRow("backspace and retype") << backspace << -1 << -1 << false << QList<int>{};
        QTest::newRow("widening text") << sameStartWider << -1 << -1 << false << QList<int>{};
        QTest::newRow("one column") << backspace << -1 << -1 << false << QList<int>{1};
        QTest::newRow("sorted by amount") << narrowing << 2 << -1 << false << QList<int>{};
        QTest::newRow("resorted while typing") << narrowing << 1 << 2 << false << QList<int>{};
        QTest::newRow("sorted, one column, resorted") << backspace << 2 << 3 << false << QList<int>{1};
        QTest::newRow("value filter") << backspace << -1 << -1 << true << QList<int>{};
        QTest::newRow("value filter, sorted, resorted") << narrowing << 2 << 1 << true << QList<int>{};
    }
    void keystrokesGiveWhatAFreshSearchGives() {
        QFETCH(QStringList, keys);
        QFETCH(int, sortColumn);
        QFETCH(int, resortAfter);
        QFETCH(bool, valueFilter);
        QFETCH(QList<int>, columns);
        // Static: the 60000-row table is built once and shared by every data row of this test.
        static const Table table = TypingTable();
        const std::vector<int> findColumns(columns.begin(), columns.end());
        // The value filter keeps four of the words and null cells; "Balata", "şanzıman" and the
        // rare text are left out.
        const QList<QVariant> words{QStringLiteral("FİLTRE"), QStringLiteral("yağ"), QStringLiteral("IŞIK"),
                                    QStringLiteral("K-125"), QVariant()};
        GridIndex typing(AmountFormat());
        typing.Reset(&table);
        typing.SortBy(sortColumn, Qt::AscendingOrder);
        if (valueFilter)
            typing.SetValueFilter(1, words);
        for (qsizetype k = 0; k < keys.size(); ++k) {
            if (k == resortAfter)
                typing.SortBy(0, Qt::DescendingOrder);
            typing.SetFindText(keys[k], findColumns);
        }
        GridIndex fresh(AmountFormat());
        fresh.Reset(&table);
        // The fresh index gets only the final sort: the int column descending if a resort
        // happened, otherwise the initial sort.
        fresh.SortBy(resortAfter >= 0 ? 0 : sortColumn,
                     resortAfter >= 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
        if (valueFilter)
            fresh.SetValueFilter(1, words);
        fresh.SetFindText(keys.last(), findColumns);
        // A non-empty fresh result keeps the comparison from passing on two empty lists.
        QVERIFY(fresh.Count() > 0);
        QCOMPARE(Rows(typing), Rows(fresh));
        // Clearing and typing the same text again is served from what was kept.
        typing.SetFindText({});
        typing.SetFindText(keys.last(), findColumns);
        QCOMPARE(Rows(typing), Rows(fresh));
    }

    void noData() {
        GridIndex index;
        // With no table, each query gives the empty answer: zero rows, -1 from FindPrefix and no
        // distinct values.
        index.Reset(nullptr);
        index.SortBy(0, Qt::AscendingOrder);
        index.SetFindText(QStringLiteral("a"));
        QCOMPARE(index.Count(), 0);
        QCOMPARE(index.FindPrefix(0, QStringLiteral("a"), 0), -1);
        QVERIFY(index.DistinctValues(0, 10).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGridIndex)
#include "tst_gridindex.moc"
