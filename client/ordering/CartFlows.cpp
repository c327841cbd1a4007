/*
 * Runs the stock detail dialog for adding an item to the cart or changing a cart line. Each flow
 * fills Tstokayarinti from a dataset's current row and loads the item picture. When the dialog is
 * accepted, it sends SepetEkle2 or SepetGuncelle2 through Gonder, which reloads the cart only when
 * the server answers 1. The field readers treat a missing field as empty text or 0.
 */
#include "CartFlows.h"
#include "Cart.h"
#include "Tstokayarinti.h"
#include "common/BaglantiAc.h"
#include "common/Dialogs.h"
#include "common/MessageBox.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <functional>
#include <typeinfo>

namespace nervalo {

namespace {
QString Metin(const ClientDataSet& ds, const char* field) {
    const int i = ds.FindField(QLatin1String(field));
    return i < 0 ? QString() : ds.Fields(i).DisplayText();
}

double Sayi(const ClientDataSet& ds, const char* field) {
    const int i = ds.FindField(QLatin1String(field));
    return i < 0 ? 0.0 : ds.Fields(i).AsFloat();
}

qint32 Tam(const ClientDataSet& ds, const char* field) {
    const int i = ds.FindField(QLatin1String(field));
    return i < 0 ? 0 : ds.Fields(i).AsInteger();
}

// Customer types 1 and 2 may change prices, and both flows open the price controls for them.
bool YoneticiMi(const TSonucBilgisi& sbilgi) {
    return sbilgi.MusteriTipi() == 1 || sbilgi.MusteriTipi() == 2;
}

// ResimYukle: the item picture from ResimVer5, used only when the bytes read
// match the announced length.
void ResimYukle(Cart& cart, int stokno, QLabel& hedef) {
    // Uses the main connection itself, not a clone, and closes it after the picture. A failure is
    // shown as the exception's type name and message instead of propagating.
    RemoteConnection& bagc = cart.bagc();
    if (!BaglantiAc(bagc, 1))
        return;
    try {
        TServerMethods1Client proxy(bagc);
        qint64 boy = 0;
        QIODevice* akis = proxy.ResimVer5(stokno, boy);
        if (const std::optional<QByteArray> bytes = ReadStream(akis, boy)) {
            QPixmap resim;
            // Only JPEG data is tried; other bytes leave the label as it was.
            if (resim.loadFromData(*bytes, "JPEG"))
                hedef.setPixmap(resim);
        }
    } catch (const std::exception& e) {
        Messages().showPlain(
            QStringLiteral("%1: %2").arg(QLatin1String(typeid(e).name()), QString::fromUtf8(e.what())));
    }
    bagc.Close();
}

void Gonder(Cart& cart, const std::function<qint32(TServerMethods1Client&)>& cagri) {
    RemoteConnection& bagc = cart.bagc();
    if (!BaglantiAc(bagc, 1))
        return;
    qint32 sonuc = 0;
    {
        TServerMethods1Client proxy(bagc);
        sonuc = cagri(proxy);
    }
    if (sonuc == 1)
        cart.SepetYenile();
    bagc.Close();
}
} // namespace

void SepeteEkleAkisi(Cart& cart, SepetKaynagi kaynak, const ClientDataSet& s, int stokno) {
    // Only a stock item passes its number to the window; the other sources open it with 0.
    Tstokayarinti w(kaynak == SepetKaynagi::Stok ? stokno : 0);
    ResimYukle(cart, stokno, *w.Image1);
    w.kdvoran = Sayi(s, "KDV");
    w.barkod->setText(Metin(s, "BARKOD"));
    w.adi->setText(Metin(s, "ADI"));
    w.marka->setText(Metin(s, "MARKA"));
    w.finishkod->setText(Metin(s, "FINISHKOD"));
    w.model->setText(Metin(s, "MODEL"));
    // A missing K reads as 0, so the item behaves as a non-campaign stock item.
    const double k = Sayi(s, "K");
    const QString indirimYazi = Metin(s, "INDIRIMYAZI");
    const auto degerler = [&] {
        for (int i = 0; i < 4; ++i)
            w.edindirim[i]->SetValue(Sayi(s, QStringLiteral("IND%1").arg(i + 1).toLatin1().constData()));
        w.birimfiyat->SetValue(Sayi(s, "FIYAT"));
    };
    if (kaynak != SepetKaynagi::Stok)
        degerler();
    else if (k >= 0)
        degerler(); // a K that is neither 0 nor above leaves price and discounts at 0
    if (YoneticiMi(cart.sbilgi())) {
        w.FiyatDegistirilebilir();
        w.GridPanel2->setVisible(kaynak != SepetKaynagi::Kampanya);
    }
    // Captions follow the source and K. A campaign or a positive K shows campaign wording, a K of
    // 0 shows the discount wording, and a negative K sets text only for a new item. A stock item
    // with K of -1 leaves price, discounts and caption unset.
    if (kaynak == SepetKaynagi::Kampanya || k > 0) {
        w.Label2->setText(QStringLiteral("Kampanyalı Fiyat:"));
        w.indirimoran->setText(QStringLiteral("Kampanyalı ") + indirimYazi);
    } else if (k == 0) {
        w.indirimoran->setText(
            (kaynak == SepetKaynagi::Stok ? QStringLiteral("İndirim: %") : QStringLiteral("İndirim:  % ")) +
            indirimYazi);
    } else if (kaynak == SepetKaynagi::Yeni) {
        w.indirimoran->setText(QStringLiteral("İndirim:  % ") + indirimYazi);
    }
    if (ExecDialog(w) != QDialog::Accepted)
        return;
    const int miktar = w.Adet();
    const double fiyat = w.birimfiyat->Value();
    const IndirimOranlari ind = w.Oranlar();
    TSonucBilgisi& sb = cart.sbilgi();
    // The call runs inside Gonder before this function returns, so capturing by reference is
    // enough; TazeKopya gives SepetEkle2 a fresh login record to consume.
    Gonder(cart, [&](TServerMethods1Client& proxy) {
        return proxy.SepetEkle2(TazeKopya(sb), sb.CARINO(), Tam(s, "STOK_STOKNO"), Metin(s, "BARKOD"),
                                Metin(s, "ADI"), miktar, Tam(s, "KDV"), fiyat, ind[0], sb.Sirano(),
                                Tam(s, "K"), ind[1], ind[2], ind[3]);
    });
}

void SepetSatirDegistirAkisi(Cart& cart, int sirano) {
    ClientDataSet& s = cart.sepet();
    Tstokayarinti w;
    // The cart dataset stands on the line being changed, so every field read here belongs to that
    // line.
    ResimYukle(cart, Tam(s, "STOKNO"), *w.Image1);
    w.barkod->setText(Metin(s, "BARKOD"));
    w.adi->setText(Metin(s, "STOKADI"));
    w.marka->setText(Metin(s, "MARKA"));
    w.finishkod->setText(Metin(s, "FINISHKOD"));
    w.model->setText(Metin(s, "MODEL"));
    w.kdvoran = Sayi(s, "KDV");
    const IndirimOranlari kayitli{Sayi(s, "INDIRIMORANI1"), Sayi(s, "INDIRIMORANI2"),
                                  Sayi(s, "INDIRIMORANI3"), Sayi(s, "INDIRIMORANI4")};
    for (int i = 0; i < 4; ++i)
        w.edindirim[i]->SetValue(kayitli[i]);
    if (YoneticiMi(cart.sbilgi())) {
        w.FiyatDegistirilebilir();
        w.GridPanel2->setVisible(true);
    }
    w.birimfiyat->SetValue(Sayi(s, "BIRIMFIYAT"));
    w.adet->setValue(AdetSinirla(Tam(s, "MIKTAR")));
    // The line's texts are read before the dialog: the reload replaces them.
    const QString barkod = Metin(s, "BARKOD");
    const QString stokadi = Metin(s, "STOKADI");
    const qint32 kdv = Tam(s, "KDV");
    if (ExecDialog(w) != QDialog::Accepted)
        return;
    const int miktar = w.Adet();
    const double fiyat = w.birimfiyat->Value();
    TSonucBilgisi& sb = cart.sbilgi();
    Gonder(cart, [&](TServerMethods1Client& proxy) {
        return proxy.SepetGuncelle2(TazeKopya(sb), sb.CARINO(), 0, barkod, stokadi, miktar, kdv, fiyat,
                                    kayitli[0], sb.Sirano(), sirano, kayitli[1], kayitli[2], kayitli[3]);
    });
}

} // namespace nervalo
