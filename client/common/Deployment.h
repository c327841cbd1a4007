#pragma once
// Where this deployment's servers are: the application server (host and
// port) and the distributor's web server, which serves the vendor site, the
// web request form and the installer download. Built in as
// http://127.0.0.1:9090 (the reference server's default); the command line or
// NERVALO_SERVER overrides it before the main window is created.
// With https the server is verified against the system's certificate store,
// or against caFile when one is given (a distributor's own authority).
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <utility>

namespace nervalo {

class RemoteConnection;
} // namespace nervalo
class QSslCertificate;
namespace nervalo {

struct Deployment {
    Deployment() = default;
    explicit Deployment(QString host_, int port_ = 9090, bool https_ = false, QString caFile_ = {})
        : host(std::move(host_)), port(port_), https(https_), caFile(std::move(caFile_)) {}

    QString host = QStringLiteral("127.0.0.1");
    int port = 9090;
    bool https = false;
    QString caFile; // PEM certificates to trust instead of the system's; empty: the system's

    QString Scheme() const { return https ? QStringLiteral("https") : QStringLiteral("http"); }
    // Points a connection at the application server (host, port, scheme,
    // certificate authority); its other parameters are left as they are.
    void Configure(RemoteConnection& connection) const;
    // "SCHEME://HOST:PORT/": the web server is the application server's host.
    QString WebAddress() const;
    // The vendor's web site (ends in a slash).
    QString VendorSite() const { return WebAddress(); }
    // The installer of a newer client version.
    QString DownloadAddress() const { return WebAddress() + QStringLiteral("exe/TelvarTicaretSetup.exe"); }
};

// Whether a certificate chain an embedded browser page could not verify is
// the deployment's own server, verified against the deployment's authority
// file: the browser knows only the system's store.
bool TrustedByDeployment(const QList<QSslCertificate>& chain, const QUrl& url);

// The deployment in force (main thread).
const Deployment& TheDeployment();
void SetDeployment(const Deployment& deployment);

// Parses "HOST:PORT", "http://HOST:PORT" or "https://HOST:PORT" (an IPv6
// host in brackets, a trailing slash allowed); nullopt when malformed, the
// scheme is another, or the port is not 1…65535.
std::optional<Deployment> ParseServerAddress(const QString& text);

} // namespace nervalo
