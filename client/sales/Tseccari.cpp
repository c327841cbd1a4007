/*
 * Lets the user pick the customer to work on and starts customer reports from that list. Searches
 * and the status buttons fill one ClientDataSet through Listele, which copies the server's table
 * in one go and refits the grid. Moving the focused row refreshes the info panel from the same
 * data set. Every server call opens the shared connection, runs on a proxy and closes it again,
 * either through Cagir or through Dene when a failure should end in the default error box.
 * CariSecimiAc fills the button counts before showing the dialog, and Seç writes the chosen
 * customer into bilgim before accepting.
 */
#include "Tseccari.h"
#include "Ttarihsec.h"
#include "common/DataSetHelpers.h"
#include "common/Dialogs.h"
#include "common/ErrorBox.h"
#include "common/Folders.h"
#include "common/Process.h"
#include "common/Shell.h"
#include "common/UpperCaseInput.h"
#include "kit/CellText.h"
#include "kit/DataGrid.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

namespace nervalo {

namespace {
QFont Tahoma(int pixels, bool bold) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Each proxy call takes ownership of its record, so every call gets a fresh copy and bilgim itself
// is never handed over.
std::unique_ptr<TSonucBilgisi> Kopya(const TSonucBilgisi& bilgi) {
    auto k = std::make_unique<TSonucBilgisi>();
    k->Kopyala(bilgi);
    return k;
}

// Runs `call` with a proxy on `bag`, opened for it and closed afterwards
// whatever happens. Errors propagate.
template <class Call> void Cagir(RemoteConnection& bag, Call call) {
    // Kapat is built before Open, so Close runs even when Open itself throws.
    struct Kapat {
        RemoteConnection& b;
        ~Kapat() { b.Close(); }
    } kapat{bag};
    bag.Open();
    TServerMethods1Client proxy(bag);
    call(proxy);
}

// The remote calls a user starts: an error goes to the default error box.
template <class Call> bool Dene(RemoteConnection& bag, Call call) {
    try {
        Cagir(bag, call);
        return true;
    } catch (...) {
        // The user has already seen the box, so callers only get false.
        ShowDefaultError(ErrorText(std::current_exception()));
        return false;
    }
}

// The grid's columns in order: field, shown, width. The columns without a
// width of their own are as wide as their headers until a load fits them.
struct Kolon {
    const char* field;
    bool shown;
    int width;
};
// Hidden columns still load, so the info panel and the reports can read them from the focused row.
constexpr Kolon kKolonlar[] = {
    {"CARINO", false, 84},
    {"CARIKOD", true, 204},
    {"CARIADI", true, 404},
    {"SATICISI", true, 150},
    {"TLBAKIYE", true, 84},
    {"DURUM", true, 90},
    {"OZELKOD", false, 204},
    {"KOD1", false, 404},
    {"KOD2", false, 404},
    {"KOD3", false, 404},
    {"KOD4", false, 404},
    {"KOD5", false, 404},
    {"TEL1", false, 204},
    {"TEL2", false, 204},
    {"ILCE", false, 204},
    {"IL", false, 244},
    {"GSM", false, 204},
    {"SEPET", true, 84},
    {"YETKILI", false, 404},
    {"INDIRIM", false, 84},
    {"VADE", false, 84},
    {"VADEKONTROLGUN", false, 84},
    {"VADEKONTROLAY", false, 84},
    {"VERGIDAIRESI", false, 204},
    {"VERGINO", false, 204},
    {"ADRES1", false, 404},
    {"ADRES2", false, 404},
    {"ANAGRUP", false, 204},
    {"ALTGRUP", false, 204},
    {"FAX1", false, 204},
    {"FAX2", false, 204},
    {"EMAIL", false, 404},
    {"ALINDI", true, 84},
    {"ONAYLANDI", true, 110},
    {"GORULDU", true, 96},
    {"HAZIRLANDI", true, 110},
    {"PARCALIHAZIRLANDI", true, 180},
};

// A line of "Cari Bilgileri": its caption and up to four fields, each but
// the first preceded by its separator.
struct BilgiSatiri {
    const char* caption;
    const char* fields[4];
    const char* seps[3];
};
// Unlisted fields and separators are null, which ends the join in CariBilgiYaz; the Adres line
// comes out as ADRES1, newline, ADRES2, newline, ILCE/IL.
constexpr BilgiSatiri kBilgiler[] = {
    {"CariKod:", {"CARIKOD"}, {}},
    {"Cari Adı:", {"CARIADI"}, {}},
    {"Yetkili:", {"YETKILI"}, {}},
    {"Özel Kod:", {"OZELKOD"}, {}},
    {"Ana Grup:", {"ANAGRUP"}, {}},
    {"Alt Grup:", {"ALTGRUP"}, {}},
    {"Adres:", {"ADRES1", "ADRES2", "ILCE", "IL"}, {"\n", "\n", "/"}},
    {"Vergi D.:", {"VERGIDAIRESI", "VERGINO"}, {"/"}},
    {"Telefon:", {"TEL1", "TEL2"}, {"\n"}},
    {"Fax:", {"FAX1", "FAX2"}, {"\n"}},
    {"Gsm:", {"GSM"}, {}},
    {"E-mail:", {"EMAIL"}, {}},
    {"İndirim %:", {"INDIRIM"}, {}},
    {"Vade (Gün):", {"VADE"}, {}},
};

struct DurumTusu {
    const char* name;
    const char* hint;
    int kind;
};
// kind is the list number passed to CariSepetListele and on to CariSepetVer. Kind 1 is the basket
// button, whose count comes from SepetSayisiYaz; the other counts come from TusSonuclari.
constexpr DurumTusu kDurumTuslari[] = {
    {"sepettus", "Sipariş sepetinde\nstok olan carileri listeler.", 1},
    {"alinditus", "Yeni Alınan\nSiparişleri Listeler", 2},
    {"onaylanditus", "Onaylanan Siparişler", 3},
    {"goruldutus", "Görülen Siparişler", 4},
    {"parcalihazirlandi", "Eksik Hazırlanan siparişler", 5},
    {"hazirlanditus", "Hazırlanan Siparişler", 6},
    {"sevktus", "Sevk Edilen Siparişler", 7},
};

QPushButton* Tus(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Enter belongs to the search box and the grid, never to a button.
    b->setAutoDefault(false);
    return b;
}
} // namespace

// Turns dotless ı (U+0131) into i and trims, so " ıSTANBUL " becomes "iSTANBUL".
QString AramaMetniDuzelt(const QString& text) {
    QString s = text;
    s.replace(QChar(0x0131), QLatin1Char('i'));
    return s.trimmed();
}

// The sum is taken in 64 bits so it cannot overflow int; report 6 for customer 120 gives
// "<folder>/rapor126.pdf".
QString RaporDosyasi(const QString& klasor, int raporno, int carino) {
    return klasor + QStringLiteral("/rapor") + QString::number(qint64(raporno) + carino) +
           QStringLiteral(".pdf");
}

// bag and bilgim are references, so both must outlive the dialog, and a chosen customer is written
// straight into the caller's bilgim.
Tseccari::Tseccari(RemoteConnection& bag_, TSonucBilgisi& bilgim_, BakiyelerAc bakiyelerAc, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), bag(bag_),
      bilgim(bilgim_), bakiyelerAc_(std::move(bakiyelerAc)) {
    setObjectName(QStringLiteral("seccari"));
    setWindowTitle(QStringLiteral("Cari Seçimi"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    column->addWidget(BuildButtons());
    NEdit1 = new QLineEdit(this);
    NEdit1->setObjectName(QStringLiteral("NEdit1"));
    NEdit1->setFont(Tahoma(20, false));
    NEdit1->setPlaceholderText(QStringLiteral("Cari kodu, adı, yetkili, il, ilçe, telefon…"));
    UpperCaseInput(NEdit1);
    column->addWidget(NEdit1);
    // BuildGrid must run before BuildMenu, which hangs the popup on cxGrid1, and before the
    // splitter takes the grid.
    BuildGrid();
    BuildMenu();
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("cxSplitter1"));
    splitter->addWidget(cxGrid1);
    splitter->addWidget(BuildInfo());
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setCollapsible(0, false);
    column->addWidget(splitter, 1);
    column->addWidget(BuildBottom());
    connect(NEdit1, &QLineEdit::returnPressed, this, [this] {
        CariListele();
        AramaKutusunaDon();
    });
    setTabOrder(NEdit1, cxGrid1);
    NEdit1->setFocus();
    // The panel appears once CariBilgiYaz finds a focused row.
    cariBilgileri->hide();
}

Tseccari::~Tseccari() {
    // The grid is detached first, because as a child it is deleted later by the QDialog base; this
    // way it holds no data source while the dialog is torn down.
    cxGrid1->SetDataSource(nullptr);
}

QWidget* Tseccari::BuildButtons() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    sBitBtn2 = Tus("sBitBtn2", QStringLiteral("Tümü"), panel);
    sBitBtn2->setToolTip(QStringLiteral("Tüm Carileri Listeler"));
    connect(sBitBtn2, &QPushButton::clicked, this, [this] {
        NEdit1->clear();
        CariListele();
        AramaKutusunaDon();
    });
    // Index 0 is Tümü, then the status buttons in kDurumTuslari order; the seven assignments below
    // rely on that order.
    QList<QPushButton*> tuslar{sBitBtn2};
    for (const DurumTusu& t : kDurumTuslari) {
        // Status buttons start without text; SepetSayisiYaz and TusSonuclari write their counts.
        auto* b = Tus(t.name, QString(), panel);
        b->setToolTip(QString::fromUtf8(t.hint));
        connect(b, &QPushButton::clicked, this, [this, kind = t.kind] {
            CariSepetListele(kind);
            // Only the basket list sends focus back to the search box.
            if (kind == 1)
                AramaKutusunaDon();
        });
        tuslar << b;
    }
    sepettus = tuslar[1];
    alinditus = tuslar[2];
    onaylanditus = tuslar[3];
    goruldutus = tuslar[4];
    parcalihazirlandi = tuslar[5];
    hazirlanditus = tuslar[6];
    sevktus = tuslar[7];
    for (QPushButton* b : tuslar) {
        // Sized to the screen on every show (showEvent).
        b->setMinimumSize(48, 60);
        b->setMaximumSize(155, 60);
        b->setFont(Tahoma(27, true));
        b->setStyleSheet(QStringLiteral("QPushButton { color: #d00000; }"));
        row->addWidget(b);
    }
    // Set after the loop, so it overrides the 27-pixel font given to all eight buttons.
    sBitBtn2->setFont(Tahoma(20, true));
    row->addStretch(1);
    return panel;
}

void Tseccari::BuildGrid() {
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setFont(Tahoma(15, false));
    for (const Kolon& k : kKolonlar) {
        GridColumn c;
        c.fieldName = QLatin1String(k.field);
        c.visible = k.shown;
        c.width = k.width;
        if (c.fieldName == QLatin1String("TLBAKIYE"))
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        // Grouping is off for every column, and the footer keeps only a row count under CARIKOD.
        c.grouping = false;
        cxGrid1->AddColumn(c);
    }
    cxGrid1->AddSummary({SummaryKind::Count, {}, cxGrid1->ColumnOfField(QStringLiteral("CARIKOD")), {}});
    cxGrid1->SetFooterVisible(true);
    cxGrid1->SetIncrementalSearch(true);
    cxGrid1->SetDataSource(&DataSource1);
    // The info panel follows the focused row, and a double click picks the customer just as Seç
    // does.
    connect(cxGrid1, &DataGrid::FocusedRowChanged, this, [this] { CariBilgiYaz(); });
    connect(cxGrid1, &DataGrid::DoubleClicked, this, [this] { CariSec(); });
}

QGroupBox* Tseccari::BuildInfo() {
    cariBilgileri = new QGroupBox(QStringLiteral("Cari Bilgileri"), this);
    cariBilgileri->setObjectName(QStringLiteral("cxGroupBox1"));
    cariBilgileri->setMinimumWidth(260);
    auto* grid = new QGridLayout(cariBilgileri);
    grid->setColumnStretch(1, 1);
    int r = 0;
    for (const BilgiSatiri& s : kBilgiler) {
        auto* caption = new QLabel(QString::fromUtf8(s.caption), cariBilgileri);
        auto* value = new QLabel(cariBilgileri);
        // The value label is named after the line's first field.
        value->setObjectName(QLatin1String(s.fields[0]));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        grid->addWidget(caption, r, 0, Qt::AlignTop);
        grid->addWidget(value, r++, 1);
        // bilgiler_ is filled in kBilgiler order, and CariBilgiYaz writes back to it by the same
        // index.
        bilgiler_ << value;
    }
    grid->addWidget(new QLabel(QStringLiteral("Bakiye:"), cariBilgileri), r, 0, Qt::AlignTop);
    bakiye_ = new QLabel(cariBilgileri);
    bakiye_->setObjectName(QStringLiteral("TLBAKIYE"));
    bakiye_->setMinimumWidth(100);
    bakiye_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(bakiye_, r++, 1, Qt::AlignLeft);
    // The stretch row below the last line keeps all the lines at the top of the box.
    grid->setRowStretch(r, 1);
    return cariBilgileri;
}

QWidget* Tseccari::BuildBottom() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel3"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* sec = Tus("Sec", QStringLiteral("Seç"), panel);
    auto* vazgec = Tus("Vazgec", QStringLiteral("Vazgeç"), panel);
    for (QPushButton* b : {sec, vazgec}) {
        b->setFont(Tahoma(15, true));
        b->setMinimumSize(120, 36);
    }
    row->addWidget(sec);
    row->addStretch(1);
    row->addWidget(vazgec);
    connect(sec, &QPushButton::clicked, this, &Tseccari::CariSec);
    // Leaving without a customer leaves nothing to work on: the program ends.
    connect(vazgec, &QPushButton::clicked, this, [] { EndProcess(); });
    return panel;
}

