/*
 * Runs the stock search tab: a search from the site's search bar goes through TabLoad on a cloned
 * connection, and its completion updates the caption or reports failure. The grid is built once,
 * with a custom "Fiyat Bilgisi" column drawn from the same dataset, and StokGridAyarla switches
 * between wide price columns and that cell. The popup and double-click pass the focused
 * STOK_STOKNO to the cart, the movements dialog or the order callback. The flag kampanyaGizli_
 * links KolonGoster, the width rule and the price text, so a hidden campaign price stays hidden in
 * all three.
 */
#include "StockListTab.h"
#include "CatalogueGrid.h"
#include "StockSearchRules.h"
#include "Thareket_stok.h"
#include "common/BaglantiAc.h"
#include "common/BusyIndicator.h"
#include "common/DataSetHelpers.h"
#include "common/Dialogs.h"
#include "common/ErrorBox.h"
#include "common/MessageBox.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace nervalo {

namespace {
const QString kBaslik = QStringLiteral("Stok Listesi");
const QString kFiyatBilgisi = QStringLiteral("Fiyat Bilgisi");
// Row heights of the wide and narrow layouts; the narrow rows are taller because the price cell
// holds up to four lines.
constexpr int kGenisSatir = 60;
constexpr int kDarSatir = 100;

// The columns switched by the width rule: shown wide, hidden narrow.
constexpr const char* kFiyatKolonlari[] = {"KDVDAHIL", "NETFIYAT", "KAMPFIYAT", "LISTEFIYAT1"};

// Yields 0 when the packet has no such column, so a missing KAMPFIYAT leaves the campaign line out
// of the price text.
double Sayi(const ClientDataSet& ds, const char* field, int row) {
    const int c = ds.FindField(QLatin1String(field));
    return c < 0 ? 0 : ds.Data().column(c).numberAt(row);
}

// Runs a handler of the grid or its menu; an error nobody catches goes to
// the default error box instead of through the event loop.
template <class F> void Guarded(F&& f) {
    // Catches everything, including non-std exceptions, and turns it into the default error box.
    try {
        f();
    } catch (...) {
        ShowDefaultError(ErrorText(std::current_exception()));
    }
}
} // namespace

StockListTab::StockListTab(TabSite& site, RemoteConnection& bagc, TSonucBilgisi& sbilgi, CartEntry& cart,
                           QWidget* parent)
    : QWidget(parent), site_(site), bar_(site.Search()), bagc_(bagc), sbilgi_(sbilgi), cart_(cart) {
    setObjectName(QStringLiteral("StokListesi"));
    BuildGrid();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);

    // The load gets hooks to detach and reattach the grid and to bracket updates, so the grid
    // never reads the dataset while a worker fills it; the search box is its control.
    LoadView view;
    view.busy = site_.Busy();
    view.control = bar_.box;
    view.detach = [this] { grid_->SetDataSource(nullptr); };
    view.attach = [this] { grid_->SetDataSource(&DataSource1_); };
    view.beginUpdate = [this] { grid_->BeginUpdate(); };
    view.endUpdate = [this] { grid_->EndUpdate(); };
    load_ = std::make_unique<TabLoad>(std::move(view));

    bar_.box->setFont(Yazi("Tahoma", 20));
    // The filter catches Enter and the Turkish letters of typed keys; see eventFilter.
    bar_.box->installEventFilter(this);
    connect(bar_.ara, &QAbstractButton::clicked, this, [this] {
        // Clicks on "Ara" are ignored while the search box is disabled.
        if (bar_.box->isEnabled())
            SpeedButton2Click();
    });
    connect(bar_.temizle, &QAbstractButton::clicked, this, &StockListTab::SpeedButton1Click);
    connect(grid_, &DataGrid::Resized, this, [this] {
        // A resize while the box is disabled leaves the layout alone.
        if (bar_.box->isEnabled())
            StokGridAyarla();
    });
    connect(grid_, &DataGrid::DoubleClicked, this, &StockListTab::cxGrid1DBTableView1DblClick);
    // Must follow BuildGrid, since the menu is attached to grid_.
    BuildPopup();
}

void StockListTab::SetSiparisleriGoster(std::function<void(qint32 stokno)> open) {
    siparisleriGoster_ = std::move(open);
    // An empty function disables the item again.
    s3_->setEnabled(bool(siparisleriGoster_));
}

