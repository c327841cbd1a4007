// The grid's row index: Turkish collation, stable typed sorting with nulls,
// value filters, the find text (Turkish case folding, no matches across row
// boundaries, numbers through their display text), prefix search and the
// distinct values of the filter lists.
#include "GridSamples.h"
#include "kit/ClientDataSet.h"
#include "kit/GridIndex.h"
#include "kit/TurkishCollation.h"
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <numeric>

using namespace nervalo;
using nervalo::testing::StockTable;

namespace {

// Display texts as the grid shows them: prices with the amount format.
GridIndex::CellText TextOf(const Table& table) {
    return [&table](int column, int row) {
        const Column& c = table.column(column);
        if (c.isNull(row))
            return QString();
        if (c.type() == ColumnType::Float)
            return FormatFloat(QStringLiteral("#,###,##0.00"), c.doubleAt(row), QLocale());
        return c.valueAt(row).toString();
    };
}

QList<int> Rows(const GridIndex& index) {
    QList<int> rows;
    for (int g = 0; g < index.Count(); ++g)
        rows << index.DataRow(g);
    return rows;
}

} // namespace

class TestGridIndex final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("tr_TR"))); }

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
        QTest::newRow("double ascending, ties in row order") << 2 << false << QList<int>{1, 5, 3, 0, 4, 2};
        QTest::newRow("double descending, ties in row order") << 2 << true << QList<int>{2, 0, 4, 3, 5, 1};
    }

    void sortOrder() {
        QFETCH(int, column);
        QFETCH(bool, descending);
        QFETCH(QList<int>, rows);
        const Table table = StockTable();
        GridIndex index(TextOf(table));
        index.Reset(&table);
        index.SortBy(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        QCOMPARE(Rows(index), rows);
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
                const int v =
                    int(random.bounded(200)) - 100 + (random.bounded(2) ? 0 : int(random.generate()));
                column.appendInt(v);
                values.emplace_back(v);
            } else if (columnType == ColumnType::Float) {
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
            GridIndex index(TextOf(table));
            index.Reset(&table);
            index.SortBy(0, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
            QCOMPARE(Rows(index), QList<int>(expected.begin(), expected.end()));
        }
    }

    void filters_data() {
        QTest::addColumn<QList<QVariant>>("fiyatValues");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QList<int>>("findColumns");
        QTest::addColumn<QList<int>>("rows");
        const QList<int> all;
        const QList<int> adi{1};
        QTest::newRow("no filter") << QList<QVariant>() << QString() << all << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("value") << QList<QVariant>{12.5} << QString() << all << QList<int>{0, 4};
        QTest::newRow("values and null")
            << QList<QVariant>{QVariant(), 7} << QString() << all << QList<int>{1, 3};
        QTest::newRow("lower case finds dotted capitals")
            << QList<QVariant>() << "filtre" << adi << QList<int>{0};
        QTest::newRow("I is dotless") << QList<QVariant>() << "I" << adi << QList<int>{3};
        QTest::newRow("i finds İ and i") << QList<QVariant>() << "i" << adi << QList<int>{0, 2};
        QTest::newRow("Ç finds ç") << QList<QVariant>() << "ÇAM" << adi << QList<int>{4};
        QTest::newRow("no match across rows") << QList<QVariant>() << "aiç" << adi << QList<int>{};
        QTest::newRow("number by display text") << QList<QVariant>() << "12,5" << all << QList<int>{0, 4};
        QTest::newRow("letters skip numbers") << QList<QVariant>() << "a" << all << QList<int>{0, 1, 2, 4};
        QTest::newRow("only listed columns") << QList<QVariant>() << "10" << adi << QList<int>{};
        QTest::newRow("int column") << QList<QVariant>() << "10" << all << QList<int>{0, 2};
        QTest::newRow("value and find") << QList<QVariant>{12.5} << "ç" << all << QList<int>{4};
    }

    void filters() {
        QFETCH(QList<QVariant>, fiyatValues);
        QFETCH(QString, find);
        QFETCH(QList<int>, findColumns);
        QFETCH(QList<int>, rows);
        const Table table = StockTable();
        GridIndex index(TextOf(table));
        index.Reset(&table);
        index.SetValueFilter(2, fiyatValues);
        index.SetFindText(find, std::vector<int>(findColumns.begin(), findColumns.end()));
        QCOMPARE(Rows(index), rows);
        QCOMPARE(index.Filtered(), !fiyatValues.isEmpty() || !find.isEmpty());
        // The filters stay set over a reload and follow the sort.
        const Table reloaded = StockTable();
        index.Reset(&reloaded);
        index.SortBy(0, Qt::DescendingOrder);
        QList<int> sorted;
        for (const int r : QList<int>{0, 5, 2, 4, 1, 3})
            if (rows.contains(r))
                sorted << r;
        QCOMPARE(Rows(index), sorted);
        index.ClearFilters();
        QCOMPARE(index.Count(), 6);
    }

    void findPrefix() {
        const Table table = StockTable();
        GridIndex index(TextOf(table));
        index.Reset(&table);
        index.SortBy(1, Qt::AscendingOrder); // null, balata, Çamurluk, ışık, İç Ayna, YAĞ
        QCOMPARE(index.FindPrefix(1, QStringLiteral("ç"), 0), 2);
        QCOMPARE(index.FindPrefix(1, QStringLiteral("İ"), 0), 4);
        QCOMPARE(index.FindPrefix(1, QStringLiteral("I"), 0), 3);
        QCOMPARE(index.FindPrefix(1, QStringLiteral("BA"), 3), 1); // wraps around
        QCOMPARE(index.FindPrefix(1, QStringLiteral("x"), 0), -1);
        QCOMPARE(index.FindPrefix(2, QStringLiteral("100,"), 0), 4);
    }

    void distinctValues() {
        const Table table = StockTable();
        GridIndex index(TextOf(table));
        index.Reset(&table);
        QCOMPARE(index.DistinctValues(1, 100),
                 (QList<QVariant>{QVariant(), "balata", "Çamurluk", "ışık", "İç Ayna", "YAĞ FİLTRESİ"}));
        QCOMPARE(index.DistinctValues(2, 100), (QList<QVariant>{QVariant(), -4.0, 7.0, 12.5, 100.25}));
        bool truncated = false;
        QCOMPARE(index.DistinctValues(0, 2, &truncated), (QList<QVariant>{1, 3}));
        QVERIFY(truncated);
    }

    void noData() {
        GridIndex index([](int, int) { return QString(); });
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
