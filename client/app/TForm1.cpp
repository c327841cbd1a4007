#include "TForm1.h"
#include "catalogue/StockIcons.h"
#include "common/Async.h"
#include "common/BusyIndicator.h"
#include "common/Deployment.h"
#include "common/Dialogs.h"
#include "common/Identity.h"
#include "common/MessageBox.h"
#include "common/Process.h"
#include "common/Shell.h"
#include "common/UpperCaseInput.h"
#include "promotion/AltPanel.h"
#include "signin/Tgirisform.h"
#include "signin/Tkullanicikayit.h"
#include "signin/Tmailform.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace nervalo {

namespace {
const QString kCaption = QStringLiteral("Nervalo B2B Programı");
const QString kTitle = QStringLiteral("Nervalo B2B");

QIcon Icon(const QString& name) {
    return QIcon(QStringLiteral(":/nervalo/icons/%1.svg").arg(name));
}

QFont Tahoma(int pixels, bool bold) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QLabel* Label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QToolButton* SpeedButton(const QString& name, const QString& hint, const QIcon& icon, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setAutoRaise(true);
    return b;
}

// A popup menu whose items are separated by separator items.
QMenu* Popup(const QString& name, const QList<QPair<QString, QString>>& items, QWidget* parent) {
    auto* m = new QMenu(parent);
    m->setObjectName(name);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            m->addSeparator();
        m->addAction(items[i].second)->setObjectName(items[i].first);
    }
    return m;
}

struct TabSheet {
    const char* name;
    const char* caption;
    int image;
};
constexpr TabSheet kTabs[] = {
    {"sstoklistesi", "Stok Listesi", 0}, {"ssepet", "Sepet", 8},
    {"sonceki", "Önceki Siparişler", 3}, {"sccariekstre", "Cari Ekstre", 1},
    {"syeniler", "Yeni Stoklar", 10},    {"skampanyali", "Kampanyalı Stoklar", 6},
    {"sTabSheetduyuru", "Duyurular", 5}, {"sTabbakiyeler", "Bakiyeler", 7},
};
} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), loaders_(DefaultStartupLoaders()) {
    setObjectName(QStringLiteral("Form1"));
    setFont(Tahoma(13, true));
    resize(1350, 652);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BuildMenus();
    BuildHeader(central);
    BuildSearchBar(central);
    auto* upperBanner = Label(QStringLiteral("RxGIFAnimator2"), QString(), central);
    upperBanner->setFixedHeight(0);
    upperBanner->setScaledContents(true);
    column->addWidget(upperBanner);
    BuildTabs();
    column->addWidget(sPageControl1_, 1);
    BuildFooter(central);
    setCentralWidget(central);
    saveDialog_ = new QFileDialog(this);
    saveDialog_->setObjectName(QStringLiteral("SaveDialog1"));
    saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog_->setNameFilter(QStringLiteral("Excel (*.xls*)"));
    araedit_->setFocus();
}

