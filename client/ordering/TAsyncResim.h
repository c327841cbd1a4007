#pragma once
// A picture control that downloads its picture over HTTP in the background:
// set `Url` and the picture appears when (and if) it arrives. Drawn
// proportionally, centred and stretched to the control, transparent where
// there is no picture, so it can lie over another picture control.
//
// The download runs on the network stack's own thread; the answer is taken
// on the main thread only. Destroying the control cancels the download: no
// answer ever reaches a destroyed control.
#include <QImage>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;

namespace nervalo {

class TAsyncResim final : public QWidget {
    Q_OBJECT
public:
    explicit TAsyncResim(QWidget* owner = nullptr);
    ~TAsyncResim() override;

    QString Url() const { return FUrl; }
    // A text different from the current one is stored and, unless empty,
    // downloaded (a download still running for the old address is cancelled);
    // the same text again does nothing.
    void SetUrl(const QString& url);

    // The picture shown; null while none has arrived.
    const QImage& Resim() const { return resim_; }

    // Decodes `body` by the answer's Content-Type ("image/png", "image/bmp",
    // "image/jpeg" or "image/jpg", case-insensitive): a null image for any
    // other type or when decoding fails.
    static QImage ResimCoz(const QByteArray& contentType, const QByteArray& body);

Q_SIGNALS:
    // A picture replaced the shown one.
    void ResimDegisti();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void VeriAliniyor();
    void IstekBitti();
    void Geldi(const QByteArray& contentType, const QByteArray& body);

    QString FUrl;
    QNetworkAccessManager* FHTTPClient;
    QNetworkReply* FHTTPRequest = nullptr;
    bool iptal = false;
    QImage resim_;
};

} // namespace nervalo
