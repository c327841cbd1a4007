/*
 * Draws tab bars in the Zircon look: a proxy over Fusion that paints each tab's shape and label
 * itself and leaves every other control to Fusion. Labels are placed by LayoutTabLabel, which
 * gives the icon, title and counter their rectangles; the counter is drawn in red.
 * sizeFromContents lets a tab bar fix its tab size through a property. ApplyZircon installs the
 * style and the style sheet together, or neither when the sheet cannot be read.
 */
#include "ZirconStyle.h"
#include "TabCaption.h"
#include "common/ErrorBox.h"
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionTab>

namespace nervalo {

namespace {
const QColor kTabNormal(0xdc, 0xe3, 0xec);
const QColor kTabHot(0xe9, 0xef, 0xf6);
const QColor kTabSelected(0xff, 0xff, 0xff);
const QColor kTabBorder(0xa9, 0xb6, 0xc6);
const QColor kTabText(0x22, 0x31, 0x42);
const QColor kCounter(0xd0, 0x10, 0x10);

// The fill prefers selected over hovered over normal; the half-pixel inset keeps the antialiased
// one-pixel border inside the tab's rectangle.
void DrawTabShape(const QStyleOptionTab& tab, QPainter* p) {
    const bool selected = tab.state.testFlag(QStyle::State_Selected);
    const bool hot = tab.state.testFlag(QStyle::State_MouseOver);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(kTabBorder);
    p->setBrush(selected ? kTabSelected : hot ? kTabHot : kTabNormal);
    p->drawRoundedRect(QRectF(tab.rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p->restore();
}

void DrawTabLabel(const QStyleOptionTab& tab, QPainter* p, const QWidget* widget) {
    // A null icon gets an empty size, so the layout reserves no room for it.
    const QSize iconSize = tab.icon.isNull() ? QSize() : tab.iconSize;
    const TabLabelLayout l = LayoutTabLabel(tab.rect, tab.text, iconSize, tab.shape);
    p->save();
    if (!l.icon.isEmpty()) {
        const QIcon::Mode mode = tab.state.testFlag(QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
        tab.icon.paint(p, l.icon, Qt::AlignCenter, mode);
    }
    if (widget)
        p->setFont(widget->font());
    p->setPen(kTabText);
    // Rotated tabs, as on vertical tab bars, draw only the title, turned about the tab's centre;
    // the counter is drawn on unrotated tabs only.
    if (l.rotation != 0) {
        const QPointF centre = QRectF(tab.rect).center();
        p->translate(centre);
        p->rotate(-l.rotation);
        // The text box is centred on the origin with its sides swapped; for example a 30x120 tab
        // gives a box at (-60,-15) of size 120x30.
        const QRectF turned(-tab.rect.height() / 2.0, -tab.rect.width() / 2.0, tab.rect.height(),
                            tab.rect.width());
        p->drawText(turned, Qt::AlignCenter, l.title);
    } else {
        p->drawText(l.text, Qt::AlignCenter | Qt::TextWordWrap, l.title);
        if (!l.counterText.isEmpty()) {
            p->setPen(kCounter);
            p->drawText(l.counter, Qt::AlignRight | Qt::AlignTop, l.counterText);
        }
    }
    p->restore();
}
} // namespace

ZirconStyle::ZirconStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("Zircon"));
}

void ZirconStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    // Only tab options with the shape or label element get the custom painting; everything else
    // goes to Fusion.
    if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
        if (element == CE_TabBarTabShape)
            return DrawTabShape(*tab, painter);
        if (element == CE_TabBarTabLabel)
            return DrawTabLabel(*tab, painter, widget);
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize ZirconStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const {
    if (type == CT_TabBarTab && widget) {
        // A valid nervaloTabSize on the tab bar overrides Fusion's size; an unset property
        // converts to an invalid QSize and falls through.
        const QSize fixed = widget->property("nervaloTabSize").toSize();
        if (fixed.isValid())
            return fixed;
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

bool ApplyZircon(QApplication& app, const QString& styleSheet) {
    QFile f(styleSheet);
    if (!f.open(QIODevice::ReadOnly)) {
        ShowDefaultError(QStringLiteral("\"Zircon\" görünümü uygulanamadı: %1").arg(f.errorString()));
        return false;
    }
    // The style is installed only after the sheet opened, and the QApplication takes ownership of
    // the new style; the sheet is read as UTF-8.
    QApplication::setStyle(new ZirconStyle);
    app.setStyleSheet(QString::fromUtf8(f.readAll()));
    return true;
}

} // namespace nervalo
