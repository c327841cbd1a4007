/*
 * Sorts an announcement's search key into one action and dispatches that action to the caller's
 * callbacks. DuyuruyaGit classifies the key with DuyuruAnahtari first, then calls at most one
 * callback and skips it when that callback is empty.
 */
#include "DuyuruAnahtari.h"

namespace nervalo {

DuyuruEylemi DuyuruAnahtari(const QString& key) {
    // Trimming is used only for the blank test. A key with spaces around its text goes to the
    // search untrimmed.
    if (key.trimmed().isEmpty())
        return DuyuruEylemi::Yok;
    if (key == QStringLiteral("#KAMPANYA#"))
        return DuyuruEylemi::Kampanya;
    if (key == QStringLiteral("#YENİ#"))
        return DuyuruEylemi::Yeniler;
    return DuyuruEylemi::Arama;
}

void DuyuruyaGit(const QString& key, const DuyuruHedefleri& hedef) {
    switch (DuyuruAnahtari(key)) {
    case DuyuruEylemi::Kampanya:
        if (hedef.kampanyali)
            hedef.kampanyali();
        break;
    case DuyuruEylemi::Yeniler:
        if (hedef.yeniler)
            hedef.yeniler();
        break;
    case DuyuruEylemi::Arama:
        if (hedef.stokAra)
            hedef.stokAra(key);
        break;
    case DuyuruEylemi::Yok:
        break;
    }
}

} // namespace nervalo
