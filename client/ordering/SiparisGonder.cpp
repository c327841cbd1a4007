/*
 * Sends a confirmed order. SiparisOnayla shows the TONAYSIP window, and once it is accepted it
 * reads the window's KN, kt, td and message. SiparisGonder then posts these to the server over the
 * cart's connection. The outcome is reported in a message box, and a success reloads the cart.
 */
#include "SiparisGonder.h"
#include "Cart.h"
#include "TONAYSIP.h"
#include "common/BaglantiAc.h"
#include "common/Dialogs.h"
#include "common/ErrorBox.h"
#include "common/MessageBox.h"
#include "remote/TServerMethods1Client.h"

namespace nervalo {

bool SiparisGonder(RemoteConnection& bagc, const TSonucBilgisi& sbilgi, int KN, int kt, int td,
                   const QString& aciklama) {
    // The copy is made before the connection opens and is moved into the call.
    std::unique_ptr<TSonucBilgisi> kopya = TazeKopya(sbilgi);
    if (!BaglantiAc(bagc, 1))
        return false;
    bool sonuc = false;
    {
        TServerMethods1Client proxy(bagc);
        sonuc = proxy.SiparisKaydet(std::move(kopya), sbilgi.CARINO(), td, kt, aciklama, sbilgi.Sirano(), KN);
    }
    bagc.Close();
    return sonuc;
}

void SiparisOnayla(Cart& cart, QWidget* owner, const QString& uyari, const QString& toplam) {
    try {
        TONAYSIP onay(owner, cart.bagc(), uyari, cart.sbilgi(), toplam);
        if (ExecDialog(onay) != QDialog::Accepted)
            return;
        if (SiparisGonder(cart.bagc(), cart.sbilgi(), onay.KN, onay.kt, onay.td, onay.Aciklama())) {
            MesajGoster(QStringLiteral("Siparişiniz Gönderildi !"), DialogType::Information,
                        {DialogButton::OK}, 0, DialogButton::OK);
            cart.SepetYenile();
        } else {
            MesajGoster(QStringLiteral("Sipariş Göndermede Hata"), DialogType::Error, {DialogButton::OK}, 0,
                        DialogButton::OK);
        }
    } catch (...) {
        // Started from a button: nobody above would show it.
        cart.bagc().Close();
        ShowDefaultError(ErrorText(std::current_exception()));
    }
}

} // namespace nervalo
