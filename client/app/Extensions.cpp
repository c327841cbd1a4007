#include "Extensions.h"
#include "TForm1.h"
#include "catalogue/CartEntry.h"
#include "catalogue/ProductListTab.h"
#include "catalogue/StockListTab.h"
#include "common/BusyIndicator.h"
#include "ordering/OrderingTabs.h"
#include "ordering/Sepet.h"
#include "sales/Tbakiyesiparisler.h"
#include "sales/Traporform.h"
#include "sales/Ttumsiparisler.h"
#include <QAbstractButton>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace nervalo {

namespace {
template <class T> T* Named(TForm1& form, const char* name) {
    return form.findChild<T*>(QLatin1String(name));
}

TabContent StokListesi(TForm1& form) {
    StockSearchBar bar;
    bar.araedit = form.araedit();
    bar.ara = Named<QAbstractButton>(form, "SpeedButton2");
    bar.temizle = Named<QAbstractButton>(form, "SpeedButton1");
    bar.gifstokara = Named<BusyIndicator>(form, "gifstokara");
    bar.sayfalar = form.pageControl();
    bar.popstok = Named<QMenu>(form, "popstok");
    bar.pencereGenisligi = [&form] { return form.width(); };
    bar.siparisleriGoster = [&form](qint32 stokno) {
        TumSiparislerGoster(form.bagc(), form.sbilgi(), stokno, &form);
    };
    auto* tab = new StockListTab(bar, form.bagc(), form.sbilgi(),
                                 SepetGirisi(form, form.bagc(), form.sbilgi(), Sepetim(form)));
    QPointer<StockListTab> t(tab);
    form.RegisterGridColumns(QStringLiteral("cxGrid1"), [t](const QString& column, bool shown) {
        if (t)
            t->KolonGoster(column, shown);
    });
    return {tab, {}, {}};
}

TabContent UrunListesiSekmesi(TForm1& form, UrunListesi liste) {
    const bool yeni = liste == UrunListesi::Yeniler;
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
// "Bakiyeler": a new backorder window on every show, freed on every hide,
// so each visit reloads and follows a change of the current account.
TabContent BakiyelerSekmesi(TForm1& form) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto benimbakiyesiparisler = std::make_shared<QPointer<Tbakiyesiparisler>>();
    QPointer<QWidget> p(page);
    return {page,
            [&form, p, benimbakiyesiparisler] {
                if (!p || *benimbakiyesiparisler)
                    return;
                auto* w = new Tbakiyesiparisler(form.bagc(), form.sbilgi(), {}, p);
                w->KolonlariAyarla(BakiyeGirisi::Sekme);
                w->Gom();
                p->layout()->addWidget(w);
                w->show();
                w->BakiyeAlalim();
                *benimbakiyesiparisler = w;
            },
            [benimbakiyesiparisler] {
                delete benimbakiyesiparisler->data();
                *benimbakiyesiparisler = nullptr;
            }};
}
} // namespace

QMap<QString, TabFactory> TabFactories() {
    return {
        {QStringLiteral("sstoklistesi"), StokListesi},
        {QStringLiteral("syeniler"), [](TForm1& f) { return UrunListesiSekmesi(f, UrunListesi::Yeniler); }},
        {QStringLiteral("skampanyali"),
         [](TForm1& f) { return UrunListesiSekmesi(f, UrunListesi::Kampanyali); }},
        {QStringLiteral("ssepet"), SepetSekmesi},
        {QStringLiteral("sonceki"), OncekiSiparislerSekmesi},
        {QStringLiteral("sTabbakiyeler"), BakiyelerSekmesi},
    };
}

StartupLoaders DefaultStartupLoaders() {
    const auto stub = [](TForm1&) {};
    return {stub, stub, stub, stub, stub, stub, stub};
}

std::function<void(TForm1&)> RaporlarAc() {
    return [](TForm1& form) { RaporlariGoster(form.bagc(), form.sbilgi(), &form); };
}

} // namespace nervalo
