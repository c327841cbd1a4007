/*
 * Builds a two-tab report window and loads each tab's rows from the server in the background. Both
 * tabs follow one pattern: a DataGrid is bound through a DataSource to a ClientDataSet, and a
 * TabLoad drives that grid's load through hooks made here. Getir captures the dates and a copy of
 * the session record on the UI thread. On the worker it fills the data set from a remote call over
 * a fresh connection clone. When the load returns, it collapses the grid's groups and then either
 * shows the error or runs the caller's continuation.
 */
#include "Traporform.h"
#include "EkraniKapla.h"
#include "codec/Wire.h"
#include "common/BaglantiAc.h"
#include "common/DataSetHelpers.h"
#include "common/Dialogs.h"
#include "common/ErrorBox.h"
#include "common/TabLoad.h"
#include "kit/DataGrid.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace nervalo {

namespace {
// One grid column: its field name, its width in pixels, and whether it starts visible.
struct Alan {
    const char* field;
    int width;
    bool shown;
};

// In grid order. Dates, delivery kinds and departments get the room their
// texts and the header's filter button need.
const Alan kSiparisAlanlari[] = {
    {"SATICIADI", 68, false}, {"TARIH", 80, true},      {"IDNO", 42, false},    {"VERGI", 120, true},
    {"NETTUTAR", 114, true},  {"TUTAR", 114, true},     {"CARINO", 46, false},  {"KUR", 28, false},
    {"KURTL", 41, false},     {"VERENIDNO", 69, false}, {"KARGO", 90, true},    {"TESLIM", 100, true},
    {"VEREN", 130, true},     {"CARIKOD", 136, true},   {"CARIADI", 415, true}, {"DURUM", 119, true},
    {"KARGOADI", 158, true},
};

const Alan kStokAlanlari[] = {
    {"BARKOD", 200, true}, {"KOD", 133, true},      {"ADI", 317, true},     {"DEPARTMAN", 120, true},
    {"MIKTAR", 86, true},  {"NETTUTAR", 120, true}, {"TLVERGI", 113, true}, {"TUTAR", 150, true},
};

// Adds the columns in the table's order; every report grid also gets a footer, a group-by box,
// header filter buttons and a row indicator.
template <std::size_t N> DataGrid* Grid(const Alan (&alanlar)[N], const char* name, QWidget* parent) {
    auto* grid = new DataGrid(parent);
    grid->setObjectName(QLatin1String(name));
    for (const Alan& a : alanlar) {
        GridColumn c;
        c.fieldName = QLatin1String(a.field);
        c.width = a.width;
        c.visible = a.shown;
        grid->AddColumn(c);
    }
    grid->SetFooterVisible(true);
    grid->SetGroupByBox(true);
    grid->SetFilterButtons(true);
    grid->SetIndicator(true, 12);
    return grid;
}

// Midnight of the day, converted by ToOleDate into the number that the report calls take.
double Gun(const QDate& date) {
    return ToOleDate(QDateTime(date, QTime(0, 0)));
}
} // namespace

