#pragma once
// The remote methods this server implements, registered on a dispatcher.
#include "Dispatcher.h"

namespace nervalo {

struct MethodSettings {
    int clientVersion = 1; // FVersion of every login record: the client version the server expects
    // Test hook: SiparisKaydet sleeps this long inside its transaction,
    // between writing the order and emptying the cart.
    int orderDelayMs = 0;
    double sessionIdleDays = 16.0 / 24; // a session unused this long has ended
};

void RegisterMethods(Dispatcher& dispatcher, const MethodSettings& settings);

// BuyukGetir, MobilCariBilgisiGetir, MailGonserCari, MailGonserCariNormal.
void RegisterSignInMethods(Dispatcher& dispatcher, const MethodSettings& settings);
// StokAraGetir, YenilerVer2, KampanyaliVer2, ResimVer5, StokHareketVer.
void RegisterStockMethods(Dispatcher& dispatcher);
// SepetVer2, SepetEkle2, SepetGuncelle2, SepetSatirSil, SepetHepsiniSil, SepetSecimGuncelle.
void RegisterCartMethods(Dispatcher& dispatcher);
// TeslimVer, KargoVer, KargolarVer, SiparisKaydet, OncekiSiparisler, SiparisAyrintisi2,
// SiparisAytintisiDip, TumSiparislerVer, BakiyelerVer2, BakiyeDuzenle, BakiyeDegistir,
// BakiyeFiyatDegistir.
void RegisterOrderMethods(Dispatcher& dispatcher, const MethodSettings& settings);
// CariEkstreVer, FaturaGetir, FaturaAltGetir, Tahsilat, SanalposSiranoVer, SAnalPosPdfVer,
// CariVadeGunGecmismiBul.
void RegisterAccountMethods(Dispatcher& dispatcher);
// CariAra, SepetSayisi, TusSonuclariVer, CariSepetVer, RaporGetir, RaporAlinanSiparisler,
// RaporEnCokSatilanStoklar.
void RegisterStaffMethods(Dispatcher& dispatcher);
// KayanYaziGetir, BannerResimVer, BannerResimVer2, BannerResimVer3, BalonGetir,
// AcilisReklamAdet, AcilisREklamVer, AcilisEkranlarVer2.
void RegisterPromotionMethods(Dispatcher& dispatcher);

} // namespace nervalo
