#pragma once
// The opening advertisement window: the server's advertisements one at a
// time (title, JPEG picture, counter "i / adet"), paged with the buttons or
// the left and right arrow keys; any other key closes it (Cancel). A click on
// a picture whose search key is not blank closes it with OK; the caller then
// acts on arama() like on an announcement.
//
// Each advertisement loads on a background task over the window's own
// connection clone `con`; the paging buttons are disabled and `gifstokara`
// turns meanwhile, and paging waits until the load has ended. A load that
// outlives the window never touches it. Errors other than a failed
// connection are swallowed: the window keeps what it showed.
#include "DuyuruAnahtari.h"
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QDialog>
#include <QImage>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;
class QPushButton;

namespace nervalo {

class BusyIndicator;
class ReklamResmi;

// What one load brought (the fetch runs on a worker).
struct ReklamSonucu {
    std::optional<qint32> adet; // AcilisReklamAdet answered
    bool geldi = false;         // the advertisement arrived
    QString baslik;
    QString arama;
    std::optional<QImage> resim; // the picture decoded (hexadecimal, then JPEG)
};
// Opens `con` (report 1) and fetches advertisement `i` (1-based).
ReklamSonucu ReklamGetir(RemoteConnection& con, int i);

class Tacilisreklam final : public QDialog {
    Q_OBJECT
public:
    explicit Tacilisreklam(QWidget* owner = nullptr);
    ~Tacilisreklam() override;

    // Takes a clone of `bagc` and a copy of `sbilgi`, then loads advertisement 1.
    void Ac(const RemoteConnection& bagc, const TSonucBilgisi& sbilgi);
    // Loads advertisement `i` (1-based) in the background.
    void REsimGoster(int i);
    void Button1Click();    // previous
    void Button2Click();    // next
    void Button1xxxClick(); // "Kapat"
    void cxImage1Click();

    int sirasi() const { return sirasi_; }
    int adet() const { return adet_; }
    const QString& arama() const { return arama_; }
    bool Loading() const { return loading_; }
    QImage Resim() const { return resim_; }

protected:
    // FormKeyDown: sees every key before the controls.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Sayac();
    void Uygula(const ReklamSonucu& sonuc);

    std::shared_ptr<RemoteConnection> con_;
    TSonucBilgisi Bilgim_;
    int adet_ = 0;
    int sirasi_ = 1;
    QString arama_;
    QImage resim_;
    bool loading_ = false;
    QLabel* Label1_ = nullptr;
    ReklamResmi* cxImage1_ = nullptr;
    QToolButton* Button1_ = nullptr;
    QToolButton* Button2_ = nullptr;
    BusyIndicator* gifstokara_ = nullptr;
    QLabel* Label2_ = nullptr;
    QPushButton* Button1xxx_ = nullptr;
};

// Shows the advertisement window when `adet` is not 0 and acts on the key of
// the advertisement it closed on with OK.
void AcilisReklamGoster(QWidget* owner, qint32 adet, const RemoteConnection& bagc,
                        const TSonucBilgisi& sbilgi, const DuyuruHedefleri& hedef);

} // namespace nervalo
