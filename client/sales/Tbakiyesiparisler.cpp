/*
 * Shows one account's open order lines with totals and order details, and sends three kinds of
 * line changes to the server. The constructor builds the grid, popup menu, legend and bottom
 * panel, and gives a TabLoad the hooks to unbind and rebind the grid. BakiyeAlalim fills the
 * shared dataset on a worker over a clone of bagim_, then recomputes totals and column widths if
 * the window still exists. A focus change fetches the order details through Cagir into asagi_, and
 * SiparisBilgisiYaz writes them to the labels. Each change reads the focused row's keys with
 * OdakOku, calls the server through Cagir, and reloads the list only on success.
 */
#include "Tbakiyesiparisler.h"
#include "EkraniKapla.h"
#include "Tbakiyedegistir.h"
#include "Tfiyatdegistir.h"
#include "catalogue/StockIcons.h"
#include "common/DataSetHelpers.h"
#include "common/Dialogs.h"
#include "common/ErrorBox.h"
#include "common/MessageBox.h"
#include "common/TabLoad.h"
#include "kit/DataGrid.h"
#include "kit/XlsxExport.h"
#include "ordering/DetailParts.h"
#include "ordering/EtiketSatirlari.h"
#include "ordering/SepetHesap.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace nervalo {

namespace {
// Wider screens share the width by weight; narrower ones fit the contents.
constexpr int kAgirlikEsigi = 1152;

// The focused row's value of `field`; null when the server left the field
// out, so an odd answer shows as empty rather than failing.
QVariant Alan(const DataGrid& grid, const char* field) {
    // The field is looked up in the dataset first, so FocusedValue is only reached for a field
    // that exists.
    const ClientDataSet* ds = grid.Model().DataSet();
    if (!ds || ds->FindField(QLatin1String(field)) < 0)
        return {};
    return grid.FocusedValue(QLatin1String(field));
}

// Gives each server call a fresh unique_ptr filled by Kopyala, leaving bilgi_ untouched.
std::unique_ptr<TSonucBilgisi> Kopya(const TSonucBilgisi& bilgi) {
    auto k = std::make_unique<TSonucBilgisi>();
    k->Kopyala(bilgi);
    return k;
}

// Loads the backorders of `carino` over `clone` (any thread): opened once,
// without retries. The error text, or empty.
QString BakiyeleriGetir(RemoteConnection& clone, qint32 carino, ClientDataSet& sepet) {
    // Opens, reads, then disables the dataset's controls around the copy and number formatting. On
    // any exception, controls are re-enabled only if this call had disabled them, the clone is
    // closed, and the error comes back as text, so nothing is thrown from the worker.
    try {
        clone.Open();
        TServerMethods1Client proxy(clone);
        TableReader* reader = proxy.BakiyelerVer2(carino);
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

// Example with amounts that rounding leaves unchanged: TUTAR 100 and 50, INDIRIMTUTAR 10 and null
// give G 150, D 10, N 140, V = 168 − 140 = 28 and T 168.
BakiyeToplamlari BakiyeToplamHesapla(const Table& lines) {
    BakiyeToplamlari t;
    const int tutar = lines.indexOf(u"TUTAR");
    const int indirim = lines.indexOf(u"INDIRIMTUTAR");
    // A column index below 0 or a null cell counts as 0, so a partial answer still totals.
    const auto deger = [&lines](int column, int row) {
        if (column < 0 || lines.column(column).isNull(row))
            return 0.0;
        return lines.column(column).numberAt(row);
    };
    for (int r = 0, n = lines.rowCount(); r < n; ++r) {
        t.toplam = Yuvarla(t.toplam + deger(tutar, r));
        t.indirim = Yuvarla(t.indirim + deger(indirim, r));
    }
    t.araToplam = Yuvarla(t.toplam - t.indirim);
    // Tax is the difference to the rounded gross, so N + V equals Yuvarla(N × 1.2) before the
    // final rounding.
    t.vergi = Yuvarla(t.araToplam * 1.2) - t.araToplam;
    t.genelToplam = Yuvarla(t.araToplam + t.vergi);
    return t;
}

// The grid columns exist before the data source is attached. "Fiyat Değiştir" stays hidden until
// KolonlariAyarla shows it. The final ToplamHesapla fills every label, with zeros while the
// dataset is inactive.
Tbakiyesiparisler::Tbakiyesiparisler(RemoteConnection& bagim, const TSonucBilgisi& bilgi,
                                     QPointer<BusyIndicator> busy, QWidget* parent)
    : QDialog(parent), bagim_(bagim), bilgi_(bilgi) {
    setObjectName(QStringLiteral("bakiyesiparisler"));
    setWindowTitle(QStringLiteral("Bakiye Siparişler"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1200, 640);

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    SiparisGridiKur(*cxGrid1, SiparisGridi::Bakiyeler);
    cxGrid1->SetDataSource(&kaynak_);

    popbakiye = new QMenu(this);
    popbakiye->setObjectName(QStringLiteral("popbakiye"));
    bakiyeSil = popbakiye->addAction(QStringLiteral("Bakiyeyi Sil"), this, &Tbakiyesiparisler::BakiyeSil);
    popbakiye->addSeparator();
    bakiyeDegistir =
        popbakiye->addAction(QStringLiteral("Bakiye Değiştir"), this, &Tbakiyesiparisler::YeniBakiyeGonder);
    popbakiye->addSeparator();
    fiyatDegistir =
        popbakiye->addAction(QStringLiteral("Fiyat Değiştir"), this, &Tbakiyesiparisler::YeniFiyatGonder);
    fiyatDegistir->setVisible(false);
    cxGrid1->SetPopupMenu(popbakiye);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(cxGrid1, 1);
    lejant_ = BuildLegend();
    column->addWidget(lejant_);
    column->addWidget(BuildBottom());

    connect(cxGrid1, &DataGrid::Resized, this, &Tbakiyesiparisler::BakiyeGridAyarla);
    // A row below 0 means no focused row, and then no server call is made.
    connect(cxGrid1, &DataGrid::FocusedRowChanged, this, [this](int row) {
        if (row >= 0)
            DipAyrintiAl();
    });

    LoadView view;
    view.busy = std::move(busy);
    view.control = cxGrid1;
    view.detach = [this] { cxGrid1->SetDataSource(nullptr); };
    view.attach = [this] { cxGrid1->SetDataSource(&kaynak_); };
    view.beginUpdate = [this] { cxGrid1->BeginUpdate(); };
    view.endUpdate = [this] { cxGrid1->EndUpdate(); };
    load_ = std::make_unique<TabLoad>(std::move(view));
    ToplamHesapla();
}

Tbakiyesiparisler::~Tbakiyesiparisler() {
    // Members such as kaynak_ are destroyed before QDialog deletes the child grid, so the grid is
    // unbound first and never points at a destroyed source.
    cxGrid1->SetDataSource(nullptr);
}

QWidget* Tbakiyesiparisler::BuildLegend() {
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(6, 0, 6, 0);
    row->addWidget(new QLabel(QStringLiteral("Durum Açıklaması:"), strip));
    InitCatalogueResources();
    // Indexed by state, so there must be one text for each of the six states the loop shows, in
    // StockStateIcon's order.
    const char* const metinler[] = {" Yok  ",   " Stok mevcut  ",  " Telefon Açınız  ",
                                    " Yolda  ", " Özel Sipariş  ", " Tedarik Sürecinde "};
    for (int state = 0; state <= 5; ++state) {
        auto* icon = new QLabel(strip);
        icon->setPixmap(StockStateIcon(state).pixmap(24, 24));
        row->addWidget(icon);
        row->addWidget(new QLabel(QString::fromUtf8(metinler[state]), strip));
    }
    row->addStretch(1);
    return strip;
}

QWidget* Tbakiyesiparisler::BuildBottom() {
    auto* panel = new QWidget(this);
    panel->setFixedHeight(150);
    auto* row = new QHBoxLayout(panel);

    // The helper builds the widgets; their labels and text fields are kept in named members so
    // SiparisBilgisiYaz can write to them.
    const OrderInfoBoxes kutular = MakeOrderInfoBoxes(panel, "_sipdurum");
    kutular.bilgi->setMinimumWidth(240);
    _sipdurum = kutular.durum;
    _teslimcinsi = kutular.teslimcinsi;
    _kargocinsi = kutular.kargocinsi;
    _kargo = kutular.kargo;
    _veren = kutular.veren;
    _sizin = kutular.sizin;
    _bizim = kutular.bizim;
    row->addWidget(kutular.bilgi);
    row->addWidget(kutular.sizinKutusu, 1);
    row->addWidget(kutular.bizimKutusu, 1);

    const AmountBox tutar =
        MakeAmountBox(panel, {"toplaml", "indiriml", "aratoplaml", "vergil", "geneltoplaml"});
    tutar.kutu->setMinimumWidth(240);
    // Five rows in a panel of fixed height: they sit close.
    static_cast<QGridLayout*>(tutar.kutu->layout())->setVerticalSpacing(1);
    toplaml = tutar.tutarlar[0];
    indiriml = tutar.tutarlar[1];
    aratoplaml = tutar.tutarlar[2];
    vergil = tutar.tutarlar[3];
    geneltoplaml = tutar.tutarlar[4];
    row->addWidget(tutar.kutu);

    auto* buttons = new QVBoxLayout;
    kapat = new QPushButton(QStringLiteral("Kapat"), panel);
    kapat->setObjectName(QStringLiteral("Kapat"));
    excel = new QPushButton(QStringLiteral("Excel Kaydet"), panel);
    excel->setObjectName(QStringLiteral("ExcelKaydet"));
    buttons->addWidget(kapat);
    buttons->addWidget(excel);
    buttons->addStretch(1);
    row->addLayout(buttons);
    connect(kapat, &QPushButton::clicked, this, &QDialog::close);
    connect(excel, &QPushButton::clicked, this, &Tbakiyesiparisler::ExcelKaydetClick);
    return panel;
}

void Tbakiyesiparisler::KolonlariAyarla(BakiyeGirisi giris) {
    // The rule changes several columns; BeginUpdate and EndUpdate bracket them. The rule's answer,
    // true only for user type 2, decides whether the price item shows.
    cxGrid1->BeginUpdate();
    fiyatDegistir->setVisible(BakiyeKolonKurallari(*cxGrid1, giris, bilgi_.MusteriTipi()));
    cxGrid1->EndUpdate();
}

void Tbakiyesiparisler::Gom() {
    // Qt hides a widget whose window flags change, so it stays hidden until shown again.
    setWindowFlags(Qt::Widget);
    kapat->hide();
    // The main window shows the same legend right below its tabs.
    lejant_->hide();
}

bool Tbakiyesiparisler::Yukleniyor() const {
    return load_->Running();
}

void Tbakiyesiparisler::BakiyeAlalim(std::function<void()> sonra) {
    // The worker gets a clone, the account number and the shared dataset,
    // nothing of the window: it may be closed before the load ends.
    std::shared_ptr<RemoteConnection> clone = bagim_.Clone();
    const qint32 carino = bilgi_.CARINO();
    auto hata = std::make_shared<QString>();
    QPointer<Tbakiyesiparisler> self(this);
    load_->Start(
        [clone, carino, hata, sepet = bakiyesepet_] {
            *hata = BakiyeleriGetir(*clone, carino, *sepet);
            return !hata->isEmpty();
        },
        [self, hata, sonra = std::move(sonra)](bool) {
            // self is null once the window is gone; then neither totals nor messages run.
            if (!self)
                return;
            // Totals and widths are redone even after a failure, so the labels match whatever the
            // dataset now holds; sonra runs only after success.
            self->ToplamHesapla();
            self->BakiyeGridAyarla();
            if (!hata->isEmpty()) {
                ShowDefaultError(*hata);
                return;
            }
            if (sonra)
                sonra();
        },
        false);
}

void Tbakiyesiparisler::ToplamHesapla() {
    const ClientDataSet& ds = *bakiyesepet_;
    // Also rewrites the order information from asagi_, which may still hold the previously focused
    // line's details.
    const BakiyeToplamlari t = ds.Active() ? BakiyeToplamHesapla(ds.Data()) : BakiyeToplamlari{};
    toplaml->setText(TutarYaz(t.toplam));
    indiriml->setText(TutarYaz(t.indirim));
    aratoplaml->setText(TutarYaz(t.araToplam));
    vergil->setText(TutarYaz(t.vergi));
    geneltoplaml->setText(GenelToplamYaz(t.genelToplam));
    SiparisBilgisiYaz();
}

QSize Tbakiyesiparisler::Ekran() const {
    // Order: the test hook, then the window's screen, then the primary screen, and 1366 × 768 when
    // no screen exists.
    if (ekranBoyu)
        return ekranBoyu();
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1366, 768);
}

void Tbakiyesiparisler::BakiyeGridAyarla() {
    // A 1366-wide screen gets the weighted widths; 1024 or exactly 1152 gets best fit.
    if (Ekran().width() > kAgirlikEsigi)
        cxGrid1->ApplyWidthRule();
    else
        cxGrid1->ApplyBestFit();
}

void Tbakiyesiparisler::Goster() {
    const QSize ekran = Ekran();
    // Keeps the current top edge; on 1366 × 768 the window is placed at x 50, 1266 wide and 618
    // high.
    setGeometry(50, y(), ekran.width() - 100, ekran.height() - 150);
}

bool Tbakiyesiparisler::Cagir(const std::function<void()>& call) {
    // bagim_ is closed on both paths. Callers reload the list only when this returns true.
    try {
        bagim_.Open();
        call();
        bagim_.Close();
        return true;
    } catch (...) {
        bagim_.Close();
        ShowDefaultError(ErrorText(std::current_exception()));
        return false;
    }
}

void Tbakiyesiparisler::DipAyrintiAl() {
    bool ok = false;
    const int idno = Alan(*cxGrid1, "IDNO").toInt(&ok);
    // A missing or non-numeric IDNO makes no call and leaves the labels as they were.
    if (!ok)
        return;
    Cagir([&] {
        TServerMethods1Client proxy(bagim_);
        // With a null answer asagi_ keeps its previous details, which are written to the labels
        // again.
        if (const TSiparisDipAyrinti* gelen = proxy.SiparisAytintisiDip(0, idno))
            asagi_.Kopyala(*gelen);
    });
    SiparisBilgisiYaz();
}

void Tbakiyesiparisler::SiparisBilgisiYaz() {
    _sipdurum->setText(asagi_.Durumu());
    _teslimcinsi->setText(asagi_.TeslimCinsi());
    _kargocinsi->setText(asagi_.KargoCinsi());
    _kargo->setText(asagi_.Kargo());
    _veren->setText(asagi_.Veren());
    _sizin->setPlainText(asagi_.SizinMesaj());
    _bizim->setPlainText(asagi_.BizimMesaj());
}

namespace {
// The focused row's keys are read once, before any dialog opens, so the call names the row that
// was focused when the action started. A missing field reads as 0 or empty.
struct Odak {
    qint32 stokno = 0;
    qint32 sirano = 0;
    qint32 stokharNo = 0;
    double miktar = 0;
    double kalan = 0;
    QString barkod;
};

Odak OdakOku(const DataGrid& grid) {
    const auto v = [&grid](const char* field) { return Alan(grid, field); };
    return {v("STOK_STOKNO").toInt(), v("SIRANO").toInt(),   v("STOKHAR_NO").toInt(),
            v("MIKTAR").toDouble(),   v("KALAN").toDouble(), v("BARKOD").toString()};
}
} // namespace

void Tbakiyesiparisler::BakiyeSil() {
    if (!cxGrid1->HasFocusedRow())
        return;
    const Odak o = OdakOku(*cxGrid1);
    // The default button is No, so a plain Enter keeps the line.
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"), DialogType::Confirmation,
                    {DialogButton::Yes, DialogButton::No}, 0, DialogButton::No) != DialogButton::Yes)
        return;
    if (Cagir([&] {
            // Quantity and balance are sent as read; on success the list reloads without a
            // message.
            TServerMethods1Client(bagim_).BakiyeDuzenle(Kopya(bilgi_), o.stokno, o.sirano, o.stokharNo,
                                                        o.miktar, o.kalan, o.barkod);
        }))
        BakiyeAlalim();
}

void Tbakiyesiparisler::YeniBakiyeGonder() {
    if (!cxGrid1->HasFocusedRow())
        return;
    const Odak o = OdakOku(*cxGrid1);
    BakiyeSatiri satir;
    const auto metin = [this](const char* field) { return Alan(*cxGrid1, field).toString(); };
    satir.barkod = o.barkod;
    satir.aciklama = metin("ACIKLAMA");
    satir.finishKod = metin("FINISHKOD");
    satir.marka = metin("MARKA");
    satir.model = metin("MODEL");
    satir.alinan = o.miktar;
    satir.teslimEdilen = Alan(*cxGrid1, "TESLIMEDILEN").toDouble();
    satir.eskiBakiye = o.kalan;
    satir.elimizde = metin("ELDEKI");
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"),
                    DialogType::Confirmation, {DialogButton::Yes, DialogButton::No}, 0,
                    DialogButton::Yes) != DialogButton::Yes)
        return;
    // The "Elimizde:" value is hidden for user type 0.
    Tbakiyedegistir dialog(satir, bilgi_.MusteriTipi() == 0, this);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    const int yeni = dialog.Adet();
    if (Cagir([&] {
            // The new quantity is sent twice, in both quantity places of the call.
            TServerMethods1Client(bagim_).BakiyeDegistir(Kopya(bilgi_), o.stokno, o.sirano, o.stokharNo, yeni,
                                                         yeni, o.barkod);
        }))
        BakiyeAlalim([] {
            MesajGoster(QStringLiteral("Bakiye Değiştirildi !"), DialogType::Information, {DialogButton::OK},
                        0, DialogButton::OK);
        });
}

