/*
 * Builds the main window: a header with the user, customer and representative labels and the
 * general menu, and a search bar with a busy indicator for each tab that names one. Below them
 * come the tabs from the tab table, the icon legend and the bottom panel. FormCreate fills the
 * login record with this machine's data, configures the connection and signs in. Only an accepted
 * sign-in applies the user type to the button, menu item, tabs and grid columns and starts the
 * start-up work. Tab factories register column hooks that ApplyUserType calls by grid name.
 * TabChanged runs show and hide handlers found by sheet object name.
 */
#include "TForm1.h"
#include "catalogue/StockIcons.h"
#include "common/Async.h"
#include "common/BusyIndicator.h"
#include "common/Deployment.h"
#include "common/Dialogs.h"
#include "common/ErrorBox.h"
#include "common/Identity.h"
#include "common/MessageBox.h"
#include "common/Process.h"
#include "common/Shell.h"
#include "common/UpperCaseInput.h"
#include "ordering/Cart.h"
#include "promotion/AltPanel.h"
#include "sales/Tbakiyesiparisler.h"
#include "sales/Tseccari.h"
#include "signin/Tgirisform.h"
#include "signin/Tkullanicikayit.h"
#include "signin/Tmailform.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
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
#include <algorithm>
#include <stdexcept>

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

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), loaders_(DefaultStartupLoaders()), cart_(std::make_unique<Cart>(bagc_, sbilgi_)),
      cartEntryOverride_(MakeCartEntryOverride(bagc_, sbilgi_)) {
    setObjectName(QStringLiteral("Form1"));
    // Build order matters: the header's menu button needs genelmenu_ from BuildMenus. BuildTabs
    // also gives each page site the search box, the buttons and the busy indicators that
    // BuildSearchBar created.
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
    upperBanner_ = upperBanner;
    // The upper banner starts at zero height and takes no room in the column.
    upperBanner->setFixedHeight(0);
    upperBanner->setScaledContents(true);
    column->addWidget(upperBanner);
    BuildTabs();
    column->addWidget(sPageControl1_, 1);
    BuildFooter(central);
    setCentralWidget(central);
    araedit_->setFocus();
    // A misspelt or missing entry of the tab table or the user-type table
    // would otherwise just do nothing.
    Q_ASSERT_X(CompositionProblems().isEmpty(), "TForm1", qPrintable(CompositionProblems().join('\n')));
}

