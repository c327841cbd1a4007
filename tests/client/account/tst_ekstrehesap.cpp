// The statement's arithmetic: the running balance and its mark, the shape a
// loaded statement is given, and which window a movement's kind opens.
#include "account/EkstreHesap.h"
#include <QTest>

using namespace nervalo;

namespace {
// One movement of a statement: the amount on the debit side and the amount on the credit side.
// Ekstre turns a list of these into table rows.
struct Hareket {
    double borc;
    double alacak;
};
} // namespace
// Registers Hareket and ColumnType with Qt's meta-type system. Without this, QTest data columns
// and QFETCH could not carry them, and neither could the QList<Hareket> columns.
Q_DECLARE_METATYPE(Hareket)
Q_DECLARE_METATYPE(nervalo::ColumnType)

namespace {

// A statement as the server sends it: BAKIYE and D present but unfilled.
Table Ekstre(const QList<Hareket>& hareketler) {
    // The test helpers below find BAKIYE and D by name. The loop here, though, fills columns by
    // position, so the addColumn order and the column indexes in the loop have to stay in step.
    // Every row gets the same TURADI, a BAKIYE of 0 and an empty D.
    Table t;
    t.addColumn(QStringLiteral("TURADI"), ColumnType::Text);
    t.addColumn(QStringLiteral("BORC"), ColumnType::Float);
    t.addColumn(QStringLiteral("ALACAK"), ColumnType::Float);
    t.addColumn(QStringLiteral("BAKIYE"), ColumnType::Float);
    t.addColumn(QStringLiteral("D"), ColumnType::Text);
    for (const Hareket& h : hareketler) {
        t.column(0).appendBytes("Satış Faturası");
        t.column(1).appendDouble(h.borc);
        t.column(2).appendDouble(h.alacak);
        t.column(3).appendDouble(0);
        t.column(4).appendBytes("");
    }
    return t;
}

// Reads BAKIYE through FindField rather than by position. That way the result does not depend on
// where EkstreHazirla puts the column. It gives one value per row, top to bottom, and an empty
// list for an empty table.
QList<double> Bakiyeler(const ClientDataSet& ds) {
    QList<double> b;
    const Column& c = ds.Data().column(ds.FindField(QStringLiteral("BAKIYE")));
    for (int r = 0; r < c.size(); ++r)
        b << c.doubleAt(r);
    return b;
}

// Joins the D mark of every row into one string. Each row is expected to hold one character, so
// "BA" means row 0 is marked B and row 1 is marked A.
QString Isaretler(const ClientDataSet& ds) {
    QString d;
    const Column& c = ds.Data().column(ds.FindField(QStringLiteral("D")));
    for (int r = 0; r < c.size(); ++r)
        d += c.textAt(r);
    return d;
}

// Counts what the dataset tells its views.
struct Gozcu final : DataSetObserver {
    // Each reset and each single-row change is counted separately, which lets walkIsOneChange tell
    // one whole-table notification from a notification per row.
    void dataSetReset() override { ++resets; }
    void dataSetRowChanged(int) override { ++rows; }
    int resets = 0;
    int rows = 0;
};
} // namespace

