#pragma once
// "Stok Hareketleri": the movements of one stock item for the current
// account, as StokHareketVer reports them, in a read-only grid with row
// counts and the averages of the net and VAT-inclusive prices and amounts.
// The window only shows; "Kapat" or the close box closes it.
#include "codec/Table.h"
#include "kit/ClientDataSet.h"
#include "kit/DataSource.h"
#include <QDialog>

namespace nervalo {

class DataGrid;

class Thareket_stok final : public QDialog {
    Q_OBJECT
public:
    // Ac: builds the window owned by `owner` and loads `packet` into `har`
    // (an empty packet gives an empty grid with counts 0).
    Thareket_stok(QWidget* owner, Table packet);
    ~Thareket_stok() override;

    ClientDataSet& har() { return har_; }
    DataGrid* cxGrid1() const { return grid_; }

protected:
    // The designed 1857 × 619 where the screen allows it, its work area
    // otherwise, so "Kapat" and the last columns stay reachable.
    void showEvent(QShowEvent* event) override;

private:
    ClientDataSet har_;
    DataSource DataSource1_{&har_};
    DataGrid* grid_ = nullptr;
};

} // namespace nervalo
