#include "Deployment.h"

namespace nervalo {

namespace {
Deployment& Current() {
    static Deployment d;
    return d;
}
} // namespace

QString Deployment::WebAddress() const {
    const QString h = host.contains(':') ? '[' + host + ']' : host;
    return QStringLiteral("http://%1:%2/").arg(h).arg(port);
}

const Deployment& TheDeployment() {
    return Current();
}

void SetDeployment(const Deployment& deployment) {
    Current() = deployment;
}

std::optional<Deployment> ParseServerAddress(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype colon = t.lastIndexOf(':');
    if (colon <= 0)
        return std::nullopt;
    QString host = t.left(colon);
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    else if (host.contains(':'))
        return std::nullopt;
    bool ok = false;
    const int port = t.mid(colon + 1).toInt(&ok);
    if (host.isEmpty() || host.contains(' ') || !ok || port < 1 || port > 65535)
        return std::nullopt;
    return Deployment{host, port};
}

} // namespace nervalo
