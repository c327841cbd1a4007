/*
 * Each SetUrl issues one GET through the control's own QNetworkAccessManager and keeps the reply
 * in FHTTPRequest. At most one reply is live at a time, because a new address aborts and drops the
 * old reply. When a reply finishes, IstekBitti detaches it, checks its status and body, and Geldi
 * decodes it through ResimCoz. A decoded picture replaces resim_, triggers a repaint and emits
 * ResimDegisti. `iptal` is set only in the destructor and makes both handlers discard whatever
 * still arrives.
 */
#include "TAsyncResim.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>

namespace nervalo {

TAsyncResim::TAsyncResim(QWidget* owner) : QWidget(owner), FHTTPClient(new QNetworkAccessManager(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

TAsyncResim::~TAsyncResim() {
    // Aborting here, while the control still exists, is what keeps a late
    // answer from reaching it.
    iptal = true;
    if (FHTTPRequest) {
        // abort can emit finished; disconnecting first keeps that signal from reaching IstekBitti
        // on an object being destroyed.
        FHTTPRequest->disconnect(this);
        FHTTPRequest->abort();
    }
}

void TAsyncResim::SetUrl(const QString& url) {
    if (url == FUrl)
        return;
    FUrl = url;
    if (FHTTPRequest) {
        FHTTPRequest->disconnect(this);
        FHTTPRequest->abort();
        FHTTPRequest->deleteLater();
        FHTTPRequest = nullptr;
    }
    if (url.isEmpty())
        return;
    QNetworkRequest request{QUrl(url)};
    // Redirects are followed only when they do not go from HTTPS to HTTP. The transfer fails if no
    // data moves for 30 seconds.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    FHTTPRequest = FHTTPClient->get(request);
    connect(FHTTPRequest, &QIODevice::readyRead, this, &TAsyncResim::VeriAliniyor);
    connect(FHTTPRequest, &QNetworkReply::finished, this, &TAsyncResim::IstekBitti);
}

void TAsyncResim::VeriAliniyor() {
    if (iptal && FHTTPRequest)
        FHTTPRequest->abort();
}

void TAsyncResim::IstekBitti() {
    // FHTTPRequest is cleared first, so a later SetUrl does not abort or free this reply a second
    // time.
    QNetworkReply* reply = FHTTPRequest;
    FHTTPRequest = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    // A missing HTTP status reads as 0 and fails the 200–299 check, as does any redirect that was
    // not followed.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (iptal || reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        return;
    const QByteArray body = reply->readAll();
    if (body.isEmpty())
        return;
    Geldi(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), body);
}

QImage TAsyncResim::ResimCoz(const QByteArray& contentType, const QByteArray& body) {
    // "image/png; charset=…" style parameters are not part of the type.
    const QByteArray type = contentType.mid(6).split(';').first().trimmed().toLower();
    const char* format = nullptr;
    if (type == "png")
        format = "PNG";
    else if (type == "bmp")
        format = "BMP";
    else if (type == "jpeg" || type == "jpg")
        format = "JPEG";
    if (!format)
        return {};
    QImage image;
    image.loadFromData(body, format);
    return image;
}

void TAsyncResim::Geldi(const QByteArray& contentType, const QByteArray& body) {
    QImage image = ResimCoz(contentType, body);
    if (image.isNull())
        return; // an unknown type or a broken picture keeps the old one
    resim_ = std::move(image);
    update();
    Q_EMIT ResimDegisti();
}

void TAsyncResim::paintEvent(QPaintEvent*) {
    if (resim_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is fitted inside the control with its aspect ratio kept, then centred. For
    // example, a 200×100 picture in a 100×100 control is drawn at 100×50, starting at y 25.
    const QSize size = resim_.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.drawImage(target, resim_);
}

} // namespace nervalo
