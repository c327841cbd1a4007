/*
 * Fetches banner pictures over a connection clone and either shows them in labels or passes them
 * on. BannerGetir picks one of three proxy calls by place and gets back a stream with its declared
 * size. BannerKopyala reads that stream into a byte array and checks it against the size. The
 * apply functions pass the bytes to GifGoster, which wraps them in a QBuffer and a QMovie owned by
 * the label and starts the animation.
 */
#include "Bannerlar.h"
#include "common/BaglantiAc.h"
#include "remote/TServerMethods1Client.h"
#include <QBuffer>
#include <QLabel>
#include <QMovie>

namespace nervalo {

std::optional<QByteArray> BannerKopyala(QIODevice& stream, qint64 size) {
    constexpr qint64 kBlock = 1024;
    // A random-access stream is rewound so the copy starts at byte 0; a sequential stream is read
    // from where it stands.
    if (!stream.isSequential())
        stream.seek(0);
    QByteArray buffer;
    char block[kBlock];
    for (;;) {
        const qint64 n = stream.read(block, kBlock);
        if (n > 0)
            buffer.append(block, n);
        // A short read ends the loop, including 0, or -1 on an error. Example: 2500 bytes are read
        // as 1024, 1024 and 452, then the loop stops. A length that is an exact multiple of 1024
        // takes one more read, which returns 0.
        if (n < kBlock)
            break;
    }
    // Example: a declared size of 2500 with only 2048 bytes read gives nullopt.
    if (buffer.size() != size)
        return std::nullopt;
    return buffer;
}

std::optional<BannerVerisi> BannerGetir(RemoteConnection& clone, BannerYeri yer) {
    if (!BaglantiAc(clone, 1))
        return std::nullopt;
    std::optional<BannerVerisi> out;
    try {
        TServerMethods1Client proxy(clone);
        qint64 size = 0;
        QIODevice* stream = yer == BannerYeri::Baslik ? proxy.BannerResimVer(size)
                            : yer == BannerYeri::Ust  ? proxy.BannerResimVer2(size)
                                                      : proxy.BannerResimVer3(size);
        // Size 0 is reported as an empty place, whatever the stream is.
        if (size == 0) {
            out = BannerVerisi{true, {}};
        } else if (stream) {
            if (auto bytes = BannerKopyala(*stream, size))
                out = BannerVerisi{false, std::move(*bytes)};
        }
    } catch (const std::exception&) {
        // A banner is decoration: without it the window works as before.
    }
    clone.Close();
    return out;
}

QSize GifGoster(QLabel& label, const QByteArray& gif) {
    // The buffer is parented to the movie and the movie to the label. Deleting the movie therefore
    // frees the buffer, and destroying the label frees both.
    auto* buffer = new QBuffer;
    buffer->setData(gif);
    auto* movie = new QMovie(buffer, QByteArray(), &label);
    buffer->setParent(movie);
    movie->setCacheMode(QMovie::CacheAll);
    // Jumping to frame 0 loads the first frame, so frameRect below holds the picture's size.
    if (!movie->isValid() || !movie->jumpToFrame(0)) {
        delete movie;
        return {};
    }
    const QSize size = movie->frameRect().size();
    // Loop for ever, whatever the file says about repeating; a still picture
    // simply stays.
    if (movie->frameCount() != 1)
        QObject::connect(movie, &QMovie::finished, movie, &QMovie::start, Qt::QueuedConnection);
    // The previous movie is deleted only if the label owns it. deleteLater defers the deletion
    // until after setMovie has switched the label to the new movie.
    QMovie* old = label.movie();
    label.setMovie(movie);
    if (old && old->parent() == &label)
        old->deleteLater();
    movie->start();
    return size;
}

void BaslikBannerUygula(QLabel& RxGIFAnimator1, const BannerVerisi& banner) {
    if (banner.bos)
        return;
    RxGIFAnimator1.setScaledContents(true);
    GifGoster(RxGIFAnimator1, banner.resim);
}

void UstBannerUygula(QLabel& RxGIFAnimator2, const BannerVerisi& banner) {
    if (banner.bos) {
        // Size 0 releases the movie the label owns, blanks the label and collapses it.
        if (QMovie* old = RxGIFAnimator2.movie(); old && old->parent() == &RxGIFAnimator2)
            old->deleteLater();
        RxGIFAnimator2.clear();
        RxGIFAnimator2.setFixedHeight(0);
        return;
    }
    RxGIFAnimator2.setAlignment(Qt::AlignCenter);
    // A picture that is not valid gives an empty size, and the label's height stays as it was.
    if (const QSize size = GifGoster(RxGIFAnimator2, banner.resim); !size.isEmpty())
        RxGIFAnimator2.setFixedHeight(size.height());
}

} // namespace nervalo
