#pragma once
// The cart as the main window keeps it: the dataset `sepet` (a copy of the
// server's cart of the current account, replaced whole by every reload) and
// the operations on it that other windows call: the reload, the selection
// write, and the add and change flows of the stock detail window.
#include "catalogue/CartEntry.h"
#include "kit/ClientDataSet.h"
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <atomic>
#include <functional>
#include <memory>

namespace nervalo {

// A fresh copy of the login record (Kopyala) for a call that consumes it.
std::unique_ptr<TSonucBilgisi> TazeKopya(const TSonucBilgisi& sbilgi);

class Cart final : public CartEntry {
public:
    // `bagc` and `sbilgi` are the main window's and must outlive the cart.
    Cart(RemoteConnection& bagc, TSonucBilgisi& sbilgi);

    ClientDataSet& sepet() override { return *sepet_; }
    // SepetVer2 with the login record's CARINO over a clone of `bagc` opened
    // with report flag 1, on the calling thread. A connection that cannot be opened
    // leaves `sepet` as it was; an error of the call propagates. Neither the
    // totals nor the tab caption change here.
    void SepetYenile() override;
    // The same reload as a task for another thread, made on the main thread:
    // it carries its own clone of `bagc`, the account number and the cart
    // dataset, so it stays safe after the window and this cart are gone.
    // The cart counts as loading (Yukleniyor) from the task's making until
    // the task and its copies are gone.
    std::function<void()> Yenileyici() const;
    bool Yukleniyor() const override { return *yukleniyor_ > 0; }
    // Writes one line's selection flag (SepetSecimGuncelle) over a clone;
    // false when the connection failed or the call raised (swallowed).
    bool SecimKaydet(int sirano, int secim);
    // The change flow for the cart line `sirano` (`sepet` stands on it).
    void SepetSatirDegistir(int sirano) override;
    // The add flow of `kaynak`; `item` stands on the item.
    void SepeteEkle(SepetKaynagi kaynak, const ClientDataSet& item, int stokno) override;

    RemoteConnection& bagc() { return bagc_; }
    TSonucBilgisi& sbilgi() { return sbilgi_; }

private:
    RemoteConnection& bagc_;
    TSonucBilgisi& sbilgi_;
    std::shared_ptr<ClientDataSet> sepet_ = std::make_shared<ClientDataSet>();
    std::shared_ptr<std::atomic<int>> yukleniyor_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace nervalo
