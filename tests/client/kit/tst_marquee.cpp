// The marquee: its HTML dialect rendered into pictures (colours, tags, links,
// pictures) and the scrolling of cached pictures.
#include "kit/Marquee.h"
#include "kit/MarqueeHtml.h"
#include <QTest>

using namespace nervalo;

namespace {
// One fixed family at a fixed pixel size, so the widths and heights compared between renders all
// come from the same font.
QFont Base() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(20);
    return f;
}

// Renders with black as the starting colour and no picture loader, so any IMG tag gets nothing
// from a loader here.
MarqueeRendering Render(const QString& html) {
    return RenderMarqueeHtml(html, Base(), Qt::black);
}

// How many pixels are close to `colour`.
int Count(const QImage& image, QColor colour) {
    // Counts only nearly opaque pixels (alpha above 200) within 40 of the colour on each channel,
    // so antialiased edges drop out; for example (230, 20, 10, 255) counts as red because its
    // differences are 25, 20 and 10.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && qAbs(c.red() - colour.red()) < 40 &&
                qAbs(c.green() - colour.green()) < 40 && qAbs(c.blue() - colour.blue()) < 40)
                ++n;
        }
    return n;
}

// The topmost row holding ink in the columns [from, to).
int TopInk(const QImage& image, int from, int to) {
    // Scans rows from the top and returns the first y where any column in the range has alpha
    // above 100; the right end is clipped to the image width, and -1 means no ink at all.
    for (int y = 0; y < image.height(); ++y)
        for (int x = from; x < qMin(to, image.width()); ++x)
            if (image.pixelColor(x, y).alpha() > 100)
                return y;
    return -1;
}
} // namespace

