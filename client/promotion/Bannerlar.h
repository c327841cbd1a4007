#pragma once
// The three banners: header (BannerResimVer, GIF), upper (BannerResimVer2,
// GIF) and lower (BannerResimVer3, bitmap, scrolled by AltPanel). Each is a
// start-up step: the fetch on the worker, the apply on the main thread.
#include "remote/RemoteConnection.h"
#include <QByteArray>
#include <QSize>
#include <optional>

class QIODevice;
class QLabel;

namespace nervalo {

enum class BannerYeri { Baslik, Ust, Alt };

struct BannerVerisi {
    bool bos = false; // the server has no picture for the place (size 0)
    QByteArray resim; // the picture file
};

// Copies `stream` from its start in blocks of 1024 bytes until a read returns
// fewer; nullopt unless exactly `size` bytes came.
std::optional<QByteArray> BannerKopyala(QIODevice& stream, qint64 size);

// The fetch: opens `clone` (report 1: a failure shows the connection-failed
// box) and asks for the place's picture. nullopt leaves the banner as it was:
// no connection, an incomplete transfer, any error (swallowed).
std::optional<BannerVerisi> BannerGetir(RemoteConnection& clone, BannerYeri yer);

// Header: the GIF, stretched, animated and looping, in `RxGIFAnimator1`;
// size 0 changes nothing.
void BaslikBannerUygula(QLabel& RxGIFAnimator1, const BannerVerisi& banner);
// Upper: the GIF, centred, animated and looping; the place takes the
// picture's height, and no room (height 0, no picture) for size 0.
void UstBannerUygula(QLabel& RxGIFAnimator2, const BannerVerisi& banner);

// Shows `gif` animated and looping in `label`; answers the picture's size,
// empty (and `label` as it was) when it is not a picture.
QSize GifGoster(QLabel& label, const QByteArray& gif);

} // namespace nervalo
