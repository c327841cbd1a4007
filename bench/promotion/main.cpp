// Promotion benchmark: the CPU the scrolling ticker and lower banner cost
// (from /proc/self/stat over 10 s), one scroll step's paint, and the longest
// main-thread stall while 30 announcements of about 300 KB are decoded and
// shown.
#include "kit/Marquee.h"
#include "promotion/AltPanel.h"
#include "promotion/Bannerlar.h"
#include "promotion/DuyurularTab.h"
#include "promotion/HexCoz.h"
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFuture>
#include <QFutureWatcher>
#include <QRandomGenerator>
#include <QTableView>
#include <QTimer>
#include <QtConcurrent>
#include <cstdio>
#include <unistd.h>

using namespace nervalo;

namespace {
// Returns this process's user plus system CPU time in seconds, or 0 when the stat file cannot be
// opened. The line is cut after the last ')', so spaces or parentheses inside the command name
// cannot shift the fields that follow.
double CpuSeconds() {
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray s = f.readAll();
    // Fields after the command name in parentheses; utime and stime are 14 and 15.
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    // After the cut, index 0 is field 3, so field n sits at index n−3: 14 becomes 11 and 15
    // becomes 12. Both are clock ticks, so they are divided by the system's ticks per second.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Runs the event loop for `ms` without spinning.
void Wait(int ms) {
    QEventLoop loop;
    // The timer is parented to the loop, and events keep being processed during the wait, so
    // marquee timers and paints still run, unlike with a sleep.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Encodes a w×h RGB32 gradient as BMP bytes in memory. Red repeats every 256 columns and green
// every 64 rows, so the picture is not uniform.
QByteArray Bitmap(int w, int h) {
    QImage i(w, h, QImage::Format_RGB32);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            i.setPixel(x, y, qRgb(x % 256, y * 4 % 256, 128));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "BMP");
    return bytes;
}

// A PNG of about 300 KB (noise does not compress).
QString Announcement(int seed) {
    // Fills 400×250 pixels with random values from a generator seeded by `seed`, so each
    // announcement differs but is reproducible. It returns the PNG as hex text, which is twice the
    // PNG's byte count; the worker below decodes it with HexCoz.
    QImage i(400, 250, QImage::Format_RGB32);
    QRandomGenerator r(seed);
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            i.setPixel(x, y, r.generate());
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "PNG");
    return QString::fromLatin1(bytes.toHex());
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1366, 140);
    // The panel is parented to the window, which owns and deletes it.
    auto* panel = new AltPanel(&window);
    panel->setGeometry(0, 0, 1366, 100);
    window.show();
    panel->KayanYaziGoster(
        QStringLiteral("<B>Nervalo Oto Yedek Parça</B> <FONT COLOR=\"#C00000\">Fren balatalarında "
                       "%15'e varan indirim!</FONT> Siparişleriniz <U>16:00</U>'ya kadar aynı gün "
                       "kargoda."));
    panel->AltBannerUygula(BannerVerisi{false, Bitmap(1800, 60)});
    // The height is set again after the ticker and banner are applied, taking the panel's
    // maximumHeight at that point instead of the fixed 100.
    panel->setGeometry(0, 0, 1366, panel->maximumHeight());
    // Lets startup layout and the first paints finish before the CPU window opens.
    Wait(500);

    const double cpu0 = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    Wait(10000);
    // Divides by the measured wall time instead of assuming 10 s. For example, 0.2 s of CPU over
    // 10.0 s gives 2 %.
    const double cpu = (CpuSeconds() - cpu0) / (wall.elapsed() / 1000.0) * 100.0;
    std::printf("platform %s: CPU while ticker and lower banner scroll: %.2f %% of one core (limit 3 %%)\n",
                qPrintable(QGuiApplication::platformName()), cpu);

    // One step: move both marquees and paint what changed, synchronously.
    panel->kayanyazi()->SetActive(false);
    // Both marquees are deactivated so their own timers cannot step them during the loop.
    // repaint() paints immediately instead of scheduling an update, so each iteration holds one
    // full step.
    panel->RealTimeMarquee1()->SetActive(false);
    // The result is total nanoseconds / 1e6 / 2000, which is milliseconds per step.
    constexpr int kSteps = 2000;
    QElapsedTimer paint;
    paint.start();
    for (int i = 0; i < kSteps; ++i) {
        panel->kayanyazi()->StepOnce();
        panel->kayanyazi()->repaint();
        panel->RealTimeMarquee1()->StepOnce();
        panel->RealTimeMarquee1()->repaint();
    }
    std::printf("one step's paint (ticker + lower banner): %.3f ms (limit 0.5 ms)\n",
                paint.nsecsElapsed() / 1e6 / kSteps);

    // 30 announcements: decoding on a worker, rows and paint on the main thread.
    QStringList texts;
    for (int i = 0; i < 30; ++i)
        texts << Announcement(i);
    // The division by 2 undoes the hex encoding, and the division by 1024 converts bytes to KB.
    std::printf("announcement picture size: %lld KB\n", static_cast<long long>(texts[0].size() / 2 / 1024));
    RemoteConnection unused;
    DuyurularTab tab(unused, nullptr, {});
    tab.resize(700, 600);
    tab.show();
    qint64 longest = 0;
    QElapsedTimer gap;
    gap.start();
    QTimer tick;
    tick.setInterval(1);
    // The 1 ms timer records on each timeout the gap since the previous one. Any time the main
    // thread is busy shows up as a gap well above 1 ms.
    QObject::connect(&tick, &QTimer::timeout, [&] { longest = qMax(longest, gap.restart()); });
    tick.start();
    // `texts` is captured by value. Hex decoding and DuyuruGorunumu run on the worker, so the main
    // thread only replaces the model and paints.
    QFuture<QList<Duyuru>> rows = QtConcurrent::run([texts] {
        QList<Duyuru> out;
        for (const QString& t : texts) {
            Duyuru d;
            d.resim = HexCoz(t);
            d.gorunum = DuyuruGorunumu(d.resim);
            out << d;
        }
        return out;
    });
    QFutureWatcher<QList<Duyuru>> watcher;
    QEventLoop decoded;
    QObject::connect(&watcher, &QFutureWatcher<QList<Duyuru>>::finished, &decoded, &QEventLoop::quit);
    watcher.setFuture(rows);
    // exec is skipped when the result is already there.
    if (!rows.isFinished())
        decoded.exec();
    // The model replacement and a synchronous repaint happen on the main thread, so their cost
    // falls inside the stall measure.
    tab.model()->Replace(rows.result());
    tab.view()->repaint();
    Wait(200);
    // Adds the gap since the last tick, in case the final stretch ended without a timeout.
    longest = qMax(longest, gap.elapsed());
    std::printf("longest main-thread stall, 30 announcements decoded and shown: %lld ms (limit 50 ms)\n",
                static_cast<long long>(longest));
    return 0;
}
