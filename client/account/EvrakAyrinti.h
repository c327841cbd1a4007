#pragma once
// Opening the document behind a statement row: the invoice window and the
// collection window, each filled over the given connection before it is
// shown modally. Everything runs on the main thread, synchronously.
#include "remote/RemoteConnection.h"

class QWidget;

namespace nervalo {

class Tayrinti_fatura;
class Tayrinti_tahsilat;

// FaturaSatirlariGetir and FaturaToplamGetir (each opening `bagc` with
// BaglantiAc, report flag 1; a step whose connection fails is skipped),
// then the window's EnIyile. An error of a call is shown in the default
// error box and the window stays empty (labels blank) where it failed.
void FaturaDoldur(Tayrinti_fatura& w, RemoteConnection& bagc, qint32 carino, int idno);
// Builds the invoice window for document `idno`, fills it, shows it modally.
void FaturaGoster(RemoteConnection& bagc, qint32 carino, int idno, QWidget* parent);

// TahsilatGetir (`Tahsilat`, then `SanalposSiranoVer`, on one proxy over
// `bagc` opened with report flag 1), EnIyile, and "PDF Al" for a payment
// number above 0 with `bagc` as the window's connection. A failed connection
// or call leaves the rows empty and the payment number 0 (a call's error is
// shown in the default error box). Answers the payment number.
int TahsilatDoldur(Tayrinti_tahsilat& w, RemoteConnection& bagc, int idno);
// Builds the collection window for document `idno`, fills it, shows it modally.
void TahsilatGoster(RemoteConnection& bagc, int idno, QWidget* parent);

} // namespace nervalo