TForm1::~TForm1() {
    // The tabs go first, while the cart and the sites they were given live.
    sPageControl1_->disconnect(this);
    delete takeCentralWidget();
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
        // Actions are found by the object names that Popup gave them.
        return genelmenu_->findChild<QAction*>(QLatin1String(name));
    };
    // "Raporlar" stays hidden unless ApplyUserType shows it.
    item("R1")->setVisible(false);
    connect(item("M1"), &QAction::triggered, this, &TForm1::M1Click);
    connect(item("N4"), &QAction::triggered, this, &TForm1::N4Click);
    connect(item("httpwwwmelcoracom1"), &QAction::triggered, this, &TForm1::httpwwwmelcoracom1Click);
    connect(item("G1"), &QAction::triggered, this, &TForm1::G1Click);
    connect(item("R1"), &QAction::triggered, this, &TForm1::R1Click);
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
    // The stretch factors 1827 and 8173 split the 442-pixel panel into about 81 pixels for the
    // captions and 361 for the values.
    g->setColumnStretch(0, 1827);
    g->setColumnStretch(1, 8173);
    const QString captions[] = {QStringLiteral("Kullanıcı: "), QStringLiteral("Firma: "),
                                QStringLiteral("Temsilci: ")};
    // The array holds pointers to the members, so the loop both creates each value label and
    // stores it.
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
    headerBanner_ = banner;
    // A narrow window squeezes the banner, never the header's texts.
    banner->setMinimumSize(0, 100 - 6);
    banner->setMaximumSize(409, 100 - 6);
    banner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    banner->setScaledContents(true);
    // A stretch of 1000 against the spacer's 1 gives almost all spare width to the banner, up to
    // its 409-pixel maximum.
    row->addWidget(banner, 1000);
    auto* split = new QToolButton(panel);
    split->setObjectName(QStringLiteral("Button3"));
    split->setFixedWidth(84);
    split->setIcon(Icon(QStringLiteral("menu")));
    split->setIconSize(QSize(32, 32));
    split->setMenu(genelmenu_);
    split->setPopupMode(QToolButton::MenuButtonPopup);
    // A click on the button's main part also opens the menu, not only a click on its arrow.
    connect(split, &QToolButton::clicked, split, &QToolButton::showMenu);
    row->addWidget(split);
    // The parent's layout is the QVBoxLayout that the constructor set on the central widget before
    // calling this.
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
    ara_ = SpeedButton(QStringLiteral("SpeedButton2"), QStringLiteral("Ara"), SearchIcon(), panel);
    row->addWidget(ara_);
    temizle_ = SpeedButton(QStringLiteral("SpeedButton1"), QStringLiteral("Temizle"), ClearIcon(), panel);
    row->addWidget(temizle_);
    auto* other = new QPushButton(QStringLiteral("Başka Cari Seç"), panel);
    other->setObjectName(QStringLiteral("musteritus"));
    other->setFixedWidth(149);
    other->setVisible(false);
    connect(other, &QPushButton::clicked, this, &TForm1::BaskaCariSec);
    row->addWidget(other);
    // Only tabs that name a busy indicator get one, laid out in busyAt order rather than table
    // order. busy_ maps the sheet name to the indicator for that tab's page site.
    std::vector<const TabRow*> withBusy;
    for (const TabRow& t : TabTable())
        if (!t.busy.isEmpty())
            withBusy.push_back(&t);
    std::sort(withBusy.begin(), withBusy.end(),
              [](const TabRow* a, const TabRow* b) { return a->busyAt < b->busyAt; });
    for (const TabRow* t : withBusy) {
        auto* busy = new BusyIndicator(panel);
        busy->setObjectName(t->busy);
        busy_.insert(t->sheet, busy);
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
    // When a replacement cart entry exists, the tabs add to it instead of the cart.
    CartEntry& cartEntry = cartEntryOverride_ ? *cartEntryOverride_ : static_cast<CartEntry&>(*cart_);
    for (const TabRow& t : TabTable()) {
        auto* sheet = new QWidget(sPageControl1_);
        sheet->setObjectName(t.sheet);
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        sheets_.insert(t.sheet, sheet);
        sPageControl1_->addTab(sheet, Icon(QStringLiteral("tab%1").arg(t.image)), t.title);
        // Every sheet gets a page site, even one without content, and busy_.value gives a null
        // indicator when the tab names none. Holding the sites through unique_ptr keeps the
        // reference taken from sites_.back() valid as more are pushed.
        sites_.push_back(std::make_unique<PageSite>(sPageControl1_, sheet, busy_.value(t.sheet),
                                                    SearchBar{araedit_, ara_, temizle_},
                                                    [this] { return width(); }));
        // A row without a factory leaves an empty sheet and no entry in tabs_.
        if (!t.factory)
            continue;
        TabContext context{bagc_,
                           sbilgi_,
                           *sites_.back(),
                           *cart_,
                           cartEntry,
                           this,
                           [this](const QString& grid, std::function<void(const QString&, bool)> setShown) {
                               RegisterGridColumns(grid, std::move(setShown));
                           }};
        PlaceTab(t.sheet, t.factory(context));
    }
    // The first tab is made current and recorded before currentChanged is connected, so its show
    // handler does not run here. The first switch then runs its hide handler.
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
    panel5_ = ticker;

    auto* column = static_cast<QVBoxLayout*>(parent->layout());
    column->addWidget(legend);
    column->addWidget(ticker);
}

void TForm1::SetSheetCaption(const QString& name, const QString& caption) {
    const int i = sPageControl1_->indexOf(Sheet(name));
    // indexOf gives -1 for a sheet that ApplyUserType took out of the tab widget, while Sheet
    // itself throws only for a name missing from the table.
    if (i >= 0)
        sPageControl1_->setTabText(i, caption);
}

void TForm1::ShowSheet(const QString& name) {
    const int i = sPageControl1_->indexOf(Sheet(name));
    if (i >= 0)
        sPageControl1_->setCurrentIndex(i);
}

void TForm1::SearchStock(const QString& text) {
    araedit_->setText(text);
    // The search runs through the search button's own click handler, as for a user's click.
    if (ara_)
        ara_->click();
}

