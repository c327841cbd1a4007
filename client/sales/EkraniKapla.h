#pragma once
// Shows a window maximised: it first takes the screen's free area itself,
// so it covers the screen also where no window manager maximises it.
class QWidget;

namespace nervalo {

void EkraniKapla(QWidget& window);

} // namespace nervalo
