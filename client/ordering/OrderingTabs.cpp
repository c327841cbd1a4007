/*
 * Wires the cart and the two ordering tabs into TForm1. The cart lives inside a SepetSahibi child
 * of the form, found by scanning the form's children, so every call returns the same cart until
 * the form is deleted. Each tab factory builds its context from the form's widgets and callbacks.
 * It then returns the tab with a show callback guarded by a QPointer.
 */
#include "OrderingTabs.h"
#include "OncekiSiparislerTab.h"
#include "Sepet.h"
#include "SepetTab.h"
#include "SiparisGonder.h"
#include "app/TForm1.h"
#include "catalogue/ProductListTab.h"
#include "catalogue/StockListTab.h"
#include "common/BusyIndicator.h"
#include "sales/Tbakiyesiparisler.h"
#include "sales/Ttumsiparisler.h"
#include <QPointer>

namespace nervalo {

namespace {
// Keeps the cart alive as long as the window.
class SepetSahibi final : public QObject {
public:
    SepetSahibi(TForm1& form, Sepet::KaynakBul kaynak)
        : QObject(&form), sepet_(form.bagc(), form.sbilgi(), std::move(kaynak)) {
        setObjectName(QStringLiteral("sepetSahibi"));
    }
    Sepet& sepet() { return sepet_; }

private:
    Sepet sepet_;
};

ClientDataSet* KaynakVeri(TForm1& form, SepetKaynagi kaynak) {
    // Stock items come from the StockListTab. The other two sources come from the ProductListTab
    // found by object name.
    if (kaynak == SepetKaynagi::Stok) {
        auto* tab = form.findChild<StockListTab*>();
        // Returns null when the form has no such tab.
        return tab ? &tab->stok() : nullptr;
    }
    const QString name =
        kaynak == SepetKaynagi::Yeni ? QStringLiteral("YeniStoklar") : QStringLiteral("KampanyaliStoklar");
    auto* tab = form.findChild<ProductListTab*>(name);
    return tab ? &tab->veri() : nullptr;
}
} // namespace

Sepet& Sepetim(TForm1& form) {
    // Only direct children are searched, and the first SepetSahibi found is used.
    for (QObject* child : form.children())
        if (auto* sahibi = dynamic_cast<SepetSahibi*>(child))
            return sahibi->sepet();
    // The finder stored in the cart holds a QPointer, so once the form is gone it returns null
    // instead of touching it.
    QPointer<TForm1> f(&form);
    return (new SepetSahibi(form, [f](SepetKaynagi k) { return f ? KaynakVeri(*f, k) : nullptr; }))->sepet();
}

TabContent SepetSekmesi(TForm1& form) {
    SepetSekmesiBaglami baglam;
    baglam.gifsepet = form.findChild<BusyIndicator*>(QStringLiteral("gifsepet"));
    baglam.sayfalar = form.pageControl();
    baglam.araedit = form.araedit();
    Sepet* sepet = &Sepetim(form);
    QPointer<TForm1> owner(&form);
    // The raw cart pointer stays valid while the form lives, and owner checks that the form still
    // does.
    baglam.siparisGonder = [sepet, owner](const QString& uyari, const QString& toplam) {
        if (owner)
            SiparisOnayla(*sepet, owner, uyari, toplam);
    };
    auto* tab = new SepetTab(Sepetim(form), baglam);
    QPointer<SepetTab> t(tab);
    // Choosing a cxGrid2 column sets its visibility and its chooser entry together. A field the
    // grid does not have (c < 0) is ignored.
    form.RegisterGridColumns(QStringLiteral("cxGrid2"), [t](const QString& column, bool shown) {
        if (!t)
            return;
        const int c = t->grid()->ColumnOfField(column);
        if (c >= 0) {
            t->grid()->SetColumnVisible(c, shown);
            t->grid()->SetColumnInChooser(c, shown);
        }
    });
    return {tab,
            [t] {
                if (t)
                    t->ssepetShow();
            },
            {}};
}

TabContent OncekiSiparislerSekmesi(TForm1& form) {
    OncekiSiparislerBaglami baglam;
    baglam.gifoncekiler = form.findChild<BusyIndicator*>(QStringLiteral("gifoncekiler"));
    baglam.siparisBakiyeleri = [&form] { SiparisBakiyeleriGoster(form.bagc(), form.sbilgi(), &form); };
    baglam.tumSiparisler = [&form] { TumSiparislerGoster(form.bagc(), form.sbilgi(), 0, &form); };
    auto* tab = new OncekiSiparislerTab(form.bagc(), form.sbilgi(), baglam);
    QPointer<OncekiSiparislerTab> t(tab);
    return {tab,
            [t] {
                if (t)
                    t->soncekiShow();
            },
            {}};
}

} // namespace nervalo