QWidget* TForm1::Sheet(const QString& name) const {
    // sheets_ keeps every table sheet, including the ones removed from the tab widget.
    QWidget* sheet = sheets_.value(name);
    if (!sheet)
        throw std::invalid_argument("no tab sheet named " + name.toStdString());
    return sheet;
}

QStringList TForm1::CompositionProblems() const {
    // Besides the tab table's own checks, every grid that a user-type column names needs a hook
    // registered by some tab factory. Identical messages are kept once.
    QStringList problems = CheckTabTable(TabTable());
    for (UserElement e : kUserElements)
        for (const UserTypeColumn& c : ColumnsOf(e))
            if (!gridColumns_.contains(c.grid))
                problems
                    << QStringLiteral("no tab shows grid '%1' (user-type column %2)").arg(c.grid, c.column);
    problems.removeDuplicates();
    return problems;
}

void TForm1::PlaceTab(const QString& name, TabContent content) {
    QWidget* sheet = Sheet(name);
    if (content.widget)
        sheet->layout()->addWidget(content.widget);
    // The content is stored even without a widget, so a tab may consist of handlers alone.
    tabs_.insert(name, std::move(content));
}

void TForm1::TabChanged(int index) {
    QWidget* now = sPageControl1_->widget(index);
    // Reselecting the same sheet runs no handler.
    if (now == shownTab_)
        return;
    if (shownTab_) {
        // A sheet without stored content yields an empty TabContent, so no handler runs. After the
        // last tab is removed, index is -1 and `now` is null, so only the hide handler runs.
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
    // Both flags are cleared before sign-in, so the advertisement window's once-only guard starts
    // clear.
    _acilisadet = 0;
    _acilisgoruldu = false;
    QApplication::setApplicationDisplayName(kTitle);
    setWindowTitle(kCaption);
    sbilgi_ = TSonucBilgisi();
    sbilgi_.SetBilgiSayarAdi(BilgisayarAdiAl());
    sbilgi_.SetBilgisayarKullanici(KullaniciAdiAl());
    sbilgi_.SetIcip(IcIpAl());
    sbilgi_.SetBILGISAYARID(BilgisayarIdAl());
    TheDeployment().Configure(bagc_);
    genelmenu_->findChild<QAction*>(QStringLiteral("httpwwwmelcoracom1"))
        ->setText(TheDeployment().VendorSite());
    // A rejected sign-in has already ended the process in GirisYap, and the start-up work starts
    // only after acceptance.
    if (!GirisYap())
        return false;
    StartStartupWork();
    return true;
}

bool TForm1::GirisYap() {
    int result = QDialog::Rejected;
    {
        // The sign-in dialog lives only inside this block, so it is destroyed before EndProcess or
        // ApplyUserType runs.
        Tgirisform girisform(bagc_, sbilgi_);
        girisform.cariSecimi = [this](QWidget* parent) { return CariSecimi(parent); };
        result = ExecDialog(girisform);
    }
    if (result != QDialog::Accepted) {
        EndProcess();
        return false;
    }
    // The user type comes from the login record that the sign-in dialog filled.
    ApplyUserType(sbilgi_.MusteriTipi());
    return true;
}

void TForm1::RegisterGridColumns(const QString& grid, std::function<void(const QString&, bool)> setShown) {
    // A second registration for the same grid replaces the first.
    gridColumns_.insert(grid, std::move(setShown));
}

void TForm1::ApplyUserType(int musteriTipi) {
    for (UserElement e : kUserElements) {
        const Visibility v = UserTypeRule(musteriTipi, e);
        // Unchanged leaves the element as it was built.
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
            // Only removal is done here, and a Shown rule leaves the tabs as they are. Removing
            // the current tab moves the selection and so runs TabChanged.
            for (const TabRow& t : TabTable()) {
                if (shown || t.shownBy != e)
                    continue;
                const int i = sPageControl1_->indexOf(Sheet(t.sheet));
                if (i >= 0)
                    sPageControl1_->removeTab(i);
            }
            break;
        default:
            // A grid without a registered hook yields an empty function and is skipped.
            for (const UserTypeColumn& c : ColumnsOf(e)) {
                if (const auto hook = gridColumns_.value(c.grid))
                    hook(c.column, shown);
            }
        }
    }
}

