// Pictures of the demo: item photos (JPEG), announcement screens (PNG and
// JPEG), opening advertisements (JPEG), the animated header and upper
// banners (GIF) and the scrolling lower banner (BMP), all drawn here.
#include "DemoData.h"
#include "GifWriter.h"
#include "store/Database.h"
#include "store/Promotions.h"
#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>

namespace nervalo::demo {

namespace {
// These colours are shared by the posters, the banner frames and the lower banner text.
const QColor kNavy(0x00, 0x24, 0x69);
const QColor kRed(0xc0, 0x00, 0x00);

// The size is set in pixels rather than points, so text scales directly with the image height in
// Poster and BannerFrames.
QFont Font(int pixels, bool bold = true) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The image is written into an in-memory buffer, and its bytes are stored as the blob.
QByteArray Encode(const QImage& image, const char* format, int quality = 85) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    image.save(&out, format, quality);
    return out.data();
}

// Every picture starts from an opaque RGB32 image filled with a vertical gradient from top to
// bottom.
QImage Canvas(int w, int h, const QColor& top, const QColor& bottom) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    return image;
}

// A product photo stand-in: a framed part silhouette with name and code.
QByteArray ItemPicture(const QString& name, const QString& code, const QString& make, int seed) {
    QImage image = Canvas(480, 360, QColor(0xf4, 0xf6, 0xf8), QColor(0xd9, 0xdf, 0xe6));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The hue steps 37 degrees per item number, so neighbouring items differ in colour. Seed 10
    // gives 370 mod 360, which is 10.
    const QColor part = QColor::fromHsv(seed * 37 % 360, 90, 120);
    p.setBrush(part);
    p.setPen(QPen(part.darker(160), 4));
    p.drawEllipse(QPoint(240, 150), 95, 95);
    p.setBrush(QColor(0xf4, 0xf6, 0xf8));
    // A smaller disc in the background colour turns the filled circle into a ring.
    p.drawEllipse(QPoint(240, 150), 35, 35);
    p.setPen(kNavy);
    p.setFont(Font(20));
    p.drawText(QRect(10, 260, 460, 50), Qt::AlignCenter | Qt::TextWordWrap, name);
    p.setFont(Font(16, false));
    p.drawText(QRect(10, 315, 460, 30), Qt::AlignCenter, code + QStringLiteral("  •  ") + make);
    return Encode(image, "JPEG");
}

QImage Poster(int w, int h, const QString& title, const QString& line, const QColor& colour) {
    QImage image = Canvas(w, h, colour, colour.darker(170));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::white);
    p.setFont(Font(h / 7));
    p.drawText(QRect(20, h / 6, w - 40, h / 3), Qt::AlignCenter | Qt::TextWordWrap, title);
    p.setFont(Font(h / 14, false));
    p.drawText(QRect(20, h / 2, w - 40, h / 3), Qt::AlignCenter | Qt::TextWordWrap, line);
    p.setPen(QPen(Qt::white, 3));
    p.drawRect(image.rect().adjusted(8, 8, -9, -9));
    return image;
}

// One frame is drawn per text, with navy and red backgrounds alternating and starting with navy.
// The font is two fifths of the height: 100 gives 40 px, and 60 gives 24 px.
QList<QImage> BannerFrames(int w, int h, const QStringList& texts) {
    QList<QImage> frames;
    for (int i = 0; i < texts.size(); ++i) {
        QImage frame = Canvas(w, h, i % 2 ? kRed : kNavy, (i % 2 ? kRed : kNavy).darker(150));
        QPainter p(&frame);
        p.setPen(Qt::white);
        p.setFont(Font(h * 2 / 5));
        p.drawText(frame.rect(), Qt::AlignCenter, texts[i]);
        frames << frame;
    }
    return frames;
}

// An empty picture is stored as a typed null byte array rather than as an empty blob.
void Screen(int sirano, int kind, int order, const QString& title, const QString& search,
            const QByteArray& picture) {
    Run(QStringLiteral(
            "INSERT INTO duyuru (sirano, tur, sira, baslik, arama, resim) VALUES (?, ?, ?, ?, ?, ?)"),
        {sirano, kind, order, title, search,
         picture.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(picture)});
}
} // namespace

// Only items flagged resim = 1 and numbered up to min(items, 300) get a photo. The rows are copied
// out before the inserts run, and the item number serves as the colour seed.
void InsertItemPictures(int items) {
    QSqlQuery q =
        Run(QStringLiteral("SELECT stokno, adi, barkod, marka FROM stok WHERE resim = 1 AND stokno <= ?"),
            {std::min(items, kItemsWithPictures)});
    QList<QVariantList> rows;
    while (q.next())
        rows << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)};
    for (const QVariantList& r : rows)
        Run(QStringLiteral("INSERT INTO stokresim (stokno, tur, resim) VALUES (?, 'image/jpeg', ?)"),
            {r[0], ItemPicture(r[1].toString(), r[2].toString(), r[3].toString(), r[0].toInt())});
}

