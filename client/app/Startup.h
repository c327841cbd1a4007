#pragma once
// The start-up work after sign-in: the ticker, the three banners, the
// advertisement count and the balloons. Each step fetches on one worker
// thread, in this order, over the worker's own connection clone and a copy of
// the login record, and answers the change it wants made to the window; the
// changes are then made on the main thread in the same order, followed by
// the completion step. An error a step does not catch ends the fetching (the
// later steps do not run); the changes fetched so far and the completion
// step still run, and the error is then shown by the default error box.
#include "promotion/DuyuruAnahtari.h"
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <functional>

namespace nervalo {

class TForm1;

using StartupApply = std::function<void(TForm1&)>; // main thread; may be empty
using StartupStep = std::function<StartupApply(RemoteConnection& clone, const TSonucBilgisi& login)>;

struct StartupLoaders {
    StartupStep KayanYaziAl;
    StartupStep BannerREsimAl;
    StartupStep BannerREsimAlUst;
    StartupStep BannerREsimAlAlt;
    StartupStep AcilisReklamAdetAl;
    StartupStep BalonYaz;
    StartupApply AcilisReklamGoster; // the completion step
};
// The steps as far as they exist (empty steps are skipped).
StartupLoaders DefaultStartupLoaders();

// What an announcement's or advertisement's key acts on in `form`: the
// campaign and new-products tabs, and a stock search.
DuyuruHedefleri Hedefler(TForm1& form);

// The "Raporlar" window of the general menu.
std::function<void(TForm1&)> RaporlarAc();

} // namespace nervalo
