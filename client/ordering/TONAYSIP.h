#pragma once
// The order confirmation window "Sipariş Onay": the user picks the delivery
// kind, the cargo type and the carrier and may write a message; "Evet"
// accepts only when all three are chosen. The window sends nothing itself:
// the caller reads `td`, `kt`, `KN` and the message after it closed with OK.
#include "kit/ClientDataSet.h"
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace nervalo {

class TONAYSIP final : public QDialog {
    Q_OBJECT
public:
    // Ac: `bagc` and `sbilgi` are the main window's and must outlive the
    // window. Writes the warning and the summary, then loads the delivery
    // kinds and the cargo types over a clone of `bagc` (report flag 1); when
    // the clone cannot be opened the lists stay empty. Errors of the calls
    // propagate.
    TONAYSIP(QWidget* owner, RemoteConnection& bagc, const QString& uyari, const TSonucBilgisi& sbilgi,
             const QString& toplam);

    // The summary: user, account and grand total, colons aligned for a
    // fixed-pitch font.
    static QString Ozet(const QString& kullanici, const QString& cari, const QString& toplam);

    // Reloads the carriers of the selected cargo type (none selected: only
    // empties the carrier warning).
    void boxkargoClick();
    // Shows the warning of the carrier named in the combo.
    void kargocomboChange();
    // "Evet": the three checks in order, then the choices and OK.
    void Button1Click();

    QString Aciklama() const;

    int td = 0; // id of the chosen delivery kind
    int kt = 0; // id of the chosen cargo type
    int KN = 0; // SIRANO of the chosen carrier

    QGroupBox* teslimbox;
    QGroupBox* boxkargo;
    QButtonGroup* teslimler;
    QButtonGroup* kargolar;
    QComboBox* kargocombo;
    QLabel* uyarikargo;
    QPlainTextEdit* aciklamagir;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    void ListeleriYukle();
    void KargolariYukle(int kargoTuru);

    RemoteConnection& bagc_;
    const TSonucBilgisi& sbilgi_;
    QString toplam_;
    ClientDataSet kargo_;
};

} // namespace nervalo
