/*
 * A modal invoice detail window. Its line grid shows fatura_ through DataSource1, and its bottom
 * panel shows document fields from the current fatura_ row and totals from alt_. After the
 * datasets are filled, EnIyile must be called: it formats the amounts, best-fits the grid, records
 * each visible column's natural width and writes the labels and window geometry. Sigdir runs on
 * show and on every grid resize. It puts the recorded widths back before stretching the columns to
 * the grid, so each fit starts from the same best-fit widths rather than from the last stretched
 * ones.
 */
#include "Tayrinti_fatura.h"
#include "common/DataSetHelpers.h"
#include "common/ErrorBox.h"
#include "kit/DataGrid.h"
#include "kit/XlsxExport.h"
#include "ordering/DetailParts.h"
#include "ordering/EtiketSatirlari.h"
#include "ordering/Kolon.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace nervalo {

namespace {
// The line grid's 63 columns in display order: 17 shown, 14 hidden but
// offered in the chooser, the rest hidden and not offered.
const Kolon kKolonlar[] = {
    {"OEMNO", "Oem No", true, 0, true},
    {"STOKADI", "Açıklama", true, 0, true},
    {"FINISHKOD", "Finish Kod", true, 0, true},
    {"MARKA", "Marka", true, 0, true},
    {"MODEL", "Model", true, 0, true},
    {"ANAGRUP", "Ana Grup", true, 0, true},
    {"BIRIM", "Birim", true, 0, true},
    {"STOKHAR_MIKTAR", "Miktar", true, 0, true},
    {"STOKHAR_TLBIRIMFIYATI", "Birim Fiyat", true, 0, true},
    {"STOKHAR_TLTUTAR", "Tutar", true, 0, true},
    {"STOKHAR_INDIRIM1", "%İnd1 ", true, 0, true},
    {"STOKHAR_INDIRIM2", "%İnd2", true, 0, true},
    {"KDV", "Kdv", true, 0, true},
    {"STOKHAR_TOPLAMINDIRIM", "İndirim Tutarı", true, 0, true},
    {"STOKHAR_TOPLAMMASRAF", "Masraf Toplamı", true, 0, true},
    {"STOKHAR_NETTLBIRIMFIYATI", "Net Birim Fiyat", true, 0, true},
    {"STOKHAR_NETTLTUTAR", "Net Tutar", true, 0, true},
    {"OZELKOD", "Özel Kod", false, 0, true},
    {"BARKOD", "Barkod", false, 0, true},
    {"STOKHAR_HAREKETTARIHI", "Tarih", false, 0, true},
    {"STOKHAR_HAREKETTIPI2", "Türü", false, 0, true},
    {"EVRAKNO", "Evrak No", false, 0, true},
    {"STOKHAR_TLVERGI", "Vergi", false, 0, true},
    {"IRSALIYEEVRAKNO", "İrsaliye No", false, 0, true},
    {"STOKHAR_IRSTARIHI", "İrsaliye Tarihi", false, 0, true},
    {"SATIRACIKLMASI", "Açıklama", false, 0, true},
    {"STOKHAR_SAAT", "Saat", false, 0, true},
    {"STOKHAR_VADE", "Vade(Gün)", false, 0, true},
    {"SIPARISEVRAKNO", "Sipariş EvrakNo", false, 0, true},
    {"SIPARISTARIHI", "Sipariş Tarihi", false, 0, true},
    {"IRSALIYETIP2", "İrsaliye Tipi", false, 0, true},
    {"STOKHAR_INDIRIM3", "%İnd3", false, 0, false},
    {"STOKHAR_INDIRIM4", "%İnd4", false, 0, false},
    {"STOKHAR_INDIRIM5", "%İnd5", false, 0, false},
    {"STOKHAR_INDIRIM6", "%İnd6", false, 0, false},
    {"STOKHAR_INDIRIM7", "%İnd7", false, 0, false},
    {"STOKHAR_INDIRIM8", "%İnd8", false, 0, false},
    {"STOKHAR_DOVIZBIRIMFIYATI", "Döviz Birim Fiyat", false, 0, false},
    {"STOKHAR_DOVIZVERGI", "Döviz Vergi", false, 0, false},
    {"STOKHAR_DOVIZTUTAR", "Döviz Tutar", false, 0, false},
    {"STOKHAR_PARTI", "Parti", false, 0, false},
    {"STOKHAR_BEDEN", "Beden", false, 0, false},
    {"STOKHAR_RENK", "Renk", false, 0, false},
    {"STOKHAR_MASRAF1", "%Masraf1", false, 0, false},
    {"STOKHAR_MASRAF2", "%Masraf2", false, 0, false},
    {"STOKHAR_DOVIZTOPLAMINDIRIM", "Döviz İndirim Tutar", false, 0, false},
    {"STOKHAR_DOVIZTOPLAMMASRAF", "Döviz Masraf Tutarı", false, 0, false},
    {"STOKHAR_NETDOVIZBIRIMFIYATI", "Net Döviz Birim Fiyat", false, 0, false},
    {"STOKHAR_NETDOVIZTUTAR", "Net Döviz Tutar", false, 0, false},
    {"STOKHAR_KURTL", "KurTL", false, 0, false},
    {"SATICIADI", "Satıcısı", false, 0, false},
    {"SIPARISTIPI", "", false, 0, false},
    {"IRSALIYETIPINO", "", false, 0, false},
    {"STOKCARIKOD", "", false, 0, false},
    {"SUBE_NO", "", false, 0, false},
    {"STOKHAR_CARINO", "", false, 0, false},
    {"KUR_KURSIMGE", "", false, 0, false},
    {"URETICIKODU", "", false, 0, false},
    {"DPKOD", "", false, 0, false},
    {"ENADI", "", false, 0, false},
    {"PKOD", "", false, 0, false},
    {"BELGENO", "", false, 0, false},
    {"IDNO", "", false, 0, false},
};

// The number columns a user may show.
const QStringList kSayilar{"STOKHAR_MIKTAR",        "STOKHAR_TLBIRIMFIYATI", "STOKHAR_TLTUTAR",
                           "STOKHAR_INDIRIM1",      "STOKHAR_INDIRIM2",      "KDV",
                           "STOKHAR_TOPLAMINDIRIM", "STOKHAR_TOPLAMMASRAF",  "STOKHAR_NETTLBIRIMFIYATI",
                           "STOKHAR_NETTLTUTAR",    "STOKHAR_TLVERGI",       "STOKHAR_VADE"};

// The display text of `field` in the current row; empty when the dataset
// is closed, empty or lacks the field.
QString Deger(const ClientDataSet& ds, const char* field) {
    const int i = ds.FindField(QLatin1String(field));
    // Each header field is read from whichever row is current, so all five labels come from the
    // same line.
    return i < 0 || ds.Row() < 0 ? QString() : ds.Fields(i).DisplayText();
}

// A total as the server sent it, in the amount format; empty when missing.
QString Toplam(const ClientDataSet& ds, const char* field) {
    const int i = ds.FindField(QLatin1String(field));
    // Null is checked here, unlike in Deger, because the value goes through AsFloat and the amount
    // format. A null total therefore leaves a blank label instead of a formatted number.
    if (i < 0 || ds.Row() < 0 || ds.Fields(i).IsNull())
        return {};
    // The default QLocale decides the decimal and group separators of the printed total.
    return FormatFloat(QLatin1String(kAmountFormat), ds.Fields(i).AsFloat(), QLocale());
}
} // namespace

