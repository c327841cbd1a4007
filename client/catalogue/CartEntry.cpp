/*
 * Hands an item from a catalogue list to the cart, and holds the factory that tests install to
 * replace the cart entry.
 */
#include "CartEntry.h"

namespace nervalo {

namespace {
CartEntryFactory g_factory;
} // namespace

void SepeteKoy(CartEntry& cart, SepetKaynagi kaynak, const ClientDataSet& item, int stokno) {
    if (cart.Yukleniyor())
        return;
    ClientDataSet& sepet = cart.sepet();
    if (!sepet.Active())
        cart.SepetYenile();
    // Checked again because a reload that could not connect leaves sepet closed.
    if (!sepet.Active())
        return;
    // A cart without a STOKNO field is never searched, so the item is added.
    if (sepet.FindField(QStringLiteral("STOKNO")) >= 0 && sepet.Locate(QStringLiteral("STOKNO"), stokno))
        cart.SepetSatirDegistir(sepet.FieldByName(QStringLiteral("SIRANO")).AsInteger());
    else
        cart.SepeteEkle(kaynak, item, stokno);
}

void SetCartEntryFactory(CartEntryFactory factory) {
    g_factory = std::move(factory);
}

std::unique_ptr<CartEntry> MakeCartEntryOverride(RemoteConnection& bagc, TSonucBilgisi& sbilgi) {
    return g_factory ? g_factory(bagc, sbilgi) : nullptr;
}

} // namespace nervalo