TForm1::~TForm1() {
    // The start-up work part reads this window and hands label changes to the
    // main thread; keep serving those until it has ended.
    while (startupRunning_->load())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void TForm1::BuildMenus() {
    genelmenu_ = Popup(QStringLiteral("Genelmenu"),
                       {{QStringLiteral("M1"), QStringLiteral("Mail Gönder")},
                        {QStringLiteral("N4"), QStringLiteral("Şifre Değiştirme İsteği")},
                        {QStringLiteral("httpwwwmelcoracom1"), QString()},
                        {QStringLiteral("G1"), QStringLiteral("Çıkış")},
                        {QStringLiteral("R1"), QStringLiteral("Raporlar")}},
                       this);
    const auto item = [this](const char* name) {
        return genelmenu_->findChild<QAction*>(QLatin1String(name));
    };
    item("R1")->setVisible(false);
    connect(item("M1"), &QAction::triggered, this, &TForm1::M1Click);
    connect(item("N4"), &QAction::triggered, this, &TForm1::N4Click);
    connect(item("httpwwwmelcoracom1"), &QAction::triggered, this, &TForm1::httpwwwmelcoracom1Click);
    connect(item("G1"), &QAction::triggered, this, &TForm1::G1Click);
    connect(item("R1"), &QAction::triggered, this, &TForm1::R1Click);

    Popup(QStringLiteral("popstok"),
          {{QStringLiteral("S2"), QStringLiteral("Sepete Ekle")},
           {QStringLiteral("B1"), QStringLiteral("Sipariş Bakiyeleriniz")},
           {QStringLiteral("S3"), QStringLiteral("Siparişleri Göster")},
           {QStringLiteral("StokHareketleri1"), QStringLiteral("Stok Hareketleri")}},
          this);
    Popup(QStringLiteral("PopupMenu1"),
          {{QStringLiteral("Deitir1"), QStringLiteral("Satır Değiştir")},
           {QStringLiteral("SatrSil1"), QStringLiteral("Satır Sil")},
           {QStringLiteral("HepsiniSil1"), QStringLiteral("Hepsini Sil")}},
          this);
    Popup(QStringLiteral("poponceki"),
          {{QStringLiteral("S1"), QStringLiteral("Siparişi İncele")},
           {QStringLiteral("SipariBakiyeleriniz1"), QStringLiteral("Sipariş Bakiyeleriniz")},
           {QStringLiteral("T1"), QStringLiteral("Tüm Siparişler")}},
          this);
    Popup(QStringLiteral("popekstre"), {{QStringLiteral("H1"), QStringLiteral("Hareket İncele")}}, this);
}

void TForm1::BuildHeader(QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(100);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(3, 3, 3, 3);
    auto* logo = Label(QStringLiteral("Image1"), QString(), panel);
    logo->setFixedSize(250, 100 - 6);
    logo->setPixmap(Icon(QStringLiteral("logo")).pixmap(QSize(235, 94)));
    logo->setAlignment(Qt::AlignCenter);
    row->addWidget(logo);

    auto* grid = new QWidget(panel);
    grid->setObjectName(QStringLiteral("GridPanel1"));
    grid->setFixedWidth(442);
    auto* g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setColumnStretch(0, 1827);
    g->setColumnStretch(1, 8173);
    const QString captions[] = {QStringLiteral("Kullanıcı: "), QStringLiteral("Firma: "),
                                QStringLiteral("Temsilci: ")};
    QLabel** values[] = {&kullanicilbl_, &cariadilbl_, &saticilbl_};
    const char* names[] = {"kullanicilbl", "cariadilbl", "saticilbl"};
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(captions[i], grid);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(caption, i, 0);
        *values[i] = Label(QLatin1String(names[i]), QString(), grid);
        g->addWidget(*values[i], i, 1);
        g->setRowStretch(i, 1);
    }
    row->addWidget(grid);
    row->addStretch(1);

    auto* banner = Label(QStringLiteral("RxGIFAnimator1"), QString(), panel);
    // A narrow window squeezes the banner, never the header's texts.
    banner->setMinimumSize(0, 100 - 6);
    banner->setMaximumSize(409, 100 - 6);
    banner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    banner->setScaledContents(true);
    row->addWidget(banner, 1000);
    auto* split = new QToolButton(panel);
    split->setObjectName(QStringLiteral("Button3"));
    split->setFixedWidth(84);
    split->setIcon(Icon(QStringLiteral("menu")));
    split->setIconSize(QSize(32, 32));
    split->setMenu(genelmenu_);
    split->setPopupMode(QToolButton::MenuButtonPopup);
    connect(split, &QToolButton::clicked, split, &QToolButton::showMenu);
    row->addWidget(split);
    static_cast<QVBoxLayout*>(parent->layout())->addWidget(panel);
}

void TForm1::BuildSearchBar(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFixedHeight(35);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    auto* icon = Label(QStringLiteral("Image2"), QString(), panel);
    icon->setPixmap(SearchBoxIcon().pixmap(QSize(20, 24)));
    row->addWidget(icon);
    araedit_ = new QLineEdit(panel);
    araedit_->setObjectName(QStringLiteral("araedit"));
    araedit_->setFixedWidth(340);
    UpperCaseInput(araedit_);
    row->addWidget(araedit_);
    row->addWidget(SpeedButton(QStringLiteral("SpeedButton2"), QStringLiteral("Ara"), SearchIcon(), panel));
    row->addWidget(
        SpeedButton(QStringLiteral("SpeedButton1"), QStringLiteral("Temizle"), ClearIcon(), panel));
    auto* other = new QPushButton(QStringLiteral("Başka Cari Seç"), panel);
    other->setObjectName(QStringLiteral("musteritus"));
    other->setFixedWidth(149);
    other->setVisible(false);
    row->addWidget(other);
    for (const char* name : {"gifstokara", "gifyeniler", "gifkampanyali", "gifduyuru", "gifoncekiler",
                             "gifsepet", "gifekstre"}) {
        auto* busy = new BusyIndicator(panel);
        busy->setObjectName(QLatin1String(name));
        row->addWidget(busy);
    }
    row->addStretch(1);
    static_cast<QVBoxLayout*>(parent->layout())->addWidget(panel);
}

