/*
 * Turns one line of the marquee dialect into a picture in two passes. Parse walks the text with a
 * stack of open container tags and the style each sets, cutting it into segments of one style or
 * one image; DecodeEntities, ParseTag, Open and ApplySize serve it. RenderMarqueeHtml then
 * measures every segment and puts them all on one shared baseline. It paints them left to right
 * into a transparent image at the given pixel ratio and records the box of each linked segment.
 * MarqueeColor parses colour attributes for Open and is also exported.
 */
#include "MarqueeHtml.h"
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <cmath>
#include <vector>

namespace nervalo {

namespace {

// The standard colour names (without their "cl" prefix), lower-cased.
const QHash<QString, QRgb>& ColourNames() {
    static const QHash<QString, QRgb> names = {
        {QStringLiteral("black"), 0x000000},      {QStringLiteral("maroon"), 0x800000},
        {QStringLiteral("green"), 0x008000},      {QStringLiteral("olive"), 0x808000},
        {QStringLiteral("navy"), 0x000080},       {QStringLiteral("purple"), 0x800080},
        {QStringLiteral("teal"), 0x008080},       {QStringLiteral("gray"), 0x808080},
        {QStringLiteral("silver"), 0xC0C0C0},     {QStringLiteral("red"), 0xFF0000},
        {QStringLiteral("lime"), 0x00FF00},       {QStringLiteral("yellow"), 0xFFFF00},
        {QStringLiteral("blue"), 0x0000FF},       {QStringLiteral("fuchsia"), 0xFF00FF},
        {QStringLiteral("aqua"), 0x00FFFF},       {QStringLiteral("white"), 0xFFFFFF},
        {QStringLiteral("moneygreen"), 0xC0DCC0}, {QStringLiteral("skyblue"), 0xA6CAF0},
        {QStringLiteral("cream"), 0xFFFBF0},      {QStringLiteral("medgray"), 0xA0A0A4},
        {QStringLiteral("ltgray"), 0xC0C0C0},     {QStringLiteral("dkgray"), 0x808080},
    };
    return names;
}

// Answers -1 for any character that is not a hexadecimal digit, which MarqueeColor treats as not a
// colour.
int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

struct Style {
    QFont font;
    qreal pixels = 12;
    QColor color;
    QColor background; // invalid: none
    int shift = 0;     // +1 raised (SUP), -1 lowered (SUB)
    QString href;
    int direction = 0; // 0 natural, 1 left to right, 2 right to left
};

struct Segment {
    Style style;
    QString text;
    bool image = false;
    QImage picture;
    QSizeF imageSize;
    qreal hspace = 0, vspace = 0;
    // Laid out:
    qreal width = 0, ascent = 0, descent = 0, raise = 0;
};

struct Tag {
    QString name; // upper-cased
    bool closing = false;
    QHash<QString, QString> attributes; // names upper-cased
};

QString DecodeEntities(const QString& text) {
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An entity must end with ';' at most ten characters after '&', so its name has at most
        // nine characters; otherwise the '&' is kept as text.
        const qsizetype end = text[i] == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i) : -1;
        if (end < 0 || end - i > 10) {
            out += text[i];
            continue;
        }
        const QString name = text.mid(i + 1, end - i - 1).toLower();
        QString value;
        if (name == QLatin1String("amp"))
            value = QStringLiteral("&");
        else if (name == QLatin1String("lt"))
            value = QStringLiteral("<");
        else if (name == QLatin1String("gt"))
            value = QStringLiteral(">");
        else if (name == QLatin1String("quot"))
            value = QStringLiteral("\"");
        else if (name == QLatin1String("nbsp"))
            value = QString(QChar(0xA0));
        else if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // Numeric forms are decimal after '#' or hexadecimal after "#x" (the name is
            // lower-cased, so "#X" works too); zero, values past 0x10FFFF or bad digits leave the
            // entity as text.
            const uint code = name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16)
                                                                   : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t c = code;
                value = QString::fromUcs4(&c, 1);
            }
        }
        // An unknown name copies only the '&' and goes on with the next character, so the rest of
        // the entity stays as text.
        if (value.isEmpty()) {
            out += text[i];
            continue;
        }
        out += value;
        i = end;
    }
    return out;
}