void Tseccari::BuildMenu() {
    popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    // Adds one named action bound to a member slot of this dialog.
    const auto item = [this](const char* name, const QString& text, void (Tseccari::*slot)()) {
        QAction* a = popup->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
    };
    item("CariOzetiGoster1", QStringLiteral("Cari Özeti Göster"), &Tseccari::CariOzetiGoster);
    popup->addSeparator();
    item("BakiyeleriniGoster1", QStringLiteral("Bakiyelerini Göster"), &Tseccari::BakiyeleriGoster);
    popup->addSeparator();
    item("CariAlisSatisTablosu1", QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"),
         &Tseccari::AlisSatisTablosu);
    item("CariTopluAlacakVadeleri1", QStringLiteral("Cari Toplu Alacak Vadeleri"),
         &Tseccari::TopluAlacakVadeleri);
    cxGrid1->SetPopupMenu(popup);
}

void Tseccari::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QScreen* ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect alan = ekran->availableGeometry();
    // The eight buttons are 155 wide; narrower only where the screen cannot
    // hold them, so the window never outgrows it.
    const QList<QPushButton*> tuslar{sBitBtn2,   sepettus,          alinditus,     onaylanditus,
                                     goruldutus, parcalihazirlandi, hazirlanditus, sevktus};
    // The subtraction covers the window's 100 pixels of margin, the layout's 4 + 4 and the seven
    // 2-pixel gaps. At 1920 wide: (1920 - 122) / 8 = 224, clamped to 155; at 1024 wide: 902 / 8 =
    // 112.
    const int genislik = std::clamp((alan.width() - 100 - 8 - 7 * 2) / 8, 48, 155);
    for (QPushButton* b : tuslar)
        b->setFixedWidth(genislik);
    // The window fills the available area less 50 pixels on each side, and this is reset on every
    // show.
    setGeometry(alan.x() + 50, alan.y() + 50, alan.width() - 100, alan.height() - 100);
}

