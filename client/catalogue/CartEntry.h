#pragma once
// How the catalogue lists hand an item to the cart: a double-click (or
// "Sepete Ekle") looks the item up in the cart dataset `sepet`, loading the
// cart first when it was never loaded, and runs the change flow for the line
// found or else the list's add flow.
//
// The flows themselves belong to the cart (client/ordering); tests replace
// the entry through SetCartEntryFactory to record the calls.
#include "kit/ClientDataSet.h"
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QObject>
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
    // The add flow of `kaynak` for stock number `stokno`; the list's dataset
    // stands on the item.
    virtual void SepeteEkle(SepetKaynagi kaynak, int stokno) = 0;
};

// Puts an item into the cart: nothing while the cart is being reloaded on
// another thread (a slow reload must not race with this one); else loads
// `sepet` when it is not open, locates its
// line by STOKNO and runs SepetSatirDegistir with the line's SIRANO, or else
// SepeteEkle. Nothing runs when the cart could not be loaded (the
// connection-failed box has said so). Errors of the cart's calls propagate.
void SepeteKoy(CartEntry& cart, SepetKaynagi kaynak, int stokno);

using CartEntryFactory = std::function<std::unique_ptr<CartEntry>(RemoteConnection&, TSonucBilgisi&)>;
// Replaces the entry of windows built afterwards (tests); nullptr restores
// the window's own cart.
void SetCartEntryFactory(CartEntryFactory factory);

// The entry the lists of `owner` (the main window) share: `cart` (the
// window's own), or while a factory is installed the factory's entry, made
// on first use and destroyed with `owner`.
CartEntry& SepetGirisi(QObject& owner, RemoteConnection& bagc, TSonucBilgisi& sbilgi, CartEntry& cart);

} // namespace nervalo
