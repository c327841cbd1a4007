/*
 * Builds every tab's widget from the tab table and checks that table. Each builder takes the
 * TabContext, creates the tab with the shared connection, result record, cart and site, registers
 * the tab's grid column switch under its grid name, and returns a TabContent: the widget followed
 * by handlers, the second and third run on show and hide. TabTable holds one row per tab, and
 * CheckTabTable reports what in those rows does not fit together.
 */
#include "Tabs.h"
#include "Startup.h"
#include "TForm1.h"
#include "account/CariEkstreTab.h"
#include "catalogue/ProductListTab.h"
#include "catalogue/StockListTab.h"
#include "ordering/Cart.h"
#include "ordering/OncekiSiparislerTab.h"
#include "ordering/SepetTab.h"
#include "ordering/SiparisGonder.h"
#include "promotion/DuyurularTab.h"
#include "sales/Tbakiyesiparisler.h"
#include "sales/Ttumsiparisler.h"
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>
#include <memory>

namespace nervalo {

namespace {
// Holds the tab through a QPointer so a switch called after the tab is destroyed does nothing
// instead of touching freed memory.
template <class Tab> std::function<void(const QString&, bool)> ColumnSwitch(Tab* tab) {
    return [t = QPointer<Tab>(tab)](const QString& column, bool shown) {
        if (t)
            t->KolonGoster(column, shown);
    };
}

TabContent StokListesi(TabContext& c) {
    auto* tab = new StockListTab(c.site, c.bagc, c.sbilgi, c.cartEntry);
    // Raw pointers to the context's connection and result record are captured, so both must
    // outlive the tab and its closures.
    RemoteConnection* bagc = &c.bagc;
    TSonucBilgisi* sbilgi = &c.sbilgi;
    QPointer<QWidget> window(c.window);
    tab->SetSiparisleriGoster(
        [bagc, sbilgi, window](qint32 stokno) { TumSiparislerGoster(*bagc, *sbilgi, stokno, window); });
    c.registerColumns(QStringLiteral("cxGrid1"), ColumnSwitch(tab));
    QPointer<StockListTab> t(tab);
    // Only the fourth handler is set here; it empties the stock data set unless a search is
    // running or the set is not active.
    return {tab, {}, {}, [t] {
                if (t && !t->Searching() && t->stok().Active())
                    t->stok().EmptyDataSet();
            }};
}

TabContent UrunListesiSekmesi(TabContext& c, UrunListesi liste) {
    auto* tab = new ProductListTab(liste, c.site, c.bagc, c.sbilgi, c.cartEntry);
    // The new-stock list and the campaign list share one tab class but register under different
    // grid names.
    c.registerColumns(liste == UrunListesi::Yeniler ? QStringLiteral("cxGrid6")
                                                    : QStringLiteral("cxkampanyali"),
                      ColumnSwitch(tab));
    QPointer<ProductListTab> t(tab);
    return {tab,
            [t] {
                if (t)
                    t->Goster();
            },
            {}};
}

TabContent SepetSekmesi(TabContext& c) {
    SepetSekmesiBaglami baglam;
    Cart* cart = &c.cart;
    QPointer<QWidget> owner(c.window);
    // Sending the cart is skipped once the owner window is gone.
    baglam.siparisGonder = [cart, owner](const QString& uyari, const QString& toplam) {
        if (owner)
            SiparisOnayla(*cart, owner, uyari, toplam);
    };
    auto* tab = new SepetTab(c.cart, c.site, baglam);
    QPointer<SepetTab> t(tab);
    c.registerColumns(QStringLiteral("cxGrid2"), [t](const QString& column, bool shown) {
        if (!t)
            return;
        // The column is looked up by field name; a name the grid does not have (index below 0) is
        // ignored, otherwise visibility and chooser entry change together.
        const int i = t->grid()->ColumnOfField(column);
        if (i >= 0) {
            t->grid()->SetColumnVisible(i, shown);
            t->grid()->SetColumnInChooser(i, shown);
        }
    });
    return {tab,
            [t] {
                if (t)
                    t->ssepetShow();
            },
            {}};
}

TabContent OncekiSiparisler(TabContext& c) {
    OncekiSiparislerBaglami baglam;
    baglam.gifoncekiler = c.site.Busy();
    RemoteConnection* bagc = &c.bagc;
    TSonucBilgisi* sbilgi = &c.sbilgi;
    QPointer<QWidget> window(c.window);
    baglam.siparisBakiyeleri = [bagc, sbilgi, window] { SiparisBakiyeleriGoster(*bagc, *sbilgi, window); };
    // The all-orders view is opened with 0 as the stock number, where the stock list passes the
    // chosen row's number.
    baglam.tumSiparisler = [bagc, sbilgi, window] { TumSiparislerGoster(*bagc, *sbilgi, 0, window); };
    auto* tab = new OncekiSiparislerTab(c.bagc, c.sbilgi, baglam);
    QPointer<OncekiSiparislerTab> t(tab);
    return {tab,
            [t] {
                if (t)
                    t->soncekiShow();
            },
            {}};
}
TabContent CariEkstre(TabContext& c) {
    auto* tab = new CariEkstreTab(c.bagc, c.sbilgi, {c.site.Busy()});
    QPointer<CariEkstreTab> t(tab);
    return {tab,
            [t] {
                if (t)
                    t->sccariekstreShow();
            },
            {}};
}
TabContent Duyurular(TabContext& c) {
    // Outside the main window (a test host) the keys have nothing to act on.
    auto* form = qobject_cast<TForm1*>(c.window);
    auto* tab = new DuyurularTab(c.bagc, c.site.Busy(), form ? Hedefler(*form) : DuyuruHedefleri{});
    QPointer<DuyurularTab> t(tab);
    return {tab,
            [t] {
                if (t)
                    t->Goster();
            },
            {}};
}

// "Bakiyeler": a new backorder window on every show, freed on every hide,
// so each visit reloads and follows a change of the current account.
TabContent Bakiyeler(TabContext& c) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The show and hide closures share this pointer through the shared_ptr; it is a QPointer so it
    // reads null when the window was destroyed elsewhere.
    auto shown = std::make_shared<QPointer<Tbakiyesiparisler>>();
    QPointer<QWidget> p(page);
    RemoteConnection* bagc = &c.bagc;
    TSonucBilgisi* sbilgi = &c.sbilgi;
    return {page,
            [bagc, sbilgi, p, shown] {
                // A second show while a window still exists does not stack another one.
                if (!p || *shown)
                    return;
                auto* w = new Tbakiyesiparisler(*bagc, *sbilgi, {}, p);
                w->KolonlariAyarla(BakiyeGirisi::Sekme);
                w->Gom();
                p->layout()->addWidget(w);
                w->show();
                w->BakiyeAlalim();
                *shown = w;
            },
            [shown] {
                // Deleting a null pointer is a no-op, so a hide before any show, or after the
                // window was already destroyed, is harmless.
                delete shown->data();
                *shown = nullptr;
            }};
}
} // namespace

