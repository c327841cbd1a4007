// The invoice and collection windows filled over a recording transport, and
// the card-payment receipt they fetch.
#include "account/EvrakAyrinti.h"
#include "account/Tayrinti_fatura.h"
#include "account/Tayrinti_tahsilat.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "client/remote/RecordingTransport.h"
#include "common/Folders.h"
#include "kit/DataGrid.h"
#include "kit/SaveDialog.h"
#include "remote/RemoteError.h"
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// Wraps a table as a 200 JSON reply in the shape {"result": table, "out": {}}, the envelope the
// remote calls in these tests read back.
HttpReply Tablo(const Table& t) {
    QByteArray json;
    AppendTableJson(json, t);
    HttpReply r;
    r.status = 200;
    r.contentType = "application/json";
    r.body = "{\"result\":" + json + ",\"out\":{}}";
    return r;
}

// A 500 reply with an EValidation error whose message is "yok". The failure tests look for "yok"
// in the error box text.
HttpReply Hata() {
    HttpReply r;
    r.status = 500;
    r.contentType = "application/json";
    r.body = R"({"error":{"class":"EValidation","message":"yok"}})";
    return r;
}

// A 200 reply whose result is the plain integer n, used for the receipt number.
HttpReply Sayi(int n) {
    HttpReply r;
    r.status = 200;
    r.contentType = "application/json";
    r.body = "{\"result\":" + QByteArray::number(n) + ",\"out\":{}}";
    return r;
}

// A raw byte reply carrying an X-Out-boy header with the announced length. The receipt tests set
// it apart from the real size to check that only a whole download is kept.
HttpReply Akis(const QByteArray& bytes, qint64 announced) {
    HttpReply r;
    r.status = 200;
    r.contentType = "application/octet-stream";
    r.body = bytes;
    r.headers.append({"X-Out-boy", QByteArray::number(announced)});
    return r;
}

// Two invoice lines; the header data differ between them.
Table Satirlar() {
    Table t;
    t.addColumn(QStringLiteral("OEMNO"), ColumnType::Text);
    t.addColumn(QStringLiteral("STOKHAR_MIKTAR"), ColumnType::Float);
    t.addColumn(QStringLiteral("STOKHAR_HAREKETTARIHI"), ColumnType::Date);
    t.addColumn(QStringLiteral("STOKHAR_HAREKETTIPI2"), ColumnType::Text);
    t.addColumn(QStringLiteral("SATICIADI"), ColumnType::Text);
    t.addColumn(QStringLiteral("EVRAKNO"), ColumnType::Text);
    t.addColumn(QStringLiteral("STOKHAR_VADE"), ColumnType::Int);
    // The first line's header values (15.03.2023, AHMET, A001, 30) are the ones the window is
    // expected to show. The quantities 3 and 1250.5 add up to the grid summary 1.253,50.
    const std::pair<const char*, double> satirlar[] = {{"Satış Faturası", 3},
                                                       {"Satış İade Faturası", 1250.5}};
    int i = 0;
    for (const auto& [tip, miktar] : satirlar) {
        t.column(0).appendBytes(i ? "OEM-2" : "OEM-1");
        t.column(1).appendDouble(miktar);
        t.column(2).appendDouble(45000 + i); // 15.03.2023, 16.03.2023
        t.column(3).appendBytes(tip);
        t.column(4).appendBytes(i ? "VELI" : "AHMET");
        t.column(5).appendBytes(i ? "B002" : "A001");
        t.column(6).appendInt(i ? 60 : 30);
        ++i;
    }
    return t;
}

// Totals that do not add up: the client shows them as they are.
Table Toplamlar() {
    Table t;
    const char* names[] = {"TOPLAM", "TOPLAMINDIRIM", "MATRAH", "KDVTUTAR", "KDVDAHIL"};
    // The values map to the names in the same order. 19.994 is expected on screen as "19,99", two
    // decimals with no correction of the sums.
    const double values[] = {100, 10, 95, 19.994, 1234.5};
    for (const char* n : names)
        t.addColumn(QLatin1String(n), ColumnType::Float);
    for (int c = 0; c < 5; ++c)
        t.column(c).appendDouble(values[c]);
    return t;
}

