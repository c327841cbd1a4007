/*
 * Shows one order's lines in a grid bound to `sepet_` through `DataSource1`, with a bottom panel
 * of status, delivery and message boxes, five amount labels and the Close and Excel buttons. The
 * constructor only builds the widgets. The caller fills `sepet()` and `asagi()` and then calls
 * `SepetHesapla`, which fills the amount labels, the footer texts and the window geometry through
 * `DipBilgiYaz`. The grid keeps pointing at `DataSource1` until the destructor detaches it.
 */
#include "Tayrinti_siparis.h"
#include "DetailParts.h"
#include "EtiketSatirlari.h"
#include "Kolon.h"
#include "SepetHesap.h"
#include "kit/DataGrid.h"
#include "kit/XlsxExport.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace nervalo {

namespace {
// The line grid's columns in display order.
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
    {"INDIRIMYAZI", "İn.Oranı%", true, 2, true},
    {"INDIRIMORANI1", "İn.Oranı%", false, 1, true},
    {"INDIRIMORANI2", "", false, 1, true},
    {"INDIRIMORANI3", "", false, 1, true},
    {"INDIRIMORANI4", "", false, 1, true},
    {"INDIRIMTUTAR", "İndirim Tutar", false, 1, false},
    {"NETBIRIMFIYAT", "Net Fiyat", true, 1, true},
    {"KDV", "", true, 1, true},
    {"VERGITUTARI", "Vergi Tutarı", true, 1, true},
    {"NETTUTAR", "Net Tutar", true, 1, true},
    {"KUR", "Kur", false, 1, true},
    {"KURTL", "", false, 1, false},
    {"VERENIDNO", "", false, 1, false},
    {"TESLIMID", "", false, 1, false},
    {"KARGOID", "", false, 1, false},
    {"IDNO", "", false, 1, false},
    {"VERENSIRANO", "", false, 1, false},
    {"SAAT", "Saat", false, 1, true},
    {"ACIKLAMA", "Açıklama", false, 1, true},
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
    {"PKOD", "", false, 1, true},
    {"MARKA", "Marka", false, 1, true},
    {"MODEL", "Model", false, 1, true},
    {"ANAGRUP", "Ana Grup", false, 1, true},
    {"OZELKOD", "Özel Kod", false, 1, true},
    {"TESLIM", "", false, 0, false},
    {"KARGO", "", false, 0, false},
    {"TESLIMEDILEN", "Teslim Edilen", true, 1, true},
    {"KALAN", "Kalan Bakiye", true, 1, true},
};

} // namespace

Tayrinti_siparis::Tayrinti_siparis(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ayrinti_siparis"));
    setWindowTitle(QStringLiteral("Sipariş Ayrıntısı"));
    resize(1284, 602);
    // The grid builder has to run `BuildGrid` before it returns `cxGrid2`, because that pointer is
    // set only inside `BuildGrid`.
    LayOutDetailWindow(
        *this,
        [this] {
            BuildGrid();
            return cxGrid2;
        },
        [this] { return BuildBottom(); });
}

Tayrinti_siparis::~Tayrinti_siparis() {
    // Members such as `DataSource1` and `sepet_` are destroyed before the `QDialog` base deletes
    // its child widgets. Without this detach, the grid would still hold a pointer to a destroyed
    // data source while it is torn down.
    cxGrid2->SetDataSource(nullptr);
}

void Tayrinti_siparis::BuildGrid() {
    cxGrid2 = new DataGrid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    for (const Kolon& k : kKolonlar) {
        GridColumn c = KolonYap(k);
        // Centres the discount text column whatever alignment `KolonYap` gave it.
        if (c.fieldName == QLatin1String("INDIRIMYAZI"))
            c.alignment = Qt::AlignCenter;
        cxGrid2->AddColumn(c);
    }
    // The footer shows a row count under the order date column and the sums of MIKTAR and KALAN
    // under their own columns.
    cxGrid2->AddSummary(
        {SummaryKind::Count, {}, cxGrid2->ColumnOfField(QStringLiteral("VERILISTARIHI")), {}});
    cxGrid2->AddSummary(
        {SummaryKind::Sum, QStringLiteral("MIKTAR"), cxGrid2->ColumnOfField(QStringLiteral("MIKTAR")), {}});
    cxGrid2->AddSummary(
        {SummaryKind::Sum, QStringLiteral("KALAN"), cxGrid2->ColumnOfField(QStringLiteral("KALAN")), {}});
    cxGrid2->AddSummary({SummaryKind::Count, {}, -1, {}});
    cxGrid2->SetRowHeight(40);
    cxGrid2->SetHeaderHeight(40);
    cxGrid2->SetFilterButtons(true);
    cxGrid2->SetFooterVisible(true);
    cxGrid2->SetIncrementalSearch(true);
    // `DataSource1` is bound to `sepet_` at construction, so the grid shows whatever rows the
    // caller loads into `sepet()`.
    cxGrid2->SetDataSource(&DataSource1);
    // No screen test and no best fit here: the weights alone share the width.
    connect(cxGrid2, &DataGrid::Resized, this, [this] { cxGrid2->ApplyWidthRule(); });
}

