#include "UrlKodla.h"
#include <QUrl>

namespace nervalo {

QString UrlKodla(const QString& address) {
    const qsizetype scheme = address.indexOf(QStringLiteral("://"));
    const qsizetype hostStart = scheme < 0 ? 0 : scheme + 3;
    qsizetype pathStart = address.indexOf('/', hostStart);
    // Without "://" the whole text is treated as path and query.
    if (scheme < 0)
        pathStart = 0;
    if (pathStart < 0)
        return address;
    const QString head = address.left(pathStart);
    const QString rest = address.mid(pathStart);
    const qsizetype queryStart = rest.indexOf('?');
    const QString path = queryStart < 0 ? rest : rest.left(queryStart);
    const QByteArray pathKept = "/:@!$&'()*+,;=-._~";
    const QByteArray queryKept = "/?:@!$&'()*+,;=-._~";
    QString out = head + QString::fromLatin1(QUrl::toPercentEncoding(path, pathKept));
    if (queryStart >= 0)
        out += '?' + QString::fromLatin1(QUrl::toPercentEncoding(rest.mid(queryStart + 1), queryKept));
    return out;
}

} // namespace nervalo