void Tseccari::keyPressEvent(QKeyEvent* event) {
    // Esc would close the window as the close box does; at sign-in that ends
    // the program, which a stray key must not do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tseccari::SepetSayisiYaz() {
    Dene(bag, [this](TServerMethods1Client& proxy) {
        const int n = proxy.SepetSayisi(Kopya(bilgim));
        // For any count below 1, including 0, the basket button shows no number.
        sepettus->setText(n < 1 ? QString() : QString::number(n));
    });
}

void Tseccari::TusSonuclari() {
    Dene(bag, [this](TServerMethods1Client& proxy) {
        TTusSonuclari tus;
        // A null answer leaves tus default-constructed, and its counts are shown as they are.
        if (const TTusSonuclari* gelen = proxy.TusSonuclariVer(Kopya(bilgim)))
            tus.Kopyala(*gelen);
        alinditus->setText(QString::number(tus.Alindi()));
        onaylanditus->setText(QString::number(tus.Onaylandi()));
        goruldutus->setText(QString::number(tus.Goruldu()));
        parcalihazirlandi->setText(QString::number(tus.ParcaliHazirlandi()));
        hazirlanditus->setText(QString::number(tus.Hazirlandi()));
        sevktus->setText(QString::number(tus.SevkEdildi()));
    });
}

