#pragma once
// The customer selection for staff users ("Cari Seçimi"). For now a
// placeholder until the sales tools land: it keeps the signed-in account as
// the current one; "Seç" closes with Accepted, "Vazgeç" or the close box with
// Rejected.
//
// `bag` and `bilgim` are the caller's and must outlive the window.
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QDialog>

namespace nervalo {

class Tseccari final : public QDialog {
    Q_OBJECT
public:
    Tseccari(RemoteConnection& bag, TSonucBilgisi& bilgim, QWidget* parent = nullptr);

    RemoteConnection& bag;
    TSonucBilgisi& bilgim;
};

} // namespace nervalo
