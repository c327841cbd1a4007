/*
 * Supplies the main window's tab contents and start-up loaders. It reaches the window's parts by
 * object name through findChild. Each loader fetches over a fresh clone of the window's connection
 * on the calling thread. It then hands any window change to the main thread through Uygula, and a
 * QPointer check there skips the change once the window is gone. Callbacks that tabs and
 * announcements keep hold the window or the tab only through QPointer, so they do nothing after it
 * is destroyed.
 */
#include "Extensions.h"
#include "TForm1.h"
#include "catalogue/CartEntry.h"
#include "catalogue/ProductListTab.h"
#include "catalogue/StockListTab.h"
#include "common/Async.h"
#include "common/BusyIndicator.h"
#include "ordering/OrderingTabs.h"
#include "ordering/Sepet.h"
#include "promotion/AcilisAdimlari.h"
#include "promotion/AltPanel.h"
#include "promotion/Bannerlar.h"
#include "promotion/DuyurularTab.h"
#include "promotion/Tacilisreklam.h"
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>

namespace nervalo {

namespace {
template <class T> T* Named(TForm1& form, const char* name) {
    // The result is null when no child has this name or the child is of another type.
    return form.findChild<T*>(QLatin1String(name));
}

QWidget* Sheet(TForm1& form, const QString& name) {
    // The result is null for an unknown name, and indexOf(nullptr) then gives -1, so the callers
    // below do nothing.
    return form.pageControl()->findChild<QWidget*>(name);
}

void SekmeBasligiYaz(TForm1& form, const QString& sheet, const QString& caption) {
    const int i = form.pageControl()->indexOf(Sheet(form, sheet));
    // A tab removed from the tab widget also gives -1, and its caption is then left alone.
    if (i >= 0)
        form.pageControl()->setTabText(i, caption);
}

// A tab that the user type took away (the campaign tab of type 4) is not
// there to show: the key then does nothing.
void SekmeGoster(TForm1& form, const QString& sheet) {
    const int i = form.pageControl()->indexOf(Sheet(form, sheet));
    if (i >= 0)
        form.pageControl()->setCurrentIndex(i);
}

DuyuruHedefleri Hedefler(TForm1& form) {
    QPointer<TForm1> f(&form);
    DuyuruHedefleri h;
    h.kampanyali = [f] {
        if (f)
            SekmeGoster(*f, QStringLiteral("skampanyali"));
    };
    h.yeniler = [f] {
        if (f)
            SekmeGoster(*f, QStringLiteral("syeniler"));
    };
    // The search runs through the search button's click, the same path as the user's.
    h.stokAra = [f](const QString& text) {
        if (!f)
            return;
        f->araedit()->setText(text);
        if (auto* ara = Named<QAbstractButton>(*f, "SpeedButton2"))
            ara->click();
    };
    return h;
}

TabContent Duyurular(TForm1& form) {
    // The announcements tab uses the busy indicator "gifduyuru" and gets only a show handler.
    auto* tab = new DuyurularTab(form.bagc(), Named<BusyIndicator>(form, "gifduyuru"), Hedefler(form));
    QPointer<DuyurularTab> t(tab);
    return {tab,
            [t] {
                if (t)
                    t->Goster();
            },
            {}};
}

// Runs `apply` on the main thread while the window is still there.
void Uygula(TForm1& form, const std::function<void(TForm1&)>& apply) {
    QPointer<TForm1> f(&form);
    Synchronize([&] {
        if (f)
            apply(*f);
    });
}

void Banner(TForm1& form, BannerYeri yer) {
    // The fetch runs on the calling thread over its own clone, and nothing is applied when it
    // returns nothing.
    const auto banner = BannerGetir(*form.bagc().Clone(), yer);
    if (!banner)
        return;
    // The place chooses the target: Baslik goes to RxGIFAnimator1, Ust to RxGIFAnimator2 and Alt
    // to the panel Panel5. A missing widget is skipped.
    Uygula(form, [&](TForm1& f) {
        if (yer == BannerYeri::Alt) {
            if (auto* panel = Named<AltPanel>(f, "Panel5"))
                panel->AltBannerUygula(*banner);
        } else if (auto* label =
                       Named<QLabel>(f, yer == BannerYeri::Baslik ? "RxGIFAnimator1" : "RxGIFAnimator2")) {
            if (yer == BannerYeri::Baslik)
                BaslikBannerUygula(*label, *banner);
            else
                UstBannerUygula(*label, *banner);
        }
    });
}

TabContent StokListesi(TForm1& form) {
    StockSearchBar bar;
    bar.araedit = form.araedit();
    bar.ara = Named<QAbstractButton>(form, "SpeedButton2");
    bar.temizle = Named<QAbstractButton>(form, "SpeedButton1");
    bar.gifstokara = Named<BusyIndicator>(form, "gifstokara");
    bar.sayfalar = form.pageControl();
    bar.popstok = Named<QMenu>(form, "popstok");
    // The width callback holds the window by reference, not through QPointer.
    bar.pencereGenisligi = [&form] { return form.width(); };
    auto* tab = new StockListTab(bar, form.bagc(), form.sbilgi(),
                                 SepetGirisi(form, form.bagc(), form.sbilgi(), Sepetim(form)));
    QPointer<StockListTab> t(tab);
    // ApplyUserType later shows or hides columns of cxGrid1 through this hook.
    form.RegisterGridColumns(QStringLiteral("cxGrid1"), [t](const QString& column, bool shown) {
        if (t)
            t->KolonGoster(column, shown);
    });
    return {tab, {}, {}};
}

TabContent UrunListesiSekmesi(TForm1& form, UrunListesi liste) {
    const bool yeni = liste == UrunListesi::Yeniler;
    // Yeniler uses "gifyeniler" and grid "cxGrid6", and Kampanyali uses "gifkampanyali" and
    // "cxkampanyali".
    ProductListBar bar{Named<BusyIndicator>(form, yeni ? "gifyeniler" : "gifkampanyali"), form.pageControl()};
    auto* tab = new ProductListTab(liste, bar, form.bagc(), form.sbilgi(),
                                   SepetGirisi(form, form.bagc(), form.sbilgi(), Sepetim(form)));
    QPointer<ProductListTab> t(tab);
    form.RegisterGridColumns(yeni ? QStringLiteral("cxGrid6") : QStringLiteral("cxkampanyali"),
                             [t](const QString& column, bool shown) {
                                 if (t)
                                     t->KolonGoster(column, shown);
                             });
    return {tab,
            [t] {
                if (t)
                    t->Goster();
            },
            {}};
}
} // namespace

QMap<QString, TabFactory> TabFactories() {
    // Keys are tab sheet object names, and a sheet not listed here gets no content.
    return {
        {QStringLiteral("sstoklistesi"), StokListesi},
        {QStringLiteral("syeniler"), [](TForm1& f) { return UrunListesiSekmesi(f, UrunListesi::Yeniler); }},
        {QStringLiteral("skampanyali"),
         [](TForm1& f) { return UrunListesiSekmesi(f, UrunListesi::Kampanyali); }},
        {QStringLiteral("ssepet"), SepetSekmesi},
        {QStringLiteral("sonceki"), OncekiSiparislerSekmesi},
        {QStringLiteral("sTabSheetduyuru"), Duyurular},
    };
}

StartupLoaders DefaultStartupLoaders() {
    StartupLoaders l;
    l.KayanYaziAl = [](TForm1& form) {
        const auto text = KayanYaziGetir(*form.bagc().Clone());
        if (text)
            Uygula(form, [&](TForm1& f) {
                if (auto* panel = Named<AltPanel>(f, "Panel5"))
                    panel->KayanYaziGoster(*text);
            });
    };
    l.BannerREsimAl = [](TForm1& form) { Banner(form, BannerYeri::Baslik); };
    l.BannerREsimAlUst = [](TForm1& form) { Banner(form, BannerYeri::Ust); };
    l.BannerREsimAlAlt = [](TForm1& form) { Banner(form, BannerYeri::Alt); };
    l.AcilisReklamAdetAl = [](TForm1& form) {
        // The count is set to 0 on the main thread before the fetch, so a failed fetch leaves 0
        // and the caption unchanged.
        Uygula(form, [](TForm1& f) { f._acilisadet = 0; });
        const auto adet = AcilisReklamAdetGetir(*form.bagc().Clone());
        if (adet)
            Uygula(form, [&](TForm1& f) {
                f._acilisadet = *adet;
                SekmeBasligiYaz(f, QStringLiteral("sTabSheetduyuru"), DuyurularBasligi(*adet));
            });
    };
    l.BalonYaz = [](TForm1& form) {
        auto kopya = std::make_unique<TSonucBilgisi>();
        // The login record belongs to the window, so it is copied on the main thread and the copy
        // is handed to the fetch.
        Uygula(form, [&](TForm1& f) { kopya->Kopyala(f.sbilgi()); });
        const auto satirlar = BalonGetir(*form.bagc().Clone(), std::move(kopya));
        if (satirlar)
            Uygula(form, [&](TForm1& f) {
                BalonYaz(*satirlar, [&f](const QString& sheet, const QString& caption) {
                    SekmeBasligiYaz(f, sheet, caption);
                });
            });
    };
    l.AcilisReklamGoster = [](TForm1& form) {
        // The flag makes the advertisement window appear at most once while it stays set.
        if (form._acilisgoruldu)
            return;
        form._acilisgoruldu = true;
        AcilisReklamGoster(&form, form._acilisadet, form.bagc(), form.sbilgi(), Hedefler(form));
    };
    return l;
}

std::function<void(TForm1&)> RaporlarAc() {
    // An empty function, so the caller has to check it before calling.
    return {};
}

} // namespace nervalo
