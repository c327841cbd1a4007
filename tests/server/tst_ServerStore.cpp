// The store's fast paths against the slower ways they replace: money
// rounding against rounding through a decimal text, on every demo row and on
// the amounts nearest a half cent; the indexed stock search against reading
// every item's search text.
#include "demo/DemoData.h"
#include "store/Cart.h"
#include "store/Database.h"
#include "store/IdempotencyStore.h"
#include "store/Pricing.h"
#include "store/Schema.h"
#include "store/Stock.h"
#include "store/TurkishFold.h"
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace nervalo;

namespace {
// The rounding the server always had: the cent amount written with fifteen
// significant digits, read back, rounded half away from zero.
double DecimalRound2(double value) {
    return std::round(QString::number(value * 100.0, 'g', 15).toDouble()) / 100.0;
}

double DecimalNetPrice(double price, const DiscountRates& rates) {
    double net = price;
    for (const double rate : rates)
        net *= 1.0 - rate / 100.0;
    return DecimalRound2(net);
}

// Every amount the server derives from a price, by both roundings; the
// first mismatch as text, empty when all agree.
QString CompareLine(double quantity, double price, const DiscountRates& rates, double vat) {
    const LineAmounts a = ComputeLine(quantity, price, rates, vat);
    const double net = DecimalNetPrice(price, rates);
    const double tutar = DecimalRound2(quantity * price);
    const double netTutar = DecimalRound2(quantity * net);
    const double expected[] = {tutar,
                               net,
                               netTutar,
                               DecimalRound2(tutar - netTutar),
                               DecimalRound2(netTutar * vat / 100.0),
                               DecimalRound2(net * (1.0 + vat / 100.0))};
    const double actual[] = {a.tutar,       a.netBirimFiyat,
                             a.netTutar,    a.indirimTutar,
                             a.vergiTutari, Round2(NetPrice(price, rates) * (1.0 + vat / 100.0))};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        if (expected[i] != actual[i])
            return QStringLiteral("amount %1 of %2 × %3 (rates %4+%5+%6+%7, VAT %8): %9, not %10")
                .arg(i)
                .arg(quantity, 0, 'g', 17)
                .arg(price, 0, 'g', 17)
                .arg(rates[0])
                .arg(rates[1])
                .arg(rates[2])
                .arg(rates[3])
                .arg(vat)
                .arg(actual[i], 0, 'g', 17)
                .arg(expected[i], 0, 'g', 17);
    return {};
}

// What a search means: the items whose folded search text holds every word
// anywhere, in stock-number order, found by reading them all.
QList<int> ScanSearch(const QStringList& words, int limit) {
    QString sql = QStringLiteral("SELECT stokno FROM stok WHERE 1 = 1");
    QVariantList binds;
    for (const QString& w : words) {
        sql += QStringLiteral(" AND instr(arama, ?) > 0");
        binds << w;
    }
    sql += QStringLiteral(" ORDER BY stokno LIMIT ?");
    binds << limit;
    QSqlQuery q = Run(sql, binds);
    QList<int> items;
    while (q.next())
        items << q.value(0).toInt();
    return items;
}

QList<int> Found(const Table& table) {
    QList<int> items;
    const int column = table.indexOf(u"STOK_STOKNO");
    for (int row = 0; row < table.rowCount(); ++row)
        items << table.column(column).intAt(row);
    return items;
}
} // namespace