template <class Call> bool Tseccari::Listele(Call call) {
    const bool ok = Dene(bag, [&](TServerMethods1Client& proxy) {
        TableReader* reader = call(proxy);
        // With no reader the old rows stay, but the grid is still refitted and the panel
        // refreshed.
        if (!reader)
            return;
        // The reader holds the whole answer: one copy of its columns instead
        // of a row-by-row append keeps 20,000 customers quick.
        cariler_.DisableControls();
        cariler_.SetData(reader->table());
        SayiBicimle(cariler_);
        cariler_.EnableControls();
    });
    // On failure the box has already been shown, and the grid keeps its rows and focus.
    if (!ok)
        return false;
    cxGrid1->BeginUpdate();
    // Widths are refitted to each new list.
    cxGrid1->ApplyBestFit();
    cxGrid1->EndUpdate();
    // The first row is focused when there is one, and the panel is then refreshed explicitly from
    // the new data.
    if (cxGrid1->RowCount() > 0)
        cxGrid1->SetFocusedRow(0);
    CariBilgiYaz();
    return true;
}

void Tseccari::CariListele() {
    // The search text is normalised before it goes to the server; an empty box, as Tümü leaves it,
    // is sent as an empty string.
    const QString aranan = AramaMetniDuzelt(NEdit1->text());
    Listele([&](TServerMethods1Client& proxy) { return proxy.CariAra(Kopya(bilgim), aranan); });
}

