// The promotion against a fault server: banner transfers and their places,
// the advertisement count and window, the balloons, the ticker and the
// announcement tab.
#include "PromotionFixture.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "common/Async.h"
#include "common/BaglantiAc.h"
#include "common/BusyIndicator.h"
#include "kit/Marquee.h"
#include "promotion/AcilisAdimlari.h"
#include "promotion/AltPanel.h"
#include "promotion/Bannerlar.h"
#include "promotion/DuyurularTab.h"
#include "promotion/Tacilisreklam.h"
#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QLabel>
#include <QMovie>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QThreadPool>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// A 1 × 1 GIF.
const QByteArray kGif = QByteArray::fromHex(
    "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");

// BMP bytes of a w × h picture; 300 × 60 is what makes the bottom panel grow by 60.
QByteArray Bitmap(int w, int h) {
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "BMP");
    return bytes;
}

// Listens on a free local port and returns it; s is destroyed on return, so nothing listens there
// and a connection to it fails.
int ClosedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

// Each record is copied into a shared pointer, the list marshalled and sent as the result value,
// as AcilisEkranlarVer2 answers.
QByteArray Screens(const QList<TAcilisEkran>& entries) {
    TAcilisEkranlariki list;
    TAcilisEkranlariki::Screens screens;
    for (const TAcilisEkran& e : entries)
        screens << std::make_shared<TAcilisEkran>(e);
    list.SetEkranlar(screens);
    return ValueAnswer(Marshal(list));
}

// The box text expected whenever the server cannot be reached.
const QString kFailed = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
} // namespace