// One card collection of 1500 in TL. There is no Saat column in it, yet the test expects the grid
// to offer one.
Table Tahsilatlar() {
    Table t;
    t.addColumn(QStringLiteral("Tarih"), ColumnType::Date);
    t.addColumn(QStringLiteral("Türü"), ColumnType::Text);
    t.addColumn(QStringLiteral("Tutar"), ColumnType::Float);
    t.addColumn(QStringLiteral("Kur"), ColumnType::Text);
    t.column(0).appendDouble(45000);
    t.column(1).appendBytes("Kredi Kartı");
    t.column(2).appendDouble(1500);
    t.column(3).appendBytes("TL");
    return t;
}

// Every request is answered through the answers map by method name, falling back to CannedReply.
// The lambdas capture this and read sirano, pdf and boy when they are called. A test can therefore
// change those fields after construction, and the Fixture must stay where it was built.
struct Fixture {
    Fixture() : log(std::make_shared<RecordingLog>()), bagc(RecordingFactory(log)) {
        log->answer = [this](const QString& method) {
            const auto it = answers.find(method);
            return it != answers.end() ? it.value()() : CannedReply(method);
        };
        bagc.SetParam(QStringLiteral("HostName"), QStringLiteral("sunucu"));
        // Receipts are written into the temporary folder, and the destructor puts the documents
        // folder back to empty.
        SetDocumentsFolder(belgeler.path());
        answers[QStringLiteral("FaturaGetir")] = [] { return Tablo(Satirlar()); };
        answers[QStringLiteral("FaturaAltGetir")] = [] { return Tablo(Toplamlar()); };
        answers[QStringLiteral("Tahsilat")] = [] { return Tablo(Tahsilatlar()); };
        answers[QStringLiteral("SanalposSiranoVer")] = [this] { return Sayi(sirano); };
        answers[QStringLiteral("SAnalPosPdfVer")] = [this] { return Akis(pdf, boy); };
    }
    ~Fixture() { SetDocumentsFolder({}); }
    // Returns the params array of every recorded request whose path ends in "/method", in the
    // order they were sent, so the tests can check both how many calls were made and what they
    // carried.
    QList<QJsonArray> Calls(const QString& method) const {
        QList<QJsonArray> calls;
        for (const RecordedRequest& r : log->requests)
            if (r.path.endsWith(QLatin1Char('/') + method))
                calls << r.body.value(QStringLiteral("params")).toArray();
        return calls;
    }
    // The receipt file name comes from the receipt number: with sirano 77 it is
    // sanalposodeme77.pdf in the temporary folder.
    QString Makbuz() const { return belgeler.filePath(QStringLiteral("sanalposodeme%1.pdf").arg(sirano)); }

    int sirano = 77;
    // 9 bytes of header plus 2500 'x' make 2509 bytes. boy is declared after pdf and initialised
    // from its size, so the member order matters.
    QByteArray pdf = "%PDF-1.4 " + QByteArray(2500, 'x');
    qint64 boy = pdf.size();
    QMap<QString, std::function<HttpReply()>> answers;
    QTemporaryDir belgeler;
    std::shared_ptr<RecordingLog> log;
    RemoteConnection bagc;
    RecordingMessages messages;
    ErrorRecorder errors;
    RecordingShell shell;
};

// The five total labels, in the same order as the Toplamlar columns.
QStringList Toplamlari(const Tayrinti_fatura& w) {
    return {w.aratoplaml->text(), w.indiriml->text(), w.nettutarl->text(), w.vergil->text(),
            w.geneltoplaml->text()};
}

// The header labels: date, document kind, seller, document number and due days.
QStringList Basliklari(const Tayrinti_fatura& w) {
    return {w._tarih->text(), w._evrakcinsi->text(), w._saticiadi->text(), w._evrakno->text(),
            w._vadegun->text()};
}

// Installs itself as the file-dialog provider for as long as it lives. It records each filter it
// is asked with and answers with the preset path, so no real dialog appears.
class ScriptedSave final : public SaveDialogs {
public:
    ScriptedSave() { SetFileDialogs(this); }
    ~ScriptedSave() override { SetFileDialogs(nullptr); }
    QString GetSaveFileName(QWidget*, const QString& filter) override {
        filters << filter;
        return answer;
    }
    QString answer;
    QStringList filters;
};

// A connection whose every open fails.
class KapaliTransport final : public Transport {
public:
    // Every open throws an ESocketError carrying "kapalı", so no request ever reaches post.
    void open(const TransportSettings&) override {
        throw RemoteError(QStringLiteral("ESocketError"), QStringLiteral("kapalı"));
    }
    void close() override {}
    HttpReply post(const QString&, const QByteArray&, const HttpHeaders&) override { return {}; }
};
} // namespace

