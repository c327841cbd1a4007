#pragma once
// The main window: header, search bar, the eight tabs, the status legend and
// the ticker panel; start-up (sign-in, user-type adjustment, start-up work)
// and the exit question. The composition root: it builds every tab of the
// tab table (Tabs.h) once, with the one cart of the window, and hands each
// its site in the frame.
#include "Startup.h"
#include "Tabs.h"
#include "UserTypes.h"
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QMainWindow>
#include <QMap>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;

namespace nervalo {

class AltPanel;
class BusyIndicator;
class Cart;

class TForm1 final : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and its controls; nothing talks to the server yet.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up: title and caption, the login record with this workstation's
    // identity, the server address, sign-in, the user-type table and the
    // start-up work. False when sign-in did not succeed: the process has then
    // been ended (EndProcess) and the caller must stop.
    bool FormCreate();

    RemoteConnection& bagc() { return bagc_; }
    TSonucBilgisi& sbilgi() { return sbilgi_; }
    int _acilisadet = 0;
    bool _acilisgoruldu = false;

    // Applies the user-type table (once, after sign-in).
    void ApplyUserType(int musteriTipi);
    // A grid's column switch: `shown` makes the column visible and offered in
    // the column chooser, false takes both away. Grids register it when built.
    void RegisterGridColumns(const QString& grid,
                             std::function<void(const QString& column, bool shown)> setShown);

    // Puts a tab's contents and handlers into the tab sheet `name`; a name
    // that is not in the tab table throws std::invalid_argument.
    void PlaceTab(const QString& name, TabContent content);
    // What does not fit together: the tab table's problems (CheckTabTable)
    // and user-type grid names no tab registered. Empty when sound; checked
    // by an assertion at construction in debug builds.
    QStringList CompositionProblems() const;
    // Replaces the start-up loaders (before FormCreate).
    void SetStartupLoaders(StartupLoaders loaders) { loaders_ = std::move(loaders); }

    QTabWidget* pageControl() const { return sPageControl1_; }
    QLineEdit* araedit() const { return araedit_; }
    // What announcements, advertisements and balloons act on. A sheet the
    // user type took out of the tab row is left alone.
    void SetSheetCaption(const QString& name, const QString& caption);
    void ShowSheet(const QString& name);
    // The text into the search box, then "Ara".
    void SearchStock(const QString& text);
    AltPanel* panel5() const { return panel5_; }
    QLabel* headerBanner() const { return headerBanner_; }
    QLabel* upperBanner() const { return upperBanner_; }

protected:
    // FormCloseQuery: every way out asks first; Evet ends the process.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildHeader(QWidget* parent);
    void BuildSearchBar(QWidget* parent);
    void BuildTabs();
    void BuildFooter(QWidget* parent);
    void BuildMenus();
    bool GirisYap();
    void StartStartupWork();
    void AnaBilgiAl();
    QWidget* Sheet(const QString& name) const;
    void BaslikYaz();
    int CariSecimi(QWidget* parent);
    void BaskaCariSec();
    void TabChanged(int index);
    void G1Click();
    void httpwwwmelcoracom1Click();
    void R1Click();
    void M1Click();
    void N4Click();

    RemoteConnection bagc_;
    TSonucBilgisi sbilgi_;
    StartupLoaders loaders_;
    // The window's one cart, and the entry its lists add to (the cart itself
    // unless a test installed another).
    std::unique_ptr<Cart> cart_;
    std::unique_ptr<CartEntry> cartEntryOverride_;
    std::vector<std::unique_ptr<PageSite>> sites_;
    QMap<QString, QWidget*> sheets_;
    QMap<QString, BusyIndicator*> busy_;
    QMap<QString, TabContent> tabs_;
    QMap<QString, std::function<void(const QString&, bool)>> gridColumns_;
    QWidget* shownTab_ = nullptr;
    QTabWidget* sPageControl1_ = nullptr;
    QLineEdit* araedit_ = nullptr;
    QLabel* kullanicilbl_ = nullptr;
    QLabel* cariadilbl_ = nullptr;
    QLabel* saticilbl_ = nullptr;
    QMenu* genelmenu_ = nullptr;
    QAbstractButton* ara_ = nullptr;
    AltPanel* panel5_ = nullptr;
    QLabel* headerBanner_ = nullptr;
    QLabel* upperBanner_ = nullptr;
    QAbstractButton* temizle_ = nullptr;
};

} // namespace nervalo