Traporform::Traporform(const RemoteConnection& bagc, const TSonucBilgisi& sbilgi, QWidget* parent)
    : QDialog(parent), bag_(bagc.Clone()), sbilgi_(sbilgi) {
    setObjectName(QStringLiteral("raporform"));
    setWindowTitle(QStringLiteral("Raporlar"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1200, 640);

    const QDate bugun = QDate::currentDate();
    tarih1 = new QDateEdit(bugun, this);
    tarih1->setObjectName(QStringLiteral("tarih1"));
    tarih2 = new QDateEdit(bugun, this);
    tarih2->setObjectName(QStringLiteral("tarih2"));
    for (QDateEdit* d : {tarih1, tarih2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    goster = new QPushButton(QStringLiteral("Göster"), this);
    goster->setObjectName(QStringLiteral("Goster"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Tarihler"), this));
    bar->addWidget(tarih1);
    bar->addWidget(tarih2);
    bar->addWidget(goster);
    bar->addStretch(1);

    siparisGrid = Grid(kSiparisAlanlari, "siparisGrid", this);
    const int tarih = siparisGrid->ColumnOfField(QStringLiteral("TARIH"));
    const int tutar = siparisGrid->ColumnOfField(QStringLiteral("TUTAR"));
    // The order count sits in the TARIH column's footer and the TUTAR sum in TUTAR's footer; the
    // same pair repeats for every salesperson group.
    siparisGrid->AddSummary({SummaryKind::Count, {}, tarih, {}});
    siparisGrid->AddSummary({SummaryKind::Sum, QStringLiteral("TUTAR"), tutar, {}});
    siparisGrid->AddGroupSummary({SummaryKind::Count, {}, tarih, {}});
    siparisGrid->AddGroupSummary({SummaryKind::Sum, QStringLiteral("TUTAR"), tutar, {}});
    // Rows are grouped by the SATICIADI column even though that column starts hidden.
    siparisGrid->GroupBy(siparisGrid->ColumnOfField(QStringLiteral("SATICIADI")));
    siparisGrid->SetDataSource(&siparisKaynak_);

    stokGrid = Grid(kStokAlanlari, "stokGrid", this);
    for (const char* field : {"MIKTAR", "NETTUTAR", "TLVERGI", "TUTAR"})
        stokGrid->AddSummary(
            {SummaryKind::Sum, QLatin1String(field), stokGrid->ColumnOfField(QLatin1String(field)), {}});
    stokGrid->SetDataSource(&stokKaynak_);

    sayfalar = new QTabWidget(this);
    sayfalar->setObjectName(QStringLiteral("sayfalar"));
    sayfalar->addTab(siparisGrid, QStringLiteral("Alınan Siparişler"));
    sayfalar->addTab(stokGrid, QStringLiteral("Satılan Stoklar"));

    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(sayfalar, 1);
    connect(goster, &QPushButton::clicked, this, [this] { Goster(); });

    // Hooks handed to TabLoad: detach and attach take the grid off its data source and put it
    // back, and the other two bracket grid updates.
    const auto view = [](DataGrid* grid, DataSource* source) {
        LoadView v;
        v.control = grid;
        v.detach = [grid] { grid->SetDataSource(nullptr); };
        v.attach = [grid, source] { grid->SetDataSource(source); };
        v.beginUpdate = [grid] { grid->BeginUpdate(); };
        v.endUpdate = [grid] { grid->EndUpdate(); };
        return v;
    };
    siparisLoad_ = std::make_unique<TabLoad>(view(siparisGrid, &siparisKaynak_));
    stokLoad_ = std::make_unique<TabLoad>(view(stokGrid, &stokKaynak_));
}

// Members such as the data sources are destroyed before the QDialog base deletes its child grids,
// so the grids are detached here first and never hold a source that is already gone.
Traporform::~Traporform() {
    siparisGrid->SetDataSource(nullptr);
    stokGrid->SetDataSource(nullptr);
}

bool Traporform::Yukleniyor() const {
    return siparisLoad_->Running() || stokLoad_->Running();
}

// Only the visible tab is loaded; the other tab keeps whatever it last showed.
void Traporform::Goster(std::function<void()> sonra) {
    if (sayfalar->currentWidget() == siparisGrid)
        AlinanSiparislerGetir(std::move(sonra));
    else
        SatilanStoklarGetir(std::move(sonra));
}

void Traporform::AlinanSiparislerGetir(std::function<void()> sonra) {
    Getir(
        *siparisLoad_, *siparisGrid, siparis_,
        [](TServerMethods1Client& p, std::unique_ptr<TSonucBilgisi> k, double t1, double t2) {
            return p.RaporAlinanSiparisler(std::move(k), t1, t2);
        },
        false, std::move(sonra));
}

void Traporform::SatilanStoklarGetir(std::function<void()> sonra) {
    // The sold-items report asks for its first row to be made current after the copy; the orders
    // report does not.
    Getir(
        *stokLoad_, *stokGrid, stok_,
        [](TServerMethods1Client& p, std::unique_ptr<TSonucBilgisi> k, double t1, double t2) {
            return p.RaporEnCokSatilanStoklar(std::move(k), t1, t2);
        },
        true, std::move(sonra));
}

void Traporform::Getir(TabLoad& load, DataGrid& grid, const std::shared_ptr<ClientDataSet>& ds, Cagri cagri,
                       bool ilkSatir, std::function<void()> sonra) {
    // The worker gets everything by value or through shared pointers: a fresh connection clone, a
    // copy of the session record, and the two dates as read now. Later edits to the pickers
    // therefore do not touch a running load.
    std::shared_ptr<RemoteConnection> clone = bag_->Clone();
    auto kopya = std::make_shared<TSonucBilgisi>();
    kopya->Kopyala(sbilgi_);
    const double t1 = Gun(tarih1->date());
    const double t2 = Gun(tarih2->date());
    auto hata = std::make_shared<QString>();
    // The grid may be gone by the time the load finishes; the QPointer makes that case a no-op.
    QPointer<DataGrid> g(&grid);
    load.Start(
        [clone, kopya, t1, t2, ds, cagri = std::move(cagri), hata, ilkSatir] {
            // No connection: the grid keeps its rows.
            if (!BaglantiAc(*clone, 0))
                return true;
            try {
                TServerMethods1Client proxy(*clone);
                // Each call gets a new copy, because the call takes ownership of the record it is
                // given.
                auto k = std::make_unique<TSonucBilgisi>();
                k->Kopyala(*kopya);
                TableReader* reader = cagri(proxy, std::move(k), t1, t2);
                // Controls stay off while rows are copied and numbers formatted; the catch turns
                // them back on if the failure came midway.
                ds->DisableControls();
                CopyReader(*reader, *ds);
                SayiBicimle(*ds);
                if (ilkSatir)
                    ds->First();
                ds->EnableControls();
            } catch (...) {
                if (ds->ControlsDisabled())
                    ds->EnableControls();
                *hata = ErrorText(std::current_exception());
            }
            // Reached on success and on failure alike, so the clone is closed whenever BaglantiAc
            // succeeded.
            clone->Close();
            // hata carries the outcome from this worker to the finishing callback, which reads it.
            return !hata->isEmpty();
        },
        [g, hata, sonra = std::move(sonra)](bool) {
            if (!g)
                return;
            // Groups are collapsed after every load, including a failed one.
            g->CollapseAll();
            // With no connection hata stays empty, so the continuation still runs.
            if (!hata->isEmpty())
                ShowDefaultError(*hata);
            else if (sonra)
                sonra();
        },
        false);
}

void RaporlariGoster(const RemoteConnection& bagc, const TSonucBilgisi& sbilgi, QWidget* parent) {
    // Stack-owned and modal: the window and its connection clone go away when ExecDialog returns.
    Traporform w(bagc, sbilgi, parent);
    EkraniKapla(w);
    ExecDialog(w);
}

} // namespace nervalo