class ServerStoreTest final : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // A small demo catalogue, with a few texts that hold short codes next to
    // SQL's and the index's special characters. (A whole search text under
    // three characters has no trigram and is not found by a short word;
    // catalogue texts hold at least a code and a name.)
    void initTestCase() {
        SetDatabase(dir_.filePath("search.db"));
        EnsureSchema();
        QVERIFY(FillDemoData(3000, QDate(2025, 6, 30)));
        const char* const texts[] = {"AUDI A4 B8 2.0 TDI 8E0-123",
                                     "BMW X5 E70 %50_INDIRIM",
                                     "AUDI Q7 \"QUATTRO\" O'NEIL",
                                     "A4 Q",
                                     "YAG FILTRESI [A4] A_4 *",
                                     "BACKSLASH \\ A4\\B8",
                                     "YAG FILTRESI XQ",
                                     "AUDI Q5 QUATTRO"};
        int stokno = 101;
        for (const char* text : texts) {
            WriteTransaction tx;
            Run("UPDATE stok SET arama = ? WHERE stokno = ?",
                {FoldForSearch(QString::fromUtf8(text)), stokno});
            tx.commit();
            stokno += 97;
        }
    }

    void cleanupTestCase() { CloseThreadConnection(); }

    void roundingAtHalfCents_data() {
        QTest::addColumn<double>("value");
        QTest::newRow("1.005 is 100.49999… cents") << 1.005;
        QTest::newRow("0.285") << 0.285;
        QTest::newRow("1.115") << 1.115;
        QTest::newRow("negative half") << -2.675;
        QTest::newRow("exact half") << 0.125;
        QTest::newRow("just under a half") << 0.12499;
        QTest::newRow("just over a half") << 0.12501;
        QTest::newRow("whole") << 42.0;
        QTest::newRow("product noise") << 3 * 1.1;
        QTest::newRow("large") << 123456789.005;
        QTest::newRow("beyond the plain range") << 1.2345678901234567e13;
        QTest::newRow("zero") << 0.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }

    void roundingAtHalfCents() {
        QFETCH(double, value);
        QCOMPARE(Round2(value), DecimalRound2(value));
    }

    void searchFindsWhatAScanFinds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        const QStringList texts{"yağ filtresi",
                                "YAG FILTRESI",
                                "Yağ Fİltresİ",
                                "hava filtresi ford",
                                "lemförder",
                                "şanzıman",
                                "SOĞUTMA",
                                "çıkış",
                                "FD123",
                                "FD123-4",
                                "1K",
                                "1k 2.0",
                                "B8",
                                "passat b8",
                                "A4",
                                "A4 B8",
                                "Q7 TDI",
                                "X5 FILTRE",
                                "FILTRE XQ",
                                "H7",
                                "FD 12",
                                "16",
                                "1.6",
                                "D-4D",
                                "V KAYISI",
                                "V",
                                "BSC1001 16",
                                "%",
                                "50%",
                                "_",
                                "A_4",
                                "'",
                                "O'NEIL",
                                "\"QUATTRO\"",
                                "\\",
                                "[A4]",
                                "*",
                                "ZZ",
                                "",
                                "FİLTRE İ"};
        for (const QString& text : texts)
            for (const int limit : {5, 400})
                QTest::addRow("%s, at most %d", qPrintable(text), limit) << text << limit;
    }

    // The index must find the same items as reading every search text, for
    // short codes and for characters SQL and the index give a meaning.
    void searchFindsWhatAScanFinds() {
        QFETCH(QString, text);
        QFETCH(int, limit);
        const QStringList words = SearchWords(text);
        const Table table = SearchStock(words, {10, 5, 0, 0}, limit);
        QCOMPARE(Found(table), ScanSearch(words, limit));
    }

    // The search and the cart read SQLite through its own API: each cell
    // must be what the driver reads (texts with Turkish letters, empty
    // texts, fractions, whole numbers, dates cut to days, times of day).
    void listsCarryTheStoredValues_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("key");    // the list column the row is found by
        QTest::addColumn<QString>("select"); // the stored values of one row by that key
        QTest::addColumn<QStringList>("columns");
        const QString item = QStringLiteral("SELECT %1 FROM stok WHERE stokno = ?");
        QTest::newRow("search, texts") << "search"
                                       << "STOK_STOKNO" << item.arg("adi, digeradi, oem2, oem4, marka")
                                       << QStringList{"ADI", "DIGERADI", "OEM2", "OEM4", "MARKA"};
        QTest::newRow("search, numbers")
            << "search"
            << "STOK_STOKNO"
            << item.arg("kalan, listefiyat, kampfiyat, resim, kdv, yeni, kampanya, durum, "
                        "CASE WHEN kampanya = 1 AND kampfiyat > 0 THEN kampfiyat ELSE listefiyat END")
            << QStringList{"KALAN", "LISTEFIYAT1", "KAMPFIYAT", "RESIM", "KDV", "Y", "K", "DURUM", "FIYAT"};
        QTest::newRow("cart") << "cart"
                              << "SIRANO"
                              << QStringLiteral("SELECT stokadi, miktar, birimfiyat, nettutar, ind1, "
                                                "verilistarihi, aciklama FROM sepet WHERE sirano = ?")
                              << QStringList{"STOKADI",       "MIKTAR",        "BIRIMFIYAT", "NETTUTAR",
                                             "INDIRIMORANI1", "VERILISTARIHI", "ACIKLAMA"};
    }

    void listsCarryTheStoredValues() {
        QFETCH(QString, list);
        QFETCH(QString, key);
        QFETCH(QString, select);
        QFETCH(QStringList, columns);
        const int carino =
            RunScalar("SELECT carino FROM sepet GROUP BY carino ORDER BY COUNT(*) DESC").toInt();
        const Table table =
            list == "cart" ? CartLines(carino) : SearchStock(SearchWords(u"filtresi"), {}, 300);
        QVERIFY(table.rowCount() > (list == "cart" ? 1 : 100));
        const Column& keys = table.column(table.indexOf(key));
        for (int row = 0; row < table.rowCount(); ++row) {
            QSqlQuery stored = Run(select, {keys.intAt(row)});
            QVERIFY(stored.next());
            for (int c = 0; c < columns.size(); ++c) {
                const Column& column = table.column(table.indexOf(columns[c]));
                const QVariant expected = stored.value(c);
                const QVariant actual = column.valueAt(row);
                if (column.storage() == Storage::Bytes)
                    QCOMPARE(actual.toString(), expected.toString());
                else if (column.type() == ColumnType::Date)
                    QCOMPARE(actual.toDouble(), std::floor(expected.toDouble()));
                else
                    QCOMPARE(actual.toDouble(), expected.toDouble());
            }
        }
        if (list == "cart") {
            // The time of day of each line from its stored date.
            const Column& clock = table.column(table.indexOf(u"SAAT"));
            const Column& given = table.column(table.indexOf(u"VERILISTARIHI"));
            for (int row = 0; row < table.rowCount(); ++row) {
                const int minutes = static_cast<int>(std::lround(
                                        (given.doubleAt(row) - std::floor(given.doubleAt(row))) * 1440)) %
                                    1440;
                QCOMPARE(clock.textAt(row), QString::asprintf("%02d:%02d", minutes / 60, minutes % 60));
            }
        }
    }

    // Expired answers leave in batches, at most once a minute, and never
    // take a live one with them.
    void expiredAnswersLeaveInBatches() {
        const double now = 50000.0; // days; later than any answer stored before
        const auto count = [](const char* where) {
            return RunScalar(
                       QStringLiteral("SELECT COUNT(*) FROM istekanahtar WHERE %1").arg(QLatin1String(where)))
                .toInt();
        };
        {
            WriteTransaction tx;
            for (int i = 0; i < 1500; ++i)
                StoreAnswer("old-" + QByteArray::number(i),
                            {"SepetEkle2", "d", 200, "application/json", "{}"}, now - 2.0 - i / 1e6);
            tx.commit();
        }
        const auto store = [](const QByteArray& key, double when) {
            WriteTransaction tx;
            StoreAnswer(key, {"SepetEkle2", "d", 200, "application/json", "{}"}, when);
            tx.commit();
        };
        // The sweep of the first of these stores ran at the first old answer.
        const int oldBefore = count("anahtar LIKE 'old-%'");
        store("live-1", now);
        QCOMPARE(count("anahtar LIKE 'old-%'"), std::max(0, oldBefore - 1000));
        store("live-2", now + 0.5 / 1440); // half a minute later: no sweep
        QCOMPARE(count("anahtar LIKE 'old-%'"), std::max(0, oldBefore - 1000));
        store("live-3", now + 2.0 / 1440);
        QCOMPARE(count("anahtar LIKE 'old-%'"), 0);
        QCOMPARE(count("anahtar LIKE 'live-%'"), 3);
        QVERIFY(FindAnswer("live-1").has_value());
    }

    // Every price, rate set, quantity and VAT rate the demo holds, through
    // every amount the server computes from them.
    void roundingOnEveryDemoRow() {

        QList<DiscountRates> rateSets{{0, 0, 0, 0}, {10, 5, 0, 0}, {12.5, 7.5, 3, 1.5}, {33, 33, 33, 0}};
        QSqlQuery customers = Run("SELECT DISTINCT ind1, ind2, ind3, ind4 FROM cari");
        while (customers.next())
            rateSets.append({customers.value(0).toDouble(), customers.value(1).toDouble(),
                             customers.value(2).toDouble(), customers.value(3).toDouble()});

        int compared = 0;
        QSqlQuery items = Run("SELECT listefiyat, kampfiyat, kdv FROM stok");
        while (items.next()) {
            for (const double price : {items.value(0).toDouble(), items.value(1).toDouble()})
                for (const DiscountRates& rates : rateSets)
                    for (const double quantity : {1.0, 3.0, 7.0, 12.0}) {
                        const QString mismatch =
                            CompareLine(quantity, price, rates, items.value(2).toDouble());
                        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
                        ++compared;
                    }
        }
        for (const char* lines : {"sepet", "siparissatir"}) {
            QSqlQuery q = Run(QStringLiteral("SELECT miktar, birimfiyat, ind1, ind2, ind3, ind4, kdv FROM %1")
                                  .arg(QLatin1String(lines)));
            while (q.next()) {
                const QString mismatch = CompareLine(q.value(0).toDouble(), q.value(1).toDouble(),
                                                     {q.value(2).toDouble(), q.value(3).toDouble(),
                                                      q.value(4).toDouble(), q.value(5).toDouble()},
                                                     q.value(6).toDouble());
                QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
                ++compared;
            }
        }
        QVERIFY(compared > 3000 * 2 * 4 * 4);
    }
};

QTEST_MAIN(ServerStoreTest)
#include "tst_ServerStore.moc"
