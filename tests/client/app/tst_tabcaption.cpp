// Tab captions with counters: the parser, the layout decisions, and what the
// style really paints.
#include "app/TabCaption.h"
#include "app/ZirconStyle.h"
#include "client/common/SeamFixtures.h"
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// Pixels that are clearly red (the counter), in `area` of `image`.
int RedPixels(const QImage& image, const QRect& area) {
    // The loops run from top to bottom and from left to right inclusively, so QRect(x, y, 4, 4)
    // visits exactly 16 pixels. A pixel counts as red only if its red channel is above 150 and its
    // green and blue channels are both below 90.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                ++n;
        }
    return n;
}
} // namespace

class TestTabCaption final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // This runs once before every test, and paintsTheCounter relies on the style having been
    // applied successfully here.
    void initTestCase() {
        Q_INIT_RESOURCE(nervalo);
        QVERIFY(ApplyZircon(*qApp));
    }

    // The count is the text before the first '=', and the title is everything after it. A count
    // that is missing, empty or not a number gives 0, a negative count is kept, and the title is
    // cut to 100 characters, so 120 'a's come back as 100.
    void parse_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("sayi");
        QTest::addColumn<QString>("baslik");
        QTest::newRow("count 12") << "12=Sepet" << 12 << "Sepet";
        QTest::newRow("count 0") << "0=Sepet" << 0 << "Sepet";
        QTest::newRow("no equals sign") << "Stok Listesi" << 0 << "Stok Listesi";
        QTest::newRow("only the first equals sign splits") << "3=a=b" << 3 << "a=b";
        QTest::newRow("not a number") << "x=Yeni Stoklar" << 0 << "Yeni Stoklar";
        QTest::newRow("empty count") << "=Duyurular" << 0 << "Duyurular";
        QTest::newRow("negative") << "-4=Sepet" << -4 << "Sepet";
        QTest::newRow("title cut at 100") << "1=" + QString(120, 'a') << 1 << QString(100, 'a');
    }
    void parse() {
        QFETCH(QString, caption);
        QFETCH(int, sayi);
        QFETCH(QString, baslik);
        // SekmeBasligiCoz is checked here only through its sayi and baslik fields.
        const TSonuc r = SekmeBasligiCoz(caption);
        QCOMPARE(r.sayi, sayi);
        QCOMPARE(r.baslik, baslik);
    }

    // Every row uses a tab at x 10, y 20, 120 wide and 45 high, so its right edge is 129 and its
    // bottom edge is 64. In horizontal shapes the text spans y 25 to 59 and ends at 129: without
    // an icon it is 120 wide, and with an icon it starts at 37, giving 93. The counter is the tab
    // inset by 2 on every side (x 12 to 127, height 41), or it starts at 39 after an icon, giving
    // a width of 89.
    void layout_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QRect>("text");
        QTest::addColumn<QRect>("counter");
        QTest::addColumn<QString>("counterText");
        QTest::addColumn<int>("rotation");
        const QRect tab(10, 20, 120, 45);
        // With an icon of 24 × 24: icon at x 13, the text starts right of it at 37.
        QTest::newRow("top, counter") << "12=Sepet" << int(QTabBar::RoundedNorth) << true
                                      << QRect(37, 25, 93, 35) << QRect(39, 22, 89, 41) << "(12)" << 0;
        // A zero count yields a null counter rectangle and empty counter text, while the text
        // rectangle stays the same as in the row with a count.
        QTest::newRow("top, zero") << "0=Sepet" << int(QTabBar::RoundedNorth) << true << QRect(37, 25, 93, 35)
                                   << QRect() << "" << 0;
        QTest::newRow("bottom, no icon") << "5=Sepet" << int(QTabBar::RoundedSouth) << false
                                         << QRect(10, 25, 120, 35) << QRect(12, 22, 116, 41) << "(5)" << 0;
        // West and East shapes keep the whole tab as the text area, show no counter even for a
        // count of 7, and differ only in a rotation of 90 versus -90.
        QTest::newRow("left: turned, no counter")
            << "7=Sepet" << int(QTabBar::RoundedWest) << false << tab << QRect() << "" << 90;
        QTest::newRow("right: turned the other way")
            << "7=Sepet" << int(QTabBar::RoundedEast) << false << tab << QRect() << "" << -90;
    }
    void layout() {
        QFETCH(QString, caption);
        QFETCH(int, shape);
        QFETCH(bool, icon);
        QFETCH(QRect, text);
        QFETCH(QRect, counter);
        QFETCH(QString, counterText);
        QFETCH(int, rotation);
        // This must equal the tab in layout_data, because the expected rectangles there are
        // absolute coordinates worked out from it.
        const QRect tab(10, 20, 120, 45);
        const TabLabelLayout l =
            LayoutTabLabel(tab, caption, icon ? QSize(24, 24) : QSize(), QTabBar::Shape(shape));
        // Every row's caption carries the title Sepet, so this check is shared by all rows.
        QCOMPARE(l.title, QStringLiteral("Sepet"));
        QCOMPARE(l.text, text);
        QCOMPARE(l.counter, counter);
        QCOMPARE(l.counterText, counterText);
        QCOMPARE(l.rotation, rotation);
        // The icon sits 3 pixels right of the tab's left edge, and its y is centred: 20 + (45 -
        // 24) / 2 = 30 with integer division.
        if (icon)
            QCOMPARE(l.icon, QRect(13, 30, 24, 24));
    }

    // Painted for real: a red counter only for a count above 0, at the top
    // right of the tab, and never for a caption without "=".
    void paintsTheCounter_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("red");
        QTest::newRow("12=Sepet") << "12=Sepet" << true;
        QTest::newRow("0=Sepet") << "0=Sepet" << false;
        QTest::newRow("Sepet") << "Sepet" << false;
    }
    void paintsTheCounter() {
        QFETCH(QString, caption);
        QFETCH(bool, red);
        QTabWidget tabs;
        // The property fixes each tab at 120 by 45, and the tabRect check below confirms this
        // before any pixels are read. The caption under test is the second tab, at index 1.
        tabs.tabBar()->setProperty("nervaloTabSize", QSize(120, 45));
        tabs.addTab(new QWidget, QStringLiteral("Stok Listesi"));
        tabs.addTab(new QWidget, caption);
        tabs.resize(400, 200);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QTabBar* bar = tabs.tabBar();
        QCOMPARE(bar->tabRect(1).size(), QSize(120, 45));
        // The image is filled white first, and white can never pass the red test, so only what
        // render() paints can be counted.
        QImage image(bar->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        bar->render(&image);
        const QRect r = bar->tabRect(1);
        // For a 120 by 45 tab each quadrant is 60 by 22 pixels. More than 5 red pixels in the
        // top-right quadrant counts as a painted counter, and the bottom-left quadrant must
        // contain no red pixels at all.
        const QRect topRight(r.center().x(), r.top(), r.width() / 2, r.height() / 2);
        const QRect bottomLeft(r.left(), r.center().y(), r.width() / 2, r.height() / 2);
        QCOMPARE(RedPixels(image, topRight) > 5, red);
        QCOMPARE(RedPixels(image, bottomLeft), 0);
    }

    void missingStyleSheetLeavesThePlainStyle() {
        // The recorder collects the errors raised while it lives, and a missing style sheet must
        // produce exactly one error that mentions Zircon.
        ErrorRecorder errors;
        QVERIFY(!ApplyZircon(*qApp, QStringLiteral(":/no/such.qss")));
        QCOMPARE(errors.errors.size(), 1);
        QVERIFY(errors.errors.first().contains(QStringLiteral("Zircon")));
    }
};

QTEST_MAIN(TestTabCaption)
#include "tst_tabcaption.moc"
