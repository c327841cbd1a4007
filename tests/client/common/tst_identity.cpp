// The workstation's identity, folders, URL encoding and the settings file.
#include "SeamFixtures.h"
#include "common/Folders.h"
#include "common/IniFile.h"
#include "common/UrlKodla.h"
#include <QHostAddress>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

// Registering Adapter is what allows QList<Adapter> to serve as a QTest data column in
// localAddress_data.
Q_DECLARE_METATYPE(nervalo::Adapter)

class TestIdentity final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A setup is a list of parts joined by '|': either "mac:" followed by an adapter, or a disk
    // name with optional +flags, then a blank and serial:, vpd: or udev: data, or nothing at all.
    void workstationId_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("expected");
        // setup: a small script of this test's own; see workstationId()
        QTest::newRow("serial with blanks around and inside") << "sda serial:  ab 12 cd  \n"
                                                              << "AB12CD";
        // sdb comes first in the script, yet sda's serial is the one chosen, and it is uppercased:
        // "first" becomes FIRST.
        QTest::newRow("first disk by name wins") << "sdb serial:SECOND|sda serial:first"
                                                 << "FIRST";
        // loop and sr devices are ignored even when they have serials, while a vd disk counts.
        QTest::newRow("loop and optical devices are not disks")
            << "loop0 serial:LOOP|sr0 serial:CD|vda serial:v1"
            << "V1";
        // The text in the serial page follows the four header bytes written in workstationId(),
        // and its leading blanks are trimmed.
        QTest::newRow("SCSI serial page (after its 4-byte header)") << "sda vpd:  WD-XY12"
                                                                    << "WD-XY12";
        // The serial is read from the ID_SERIAL_SHORT entry in the udev data file for the disk's
        // device number, and it is uppercased.
        QTest::newRow("udev serial") << "sda udev:ID_SERIAL_SHORT=s3r14l"
                                     << "S3R14L";
        // The first three adapters (an all-zero address, a loopback and a down adapter) are passed
        // over; the address that is used is uppercased, with its colons turned into dashes.
        QTest::newRow("no serial: adapter address")
            << "sda|mac:00:00:00:00:00:00|mac:lo 11:22:33:44:55:66|mac:down "
               "22:22:22:22:22:22|mac:0a:1b:2c:3d:4e:5f"
            << "0A-1B-2C-3D-4E-5F";
        QTest::newRow("no disk: adapter address") << "mac:de:ad:be:ef:00:01"
                                                  << "DE-AD-BE-EF-00-01";
        // With no disk serial and no usable adapter, the result is the empty string.
        QTest::newRow("nothing readable: empty") << "mac:00:00:00:00:00:00"
                                                 << "";
        // A disk name may carry flags: +removable, +usb (attached through a
        // USB hub), +root (the root file system is on its first partition),
        // +slave=DISK/PART (a volume built on that partition).
        QTest::newRow("NVMe disk and an SD card") << "mmcblk0 serial:0xSDCARD|nvme0n1 serial:NVME1"
                                                  << "NVME1";
        // A disk whose removable file holds 1 is skipped, even though it comes first.
        QTest::newRow("removable disk skipped") << "sda+removable serial:CARD|sdb serial:FIXED"
                                                << "FIXED";
        // A disk reached through a USB path is skipped in favour of the internal one.
        QTest::newRow("USB stick took sda, internal sdb") << "sda+usb serial:STICK|sdb serial:INTERNAL"
                                                          << "INTERNAL";
        // The disk that holds the root file system wins over a disk that sorts earlier.
        QTest::newRow("root file system's disk wins") << "sda serial:DATA|sdb+root serial:SYSTEM"
                                                      << "SYSTEM";
        // Root on a memory card makes that card count even though cards are otherwise passed over,
        // and the stick is still ignored.
        QTest::newRow("root on a memory card the machine boots from")
            << "mmcblk0+root serial:0xBOOT|sda+usb serial:STICK"
            << "0XBOOT";
        // The root volume dm-0 has no serial of its own; its slave partition sdb2 leads to disk
        // sdb, whose serial wins over sda's.
        QTest::newRow("root on a volume over a partition")
            << "dm-0+root+slave=sdb/sdb2|sda serial:DATA|sdb serial:SYSTEM"
            << "SYSTEM";
        // When the root disk has no serial, the result falls back to the first fixed disk, and the
        // USB stick is still skipped.
        QTest::newRow("root disk without serial: first fixed disk")
            << "sda serial:DATA|sdb+root|sdc+usb serial:STICK"
            << "DATA";
        // A USB stick and a memory card are both skipped, so the adapter address is used.
        QTest::newRow("only a stick and a card: adapter address")
            << "sda+usb serial:STICK|mmcblk0 serial:CARD|mac:0a:1b:2c:3d:4e:5f"
            << "0A-1B-2C-3D-4E-5F";
    }
    void workstationId() {
        QFETCH(QString, setup);
        QFETCH(QString, expected);
        FakeMachine m;
        for (const QString& part : setup.split('|')) {
            // A "lo " prefix marks a loopback adapter and "down " marks one that is not up; the
            // hardware address is the last blank-separated word.
            if (part.startsWith(QStringLiteral("mac:"))) {
                QString address = part.mid(4);
                Adapter a;
                a.loopback = address.startsWith(QStringLiteral("lo "));
                a.up = !address.startsWith(QStringLiteral("down "));
                a.hardwareAddress = address.section(' ', -1);
                m.adapters << a;
                continue;
            }
            // The name and its flags are split on '+', and `what` is everything after the first
            // blank.
            const QStringList flags = part.section(' ', 0, 0).split('+');
            const QString name = flags.first();
            const QString what = part.section(' ', 1);
            const QString block = m.sources.sysfsRoot + QStringLiteral("/block/");
            for (const QString& flag : flags.mid(1)) {
                if (flag == QStringLiteral("removable")) {
                    m.disk(name);
                    m.write(block + name + QStringLiteral("/removable"), "1\n");
                } else if (flag == QStringLiteral("usb")) {
                    const QString real =
                        m.dir.filePath(QStringLiteral("sys/devices/pci0/usb1/1-1/block/") + name);
                    QDir().mkpath(real);
                    QFile::link(real, block + name);
                    m.disk(name);
                } else if (flag == QStringLiteral("root")) {
                    const QString device = name.startsWith(QStringLiteral("dm-"))
                                               ? block + name
                                               : block + name + '/' + name + '1';
                    QDir().mkpath(device);
                    m.write(device + QStringLiteral("/dev"), "259:7\n");
                    if (device != block + name)
                        m.write(device + QStringLiteral("/partition"), "1\n");
                } else if (flag.startsWith(QStringLiteral("slave="))) {
                    const QString partition = flag.section('/', 1);
                    QDir().mkpath(block + flag.mid(6));
                    m.write(block + flag.mid(6) + QStringLiteral("/partition"), "2\n");
                    QDir().mkpath(block + name + QStringLiteral("/slaves/") + partition);
                }
            }
            // Every disk part sets the same root number, so only a disk with a +root flag has a
            // folder whose dev file matches it; without such a flag, no disk counts as root.
            m.rootDevice = QStringLiteral("259:7");
            if (what.startsWith(QStringLiteral("serial:")))
                m.disk(name, QStringLiteral("serial"), what.mid(7).toUtf8());
            else if (what.startsWith(QStringLiteral("vpd:")))
                m.disk(name, QStringLiteral("vpd_pg80"),
                       QByteArray("\0\x80\0\x09", 4) + what.mid(4).toLatin1());
            else if (what.startsWith(QStringLiteral("udev:"))) {
                // The disk's dev file holds 8:0, and the udev data file named after that number
                // carries the E: entry under test, after an unrelated S: line.
                m.disk(name);
                m.write(m.sources.sysfsRoot + QStringLiteral("/block/") + name + QStringLiteral("/dev"),
                        "8:0\n");
                m.write(m.sources.udevDataRoot + QStringLiteral("/b8:0"),
                        "S:disk/by-id/x\nE:" + what.mid(5).toUtf8() + "\n");
            } else if (!name.startsWith(QStringLiteral("dm-"))) // a volume has no device of its own
                m.disk(name);
        }
        QCOMPARE(BilgisayarIdAl(), expected);
        // A second call must give the same value.
        QCOMPARE(BilgisayarIdAl(), expected); // the same on every call
    }

    // 15 characters are kept; 16 give the empty string; an unknown (empty) name stays empty.
    void namesOfSixteenOrMoreCharactersAreEmpty_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << "ayse"
                               << "ayse";
        QTest::newRow("15 characters") << "abcdefghijklmno"
                                       << "abcdefghijklmno";
        QTest::newRow("16 characters") << "abcdefghijklmnop"
                                       << "";
        QTest::newRow("unknown") << ""
                                 << "";
    }
    // The same limit is checked for both the user name and the host name.
    void namesOfSixteenOrMoreCharactersAreEmpty() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        FakeMachine m;
        m.userName = name;
        m.hostName = name;
        QCOMPARE(KullaniciAdiAl(), expected);
        QCOMPARE(BilgisayarAdiAl(), expected);
    }

    // The machine's address on its network, never a loopback one.
    void localAddress_data() {
        QTest::addColumn<QList<Adapter>>("adapters");
        QTest::addColumn<QString>("expected");
        // Every adapter shares one hardware address; only its loopback flag, its up state and its
        // IPv4 list vary.
        const auto adapter = [](bool loopback, bool up, QStringList ipv4) {
            return Adapter{QStringLiteral("0a:1b:2c:3d:4e:5f"), loopback, up, std::move(ipv4)};
        };
        // The first address of the first adapter that is up and not loopback is returned; an up
        // adapter with no addresses is passed over.
        QTest::newRow("loopback and down adapters skipped")
            << QList<Adapter>{adapter(true, true, {"127.0.0.1"}), adapter(false, false, {"10.0.0.9"}),
                              adapter(false, true, {}),
                              adapter(false, true, {"192.168.1.20", "192.168.1.21"})}
            << "192.168.1.20";
        // A 127.x address is skipped even on an ordinary adapter, so the next address is used.
        QTest::newRow("a loopback address on an ordinary adapter")
            << QList<Adapter>{adapter(false, true, {"127.0.1.1", "172.16.0.5"})} << "172.16.0.5";
        // When no other address exists, the loopback address is returned.
        QTest::newRow("no address: loopback")
            << QList<Adapter>{adapter(true, true, {"127.0.0.1"})} << "127.0.0.1";
    }
    void localAddress() {
        QFETCH(QList<Adapter>, adapters);
        QFETCH(QString, expected);
        FakeMachine m;
        m.adapters = adapters;
        QCOMPARE(IcIpAl(), expected);
    }

    void settingsFolderFollowsXdgAndIsCreated() {
        QTemporaryDir home;
        const QByteArray old = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        const QString folder = AyarKlasoru();
        // The variable is restored before any comparison, so a failing check cannot leave it
        // changed for later tests.
        qputenv("XDG_CONFIG_HOME", old);
        // The folder is XDG_CONFIG_HOME plus telvaroto, and it must exist once AyarKlasoru
        // returns.
        QCOMPARE(folder, home.path() + QStringLiteral("/telvaroto"));
        QVERIFY(QFileInfo(folder).isDir());
    }

    void urlKodla_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain stays") << "http://b2b.example.com/a/b.aspx?x=1&y=2"
                                     << "http://b2b.example.com/a/b.aspx?x=1&y=2";
        // A blank becomes %20, while the reserved characters ?, & and = are kept as they are.
        QTest::newRow("blank in the query")
            << "http://h:9090/formmailgonder.aspx?carino=0&kullanici= &id=AB"
            << "http://h:9090/formmailgonder.aspx?carino=0&kullanici=%20&id=AB";
        // Non-ASCII letters are percent-encoded as their UTF-8 bytes in both the path and the
        // query.
        QTest::newRow("Turkish letters in path and query") << "http://h/şube/ara?q=çığ"
                                                           << "http://h/%C5%9Fube/ara?q=%C3%A7%C4%B1%C4%9F";
        QTest::newRow("host without path") << "http://h.example.com"
                                           << "http://h.example.com";
    }
    void urlKodla() {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(UrlKodla(address), expected);
    }

    void iniKeepsKeysReadableAndOwnerOnly() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ayar.ini"));
        {
            IniFile ini(path);
            QVERIFY(!ini.Exists());
            // Reading from a file that does not exist yet returns the given default.
            QCOMPARE(ini.ReadBool(QStringLiteral("kullanici"), QStringLiteral("hatırla"), true), true);
            ini.WriteString(QStringLiteral("kullanici"), QStringLiteral("isim"), QStringLiteral("BAYİ"));
            ini.WriteBool(QStringLiteral("kullanici"), QStringLiteral("hatırla"), false);
            ini.WriteString(QStringLiteral("kullanici"), QStringLiteral("isim"), QStringLiteral("ŞÜKRÜ"));
            QVERIFY(ini.Save());
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Rewriting isim keeps it in its first position, ahead of hatırla; the file is UTF-8 with
        // CRLF line ends, and a false bool is stored as 0.
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QStringLiteral("[kullanici]\r\nisim=ŞÜKRÜ\r\nhatırla=0\r\n"));
        // No group or other read or write bit may be set on the saved file.
        QCOMPARE(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        const IniFile again(path);
        // Section lookup ignores case, so KULLANICI finds kullanici.
        QCOMPARE(again.ReadString(QStringLiteral("KULLANICI"), QStringLiteral("isim"), {}),
                 QStringLiteral("ŞÜKRÜ"));
        QCOMPARE(again.ReadBool(QStringLiteral("kullanici"), QStringLiteral("hatırla"), true), false);
        // A missing key returns the caller's default, here "-".
        QCOMPARE(again.ReadString(QStringLiteral("kullanici"), QStringLiteral("sifre"), QStringLiteral("-")),
                 QStringLiteral("-"));
    }

    void iniNarrowsAnExistingFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ayar.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[diger]\nx=1\n");
        f.close();
        // The file is made readable by others before IniFile touches it.
        f.setPermissions(f.permissions() | QFileDevice::ReadOther);
        IniFile ini(path);
        ini.WriteString(QStringLiteral("kullanici"), QStringLiteral("sifre"), QStringLiteral("1234"));
        QVERIFY(ini.Save());
        // Saving removes the read-by-others bit from a file that already existed.
        QVERIFY(!(QFile::permissions(path) & QFileDevice::ReadOther));
        // The earlier section, written with bare \n line ends, survives the save and can still be
        // read.
        QCOMPARE(IniFile(path).ReadString(QStringLiteral("diger"), QStringLiteral("x"), {}),
                 QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestIdentity)
#include "tst_identity.moc"
