#pragma once
// The self-update window: downloads the installer of the client version the
// server asks for, starts it with "/silent" and ends the program. Unlike a
// plain "save whatever arrives", the installer is started only after a 2xx
// answer whose whole body arrived (Content-Length matched when given);
// anything else shows "Hata Oluştu !" with the error, removes the partial
// file and ends the process as well.
#include <QDialog>

class QLabel;
class QNetworkAccessManager;
class QProgressBar;

namespace nervalo {

class RemoteConnection;

class Tdosyaindir final : public QDialog {
    Q_OBJECT
public:
    // `serverVersion` is the version the login record asks for.
    explicit Tdosyaindir(int serverVersion, QWidget* parent = nullptr);
    ~Tdosyaindir() override;

    static constexpr int kClientVersion = 1;
    // Where the installer is stored: YerelVeriKlasoru() + "/NervaloSetup.exe".
    static QString KurulumDosyasi();
    // The status line for `received` of `total` bytes (total > 0).
    static QString IlerlemeMetni(qint64 received, qint64 total);

    // The download address (TheDeployment().DownloadAddress() by default).
    void SetAddress(const QString& address) { address_ = address; }

    RemoteConnection* bag = nullptr; // set by the login window; not used here
    bool basladi = false;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Indir();
    void Ilerleme(qint64 received, qint64 total);
    void Hata(const QString& error, const QString& file);
    void KurulumBaslat(const QString& file);

    QString address_;
    QLabel* mesaj_ = nullptr;
    QLabel* bilgi_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QNetworkAccessManager* http_ = nullptr;
};

} // namespace nervalo
