#pragma once
// The remote methods this server implements, registered on a dispatcher.
#include "Dispatcher.h"

namespace nervalo {

struct MethodSettings {
    int clientVersion = 1; // FVersion of every login record: the client version the server expects
};

void RegisterMethods(Dispatcher& dispatcher, const MethodSettings& settings);

// BuyukGetir.
void RegisterSignInMethods(Dispatcher& dispatcher, const MethodSettings& settings);
// StokAraGetir.
void RegisterStockMethods(Dispatcher& dispatcher);
// SepetVer2, SepetEkle2, SepetGuncelle2, SepetSatirSil, SepetHepsiniSil, SepetSecimGuncelle.
void RegisterCartMethods(Dispatcher& dispatcher);

} // namespace nervalo