void Tseccari::CariSepetListele(int n) {
    Listele([&](TServerMethods1Client& proxy) { return proxy.CariSepetVer(Kopya(bilgim), n); });
}

void Tseccari::AramaKutusunaDon() {
    NEdit1->selectAll();
    NEdit1->setFocus();
}

int Tseccari::OdakSatiri() const {
    const int row = cxGrid1->FocusedRow();
    // The grid's focused row is translated by DataRow into a data set row index; the result is -1
    // when nothing is focused.
    return row < 0 ? -1 : cxGrid1->DataRow(row);
}

QString Tseccari::Hucre(const char* field) const {
    const int row = OdakSatiri();
    const int column = cariler_.FindField(QLatin1String(field));
    if (row < 0 || column < 0)
        return {};
    // The field's own display format is used, so the panel shows a value as the data set formats
    // it.
    return CellText(cariler_.Data().column(column), row, cariler_.Fields(column).DisplayFormat());
}

void Tseccari::CariBilgiYaz() {
    if (OdakSatiri() < 0) {
        cariBilgileri->hide();
        return;
    }
    int i = 0;
    for (const BilgiSatiri& s : kBilgiler) {
        // Each line joins its fields with the separators before them and stops at the first null
        // field.
        QString text = Hucre(s.fields[0]);
        for (int f = 1; f < 4 && s.fields[f]; ++f)
            text += QString::fromUtf8(s.seps[f - 1]) + Hucre(s.fields[f]);
        bilgiler_[i++]->setText(text);
    }
    const int row = OdakSatiri();
    const int column = cariler_.FindField(QStringLiteral("TLBAKIYE"));
    // The balance uses kAmountFormat instead of the field's format and is followed by the DURUM
    // text.
    const QString tutar =
        column < 0 ? QString()
                   : CellText(cariler_.Data().column(column), row, QString::fromLatin1(kAmountFormat));
    bakiye_->setText(tutar + QLatin1Char(' ') + Hucre("DURUM"));
    cariBilgileri->show();
}

int Tseccari::OdaktakiCariNo() {
    const int row = OdakSatiri();
    // MoveTo puts the data set on the focused row so that FieldByName reads that row. Every caller
    // treats 0 as no customer, which is also the result when CARINO is missing or cannot be read.
    if (row < 0 || !cariler_.MoveTo(row))
        return 0;
    try {
        return cariler_.FieldByName(QStringLiteral("CARINO")).AsInteger();
    } catch (const DataSetError&) {
        return 0;
    }
}

