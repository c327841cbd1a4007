#pragma once
// The announcement tab: the distributor's announcement pictures, one per
// 405-pixel row, fetched anew (AcilisEkranlarVer2) every time the tab is
// shown. The view scrolls by pixel and cannot be edited, sorted or sized. A
// double-click acts on the row's search key (DuyuruAnahtari.h).
//
// A show while a load runs starts nothing: the running load brings the
// fresh rows, so two loads never fill the view. A load replaces the rows only
// when the entries arrived; a connection failure leaves them and ends with
// the connection-failed box; a picture that is not hexadecimal keeps the
// rows before it and its error goes to the default error box.
#include "DuyuruAnahtari.h"
#include "DuyuruModel.h"
#include "common/TabLoad.h"
#include "remote/RemoteConnection.h"
#include <QWidget>
#include <memory>

class QTableView;

namespace nervalo {

class BusyIndicator;

// What a load brought.
struct DuyuruYukleme {
    bool geldi = false; // the entries arrived (the rows are to be replaced)
    QList<Duyuru> satirlar;
};

// The work of a load, on a worker with a connection of its own: answers true
// when the connection could not be opened (silently, no box). Decodes the
// pictures (hexadecimal, then the picture file, fitted into a row). Errors
// of the call and of the hexadecimal decoding leave it, with `sonuc` holding
// the entries before the faulty one.
bool DuyurularAl(RemoteConnection& clone, DuyuruYukleme& sonuc);

// The picture of an announcement fitted into a row (never enlarged).
QImage DuyuruGorunumu(const QByteArray& resim);

class DuyurularTab final : public QWidget {
    Q_OBJECT
public:
    // `bagc` outlives the tab; `gifduyuru` is the tab's busy indicator (may be null).
    DuyurularTab(RemoteConnection& bagc, BusyIndicator* gifduyuru, DuyuruHedefleri hedef,
                 QWidget* parent = nullptr);
    ~DuyurularTab() override;

    // The show event of the tab: starts a load unless one runs or the tab
    // is not on screen.
    void Goster();
    bool Loading() const { return load_->Running(); }
    // The double-click: acts on the focused row's search key.
    void DblClick();

    QTableView* view() const { return view_; }
    DuyuruModel* model() const { return model_; }

private:
    RemoteConnection& bagc_;
    DuyuruHedefleri hedef_;
    DuyuruModel* model_ = nullptr;
    QTableView* view_ = nullptr;
    std::unique_ptr<TabLoad> load_;
};

} // namespace nervalo