class TestMarquee final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a text, whether MarqueeColor should accept it and, if so, the colour; "#f80"
    // doubles each digit to FF, 88, 00, while the names take no prefix and ignore case.
    void colours_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("six digits") << "#FF8000" << true << QColor(0xFF, 0x80, 0x00);
        QTest::newRow("lower case") << "#00ff7f" << true << QColor(0x00, 0xFF, 0x7F);
        QTest::newRow("three digits doubled") << "#f80" << true << QColor(0xFF, 0x88, 0x00);
        QTest::newRow("name") << "Red" << true << QColor(0xFF, 0, 0);
        QTest::newRow("name any case") << "navy" << true << QColor(0, 0, 0x80);
        QTest::newRow("two-word name") << "MoneyGreen" << true << QColor(0xC0, 0xDC, 0xC0);
        QTest::newRow("prefixed name") << "clRed" << false << QColor();
        QTest::newRow("five digits") << "#12345" << false << QColor();
        QTest::newRow("not hex") << "#GG0000" << false << QColor();
        QTest::newRow("unknown name") << "Banana" << false << QColor();
        QTest::newRow("empty") << "" << false << QColor();
    }
    void colours() {
        QFETCH(QString, value);
        QFETCH(bool, valid);
        QFETCH(QColor, colour);
        const auto c = MarqueeColor(value);
        QCOMPARE(c.has_value(), valid);
        // Only accepted texts are compared, so the empty QColor in the rejected rows is never
        // checked.
        if (valid)
            QCOMPARE(*c, colour);
    }

    // Each tag changes the picture the way it says; a colour that is not one
    // leaves the colour in force.
    void tags_data() {
        // A check is "kind:text": the text after the colon is rendered without tags as the
        // reference picture, and kinds without a colon use no reference.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("check");
        QTest::newRow("bold is wider") << "<B>WWWW</B>"
                                       << "wider:WWWW";
        QTest::newRow("strong is wider") << "<strong>WWWW</strong>"
                                         << "wider:WWWW";
        QTest::newRow("big is taller") << "<BIG>Ag</BIG>"
                                       << "taller:Ag";
        QTest::newRow("relative size") << "<FONT SIZE=\"+6\">Ag</FONT>"
                                       << "taller:Ag";
        QTest::newRow("relative smaller") << "<FONT SIZE=-6>Ag</FONT>"
                                          << "shorter:Ag";
        QTest::newRow("absolute size") << "<FONT SIZE=30>Ag</FONT>"
                                       << "taller:Ag";
        QTest::newRow("small is shorter") << "<SMALL>Ag</SMALL>"
                                          << "shorter:Ag";
        QTest::newRow("colour") << "<FONT COLOR=\"#FF0000\">XXXX</FONT>"
                                << "red";
        QTest::newRow("colour by name") << "<font color=Red>XXXX</font>"
                                        << "red";
        // "#F0" has two digits, so it is no colour and the text stays black.
        QTest::newRow("bad colour keeps black") << "<FONT COLOR=\"#F0\">XXXX</FONT>"
                                                << "black";
        // One red X against eight black ones: the red must end at the closing tag, or red would
        // outnumber black.
        QTest::newRow("closed colour") << "<FONT COLOR=Red>X</FONT>XXXXXXXX"
                                       << "black";
        QTest::newRow("background") << "<FONT BGCOLOR=\"#00F\">..</FONT>"
                                    << "blue";
        QTest::newRow("superscript raised") << "x<SUP>2</SUP>"
                                            << "raised";
        QTest::newRow("subscript taller") << "x<SUB>2</SUB>"
                                          << "taller:x2";
    }
    void tags() {
        QFETCH(QString, html);
        QFETCH(QString, check);
        const QImage picture = Render(html).picture;
        QVERIFY(!picture.isNull());
        const QString kind = check.section(':', 0, 0);
        // For kinds with no colon this renders an empty string, and only the size kinds read the
        // result.
        const QImage plain = Render(check.section(':', 1)).picture;
        if (kind == QLatin1String("wider"))
            QVERIFY2(picture.width() > plain.width(), qPrintable(QString::number(picture.width())));
        else if (kind == QLatin1String("taller"))
            QVERIFY(picture.height() > plain.height());
        else if (kind == QLatin1String("shorter"))
            QVERIFY(picture.height() < plain.height());
        else if (kind == QLatin1String("red"))
            QVERIFY(Count(picture, Qt::red) > 20);
        else if (kind == QLatin1String("black")) {
            QVERIFY(Count(picture, Qt::black) > 20);
            // Black must not be outnumbered by red, which catches a bad colour that was still
            // applied as red.
            QCOMPARE(Count(picture, Qt::red) > Count(picture, Qt::black), false);
        } else if (kind == QLatin1String("blue"))
            QVERIFY(Count(picture, Qt::blue) > picture.width() * picture.height() / 2);
        else if (kind == QLatin1String("raised")) {
            // The raised digit's ink starts above the plain digit's.
            const QImage same = Render(QStringLiteral("x2")).picture;
            // Columns right of a lone "x" hold only the digit in both pictures, so TopInk measures
            // the digit alone.
            const int xWidth = Render(QStringLiteral("x")).picture.width();
            const int raisedTop = TopInk(picture, xWidth, picture.width());
            const int plainTop = TopInk(same, xWidth, same.width());
            // The superscript makes the picture taller, which pushes everything down by this much;
            // the plain top is shifted by it before the two are compared.
            const int baselineShift = picture.height() - same.height();
            QVERIFY2(raisedTop < plainTop + baselineShift,
                     qPrintable(QStringLiteral("%1 %2 %3").arg(raisedTop).arg(plainTop).arg(baselineShift)));
            QVERIFY(picture.height() > same.height());
        }
    }

    // The loader returns an 8x8 green image for "logo" and red for anything else, so green proves
    // the SRC reached it; the image is drawn at WIDTH 30 by HEIGHT 10.
    void linksAndPictures() {
        const MarqueeRendering r = RenderMarqueeHtml(
            QStringLiteral(
                "Bkz. <A HREF=\"kampanya\">kampanya</A> <IMG SRC=\"logo\" WIDTH=30 HEIGHT=10 HSPACE=5>"),
            Base(), Qt::black, [](const QString& src) {
                QImage i(8, 8, QImage::Format_ARGB32_Premultiplied);
                i.fill(src == QLatin1String("logo") ? Qt::green : Qt::red);
                return i;
            });
        QCOMPARE(r.links.size(), 1);
        QCOMPARE(r.links[0].href, QStringLiteral("kampanya"));
        // The picture takes its WIDTH and both HSPACEs at the end of the line.
        QVERIFY(Count(r.picture, Qt::green) >= 30 * 10 - 5);
        // Three pixels from the right edge lies inside the trailing HSPACE of 5, which must stay
        // transparent.
        QCOMPARE(r.picture.pixelColor(r.picture.width() - 3, r.picture.height() - 5).alpha(), 0);
        QVERIFY(Count(r.picture, Qt::blue) > 10); // the link's colour
        // No text gives a null picture rather than an empty one.
        QVERIFY(Render(QString()).picture.isNull());
        // Entities and collapsed blanks.
        QCOMPARE(Render(QStringLiteral("a&amp;b")).picture.width(),
                 Render(QStringLiteral("a&b")).picture.width());
        // Runs of blanks collapse to one, so the widths match.
        QCOMPARE(Render(QStringLiteral("a    b")).picture.width(),
                 Render(QStringLiteral("a b")).picture.width());
    }

    // A step moves the cached picture by `step`; after the last item has
    // left, the row comes back at the right edge. Owner-drawn items are
    // painted once, not on every step.
    void scrolling() {
        Marquee m;
        m.resize(400, 40);
        int draws = 0;
        m.SetDrawItem([&](int, QImage& bitmap) {
            ++draws;
            bitmap = QImage(50, 20, QImage::Format_ARGB32_Premultiplied);
            bitmap.fill(Qt::green);
        });
        m.AddItem(QString(), Marquee::ItemStyle::OwnerDraw);
        m.AddItem(QString(), Marquee::ItemStyle::OwnerDraw);
        m.SetSpacing(5);
        m.SetStep(3);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        // Showing the widget may draw the items, so only draws made after this point are counted.
        draws = 0;
        m.StepOnce();
        const int start = m.Position();
        // The first step starts at the widget's width, 400, and moves by the step of 3.
        QCOMPARE(start, 400 - 3);
        for (int i = 0; i < 110; ++i)
            m.StepOnce();
        // 110 steps of 3 pixels each move the row by 330.
        QCOMPARE(m.Position(), start - 330);
        QImage shot = m.grab().toImage();
        // The row is item (0..50), spacing (50..55), item (55..105), all counted from the
        // position, so +10 and +60 fall on items and +52 falls in the gap.
        QCOMPARE(shot.pixelColor(m.Position() + 10, 20), QColor(Qt::green));
        QVERIFY(shot.pixelColor(m.Position() + 52, 20) != QColor(Qt::green)); // the spacing
        QCOMPARE(shot.pixelColor(m.Position() + 60, 20), QColor(Qt::green));
        // 105 pixels long: gone after the position passes -105, then back at the right.
        while (m.Position() > -102)
            m.StepOnce();
        // The position starts at 397 - 330 = 67 and falls by 3 until it is at most -102: after
        // -101 the next value is -104.
        QCOMPARE(m.Position(), -104);
        m.StepOnce();
        // The next value, -107, is past -105, so the whole row has left and it restarts at the
        // width.
        QCOMPARE(m.Position(), 400);
        QCOMPARE(draws, 0);
        m.RefreshItems();
        // RefreshItems repaints each of the two owner-drawn items once, while stepping drew none.
        QCOMPARE(draws, 2);
    }

    void activeSwitch() {
        Marquee m;
        m.resize(300, 40);
        m.AddItem(QStringLiteral("<B>Duyuru</B>"));
        m.SetInterval(5);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        const int before = m.Position();
        QTest::qWait(60);
        // A new marquee does not move until SetActive(true).
        QCOMPARE(m.Position(), before); // inactive
        m.SetActive(true);
        // QTRY_VERIFY polls until the position drops below 297, that is, once the timer has
        // started moving it.
        QTRY_VERIFY(m.Position() < 300 - 3);
        m.SetActive(false);
        const int stopped = m.Position();
        QTest::qWait(60);
        // After SetActive(false) no further step happens.
        QCOMPARE(m.Position(), stopped);
        m.ClearItems();
        QCOMPARE(m.ItemCount(), 0);
    }

    // Marquees at one pace share one timer: the program wakes once per
    // step for all of them (one repaint of their window), whatever joins,
    // leaves or dies meanwhile.
    void marqueesAtOnePaceShareOneTimer() {
        QWidget window;
        window.resize(400, 120);
        auto make = [&](int y) {
            auto* m = new Marquee(&window);
            m->setGeometry(0, y, 400, 40);
            m->AddItem(QStringLiteral("Kampanya"));
            m->SetInterval(5);
            return m;
        };
        Marquee* a = make(0);
        Marquee* b = make(40);
        auto* gone = make(80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        a->SetActive(true);
        b->SetActive(true);
        gone->SetActive(true);
        QTRY_VERIFY(a->Position() < 400 - 5);
        // Deleted while its timer runs; the two that remain must keep stepping together.
        delete gone; // leaves the clock while it runs

        // Counts every Timer event sent anywhere in the application and returns false, so each
        // event still reaches its target.
        struct CountTimers final : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                count += e->type() == QEvent::Timer;
                return false;
            }
        } timers;
        qApp->installEventFilter(&timers);
        const int from = a->Position();
        const int fromB = b->Position();
        QTest::qWait(200);
        qApp->removeEventFilter(&timers);
        const int steps = from - a->Position();
        QVERIFY2(steps > 10, qPrintable(QString::number(steps)));
        // b moving by the same amount as a shows that both advance on the same ticks.
        QCOMPARE(fromB - b->Position(), steps);
        // The count may exceed the steps by a quarter to allow for other timers; for 40 steps, up
        // to 50 timer events pass.
        QVERIFY2(timers.count <= steps + steps / 4,
                 qPrintable(QStringLiteral("%1 timer events for %2 steps").arg(timers.count).arg(steps)));

        // A marquee switched to another pace leaves the shared tick.
        b->SetInterval(1000);
        // Taken after the switch to 1000 ms, so b's movement from here shows whether it still
        // follows the fast tick.
        const int slow = b->Position();
        const int fast = a->Position();
        QTRY_VERIFY(a->Position() < fast - 10);
        // While a moves more than 10 pixels, b may move by at most one pixel, at its own slow
        // pace.
        QVERIFY(b->Position() >= slow - 1);
    }
};

QTEST_MAIN(TestMarquee)
#include "tst_marquee.moc"
