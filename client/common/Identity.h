#pragma once
// Who and where this workstation is: the identifier the server knows the
// user's account by, the computer and user names, the local address.
//
// The identity sources (sysfs and udev roots, the network adapters, the host
// and user names) sit behind a seam so tests can describe any machine.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace nervalo {

// One network adapter as the identifier sees it.
struct Adapter {
    QString hardwareAddress; // "AA:BB:CC:DD:EE:FF" as the system reports it, or empty
    bool loopback = false;
    bool up = true;
    QStringList ipv4; // its IPv4 addresses, dotted
};

struct IdentitySources {
    QString sysfsRoot = QStringLiteral("/sys");              // holds block/<disk>/…
    QString udevDataRoot = QStringLiteral("/run/udev/data"); // holds b<major>:<minor>
    std::function<QList<Adapter>()> adapters;                // in enumeration order
    // "major:minor" of the device the root file system is mounted from
    // (a partition, a whole disk or a device-mapper volume); empty when unknown.
    std::function<QString()> rootDevice;
    std::function<QString()> hostName;
    std::function<QString()> userName;
};

// The real sources.
IdentitySources SystemIdentitySources();
// Installs replacement sources (tests); nullptr-like default restores the real ones.
void SetIdentitySources(const IdentitySources& sources);
void ResetIdentitySources();

// The workstation identifier: the first physical disk's serial, else the
// first non-zero adapter address; every blank removed. Never throws; empty
// when neither can be read. The same on every start of the same machine.
QString BilgisayarIdAl();

// Serial number of the system disk, upper-cased: the disk that holds the root
// file system (through its partition, or the device-mapper or RAID volume
// built on it) when it reports a serial; else the first fixed disk by kernel
// name. Removable media, memory cards (mmcblk), USB disks and virtual devices
// (loop, ram, optical, device-mapper) are never taken that way, so plugging
// in a stick or a card does not change the machine's identity. Read from
// device/serial, device/vpd_pg80, then udev's ID_SERIAL_SHORT. Throws
// std::runtime_error when there is no such disk or it has no serial.
QString DiskSeriNoAl();

// The first adapter (loopback and down adapters skipped) whose address is not
// all zeros, as six upper-case hex pairs joined by "-". Throws
// std::runtime_error when there is none.
QString MacAdresiAl();

// The computer name and the logged-on user; empty when 16 or more characters
// long or unknown.
QString BilgisayarAdiAl();
QString KullaniciAdiAl();

// The first IPv4 address of an adapter that is up and not loopback (host-name
// resolution would answer 127.0.1.1 on many systems); else "127.0.0.1".
QString IcIpAl();

} // namespace nervalo