void TForm1::BuildTabs() {
    sPageControl1_ = new QTabWidget(this);
    sPageControl1_->setObjectName(QStringLiteral("sPageControl1"));
    sPageControl1_->tabBar()->setProperty("nervaloTabSize", QSize(120, 45));
    sPageControl1_->tabBar()->setFont(Tahoma(13, true));
    sPageControl1_->tabBar()->setElideMode(Qt::ElideNone);
    sPageControl1_->setIconSize(QSize(24, 24));
    const QMap<QString, TabFactory> factories = TabFactories();
    for (const TabSheet& t : kTabs) {
        const QString name = QLatin1String(t.name);
        auto* sheet = new QWidget(sPageControl1_);
        sheet->setObjectName(name);
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        if (const auto f = factories.find(name); f != factories.end()) {
            TabContent content = (*f)(*this);
            if (content.widget)
                layout->addWidget(content.widget);
            tabs_.insert(name, content);
        }
        sPageControl1_->addTab(sheet, Icon(QStringLiteral("tab%1").arg(t.image)),
                               QString::fromUtf8(t.caption));
    }
    sPageControl1_->setCurrentIndex(0);
    shownTab_ = sPageControl1_->currentWidget();
    connect(sPageControl1_, &QTabWidget::currentChanged, this, &TForm1::TabChanged);
}

void TForm1::BuildFooter(QWidget* parent) {
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("Panel3"));
    legend->setFixedHeight(27);
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    // The legend explains the state icons of the stock grids with the same pictures.
    QFont caption(QStringLiteral("MS Sans Serif"));
    caption.setPixelSize(11);
    caption.setBold(true);
    const auto legendText = [&](const QString& t) {
        auto* l = new QLabel(t, legend);
        l->setFont(caption);
        l->setStyleSheet(QStringLiteral("color: #434C58;"));
        row->addWidget(l);
    };
    legendText(kLegendTitle);
    for (const LegendEntry& e : LegendEntries()) {
        auto* icon = new QLabel(legend);
        icon->setPixmap(StockStateIcon(int(e.state)).pixmap(QSize(16, 16)));
        row->addWidget(icon);
        legendText(e.caption);
    }
    row->addStretch(1);

    // Panel5: the lower banner above the ticker.
    auto* ticker = new AltPanel(parent);

    auto* column = static_cast<QVBoxLayout*>(parent->layout());
    column->addWidget(legend);
    column->addWidget(ticker);
}

void TForm1::PlaceTab(const QString& name, TabContent content) {
    auto* sheet = sPageControl1_->findChild<QWidget*>(name);
    if (!sheet)
        return;
    if (content.widget)
        sheet->layout()->addWidget(content.widget);
    tabs_.insert(name, std::move(content));
}

void TForm1::TabChanged(int index) {
    QWidget* now = sPageControl1_->widget(index);
    if (now == shownTab_)
        return;
    if (shownTab_) {
        const TabContent hidden = tabs_.value(shownTab_->objectName());
        if (hidden.onHide)
            hidden.onHide();
    }
    shownTab_ = now;
    if (now) {
        const TabContent shown = tabs_.value(now->objectName());
        if (shown.onShow)
            shown.onShow();
    }
}

