/*
 * Holds the process-wide Deployment in a function-local static and turns it into connection
 * parameters and web addresses. It also pushes its certificate authorities into Qt's default TLS
 * configuration and parses a typed server address. Readers see whatever SetDeployment last stored.
 */
#include "Deployment.h"
#include "remote/RemoteConnection.h"
#include <QSslCertificate>
#include <QSslConfiguration>

namespace nervalo {

namespace {
Deployment& Current() {
    static Deployment d;
    return d;
}
} // namespace

QString Deployment::WebAddress() const {
    const QString h = host.contains(':') ? '[' + host + ']' : host;
    return QStringLiteral("%1://%2:%3/").arg(Scheme(), h).arg(port);
}

void Deployment::Configure(RemoteConnection& connection) const {
    connection.SetParam(QStringLiteral("HostName"), host);
    connection.SetParam(QStringLiteral("Port"), QString::number(port));
    connection.SetParam(QStringLiteral("Protocol"), Scheme());
    connection.SetParam(QStringLiteral("CAFile"), caFile);
}

bool TrustedByDeployment(const QList<QSslCertificate>& chain, const QUrl& url) {
    const Deployment& d = TheDeployment();
    if (!d.https || d.caFile.isEmpty() || chain.isEmpty() || url.scheme() != QLatin1String("https") ||
        url.host() != d.host || url.port(443) != d.port)
        return false;
    // SetDeployment made the authority file the default authorities.
    return QSslCertificate::verify(chain, d.host).isEmpty();
}

const Deployment& TheDeployment() {
    return Current();
}

void SetDeployment(const Deployment& deployment) {
    Current() = deployment;
    // Item pictures and the installer download go through Qt's network
    // layer: it trusts the same authorities as the application connection.
    if (deployment.https) {
        // Only https changes the default TLS configuration; an empty caFile sets the system store
        // again, replacing any file that an earlier call installed.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(deployment.caFile.isEmpty() ? QSslConfiguration::systemCaCertificates()
                                                          : QSslCertificate::fromPath(deployment.caFile));
        QSslConfiguration::setDefaultConfiguration(tls);
    }
}

std::optional<Deployment> ParseServerAddress(const QString& text) {
    QString t = text.trimmed();
    bool https = false;
    if (t.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        https = true;
        t = t.mid(8);
    } else if (t.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        t = t.mid(7);
    } else if (t.contains(QLatin1String("://"))) {
        return std::nullopt;
    }
    if (t.endsWith('/'))
        t.chop(1);
    const qsizetype colon = t.lastIndexOf(':');
    if (colon <= 0)
        return std::nullopt;
    QString host = t.left(colon);
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    else if (host.contains(':'))
        return std::nullopt;
    bool ok = false;
    // toInt fails on "80x" or an empty port, so "host:" is refused.
    const int port = t.mid(colon + 1).toInt(&ok);
    if (host.isEmpty() || host.contains(' ') || host.contains('/') || host.contains('@') || !ok || port < 1 ||
        port > 65535)
        return std::nullopt;
    return Deployment{host, port, https, {}};
}

} // namespace nervalo
