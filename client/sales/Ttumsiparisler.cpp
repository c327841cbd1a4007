/*
 * Builds the all-orders window and fills it through TabLoad. The constructor lays out the grid
 * bound to kaynak_ over the shared bakiyesepet_ dataset and the two buttons. It hands TabLoad
 * callbacks that unbind, rebind and freeze the grid around a load. Getir runs SatirlariGetir on a
 * fresh connection clone, then spreads the columns and reports the error or runs the follow-up.
 * KolonlariYay refits the visible columns whenever the grid resizes or is laid out.
 */
#include "Ttumsiparisler.h"
#include "BakiyeKolonlari.h"
#include "common/DataSetHelpers.h"
#include "common/Dialogs.h"
#include "common/ErrorBox.h"
#include "common/MessageBox.h"
#include "common/TabLoad.h"
#include "kit/DataGrid.h"
#include "kit/XlsxExport.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace nervalo {

namespace {
// The room the row indicator and the scroll bar take.
constexpr int kKenar = 30;

// Opens the connection, copies the TumSiparislerVer table into `sepet` with its controls off, and
// formats its numbers. Answers an empty string on success, else the error text. On failure the
// controls are turned back on only if they were off, and the connection is closed either way.
QString SatirlariGetir(RemoteConnection& clone, qint32 carino, qint32 stokno, ClientDataSet& sepet) {
    try {
        clone.Open();
        TServerMethods1Client proxy(clone);
        TableReader* reader = proxy.TumSiparislerVer(carino, stokno);
        sepet.DisableControls();
        CopyReader(*reader, sepet);
        SayiBicimle(sepet);
        sepet.EnableControls();
        clone.Close();
        return {};
    } catch (...) {
        if (sepet.ControlsDisabled())
            sepet.EnableControls();
        clone.Close();
        return ErrorText(std::current_exception());
    }
}
} // namespace