void Tseccari::CariSec() {
    const int carino = OdaktakiCariNo();
    // With no row, or a customer number of 0 or less, the dialog stays open.
    if (carino <= 0)
        return;
    // Number, code and name go into the caller's record before accept, which ends ExecDialog with
    // Accepted.
    bilgim.SetCARINO(carino);
    bilgim.Setcarikod(Hucre("CARIKOD"));
    bilgim.SetCariAdi(Hucre("CARIADI"));
    accept();
}

void Tseccari::RaporGoster(int raporno, int carino, const QString& saticiAdi, const QDate& tarih1,
                           const QDate& tarih2) {
    const QString dosya = RaporDosyasi(BelgelerKlasoru(), raporno, carino);
    // A stale report must never be opened in place of a failed one.
    if (QFile::exists(dosya))
        QFile::remove(dosya);
    try {
        Cagir(bag, [&](TServerMethods1Client& proxy) {
            qint64 boy = 0;
            QIODevice* akis = proxy.RaporGetir(raporno, raporno, bilgim.Sirano(), carino, saticiAdi,
                                               GunSayisi(tarih1), GunSayisi(tarih2), boy);
            // Nothing is written when ReadStream gives no data, and the check below then opens
            // nothing.
            if (const std::optional<QByteArray> pdf = ReadStream(akis, boy)) {
                QFile f(dosya);
                // A file that cannot be opened is not written; a short write is removed.
                if (f.open(QIODevice::WriteOnly) && f.write(*pdf) != pdf->size()) {
                    f.close();
                    f.remove(); // a half-written report is no report
                }
            }
        });
    } catch (...) {
        // A report that cannot be fetched simply does not open.
    }
    if (QFile::exists(dosya))
        TheShell().open(dosya);
}

void Tseccari::CariOzetiGoster() {
    const int carino = OdaktakiCariNo();
    if (carino <= 0)
        return;
    const QString satici = Hucre("SATICISI");
    Ttarihsec tarih(this);
    // In single-date mode the picked day is sent as both ends of report 6, for the focused
    // customer and its salesperson.
    tarih.TekTarih();
    if (ExecDialog(tarih) == QDialog::Accepted)
        RaporGoster(6, carino, satici, tarih.Tarih1(), tarih.Tarih1());
}

void Tseccari::AlisSatisTablosu() {
    // Runs only with a focused customer; report 7 takes the customer number in bilgim, the focused
    // row's SATICISI and the picked range.
    if (OdaktakiCariNo() <= 0)
        return;
    const QString satici = Hucre("SATICISI");
    Ttarihsec tarih(this);
    if (ExecDialog(tarih) == QDialog::Accepted)
        RaporGoster(7, bilgim.CARINO(), satici, tarih.Tarih1(), tarih.Tarih2());
}

void Tseccari::TopluAlacakVadeleri() {
    Ttarihsec tarih(this);
    tarih.TekTarih();
    // Report 6 for customer number 0, with bilgim.ADI() as the salesperson name when MusteriTipi
    // is 1 and "." otherwise.
    if (ExecDialog(tarih) == QDialog::Accepted)
        RaporGoster(6, 0, bilgim.MusteriTipi() == 1 ? bilgim.ADI() : QStringLiteral("."), tarih.Tarih1(),
                    tarih.Tarih1());
}

void Tseccari::BakiyeleriGoster() {
    const int row = OdakSatiri();
    // Nothing happens without a focused row or a balances callback.
    if (row < 0 || !bakiyelerAc_ || !cariler_.MoveTo(row))
        return;
    // A copy, so the caller's bilgim keeps its own CARINO while the balances are shown for the
    // focused customer.
    TSonucBilgisi kopya;
    kopya.Kopyala(bilgim);
    try {
        kopya.SetCARINO(cariler_.FieldByName(QStringLiteral("CARINO")).AsInteger());
    } catch (const DataSetError&) {
        return;
    }
    bakiyelerAc_(kopya);
}

int CariSecimiAc(RemoteConnection& bag, TSonucBilgisi& bilgim, Tseccari::BakiyelerAc bakiyelerAc,
                 QWidget* parent) {
    Tseccari secim(bag, bilgim, std::move(bakiyelerAc), parent);
    // The counts are fetched before the dialog opens; a failed fetch shows its error box, but the
    // dialog still opens.
    secim.SepetSayisiYaz();
    secim.TusSonuclari();
    return ExecDialog(secim);
}

} // namespace nervalo
