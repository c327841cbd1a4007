// The order detail window: its totals (VAT always 20 % of the net amount,
// the grand total with two integer digits) and the representative's note,
// filled over a recording transport as the previous-orders tab fills it.
#include "client/remote/RecordingMessages.h"
#include "client/remote/RecordingTransport.h"
#include "kit/DataGrid.h"
#include "ordering/OncekiSiparislerTab.h"
#include "ordering/Tayrinti_siparis.h"
#include "records/RecordJson.h"
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// One order line: its amount, its discount and its VAT rate.
struct Satir {
    double tutar;
    double indirim;
    double kdv;
};
} // namespace
Q_DECLARE_METATYPE(Satir)

namespace {

// Builds the SiparisAyrintisi2 answer. Each line's VERGITUTARI is computed at that line's own
// rate, (tutar − indirim) × kdv / 100, and the totals are expected to ignore it.
HttpReply Satirlar(const QList<Satir>& satirlar) {
    Table t;
    for (const char* name : {"TUTAR", "INDIRIMTUTAR", "KDV", "VERGITUTARI"})
        t.addColumn(QLatin1String(name), ColumnType::Float);
    for (const Satir& s : satirlar) {
        t.column(0).appendDouble(s.tutar);
        t.column(1).appendDouble(s.indirim);
        t.column(2).appendDouble(s.kdv);
        t.column(3).appendDouble((s.tutar - s.indirim) * s.kdv / 100);
    }
    QByteArray json;
    AppendTableJson(json, t);
    HttpReply r;
    r.status = 200;
    r.contentType = "application/json";
    r.body = "{\"result\":" + json + ",\"out\":{}}";
    return r;
}

// Builds the SiparisAytintisiDip answer from a TSiparisDipAyrinti with a fixed status, cargo and
// message plus the given note, marshalled to JSON under "result".
HttpReply Dip(const QString& saticiNotu) {
    TSiparisDipAyrinti dip;
    dip.SetDurumu(QStringLiteral("Hazırlanıyor"));
    dip.SetKargo(QStringLiteral("ARAS"));
    dip.SetBizimMesaj(QStringLiteral("Yarın çıkar"));
    dip.SetSaticiNotu(saticiNotu);
    HttpReply r;
    r.status = 200;
    r.contentType = "application/json";
    r.body = "{\"result\":" + QJsonDocument(Marshal(dip, 1)).toJson(QJsonDocument::Compact) + ",\"out\":{}}";
    return r;
}

struct Fixture {
    Fixture(QList<Satir> satirlar, QString saticiNotu)
        : log(std::make_shared<RecordingLog>()), bagc(RecordingFactory(log)) {
        // satirlar and saticiNotu are captured by value, so the answers stay valid after the
        // constructor returns.
        log->answer = [satirlar, saticiNotu](const QString& method) {
            if (method == QLatin1String("SiparisAyrintisi2"))
                return Satirlar(satirlar);
            if (method == QLatin1String("SiparisAytintisiDip"))
                return Dip(saticiNotu);
            return CannedReply(method);
        };
        bagc.SetParam(QStringLiteral("HostName"), QStringLiteral("sunucu"));
        sbilgi.SetCARINO(7);
        // A fixed 1600 × 900 screen makes the window placement checked below independent of the
        // machine.
        w.ekranBoyu = [] { return QSize(1600, 900); };
        // Fills the window for order 812 the way the previous-orders tab does, before any test
        // reads it.
        tab.SiparisDoldur(w, 812);
    }
    QList<QJsonArray> Calls(const QString& method) const {
        QList<QJsonArray> calls;
        for (const RecordedRequest& r : log->requests)
            if (r.path.endsWith(QLatin1Char('/') + method))
                calls << r.body.value(QStringLiteral("params")).toArray();
        return calls;
    }

    std::shared_ptr<RecordingLog> log;
    RemoteConnection bagc;
    TSonucBilgisi sbilgi;
    RecordingMessages messages;
    // Declared after bagc and sbilgi, which it is built from.
    OncekiSiparislerTab tab{bagc, sbilgi, {}};
    Tayrinti_siparis w;
};
} // namespace

