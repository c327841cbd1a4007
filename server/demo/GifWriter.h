#pragma once
// A small GIF89a encoder (Qt reads GIF but does not write it): frames are
// mapped onto a fixed 6×6×6 colour cube plus grey steps and LZW-compressed;
// more than one frame makes a looping animation.
#include <QByteArray>
#include <QImage>
#include <QList>

namespace nervalo {

// All frames must have the size of the first; `delayCs` is the time each
// frame is shown, in hundredths of a second. Empty when there is no frame.
QByteArray EncodeGif(const QList<QImage>& frames, int delayCs = 50);

} // namespace nervalo
