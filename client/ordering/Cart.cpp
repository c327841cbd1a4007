/*
 * Keeps the cart dataset and its loading count in shared pointers so a reload task can outlive the
 * Cart, and makes each server call over its own clone of the main connection. SepetYenile runs the
 * same task that Yenileyici builds, on the calling thread.
 */
#include "Cart.h"
#include "CartFlows.h"
#include "common/BaglantiAc.h"
#include "common/DataSetHelpers.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"

namespace nervalo {

std::unique_ptr<TSonucBilgisi> TazeKopya(const TSonucBilgisi& sbilgi) {
    auto kopya = std::make_unique<TSonucBilgisi>();
    kopya->Kopyala(sbilgi);
    return kopya;
}

Cart::Cart(RemoteConnection& bagc, TSonucBilgisi& sbilgi) : bagc_(bagc), sbilgi_(sbilgi) {}

void Cart::SepetYenile() {
    Yenileyici()();
}

namespace {
// Counts one reload in `count` for as long as it lives.
struct YuklemeSayaci {
    // The count goes up in the constructor and down in the destructor; since this is held by
    // shared_ptr, it falls only when the last copy of the task is destroyed.
    explicit YuklemeSayaci(std::shared_ptr<std::atomic<int>> c) : count(std::move(c)) { ++*count; }
    ~YuklemeSayaci() { --*count; }
    YuklemeSayaci(const YuklemeSayaci&) = delete;
    YuklemeSayaci& operator=(const YuklemeSayaci&) = delete;
    std::shared_ptr<std::atomic<int>> count;
};
} // namespace

std::function<void()> Cart::Yenileyici() const {
    // Held by shared_ptr so the lambda stays copyable, as std::function requires.
    std::shared_ptr<RemoteConnection> clone = bagc_.Clone();
    auto sayac = std::make_shared<YuklemeSayaci>(yukleniyor_);
    return [clone, sayac, carino = sbilgi_.CARINO(), sepet = sepet_] {
        if (!BaglantiAc(*clone, 1))
            return;
        TServerMethods1Client proxy(*clone);
        LoadPacket(*sepet, proxy.SepetVer2(carino));
        SayiBicimle(*sepet);
        clone->Close();
    };
}

bool Cart::SecimKaydet(int sirano, int secim) {
    const std::unique_ptr<RemoteConnection> clone = bagc_.Clone();
    if (!BaglantiAc(*clone, 1))
        return false;
    // The clone is released by its unique_ptr on every path out, the early returns included.
    try {
        TServerMethods1Client proxy(*clone);
        proxy.SepetSecimGuncelle(sirano, secim);
    } catch (const std::exception&) {
        return false;
    }
    clone->Close();
    return true;
}

void Cart::SepetSatirDegistir(int sirano) {
    SepetSatirDegistirAkisi(*this, sirano);
}

void Cart::SepeteEkle(SepetKaynagi kaynak, const ClientDataSet& item, int stokno) {
    if (item.Active())
        SepeteEkleAkisi(*this, kaynak, item, stokno);
}

} // namespace nervalo
