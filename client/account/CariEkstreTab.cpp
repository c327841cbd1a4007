#include "CariEkstreTab.h"
#include "EkstreHesap.h"
#include "EvrakAyrinti.h"
#include "common/BaglantiAc.h"
#include "common/DataSetHelpers.h"
#include "kit/DataGrid.h"
#include "remote/TServerMethods1Client.h"
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace nervalo {

namespace {
struct EkstreKolonu {
    const char* field;
    const char* caption;
    bool shown;
    int weight; // share of the grid's width
    Qt::Alignment align;
};

const EkstreKolonu kKolonlar[] = {
    {"CARINO", "", false, 0, Qt::AlignLeft},
    {"TARIH", "Tarih", true, 2, Qt::AlignLeft},
    {"TURADI", "Tür Adı", true, 3, Qt::AlignLeft},
    {"EVRAK", "Evrak No", true, 2, Qt::AlignLeft},
    {"BORC", "Borç", true, 2, Qt::AlignRight},
    {"ALACAK", "Alacak", true, 2, Qt::AlignRight},
    {"KUR", "Kur", true, 1, Qt::AlignLeft},
    {"BAKIYE", "Bakiye", true, 2, Qt::AlignRight},
    {"D", "", true, 1, Qt::AlignHCenter},
    {"IDNO", "", false, 0, Qt::AlignLeft},
    {"ACIKLAMA", "Açıklama", true, 5, Qt::AlignLeft},
};

// Loads the statement of `carino` into `ekstre` over `clone` (any thread);
// true when the load failed, the rows then as they were.
bool EkstreGetir(RemoteConnection& clone, qint32 carino, ClientDataSet& ekstre) {
    if (!BaglantiAc(clone, 0))
        return true;
    try {
        Table hazir;
        {
            TServerMethods1Client proxy(clone);
            hazir = EkstreHazirla(proxy.CariEkstreVer(carino)->table());
        }
        ekstre.DisableControls();
        ekstre.SetData(std::move(hazir));
        ekstre.EnableControls();
    } catch (const std::exception&) {
        clone.Close();
        return true;
    }
    clone.Close();
    return false;
}
} // namespace

CariEkstreTab::CariEkstreTab(RemoteConnection& bagc, const TSonucBilgisi& sbilgi, CariEkstreBaglami baglam,
                             QWidget* parent)
    : QWidget(parent), bagc_(bagc), sbilgi_(sbilgi), baglam_(std::move(baglam)) {
    setObjectName(QStringLiteral("CariEkstreSekmesi"));
    BuildGrid();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid5_);

    LoadView view;
    view.busy = baglam_.gifekstre;
    view.control = cxGrid5_;
    view.detach = [this] { cxGrid5_->SetDataSource(nullptr); };
    // The balances and formats come before the grid sees the rows again.
    view.attach = [this] {
        Tamamla();
        cxGrid5_->SetDataSource(&DataSource_EKSTRE);
    };
    view.beginUpdate = [this] { cxGrid5_->BeginUpdate(); };
    view.endUpdate = [this] { cxGrid5_->EndUpdate(); };
    load_ = std::make_unique<TabLoad>(std::move(view));
}

CariEkstreTab::~CariEkstreTab() {
    cxGrid5_->SetDataSource(nullptr);
}

void CariEkstreTab::BuildGrid() {
    cxGrid5_ = new DataGrid(this);
    cxGrid5_->setObjectName(QStringLiteral("cxGrid5"));
    for (const EkstreKolonu& k : kKolonlar) {
        GridColumn c;
        c.fieldName = QLatin1String(k.field);
        c.caption = QString::fromUtf8(k.caption);
        c.visible = k.shown;
        c.inChooser = k.shown;
        c.tag = k.weight;
        c.alignment = k.align | Qt::AlignVCenter;
        cxGrid5_->AddColumn(c);
    }
    // The running balance reads top to bottom in the server's order only.
    cxGrid5_->SetHeaderSorting(false);
    for (const char* toplanan : {"BORC", "ALACAK"})
        cxGrid5_->AddSummary({SummaryKind::Sum,
                              QLatin1String(toplanan),
                              cxGrid5_->ColumnOfField(QLatin1String(toplanan)),
                              {}});
    // Three items bound to no column and no field: they show nothing.
    for (int i = 0; i < 3; ++i)
        cxGrid5_->AddSummary({SummaryKind::Sum, {}, -1, {}});
    cxGrid5_->SetRowHeight(40);
    cxGrid5_->SetHeaderHeight(40);
    cxGrid5_->SetFilterButtons(true);
    cxGrid5_->SetFooterVisible(true);
    cxGrid5_->SetIncrementalSearch(true);
    GridColors colors;
    colors.background = QColor(0xEF, 0xEF, 0xEF);
    colors.evenRow = QColor(0xEF, 0xEF, 0xEF);
    colors.oddRow = QColor(0xFF, 0xFF, 0xFF);
    cxGrid5_->SetColors(colors);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(15);
    cxGrid5_->setFont(font);
    QFont baslik(QStringLiteral("Arial"));
    baslik.setPixelSize(13);
    baslik.setBold(true);
    cxGrid5_->View()->horizontalHeader()->setFont(baslik);
    cxGrid5_->SetDataSource(&DataSource_EKSTRE);
    connect(cxGrid5_, &DataGrid::Resized, this, [this] { cxGrid5_->ApplyWidthRule(cxGrid5_->width() - 30); });

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("popekstre"));
    popup_->addAction(QStringLiteral("Hareket İncele"), this, &CariEkstreTab::H1Click);
    cxGrid5_->SetPopupMenu(popup_);
    connect(cxGrid5_, &DataGrid::DoubleClicked, this, &CariEkstreTab::H1Click);
}

void CariEkstreTab::sccariekstreShow() {
    if (!isVisible())
        return;
    // The worker gets its own clone and the shared dataset, nothing of the
    // window: the window may be closed before the load ends.
    std::shared_ptr<RemoteConnection> clone = bagc_.Clone();
    const qint32 carino = sbilgi_.CARINO();
    load_->Start([clone, carino, ekstre = ekstre_] { return EkstreGetir(*clone, carino, *ekstre); });
}

void CariEkstreTab::Tamamla() {
    // Every completion recomputes what the dataset holds; before the first
    // successful load it holds nothing and the statement stays empty.
    BakiyeHesapla(*ekstre_);
    SayiBicimle(*ekstre_);
}

void CariEkstreTab::H1Click() {
    if (!cxGrid5_->HasFocusedRow())
        return;
    QString turadi;
    int idno = 0;
    try {
        turadi = cxGrid5_->FocusedValue(QStringLiteral("TURADI")).toString();
        idno = cxGrid5_->FocusedValue(QStringLiteral("IDNO")).toInt();
    } catch (const DataSetError&) {
        return; // a statement without these columns opens nothing
    }
    switch (HareketTuruBul(turadi)) {
    case 2:
        FaturaGoster(bagc_, sbilgi_.CARINO(), idno, this);
        break;
    case 1:
        TahsilatGoster(bagc_, idno, this);
        break;
    default:
        break;
    }
}

} // namespace nervalo
