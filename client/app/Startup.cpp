/*
 * Defines the start-up steps as pure fetch-then-describe functions. Each step fetches over the
 * connection clone it is given and returns a closure that holds the fetched values by value. The
 * caller can then run that closure on the main thread without touching anything of the worker.
 * Each closure checks for the window part it changes and skips the change when the part is null.
 */
#include "Startup.h"
#include "TForm1.h"
#include "promotion/AcilisAdimlari.h"
#include "promotion/AltPanel.h"
#include "promotion/Bannerlar.h"
#include "promotion/Tacilisreklam.h"
#include "sales/Traporform.h"
#include <QLabel>
#include <QPointer>
#include <memory>

namespace nervalo {

namespace {
StartupStep Banner(BannerYeri yer) {
    return [yer](RemoteConnection& clone, const TSonucBilgisi&) -> StartupApply {
        // The place is captured by value, so one Banner call serves each of the three steps.
        auto banner = BannerGetir(clone, yer);
        if (!banner)
            return {};
        // The banner is moved into the closure, so it lives as long as the change does.
        return [yer, b = std::move(*banner)](TForm1& f) {
            if (yer == BannerYeri::Alt) {
                if (f.panel5())
                    f.panel5()->AltBannerUygula(b);
            } else if (yer == BannerYeri::Baslik) {
                if (f.headerBanner())
                    BaslikBannerUygula(*f.headerBanner(), b);
            } else if (f.upperBanner()) {
                UstBannerUygula(*f.upperBanner(), b);
            }
        };
    };
}
} // namespace

DuyuruHedefleri Hedefler(TForm1& form) {
    QPointer<TForm1> f(&form);
    DuyuruHedefleri h;
    h.kampanyali = [f] {
        if (f)
            f->ShowSheet(QStringLiteral("skampanyali"));
    };
    h.yeniler = [f] {
        if (f)
            f->ShowSheet(QStringLiteral("syeniler"));
    };
    h.stokAra = [f](const QString& text) {
        if (f)
            f->SearchStock(text);
    };
    return h;
}

StartupLoaders DefaultStartupLoaders() {
    StartupLoaders l;
    l.KayanYaziAl = [](RemoteConnection& clone, const TSonucBilgisi&) -> StartupApply {
        auto text = KayanYaziGetir(clone);
        if (!text)
            return {};
        return [t = *text](TForm1& f) {
            if (f.panel5())
                f.panel5()->KayanYaziGoster(t);
        };
    };
    l.BannerREsimAl = Banner(BannerYeri::Baslik);
    l.BannerREsimAlUst = Banner(BannerYeri::Ust);
    l.BannerREsimAlAlt = Banner(BannerYeri::Alt);
    l.AcilisReklamAdetAl = [](RemoteConnection& clone, const TSonucBilgisi&) -> StartupApply {
        // Any failure leaves the count at 0: no advertisement window.
        const auto adet = AcilisReklamAdetGetir(clone);
        // A failed fetch gives n = 0 and known = false: the count becomes 0 and the caption keeps
        // its text.
        const qint32 n = adet ? *adet : 0;
        return [n, known = bool(adet)](TForm1& f) {
            f._acilisadet = n;
            if (known)
                f.SetSheetCaption(QStringLiteral("sTabSheetduyuru"), DuyurularBasligi(n));
        };
    };
    l.BalonYaz = [](RemoteConnection& clone, const TSonucBilgisi& login) -> StartupApply {
        // The fetch receives its own copy of the login record and owns it.
        auto kopya = std::make_unique<TSonucBilgisi>();
        kopya->Kopyala(login);
        auto satirlar = BalonGetir(clone, std::move(kopya));
        if (!satirlar)
            return {};
        return [s = std::move(*satirlar)](TForm1& f) {
            BalonYaz(
                s, [&f](const QString& sheet, const QString& caption) { f.SetSheetCaption(sheet, caption); });
        };
    };
    l.AcilisReklamGoster = [](TForm1& form) {
        if (form._acilisgoruldu)
            return;
        // The flag is set before the window opens, so a second call does nothing while the first
        // is still showing.
        form._acilisgoruldu = true;
        AcilisReklamGoster(&form, form._acilisadet, form.bagc(), form.sbilgi(), Hedefler(form));
    };
    return l;
}

std::function<void(TForm1&)> RaporlarAc() {
    // The reports window opens with the main window as its parent, over the same connection and
    // login record.
    return [](TForm1& form) { RaporlariGoster(form.bagc(), form.sbilgi(), &form); };
}

} // namespace nervalo
