#pragma once
// What the search key of an announcement or an advertisement leads to.
// The comparisons are exact and case-sensitive: "#yenİ#" or " #YENİ#" are
// stock search texts.
#include <QString>
#include <functional>

namespace nervalo {

enum class DuyuruEylemi { Yok, Kampanya, Yeniler, Arama };

// Blank (after trimming) → Yok; "#KAMPANYA#" → Kampanya; "#YENİ#" → Yeniler;
// anything else → Arama.
DuyuruEylemi DuyuruAnahtari(const QString& key);

// Where the keys lead in the main window; every callback may be empty.
struct DuyuruHedefleri {
    std::function<void()> kampanyali;            // show the campaign tab
    std::function<void()> yeniler;               // show the new-products tab
    std::function<void(const QString&)> stokAra; // the text into the search box, then search
};

// Acts on `key` through `hedef`.
void DuyuruyaGit(const QString& key, const DuyuruHedefleri& hedef);

} // namespace nervalo
