// The cart's arithmetic: rounding, cart totals, the detail window's line
// amounts and the order totals.
#include "codec/Table.h"
#include "kit/ClientDataSet.h"
#include "ordering/SepetHesap.h"
#include <QLocale>
#include <QTest>
#include <optional>

using namespace nervalo;

namespace {
// One cart row for SepetTablosu. sec is optional so that a row can carry a null SEC. The "only SEC
// 1 counts" case uses this to show that a null selection is left out, just as 0 or 2 is.
struct Satir {
    std::optional<double> sec; // nullopt: null
    double tutar, indirim, vergi;
};

} // namespace

// Registered so that QList<Satir> and IndirimOranlari can be QTest data columns. QTest::addColumn
// and QFETCH need a declared metatype.
Q_DECLARE_METATYPE(Satir)
Q_DECLARE_METATYPE(nervalo::IndirimOranlari)

namespace {
// Builds an in-memory table of four Float columns in the shape the totals functions read: SEC,
// TUTAR, INDIRIMTUTAR and VERGITUTARI. It holds one row per Satir, in list order.
Table SepetTablosu(const QList<Satir>& satirlar) {
    Table t;
    for (const char* name : {"SEC", "TUTAR", "INDIRIMTUTAR", "VERGITUTARI"})
        t.addColumn(QLatin1String(name), ColumnType::Float);
    // The indices follow the addColumn order above. The references are taken only once every
    // column exists.
    Column& sec = t.column(0);
    Column& tutar = t.column(1);
    Column& indirim = t.column(2);
    Column& vergi = t.column(3);
    for (const Satir& s : satirlar) {
        // A missing sec is written as a real null cell, not as 0, so the totals see a null SEC.
        if (s.sec)
            sec.appendDouble(*s.sec);
        else
            sec.appendNull();
        tutar.appendDouble(s.tutar);
        indirim.appendDouble(s.indirim);
        vergi.appendDouble(s.vergi);
    }
    return t;
}
} // namespace

class TestSepetHesap final : public QObject {
    Q_OBJECT
private slots:
    // Every expected label below is in Turkish form, with comma decimals and dot thousands, so the
    // default locale is set once before any test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // Each row gives one input with its two-decimal and three-decimal results. The rows expect
    // halves to round away from zero: 2.675 gives 2.68 and -1.005 gives -1.01, even though those
    // decimals are not exact in binary.
    void yuvarla_data() {
        QTest::addColumn<double>("deger");
        QTest::addColumn<double>("iki");
        QTest::addColumn<double>("uc");
        QTest::newRow("half up") << 2.675 << 2.68 << 2.675;
        QTest::newRow("below one") << 0.005 << 0.01 << 0.005;
        QTest::newRow("negative away from zero") << -1.005 << -1.01 << -1.005;
        QTest::newRow("negative below one") << -0.125 << -0.13 << -0.125;
        QTest::newRow("thousands") << 1234567.8949 << 1234567.89 << 1234567.895;
        QTest::newRow("zero") << 0.0 << 0.0 << 0.0;
        QTest::newRow("three decimals") << 18.4455 << 18.45 << 18.446;
    }
    void yuvarla() {
        QFETCH(double, deger);
        QFETCH(double, iki);
        QFETCH(double, uc);
        QCOMPARE(Yuvarla(deger), iki);
        QCOMPARE(Yuvarla3(deger), uc);
    }

    // Yuvarla rounds in binary where that is safe and through its picture
    // text otherwise; both ways must agree everywhere, half cents included.
    void yuvarlaMatchesItsText() {
        const auto text = [](double v) {
            QString t = FormatFloat(QStringLiteral("#,###,##.00"), v, QLocale::c());
            t.remove(QLatin1Char(','));
            t.replace(QStringLiteral("-."), QStringLiteral("-0."));
            if (t.startsWith(QLatin1Char('.')))
                t.prepend(QLatin1Char('0'));
            return t.toDouble();
        };
        QList<double> values;
        // Steps of 7 cents run from -2000.00 to 2000.00. Each step adds values a half cent either
        // side, one just under a half cent, thousandths, odd fractions and large magnitudes, so
        // both rounding paths are met.
        for (int cents = -200000; cents <= 200000; cents += 7) {
            values << cents / 100.0 + 0.005 << cents / 100.0 - 0.005 << cents / 100.0 + 0.004999999
                   << cents / 1000.0 << cents * 1.37 / 3;
            values << (cents + 0.5) * 1e6 / 100 << cents * 12345.678901;
        }
        // Edge values: both signed zeros, values far below a cent, huge amounts with a half cent,
        // and sums such as 0.1 + 0.2 that do not land exactly on their decimal.
        values << 0.0 << -0.0 << 1e-9 << -1e-9 << 999999999999.995 << 1e13 + 0.005 << 4.35 * 3 << 0.1 + 0.2;
        int differ = 0;
        // differ counts every mismatch, but the && lets only the first four reach qWarning, which
        // keeps a bad run readable.
        for (const double v : values)
            if (Yuvarla(v) != text(v) && ++differ < 5)
                qWarning("Yuvarla(%.17g) = %.17g, its text %.17g", v, Yuvarla(v), text(v));
        QCOMPARE(differ, 0);
    }

