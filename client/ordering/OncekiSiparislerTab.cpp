/*
 * Shows the previous-orders tab: a grid over the ONCEKILER dataset, refilled from the server's
 * OncekiSiparisler call on a TabLoad worker each time the visible tab is shown. A popup on the
 * grid opens the order detail window or the two other order lists. The worker gets a cloned
 * connection and a shared pointer to the dataset, and it reaches the tab only through a QPointer,
 * so it can outlive the tab. The detail window is filled synchronously over the main connection:
 * the lines first, then the footer, then the totals.
 */
#include "OncekiSiparislerTab.h"
#include "Kolon.h"
#include "Tayrinti_siparis.h"
#include "common/BaglantiAc.h"
#include "common/DataSetHelpers.h"
#include "common/Dialogs.h"
#include "common/ErrorBox.h"
#include "kit/DataGrid.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QMenu>
#include <QVBoxLayout>

namespace nervalo {

namespace {
// No weights: the grid is fitted to its contents.
const Kolon kKolonlar[] = {
    {"CARINO", "", false, 0, false},
    {"IDNO", "Sipariş No", true, 0, true},
    {"TARIH", "Tarih", true, 0, true},
    {"KUR", "Kur", false, 0, false},
    {"KURTL", "Kur TL", false, 0, false},
    {"VERENIDNO", "", false, 0, false},
    {"KARGO", "Kargo Türü", true, 0, true},
    {"TESLIM", "Teslim", true, 0, true},
    {"VEREN", "Veren", true, 0, true},
    {"CARIKOD", "Cari Kod", false, 0, true},
    {"CARIADI", "Cari Adı", false, 0, true},
    {"VERGI", "Vergi Tutarı", true, 0, true},
    {"NETTUTAR", "Net Tutar", true, 0, true},
    {"TUTAR", "Tutar", true, 0, true},
    {"DURUM", "Durum", true, 0, true},
    {"KARGOADI", "Kargo Adı", true, 0, true},
    {"VERENINNOTU", "Verenin Notu", true, 0, true},
    {"ALANNOTU", "Alanın Notu", true, 0, true},
};

// The two memo fields are drawn as multi-line cells and set to a fixed width after each best fit,
// which would otherwise size them to their longest note.
const QStringList kNotlar{QStringLiteral("VERENINNOTU"), QStringLiteral("ALANNOTU")};
constexpr int kNotGenisligi = 200;

// Loads the previous orders of account `carino` into `onceki` over `clone`
// (any thread); true when the load failed, the rows then as they were.
bool OncekileriGetir(RemoteConnection& clone, qint32 carino, ClientDataSet& onceki) {
    // A connection that fails to open counts as a failed load, and the dataset is not touched.
    if (!BaglantiAc(clone, 0))
        return true;
    try {
        TServerMethods1Client proxy(clone);
        TableReader* reader = proxy.OncekiSiparisler(carino);
        // Controls stay disabled while the rows are copied. If the throw comes after this, the
        // catch turns them back on.
        onceki.DisableControls();
        CopyReader(*reader, onceki);
        SayiBicimle(onceki);
        onceki.EnableControls();
    } catch (const std::exception&) {
        if (onceki.ControlsDisabled())
            onceki.EnableControls();
        return true;
    }
    // The clone is closed only after a successful load.
    clone.Close();
    return false;
}
} // namespace

OncekiSiparislerTab::OncekiSiparislerTab(RemoteConnection& bagc, const TSonucBilgisi& sbilgi,
                                         OncekiSiparislerBaglami baglam, QWidget* parent)
    : QWidget(parent), bagc_(bagc), sbilgi_(sbilgi), baglam_(std::move(baglam)) {
    setObjectName(QStringLiteral("OncekiSiparislerSekmesi"));
    BuildGrid();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid3_);

    // TabLoad drives the busy indicator and these hooks. The hooks touch only the grid, which the
    // tab owns.
    LoadView view;
    view.busy = baglam_.gifoncekiler;
    view.control = cxGrid3_;
    view.detach = [this] { cxGrid3_->SetDataSource(nullptr); };
    view.attach = [this] { cxGrid3_->SetDataSource(&DataSource_ONCEKI); };
    view.beginUpdate = [this] { cxGrid3_->BeginUpdate(); };
    view.endUpdate = [this] { cxGrid3_->EndUpdate(); };
    load_ = std::make_unique<TabLoad>(std::move(view));
}

OncekiSiparislerTab::~OncekiSiparislerTab() {
    // Detaches the grid before the DataSource member is destroyed. The grid is a child widget that
    // QWidget's destructor deletes only after the members are gone, so without this it would
    // briefly hold a dangling source.
    cxGrid3_->SetDataSource(nullptr);
}

