// The catalogue's pictures load from the resources and are told apart.
#include "catalogue/StockIcons.h"
#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>

using namespace nervalo;

namespace {
// Each icon is rendered at 24 by 24 and converted to ARGB32, so qAlpha checks and raw byte
// comparisons always see the same pixel format.
QImage Render(const QIcon& icon) {
    return icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
}
// This returns true at the first pixel with any non-zero alpha. A fully transparent image is
// scanned to the end and gives false.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}
} // namespace

class TestStockIcons final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyStateHasItsOwnPicture() {
        QSet<QByteArray> seen;
        // States 0 to 5 must each draw something and yield different raw bytes, so six distinct
        // entries in seen mean no two states share a picture. States 6 and -1, just outside the
        // range, give null icons.
        for (int state = 0; state <= 5; ++state) {
            const QImage image = Render(StockStateIcon(state));
            QVERIFY2(HasInk(image), qPrintable(StockStateText(state)));
            seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
        QCOMPARE(seen.size(), 6);
        QVERIFY(StockStateIcon(6).isNull());
        QVERIFY(StockStateIcon(-1).isNull());
        QCOMPARE(StockStateText(5), QStringLiteral("Tedarik Sürecinde"));
    }

    void markersDrawAndTheEmptyOneDoesNot() {
        for (const QIcon& icon :
             {PictureIcon(), NewIcon(), CampaignIcon(), SearchIcon(), ClearIcon(), SearchBoxIcon()})
            QVERIFY(HasInk(Render(icon)));
        QVERIFY(!HasInk(Render(EmptyIcon())));
    }

    void legendListsEveryStateOnce() {
        const auto entries = LegendEntries();
        QCOMPARE(entries.size(), 6);
        QCOMPARE(entries.first().caption, QStringLiteral(" Stok mevcut  "));
        QCOMPARE(entries.last().caption, QStringLiteral(" Yok  "));
        // Six entries that map to six distinct states show that each state appears exactly once in
        // the legend.
        QSet<int> states;
        for (const auto& e : entries)
            states.insert(static_cast<int>(e.state));
        QCOMPARE(states.size(), 6);
    }
};

QTEST_MAIN(TestStockIcons)
#include "test_stock_icons.moc"