// No confirmation here; the dialog starts from the line's unit price and first discount rate.
void Tbakiyesiparisler::YeniFiyatGonder() {
    if (!cxGrid1->HasFocusedRow())
        return;
    const Odak o = OdakOku(*cxGrid1);
    Tfiyatdegistir dialog(Alan(*cxGrid1, "BIRIMFIYAT").toDouble(), Alan(*cxGrid1, "INDIRIMORANI1").toDouble(),
                          this);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    const double fiyat = dialog.Fiyat();
    const double ind = dialog.Iskonto();
    // The price change names the line by its numbers only: stock number 0.
    if (Cagir([&] {
            // The row quantity is sent twice, unchanged, next to the new price and discount.
            TServerMethods1Client(bagim_).BakiyeFiyatDegistir(Kopya(bilgi_), 0, o.sirano, o.stokharNo,
                                                              o.miktar, o.miktar, o.barkod, fiyat, ind);
        }))
        BakiyeAlalim([] {
            MesajGoster(QStringLiteral("Fiyat Değiştirildi !"), DialogType::Information, {DialogButton::OK},
                        0, DialogButton::OK);
        });
}

void Tbakiyesiparisler::ExcelKaydetClick() {
    // Only XlsxError is caught and shown as an error box; any other exception leaves this handler.
    try {
        ExcelKaydet(*cxGrid1, this);
    } catch (const XlsxError& e) {
        MesajGoster(QString::fromStdString(e.what()), DialogType::Error, {DialogButton::OK}, 0,
                    DialogButton::OK);
    }
}

void BakiyeleriniGoster(RemoteConnection& bagim, const TSonucBilgisi& bilgi, QWidget* parent) {
    // The copy is declared before w, so it outlives the window that keeps a reference to it.
    const std::unique_ptr<TSonucBilgisi> kopya = Kopya(bilgi);
    Tbakiyesiparisler w(bagim, *kopya, {}, parent);
    w.KolonlariAyarla(BakiyeGirisi::CariSecimi);
    w.BakiyeAlalim();
    EkraniKapla(w);
    ExecDialog(w);
}

void SiparisBakiyeleriGoster(RemoteConnection& bagim, const TSonucBilgisi& bilgi, QWidget* parent) {
    // Uses the caller's record directly, so the caller's bilgi must outlive this modal call; sized
    // by Goster, not maximised.
    Tbakiyesiparisler w(bagim, bilgi, {}, parent);
    w.KolonlariAyarla(BakiyeGirisi::OncekiSiparisler);
    w.BakiyeAlalim();
    w.Goster();
    ExecDialog(w);
}

} // namespace nervalo