void OncekiSiparislerTab::BuildGrid() {
    cxGrid3_ = new DataGrid(this);
    cxGrid3_->setObjectName(QStringLiteral("cxGrid3"));
    for (const Kolon& k : kKolonlar) {
        GridColumn c = KolonYap(k);
        // Only the two note fields become memo cells.
        if (kNotlar.contains(c.fieldName))
            c.kind = CellKind::Memo;
        cxGrid3_->AddColumn(c);
    }
    // Three footer items bound to no column: the footer shows no values.
    for (int i = 0; i < 3; ++i)
        cxGrid3_->AddSummary({SummaryKind::Count, {}, -1, {}});
    cxGrid3_->SetRowHeight(40);
    cxGrid3_->SetHeaderHeight(40);
    cxGrid3_->SetFilterButtons(true);
    cxGrid3_->SetFooterVisible(true);
    cxGrid3_->SetIncrementalSearch(true);
    cxGrid3_->SetGridLines(true);
    GridColors colors;
    colors.evenRow = QColor(0xEF, 0xEF, 0xEF);
    colors.oddRow = QColor(0xFF, 0xFF, 0xFF);
    cxGrid3_->SetColors(colors);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    cxGrid3_->setFont(font);
    cxGrid3_->SetDataSource(&DataSource_ONCEKI);

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("poponceki"));
    popup_->addAction(QStringLiteral("Siparişi İncele"), this, &OncekiSiparislerTab::S1Click);
    popup_->addSeparator();
    // Separators are added only once more than two actions exist. That gives "Siparişi İncele",
    // separator (2 actions), "Sipariş Bakiyeleriniz" (3 actions, no separator since 2 is not above
    // 2), separator, "Tüm Siparişler".
    const std::pair<QString, std::function<void()>> digerleri[] = {
        {QStringLiteral("Sipariş Bakiyeleriniz"), baglam_.siparisBakiyeleri},
        {QStringLiteral("Tüm Siparişler"), baglam_.tumSiparisler}};
    for (const auto& [caption, action] : digerleri) {
        if (popup_->actions().size() > 2)
            popup_->addSeparator();
        QAction* item = popup_->addAction(caption);
        // An empty std::function leaves the item disabled and unconnected.
        item->setEnabled(bool(action));
        if (action)
            connect(item, &QAction::triggered, this, action);
    }
    cxGrid3_->SetPopupMenu(popup_);
    // A double-click and the popup item both go through S1Click.
    connect(cxGrid3_, &DataGrid::DoubleClicked, this, &OncekiSiparislerTab::S1Click);
}

void OncekiSiparislerTab::soncekiShow() {
    // Loads only when someone sees the page (not while the window is built).
    if (!isVisible())
        return;
    // The worker gets its own clone and the shared dataset, nothing of the
    // window: the window may be closed before the load ends.
    std::shared_ptr<RemoteConnection> clone = bagc_.Clone();
    // CARINO is read here on the main thread, so the worker holds a copy of the value and never
    // touches sbilgi_.
    const qint32 carino = sbilgi_.CARINO();
    QPointer<OncekiSiparislerTab> self(this);
    // Copying the shared_ptr into the lambda keeps the dataset alive for as long as the worker
    // runs.
    load_->Start([clone, carino, onceki = onceki_] { return OncekileriGetir(*clone, carino, *onceki); },
                 [self](bool) {
                     // The tab may have been deleted while the load ran.
                     if (!self)
                         return;
                     self->cxGrid3_->ApplyBestFit();
                     // This runs after the best fit, so the fit does not override the fixed width.
                     for (const QString& field : kNotlar)
                         self->cxGrid3_->SetColumnWidth(self->cxGrid3_->ColumnOfField(field), kNotGenisligi);
                 });
}

void OncekiSiparislerTab::S1Click() {
    if (!cxGrid3_->HasFocusedRow())
        return;
    const int idno = cxGrid3_->FocusedValue(QStringLiteral("IDNO")).toInt();
    try {
        // The window is local and is destroyed once the modal run returns.
        Tayrinti_siparis w(this);
        SiparisDoldur(w, idno);
        ExecDialog(w);
    } catch (...) {
        // Opened from a click: nobody above would show it.
        bagc_.Close();
        ShowDefaultError(ErrorText(std::current_exception()));
    }
}

void OncekiSiparislerTab::SiparisDoldur(Tayrinti_siparis& w, int idno) {
    // The totals are computed only after both loads, so they see the filled lines.
    SiparisSatirlariGetir(idno, w.sepet());
    SiparisDipGetir(idno, w.asagi());
    w.SepetHesapla();
}

void OncekiSiparislerTab::SiparisSatirlariGetir(int idno, ClientDataSet& satirlar) {
    // A failed open skips the lines without an error, and SiparisDoldur still goes on to the
    // footer.
    if (!BaglantiAc(bagc_, 1))
        return;
    {
        TServerMethods1Client proxy(bagc_);
        // The account comes from sbilgi_ and the order from idno. Errors here are not caught and
        // propagate to S1Click.
        TableReader* reader = proxy.SiparisAyrintisi2(sbilgi_.CARINO(), idno);
        satirlar.DisableControls();
        CopyReader(*reader, satirlar);
        SayiBicimle(satirlar);
        satirlar.EnableControls();
    }
    bagc_.Close();
}

void OncekiSiparislerTab::SiparisDipGetir(int idno, TSiparisDipAyrinti& dip) {
    if (!BaglantiAc(bagc_, 1))
        return;
    {
        TServerMethods1Client proxy(bagc_);
        // No footer leaves the window's footer blank.
        if (const TSiparisDipAyrinti* gelen = proxy.SiparisAytintisiDip(0, idno))
            dip.Kopyala(*gelen);
    }
    bagc_.Close();
}

} // namespace nervalo
