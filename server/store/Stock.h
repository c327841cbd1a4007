#pragma once
// The stock catalogue: search, the new and campaign lists, item pictures.
#include "Pricing.h"
#include "codec/Table.h"
#include <QStringList>
#include <optional>

namespace nervalo {

enum class ItemList {
    Search,   // the stock-search packet
    New,      // new items; adds INDIRIM
    Campaign, // campaign items; FIYAT is the campaign price, adds ESKIFIYAT and INDIRIM
};

// Items whose folded search text holds every one of `foldedWords` (see
// TurkishFold.h) anywhere in it, in catalogue order (stock number), at most
// `limit`: the item columns, then IND1..IND4 = `rates`, INDIRIMYAZI,
// NETFIYAT (FIYAT after the rates) and KDVDAHIL (NETFIYAT with VAT). FIYAT
// is the campaign price of a campaign item, else the list price. On SQLite
// words of two letters or more are looked up in the search index (a
// two-letter word through the trigrams that hold it, which finds it next to
// any blank, digit, letter or ASCII punctuation in a text of three
// characters or more: folded text has no other neighbours unless it holds
// non-Latin letters); one-letter words only narrow what those found.
Table SearchStock(const QStringList& foldedWords, const DiscountRates& rates, int limit);

// The new (ItemList::New) or campaign (ItemList::Campaign) items with the
// same columns, in catalogue order, at most `limit`.
Table ListItems(ItemList list, const DiscountRates& rates, int limit);

// Whether item `stokno` exists.
bool StockExists(int stokno);

struct ItemTerms {
    QString barkod, adi;
    double kdv = 0;
    double fiyat = 0; // the campaign price when the item is in a campaign, else the list price
    bool kampanya = false;
};
// The terms of item `stokno`; nullopt when there is none.
std::optional<ItemTerms> FindItem(int stokno);

struct Picture {
    QByteArray mimeType; // e.g. "image/jpeg"
    QByteArray bytes;
};
// The picture of item `stokno`; nullopt when it has none.
std::optional<Picture> ItemPicture(int stokno);

} // namespace nervalo