class TestSiparisAyrinti final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void totals_data() {
        QTest::addColumn<QList<Satir>>("satirlar");
        QTest::addColumn<QStringList>("etiketler"); // Toplam, İndirim, Ara Toplam, Vergi, Genel Toplam
        // The gross figure is read from aratoplaml. Here 80 + 40 = 120, the discounts are 20 and
        // the net is 100. VAT is 20 % of 100 = 20, although the lines are at 18 % and 8 %.
        QTest::newRow("net 100, lines at other rates")
            << QList<Satir>{{80, 10, 18}, {40, 10, 8}}
            << QStringList{"120,00", "20,00", "100,00", "20,00", "120,00"};
        QTest::newRow("grand total below 10 keeps two integer digits")
            << QList<Satir>{{5, 0, 20}} << QStringList{"5,00", "0,00", "5,00", "1,00", "06,00"};
        QTest::newRow("thousands") << QList<Satir>{{1000, 0, 20}}
                                   << QStringList{"1.000,00", "0,00", "1.000,00", "200,00", "1.200,00"};
    }
    void totals() {
        QFETCH(QList<Satir>, satirlar);
        QFETCH(QStringList, etiketler);
        Fixture f(satirlar, {});
        const QStringList gorulen{f.w.aratoplaml->text(), f.w.indiriml->text(), f.w.nettutarl->text(),
                                  f.w.vergil->text(), f.w.geneltoplaml->text()};
        QCOMPARE(gorulen, etiketler);
        // The lines are requested with carino 7 and the order number, and the footer with 0 and
        // the order number.
        QCOMPARE(f.Calls(QStringLiteral("SiparisAyrintisi2")), QList<QJsonArray>{(QJsonArray{7, 812})});
        QCOMPARE(f.Calls(QStringLiteral("SiparisAytintisiDip")), QList<QJsonArray>{(QJsonArray{0, 812})});
    }

    void representativesNote_data() {
        QTest::addColumn<QString>("saticiNotu");
        QTest::addColumn<QString>("bizim");
        // An empty or all-blank note leaves our own message as it is. Any other note is appended
        // after a dashed line and a heading, with its spaces kept.
        QTest::newRow("empty") << QString() << QStringLiteral("Yarın çıkar");
        QTest::newRow("only blanks") << QStringLiteral("   ") << QStringLiteral("Yarın çıkar");
        QTest::newRow("a note, kept untrimmed")
            << QStringLiteral(" Acil ")
            << QStringLiteral("Yarın çıkar\n----------------------\nSatıcı Notu:\n Acil ");
    }
    void representativesNote() {
        QFETCH(QString, saticiNotu);
        QFETCH(QString, bizim);
        Fixture f({{10, 0, 20}}, saticiNotu);
        QCOMPARE(f.w._bizim->toPlainText(), bizim);
        QCOMPARE(f.w._sipdurun->text(), QStringLiteral("Hazırlanıyor"));
        QCOMPARE(f.w._kargo->text(), QStringLiteral("ARAS"));
        // With the 1600 × 900 screen the window is expected at x 50 and sized 1500 × 750.
        QCOMPARE(f.w.geometry().x(), 50);
        QCOMPARE(f.w.size(), QSize(1500, 750));
    }

    // The line grid shares its own width by the weights, the 30-pixel margin
    // taken once: 1284 pixels over 22 weights make a unit of 57.
    void lineGridWidths() {
        // (1284 − 30) / 22 = 57, so each checked column is 57 times its weight; STOKADI, for
        // example, is 171.
        Fixture f({{1884.99, 0, 20}}, {});
        f.w.resize(1284, 602);
        // The window is shown and exposed before widths are read, and the grid must fill the full
        // 1284 pixels.
        f.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.w));
        QCOMPARE(f.w.cxGrid2->width(), 1284);
        const QList<std::pair<const char*, int>> weights = {
            {"VERILISTARIHI", 1}, {"BARKOD", 2}, {"STOKADI", 3}, {"TUTAR", 1}, {"KALAN", 1}};
        for (const auto& [field, weight] : weights)
            QCOMPARE(f.w.cxGrid2->ColumnWidth(f.w.cxGrid2->ColumnOfField(QLatin1String(field))), 57 * weight);
    }
};

// QTEST_MAIN is used because this test shows a real window.
QTEST_MAIN(TestSiparisAyrinti)
#include "tst_siparisayrinti.moc"