// Parses the tag starting at `text[i]` ('<'); answers where it ends (the
// index after '>'), or -1 when it is not a tag.
qsizetype ParseTag(const QString& text, qsizetype i, Tag& tag) {
    qsizetype p = i + 1;
    const qsizetype n = text.size();
    // A '/' right after '<' marks a closing tag; the name must follow at once, so "< b>" or "<>"
    // is not a tag.
    if (p < n && text[p] == QLatin1Char('/')) {
        tag.closing = true;
        ++p;
    }
    const qsizetype nameStart = p;
    while (p < n && text[p].isLetterOrNumber())
        ++p;
    if (p == nameStart)
        return -1;
    tag.name = text.mid(nameStart, p - nameStart).toUpper();
    while (p < n) {
        while (p < n && text[p].isSpace())
            ++p;
        // Reaching the end without '>' makes the whole thing text, as does an unclosed quote
        // below.
        if (p >= n)
            return -1;
        if (text[p] == QLatin1Char('>'))
            return p + 1;
        // A stray '/', as in "<br/>", is skipped.
        if (text[p] == QLatin1Char('/')) {
            ++p;
            continue;
        }
        const qsizetype attrStart = p;
        while (p < n && !text[p].isSpace() && text[p] != QLatin1Char('=') && text[p] != QLatin1Char('>'))
            ++p;
        const QString attr = text.mid(attrStart, p - attrStart).toUpper();
        while (p < n && text[p].isSpace())
            ++p;
        QString value;
        if (p < n && text[p] == QLatin1Char('=')) {
            ++p;
            while (p < n && text[p].isSpace())
                ++p;
            if (p < n && (text[p] == QLatin1Char('"') || text[p] == QLatin1Char('\''))) {
                const QChar quote = text[p];
                const qsizetype close = text.indexOf(quote, p + 1);
                if (close < 0)
                    return -1;
                value = text.mid(p + 1, close - p - 1);
                p = close + 1;
            } else {
                // An unquoted value runs to the next blank or '>'.
                const qsizetype valueStart = p;
                while (p < n && !text[p].isSpace() && text[p] != QLatin1Char('>'))
                    ++p;
                value = text.mid(valueStart, p - valueStart);
            }
        }
        // An attribute without '=' is stored with an empty value; a repeated name keeps the last
        // value.
        if (!attr.isEmpty())
            tag.attributes.insert(attr, DecodeEntities(value));
    }
    return -1;
}

// Pixels per point at 96 dpi: 10 points are about 13.3 pixels.
constexpr qreal kPixelsPerPoint = 96.0 / 72.0;

void ApplySize(Style& s, const QString& value) {
    const QString v = value.trimmed();
    bool ok = false;
    if (v.startsWith(QLatin1Char('+')) || v.startsWith(QLatin1Char('-'))) {
        const double delta = v.mid(1).toDouble(&ok);
        if (ok)
            s.pixels = qMax(1.0, s.pixels + (v[0] == QLatin1Char('-') ? -delta : delta) * kPixelsPerPoint);
        return;
    }
    const double points = v.toDouble(&ok);
    // An absolute size of zero, a negative one or a non-number leaves the size in force.
    if (ok && points > 0)
        s.pixels = points * kPixelsPerPoint;
}

int Number(const QHash<QString, QString>& a, const char* name, int fallback) {
    bool ok = false;
    const int v = a.value(QLatin1String(name)).trimmed().toInt(&ok);
    // A negative or non-numeric attribute falls back, so a missing WIDTH or HEIGHT takes the
    // picture's own size.
    return ok && v >= 0 ? v : fallback;
}

// Applies an opening tag to the style in force.
void Open(const Tag& tag, Style& s) {
    const QString& n = tag.name;
    const auto& a = tag.attributes;
    if (n == QLatin1String("B") || n == QLatin1String("STRONG"))
        s.font.setBold(true);
    else if (n == QLatin1String("I"))
        s.font.setItalic(true);
    else if (n == QLatin1String("U"))
        s.font.setUnderline(true);
    else if (n == QLatin1String("S") || n == QLatin1String("STRIKE"))
        s.font.setStrikeOut(true);
    else if (n == QLatin1String("SUP") || n == QLatin1String("SUB")) {
        // Nested SUP and SUB shrink again: two levels give 49 % of the outer size.
        s.pixels *= 0.7;
        s.shift = n == QLatin1String("SUP") ? 1 : -1;
    } else if (n == QLatin1String("SMALL"))
        s.pixels *= 0.75;
    else if (n == QLatin1String("BIG"))
        s.pixels *= 1.25;
    else if (n == QLatin1String("A")) {
        // A link is blue and underlined whatever colour is in force; a FONT COLOR inside it still
        // overrides.
        s.href = a.value(QStringLiteral("HREF"));
        s.color = QColor(0x00, 0x00, 0xFF);
        s.font.setUnderline(true);
    } else if (n == QLatin1String("FONT")) {
        if (const QString face = a.value(QStringLiteral("FACE")).trimmed(); !face.isEmpty())
            s.font.setFamilies({face});
        if (a.contains(QStringLiteral("SIZE")))
            ApplySize(s, a.value(QStringLiteral("SIZE")));
        if (const auto c = MarqueeColor(a.value(QStringLiteral("COLOR"))))
            s.color = *c;
        if (const auto c = MarqueeColor(a.value(QStringLiteral("BGCOLOR"))))
            s.background = *c;
    }
    // DIR is read for every opening tag, but only container tags and IMG keep the resulting style.
    const QString dir = a.value(QStringLiteral("DIR")).trimmed().toUpper();
    if (dir == QLatin1String("LTR"))
        s.direction = 1;
    else if (dir == QLatin1String("RTL"))
        s.direction = 2;
}

