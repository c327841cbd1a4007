#pragma once
// The start-up steps of the promotion: the ticker text, the advertisement
// count and the balloon counts. Each step is split in two: the fetch runs on
// the start-up worker over a connection clone of its own and returns a value
// (nullopt when there is nothing to apply); the apply takes that value on the
// main thread.
//
// A connection that cannot be opened shows the connection-failed box (the
// fetch opens with report 1) and answers nullopt. Errors of the ticker and
// balloon calls leave the fetch (they end the start-up work); the count's
// errors answer nullopt.
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QList>
#include <QLocale>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace nervalo {

class Marquee;

// Sets the caption of the tab sheet `sheet` ("ssepet", …).
using SekmeBasligi = std::function<void(const QString& sheet, const QString& caption)>;

// --- Ticker (KayanYaziGetir) ---
std::optional<QString> KayanYaziGetir(RemoteConnection& clone);
// Stops the ticker and removes its items; a text that is not blank becomes
// its one HTML item, as received; the ticker is started in any case.
void KayanYaziUygula(Marquee& kayanyazi, const QString& text);

// --- Advertisement count (AcilisReklamAdet) ---
// nullopt also when the call fails: the count stays 0 and no caption is written.
std::optional<qint32> AcilisReklamAdetGetir(RemoteConnection& clone);
// "N=Duyurular".
QString DuyurularBasligi(qint32 adet);

// --- Balloons (BalonGetir) ---
struct BalonSatiri {
    qint32 sepet = 0;
    qint32 yeniler = 0;
    qint32 kampanyali = 0;
    qint32 dorduncu = 0; // received, not shown
    double bakiye = 0;
};
// `kopya` is a fresh copy of the login record (the call consumes it).
std::optional<QList<BalonSatiri>> BalonGetir(RemoteConnection& clone, std::unique_ptr<TSonucBilgisi> kopya);
// The four captions of a row, by tab sheet: counts in decimal digits without
// separators, the balance in its shortest form with `locale`'s decimal
// separator ("12,5=Bakiyeler").
QList<std::pair<QString, QString>> BalonBasliklari(const BalonSatiri& satir, const QLocale& locale);
// Writes the captions of every row in order; the last row's stay.
void BalonYaz(const QList<BalonSatiri>& satirlar, const SekmeBasligi& baslik, const QLocale& locale = {});

} // namespace nervalo