void TForm1::StartStartupWork() {
    // The header needs nothing from the server: it is set before the work.
    AnaBilgiAl();
    // The worker gets copies of the loaders, a copy of the login record and its own connection
    // clone, so it reads nothing of the window. The applies vector is filled only by the worker
    // and read only in the completion.
    const StartupLoaders l = loaders_;
    auto login = std::make_shared<TSonucBilgisi>();
    login->Kopyala(sbilgi_);
    auto applies = std::make_shared<std::vector<StartupApply>>();
    Async(this, [l, login, applies, clone = std::shared_ptr<RemoteConnection>(bagc_.Clone())] {
        for (const StartupStep& step : {l.KayanYaziAl, l.BannerREsimAl, l.BannerREsimAlUst,
                                        l.BannerREsimAlAlt, l.AcilisReklamAdetAl, l.BalonYaz})
            if (step)
                applies->push_back(step(*clone, *login));
    })->Await([this, l, applies] {
        // Window changes run in step order, and empty ones from steps that fetched nothing are
        // skipped. The completion step comes last.
        for (const StartupApply& apply : *applies)
            if (apply)
                apply(*this);
        if (l.AcilisReklamGoster)
            l.AcilisReklamGoster(*this);
    });
}

void TForm1::AnaBilgiAl() {
    BaslikYaz();
}

void TForm1::BaslikYaz() {
    kullanicilbl_->setText(sbilgi_.ADI());
    cariadilbl_->setText(sbilgi_.CariAdi());
    // The representative line reads "<name> Telefonu: <phone> email: <mail>".
    saticilbl_->setText(sbilgi_.SaticiAdi() + QStringLiteral(" Telefonu: ") + sbilgi_.SaticiTelefon() +
                        QStringLiteral(" email: ") + sbilgi_.SaticiMail());
}

int TForm1::CariSecimi(QWidget* parent) {
    // "Bakiyelerini Göster" opens the backorders of the focused customer.
    return CariSecimiAc(
        bagc_, sbilgi_,
        [this, parent](const TSonucBilgisi& kopya) { BakiyeleriniGoster(bagc_, kopya, parent); }, parent);
}

// "Başka Cari Seç": whatever the selection ends with, everything shown from
// here on belongs to the current customer.
void TForm1::BaskaCariSec() {
    // The selection's result is ignored, and the header is rewritten from the login record either
    // way.
    CariSecimi(this);
    BaslikYaz();
    // The entry the lists add to: the cart, or what a test put in its place.
    CartEntry& cart = cartEntryOverride_ ? *cartEntryOverride_ : static_cast<CartEntry&>(*cart_);
    try {
        // A cart that is still loading is left alone. Any error from the refresh is shown, and the
        // rest of the switch still runs.
        if (!cart.Yukleniyor())
            cart.SepetYenile();
    } catch (...) {
        ShowDefaultError(ErrorText(std::current_exception()));
    }
    for (const TabContent& tab : std::as_const(tabs_))
        if (tab.onCustomerChanged)
            tab.onCustomerChanged();
    const int i = sPageControl1_->indexOf(Sheet(QStringLiteral("sstoklistesi")));
    // The stock tab's caption is reset and the tab is brought to the front, with the search text
    // selected for a new search.
    sPageControl1_->setTabText(i, QStringLiteral("0=Stok Listesi"));
    sPageControl1_->setCurrentIndex(i);
    araedit_->selectAll();
    araedit_->setFocus();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The close is always refused here. On Yes the process ends through EndProcess instead, and G1
    // passes through the same question.
    event->ignore();
    if (MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), DialogType::Confirmation,
                    {DialogButton::Yes, DialogButton::No}, 0, DialogButton::Yes) == DialogButton::Yes)
        EndProcess();
}

void TForm1::G1Click() {
    close();
}

void TForm1::httpwwwmelcoracom1Click() {
    // This opens the address that FormCreate set as the item's text.
    TheShell().open(TheDeployment().VendorSite());
    araedit_->selectAll();
    araedit_->setFocus();
}

void TForm1::R1Click() {
    // RaporlarAc may return an empty function, and the item then does nothing.
    if (const auto open = RaporlarAc())
        open(*this);
}

void TForm1::M1Click() {
    // The dialog is modal and lives on the stack, so it is destroyed when the call returns.
    Tmailform form(this, bagc_, sbilgi_);
    ExecDialog(form);
}

void TForm1::N4Click() {
    Tkullanicikayit form(this, bagc_, sbilgi_);
    ExecDialog(form);
}

} // namespace nervalo