const std::vector<TabRow>& TabTable() {
    // Built once on first call and shared; each row gives sheet name, title, icon number, busy
    // indicator name and its place, builder, and the user-type element that shows the tab, if any.
    // Bakiyeler has no busy indicator, so its -1 place is not checked.
    static const std::vector<TabRow> rows = {
        {QStringLiteral("sstoklistesi"),
         QStringLiteral("Stok Listesi"),
         0,
         QStringLiteral("gifstokara"),
         0,
         StokListesi,
         {}},
        {QStringLiteral("ssepet"),
         QStringLiteral("Sepet"),
         8,
         QStringLiteral("gifsepet"),
         5,
         SepetSekmesi,
         {}},
        {QStringLiteral("sonceki"),
         QStringLiteral("Önceki Siparişler"),
         3,
         QStringLiteral("gifoncekiler"),
         4,
         OncekiSiparisler,
         {}},
        {QStringLiteral("sccariekstre"),
         QStringLiteral("Cari Ekstre"),
         1,
         QStringLiteral("gifekstre"),
         6,
         CariEkstre,
         {}},
        {QStringLiteral("syeniler"),
         QStringLiteral("Yeni Stoklar"),
         10,
         QStringLiteral("gifyeniler"),
         1,
         [](TabContext& c) { return UrunListesiSekmesi(c, UrunListesi::Yeniler); },
         {}},
        {QStringLiteral("skampanyali"), QStringLiteral("Kampanyalı Stoklar"), 6,
         QStringLiteral("gifkampanyali"), 2,
         [](TabContext& c) { return UrunListesiSekmesi(c, UrunListesi::Kampanyali); },
         UserElement::KampanyaliTab},
        {QStringLiteral("sTabSheetduyuru"),
         QStringLiteral("Duyurular"),
         5,
         QStringLiteral("gifduyuru"),
         3,
         Duyurular,
         {}},
        {QStringLiteral("sTabbakiyeler"), QStringLiteral("Bakiyeler"), 7, {}, -1, Bakiyeler, {}},
    };
    return rows;
}

QStringList CheckTabTable(const std::vector<TabRow>& rows) {
    QStringList problems;
    QSet<QString> sheets, titles, busies;
    QSet<int> places;
    QList<UserElement> tabElements;
    for (const TabRow& r : rows) {
        const QString at = QStringLiteral("tab '%1': ").arg(r.sheet);
        // Each name is inserted after the check, so a repeat is reported on its second and later
        // rows, not the first.
        if (r.sheet.isEmpty() || sheets.contains(r.sheet))
            problems << at + QStringLiteral("sheet name empty or repeated");
        sheets.insert(r.sheet);
        if (r.title.isEmpty() || titles.contains(r.title))
            problems << at + QStringLiteral("title empty or repeated");
        titles.insert(r.title);
        // The image number picks a resource path; for example image 8 must exist as
        // :/nervalo/icons/tab8.svg.
        if (!QFile::exists(QStringLiteral(":/nervalo/icons/tab%1.svg").arg(r.image)))
            problems << at + QStringLiteral("no image tab%1").arg(r.image);
        if (!r.busy.isEmpty()) {
            // Rows without a busy indicator skip this check; with one, both the name and the place
            // must be unused and the place at least 0.
            if (busies.contains(r.busy) || r.busyAt < 0 || places.contains(r.busyAt))
                problems << at + QStringLiteral("busy indicator '%1' repeated or without its own place")
                                     .arg(r.busy);
            busies.insert(r.busy);
            places.insert(r.busyAt);
        }
        if (r.shownBy) {
            // An element with grid columns, the customer key or the reports menu is not one that
            // shows a tab.
            if (ColumnsOf(*r.shownBy).size() > 0 || *r.shownBy == UserElement::MusteriTus ||
                *r.shownBy == UserElement::RaporlarMenu)
                problems << at + QStringLiteral("its user-type element is not a tab element");
            tabElements << *r.shownBy;
        }
    }
    // Every tab element of the user-type table belongs to exactly one row.
    if (tabElements.count(UserElement::KampanyaliTab) != 1)
        problems << QStringLiteral("the campaign tab's user-type rule is on %1 rows")
                        .arg(tabElements.count(UserElement::KampanyaliTab));
    return problems;
}

} // namespace nervalo