Ttumsiparisler::Ttumsiparisler(const RemoteConnection& bagc, const TSonucBilgisi& bilgi, qint32 stokno,
                               QWidget* parent)
    : QDialog(parent), bagim_(bagc.Clone()), bilgi_(bilgi), stokno_(stokno) {
    setObjectName(QStringLiteral("tumsiparisler"));
    setWindowTitle(QStringLiteral("Sipariş Hareketleri"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1200, 600);
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    SiparisGridiKur(*cxGrid1, SiparisGridi::Tumu);
    cxGrid1->SetDataSource(&kaynak_);

    excel = new QPushButton(QStringLiteral("Excel Kaydet"), this);
    excel->setObjectName(QStringLiteral("ExcelKaydet"));
    kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("Kapat"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(excel);
    buttons->addWidget(kapat);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    column->addWidget(cxGrid1, 1);
    column->addLayout(buttons);
    connect(kapat, &QPushButton::clicked, this, &QDialog::close);
    connect(excel, &QPushButton::clicked, this, &Ttumsiparisler::ExcelKaydetClick);
    connect(cxGrid1, &DataGrid::Resized, this, &Ttumsiparisler::KolonlariYay);
    // A column shown or hidden by the user shares the width anew.
    connect(cxGrid1, &DataGrid::LaidOut, this, &Ttumsiparisler::KolonlariYay);

    LoadView view;
    view.control = cxGrid1;
    view.detach = [this] { cxGrid1->SetDataSource(nullptr); };
    view.attach = [this] { cxGrid1->SetDataSource(&kaynak_); };
    view.beginUpdate = [this] { cxGrid1->BeginUpdate(); };
    view.endUpdate = [this] { cxGrid1->EndUpdate(); };
    load_ = std::make_unique<TabLoad>(std::move(view));
}

// Members are destroyed before the child grid, so the grid is unbound here to keep it from
// reaching the destroyed kaynak_.
Ttumsiparisler::~Ttumsiparisler() {
    cxGrid1->SetDataSource(nullptr);
}

void Ttumsiparisler::KolonlariAyarla() {
    cxGrid1->BeginUpdate();
    TumSiparisKolonKurallari(*cxGrid1, bilgi_.MusteriTipi());
    cxGrid1->EndUpdate();
}

bool Ttumsiparisler::Yukleniyor() const {
    return load_->Running();
}

void Ttumsiparisler::Getir(std::function<void()> sonra) {
    // Each load gets its own clone and copies of the account and item numbers, and the dataset by
    // shared pointer, so the worker uses nothing of the window; `hata` carries the error text to
    // the finishing call.
    std::shared_ptr<RemoteConnection> clone = bagim_->Clone();
    const qint32 carino = bilgi_.CARINO();
    const qint32 stokno = stokno_;
    auto hata = std::make_shared<QString>();
    // The finishing call does nothing when the window was destroyed before the load ended.
    QPointer<Ttumsiparisler> self(this);
    load_->Start(
        [clone, carino, stokno, hata, sepet = bakiyesepet_] {
            *hata = SatirlariGetir(*clone, carino, stokno, *sepet);
            return !hata->isEmpty();
        },
        [self, hata, sonra = std::move(sonra)](bool) {
            if (!self)
                return;
            self->KolonlariYay();
            if (!hata->isEmpty())
                ShowDefaultError(*hata);
            else if (sonra)
                sonra();
        },
        false);
}

void Ttumsiparisler::KolonlariYay() {
    // A call that arrives while widths are being set returns at once instead of starting the
    // spread again.
    if (yayiliyor_)
        return;
    yayiliyor_ = true;
    std::vector<int> columns;
    double toplam = 0;
    for (int c = 0; c < cxGrid1->ColumnCount(); ++c)
        if (cxGrid1->Column(c).visible) {
            columns.push_back(c);
            toplam += std::max(cxGrid1->ColumnWidth(c), 1);
        }
    // Nothing changes when no column is visible or the grid is no wider than kKenar.
    const int room = cxGrid1->width() - kKenar;
    if (toplam > 0 && room > 0) {
        cxGrid1->BeginUpdate();
        double kullanilan = 0;
        for (const int c : columns) {
            // The running total keeps the rounded widths summing to `room`. Widths 100, 100 and
            // 100 in a grid 130 wide give room 100, shares of 33.3 each, and widths 33, 33 and 34.
            // A zero width counts as 1, and no column goes below 8.
            const double pay = std::max(cxGrid1->ColumnWidth(c), 1) * room / toplam;
            const int once = int(kullanilan);
            kullanilan += pay;
            cxGrid1->SetColumnWidth(c, std::max(int(kullanilan) - once, 8));
        }
        cxGrid1->EndUpdate();
    }
    yayiliyor_ = false;
}

void Ttumsiparisler::Goster() {
    QSize ekran;
    // The size comes from ekranBoyu, then the window's screen, then the primary screen, then
    // 1366×768; a 1920×1080 screen gives 1820×930 at (50, 50).
    if (ekranBoyu)
        ekran = ekranBoyu();
    else if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        ekran = s->geometry().size();
    else
        ekran = QSize(1366, 768);
    setGeometry(50, 50, ekran.width() - 100, ekran.height() - 150);
}

void Ttumsiparisler::ExcelKaydetClick() {
    try {
        // Only XlsxError is shown here; any other exception passes on.
        ExcelKaydet(*cxGrid1, this);
    } catch (const XlsxError& e) {
        MesajGoster(QString::fromStdString(e.what()), DialogType::Error, {DialogButton::OK}, 0,
                    DialogButton::OK);
    }
}

void TumSiparislerGoster(const RemoteConnection& bagc, const TSonucBilgisi& sbilgi, qint32 stokno,
                         QWidget* parent) {
    Ttumsiparisler w(bagc, sbilgi, stokno, parent);
    // The columns are set and the load is started before the modal loop, so the lines arrive while
    // the window is open.
    w.KolonlariAyarla();
    w.Getir();
    w.Goster();
    ExecDialog(w);
}

} // namespace nervalo
