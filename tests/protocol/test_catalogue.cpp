/*
 * Checks the method catalogue. Data rows pair a method name with the exact signature text its spec
 * prints. Further cases check that the catalogue holds 49 distinctly named methods, that lookup is
 * case-sensitive and keeps names as spelled, and that only stream results carry an out parameter
 * and only record results name a record class.
 */
#include "catalogue/Catalogue.h"
#include <QSet>
#include <QTest>

using namespace nervalo;

class TestCatalogue final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row is a name and its expected signature. The rows cover every result kind, a method
    // with no parameters, record arguments, and parameter lists where an out size or extra
    // trailing arguments come last.
    void signatures_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("signature");
        QTest::newRow("packet") << "SepetVer2"
                                << "SepetVer2(carino: Integer) -> data packet";
        QTest::newRow("stream") << "ResimVer5"
                                << "ResimVer5(stokno: Integer, out boy: Int64) -> stream";
        QTest::newRow("record arg") << "StokAraGetir"
                                    << "StokAraGetir(kod: text, bilgi: login record) -> data packet";
        QTest::newRow("no params") << "TeslimVer"
                                   << "TeslimVer() -> reader";
        QTest::newRow("record") << "BuyukGetir"
                                << "BuyukGetir(idsi: text) -> TSonucBilgisi";
        QTest::newRow("none") << "SepetSecimGuncelle"
                              << "SepetSecimGuncelle(sirano: Integer, secim: Integer) -> none";
        QTest::newRow("extra rates last") << "SepetEkle2"
                                          << "SepetEkle2(bilgim: login record, carino: Integer, stokno: "
                                             "Integer, barkod: text, stokadi: text, "
                                             "miktar: Double, kdv: Double, fiyat: Double, ind1: Double, "
                                             "verenid: Integer, k: Integer, ind2: Double, "
                                             "ind3: Double, ind4: Double) -> Integer";
        QTest::newRow("out last")
            << "RaporGetir"
            << "RaporGetir(raporno: Integer, bolum: Integer, idno: Integer, carino: Integer, "
               "saticiadi: text, tarih1: Double, tarih2: Double, out size: Int64) -> stream";
        QTest::newRow("odd spelling")
            << "SiparisAytintisiDip"
            << "SiparisAytintisiDip(carino: Integer, siranosu: Integer) -> TSiparisDipAyrinti";
    }
    void signatures() {
        QFETCH(QString, method);
        QFETCH(QString, signature);
        // A null spec means the name is not in the catalogue, so the QVERIFY stops the row before
        // the pointer is dereferenced.
        const MethodSpec* m = FindMethod(method);
        QVERIFY(m);
        QCOMPARE(m->signature(), signature);
    }

    void everyMethodOnceAndExactlyNamed() {
        // The raw count and the set size are both 49, so no name appears twice.
        QCOMPARE(Methods().size(), std::size_t{49});
        QSet<QString> names;
        for (const MethodSpec& m : Methods())
            names.insert(QLatin1String(m.name));
        QCOMPARE(names.size(), 49);
        QVERIFY(FindMethod(QStringLiteral("SAnalPosPdfVer")));
        // Lookup is exact, so the same name in lower case must not be found.
        QVERIFY(!FindMethod(QStringLiteral("sanalpospdfver")));
        // These names are found only as spelled here, with their capitals and letters as they
        // stand.
        QVERIFY(FindMethod(QStringLiteral("AcilisREklamVer")));
        QVERIFY(FindMethod(QStringLiteral("MailGonserCari")));
    }

    void onlyStreamsHaveAnOutSize() {
        for (const MethodSpec& m : Methods()) {
            const bool stream = m.result == ResultKind::Stream;
            // Ties stream results to an out parameter in both directions. A stream without one, or
            // a non-stream with one, fails and reports the method name.
            QVERIFY2(stream == (m.outParam() != nullptr), m.name);
            // Likewise, a record class must be named exactly when the result is a record.
            QVERIFY2((m.result == ResultKind::Record) == (m.recordClass != nullptr), m.name);
        }
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