bool TForm1::FormCreate() {
    _acilisadet = 0;
    _acilisgoruldu = false;
    QApplication::setApplicationDisplayName(kTitle);
    setWindowTitle(kCaption);
    sbilgi_ = TSonucBilgisi();
    sbilgi_.SetBilgiSayarAdi(BilgisayarAdiAl());
    sbilgi_.SetBilgisayarKullanici(KullaniciAdiAl());
    sbilgi_.SetIcip(IcIpAl());
    sbilgi_.SetBILGISAYARID(BilgisayarIdAl());
    bagc_.SetParam(QStringLiteral("HostName"), TheDeployment().host);
    bagc_.SetParam(QStringLiteral("Port"), QString::number(TheDeployment().port));
    genelmenu_->findChild<QAction*>(QStringLiteral("httpwwwmelcoracom1"))
        ->setText(TheDeployment().VendorSite());
    if (!GirisYap())
        return false;
    StartStartupWork();
    return true;
}

bool TForm1::GirisYap() {
    int result = QDialog::Rejected;
    {
        Tgirisform girisform(bagc_, sbilgi_);
        result = ExecDialog(girisform);
    }
    if (result != QDialog::Accepted) {
        EndProcess();
        return false;
    }
    ApplyUserType(sbilgi_.MusteriTipi());
    return true;
}

void TForm1::RegisterGridColumns(const QString& grid, std::function<void(const QString&, bool)> setShown) {
    gridColumns_.insert(grid, std::move(setShown));
}

void TForm1::ApplyUserType(int musteriTipi) {
    for (UserElement e : kUserElements) {
        const Visibility v = UserTypeRule(musteriTipi, e);
        if (v == Visibility::Unchanged)
            continue;
        const bool shown = v == Visibility::Shown;
        switch (e) {
        case UserElement::MusteriTus:
            findChild<QWidget*>(QStringLiteral("musteritus"))->setVisible(shown);
            break;
        case UserElement::RaporlarMenu:
            genelmenu_->findChild<QAction*>(QStringLiteral("R1"))->setVisible(shown);
            break;
        case UserElement::KampanyaliTab:
            if (!shown) {
                const int i = sPageControl1_->indexOf(
                    sPageControl1_->findChild<QWidget*>(QStringLiteral("skampanyali")));
                if (i >= 0)
                    sPageControl1_->removeTab(i);
            }
            break;
        default:
            for (const UserTypeColumn& c : ColumnsOf(e)) {
                if (const auto hook = gridColumns_.value(c.grid))
                    hook(c.column, shown);
            }
        }
    }
}

void TForm1::StartStartupWork() {
    const StartupLoaders l = loaders_;
    QPointer<TForm1> self(this);
    startupRunning_->store(true);
    Async([this, l, running = startupRunning_] {
        struct Done {
            std::atomic<bool>& flag;
            ~Done() { flag.store(false); }
        } done{*running};
        AnaBilgiAl();
        l.KayanYaziAl(*this);
        l.BannerREsimAl(*this);
        l.BannerREsimAlUst(*this);
        l.BannerREsimAlAlt(*this);
        l.AcilisReklamAdetAl(*this);
        l.BalonYaz(*this);
    })->Await([self, l] {
        if (self && l.AcilisReklamGoster)
            l.AcilisReklamGoster(*self);
    });
}

void TForm1::AnaBilgiAl() {
    QPointer<TForm1> self(this);
    Synchronize([self] {
        if (!self)
            return;
        const TSonucBilgisi& b = self->sbilgi_;
        self->kullanicilbl_->setText(b.ADI());
        self->cariadilbl_->setText(b.CariAdi());
        self->saticilbl_->setText(b.SaticiAdi() + QStringLiteral(" Telefonu: ") + b.SaticiTelefon() +
                                  QStringLiteral(" email: ") + b.SaticiMail());
    });
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), DialogType::Confirmation,
                    {DialogButton::Yes, DialogButton::No}, 0, DialogButton::Yes) == DialogButton::Yes)
        EndProcess();
}

void TForm1::G1Click() {
    close();
}

void TForm1::httpwwwmelcoracom1Click() {
    TheShell().open(TheDeployment().VendorSite());
    araedit_->selectAll();
    araedit_->setFocus();
}

void TForm1::R1Click() {
    if (const auto open = RaporlarAc())
        open(*this);
}

void TForm1::M1Click() {
    Tmailform form(this, bagc_, sbilgi_);
    ExecDialog(form);
}

void TForm1::N4Click() {
    Tkullanicikayit form(this, bagc_, sbilgi_);
    ExecDialog(form);
}

} // namespace nervalo
