#include "Identity.h"
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSysInfo>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace nervalo {

namespace {

QList<Adapter> SystemAdapters() {
    QList<Adapter> out;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        out << Adapter{i.hardwareAddress(), flags.testFlag(QNetworkInterface::IsLoopBack),
                       flags.testFlag(QNetworkInterface::IsUp)};
    }
    return out;
}

QString SystemUserName() {
    const QString env = qEnvironmentVariable("USER");
    if (!env.isEmpty())
        return env;
    if (const passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return {};
}

IdentitySources& Current() {
    static IdentitySources sources = SystemIdentitySources();
    return sources;
}

QByteArray ReadSmall(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(4096);
}

bool IsDiskName(const QString& name) {
    static const QRegularExpression notDisk(QStringLiteral("^(loop|ram|zram|sr|fd|dm-|md|nbd)"));
    return !notDisk.match(name).hasMatch();
}

// SCSI unit serial number page: 4 header bytes, then the serial.
QString SerialFromVpdPage(const QByteArray& page) {
    if (page.size() <= 4)
        return {};
    return QString::fromLatin1(page.mid(4)).remove(QChar(0)).trimmed();
}

QString SerialFromUdev(const QString& udevRoot, const QString& devNumbers) {
    const QList<QByteArray> lines = ReadSmall(udevRoot + QStringLiteral("/b") + devNumbers).split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("E:ID_SERIAL_SHORT="))
            return QString::fromUtf8(line.mid(18)).trimmed();
    }
    return {};
}

} // namespace

IdentitySources SystemIdentitySources() {
    IdentitySources s;
    s.adapters = SystemAdapters;
    s.hostName = [] { return QSysInfo::machineHostName(); };
    s.userName = SystemUserName;
    return s;
}

void SetIdentitySources(const IdentitySources& sources) {
    Current() = sources;
}

void ResetIdentitySources() {
    Current() = SystemIdentitySources();
}

QString DiskSeriNoAl() {
    const IdentitySources& s = Current();
    const QString block = s.sysfsRoot + QStringLiteral("/block");
    QStringList disks = QDir(block).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    disks.removeIf([&](const QString& d) {
        return !IsDiskName(d) || !QFileInfo::exists(block + '/' + d + QStringLiteral("/device"));
    });
    if (disks.isEmpty())
        throw std::runtime_error("no physical disk");
    const QString disk = block + '/' + disks.first();
    QString serial = QString::fromUtf8(ReadSmall(disk + QStringLiteral("/device/serial"))).trimmed();
    if (serial.isEmpty())
        serial = SerialFromVpdPage(ReadSmall(disk + QStringLiteral("/device/vpd_pg80")));
    if (serial.isEmpty())
        serial = SerialFromUdev(s.udevDataRoot,
                                QString::fromLatin1(ReadSmall(disk + QStringLiteral("/dev"))).trimmed());
    if (serial.isEmpty())
        throw std::runtime_error("the first disk reports no serial number");
    return serial.toUpper();
}

QString MacAdresiAl() {
    const IdentitySources& s = Current();
    const QList<Adapter> adapters = s.adapters ? s.adapters() : QList<Adapter>{};
    for (const Adapter& a : adapters) {
        if (a.loopback || !a.up)
            continue;
        const QByteArray bytes =
            QByteArray::fromHex(a.hardwareAddress.toLatin1().replace(':', "").replace('-', ""));
        if (bytes.size() != 6 || bytes.count('\0') == 6)
            continue;
        return QString::fromLatin1(bytes.toHex('-').toUpper());
    }
    throw std::runtime_error("no network adapter with a hardware address");
}

QString BilgisayarIdAl() {
    QString id;
    try {
        id = DiskSeriNoAl().trimmed();
    } catch (const std::exception&) {
        id.clear();
    }
    if (id.trimmed().isEmpty()) {
        try {
            id = MacAdresiAl().trimmed();
        } catch (const std::exception&) {
            id.clear();
        }
    }
    id.remove(QRegularExpression(QStringLiteral("\\s")));
    return id;
}

namespace {
QString ShortName(const QString& name) {
    return name.size() < 16 ? name : QString();
}
} // namespace

QString BilgisayarAdiAl() {
    const IdentitySources& s = Current();
    return ShortName(s.hostName ? s.hostName() : QString());
}

QString KullaniciAdiAl() {
    const IdentitySources& s = Current();
    return ShortName(s.userName ? s.userName() : QString());
}

QString IcIpAl() {
    const IdentitySources& s = Current();
    const QString host = s.hostName ? s.hostName() : QString();
    if (!host.isEmpty()) {
        for (const QHostAddress& a : QHostInfo::fromName(host).addresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol)
                return a.toString();
        }
    }
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    }
    return QStringLiteral("127.0.0.1");
}

} // namespace nervalo