    void sepetToplam_data() {
        QTest::addColumn<QList<Satir>>("satirlar");
        QTest::addColumn<QStringList>("etiketler"); // Toplam, İndirim, Ara, Vergi, Genel
        // With no line at SEC 1 every total stays 0,00, and the same holds for an empty cart.
        QTest::newRow("nothing selected") << QList<Satir>{{0, 100, 10, 18}, {0, 50, 0, 9}}
                                          << QStringList{"0,00", "0,00", "0,00", "0,00", "0,00"};
        QTest::newRow("empty cart") << QList<Satir>{} << QStringList{"0,00", "0,00", "0,00", "0,00", "0,00"};
        // Only rows whose SEC is 1 are summed. TUTAR is 1000 + 250.5 = 1.250,50 and the discounts
        // are 100 + 0.5 = 100,50, so Ara is 1.150,00. VAT is 162 + 45 = 207,00 and Genel is
        // 1.150,00 + 207,00 = 1.357,00. Rows at 0, 2 and null add nothing.
        QTest::newRow("only SEC 1 counts")
            << QList<Satir>{{1, 1000, 100, 162},
                            {0, 5, 5, 5},
                            {2, 7, 7, 7},
                            {std::nullopt, 9, 9, 9},
                            {1, 250.5, 0.5, 45}}
            << QStringList{"1.250,50", "100,50", "1.150,00", "207,00", "1.357,00"};
        // Rounded once the three lines would give 0.01 each; step by step
        // every addition rounds up.
        QTest::newRow("rounded after each addition")
            << QList<Satir>{{1, 0.005, 0.005, 0.005}, {1, 0.005, 0.005, 0.005}, {1, 0.005, 0, 0.005}}
            << QStringList{"0,03", "0,02", "0,01", "0,03", "0,04"};
    }
    void sepetToplam() {
        QFETCH(QList<Satir>, satirlar);
        QFETCH(QStringList, etiketler);
        ClientDataSet sepet;
        sepet.SetData(SepetTablosu(satirlar));
        const SepetToplamlari t = SepetToplamHesapla(sepet);
        QCOMPARE((QStringList{TutarYaz(t.toplam), TutarYaz(t.indirim), TutarYaz(t.araToplam),
                              TutarYaz(t.vergi), TutarYaz(t.genelToplam)}),
                 etiketler);
        // The totals pass walks the dataset, and the test expects it to leave the cursor at the
        // end.
        QVERIFY(sepet.Eof());
    }

    // A dataset that never received data gives a grand total of 0 instead of failing.
    void closedCartHasZeroTotals() {
        ClientDataSet sepet;
        QCOMPARE(SepetToplamHesapla(sepet).genelToplam, 0.0);
    }

