#pragma once
// Where a tab sits in the main window, as the tab sees it. The composition
// root (client/app) makes one site per row of its tab table and hands it to
// the tab it builds; a tab never looks the frame's controls up by name and
// never spells its own sheet's name.
#include "BusyIndicator.h"
#include <QPointer>
#include <QString>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace nervalo {

// The frame's search bar: the box and its buttons "Ara" and "Temizle".
struct SearchBar {
    QLineEdit* box = nullptr;
    QAbstractButton* ara = nullptr;
    QAbstractButton* temizle = nullptr;
};

class TabSite {
public:
    virtual ~TabSite() = default;
    // Sets this tab's caption; "N=Title" is drawn as Title with a red counter.
    // Nothing happens once the sheet has been taken out of the tab row.
    virtual void SetCaption(const QString& caption) = 0;
    // Makes this tab the current page.
    virtual void Show() = 0;
    // This tab's busy indicator; null when its row names none.
    virtual BusyIndicator* Busy() const = 0;
    // The frame's search bar, shared by every tab; members may be null.
    virtual SearchBar Search() const = 0;
    // The main window's width, for width rules that depend on it.
    virtual int FrameWidth() const = 0;
};

// A site on a page control: `sheet` is the tab's page in `pages`. The main
// window makes these; tests that host a single tab make one too.
class PageSite final : public TabSite {
public:
    PageSite(QTabWidget* pages, QWidget* sheet, BusyIndicator* busy = nullptr, SearchBar search = {},
             std::function<int()> frameWidth = {});
    void SetCaption(const QString& caption) override;
    void Show() override;
    BusyIndicator* Busy() const override { return busy_; }
    SearchBar Search() const override { return search_; }
    int FrameWidth() const override;

private:
    QPointer<QTabWidget> pages_;
    QPointer<QWidget> sheet_;
    QPointer<BusyIndicator> busy_;
    SearchBar search_;
    std::function<int()> frameWidth_;
};

} // namespace nervalo