class TestPromotion final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // A delay hook that returns at once, so retried connections add no wait; cleanupTestCase
        // puts back nullptr.
        SetRetryDelay([](int) {});
    }
    void cleanupTestCase() { SetRetryDelay(nullptr); }

    // Only a transfer of exactly the announced size is shown; size 0 means
    // "no picture"; errors leave the banner as it was.
    void bannerTransfer_data() {
        QTest::addColumn<int>("delivered");
        QTest::addColumn<int>("announced");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("outcome");
        // 4096 of 5000 and 3000 of 2000 are both refused as wrong sizes; 5000 of 5000 and 1024 of
        // 1024 give the picture; 0 of 0 gives an empty banner marked bos; a 500 gives nothing.
        QTest::newRow("5000 announced, 4096 delivered") << 4096 << 5000 << false << "unchanged";
        QTest::newRow("more than announced") << 3000 << 2000 << false << "unchanged";
        QTest::newRow("whole") << 5000 << 5000 << false << "picture";
        QTest::newRow("exactly one block") << 1024 << 1024 << false << "picture";
        QTest::newRow("size 0") << 0 << 0 << false << "none";
        QTest::newRow("server error") << 0 << 0 << true << "unchanged";
    }
    void bannerTransfer() {
        QFETCH(int, delivered);
        QFETCH(int, announced);
        QFETCH(bool, fails);
        QFETCH(QString, outcome);
        RecordingMessages messages;
        FaultServer fault;
        QByteArray body(delivered, 'x');
        // i × 7 wrapped into a byte gives varying content, so a picture equal to body holds every
        // byte in order.
        for (int i = 0; i < delivered; ++i)
            body[i] = char(i * 7);
        fault.on(QStringLiteral("/BannerResimVer2"),
                 {FaultServer::Mode::Answer, fails ? ErrorAnswer() : StreamAnswer(body, announced)});
        // An empty optional means the banner is left as it was; a value is either marked bos or
        // carries the bytes.
        const auto got = BannerGetir(*Connection(fault.port()), BannerYeri::Ust);
        QCOMPARE(got.has_value(), outcome != QLatin1String("unchanged"));
        if (got) {
            QCOMPARE(got->bos, outcome == QLatin1String("none"));
            QCOMPARE(got->resim, outcome == QLatin1String("picture") ? body : QByteArray());
        }
        // Not even the server error raises a box.
        QVERIFY(messages.boxes.isEmpty());
    }

    void bannerWithoutConnection() {
        RecordingMessages messages;
        // A refused connection gives no value and one box with the failure text.
        QVERIFY(!BannerGetir(*Connection(ClosedPort()), BannerYeri::Baslik));
        QCOMPARE(messages.boxes, QStringList{kFailed});
    }

    // The upper place takes the picture's height and no room without one;
    // the bottom panel grows by the lower bitmap and stays 40 without one.
    void bannerPlaces() {
        QLabel upper;
        upper.setFixedHeight(0);
        // Bytes that are not a GIF leave the label with no movie and its height 0.
        UstBannerUygula(upper, BannerVerisi{false, QByteArray("not a gif")});
        QCOMPARE(upper.height(), 0);
        QVERIFY(!upper.movie());
        UstBannerUygula(upper, BannerVerisi{false, kGif});
        QVERIFY(upper.movie());
        // The 1 × 1 GIF sets the upper place's maximum height to the picture's height of 1; an
        // empty banner brings it back to 0 and removes the movie.
        QCOMPARE(upper.maximumHeight(), 1);
        UstBannerUygula(upper, BannerVerisi{true, {}});
        QCOMPARE(upper.maximumHeight(), 0);
        QVERIFY(!upper.movie());

        QLabel header;
        BaslikBannerUygula(header, BannerVerisi{false, kGif});
        QVERIFY(header.movie());
        QVERIFY(header.hasScaledContents());
        QMovie* shown = header.movie();
        BaslikBannerUygula(header, BannerVerisi{true, {}});
        // The header keeps its movie when an empty banner arrives.
        QCOMPARE(header.movie(), shown);

        AltPanel panel;
        panel.resize(800, 40);
        panel.show();
        QCOMPARE(panel.maximumHeight(), 40);
        QVERIFY(!panel.RealTimeMarquee1()->isVisible());
        panel.AltBannerUygula(BannerVerisi{true, {}});
        QCOMPARE(panel.maximumHeight(), 40);
        // The first 10 bytes of the bitmap alone are not taken as a picture, so the panel stays 40
        // high and the marquee hidden.
        panel.AltBannerUygula(BannerVerisi{false, Bitmap(300, 60).left(10)});
        QCOMPARE(panel.maximumHeight(), 40);
        QVERIFY(!panel.RealTimeMarquee1()->isVisible());
        panel.AltBannerUygula(BannerVerisi{false, Bitmap(300, 60)});
        // 40 + 60 = 100: the panel grows by the bitmap's height, and the marquee takes that height
        // and runs the 300 × 60 picture as its first item.
        QCOMPARE(panel.maximumHeight(), 100);
        QCOMPARE(panel.RealTimeMarquee1()->maximumHeight(), 60);
        QVERIFY(panel.RealTimeMarquee1()->isVisible());
        QVERIFY(panel.RealTimeMarquee1()->Active());
        QCOMPARE(panel.RealTimeMarquee1()->ItemPicture(0).size(), QSize(300, 60));
        panel.AltBannerUygula(BannerVerisi{true, {}});
        QCOMPARE(panel.maximumHeight(), 40);
    }

    // A blank text leaves the ticker empty but started; a text is kept as received.
    void ticker() {
        FaultServer fault;
        fault.on(QStringLiteral("/KayanYaziGetir"),
                 {FaultServer::Mode::Answer, ValueAnswer(QStringLiteral("  <B>Duyuru</B> "))});
        const auto text = KayanYaziGetir(*Connection(fault.port()));
        // Tags and surrounding spaces come back untouched.
        QCOMPARE(text, std::optional<QString>(QStringLiteral("  <B>Duyuru</B> ")));
        AltPanel panel;
        panel.KayanYaziGoster(*text);
        QCOMPARE(panel.kayanyazi()->ItemCount(), 1);
        QCOMPARE(panel.kayanyazi()->ItemText(0), *text);
        QVERIFY(panel.kayanyazi()->Active());
        // A text of spaces alone leaves no items, yet the ticker keeps running.
        panel.KayanYaziGoster(QStringLiteral("   "));
        QCOMPARE(panel.kayanyazi()->ItemCount(), 0);
        QVERIFY(panel.kayanyazi()->Active());
        // Font size 24 and interval 10 are set whatever the text.
        QCOMPARE(panel.kayanyazi()->font().pixelSize(), 24);
        QCOMPARE(panel.kayanyazi()->Interval(), 10);
    }

    void countAndBalloons() {
        FaultServer fault;
        fault.on(QStringLiteral("/AcilisReklamAdet"), {FaultServer::Mode::Answer, ValueAnswer(3)});
        Table rows;
        // Four int columns A to D and a float E in one row; the expected balloon reads A as sepet
        // (3), C as kampanyali (7), D as dorduncu (2) and E as bakiye (12.5), while B's 0 is not
        // checked.
        for (const char* c : {"A", "B", "C", "D"})
            rows.addColumn(QLatin1String(c), ColumnType::Int);
        rows.addColumn(QStringLiteral("E"), ColumnType::Float);
        const QList<int> counts{3, 0, 7, 2};
        for (int c = 0; c < 4; ++c)
            rows.column(c).appendInt(counts[c]);
        rows.column(4).appendDouble(12.5);
        fault.on(QStringLiteral("/BalonGetir"), {FaultServer::Mode::Answer, TableAnswer(rows)});
        QCOMPARE(AcilisReklamAdetGetir(*Connection(fault.port())), std::optional<qint32>(3));
        // A count of 3 titles the tab "3=Duyurular".
        QCOMPARE(DuyurularBasligi(3), QStringLiteral("3=Duyurular"));

        // The result record is handed over as a unique_ptr, so the call owns it.
        const auto balloons = BalonGetir(*Connection(fault.port()), std::make_unique<TSonucBilgisi>());
        QVERIFY(balloons);
        QCOMPARE(balloons->size(), 1);
        QCOMPARE(balloons->at(0).sepet, 3);
        QCOMPARE(balloons->at(0).kampanyali, 7);
        QCOMPARE(balloons->at(0).dorduncu, 2);
        QCOMPARE(balloons->at(0).bakiye, 12.5);

        FaultServer failing;
        failing.on(QStringLiteral("/AcilisReklamAdet"), {FaultServer::Mode::Answer, ErrorAnswer()});
        // A server error gives no count rather than a number.
        QCOMPARE(AcilisReklamAdetGetir(*Connection(failing.port())), std::nullopt);
    }

    // Nothing to show: no window.
    void noAdvertisement() {
        DialogScript dialogs;
        RemoteConnection bagc;
        // With a count of 0 no window is opened, so a connection without a host is enough.
        AcilisReklamGoster(nullptr, 0, bagc, TSonucBilgisi(), {});
        QVERIFY(dialogs.names.isEmpty());
    }

    // Three advertisements: the counter, the bounds of paging, the keys.
    void advertisementWindow() {
        RecordingMessages messages;
        FaultServer fault;
        fault.on(QStringLiteral("/AcilisReklamAdet"), {FaultServer::Mode::Answer, ValueAnswer(3)});
        // Every AcilisREklamVer call gets the same 40 × 40 red JPEG titled "Bahar", so only the
        // counter tells the advertisements apart.
        fault.on(QStringLiteral("/AcilisREklamVer"),
                 {FaultServer::Mode::Answer,
                  ValueAnswer(
                      Marshal(Ekran(HexPicture("JPEG", Qt::red, 40), QString(), QStringLiteral("Bahar"))))});
        auto bagc = Connection(fault.port());
        Tacilisreklam w;
        // Ac starts the load in the background: until it arrives the window reports Loading,
        // Button2 is disabled and gifstokara animates.
        w.Ac(*bagc, TSonucBilgisi());
        w.show();
        QVERIFY(w.Loading());
        QVERIFY(!w.findChild<QWidget*>(QStringLiteral("Button2"))->isEnabled());
        QVERIFY(w.findChild<BusyIndicator*>(QStringLiteral("gifstokara"))->animating());
        QTRY_VERIFY(!w.Loading());
        const auto counter = [&] { return w.findChild<QLabel*>(QStringLiteral("Label2"))->text(); };
        // The counter reads position over count.
        QCOMPARE(counter(), QStringLiteral("1 / 3"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Bahar"));
        QVERIFY(!w.Resim().isNull());
        QVERIFY(!w.findChild<BusyIndicator*>(QStringLiteral("gifstokara"))->animating());
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("Button2"))->isEnabled());

        QTest::keyClick(&w, Qt::Key_Left); // previous on the first: nothing
        QCOMPARE(w.sirasi(), 1);
        QVERIFY(!w.Loading());
        QTest::keyClick(&w, Qt::Key_Right);
        QCOMPARE(w.sirasi(), 2);
        QTRY_VERIFY(!w.Loading());
        QCOMPARE(counter(), QStringLiteral("2 / 3"));
        // Button2 moves forward as Right does.
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("Button2")), Qt::LeftButton);
        QTRY_VERIFY(!w.Loading());
        QCOMPARE(counter(), QStringLiteral("3 / 3"));
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("Button2")),
                          Qt::LeftButton); // next on the last
        QCOMPARE(w.sirasi(), 3);
        QVERIFY(!w.Loading());
        // Button1 moves back, from 3 to 2.
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("Button1")), Qt::LeftButton);
        QCOMPARE(w.sirasi(), 2);
        QTRY_VERIFY(!w.Loading());
        QVERIFY(w.isVisible());

        // The zoom bar enlarges the picture and does not close the window;
        // the next advertisement starts at the fitted size again.
        auto* picture = w.findChild<QWidget*>(QStringLiteral("cxImage1"));
        auto* zoom = picture->findChild<QWidget*>(QStringLiteral("zoom"));
        // Counts strongly red pixels of the grabbed picture; the margins on red and green let
        // JPEG's slightly shifted colours still count as red.
        const auto redArea = [&] {
            const QImage shot = picture->grab().toImage();
            int n = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    n += shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() < 80;
            return n;
        };
        const int fitted = redArea();
        QVERIFY(fitted > 0);
        // Four clicks near the bar's right end enlarge the picture, which must then cover more
        // than three times its fitted red area.
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(zoom->width() - 3, zoom->height() / 2));
        QVERIFY(w.isVisible());
        QVERIFY2(redArea() > 3 * fitted, qPrintable(QStringLiteral("%1 -> %2").arg(fitted).arg(redArea())));
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("Button2")), Qt::LeftButton);
        QTRY_VERIFY(!w.Loading());
        // The next advertisement, 3, is back at the fitted area; Button1 then returns to 2 before
        // the picture is clicked.
        QCOMPARE(redArea(), fitted);
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("Button1")), Qt::LeftButton);
        QTRY_VERIFY(!w.Loading());

        // A blank key: a click on the picture closes without acting.
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("cxImage1")), Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(messages.boxes.isEmpty());
    }

    // Enter, Escape and any other key close with Cancel; a picture with a
    // key closes with OK and the key leads where it says.
    void advertisementClosing_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("press"); // 0: click the picture
        QTest::addColumn<QString>("leadsTo");
        // Keys close with Cancel and reach no target, whatever the advertisement's key.
        QTest::newRow("Enter") << "#YENİ#" << int(Qt::Key_Return) << "";
        QTest::newRow("Escape") << "#YENİ#" << int(Qt::Key_Escape) << "";
        QTest::newRow("a letter") << "#YENİ#" << int(Qt::Key_A) << "";
        QTest::newRow("picture, new") << "#YENİ#" << 0 << "yeniler";
        QTest::newRow("picture, campaign") << "#KAMPANYA#" << 0 << "kampanyali";
        // A key other than the two marked ones is handed to stokAra as it stands.
        QTest::newRow("picture, stock text") << "FREN" << 0 << "ara:FREN";
        QTest::newRow("picture, blank") << "  " << 0 << "";
    }
    void advertisementClosing() {
        QFETCH(QString, key);
        QFETCH(int, press);
        QFETCH(QString, leadsTo);
        FaultServer fault;
        fault.on(QStringLiteral("/AcilisReklamAdet"), {FaultServer::Mode::Answer, ValueAnswer(2)});
        fault.on(QStringLiteral("/AcilisREklamVer"),
                 {FaultServer::Mode::Answer, ValueAnswer(Marshal(Ekran(HexPicture("JPEG", Qt::blue), key)))});
        auto bagc = Connection(fault.port());
        DialogScript dialogs;
        // The runner shows the dialog, waits up to 10 s for the picture, then presses the key or
        // clicks the picture; -1 stands for a load that never finished.
        dialogs.runner = [&](QDialog& d) {
            d.show();
            auto* w = static_cast<Tacilisreklam*>(&d);
            if (!QTest::qWaitFor([w] { return !w->Loading(); }, 10000))
                return -1;
            if (press)
                QTest::keyClick(w, Qt::Key(press));
            else
                QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("cxImage1")), Qt::LeftButton);
            return d.result();
        };
        QStringList done;
        DuyuruHedefleri hedef;
        hedef.kampanyali = [&] { done << QStringLiteral("kampanyali"); };
        hedef.yeniler = [&] { done << QStringLiteral("yeniler"); };
        hedef.stokAra = [&](const QString& t) { done << QStringLiteral("ara:") + t; };
        // A count of 2 opens the window; it must be the one named "acilisreklam", and done then
        // holds the expected target or nothing.
        AcilisReklamGoster(nullptr, 2, *bagc, TSonucBilgisi(), hedef);
        QCOMPARE(dialogs.names, QStringList{QStringLiteral("acilisreklam")});
        QCOMPARE(done, leadsTo.isEmpty() ? QStringList() : QStringList{leadsTo});
    }

    // A fetch still running when the window goes never touches it.
    void windowClosedDuringFetch() {
        RecordingMessages messages;
        FaultServer fault;
        // Hang never answers, and the ReadTimeout of 300 lets the fetch end on its own after the
        // window is gone.
        fault.on(QStringLiteral("/AcilisReklamAdet"), {FaultServer::Mode::Hang, {}});
        auto bagc = Connection(fault.port());
        bagc->SetParam(QStringLiteral("ReadTimeout"), QStringLiteral("300"));
        auto* w = new Tacilisreklam;
        w->Ac(*bagc, TSonucBilgisi());
        QVERIFY(w->Loading());
        delete w;
        // The fetch ends (its read times out); what it posts is dropped.
        QVERIFY(BackgroundPool().waitForDone(10000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(messages.boxes, QStringList{});
    }

    // The tab: rows replaced when the entries arrived; one load at a time;
    // a faulty picture keeps the rows before it; a failed connection keeps
    // the rows; a double-click acts on the focused row.
    void announcementTab() {
        RecordingMessages messages;
        ErrorRecorder errors;
        FaultServer fault;
        // The first screen is an 800 × 800 red PNG, the second has no picture, the third a 16 × 16
        // green PNG.
        fault.on(QStringLiteral("/AcilisEkranlarVer2"),
                 {FaultServer::Mode::Answer,
                  Screens({Ekran(HexPicture("PNG", Qt::red, 800), QStringLiteral("#KAMPANYA#"),
                                 QStringLiteral("K")),
                           Ekran(QString(), QStringLiteral("FREN"), QStringLiteral("Boş")),
                           Ekran(HexPicture("PNG", Qt::green), QStringLiteral("#YENİ#"))})});
        auto bagc = Connection(fault.port());
        BusyIndicator busy;
        QStringList done;
        DuyuruHedefleri hedef;
        hedef.kampanyali = [&] { done << QStringLiteral("kampanyali"); };
        hedef.yeniler = [&] { done << QStringLiteral("yeniler"); };
        hedef.stokAra = [&](const QString& t) { done << QStringLiteral("ara:") + t; };
        DuyurularTab tab(*bagc, &busy, hedef);
        // Checks that the model's signals and counts stay consistent while its rows are replaced.
        QAbstractItemModelTester tester(tab.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        tab.resize(700, 500);
        tab.show();
        tab.Goster();
        // While loading, the view is disabled and the busy indicator runs.
        QVERIFY(tab.Loading());
        QVERIFY(!tab.view()->isEnabled());
        QVERIFY(busy.animating());
        tab.Goster(); // a second show while loading starts nothing
        QTRY_VERIFY(!tab.Loading());
        QVERIFY(tab.view()->isEnabled());
        QVERIFY(!busy.animating());
        QCOMPARE(tab.model()->rowCount(), 3);
        const QImage big = tab.model()->index(0, 0).data(Qt::DecorationRole).value<QImage>();
        // The 800 × 800 picture is scaled down into its row of 405.
        QVERIFY(big.width() <= 605 && big.height() <= 405); // fitted into its row
        QVERIFY(tab.model()->index(1, 0).data(Qt::DecorationRole).isNull());
        QCOMPARE(tab.model()->index(1, 1).data().toString(), QStringLiteral("Boş"));
        QCOMPARE(tab.view()->rowHeight(0), 405);
        // Column 1 holds the title, read above, yet it is hidden along with column 2.
        QVERIFY(tab.view()->isColumnHidden(1) && tab.view()->isColumnHidden(2));
        QCOMPARE(tab.view()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(errors.errors.isEmpty());

        tab.DblClick(); // no focused row
        QVERIFY(done.isEmpty());
        for (int row : {0, 1, 2}) {
            // Rows 405 high do not all fit in 500, so each is scrolled into view; the click
            // focuses it and the double-click acts on it: #KAMPANYA#, FREN and #YENİ# in turn.
            tab.view()->scrollTo(tab.model()->index(row, 0));
            const QPoint at = tab.view()->visualRect(tab.model()->index(row, 0)).center();
            QTest::mouseClick(tab.view()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(tab.view()->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(done, (QStringList{QStringLiteral("kampanyali"), QStringLiteral("ara:FREN"),
                                    QStringLiteral("yeniler")}));

        // A picture that is not hexadecimal: the rows before it, and the error.
        fault.on(QStringLiteral("/AcilisEkranlarVer2"),
                 {FaultServer::Mode::Answer, Screens({Ekran(HexPicture("PNG", Qt::red), QStringLiteral("A1")),
                                                      Ekran(QStringLiteral("89Z0"), QStringLiteral("A2")),
                                                      Ekran(QString(), QStringLiteral("A3"))})});
        // "89Z0" is not hexadecimal, so only the row before it is loaded, A3 after it is not, and
        // the error goes to the recorder instead of a box.
        tab.Goster();
        QTRY_VERIFY(!tab.Loading());
        QCOMPARE(tab.model()->rowCount(), 1);
        QTRY_COMPARE(errors.errors.size(), 1);
        QVERIFY(messages.boxes.isEmpty());

        // No connection: the box, the rows as they were.
        bagc->SetParam(QStringLiteral("Port"), QString::number(ClosedPort()));
        // The same connection now points at a closed port: the load fails with the box and the
        // single row stays.
        tab.Goster();
        QTRY_VERIFY(!tab.Loading());
        QCOMPARE(tab.model()->rowCount(), 1);
        QCOMPARE(messages.boxes, QStringList{kFailed});
    }
};

QTEST_MAIN(TestPromotion)
#include "tst_promotion.moc"
