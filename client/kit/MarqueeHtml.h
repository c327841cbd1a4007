#pragma once
// The small HTML dialect of marquee items, rendered once into a picture.
//
// Tags: FONT (FACE, SIZE, COLOR, BGCOLOR), B/STRONG, I, U, S/STRIKE,
// SUP/SUB (70 % size, raised/lowered), SMALL (75 %), BIG (125 %), A (HREF),
// IMG (SRC, WIDTH, HEIGHT, HSPACE, VSPACE); DIR="LTR"/"RTL" on any tag.
// Tag and attribute names are case-insensitive; an unknown tag is ignored,
// a closing tag ends the last open tag of its name (and the ones opened
// inside it). White space collapses to one blank; the entities &amp; &lt;
// &gt; &quot; &nbsp; and &#N; are understood.
//
// SIZE: a number is the size in points; with a leading "+" or "-" it is
// added to the size in force. Colours: "#rrggbb", "#rgb" (each digit
// doubled) or a standard colour name (Red, Navy, MoneyGreen, …); anything
// else leaves the colour in force.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

namespace nervalo {

// A colour value as written in the dialect; nullopt when it is not one.
std::optional<QColor> MarqueeColor(const QString& value);

// Pictures named by IMG SRC; an empty result draws nothing (the WIDTH and
// HEIGHT given still take room).
using MarqueeImageSource = std::function<QImage(const QString& src)>;

struct MarqueeLink {
    QRectF area; // in the picture's coordinates (device-independent pixels)
    QString href;
};

struct MarqueeRendering {
    QImage picture; // transparent where nothing is drawn; devicePixelRatio set
    QList<MarqueeLink> links;
};

// Renders `html` in one line with `base` and `color` as the defaults, at
// `devicePixelRatio`. The picture is exactly as wide as the text and as tall
// as its tallest part; an empty text gives a null picture.
MarqueeRendering RenderMarqueeHtml(const QString& html, const QFont& base, const QColor& color,
                                   const MarqueeImageSource& images = {}, qreal devicePixelRatio = 1.0);

} // namespace nervalo