class TestEkstreHesap final : public QObject {
    Q_OBJECT
private slots:
    // Worked rows. "debit then credit": 0+100−0 = 100, which is above zero, so B; then 100+0−150 =
    // −50, so A. "back to exactly zero": 100, 0, 0 marks "B  ", so a zero balance gets a blank.
    // "both sides": 30−30 = 0 gives a blank, then 0+10.5−0.25 = 10.25 gives B. An empty statement
    // yields no balances and an empty string.
    void balances_data() {
        QTest::addColumn<QList<Hareket>>("hareketler");
        QTest::addColumn<QList<double>>("bakiyeler");
        QTest::addColumn<QString>("isaretler");
        QTest::newRow("debit then credit")
            << QList<Hareket>{{100, 0}, {0, 150}} << QList<double>{100, -50} << QStringLiteral("BA");
        QTest::newRow("back to exactly zero") << QList<Hareket>{{100, 0}, {0, 100}, {0, 0}}
                                              << QList<double>{100, 0, 0} << QStringLiteral("B  ");
        QTest::newRow("one row with both sides")
            << QList<Hareket>{{30, 30}, {10.5, 0.25}} << QList<double>{0, 10.25} << QStringLiteral(" B");
        QTest::newRow("empty statement") << QList<Hareket>{} << QList<double>{} << QString();
    }
    void balances() {
        QFETCH(QList<Hareket>, hareketler);
        QFETCH(QList<double>, bakiyeler);
        QFETCH(QString, isaretler);
        ClientDataSet ds;
        ds.SetData(EkstreHazirla(Ekstre(hareketler)));
        // The cursor is moved to the last row before the walk. The checks below require
        // BakiyeHesapla to leave it on row 0 (or −1 when there are no rows) and the dataset in
        // Browse, even though it started elsewhere.
        ds.Last();
        BakiyeHesapla(ds);
        QCOMPARE(Bakiyeler(ds), bakiyeler);
        QCOMPARE(Isaretler(ds), isaretler);
        QCOMPARE(ds.Row(), hareketler.isEmpty() ? -1 : 0);
        QCOMPARE(ds.GetState(), ClientDataSet::State::Browse);
    }

    // 0.1 added ten times is not 1 in floating point, and 0.1 + 0.2 − 0.3
    // is not 0: the balance shows the drift because nothing is rounded, and
    // the mark follows the unrounded value.
    void noRoundingDriftShows() {
        // Ten debits of 0.1 followed by one credit of 1, so the ideal final balance would be 0.
        QList<Hareket> on(10, Hareket{0.1, 0});
        on << Hareket{0, 1};
        ClientDataSet ds;
        ds.SetData(EkstreHazirla(Ekstre(on)));
        BakiyeHesapla(ds);
        // The expected value is built with the same left-to-right accumulation, balance + (debit −
        // credit). It therefore carries the same drift the code should produce.
        double beklenen = 0;
        for (int i = 0; i < 10; ++i)
            beklenen = beklenen + (0.1 - 0);
        const QList<double> b = Bakiyeler(ds);
        QCOMPARE(b[9], beklenen);
        // The != checks are exact comparisons, unlike QCOMPARE on doubles, which is fuzzy. They
        // prove the drift is kept rather than rounded away.
        QVERIFY(b[9] != 1.0);
        QCOMPARE(b[10], beklenen - 1);
        QVERIFY(b[10] != 0.0);
        // The last mark is taken from the sign of the unrounded tiny remainder, not from the ideal
        // zero.
        QCOMPARE(Isaretler(ds).back(), QLatin1Char(b[10] > 0 ? 'B' : 'A'));
    }

    // The views hear of the walk once, at its end.
    void walkIsOneChange() {
        ClientDataSet ds;
        // The observer is attached only after SetData, so the reset caused by loading the data is
        // not in the counts.
        ds.SetData(EkstreHazirla(Ekstre({{1, 0}, {2, 0}, {3, 0}})));
        Gozcu g;
        ds.Attach(&g);
        BakiyeHesapla(ds);
        // Three rows changed, yet no per-row notification is sent and exactly one reset is.
        QCOMPARE(g.rows, 0);
        QCOMPARE(g.resets, 1);
        ds.Detach(&g);
    }

    void closedDatasetIsLeftAlone() {
        // This dataset was never given data. BakiyeHesapla must leave it inactive rather than open
        // it.
        ClientDataSet ds;
        BakiyeHesapla(ds);
        QVERIFY(!ds.Active());
    }