Tayrinti_fatura::Tayrinti_fatura(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ayrinti_fatura"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntısı"));
    // This size holds only until EnIyile, whose FaturaBilgiYaz sets the geometry from the screen.
    resize(1284, 636);
    // cxGrid2 is created inside the first builder and returned for LayOutDetailWindow to place.
    // The bottom panel comes from the second builder.
    LayOutDetailWindow(
        *this,
        [this] {
            BuildGrid();
            return cxGrid2;
        },
        [this] { return BuildBottom(); });
}

Tayrinti_fatura::~Tayrinti_fatura() {
    // DataSource1 is a member of this class and is destroyed before QWidget's destructor deletes
    // the child grid, so the grid has to drop it here.
    cxGrid2->SetDataSource(nullptr);
}

void Tayrinti_fatura::BuildGrid() {
    cxGrid2 = new DataGrid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    for (const Kolon& k : kKolonlar) {
        // KolonYap supplies caption, visibility and chooser entry. The alignment below replaces
        // whatever it set.
        GridColumn c = KolonYap(k);
        // Amounts, quantities and rates read right-aligned.
        c.alignment = (kSayilar.contains(c.fieldName) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        cxGrid2->AddColumn(c);
    }
    // The footer counts the lines under Oem No and sums the quantities under Miktar.
    cxGrid2->AddSummary({SummaryKind::Count, {}, cxGrid2->ColumnOfField(QStringLiteral("OEMNO")), {}});
    cxGrid2->AddSummary({SummaryKind::Sum,
                         QStringLiteral("STOKHAR_MIKTAR"),
                         cxGrid2->ColumnOfField(QStringLiteral("STOKHAR_MIKTAR")),
                         {}});
    // Three items bound to no column and no field: they show nothing.
    for (int i = 0; i < 3; ++i)
        cxGrid2->AddSummary({SummaryKind::Sum, {}, -1, {}});
    cxGrid2->SetRowHeight(40);
    cxGrid2->SetHeaderHeight(40);
    cxGrid2->SetFilterButtons(true);
    cxGrid2->SetFooterVisible(true);
    cxGrid2->SetIncrementalSearch(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    cxGrid2->setFont(font);
    cxGrid2->SetDataSource(&DataSource1);
    // The columns always fill the grid's width.
    connect(cxGrid2, &DataGrid::Resized, this, &Tayrinti_fatura::Sigdir);
}

QWidget* Tayrinti_fatura::BuildBottom() {
    auto* panel = new QWidget(this);
    // The fixed height keeps the five label rows of both groups at one size while the grid takes
    // all spare height.
    panel->setFixedHeight(138);
    auto* row = new QHBoxLayout(panel);

    auto* bilgi = new QGroupBox(QStringLiteral("Evrak Bilgileri"), panel);
    bilgi->setFixedWidth(304);
    auto* bilgiGrid = new QGridLayout(bilgi);
    _tarih = Etiket("_tarih", bilgi);
    _evrakcinsi = Etiket("_evrakcinsi", bilgi);
    _saticiadi = Etiket("_saticiadi", bilgi);
    _evrakno = Etiket("_evrakno", bilgi);
    _vadegun = Etiket("_vadegun", bilgi);
    EtiketSatirlari(*bilgiGrid, bilgi,
                    {{"Tarih:", _tarih},
                     {"Evrak Cinsi:", _evrakcinsi},
                     {"Temsilci:", _saticiadi},
                     {"Evrak No:", _evrakno},
                     {"Vade (Gün):", _vadegun}});
    // Only the value column stretches, so the captions keep their natural width.
    bilgiGrid->setColumnStretch(1, 1);
    row->addWidget(bilgi);
    // The stretch pushes the totals and the buttons to the right edge.
    row->addStretch(1);

    auto* tutar = new QWidget(panel);
    tutar->setFixedWidth(280);
    auto* tutarGrid = new QGridLayout(tutar);
    aratoplaml = Etiket("aratoplaml", tutar);
    indiriml = Etiket("indiriml", tutar);
    nettutarl = Etiket("nettutarl", tutar);
    vergil = Etiket("vergil", tutar);
    geneltoplaml = Etiket("geneltoplaml", tutar);
    QFont kalin = geneltoplaml->font();
    kalin.setBold(true);
    // Genel Toplam alone is bold, to set the final amount apart from the partial totals.
    geneltoplaml->setFont(kalin);
    for (QLabel* label : {aratoplaml, indiriml, nettutarl, vergil, geneltoplaml})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EtiketSatirlari(*tutarGrid, tutar,
                    {{"Toplam:", aratoplaml},
                     {"İndirim Toplam:", indiriml},
                     {"Ara Toplam:", nettutarl},
                     {"Vergi:", vergil},
                     {"Genel Toplam:", geneltoplaml}});
    row->addWidget(tutar);

    auto* buttons = new QVBoxLayout;
    Kapat = new QPushButton(QStringLiteral("Kapat"), panel);
    Kapat->setObjectName(QStringLiteral("Kapat"));
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"), panel);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(Kapat);
    buttons->addWidget(Button2);
    row->addLayout(buttons);
    connect(Kapat, &QPushButton::clicked, this, &Tayrinti_fatura::KapatClick);
    connect(Button2, &QPushButton::clicked, this, &Tayrinti_fatura::Button2Click);
    return panel;
}

void Tayrinti_fatura::EnIyile() {
    // The amounts get their format before the fit, so the fit measures
    // what the cells show.
    if (fatura_.Active())
        SayiBicimle(fatura_);
    // ApplyBestFit sizes the columns to their content, and those widths become the natural ones
    // recorded below.
    cxGrid2->ApplyBestFit();
    // Hidden columns are left out, so Sigdir never resizes a column the user cannot see.
    dogalGenislik_.clear();
    for (int c = 0; c < cxGrid2->ColumnCount(); ++c)
        if (cxGrid2->Column(c).visible)
            dogalGenislik_.append({c, cxGrid2->ColumnWidth(c)});
    // The labels are written last, after the grid work.
    FaturaBilgiYaz();
}

void Tayrinti_fatura::showEvent(QShowEvent* event) {
    // The base showEvent runs first, so the grid already counts as visible when Sigdir tests it.
    QDialog::showEvent(event);
    Sigdir();
}

void Tayrinti_fatura::Sigdir() {
    // Hidden, the grid's width is not its final one yet.
    if (!cxGrid2->isVisible() || dogalGenislik_.isEmpty())
        return;
    // The widths are reset inside one update so the grid is not redrawn once per column.
    cxGrid2->BeginUpdate();
    for (const auto& [column, width] : dogalGenislik_)
        cxGrid2->SetColumnWidth(column, width);
    cxGrid2->EndUpdate();
    // With a best-fit width of 80 for a column, every resize starts from 80 and then scales,
    // instead of scaling a width that was already stretched.
    cxGrid2->FitColumnsToWidth();
}

void Tayrinti_fatura::FaturaBilgiYaz() {
    // "Ara Toplam" shows MATRAH and "Genel Toplam" shows KDVDAHIL. The label names and the fields
    // do not pair up by caption.
    aratoplaml->setText(Toplam(alt_, "TOPLAM"));
    indiriml->setText(Toplam(alt_, "TOPLAMINDIRIM"));
    nettutarl->setText(Toplam(alt_, "MATRAH"));
    geneltoplaml->setText(Toplam(alt_, "KDVDAHIL"));
    vergil->setText(Toplam(alt_, "KDVTUTAR"));

    _tarih->setText(Deger(fatura_, "STOKHAR_HAREKETTARIHI"));
    _evrakcinsi->setText(Deger(fatura_, "STOKHAR_HAREKETTIPI2"));
    _saticiadi->setText(Deger(fatura_, "SATICIADI"));
    _evrakno->setText(Deger(fatura_, "EVRAKNO"));
    _vadegun->setText(Deger(fatura_, "STOKHAR_VADE"));

    const QScreen* screen = QGuiApplication::primaryScreen();
    // ekranBoyu takes precedence when set; otherwise the primary screen's available area is used,
    // and the current size when there is no screen. For a 1920×1040 area the window becomes
    // 1840×890 at (40, 75).
    const QSize ekran = ekranBoyu ? ekranBoyu() : (screen ? screen->availableGeometry().size() : size());
    // Centred vertically in what the 150 pixels leave.
    setGeometry(40, 75, ekran.width() - 80, ekran.height() - 150);
}

void Tayrinti_fatura::KapatClick() {
    close();
}

void Tayrinti_fatura::Button2Click() {
    try {
        // A failed export is shown in the default error box instead of leaving the slot through
        // Qt's event handling.
        ExcelKaydet(*cxGrid2, this);
    } catch (const std::exception&) {
        ShowDefaultError(ErrorText(std::current_exception()));
    }
}

} // namespace nervalo
