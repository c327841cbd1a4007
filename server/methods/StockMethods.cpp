/*
 * Registers the stock handlers for search, new and campaign item lists, item pictures and stock
 * movements. Prices follow an account's discount rates, which RatesOf fetches and refuses for
 * unknown accounts. Searches and lists are capped by row limits, and pictures are answered as JPEG
 * bytes.
 */
#include "Checks.h"
#include "Handlers.h"
#include "MethodError.h"
#include "store/Accounts.h"
#include "store/Documents.h"
#include "store/Stock.h"
#include "store/TurkishFold.h"
#include <QBuffer>
#include <QImage>

namespace nervalo {

namespace {
// A search shows at most this many items: a dealer narrows a broad search
// rather than scroll through thousands, and the answer stays quick.
constexpr int kSearchRowLimit = 500;
// Lists of new or campaign items are capped at this many rows.
constexpr int kListRowLimit = 1000;
// Caps how many words one search may combine.
constexpr int kMaxSearchWords = 16;

// Turns missing discount rates into a Validation error that names the account.
DiscountRates RatesOf(int carino) {
    const std::optional<DiscountRates> rates = AccountDiscounts(carino);
    if (!rates)
        throw Validation(QStringLiteral("there is no current account %1").arg(carino));
    return *rates;
}

// The client decodes the stream as JPEG whatever was stored.
QByteArray AsJpeg(const Picture& picture) {
    // Stored JPEG bytes pass through unchanged; any other format is decoded and re-encoded.
    if (picture.mimeType == "image/jpeg")
        return picture.bytes;
    QImage image;
    // Bytes that cannot be decoded give an empty answer, the same as an item with no picture.
    if (!image.loadFromData(picture.bytes))
        return {};
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // Converted to RGB32 before saving because JPEG holds no alpha channel. The quality is 85.
    image.convertToFormat(QImage::Format_RGB32).save(&out, "JPEG", 85);
    return out.data();
}
} // namespace

void RegisterStockMethods(Dispatcher& dispatcher) {
    dispatcher.handle("StokAraGetir", [](const Args& args) -> MethodResult {
        // SearchWords splits the text, so blank or whitespace-only input yields an empty list and
        // is refused below.
        const QStringList words = SearchWords(TextArg(args, 0, "kod", 200));
        if (words.isEmpty())
            throw InvalidParams(QStringLiteral("parameter 1 (kod) must not be blank"));
        if (words.size() > kMaxSearchWords)
            throw InvalidParams(
                QStringLiteral("parameter 1 (kod) has more than %1 words").arg(kMaxSearchWords));
        // In this method the login record is parameter 1, after the search text.
        return SearchStock(words, RatesOf(args.login(1).CARINO()), kSearchRowLimit);
    });

    dispatcher.handle("YenilerVer2", [](const Args& args) -> MethodResult {
        return ListItems(ItemList::New, RatesOf(args.integer(0)), kListRowLimit);
    });

    // User type 4 gets no campaign terms: the list is empty for it.
    dispatcher.handle("KampanyaliVer2", [](const Args& args) -> MethodResult {
        const DiscountRates rates = RatesOf(args.integer(0));
        const int userType = IntegerArg(args, 1, "satici", 1, 4);
        // A row limit of 0 gives type 4 an empty list. Types outside 1 to 4 are refused.
        return ListItems(ItemList::Campaign, rates, userType == 4 ? 0 : kListRowLimit);
    });

    dispatcher.handle("ResimVer5", [](const Args& args) -> MethodResult {
        const int stokno = args.integer(0);
        // An unknown item is refused, while a known item without a picture gets an empty stream.
        if (!StockExists(stokno))
            throw Validation(QStringLiteral("there is no stock item %1").arg(stokno));
        const std::optional<Picture> picture = ItemPicture(stokno);
        return StreamBytes{picture ? AsJpeg(*picture) : QByteArray()};
    });

    dispatcher.handle("StokHareketVer", [](const Args& args) -> MethodResult {
        const int carino = args.integer(0);
        const int stokno = args.integer(1);
        // Both the account and the item are checked before StockMovements runs.
        RequireAccount(carino);
        if (!StockExists(stokno))
            throw Validation(QStringLiteral("there is no stock item %1").arg(stokno));
        return StockMovements(carino, stokno);
    });
}

} // namespace nervalo
