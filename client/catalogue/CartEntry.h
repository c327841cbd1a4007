#pragma once
// How the catalogue lists hand an item to the cart: a double-click (or
// "Sepete Ekle") looks the item up in the cart dataset `sepet`, loading the
// cart first when it was never loaded, and runs the change flow for the line
// found or else the list's add flow.
//
// The flows themselves belong to the cart (client/ordering), which the main
// window creates once and hands to the lists; tests replace the lists' entry
// through SetCartEntryFactory to record the calls.
#include "kit/ClientDataSet.h"
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <functional>
#include <memory>

namespace nervalo {

// The list an item comes from; each has its own add flow.
enum class SepetKaynagi {
    Stok,     // StokSepeteEkle: reads the current row of the stock list
    Yeni,     // YeniSepeteEkle: the current row of the new products
    Kampanya, // KampanyaSepeteEkle: the current row of the campaign products
};

class CartEntry {
public:
    virtual ~CartEntry() = default;
    // The cart dataset (columns STOKNO, SIRANO, …); closed until loaded.
    virtual ClientDataSet& sepet() = 0;
    // Loads `sepet` from the server on the calling thread. A connection that
    // cannot be opened ends with the connection-failed box and leaves `sepet`
    // as it was; an error of the call itself propagates.
    virtual void SepetYenile() = 0;
    // True while a reload of `sepet` runs on another thread: `sepet` must
    // not be touched until it ends.
    virtual bool Yukleniyor() const = 0;
    // The change flow for cart line `sirano`; `sepet` stands on that line.
    virtual void SepetSatirDegistir(int sirano) = 0;
    // The add flow of `kaynak` for stock number `stokno`; `item` is the
    // list's dataset standing on the item (read, never moved).
    virtual void SepeteEkle(SepetKaynagi kaynak, const ClientDataSet& item, int stokno) = 0;
};

// Puts an item into the cart: nothing while the cart is being reloaded on
// another thread (a slow reload must not race with this one); else loads
// `sepet` when it is not open, locates its
// line by STOKNO and runs SepetSatirDegistir with the line's SIRANO, or else
// SepeteEkle with `item` (the list's dataset standing on the item). Nothing
// runs when the cart could not be loaded (the connection-failed box has said
// so). Errors of the cart's calls propagate.
void SepeteKoy(CartEntry& cart, SepetKaynagi kaynak, const ClientDataSet& item, int stokno);

// The main window's lists normally add to the window's own cart; while a
// factory is installed (tests) the window asks it for the entry its lists
// use instead. nullptr restores the window's own cart.
using CartEntryFactory = std::function<std::unique_ptr<CartEntry>(RemoteConnection&, TSonucBilgisi&)>;
void SetCartEntryFactory(CartEntryFactory factory);
// The installed factory's entry for a new window, or null without one.
std::unique_ptr<CartEntry> MakeCartEntryOverride(RemoteConnection& bagc, TSonucBilgisi& sbilgi);

} // namespace nervalo
