#pragma once
// The collection window "Evrak Ayrıntı": the rows of one collection or
// payment, headed by their field names, and for an online card payment the
// button "PDF Al" that fetches the payment receipt, saves it in the
// documents folder and opens it with the desktop's viewer.
#include "kit/ClientDataSet.h"
#include "kit/DataSource.h"
#include <QDialog>

class QPushButton;

namespace nervalo {

class DataGrid;
class RemoteConnection;

class Tayrinti_tahsilat final : public QDialog {
    Q_OBJECT
public:
    explicit Tayrinti_tahsilat(QWidget* parent = nullptr);
    ~Tayrinti_tahsilat() override;

    ClientDataSet& TAH() { return tah_; } // the collection rows

    // The amount format on every Float field of TAH, the columns fitted to
    // their contents.
    void EnIyile();
    // Remembers the connection "PDF Al" uses (not owned; must outlive the
    // window) and the payment number; "PDF Al" is shown only above 0.
    void PdfAlHazirla(RemoteConnection& con, int sirano);
    int sirano() const { return sirano_; }

    // "PDF Al": deletes "sanalposodeme<sirano>.pdf" in the documents folder,
    // opens the connection directly (an error there reaches the default
    // error box), asks SAnalPosPdfVer and saves the bytes only when their
    // count equals the announced length; a failing call or a mismatch is
    // swallowed and leaves no file. The file this fetch saved is opened
    // with the desktop's viewer.
    void belgeyazClick();
    void KapatClick();
    // "Excel Kaydet": the save dialog, then the grid to that file.
    void Button2Click();

    // The receipt's path for payment `sirano`.
    static QString MakbuzYolu(int sirano);

    DataGrid* cxGrid2;
    QPushButton* belgeyaz;
    QPushButton* Kapat;
    QPushButton* Button2;

private:
    void BuildGrid();
    QWidget* BuildBottom();

    ClientDataSet tah_;
    DataSource DataSource1{&tah_};
    RemoteConnection* con_ = nullptr;
    int sirano_ = 0;
};

} // namespace nervalo