    // Whatever the server sends for the two local columns, the client gets
    // a Float BAKIYE and a one-blank D per row; the other columns are kept.
    void shapeOfTheLocalColumns_data() {
        // gonderilir says whether the server's table carries BAKIYE and D at all. bakiyeTuru is
        // the type the server gives BAKIYE when it does.
        QTest::addColumn<bool>("gonderilir");
        QTest::addColumn<ColumnType>("bakiyeTuru");
        QTest::newRow("sent as Float") << true << ColumnType::Float;
        QTest::newRow("sent as Text") << true << ColumnType::Text;
        QTest::newRow("not sent") << false << ColumnType::Float;
    }
    void shapeOfTheLocalColumns() {
        QFETCH(bool, gonderilir);
        QFETCH(ColumnType, bakiyeTuru);
        Table t;
        t.addColumn(QStringLiteral("BORC"), ColumnType::Float);
        t.addColumn(QStringLiteral("ALACAK"), ColumnType::Float);
        if (gonderilir) {
            t.addColumn(QStringLiteral("BAKIYE"), bakiyeTuru);
            // D is deliberately sent as Int, to show the client replaces it with a Text column.
            t.addColumn(QStringLiteral("D"), ColumnType::Int);
        }
        t.addColumn(QStringLiteral("ACIKLAMA"), ColumnType::Text);
        for (int r = 0; r < 3; ++r) {
            t.column(0).appendDouble(r + 1);
            t.column(1).appendDouble(0);
            if (gonderilir) {
                bakiyeTuru == ColumnType::Text ? t.column(2).appendBytes("x") : t.column(2).appendDouble(9);
                t.column(3).appendInt(7);
            }
            // The last column is ACIKLAMA whether the table has three columns or five.
            t.column(t.columnCount() - 1).appendBytes("not");
        }
        const Table h = EkstreHazirla(std::move(t));
        // Five columns in every case (BORC, ALACAK, BAKIYE, D, ACIKLAMA). Missing local columns
        // are added, and sent ones are replaced rather than duplicated.
        QCOMPARE(h.columnCount(), 5);
        QCOMPARE(h.rowCount(), 3);
        QCOMPARE(h.column(h.indexOf(u"BAKIYE")).type(), ColumnType::Float);
        QCOMPARE(h.column(h.indexOf(u"D")).type(), ColumnType::Text);
        QCOMPARE(h.column(h.indexOf(u"D")).textAt(2), QStringLiteral(" "));
        QCOMPARE(h.column(h.indexOf(u"ACIKLAMA")).textAt(1), QStringLiteral("not"));
        ClientDataSet ds;
        ds.SetData(h);
        BakiyeHesapla(ds);
        // The balances are 1, 1+2 = 3 and 3+3 = 6. The 9 or "x" the server sent for BAKIYE has no
        // influence.
        QCOMPARE(Bakiyeler(ds), (QList<double>{1, 3, 6}));
    }

    // The table pins exact, case-sensitive matching. Tahsilat and Tediye give 1 only when spelt
    // exactly, so a trailing blank, the plural or lower case give 0. "Fatura" in this case gives
    // 2, whether alone or within the longer invoice names. Empty and other names give 0.
    void kinds_data() {
        QTest::addColumn<QString>("turadi");
        QTest::addColumn<int>("tur");
        QTest::newRow("Tahsilat") << QStringLiteral("Tahsilat") << 1;
        QTest::newRow("Tediye") << QStringLiteral("Tediye") << 1;
        QTest::newRow("Tahsilat with a trailing blank") << QStringLiteral("Tahsilat ") << 0;
        QTest::newRow("Tahsilatlar") << QStringLiteral("Tahsilatlar") << 0;
        QTest::newRow("tahsilat in lower case") << QStringLiteral("tahsilat") << 0;
        QTest::newRow("Satış Faturası") << QStringLiteral("Satış Faturası") << 2;
        QTest::newRow("Satış İade Faturası") << QStringLiteral("Satış İade Faturası") << 2;
        QTest::newRow("Fatura alone") << QStringLiteral("Fatura") << 2;
        QTest::newRow("fatura in lower case") << QStringLiteral("fatura") << 0;
        QTest::newRow("FATURA in upper case") << QStringLiteral("FATURA") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("Virman") << QStringLiteral("Virman") << 0;
    }
    void kinds() {
        QFETCH(QString, turadi);
        QFETCH(int, tur);
        QCOMPARE(HareketTuruBul(turadi), tur);
    }
};

// Generates main(): it creates the application object and runs every private slot of
// TestEkstreHesap. A slot named x_data supplies the rows for x.
QTEST_MAIN(TestEkstreHesap)
#include "tst_ekstrehesap.moc"