    void indirimHesapla_data() {
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<double>("adet");
        QTest::addColumn<IndirimOranlari>("oranlar");
        QTest::addColumn<double>("kdv");
        QTest::addColumn<double>("indirim");
        QTest::addColumn<double>("netBirim");
        QTest::addColumn<double>("kdvDahil");
        QTest::addColumn<double>("genel");
        // 200 less 10 % is 180, and less 5 % is 171, so the discount is 29. The net unit is 171 /
        // 2 = 85.5, which is 100.89 with 18 % VAT, and 100.89 × 2 = 201.78 for the line.
        QTest::newRow("10 and 5 on 100 x 2, VAT 18")
            << 100.0 << 2.0 << IndirimOranlari{10, 5, 0, 0} << 18.0 << 29.0 << 85.5 << 100.89 << 201.78;
        // The -10 is not applied. Only 5 % comes off 200, leaving 190: a unit of 95, 112.1 with
        // VAT and 224.2 in all.
        QTest::newRow("negative rate skipped")
            << 100.0 << 2.0 << IndirimOranlari{-10, 5, 0, 0} << 18.0 << 10.0 << 95.0 << 112.1 << 224.2;
        // The grand figure is the rounded unit times the quantity: 12.34 × 1.2 = 14.808 → 14.81,
        // and × 3 = 44.43. Applying VAT to the whole, 37.02 × 1.2, would give 44.424.
        QTest::newRow("no discount") << 12.34 << 3.0 << IndirimOranlari{} << 20.0 << 0.0 << 12.34 << 14.81
                                     << 44.43;
        // With quantity 0 the net unit price is expected to be 0, not a division by zero.
        QTest::newRow("zero quantity")
            << 100.0 << 0.0 << IndirimOranlari{10, 0, 0, 0} << 18.0 << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void indirimHesapla() {
        QFETCH(double, fiyat);
        QFETCH(double, adet);
        QFETCH(IndirimOranlari, oranlar);
        QFETCH(double, kdv);
        QFETCH(double, indirim);
        QFETCH(double, netBirim);
        QFETCH(double, kdvDahil);
        QFETCH(double, genel);
        // The same inputs go through both IndirimHesapla and Hesapla, and the two must agree on
        // the discount.
        const SatirTutarlari s = IndirimHesapla(fiyat * adet, oranlar, kdv, adet);
        QCOMPARE(Yuvarla(s.indirimTutari), indirim);
        QCOMPARE(s.netBirimFiyat, netBirim);
        const DetayTutarlari d = Hesapla(fiyat, adet, oranlar, kdv);
        QCOMPARE(Yuvarla(d.indtutar), indirim);
        QCOMPARE(d.kdvdahiltutar, kdvDahil);
        QCOMPARE(d.geneltutar, genel);
    }

    void lineVatRoundsToThreeDecimals() {
        // 171 × 18 % = 30.78; 33.33 × 18 % = 5.9994 → 5.999
        QCOMPARE(IndirimHesapla(200, {10, 5, 0, 0}, 18, 2).vergiTutari, 30.78);
        QCOMPARE(IndirimHesapla(33.33, {}, 18, 1).vergiTutari, 5.999);
    }

    // The rows put the boundary at a rate sum of 1. A sum of exactly 1 keeps the discount hidden,
    // while 1.01 shows it.
    void indirimVarmi_data() {
        QTest::addColumn<IndirimOranlari>("oranlar");
        QTest::addColumn<bool>("gorunur");
        QTest::newRow("none") << IndirimOranlari{} << false;
        QTest::newRow("single 1") << IndirimOranlari{1, 0, 0, 0} << false;
        QTest::newRow("sum exactly 1") << IndirimOranlari{0.5, 0.25, 0.25, 0} << false;
        QTest::newRow("just above 1") << IndirimOranlari{0, 0, 0, 1.01} << true;
        QTest::newRow("ten") << IndirimOranlari{10, 0, 0, 0} << true;
    }
    void indirimVarmi() {
        QFETCH(IndirimOranlari, oranlar);
        QFETCH(bool, gorunur);
        QCOMPARE(IndirimVarmi(oranlar), gorunur);
    }

    // 120 with its 20 % VAT removed is 100.
    void kdvCikar() { QCOMPARE(Yuvarla(KdvCikar(120)), 100.0); }

    // Quantities are clamped into 1..10000. The qint64 input lets a value past 32 bits show that
    // it is clamped rather than wrapped.
    void adetSinirla_data() {
        QTest::addColumn<qint64>("yazilan");
        QTest::addColumn<int>("giden");
        QTest::newRow("inside") << qint64(5) << 5;
        QTest::newRow("zero") << qint64(0) << 1;
        QTest::newRow("negative") << qint64(-3) << 1;
        QTest::newRow("upper bound") << qint64(10000) << 10000;
        QTest::newRow("above") << qint64(10001) << 10000;
        QTest::newRow("beyond 32 bits") << qint64(5000000000) << 10000;
    }
    void adetSinirla() {
        QFETCH(qint64, yazilan);
        QFETCH(int, giden);
        QCOMPARE(AdetSinirla(yazilan), giden);
    }

    void siparisToplam_data() {
        QTest::addColumn<QList<Satir>>("satirlar");
        QTest::addColumn<QStringList>("etiketler"); // Toplam, İndirim, Ara, Vergi, Genel
        // Unlike the cart, SEC is ignored here and every line counts. VAT is 20 % of the net
        // whatever VERGITUTARI holds: 80 + 30 = 110, less 10 is 100, VAT 20, Genel 120.
        QTest::newRow("net 100, VAT 20 whatever the lines carry")
            << QList<Satir>{{0, 80, 0, 1}, {1, 30, 10, 99}}
            << QStringList{"110,00", "10,00", "100,00", "20,00", "120,00"};
        // GenelToplamYaz pads to two integer digits, so 6 shows as 06,00 and an empty order as
        // 00,00. TutarYaz keeps 0,00.
        QTest::newRow("grand total below 10")
            << QList<Satir>{{0, 5, 0, 0}} << QStringList{"5,00", "0,00", "5,00", "1,00", "06,00"};
        QTest::newRow("no lines") << QList<Satir>{} << QStringList{"0,00", "0,00", "0,00", "0,00", "00,00"};
        // 1.234,56 × 20 % = 246.912 → 246,91, and Genel is 1.234,56 + 246,91 = 1.481,47.
        QTest::newRow("thousands") << QList<Satir>{{0, 1234.56, 0, 0}}
                                   << QStringList{"1.234,56", "0,00", "1.234,56", "246,91", "1.481,47"};
    }
    void siparisToplam() {
        QFETCH(QList<Satir>, satirlar);
        QFETCH(QStringList, etiketler);
        ClientDataSet satir;
        satir.SetData(SepetTablosu(satirlar));
        const SiparisToplamlari t = SiparisToplamHesapla(satir);
        QCOMPARE((QStringList{TutarYaz(t.toplam), TutarYaz(t.indirim), TutarYaz(t.araToplam),
                              TutarYaz(t.vergi), GenelToplamYaz(t.genelToplam)}),
                 etiketler);
    }
};

// These tests need no widgets, so a GUI-less application runs them.
QTEST_GUILESS_MAIN(TestSepetHesap)
#include "tst_sepethesap.moc"