bool IsContainer(const QString& n) {
    static const QStringList names = {
        QStringLiteral("B"),     QStringLiteral("STRONG"), QStringLiteral("I"),   QStringLiteral("U"),
        QStringLiteral("S"),     QStringLiteral("STRIKE"), QStringLiteral("SUP"), QStringLiteral("SUB"),
        QStringLiteral("SMALL"), QStringLiteral("BIG"),    QStringLiteral("A"),   QStringLiteral("FONT")};
    return names.contains(n);
}

QFont Sized(const Style& s) {
    QFont f = s.font;
    f.setPixelSize(qMax(1, qRound(s.pixels)));
    return f;
}

std::vector<Segment> Parse(const QString& html, const Style& base, const MarqueeImageSource& images) {
    std::vector<Segment> out;
    // The bottom entry holds the base style under an empty name and is never popped, so an
    // unmatched closing tag changes nothing.
    std::vector<std::pair<QString, Style>> stack{{QString(), base}};
    QString pending;
    // Carried across tags, so blanks on both sides of a tag still collapse to one; only an image
    // resets it.
    bool lastBlank = false;
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        Segment seg;
        seg.style = stack.back().second;
        // Entities are decoded after blanks collapse, so &nbsp; and numeric blanks are kept as
        // written.
        seg.text = DecodeEntities(pending);
        out.push_back(std::move(seg));
        pending.clear();
    };
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html[i];
        if (c == QLatin1Char('<')) {
            if (html.mid(i, 4) == QLatin1String("<!--")) {
                const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
                // An unclosed comment hides the rest of the text; otherwise i lands on the final
                // '>' and the loop's increment passes it.
                i = end < 0 ? html.size() : end + 2;
                continue;
            }
            Tag tag;
            const qsizetype end = ParseTag(html, i, tag);
            if (end > 0) {
                flush();
                if (tag.closing) {
                    for (size_t k = stack.size(); k-- > 1;) {
                        if (stack[k].first == tag.name) {
                            // Pops the matching tag together with every tag opened inside it: in
                            // "<b><i>x</b>y" the y is plain.
                            stack.resize(k);
                            break;
                        }
                    }
                } else if (tag.name == QLatin1String("IMG")) {
                    Segment seg;
                    seg.style = stack.back().second;
                    // An image inherits the style in force, so one inside A becomes part of the
                    // link and gets its background colour painted behind it.
                    Open(tag, seg.style);
                    seg.image = true;
                    const QString src = tag.attributes.value(QStringLiteral("SRC"));
                    // Without an image source, SRC is loaded as a file or resource path.
                    seg.picture = images ? images(src) : QImage(src);
                    const int w =
                        Number(tag.attributes, "WIDTH", seg.picture.isNull() ? 0 : seg.picture.width());
                    const int h =
                        Number(tag.attributes, "HEIGHT", seg.picture.isNull() ? 0 : seg.picture.height());
                    seg.imageSize = QSizeF(w, h);
                    seg.hspace = Number(tag.attributes, "HSPACE", 0);
                    seg.vspace = Number(tag.attributes, "VSPACE", 0);
                    out.push_back(std::move(seg));
                    lastBlank = false;
                } else {
                    Style s = stack.back().second;
                    Open(tag, s);
                    // Tags that are not containers, and unknown tags, are dropped along with their
                    // style.
                    if (IsContainer(tag.name))
                        stack.emplace_back(tag.name, s);
                }
                // The loop's increment moves i to the first character after '>'.
                i = end - 1;
                continue;
            }
        }
        // A non-breaking space is ordinary text, so runs of them survive.
        if (c.isSpace() && c != QChar(0xA0)) {
            if (!lastBlank)
                pending += QLatin1Char(' ');
            lastBlank = true;
            continue;
        }
        pending += c;
        lastBlank = false;
    }
    flush();
    return out;
}

} // namespace

