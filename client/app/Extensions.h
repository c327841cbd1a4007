#pragma once
// Where the subsystems plug into the main window frame: the contents of each
// tab and the start-up loaders. A subsystem adds its entry in Extensions.cpp;
// until then a tab shows an empty page and a loader only returns.
#include <QMap>
#include <QString>
#include <QWidget>
#include <functional>

namespace nervalo {

class TForm1;

// A tab's contents and its show/hide handlers (each may be empty).
struct TabContent {
    QWidget* widget = nullptr; // placed in the tab sheet, which takes ownership
    std::function<void()> onShow;
    std::function<void()> onHide;
};
using TabFactory = std::function<TabContent(TForm1&)>;

// Tab factories by tab sheet name ("sstoklistesi", "ssepet", …).
QMap<QString, TabFactory> TabFactories();

// The start-up work. The loaders run on one worker thread, in this order,
// after the header labels; a loader that needs the window hands the change to
// the main thread (Synchronize), checking there that the window still exists
// (QPointer). The completion part runs on the main thread.
struct StartupLoaders {
    std::function<void(TForm1&)> KayanYaziAl;
    std::function<void(TForm1&)> BannerREsimAl;
    std::function<void(TForm1&)> BannerREsimAlUst;
    std::function<void(TForm1&)> BannerREsimAlAlt;
    std::function<void(TForm1&)> AcilisReklamAdetAl;
    std::function<void(TForm1&)> BalonYaz;
    std::function<void(TForm1&)> AcilisReklamGoster; // completion part
};
StartupLoaders DefaultStartupLoaders();

// The "Raporlar" window of the general menu.
std::function<void(TForm1&)> RaporlarAc();

} // namespace nervalo
