#pragma once
// The flows that open the stock detail window "Sepete Ekle" and send its
// result: the add flow of each list and the change flow of a cart line.
// They run on the main thread and call the server synchronously on `bagc`.
#include "catalogue/CartEntry.h"

namespace nervalo {

class ClientDataSet;
class Cart;

// The change flow: `cart.sepet()` stands on the line `sirano`. The window
// shows the line's values; on OK the quantity (clamped to 1–10000) and the
// price are sent with SepetGuncelle2 together with the line's stored discount
// rates (rates typed into the window are not sent), and the cart reloads on a
// result of 1. The cart totals are not recomputed.
void SepetSatirDegistirAkisi(Cart& cart, int sirano);

// The add flow of `kaynak`: `kaynakVeri` stands on the item `stokno`. On OK
// the line goes out with SepetEkle2 and the cart reloads on a result of 1.
void SepeteEkleAkisi(Cart& cart, SepetKaynagi kaynak, const ClientDataSet& kaynakVeri, int stokno);

} // namespace nervalo
