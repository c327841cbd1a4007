#pragma once
// Where this deployment's servers are: the application server (host and
// port) and the distributor's web server, which serves the vendor site, the
// web request form and the installer download. Built in as 127.0.0.1:9090
// (the reference server's default); the command line or NERVALO_SERVER
// overrides it before the main window is created.
#include <QString>
#include <optional>

namespace nervalo {

struct Deployment {
    QString host = QStringLiteral("127.0.0.1");
    int port = 9090;

    // "http://HOST:PORT/": the web server is the application server's host.
    QString WebAddress() const;
    // The vendor's web site (ends in a slash).
    QString VendorSite() const { return WebAddress(); }
    // The installer of a newer client version.
    QString DownloadAddress() const { return WebAddress() + QStringLiteral("exe/TelvarTicaretSetup.exe"); }
};

// The deployment in force (main thread).
const Deployment& TheDeployment();
void SetDeployment(const Deployment& deployment);

// Parses "HOST:PORT" (an IPv6 host in brackets); nullopt when malformed or
// the port is not 1…65535.
std::optional<Deployment> ParseServerAddress(const QString& text);

} // namespace nervalo
