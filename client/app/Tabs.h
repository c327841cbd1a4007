#pragma once
// The tab table: every tab of the main window in one row (sheet name, title,
// image, busy indicator, factory, the user-type element that may take it
// away). Adding a tab is one row here plus the tab's own class; the factory
// builds the tab from what the composition root hands it.
#include "UserTypes.h"
#include "catalogue/CartEntry.h"
#include "common/TabSite.h"
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace nervalo {

class Cart;

// A tab's contents and its handlers (each may be empty).
struct TabContent {
    QWidget* widget = nullptr; // placed in the tab sheet, which takes ownership
    std::function<void()> onShow;
    std::function<void()> onHide;
    // Another customer was chosen: drop what was shown for the previous one.
    std::function<void()> onCustomerChanged = {};
};

// What a factory is given; everything outlives the tab.
struct TabContext {
    RemoteConnection& bagc; // the main window's connection
    TSonucBilgisi& sbilgi;  // the main window's login record
    TabSite& site;          // this tab's place in the frame
    Cart& cart;             // the window's one cart
    CartEntry& cartEntry;   // what the lists hand items to (the cart, or a test's entry)
    QWidget* window;        // parent for the tab's dialogs
    // A grid's user-type column switch (grid names as in UserTypes.h).
    std::function<void(const QString& grid, std::function<void(const QString& column, bool shown)>)>
        registerColumns;
};
using TabFactory = std::function<TabContent(TabContext&)>;

struct TabRow {
    QString sheet;                      // object name of the tab sheet
    QString title;                      // the caption before any count
    int image = 0;                      // :/nervalo/icons/tab<image>.svg
    QString busy;                       // the busy indicator's name; empty: none
    int busyAt = -1;                    // its place in the search bar (left to right)
    TabFactory factory;                 // empty: an empty page until the tab lands
    std::optional<UserElement> shownBy; // the user-type element that may remove the tab
};

// The main window's tabs, in tab order.
const std::vector<TabRow>& TabTable();

// What is wrong with `rows`: an empty or repeated sheet name or title, a
// missing image, a repeated busy indicator or place, a user-type tab element
// on no row or on two. Empty when the table is sound.
QStringList CheckTabTable(const std::vector<TabRow>& rows);

} // namespace nervalo