// Screens of tur 1 are numbered 1–4 and those of tur 2 are numbered 11–13; sira orders them within
// their kind. Screen 4 has neither a search nor a picture.
void InsertPromotions() {
    Screen(
        1, 1, 1, QStringLiteral("Kampanyalı Ürünler"), QStringLiteral("#KAMPANYA#"),
        Encode(Poster(605, 405, QStringLiteral("BAHAR KAMPANYASI"),
                      QStringLiteral(
                          "Seçili ürünlerde %15'e varan indirim. Kampanyalı ürünleri görmek için tıklayın."),
                      kRed),
               "PNG"));
    Screen(2, 1, 2, QStringLiteral("Yeni Ürünler"), QStringLiteral("#YENİ#"),
           Encode(Poster(605, 405, QStringLiteral("YENİ ÜRÜNLER"),
                         QStringLiteral("Bu ay kataloğa eklenen parçaları inceleyin."), kNavy),
                  "JPEG"));
    Screen(
        3, 1, 3, QStringLiteral("Fren Balatalarında Fırsat"), QStringLiteral("FREN BALATASI"),
        Encode(Poster(605, 405, QStringLiteral("FREN BALATALARI"),
                      QStringLiteral("Ön ve arka balatalarda stoklar yenilendi."), QColor(0x2e, 0x7d, 0x32)),
               "JPEG"));
    Screen(4, 1, 4, QStringLiteral("Çalışma Saatleri"), QString(), QByteArray());

    Screen(
        11, 2, 1, QStringLiteral("Yağ filtrelerinde kampanya"), QStringLiteral("YAG FILTRESI"),
        Encode(Poster(600, 400, QStringLiteral("YAĞ FİLTRELERİ"),
                      QStringLiteral("Tüm markalarda ikinci siparişe özel fiyat."), QColor(0xef, 0x6c, 0x00)),
               "JPEG"));
    Screen(12, 2, 2, QStringLiteral("Bahar kampanyası başladı"), QStringLiteral("#KAMPANYA#"),
           Encode(Poster(600, 400, QStringLiteral("KAMPANYA"),
                         QStringLiteral("Kampanyalı ürünler listesine göz atın."), kRed),
                  "JPEG"));
    Screen(13, 2, 3, QStringLiteral("Nervalo B2B'ye hoş geldiniz"), QString(),
           Encode(Poster(600, 400, QStringLiteral("HOŞ GELDİNİZ"),
                         QStringLiteral("Siparişleriniz 16:00'ya kadar aynı gün kargoda."), kNavy),
                  "JPEG"));

    // The delay is in hundredths of a second: the upper banner shows two 409×100 frames for 1.5 s
    // each, and yer 2 shows three 1200×60 frames for 3 s each.
    Run(QStringLiteral("INSERT INTO banner (yer, resim) VALUES (?, ?)"),
        {1,
         EncodeGif(BannerFrames(409, 100, {QStringLiteral("NERVALO"), QStringLiteral("B2B SİPARİŞ")}), 150)});
    Run(QStringLiteral("INSERT INTO banner (yer, resim) VALUES (?, ?)"),
        {2, EncodeGif(BannerFrames(1200, 60,
                                   {QStringLiteral("Fren ve filtre ürünlerinde bahar kampanyası"),
                                    QStringLiteral("Aynı gün kargo: 16:00'ya kadar verilen siparişler"),
                                    QStringLiteral("Yeni ürünler her hafta kataloğumuzda")}),
                      300)});
    QImage lower = Canvas(900, 36, QColor(0xfa, 0xfa, 0xfa), QColor(0xe0, 0xe4, 0xea));
    {
        // The painter lives in its own scope so painting is finished before the image is encoded.
        QPainter p(&lower);
        p.setPen(kNavy);
        p.setFont(Font(18));
        p.drawText(
            lower.rect(), Qt::AlignCenter,
            QStringLiteral(
                "BOSCH • MANN-FILTER • MAHLE • VALEO • SACHS • TRW • FEBI BILSTEIN • NGK • GATES • SKF"));
    }
    Run(QStringLiteral("INSERT INTO banner (yer, resim) VALUES (?, ?)"), {3, Encode(lower, "BMP")});

    // The ticker text is stored as a setting with HTML markup.
    SetSetting(
        QStringLiteral("kayanyazi"),
        QStringLiteral("<b>Nervalo Oto Yedek Parça</b> &nbsp; <font color=\"#C00000\">Fren balatalarında "
                       "%15'e varan indirim!</font> &nbsp; Siparişleriniz <u>16:00</u>'ya kadar aynı gün "
                       "kargoda."));
}

} // namespace nervalo::demo