void StockListTab::BuildPopup() {
    popstok_ = new QMenu(this);
    popstok_->setObjectName(QStringLiteral("popstok"));
    // Puts a separator between items but none before the first.
    const auto add = [this](const char* name, const QString& text) {
        if (!popstok_->actions().isEmpty())
            popstok_->addSeparator();
        QAction* a = popstok_->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    connect(add("S2", QStringLiteral("Sepete Ekle")), &QAction::triggered, this,
            &StockListTab::cxGrid1DBTableView1DblClick);
    // The stock item's own balance window does not exist: an item that does
    // nothing when clicked would only puzzle the user.
    add("B1", QStringLiteral("Sipariş Bakiyeleriniz"))->setEnabled(false);
    s3_ = add("S3", QStringLiteral("Siparişleri Göster"));
    // Stays disabled until SetSiparisleriGoster supplies a callback.
    s3_->setEnabled(false);
    connect(s3_, &QAction::triggered, this, [this] {
        // An empty list has no focused row, so nothing is opened.
        if (grid_->HasFocusedRow() && siparisleriGoster_)
            siparisleriGoster_(grid_->FocusedValue(QStringLiteral("STOK_STOKNO")).toInt());
    });
    connect(add("StokHareketleri1", QStringLiteral("Stok Hareketleri")), &QAction::triggered, this,
            &StockListTab::StokHareketGoster);
    grid_->SetPopupMenu(popstok_);
}

StockListTab::~StockListTab() {
    // The grid is a child widget and dies only in QWidget's destructor, after the member
    // DataSource1_ is gone, so it is detached first.
    grid_->SetDataSource(nullptr);
}

void StockListTab::BuildGrid() {
    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    using H = Hucre;
    KolonlariEkle(*grid_, {
                              {"DURUM", "Durum", true, 1, 0, true, H::Durum},
                              {"OEM1", "Oem1", false, 2, 136, true, H::Etiket},
                              {"OEM2", "Oem2", false, 2, 125, true, H::Etiket},
                              {"OEM3", "Oem3", false, 2, 139, true, H::Etiket},
                              {"BARKOD", "Barkod", true, 2, 199, true, H::Etiket},
                              {"ADI", "Açıklama", true, 3, 291, true, H::Etiket},
                              {"OEM4", "Oem4", false, 2, 244, true, H::Etiket},
                              {"STOK_STOKNO", "", false, 1, 84, false, H::Etiket},
                              {"FINISHKOD", "Finish Kod", false, 2, 404, true, H::Etiket},
                              {"URETICIKODU", "Üretici Kod", false, 2, 404, true, H::Etiket},
                              {"RESIM", "Resim", true, 1, 0, true, H::Resim},
                              {"BARKOD_BARKODNO", "", false, 1, 84, false, H::Etiket},
                              {"DIGERADI", "Diğer Adı", false, 3, 404, true, H::Etiket},
                              {"DPKOD", "", false, 2, 404, false, H::Etiket},
                              {"OEMNO", "Oem No", false, 2, 404, true, H::Etiket},
                              {"BIRIM", "Birim", false, 1, 84, true, H::Etiket},
                              {"MARKA", "Marka", true, 2, 404, true, H::Etiket},
                              {"MODEL", "Model", true, 2, 404, true, H::Etiket},
                              {"ANAGRUP", "Ana Grup", false, 2, 404, true, H::Etiket},
                              {"OZELKOD", "Özel Kod", true, 2, 204, true, H::Etiket},
                              {"KALAN", "", false, 1, 84, false, H::Etiket},
                              {"PKOD", " ", false, 1, 404, false, H::Etiket},
                              {"KDV", "", false, 1, 84, true, H::Etiket},
                              {"ALINANSIPARIS", "", false, 1, 84, false, H::Etiket},
                              {"VERILENSIPARIS", "", false, 1, 84, false, H::Etiket},
                              {"LISTEFIYAT1", "Liste Fiyatı", false, 2, 0, true, H::TekSatir},
                              {"KAMPFIYAT", "Kampanyalı Fiyat", false, 2, 0, true, H::TekSatir},
                              {"FIYAT", "Liste Fiyatı", false, 2, 84, true, H::Etiket},
                              {"Y", "Yeni", true, 1, 84, true, H::Yeni},
                              {"K", "Kampanyalı", true, 1, 84, true, H::Kampanya},
                              {"INDIRIMYAZI", "İndirim Oran", true, 2, 0, true, H::Ortali},
                              {"NETFIYAT", "Net Fiyatı", false, 2, 0, true, H::Etiket},
                              {"KDVDAHIL", "KDV Dahil Fiyat", true, 3, 0, true, H::Etiket},
                          });
    // This column has no field; StokGridAyarla finds it by caption, so kFiyatBilgisi must stay a
    // unique caption.
    GridColumn fiyat;
    fiyat.caption = kFiyatBilgisi;
    fiyat.tag = 2;
    fiyat.kind = CellKind::Custom;
    fiyat.customDraw = [this](QPainter& painter, const CustomCell& cell) {
        const GridColors& colors = grid_->Colors();
        // Paints the background itself: selection colour first, then alternating colours by grid
        // row, odd rows one colour and even rows the other.
        painter.fillRect(cell.rect, cell.selected           ? colors.selection
                                    : cell.gridRow % 2 != 0 ? colors.oddRow
                                                            : colors.evenRow);
        painter.setFont(cell.font);
        painter.setPen(cell.textColor);
        QString text = FiyatBilgisi(cell.dataRow);
        // The text's CR LF line ends become LF for drawing; the export keeps CR LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        painter.drawText(cell.rect.adjusted(10, 0, -10, 0),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, text);
        return true;
    };
    fiyat.exportText = [this](int dataRow) { return FiyatBilgisi(dataRow); };
    grid_->AddColumn(std::move(fiyat));
    UrunGridiKur(*grid_, GridColors{}, Yazi("Arial", 13));
    // Starts in the narrow layout's height until the first StokGridAyarla.
    grid_->SetRowHeight(kDarSatir);
    grid_->SetDataSource(&DataSource1_);
}

bool StockListTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar_.box && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both Return keys start the search and are swallowed, so the box sees no Enter.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SpeedButton2Click();
            return true;
        }
        // Typed Turkish letters enter as plain Latin ones; pasted text is
        // not a typed key and keeps its letters.
        const QString text = key->text();
        // Only a single typed character is rewritten; for example 'ş' inserts 's' and the original
        // key is dropped by returning true.
        if (text.size() == 1 && AramaHarfi(text.front()) != text.front()) {
            bar_.box->insert(QString(AramaHarfi(text.front())));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StockListTab::SpeedButton2Click() {
    if (Searching())
        return;
    // The tab is shown even when the text is then refused.
    site_.Show();
    const QString text = bar_.box->text();
    if (!AramaMetniYeterli(text)) {
        MesajGoster(kEnAzUcHarf, DialogType::Warning, {DialogButton::OK}, 0, DialogButton::OK);
        return;
    }
    // The worker copies the login record as it was when the search began.
    TSonucBilgisi bilgi;
    // A snapshot, so later changes to the login record do not reach a running search.
    bilgi.Kopyala(sbilgi_);
    // The worker writes the row count here and the completion reads it; both hold the same int.
    auto rows = std::make_shared<int>(0);
    // Each search gets its own connection clone, so the worker never shares the main connection.
    std::shared_ptr<RemoteConnection> clone = bagc_.Clone();
    // If the tab is destroyed before completion, the guarded pointer is null and the completion
    // does nothing.
    QPointer<StockListTab> self(this);
    load_->Start(
        [clone, stok = stok_, text, bilgi, rows] {
            // A fresh copy on each call, because StokListesiAl takes ownership of it while the
            // captured snapshot must remain.
            auto kopya = std::make_unique<TSonucBilgisi>();
            kopya->Kopyala(bilgi);
            return StokListesiAl(*clone, *stok, text, std::move(kopya), *rows);
        },
        [self, rows](bool hata) {
            if (self)
                self->AramaBitti(hata, *rows);
        },
        false);
    grid_->ClearFilters();
}

bool StockListTab::StokListesiAl(RemoteConnection& baglanti, ClientDataSet& stok, const QString& text,
                                 std::unique_ptr<TSonucBilgisi> bilgi, int& rows) {
    // A connection that cannot be opened counts as failure.
    if (!BaglantiAc(baglanti, 0))
        return true;
    try {
        TServerMethods1Client proxy(baglanti);
        LoadPacket(stok, proxy.StokAraGetir(text, std::move(bilgi)));
        // A packet without IND1 is treated as failed; rows stays 0.
        if (stok.FindField(QStringLiteral("IND1")) < 0)
            return true;
        // Counted before formatting, from the rows just loaded.
        rows = stok.RecordCount();
        SayiBicimle(stok);
        baglanti.Close();
        return false;
    } catch (...) {
        // Re-enables controls that an interrupted load may have left disabled, then reports
        // failure.
        if (stok.ControlsDisabled())
            stok.EnableControls();
        return true;
    }
}

void StockListTab::AramaBitti(bool hata, int rows) {
    // Both outcomes leave the search text selected and focused, ready for the next query.
    bar_.box->selectAll();
    bar_.box->setFocus();
    if (!hata) {
        // For example 42 rows give the caption "42=Stok Listesi".
        site_.SetCaption(QString::number(rows) + QLatin1Char('=') + kBaslik);
        return;
    }
    // An inactive dataset is left closed rather than emptied.
    if (stok_->Active())
        stok_->EmptyDataSet();
    MesajGoster(kBaglantiKurulamiyor, DialogType::Error, {DialogButton::OK}, 0, DialogButton::OK);
    site_.SetCaption(kBaslik);
}

void StockListTab::SpeedButton1Click() {
    if (!bar_.box->isEnabled())
        return;
    // The caption is reset only when there was a list to clear.
    if (stok_->Active()) {
        stok_->EmptyDataSet();
        site_.SetCaption(kBaslik);
    }
    site_.Show();
    grid_->ClearFilters();
    bar_.box->clear();
    bar_.box->selectAll();
    bar_.box->setFocus();
}

void StockListTab::StokGridAyarla() {
    // For example a frame 1280 wide is wide; 1152 is narrow, since the rule is strictly greater.
    const bool genis = GenisDuzen(site_.FrameWidth());
    grid_->BeginUpdate();
    for (const char* field : kFiyatKolonlari) {
        const int c = grid_->ColumnOfField(QLatin1String(field));
        // A campaign price the login took away stays away.
        const bool kampanya = qstrcmp(field, "KAMPFIYAT") == 0;
        // KAMPFIYAT shows only in the wide layout and only while the login has not hidden it.
        grid_->SetColumnVisible(c, genis && !(kampanya && kampanyaGizli_));
    }
    const int fiyat = grid_->ColumnOfCaption(kFiyatBilgisi);
    grid_->SetColumnVisible(fiyat, !genis);
    grid_->SetRowHeight(genis ? kGenisSatir : kDarSatir);
    // The proportional rule runs first so the fixed narrow widths below override it.
    grid_->ApplyWidthRule();
    if (!genis) {
        for (const char* oem : {"OEM1", "OEM2", "OEM3"})
            grid_->SetColumnWidth(grid_->ColumnOfField(QLatin1String(oem)), 80);
        grid_->SetColumnWidth(fiyat, 150);
    }
    grid_->EndUpdate();
}

std::optional<int> StockListTab::OdaktakiStokNo() const {
    // Also nullopt while the grid has no dataset, as during a load when it is detached.
    if (!grid_->HasFocusedRow() || !grid_->Model().DataSet())
        return std::nullopt;
    return grid_->FocusedValue(QStringLiteral("STOK_STOKNO")).toInt();
}

void StockListTab::cxGrid1DBTableView1DblClick() {
    Guarded([this] {
        const std::optional<int> stokno = OdaktakiStokNo();
        if (!stokno)
            return;
        // Moves the dataset's current record to the focused item before the dataset is handed to
        // SepeteKoy.
        stok_->Locate(QStringLiteral("STOK_STOKNO"), *stokno);
        SepeteKoy(cart_, SepetKaynagi::Stok, *stok_, *stokno);
    });
}

void StockListTab::StokHareketGoster() {
    Guarded([this] {
        const std::optional<int> stokno = OdaktakiStokNo();
        if (!stokno)
            return;
        // A separate clone for this call; when it cannot be opened nothing further happens here.
        const std::unique_ptr<RemoteConnection> clone = bagc_.Clone();
        if (!BaglantiAc(*clone, 0))
            return;
        Table packet = TServerMethods1Client(*clone).StokHareketVer(sbilgi_.CARINO(), *stokno);
        // Closed before the dialog opens; the dialog only needs the packet.
        clone->Close();
        Thareket_stok hareket(window(), std::move(packet));
        ExecDialog(hareket);
    });
}

QString StockListTab::FiyatBilgisi(int dataRow) const {
    const ClientDataSet& ds = *stok_;
    // A closed dataset or a row out of range gives empty text.
    if (!ds.Active() || dataRow < 0 || dataRow >= ds.RecordCount())
        return {};
    // A campaign price of 0 makes FiyatBilgisiMetni leave out the campaign line.
    const double kampanya = kampanyaGizli_ ? 0 : Sayi(ds, "KAMPFIYAT", dataRow);
    return FiyatBilgisiMetni(Sayi(ds, "LISTEFIYAT1", dataRow), kampanya, Sayi(ds, "NETFIYAT", dataRow),
                             Sayi(ds, "KDVDAHIL", dataRow));
}

void StockListTab::KolonGoster(const QString& field, bool shown) {
    // Only KAMPFIYAT sets the flag, which StokGridAyarla and FiyatBilgisi both read.
    if (field == QLatin1String("KAMPFIYAT"))
        kampanyaGizli_ = !shown;
    nervalo::KolonGoster(*grid_, field, shown);
}

} // namespace nervalo