QWidget* Tayrinti_siparis::BuildBottom() {
    auto* panel = new QWidget(this);
    // The design's sizes as floors: fonts that render larger get the room
    // their texts need instead of being cut.
    panel->setMinimumHeight(138);
    // With a fixed vertical policy the panel keeps its height, and all extra height goes to the
    // grid.
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(panel);

    const OrderInfoBoxes kutular = MakeOrderInfoBoxes(panel, "_sipdurun");
    kutular.bilgi->setMinimumWidth(256);
    // The box pointers are copied into members because `DipBilgiYaz` writes to them long after
    // this function returns.
    _sipdurun = kutular.durum;
    _teslimcinsi = kutular.teslimcinsi;
    _kargocinsi = kutular.kargocinsi;
    _kargo = kutular.kargo;
    _veren = kutular.veren;
    _sizin = kutular.sizin;
    _bizim = kutular.bizim;
    row->addWidget(kutular.bilgi);
    // The two message boxes each get stretch 1 and split the spare width equally. The info and
    // amount boxes stay near their minimum widths.
    row->addWidget(kutular.sizinKutusu, 1);
    row->addWidget(kutular.bizimKutusu, 1);

    const AmountBox tutar =
        MakeAmountBox(panel, {"aratoplaml", "indiriml", "nettutarl", "vergil", "geneltoplaml"});
    tutar.kutu->setMinimumWidth(287);
    aratoplaml = tutar.tutarlar[0];
    indiriml = tutar.tutarlar[1];
    nettutarl = tutar.tutarlar[2];
    vergil = tutar.tutarlar[3];
    geneltoplaml = tutar.tutarlar[4];
    row->addWidget(tutar.kutu);

    auto* buttons = new QVBoxLayout;
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), panel);
    kapat->setObjectName(QStringLiteral("Button1"));
    auto* excel = new QPushButton(QStringLiteral("Excel Kaydet"), panel);
    excel->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(kapat);
    buttons->addWidget(excel);
    row->addLayout(buttons);
    connect(kapat, &QPushButton::clicked, this, &QDialog::close);
    connect(excel, &QPushButton::clicked, this, &Tayrinti_siparis::Button2Click);
    return panel;
}

// Writes the totals in a fixed pairing. `aratoplaml` gets `t.toplam` and `nettutarl` gets
// `t.araToplam`, so label names and total fields do not match one to one. The grand total uses its
// own formatter.
void Tayrinti_siparis::SepetHesapla() {
    const SiparisToplamlari t = SiparisToplamHesapla(sepet_);
    aratoplaml->setText(TutarYaz(t.toplam));
    indiriml->setText(TutarYaz(t.indirim));
    vergil->setText(TutarYaz(t.vergi));
    nettutarl->setText(TutarYaz(t.araToplam));
    geneltoplaml->setText(GenelToplamYaz(t.genelToplam));
    DipBilgiYaz();
}

void Tayrinti_siparis::DipBilgiYaz() {
    _sipdurun->setText(asagi_.Durumu());
    _teslimcinsi->setText(asagi_.TeslimCinsi());
    _kargocinsi->setText(asagi_.KargoCinsi());
    _kargo->setText(asagi_.Kargo());
    _veren->setText(asagi_.Veren());
    // `setPlainText` replaces the earlier text, so repeated calls do not pile up messages.
    _sizin->setPlainText(asagi_.SizinMesaj());
    _bizim->setPlainText(asagi_.BizimMesaj());
    // A note that is only whitespace is skipped. Otherwise it goes under a dashed line and a
    // heading, after our message.
    if (!asagi_.SaticiNotu().trimmed().isEmpty()) {
        _bizim->appendPlainText(QStringLiteral("----------------------"));
        _bizim->appendPlainText(QStringLiteral("Satıcı Notu:"));
        _bizim->appendPlainText(asagi_.SaticiNotu());
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The size comes from the injected `ekranBoyu` when set, otherwise from the primary screen. If
    // there is no screen at all, 1284×602 is used.
    const QSize ekran = ekranBoyu ? ekranBoyu() : (screen ? screen->geometry().size() : QSize(1284, 602));
    // Keeps the current y and sets x to 50. Width is the screen width minus 100, so a 1920×1080
    // screen gives 1820×930 and leaves 50 px free on each side horizontally. The fallback size
    // gives 1184×452.
    setGeometry(50, y(), ekran.width() - 100, ekran.height() - 150);
}

void Tayrinti_siparis::Button2Click() {
    // Exports the grid's rows, with this dialog as the parent of any window the export opens.
    ExcelKaydet(*cxGrid2, this);
}

} // namespace nervalo
