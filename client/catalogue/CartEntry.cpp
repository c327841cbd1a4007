#include "CartEntry.h"

namespace nervalo {

namespace {
CartEntryFactory g_factory;

// Owns the shared entry as a child of the main window.
class CartEntryHolder final : public QObject {
public:
    CartEntryHolder(QObject& owner, std::unique_ptr<CartEntry> entry)
        : QObject(&owner), entry_(std::move(entry)) {
        setObjectName(QStringLiteral("sepetGirisi"));
    }
    CartEntry& entry() const { return *entry_; }

private:
    std::unique_ptr<CartEntry> entry_;
};
} // namespace

void SepeteKoy(CartEntry& cart, SepetKaynagi kaynak, int stokno) {
    if (cart.Yukleniyor())
        return;
    ClientDataSet& sepet = cart.sepet();
    if (!sepet.Active())
        cart.SepetYenile();
    if (!sepet.Active())
        return;
    if (sepet.FindField(QStringLiteral("STOKNO")) >= 0 && sepet.Locate(QStringLiteral("STOKNO"), stokno))
        cart.SepetSatirDegistir(sepet.FieldByName(QStringLiteral("SIRANO")).AsInteger());
    else
        cart.SepeteEkle(kaynak, stokno);
}

void SetCartEntryFactory(CartEntryFactory factory) {
    g_factory = std::move(factory);
}

CartEntry& SepetGirisi(QObject& owner, RemoteConnection& bagc, TSonucBilgisi& sbilgi, CartEntry& cart) {
    if (!g_factory)
        return cart;
    for (QObject* child : owner.children())
        if (auto* holder = dynamic_cast<CartEntryHolder*>(child))
            return holder->entry();
    return (new CartEntryHolder(owner, g_factory(bagc, sbilgi)))->entry();
}

} // namespace nervalo
