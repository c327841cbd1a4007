/*
 * Builds the cart tab: a grid bound to the cart's `sepet` dataset through `source_`, a hidden
 * group of total labels, the selection buttons, and the send and export buttons. Showing the tab
 * starts the overdue-warning lookup on a cloned connection, then reloads the cart through a
 * TabLoad whose view unbinds the grid and disables the tab while the worker replaces the dataset.
 * The completion writes the caption and the totals. Row actions locate the focused row by SIRANO,
 * call the server over the cart's connection, and then either recompute the totals (selection
 * changes) or ask the cart to reload (deletes). "Gönder" hands the warning text and the
 * grand-total text to the context's callback.
 */
#include "SepetTab.h"
#include "Cart.h"
#include "EtiketSatirlari.h"
#include "Kolon.h"
#include "SepetHesap.h"
#include "catalogue/StockIcons.h"
#include "common/Async.h"
#include "common/BaglantiAc.h"
#include "common/BusyIndicator.h"
#include "common/DataSetHelpers.h"
#include "common/MessageBox.h"
#include "kit/XlsxExport.h"
#include "remote/TServerMethods1Client.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace nervalo {

namespace {
// Deitir1Click compares the focused column's header text with this caption to choose between
// toggling SEC and opening the change flow, so the two must stay the same text.
const QString kSec = QStringLiteral("Seç");
// Below this screen width the cart grid fits its columns to their contents.
constexpr int kGenisEkran = 1152;

// The cart grid's columns in display order.
const Kolon kKolonlar[] = {
    {"VERILISTARIHI", "Sipariş Tarihi", true, 1, true},
    {"SIRANO", "", false, 0, false},
    {"SIPARISNO", "Sipariş No", false, 0, true},
    {"CARINO", "", false, 0, false},
    {"TARIH", "Tarih", false, 1, true},
    {"AKTAR", "", false, 0, false},
    {"STOKNO", "", false, 0, false},
    {"BARKOD", "Barkod", true, 2, true},
    {"FINISHKOD", "FinishKod", true, 2, true},
    {"OEMNO", "OEMNo", true, 2, true},
    {"STOKADI", "Stok Açıklama", true, 3, true},
    {"MIKTAR", "Miktar", true, 1, true},
    {"BIRIMFIYAT", "Birim Fiyat", true, 1, true},
    {"TUTAR", "Tutar", true, 1, true},
    {"INDIRIMYAZI", "İndirim Oran", true, 2, true},
    {"INDIRIMORANI1", "İndirim Oranı %", false, 1, false},
    {"INDIRIMORANI2", "", false, 1, false},
    {"INDIRIMORANI3", "", false, 1, false},
    {"INDIRIMTUTAR", "İndirim Tutar", false, 1, false},
    {"NETBIRIMFIYAT", "Net Fiyat", true, 1, true},
    {"KDV", "", true, 1, true},
    {"VERGITUTARI", "Vergi Tutarı", true, 1, true},
    {"NETTUTAR", "Net Tutar", true, 1, true},
    {"KUR", "Kur", false, 1, true},
    {"KURTL", "", false, 1, false},
    {"VERENIDNO", "", false, 1, false},
    {"SAAT", "Saat", false, 1, true},
    {"TESLIMID", "", false, 1, false},
    {"KARGOID", "", false, 1, false},
    {"ACIKLAMA", "Açıklama", false, 1, true},
    {"IDNO", "", false, 1, false},
    {"VERENSIRANO", "", false, 1, false},
    {"VEREN", "Veren", true, 1, true},
    {"CARIKOD", "Cari Kod", false, 1, false},
    {"CARIADI", "Cari Adı", false, 1, false},
    {"OEM1", "", false, 1, true},
    {"OEM2", "", false, 1, true},
    {"OEM3", "", false, 1, true},
    {"OEM4", "", false, 1, true},
    {"STOK_STOKNO", "", false, 1, false},
    {"URETICIKODU", "", false, 1, false},
    {"DIGERADI", "", false, 1, true},
    {"DPKOD", "", false, 1, true},
    {"MARKA", "Marka", false, 1, true},
    {"MODEL", "Model", false, 1, true},
    {"ANAGRUP", "Ana Grup", false, 1, true},
    {"OZELKOD", "Özel Kod", false, 1, true},
    {"PKOD", "", false, 1, true},
    {"DURUM", "Durum", true, 1, true},
    {"KALAN", "Kalan", false, 1, false},
    {"INDIRIMORANI4", "", false, 0, true},
};

// The image list of the status column: index → stock state (−1: no picture).
const int kDurumResimleri[] = {1, 4, 3, -1, 0, 5, -1, -1, 2, -1};

// Makes the DURUM column an icon column: one image per entry of kDurumResimleri, taken in order,
// plus the value and caption items the grid uses for the status values.
GridColumn DurumKolonu(GridColumn c) {
    c.kind = CellKind::Icon;
    // Each entry appends exactly one image, and a negative entry still appends an empty icon, so
    // the ten entries always give ten images and later positions never shift.
    for (const int state : kDurumResimleri)
        c.images << (state < 0 ? QIcon() : StockStateIcon(state));
    c.items = {{0, QStringLiteral("Yok"), 4},
               {4, QStringLiteral("Özel Sipariş"), 1},
               {3, QStringLiteral("Yolda"), 2},
               {QStringLiteral("1"), QStringLiteral("Var"), 0},
               {QStringLiteral("5"), QStringLiteral("Tedarik Sürecinde"), 5},
               {2, QStringLiteral("Telefon Açınız"), 8},
               {{}, {}, 3},
               {{}, {}, 6},
               {{}, {}, 7},
               {{}, {}, 9}};
    return c;
}

// Each total label shows "0,00" until the first SepetToplamHesapla, and the grand-total label's
// text is what Button1Click passes on.
QLabel* DegerEtiketi(const char* name, QWidget* parent) {
    auto* l = new QLabel(QStringLiteral("0,00"), parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

void Bilgi(const QString& text) {
    MesajGoster(text, DialogType::Information, {DialogButton::OK}, 0, DialogButton::OK);
}

// Only an explicit Yes returns true; No, which is also the default passed here, or any other
// answer gives false.
bool Sor(const QString& text) {
    return MesajGoster(text, DialogType::Confirmation, {DialogButton::Yes, DialogButton::No}, 0,
                       DialogButton::No) == DialogButton::Yes;
}
} // namespace

// The grid is built and bound to `source_` (which wraps the cart's `sepet`) before the TabLoad
// exists. The load view's detach and attach hooks unbind and rebind that same source, so the grid
// does not read the dataset while the worker replaces it.
SepetTab::SepetTab(Cart& cart, TabSite& site, SepetSekmesiBaglami baglam, QWidget* parent)
    : QWidget(parent), cart_(cart), site_(site), baglam_(std::move(baglam)), source_(&cart.sepet()) {
    setObjectName(QStringLiteral("SepetSekmesi"));
    // Runs before BuildGrid, which fetches the status pictures through StockStateIcon.
    InitCatalogueResources();
    BuildGrid();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid_, 1);
    layout->addWidget(BuildBottom());

    LoadView view;
    view.busy = site_.Busy();
    // The whole tab: the grid and its popup, "Seç", the selection and delete
    // buttons, "Gönder" and "Excel Kaydet" all read or write `sepet`, which
    // the reload replaces on a worker.
    view.control = this;
    view.detach = [this] { grid_->SetDataSource(nullptr); };
    view.attach = [this] { grid_->SetDataSource(&source_); };
    view.beginUpdate = [this] { grid_->BeginUpdate(); };
    view.endUpdate = [this] { grid_->EndUpdate(); };
    load_ = std::make_unique<TabLoad>(std::move(view));
}

// `source_` is a member and is destroyed right after this body, while the grid is a child widget
// deleted later by the QWidget base. Unbinding here keeps the grid from holding a pointer to a
// destroyed source.
SepetTab::~SepetTab() {
    grid_->SetDataSource(nullptr);
}

// The SEC check column is added first and kKolonlar follows in order, so a field's grid column
// index is its position in kKolonlar plus one. Summaries are attached by index, and the index is
// looked up by field name.
void SepetTab::BuildGrid() {
    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid2"));
    GridColumn sec;
    sec.fieldName = QStringLiteral("SEC");
    sec.caption = kSec;
    sec.tag = 1;
    sec.inChooser = false;
    sec.kind = CellKind::CheckBox;
    // Checking writes 1 and unchecking writes 0. These are the values the totals count (only SEC =
    // 1) and the values Deitir1Click toggles between.
    sec.checkedValue = 1;
    sec.uncheckedValue = 0;
    sec.incrementalSearch = false;
    sec.alignment = Qt::AlignCenter;
    grid_->AddColumn(sec);
    for (const Kolon& k : kKolonlar) {
        GridColumn c = KolonYap(k);
        if (c.fieldName == QLatin1String("INDIRIMYAZI"))
            c.alignment = Qt::AlignCenter;
        grid_->AddColumn(c.fieldName == QLatin1String("DURUM") ? DurumKolonu(c) : c);
    }
    // Footer summaries: a row count under VERILISTARIHI, sums of MIKTAR and NETTUTAR under their
    // own columns (NETTUTAR in the amount format), and a second count given column −1 rather than
    // a grid column.
    grid_->AddSummary({SummaryKind::Count, {}, grid_->ColumnOfField(QStringLiteral("VERILISTARIHI")), {}});
    grid_->AddSummary(
        {SummaryKind::Sum, QStringLiteral("MIKTAR"), grid_->ColumnOfField(QStringLiteral("MIKTAR")), {}});
    grid_->AddSummary({SummaryKind::Sum, QStringLiteral("NETTUTAR"),
                       grid_->ColumnOfField(QStringLiteral("NETTUTAR")), QLatin1String(kAmountFormat)});
    grid_->AddSummary({SummaryKind::Count, {}, -1, {}});
    grid_->SetRowHeight(60);
    grid_->SetHeaderHeight(40);
    grid_->SetFilterButtons(true);
    grid_->SetFooterVisible(true);
    grid_->SetIncrementalSearch(true);
    grid_->SetGridLines(true);
    GridColors colors;
    colors.evenRow = QColor(0xEF, 0xEF, 0xEF);
    colors.oddRow = QColor(0xFF, 0xFF, 0xFF);
    grid_->SetColors(colors);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    grid_->setFont(font);
    grid_->SetDataSource(&source_);

    // All three actions reuse handlers that refuse to run while the cart is loading, so the menu
    // itself needs no enabling logic.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    popup_->addAction(QStringLiteral("Satır Değiştir"), this, &SepetTab::Deitir1Click);
    popup_->addSeparator();
    popup_->addAction(QStringLiteral("Satır Sil"), this, &SepetTab::SatrSil1Click);
    popup_->addSeparator();
    popup_->addAction(QStringLiteral("Hepsini Sil"), this, &SepetTab::HepsiniSil1Click);
    grid_->SetPopupMenu(popup_);

    // A double-click takes the same path as "Satır Değiştir", so double-clicking the Seç column
    // toggles the selection instead of opening the change flow.
    connect(grid_, &DataGrid::DoubleClicked, this, &SepetTab::Deitir1Click);
    connect(grid_, &DataGrid::Resized, this, &SepetTab::CxGrid2Resize);
}

// Two stacked panels. A 41-pixel strip holds the two selection buttons and the red overdue-warning
// label, which takes the remaining width. A 131-pixel panel holds the hidden totals group on the
// left and "Gönder" above "Excel Kaydet" on the right.
QWidget* SepetTab::BuildBottom() {
    auto* bottom = new QWidget(this);
    auto* column = new QVBoxLayout(bottom);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* panelsec = new QWidget(bottom);
    panelsec->setObjectName(QStringLiteral("panelsec"));
    panelsec->setFixedHeight(41);
    auto* row = new QHBoxLayout(panelsec);
    row->setContentsMargins(0, 0, 0, 0);
    auto* hepsi = new QPushButton(QStringLiteral("Hepsini Seç"), panelsec);
    hepsi->setObjectName(QStringLiteral("Button4"));
    auto* kaldir = new QPushButton(QStringLiteral("Seçimleri Kaldır"), panelsec);
    kaldir->setObjectName(QStringLiteral("Button5"));
    for (QPushButton* b : {hepsi, kaldir}) {
        b->setFixedWidth(150);
        row->addWidget(b);
    }
    lbluyarbakiye_ = new QLabel(panelsec);
    lbluyarbakiye_->setObjectName(QStringLiteral("lbluyarbakiye"));
    QFont uyari(QStringLiteral("Tahoma"));
    uyari.setPixelSize(16);
    uyari.setBold(true);
    lbluyarbakiye_->setFont(uyari);
    lbluyarbakiye_->setStyleSheet(QStringLiteral("color: red;"));
    lbluyarbakiye_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(lbluyarbakiye_, 1);
    connect(hepsi, &QPushButton::clicked, this, &SepetTab::Button4Click);
    connect(kaldir, &QPushButton::clicked, this, &SepetTab::Button5Click);
    column->addWidget(panelsec);

    auto* panel = new QWidget(bottom);
    panel->setFixedHeight(131);
    auto* lower = new QHBoxLayout(panel);
    // The totals travel in labels of a group that is never shown: the
    // confirmation window reads the grand total from its label.
    auto* mesaj = new QGroupBox(QStringLiteral("Mesaj"), panel);
    mesaj->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(mesaj);
    // SepetToplamHesapla writes the cart total into aratoplaml_ ("Toplam:") and the net amount
    // into nettutarl_ ("Ara Toplam:"), so the label names do not follow their captions.
    aratoplaml_ = DegerEtiketi("aratoplaml", mesaj);
    indiriml_ = DegerEtiketi("indiriml", mesaj);
    nettutarl_ = DegerEtiketi("nettutarl", mesaj);
    vergil_ = DegerEtiketi("vergil", mesaj);
    geneltoplaml_ = DegerEtiketi("geneltoplaml", mesaj);
    EtiketSatirlari(*grid, mesaj,
                    {{"Toplam:", aratoplaml_},
                     {"İndirim Toplam:", indiriml_},
                     {"Ara Toplam:", nettutarl_},
                     {"Vergi:", vergil_},
                     {"Genel Toplam:", geneltoplaml_}});
    mesaj->setVisible(false);
    lower->addWidget(mesaj);
    lower->addStretch(1);
    auto* buttons = new QVBoxLayout;
    auto* gonder = new QPushButton(QStringLiteral("Gönder"), panel);
    gonder->setObjectName(QStringLiteral("Button1"));
    auto* excel = new QPushButton(QStringLiteral("Excel Kaydet"), panel);
    excel->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(gonder);
    buttons->addWidget(excel);
    lower->addLayout(buttons);
    connect(gonder, &QPushButton::clicked, this, &SepetTab::Button1Click);
    connect(excel, &QPushButton::clicked, this, &SepetTab::Button2Click);
    column->addWidget(panel);
    return bottom;
}

void SepetTab::ssepetShow() {
    // A page of a window not yet on screen is shown to nobody: it loads when
    // it is (and a window being built must not start asking the server).
    if (load_->Running() || !isVisible())
        return;
    // The warning is emptied before the new lookup starts, so a text from an earlier show does not
    // stay on screen while the answer is pending.
    lbluyarbakiye_->clear();
    CariBakiyeUyariBak();
    QPointer<SepetTab> self(this);
    // The worker only runs the cart's reloader and returns false as a result that the completion
    // ignores.
    load_->Start(
        [yenile = cart_.Yenileyici()] {
            yenile();
            return false;
        },
        [self](bool) {
            // The tab can be destroyed while the reload runs; the QPointer turns the completion
            // into a no-op in that case.
            if (!self)
                return;
            // A cart never loaded counts as an empty one.
            self->site_.SetCaption(QString::number(self->cart_.sepet().RecordCount()) +
                                   QStringLiteral("=Sepet"));
            self->SepetToplamHesapla();
        },
        false);
}

// Asks the server for the cari's overdue text on a clone of the cart's connection, with CARINO
// read before the task starts. The answer comes back through a shared string. A failed open leaves
// it empty, and a thrown standard exception empties it, so any failure ends with an empty warning
// label.
void SepetTab::CariBakiyeUyariBak() {
    auto uyari = std::make_shared<QString>();
    Async(this, [clone = std::shared_ptr<RemoteConnection>(cart_.bagc().Clone()),
                 carino = cart_.sbilgi().CARINO(), uyari] {
        if (!BaglantiAc(*clone, 0))
            return;
        try {
            TServerMethods1Client proxy(*clone);
            *uyari = proxy.CariVadeGunGecmismiBul(carino);
        } catch (const std::exception&) {
            uyari->clear();
        }
        // The clone is closed on the worker after the call, whether the call succeeded or threw.
        clone->Close();
    })->Await([this, uyari] { lbluyarbakiye_->setText(*uyari); });
}

// The shared calculator walks the whole cart and leaves `sepet` at its end. Any code that relies
// on the current row afterwards must locate that row again.
void SepetTab::SepetToplamHesapla() {
    const SepetToplamlari t = nervalo::SepetToplamHesapla(cart_.sepet());
    aratoplaml_->setText(TutarYaz(t.toplam));
    indiriml_->setText(TutarYaz(t.indirim));
    vergil_->setText(TutarYaz(t.vergi));
    nettutarl_->setText(TutarYaz(t.araToplam));
    geneltoplaml_->setText(TutarYaz(t.genelToplam));
}

// LocateFocused moves `sepet` onto the grid's focused row by SIRANO. When there is no focused row
// or the locate fails, nothing happens.
void SepetTab::Deitir1Click() {
    if (cart_.Yukleniyor() || !grid_->HasFocusedRow() || !grid_->LocateFocused(QStringLiteral("SIRANO")))
        return;
    ClientDataSet& sepet = cart_.sepet();
    const int sirano = sepet.FieldByName(QStringLiteral("SIRANO")).AsInteger();
    const int kolon = grid_->FocusedColumn();
    // No focused column (−1) or any column other than Seç opens the change flow for that line
    // number.
    if (kolon < 0 || grid_->Column(kolon).HeaderText() != kSec) {
        cart_.SepetSatirDegistir(sirano);
        return;
    }
    const Field sec = sepet.FieldByName(QStringLiteral("SEC"));
    // Only a non-null 0 becomes 1; everything else becomes 0. For example: SEC 0 → 1, SEC 1 → 0,
    // SEC null → 0.
    const int yeni = !sec.IsNull() && sec.AsFloat() == 0 ? 1 : 0;
    sepet.Edit();
    sec.SetAsInteger(yeni);
    sepet.Post();
    // The local post updates the grid at once; SecimKaydet passes the same line number and value
    // on to the cart.
    cart_.SecimKaydet(sirano, yeni);
    // Recomputing here also moves `sepet` to its end.
    SepetToplamHesapla();
}

// Sets SEC to `secim` on every row, posting each row and calling SecimKaydet once per row. A
// closed dataset, or one without a SEC field, is left alone, but the totals are still recomputed
// (zeros for a closed dataset). Afterwards the site's search box gets focus with its text
// selected, if it exists and is enabled.
void SepetTab::HepsiniIsaretle(int secim) {
    if (cart_.Yukleniyor())
        return;
    ClientDataSet& sepet = cart_.sepet();
    if (sepet.Active() && sepet.FindField(QStringLiteral("SEC")) >= 0) {
        for (sepet.First(); !sepet.Eof(); sepet.Next()) {
            sepet.Edit();
            sepet.FieldByName(QStringLiteral("SEC")).SetAsInteger(secim);
            sepet.Post();
            cart_.SecimKaydet(sepet.FieldByName(QStringLiteral("SIRANO")).AsInteger(), secim);
        }
    }
    SepetToplamHesapla();
    if (QLineEdit* box = site_.Search().box; box && box->isEnabled()) {
        box->selectAll();
        box->setFocus();
    }
}

void SepetTab::Button4Click() {
    HepsiniIsaretle(1);
}

void SepetTab::Button5Click() {
    HepsiniIsaretle(0);
}

// Reads the current row, so it must run while `sepet` is still on the located line. For example,
// BARKOD "123" with STOKADI "Filtre" gives "123-Filtre".
QString SepetTab::SatirAciklamasi() const {
    const ClientDataSet& sepet = cart_.sepet();
    return sepet.FieldByName(QStringLiteral("BARKOD")).AsString() + QLatin1Char('-') +
           sepet.FieldByName(QStringLiteral("STOKADI")).AsString();
}

void SepetTab::SatrSil1Click() {
    if (cart_.Yukleniyor() || !grid_->HasFocusedRow() || !grid_->LocateFocused(QStringLiteral("SIRANO")))
        return;
    // The line number and description are read right after locating, before the question box is
    // shown.
    const int sirano = cart_.sepet().FieldByName(QStringLiteral("SIRANO")).AsInteger();
    const QString aciklama = SatirAciklamasi();
    if (!Sor(QStringLiteral("Satırı silmek istiyor musunuz ")))
        return;
    RemoteConnection& bagc = cart_.bagc();
    if (!BaglantiAc(bagc, 1))
        return;
    {
        TServerMethods1Client proxy(bagc);
        proxy.SepetSatirSil(TazeKopya(cart_.sbilgi()), sirano, aciklama);
    }
    bagc.Close();
    cart_.SepetYenile();
    Bilgi(QStringLiteral("Satır silindi !"));
}

void SepetTab::HepsiniSil1Click() {
    // An empty cart, or one being reloaded, asks nothing.
    if (cart_.Yukleniyor() || !VeriVarmi(cart_.sepet()))
        return;
    // Only "Evet" clears: closing the box by reflex must not lose a whole cart.
    if (!Sor(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz ")))
        return;
    RemoteConnection& bagc = cart_.bagc();
    if (!BaglantiAc(bagc, 1))
        return;
    {
        TServerMethods1Client proxy(bagc);
        proxy.SepetHepsiniSil(TazeKopya(cart_.sbilgi()));
    }
    Bilgi(QStringLiteral("Sepet Silindi !"));
    bagc.Close();
    cart_.SepetYenile();
}

// Nothing is sent while the cart reloads or when no row has SEC = 1. Otherwise the label texts go
// to the callback, which may be empty. The total passed is the value shown by the last
// SepetToplamHesapla.
void SepetTab::Button1Click() {
    if (cart_.Yukleniyor())
        return;
    if (!SeciliVarmi(cart_.sepet())) {
        MesajGoster(QStringLiteral("Gönderilecek Parça Yok "), DialogType::Warning, {DialogButton::OK}, 0,
                    DialogButton::OK);
        return;
    }
    if (baglam_.siparisGonder)
        baglam_.siparisGonder(lbluyarbakiye_->text(), geneltoplaml_->text());
}

void SepetTab::Button2Click() {
    ExcelKaydet(*grid_, this);
}

// A disabled grid, which is the state during a reload, is not refitted. The width comes from the
// context's callback if one is given, else from the grid's screen, else 0. For example, 1280
// applies the width rule inside Begin/EndUpdate, while 1152 or 1024 gives best fit.
void SepetTab::CxGrid2Resize() {
    if (!grid_->isEnabled())
        return;
    const int screen = baglam_.ekranGenisligi ? baglam_.ekranGenisligi()
                                              : (grid_->screen() ? grid_->screen()->geometry().width() : 0);
    if (screen > kGenisEkran) {
        grid_->BeginUpdate();
        grid_->ApplyWidthRule();
        grid_->EndUpdate();
    } else {
        grid_->ApplyBestFit();
    }
}

} // namespace nervalo
