/*
 * Reads the machine's identity from replaceable sources: Current starts with the system sources,
 * and SetIdentitySources or ResetIdentitySources swap them. The disk serial is found by walking
 * sysfs under sysfsRoot from the root file system's device number to its disk, falling back to the
 * first fixed disk. The serial itself is read from sysfs or udev data. BilgisayarIdAl falls back
 * from the disk serial to an adapter address, and the names and local address come straight from
 * the sources.
 */
#include "Identity.h"
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSysInfo>
#include <algorithm>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace nervalo {

namespace {

QList<Adapter> SystemAdapters() {
    QList<Adapter> out;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        Adapter a{i.hardwareAddress(),
                  flags.testFlag(QNetworkInterface::IsLoopBack),
                  flags.testFlag(QNetworkInterface::IsUp),
                  {}};
        // Only IPv4 entries are kept, so an adapter with only IPv6 addresses has an empty list.
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                a.ipv4 << e.ip().toString();
        out << a;
    }
    return out;
}

QString SystemUserName() {
    // USER wins when it is set, and the password entry of the effective user is the fallback; the
    // result is empty when neither is known.
    const QString env = qEnvironmentVariable("USER");
    if (!env.isEmpty())
        return env;
    if (const passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return {};
}

IdentitySources& Current() {
    // Created on first use with the system sources and later replaced in place by
    // SetIdentitySources.
    static IdentitySources sources = SystemIdentitySources();
    return sources;
}

QByteArray ReadSmall(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Reads at most 4096 bytes; an unreadable file and an empty one both give an empty array, so
    // callers treat both as absent.
    return f.read(4096);
}

QString SystemRootDevice() {
    struct stat st {};
    if (::stat("/", &st) != 0)
        return {};
    // The device number of the root file system, written the way sysfs dev files hold it: major 8,
    // minor 2 gives "8:2".
    return QStringLiteral("%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
}

bool IsDiskName(const QString& name) {
    // A prefix match only: "loop0", "dm-1" and "md127" are refused, while "sda" and "nvme0n1"
    // pass.
    static const QRegularExpression notDisk(QStringLiteral("^(loop|ram|zram|sr|fd|dm-|md|nbd)"));
    return !notDisk.match(name).hasMatch();
}

QString DevOf(const QString& folder) {
    return QString::fromLatin1(ReadSmall(folder + QStringLiteral("/dev"))).trimmed();
}

// A disk that stays with the machine: not removable, not a memory card, not
// attached over USB (the sysfs path of a USB disk runs through its hub).
bool IsFixedDisk(const QString& block, const QString& name) {
    if (!IsDiskName(name) || name.startsWith(QStringLiteral("mmcblk")) ||
        !QFileInfo::exists(block + '/' + name + QStringLiteral("/device")))
        return false;
    if (ReadSmall(block + '/' + name + QStringLiteral("/removable")).trimmed() == "1")
        return false;
    // canonicalFilePath follows the sysfs link to the device's place in the bus tree, where a USB
    // hub or a virtual device shows up in the path.
    const QString path = QFileInfo(block + '/' + name).canonicalFilePath();
    return !path.contains(QStringLiteral("/usb")) && !path.contains(QStringLiteral("/virtual/"));
}

// The disk (a name under block/) that `name` is, or is a partition of, or
// that the volume `name` is built on (its first slave); empty when none.
QString DiskOf(const QString& block, const QString& name, const QStringList& disks, int depth = 0) {
    if (depth > 4 || name.isEmpty())
        return {};
    // A whole disk matches by its name; a partition is found by the partition file in its disk's
    // folder, for example "sda2" under block/sda.
    QString disk = disks.contains(name) ? name : QString();
    for (int i = 0; disk.isEmpty() && i < disks.size(); ++i)
        if (QFileInfo::exists(block + '/' + disks[i] + '/' + name + QStringLiteral("/partition")))
            disk = disks[i];
    if (disk.isEmpty())
        return {};
    const QStringList slaves = QDir(block + '/' + disk + QStringLiteral("/slaves"))
                                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    // A volume with slaves and no device folder is followed down its first slave by name: "dm-0"
    // built over "sda2" resolves to "sda". depth caps the chain at five levels.
    if (!slaves.isEmpty() && !QFileInfo::exists(block + '/' + disk + QStringLiteral("/device")))
        return DiskOf(block, slaves.first(), disks, depth + 1);
    return disk;
}

// The block device (disk or partition) numbered `dev`; empty when none.
QString DeviceNamed(const QString& block, const QStringList& disks, const QString& dev) {
    for (const QString& d : disks) {
        if (DevOf(block + '/' + d) == dev)
            return d;
        for (const QString& p : QDir(block + '/' + d).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFileInfo::exists(block + '/' + d + '/' + p + QStringLiteral("/partition")) &&
                DevOf(block + '/' + d + '/' + p) == dev)
                return p;
    }
    return {};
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
        // The prefix is 18 characters long, so mid(18) is the value itself.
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
    s.rootDevice = SystemRootDevice;
    return s;
}

void SetIdentitySources(const IdentitySources& sources) {
    Current() = sources;
}

void ResetIdentitySources() {
    Current() = SystemIdentitySources();
}

namespace {
QString SerialOf(const QString& udevRoot, const QString& disk) {
    // Tries the sysfs serial first, then the VPD page, then udev's record keyed by the disk's own
    // dev number; upper-casing makes the three sources agree in case.
    QString serial = QString::fromUtf8(ReadSmall(disk + QStringLiteral("/device/serial"))).trimmed();
    if (serial.isEmpty())
        serial = SerialFromVpdPage(ReadSmall(disk + QStringLiteral("/device/vpd_pg80")));
    if (serial.isEmpty())
        serial = SerialFromUdev(udevRoot, DevOf(disk));
    return serial.toUpper();
}
} // namespace

QString DiskSeriNoAl() {
    const IdentitySources& s = Current();
    const QString block = s.sysfsRoot + QStringLiteral("/block");
    // Symbolic links on a real system (into /sys/devices), folders in tests.
    const QStringList all =
        QDir(block).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    // The root device number is turned into a block name, then into the disk beneath it; when that
    // disk gives no serial, the search falls back to the first fixed disk.
    const QString root =
        DiskOf(block, DeviceNamed(block, all, s.rootDevice ? s.rootDevice() : QString()), all);
    if (!root.isEmpty() && IsDiskName(root) &&
        QFileInfo::exists(block + '/' + root + QStringLiteral("/device"))) {
        const QString serial = SerialOf(s.udevDataRoot, block + '/' + root);
        if (!serial.isEmpty())
            return serial;
    }
    // entryList sorted the names, so "nvme0n1" is tried before "sda".
    const auto fixed =
        std::find_if(all.begin(), all.end(), [&](const QString& d) { return IsFixedDisk(block, d); });
    if (fixed == all.end())
        throw std::runtime_error("no fixed disk");
    const QString serial = SerialOf(s.udevDataRoot, block + '/' + *fixed);
    if (serial.isEmpty())
        throw std::runtime_error("the system disk reports no serial number");
    return serial;
}

QString MacAdresiAl() {
    const IdentitySources& s = Current();
    const QList<Adapter> adapters = s.adapters ? s.adapters() : QList<Adapter>{};
    for (const Adapter& a : adapters) {
        if (a.loopback || !a.up)
            continue;
        // Colons and hyphens are stripped before hex decoding: "aa:bb:cc:dd:ee:ff" becomes six
        // bytes and comes back as "AA-BB-CC-DD-EE-FF". An address that does not decode to six
        // bytes is skipped.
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
    // A blank disk serial counts as a failure too, so the adapter address is tried next.
    if (id.trimmed().isEmpty()) {
        try {
            id = MacAdresiAl().trimmed();
        } catch (const std::exception&) {
            id.clear();
        }
    }
    // \s removes every whitespace character, inner ones too: "AB 12\tC" becomes "AB12C".
    id.remove(QRegularExpression(QStringLiteral("\\s")));
    return id;
}

namespace {
QString ShortName(const QString& name) {
    // Fifteen characters are kept; sixteen or more give an empty name.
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
    const QList<Adapter> adapters = s.adapters ? s.adapters() : QList<Adapter>{};
    for (const Adapter& a : adapters) {
        if (a.loopback || !a.up)
            continue;
        // A loopback address on an adapter that is not itself loopback is passed over as well.
        for (const QString& address : a.ipv4)
            if (!QHostAddress(address).isLoopback())
                return address;
    }
    // When no adapter qualifies, the loopback address is returned rather than an empty text.
    return QStringLiteral("127.0.0.1");
}

} // namespace nervalo
