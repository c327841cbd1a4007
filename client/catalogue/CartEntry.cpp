#include "CartEntry.h"
#include "common/BaglantiAc.h"
#include "common/DataSetHelpers.h"
#include "common/MessageBox.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"

namespace nervalo {

namespace {
CartEntryFactory g_factory;

const char* AddFlowName(SepetKaynagi kaynak) {
    switch (kaynak) {
    case SepetKaynagi::Yeni:
        return "YeniSepeteEkle";
    case SepetKaynagi::Kampanya:
        return "KampanyaSepeteEkle";
    case SepetKaynagi::Stok:
        break;
    }
    return "StokSepeteEkle";
}

void Bilgi(const QString& text) {
    MesajGoster(text, DialogType::Information, {DialogButton::OK}, 0, DialogButton::OK);
}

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

void StubCartEntry::SepetYenile() {
    const std::unique_ptr<RemoteConnection> clone = bagc_.Clone();
    if (!BaglantiAc(*clone, 1))
        return;
    TServerMethods1Client proxy(*clone);
    LoadPacket(sepet_, proxy.SepetVer2(sbilgi_.CARINO()));
    SayiBicimle(sepet_);
    clone->Close();
}

void StubCartEntry::SepetSatirDegistir(int sirano) {
    Bilgi(QStringLiteral("Sepet satırı değiştirme penceresi (SepetSatirDegistir) açılacak: satır %1.")
              .arg(sirano));
}

void StubCartEntry::SepeteEkle(SepetKaynagi kaynak, int stokno) {
    Bilgi(QStringLiteral("Sepete ekleme penceresi (%1) açılacak: stok %2.")
              .arg(QLatin1String(AddFlowName(kaynak)))
              .arg(stokno));
}

void SetCartEntryFactory(CartEntryFactory factory) {
    g_factory = std::move(factory);
}

CartEntry& SepetGirisi(QObject& owner, RemoteConnection& bagc, TSonucBilgisi& sbilgi) {
    for (QObject* child : owner.children())
        if (auto* holder = dynamic_cast<CartEntryHolder*>(child))
            return holder->entry();
    std::unique_ptr<CartEntry> entry =
        g_factory ? g_factory(bagc, sbilgi) : std::make_unique<StubCartEntry>(bagc, sbilgi);
    return (new CartEntryHolder(owner, std::move(entry)))->entry();
}

} // namespace nervalo
