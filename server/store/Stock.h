#pragma once
// The stock catalogue.
#include "Pricing.h"
#include "codec/Table.h"
#include <QStringList>

namespace nervalo {

// Items whose folded search text holds every one of `foldedWords` (see
// TurkishFold.h), ordered by code, at most `limit`, as the stock-search data
// packet: the item columns, then IND1..IND4 = `rates`, INDIRIMYAZI, NETFIYAT
// (list price after the rates) and KDVDAHIL (NETFIYAT with VAT).
Table SearchStock(const QStringList& foldedWords, const DiscountRates& rates, int limit);

// Whether item `stokno` exists.
bool StockExists(int stokno);

} // namespace nervalo