class TestEvrakAyrinti final : public QObject {
    Q_OBJECT
private slots:
    // Switches the default locale to Turkish, which the expected texts rely on: "1.234,50" and
    // dates like 15.03.2023.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void invoiceShowsWhatTheServerSent() {
        Fixture f;
        Tayrinti_fatura w;
        // A fixed screen of 1600×900. The window is expected at x 40 with size 1520×750, where
        // 1520 = 1600 − 2×40 and 750 = 900 − 150.
        w.ekranBoyu = [] { return QSize(1600, 900); };
        FaturaDoldur(w, f.bagc, 7, 4242);
        // FaturaGetir receives both arguments [7, 4242], while FaturaAltGetir receives only the
        // document number [4242]. Each is called exactly once.
        QCOMPARE(f.Calls(QStringLiteral("FaturaGetir")), QList<QJsonArray>{(QJsonArray{7, 4242})});
        QCOMPARE(f.Calls(QStringLiteral("FaturaAltGetir")), QList<QJsonArray>{QJsonArray{4242}});
        QCOMPARE(Toplamlari(w), (QStringList{"100,00", "10,00", "95,00", "19,99", "1.234,50"}));
        QCOMPARE(Basliklari(w), (QStringList{"15.03.2023", "Satış Faturası", "AHMET", "A001", "30"}));
        QCOMPARE(w.geometry().x(), 40);
        QCOMPARE(w.size(), QSize(1520, 750));
        QCOMPARE(w.windowTitle(), QStringLiteral("Evrak Ayrıntısı"));
        QCOMPARE(w.fatura().FieldByName(QStringLiteral("STOKHAR_MIKTAR")).DisplayText(),
                 QStringLiteral("3,00"));
        const DataGrid& g = *w.cxGrid2;
        // Summary 0 counts the lines (2). Summary 1 adds the quantities, 3 + 1250.5 = 1.253,50.
        QCOMPARE(g.SummaryText(0), QStringLiteral("2"));
        QCOMPARE(g.SummaryText(1), QStringLiteral("1.253,50"));
        // The grid has 63 columns, of which 17 are visible and 31 are offered in the column
        // chooser. SATICIADI is in the data but not in the chooser, while STOKHAR_VADE is.
        QCOMPARE(g.ColumnCount(), 63);
        int shown = 0;
        for (int c = 0; c < g.ColumnCount(); ++c)
            shown += g.Column(c).visible;
        QCOMPARE(shown, 17);
        QCOMPARE(g.ChooserColumns().size(), 31);
        QVERIFY(!g.ChooserColumns().contains(g.ColumnOfField(QStringLiteral("SATICIADI"))));
        QVERIFY(g.ChooserColumns().contains(g.ColumnOfField(QStringLiteral("STOKHAR_VADE"))));
        QVERIFY(f.errors.errors.isEmpty());
    }

    // A missing or failed part leaves its labels empty and the window opens.
    void emptyOrFailedInvoice_data() {
        QTest::addColumn<bool>("satirlarBos");
        QTest::addColumn<bool>("satirlarHata");
        QTest::addColumn<bool>("toplamHata");
        // hataKutusu is how many error boxes are expected. Empty parts raise none, and each failed
        // call raises one.
        QTest::addColumn<int>("hataKutusu");
        QTest::newRow("no lines, no totals") << true << false << false << 0;
        QTest::newRow("lines fail") << false << true << false << 1;
        QTest::newRow("totals fail") << false << false << true << 1;
    }
    void emptyOrFailedInvoice() {
        QFETCH(bool, satirlarBos);
        QFETCH(bool, satirlarHata);
        QFETCH(bool, toplamHata);
        QFETCH(int, hataKutusu);
        Fixture f;
        if (satirlarBos) {
            f.answers[QStringLiteral("FaturaGetir")] = [] {
                Table t = Satirlar();
                t.clearRows();
                return Tablo(t);
            };
            f.answers[QStringLiteral("FaturaAltGetir")] = [] {
                Table t = Toplamlar();
                t.clearRows();
                return Tablo(t);
            };
        }
        if (satirlarHata)
            f.answers[QStringLiteral("FaturaGetir")] = Hata;
        if (toplamHata)
            f.answers[QStringLiteral("FaturaAltGetir")] = Hata;
        DialogScript dialogs;
        // With no parent, the detail dialog named ayrinti_fatura is still run once, whatever
        // failed.
        FaturaGoster(f.bagc, 7, 5, nullptr);
        QCOMPARE(dialogs.names, QStringList{QStringLiteral("ayrinti_fatura")});
        QCOMPARE(f.errors.errors.size(), hataKutusu);
        if (hataKutusu)
            QVERIFY(f.errors.errors[0].contains(QStringLiteral("yok")));

        Tayrinti_fatura w;
        FaturaDoldur(w, f.bagc, 7, 5);
        // The totals labels stay empty when either part is empty or failing. The header labels
        // depend only on the lines.
        QCOMPARE(Toplamlari(w).join(QString()).isEmpty(), satirlarBos || satirlarHata || toplamHata);
        QCOMPARE(Basliklari(w).join(QString()).isEmpty(), satirlarBos || satirlarHata);
        // Whatever the outcome, the connection is closed afterwards.
        QVERIFY(!f.bagc.Connected());
    }

    void pdfButtonOnlyForACardPayment_data() {
        QTest::addColumn<int>("sirano");
        QTest::addColumn<bool>("tahsilatHata");
        QTest::addColumn<bool>("gorunur");
        // A positive receipt number shows the PDF button, while 0 or a negative number hides it.
        // When Tahsilat fails, TahsilatDoldur returns 0 and the button stays hidden.
        QTest::newRow("card payment") << 77 << false << true;
        QTest::newRow("no card payment") << 0 << false << false;
        QTest::newRow("negative number") << -3 << false << false;
        QTest::newRow("collection fails") << 77 << true << false;
    }
    void pdfButtonOnlyForACardPayment() {
        QFETCH(int, sirano);
        QFETCH(bool, tahsilatHata);
        QFETCH(bool, gorunur);
        Fixture f;
        f.sirano = sirano;
        if (tahsilatHata)
            f.answers[QStringLiteral("Tahsilat")] = Hata;
        Tayrinti_tahsilat w;
        // TahsilatDoldur returns the number SanalposSiranoVer gave, or 0 when the collection call
        // failed.
        QCOMPARE(TahsilatDoldur(w, f.bagc, 31), tahsilatHata ? 0 : sirano);
        QCOMPARE(w.belgeyaz->isVisibleTo(&w), gorunur);
        QCOMPARE(w.windowTitle(), QStringLiteral("Evrak Ayrıntı"));
        QCOMPARE(f.Calls(QStringLiteral("Tahsilat")), QList<QJsonArray>{QJsonArray{31}});
        QCOMPARE(f.errors.errors.size(), tahsilatHata ? 1 : 0);
        if (tahsilatHata)
            return;
        QCOMPARE(f.Calls(QStringLiteral("SanalposSiranoVer")), QList<QJsonArray>{QJsonArray{31}});
        const DataGrid& g = *w.cxGrid2;
        QCOMPARE(g.Column(g.ColumnOfField(QStringLiteral("Türü"))).HeaderText(), QStringLiteral("Türü"));
        // Kur is in the grid but hidden and not offered in the chooser. Saat is offered although
        // the server's table has no such column.
        QVERIFY(!g.Column(g.ColumnOfField(QStringLiteral("Kur"))).visible);
        QVERIFY(!g.ChooserColumns().contains(g.ColumnOfField(QStringLiteral("Kur"))));
        QVERIFY(g.ChooserColumns().contains(g.ColumnOfField(QStringLiteral("Saat"))));
        QCOMPARE(w.TAH().FieldByName(QStringLiteral("Tutar")).DisplayText(), QStringLiteral("1.500,00"));
    }

    // Each fetch deletes the old receipt first; only bytes that arrived
    // whole are saved and opened.
    void receipt_data() {
        QTest::addColumn<qint64>("boyFarki"); // announced minus sent
        QTest::addColumn<bool>("hata");
        QTest::addColumn<bool>("acilir");
        QTest::newRow("whole") << qint64(0) << false << true;
        QTest::newRow("announced longer") << qint64(1) << false << false;
        QTest::newRow("announced shorter") << qint64(-1) << false << false;
        // With pdf at 2509 bytes, a difference of −2509 makes the announced length 0.
        QTest::newRow("announced 0") << qint64(-2509) << false << false;
        QTest::newRow("call fails") << qint64(0) << true << false;
    }
    void receipt() {
        QFETCH(qint64, boyFarki);
        QFETCH(bool, hata);
        QFETCH(bool, acilir);
        Fixture f;
        Tayrinti_tahsilat w;
        TahsilatDoldur(w, f.bagc, 31);
        {
            // An old receipt is written first. When the fetch fails or is incomplete, the file
            // must be gone rather than left in place.
            QFile eski(f.Makbuz());
            QVERIFY(eski.open(QIODevice::WriteOnly));
            eski.write("eski makbuz");
        }
        // The announced length is changed after TahsilatDoldur. The fixture reads it only when the
        // PDF call is answered.
        f.boy = f.pdf.size() + boyFarki;
        if (hata)
            f.answers[QStringLiteral("SAnalPosPdfVer")] = Hata;
        QTest::mouseClick(w.belgeyaz, Qt::LeftButton);
        // The fetch uses receipt number 77, taken from the earlier TahsilatDoldur.
        QCOMPARE(f.Calls(QStringLiteral("SAnalPosPdfVer")), QList<QJsonArray>{QJsonArray{77}});
        QCOMPARE(QFile::exists(f.Makbuz()), acilir);
        QCOMPARE(f.shell.opened, acilir ? QStringList{f.Makbuz()} : QStringList());
        // Even a failed call or a short download shows no message box and no error box. The only
        // sign of failure is that nothing is opened.
        QVERIFY(f.messages.boxes.isEmpty());
        QVERIFY(f.errors.errors.isEmpty());
        QVERIFY(!f.bagc.Connected());
        if (!acilir)
            return;
        QFile saved(f.Makbuz());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), f.pdf);
    }

    void secondFetchReplacesTheFile() {
        Fixture f;
        Tayrinti_tahsilat w;
        TahsilatDoldur(w, f.bagc, 31);
        w.belgeyazClick();
        // The second reply carries different bytes and a matching announced length, so the file
        // can only end up holding the second copy if it was rewritten.
        f.pdf = "%PDF-1.4 ikinci";
        f.boy = f.pdf.size();
        w.belgeyazClick();
        QCOMPARE(f.shell.opened, (QStringList{f.Makbuz(), f.Makbuz()}));
        QFile saved(f.Makbuz());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("%PDF-1.4 ikinci"));
    }

    // Opening the connection is not retried; its error is the default box's.
    void connectionErrorReachesTheErrorBox() {
        Fixture f;
        Tayrinti_tahsilat w;
        TahsilatDoldur(w, f.bagc, 31);
        // A second connection that can never open. PdfAlHazirla points the window's receipt fetch
        // at it with number 77.
        RemoteConnection kapali([] { return std::make_unique<KapaliTransport>(); });
        kapali.SetParam(QStringLiteral("HostName"), QStringLiteral("sunucu"));
        w.PdfAlHazirla(kapali, 77);
        w.belgeyazClick();
        QCOMPARE(f.errors.errors.size(), 1);
        // The one error box carries the transport's own message. The failure text is printed if
        // the check fails.
        QVERIFY2(f.errors.errors[0].contains(QStringLiteral("kapalı")), qPrintable(f.errors.errors[0]));
        QVERIFY(f.shell.opened.isEmpty());
    }

    void excelExportOfBothWindows() {
        Fixture f;
        ScriptedSave save;
        Tayrinti_fatura fatura;
        FaturaDoldur(fatura, f.bagc, 7, 1);
        Tayrinti_tahsilat tahsilat;
        TahsilatDoldur(tahsilat, f.bagc, 31);
        // Each window's Button2 exports its grid to the path ScriptedSave answers with, inside the
        // temporary folder.
        const QPair<QPushButton*, QString> cases[] = {
            {fatura.Button2, f.belgeler.filePath("fatura.xlsx")},
            {tahsilat.Button2, f.belgeler.filePath("tahsilat.xlsx")}};
        for (const auto& [button, path] : cases) {
            save.answer = path;
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
        }
        // Both windows ask for the save path with the same filter, "Excel|*.xls*".
        QCOMPARE(save.filters, (QStringList{"Excel|*.xls*", "Excel|*.xls*"}));
    }
};

QTEST_MAIN(TestEvrakAyrinti)
#include "tst_evrakayrinti.moc"
