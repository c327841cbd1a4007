#pragma once
// Turning the selected cart lines into an order: the confirmation window and
// the send. The server holds the cart and its selection flags, so only the
// choices of the window travel.
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QString>

class QWidget;

namespace nervalo {

class Cart;

// SiparisKaydet with a fresh copy of the login record, its CARINO and Sirano,
// the delivery kind `td`, the cargo type `kt`, the carrier `KN` and the
// message. Opens `bagc` with report flag 1; false when that fails, else the
// server's answer. Errors of the call propagate.
bool SiparisGonder(RemoteConnection& bagc, const TSonucBilgisi& sbilgi, int KN, int kt, int td,
                   const QString& aciklama);

// "Gönder" once a line is selected: shows the confirmation window (owner
// `owner`, the cart tab's warning and grand-total texts) and, on OK, sends
// the order; "Siparişiniz Gönderildi !" and a cart reload on success,
// "Sipariş Göndermede Hata" otherwise (the cart stays). An error of a remote
// call ends the flow in the default error box.
void SiparisOnayla(Cart& cart, QWidget* owner, const QString& uyari, const QString& toplam);

} // namespace nervalo