std::optional<QColor> MarqueeColor(const QString& value) {
    const QString v = value.trimmed();
    if (v.startsWith(QLatin1Char('#'))) {
        const QString digits = v.mid(1);
        // Only three or six digits; "#rgb" doubles each digit, so "#a5f" gives 170, 85, 255.
        if (digits.size() != 6 && digits.size() != 3)
            return std::nullopt;
        int d[6];
        for (qsizetype i = 0; i < digits.size(); ++i) {
            d[i] = HexDigit(digits[i]);
            if (d[i] < 0)
                return std::nullopt;
        }
        if (digits.size() == 3)
            return QColor(d[0] * 17, d[1] * 17, d[2] * 17);
        return QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
    }
    const auto it = ColourNames().constFind(v.toLower());
    if (it == ColourNames().constEnd())
        return std::nullopt;
    return QColor::fromRgb(*it);
}

MarqueeRendering RenderMarqueeHtml(const QString& html, const QFont& base, const QColor& color,
                                   const MarqueeImageSource& images, qreal devicePixelRatio) {
    Style root;
    root.font = base;
    // A font sized in pixels keeps that size; one sized in points is converted, 9 points giving 12
    // pixels.
    root.pixels = base.pixelSize() > 0 ? base.pixelSize() : base.pointSizeF() * kPixelsPerPoint;
    root.color = color;
    std::vector<Segment> segments = Parse(html, root, images);

    // Lay out: the baseline sits below the tallest ascent.
    qreal ascent = 0, descent = 0, width = 0;
    for (Segment& s : segments) {
        if (s.image) {
            // An image sits on the baseline with no descent; its spaces add to both sides of its
            // width and twice to its height.
            s.width = s.imageSize.width() + 2 * s.hspace;
            s.ascent = s.imageSize.height() + 2 * s.vspace;
        } else {
            const QFontMetricsF m(Sized(s.style));
            s.width = m.horizontalAdvance(s.text);
            s.ascent = m.ascent();
            s.descent = m.descent();
            if (s.style.shift != 0) {
                // Raised or lowered by a third of the surrounding text's size.
                const qreal outer = s.style.pixels / 0.7;
                s.raise = s.style.shift > 0 ? outer / 3 : -outer / 5;
            }
        }
        // Raising grows the line's ascent and lowering grows its descent, so the picture height
        // holds every segment.
        ascent = qMax(ascent, s.ascent + s.raise);
        descent = qMax(descent, s.descent - s.raise);
        width += s.width;
    }
    MarqueeRendering out;
    const QSize size(qCeil(width), qCeil(ascent + descent));
    // With no text and no sized image the picture is null and there are no links.
    if (size.isEmpty())
        return out;
    // The image has device pixels while all layout stays in device-independent ones: 100 by 20 at
    // ratio 1.5 makes 150 by 30.
    out.picture = QImage((QSizeF(size) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    out.picture.setDevicePixelRatio(devicePixelRatio);
    out.picture.fill(Qt::transparent);
    QPainter p(&out.picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    qreal x = 0;
    for (const Segment& s : segments) {
        // Background and link area cover the segment's full column, from the top of the picture to
        // its bottom.
        const QRectF whole(x, 0, s.width, size.height());
        if (s.style.background.isValid())
            p.fillRect(whole, s.style.background);
        if (s.image) {
            // The image's bottom rests vspace above the baseline.
            if (!s.picture.isNull())
                p.drawImage(
                    QRectF(QPointF(x + s.hspace, ascent - s.imageSize.height() - s.vspace), s.imageSize),
                    s.picture);
        } else {
            p.setFont(Sized(s.style));
            p.setPen(s.style.color);
            // The text box starts its own ascent above the shifted baseline, so segments of
            // different sizes share one baseline.
            const QRectF box(x, ascent - s.raise - s.ascent, s.width, s.ascent + s.descent);
            int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
            if (s.style.direction == 1)
                flags |= Qt::TextForceLeftToRight;
            else if (s.style.direction == 2)
                flags |= Qt::TextForceRightToLeft;
            p.drawText(box, flags, s.text);
        }
        if (!s.style.href.isEmpty())
            out.links.append({whole, s.style.href});
        x += s.width;
    }
    return out;
}

} // namespace nervalo
