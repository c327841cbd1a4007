/*
 * Builds the stock movements dialog from a packet received from the server: a grid with a fixed
 * set of field columns, a footer of three counts and four averages, and a close button. The packet
 * is loaded into the dialog's own dataset before the grid is attached. The window starts at a
 * fixed size and is fitted to the screen each time it is shown.
 */
#include "Thareket_stok.h"
#include "CatalogueGrid.h"
#include "common/ScreenFit.h"
#include "remote/ResultLoading.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace nervalo {

namespace {
struct Hareket {
    const char* field;
    bool shown;
    int width;
};
// In display order; every column is offered in the chooser and shows its
// field name as header.
constexpr Hareket kKolonlar[] = {
    {"BARKOD", false, 354},       {"TARIH", true, 89},
    {"TURU", true, 171},          {"EVRAKSERI", true, 97},
    {"EVRAKSIRA", true, 124},     {"MIKTAR", true, 96},
    {"TLBIRIMFIYAT", true, 130},  {"TLVERGI", true, 88},
    {"TLTUTAR", true, 128},       {"INDIRIM1", false, 79},
    {"INDIRIM2", false, 74},      {"INDIRIM3", false, 74},
    {"INDIRIM4", false, 74},      {"INDIRIM5", false, 74},
    {"INDIRIM6", false, 74},      {"INDIRIM7", false, 74},
    {"INDIRIM8", false, 74},      {"TOPLAMINDIRIM", true, 146},
    {"MASRAF1", false, 74},       {"MASRAF2", false, 74},
    {"TOPLAMMASRAF", false, 74},  {"NETBIRIMFIYAT", true, 169},
    {"NETTLTUTAR", true, 126},    {"VADE", false, 62},
    {"STOKCARIKOD", false, 214},  {"KDVDAHILBIRIMFIYAT", true, 184},
    {"KDVDAHILTUTAR", true, 163}, {"SATICI", false, 354},
};
// The footer averages these, not sums them.
constexpr const char* kOrtalamalar[] = {"NETBIRIMFIYAT", "NETTLTUTAR", "KDVDAHILBIRIMFIYAT", "KDVDAHILTUTAR"};
} // namespace

Thareket_stok::Thareket_stok(QWidget* owner, Table packet) : QDialog(owner) {
    setObjectName(QStringLiteral("hareket_stok"));
    setWindowTitle(QStringLiteral("Stok Hareketleri"));
    setFont(Yazi("Tahoma", 11));
    // The starting size; showEvent then fits it to the screen.
    resize(1857, 619);

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    // Each column is bound by field name only, so its header is that name; hidden ones stay
    // available to the chooser.
    for (const Hareket& h : kKolonlar) {
        GridColumn c;
        c.fieldName = QLatin1String(h.field);
        c.visible = h.shown;
        c.width = h.width;
        grid_->AddColumn(std::move(c));
    }
    GridColors colors;
    colors.header = QColor(0x3D, 0x41, 0x4A);
    grid_->setFont(Yazi("Arial", 13));
    grid_->View()->horizontalHeader()->setFont(Yazi("Arial", 13, true));
    grid_->SetColors(colors);
    grid_->SetHeaderHeight(40);
    grid_->SetRowHeight(40);
    grid_->SetIndicator(true, 5);
    grid_->SetGridLines(true);
    grid_->SetFilterButtons(true);
    grid_->SetIncrementalSearch(true);
    grid_->SetFooterVisible(true);
    // Three count summaries, the third attached to the MIKTAR column.
    grid_->AddSummary({SummaryKind::Count, QString(), -1, QString()});
    grid_->AddSummary({SummaryKind::Count, QString(), -1, QString()});
    grid_->AddSummary(
        {SummaryKind::Count, QString(), grid_->ColumnOfField(QStringLiteral("MIKTAR")), QString()});
    // Each average is attached to its own field's column.
    for (const char* field : kOrtalamalar)
        grid_->AddSummary({SummaryKind::Average, QLatin1String(field),
                           grid_->ColumnOfField(QLatin1String(field)), QString()});

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(54);
    auto* row = new QHBoxLayout(panel);
    row->addStretch(1);
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), panel);
    kapat->setObjectName(QStringLiteral("Button1"));
    kapat->setFixedWidth(131);
    row->addWidget(kapat);
    connect(kapat, &QPushButton::clicked, this, &QDialog::close);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(grid_, 1);
    column->addWidget(panel);

    // Filled before the grid is attached, so the grid first sees a loaded dataset.
    LoadPacket(har_, std::move(packet));
    grid_->SetDataSource(&DataSource1_);
}

void Thareket_stok::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base show, so the fit applies to the size about to appear.
    FitToScreen(*this);
}

Thareket_stok::~Thareket_stok() {
    // The grid, a child widget, outlives the members until QDialog's destructor, so it is detached
    // from the data source first.
    grid_->SetDataSource(nullptr);
}

} // namespace nervalo
