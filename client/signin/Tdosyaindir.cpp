/*
 * Downloads the new setup program and starts it. The dialog shows a message and a progress bar,
 * and its first show or activation queues Indir, which runs once. Indir fetches the deployment's
 * download address without cookies while a local event loop keeps the window painted. It checks
 * the transfer, the HTTP status and the length, writes the body to the local data folder and
 * launches it, then ends the process. A failed download or check removes the file, shows the error
 * and ends the process; a failed write only shows the default error box.
 */
#include "Tdosyaindir.h"
#include "common/Deployment.h"
#include "common/ErrorBox.h"
#include "common/Folders.h"
#include "common/MessageBox.h"
#include "common/Process.h"
#include "common/Shell.h"
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace nervalo {

namespace {
// A transfer that moves no data for this long is aborted with a timeout error.
constexpr int kTimeoutMs = 60000;

// Cookies are not kept between requests.
class NoCookies final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// Converts bytes to MiB with two decimals and a decimal comma: 1572864 gives "1,50".
QString Mb(double bytes) {
    QLocale tr(QLocale::Turkish);
    tr.setNumberOptions(QLocale::OmitGroupSeparator);
    return tr.toString(bytes / 1024 / 1024, 'f', 2);
}
} // namespace

Tdosyaindir::Tdosyaindir(int serverVersion, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint), address_(TheDeployment().DownloadAddress()) {
    setObjectName(QStringLiteral("dosyaindir"));
    setWindowTitle(QStringLiteral("Dosya İndir"));
    resize(520, 300);
    auto* column = new QVBoxLayout(this);
    mesaj_ = new QLabel(QStringLiteral("Telvar Ticaret B2B Programının\nYeni versiyonu indirilecektir\n"
                                       "Lütfen Bekleyiniz...!\nVersion: %1-%2")
                            .arg(serverVersion)
                            .arg(kClientVersion),
                        this);
    mesaj_->setObjectName(QStringLiteral("mesaj"));
    QFont big(QStringLiteral("Tahoma"));
    big.setPixelSize(27);
    mesaj_->setFont(big);
    mesaj_->setStyleSheet(QStringLiteral("color: rgb(67, 76, 88);"));
    mesaj_->setAlignment(Qt::AlignCenter);
    mesaj_->setWordWrap(true);
    column->addWidget(mesaj_, 1);
    bilgi_ = new QLabel(this);
    bilgi_->setObjectName(QStringLiteral("bilgi"));
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPixelSize(13);
    bold.setBold(true);
    bilgi_->setFont(bold);
    column->addWidget(bilgi_);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setValue(0);
    column->addWidget(bar_);
    http_ = new QNetworkAccessManager(this);
    http_->setCookieJar(new NoCookies(http_));
}

Tdosyaindir::~Tdosyaindir() = default;

QString Tdosyaindir::KurulumDosyasi() {
    return YerelVeriKlasoru() + QStringLiteral("/NervaloSetup.exe");
}

// Callers must pass a total above 0. Example: 524288 of 1048576 bytes gives "Bilgi: %50,00
// İndirilen: 0,50/1,00 Mb".
QString Tdosyaindir::IlerlemeMetni(qint64 received, qint64 total) {
    const double percent = double(received) / double(total) * 100;
    QLocale tr(QLocale::Turkish);
    tr.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral("Bilgi: %") + tr.toString(percent, 'f', 2) + QStringLiteral("  İndirilen: ") +
           Mb(double(received)) + '/' + Mb(double(total)) + QStringLiteral(" Mb");
}

void Tdosyaindir::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Queued rather than called, so the window is painted before the download blocks. Show and
    // activation both queue it, and basladi lets only the first call through.
    QTimer::singleShot(0, this, &Tdosyaindir::Indir);
}

void Tdosyaindir::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, &Tdosyaindir::Indir);
}

void Tdosyaindir::Ilerleme(qint64 received, qint64 total) {
    // Qt reports a total of -1 while the size is unknown; the text and the bar then stay as they
    // were.
    if (total <= 0)
        return;
    bilgi_->setText(IlerlemeMetni(received, total));
    // The bar counts in KiB when the size does not fit its int range.
    const int shift = total > std::numeric_limits<int>::max() ? 10 : 0;
    // For example, a 3 GiB total is past the int range and becomes a maximum of 3145728.
    bar_->setMaximum(int(total >> shift));
    bar_->setValue(int(received >> shift));
}

void Tdosyaindir::Indir() {
    if (basladi)
        return;
    basladi = true;
    const QString file = KurulumDosyasi();
    // Any earlier file is removed first, so a file at that path afterwards can only come from this
    // download.
    if (QFile::exists(file))
        QFile::remove(file);

    QNetworkRequest request{QUrl(address_)};
    request.setTransferTimeout(kTimeoutMs);
    // Redirects are followed unless they go from HTTPS to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,"
                                   "image/apng,*/*;q=0.8");
    // Accept-Encoding "gzip, deflate" is what Qt sends itself, and it then
    // also inflates the body; naming it here would switch that off.
    request.setRawHeader("Accept-Language", "en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4");
    request.setHeader(
        QNetworkRequest::UserAgentHeader,
        QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
                       "Gecko) Chrome/60.0.3112.32 Safari/537.36"));
    QNetworkReply* reply = http_->get(request);
    connect(reply, &QNetworkReply::downloadProgress, this, &Tdosyaindir::Ilerleme);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The local loop keeps painting and progress signals going while holding back clicks and keys.
    // The reply is deleted only once control returns to an event loop, so it can still be read
    // below.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QByteArray body = reply->readAll();
    reply->deleteLater();

    if (reply->error() != QNetworkReply::NoError)
        return Hata(reply->errorString(), file);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return Hata(QStringLiteral("HTTP %1 %2")
                        .arg(status)
                        .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()),
                    file);
    bool known = false;
    const qint64 announced = reply->rawHeader("Content-Length").toLongLong(&known);
    // With a Content-Encoding, the announced length counts the encoded bytes while the body is
    // already decoded, so the sizes are compared only without one. A missing or unreadable
    // Content-Length also skips the check.
    if (known && !reply->hasRawHeader("Content-Encoding") && announced != body.size())
        return Hata(QStringLiteral("%1 bayt beklenirken %2 bayt indirildi").arg(announced).arg(body.size()),
                    file);

    QFile out(file);
    // A failed open, a short write or a failed flush all end here.
    if (!out.open(QIODevice::WriteOnly) || out.write(body) != body.size() || !out.flush()) {
        // Not ours to handle: the window stays, and closing it lets the sign-in go on.
        ShowDefaultError(QStringLiteral("%1: %2").arg(file, out.errorString()));
        out.remove();
        return;
    }
    out.close();
    KurulumBaslat(file);
}

void Tdosyaindir::Hata(const QString& error, const QString& file) {
    QFile::remove(file);
    MesajGoster(QStringLiteral("Hata Oluştu !\nHata: ") + error, DialogType::Error, {DialogButton::OK}, 0,
                DialogButton::OK);
    // The process ends after the message.
    EndProcess();
}

void Tdosyaindir::KurulumBaslat(const QString& file) {
    // Adds execute rights for the owner and user before the shell starts the installer with
    // "/silent".
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    TheShell().start(file, {QStringLiteral("/silent")});
    EndProcess();
}

} // namespace nervalo
