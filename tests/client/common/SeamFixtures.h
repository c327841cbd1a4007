#pragma once
// Test doubles for the program's seams: the shell, process termination, the
// default error box, modal dialogs and the workstation's identity. Each
// installs itself on construction and restores the real thing when it goes.
#include "common/Dialogs.h"
#include "common/ErrorBox.h"
#include "common/Identity.h"
#include "common/Process.h"
#include "common/Shell.h"
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>

namespace nervalo::testing {

class RecordingShell final : public Shell {
public:
    RecordingShell() { SetShell(this); }
    ~RecordingShell() override { SetShell(nullptr); }
    bool open(const QString& target) override {
        opened << target;
        return true;
    }
    bool start(const QString& program, const QStringList& arguments) override {
        started << program;
        startArguments << arguments;
        return true;
    }
    QStringList opened;
    QStringList started;
    QList<QStringList> startArguments;
};

struct ExitRecorder {
    ExitRecorder() {
        SetEndProcess([this] { ++count; });
    }
    ~ExitRecorder() { SetEndProcess(nullptr); }
    std::atomic<int> count{0};
};

struct ErrorRecorder {
    ErrorRecorder() {
        SetDefaultErrorBox([this](const QString& t) { errors << t; });
    }
    ~ErrorRecorder() { SetDefaultErrorBox(nullptr); }
    QStringList errors;
};

// Answers every modal dialog with `runner` (default: Rejected) and records
// each dialog's object name and caption.
struct DialogScript {
    DialogScript() {
        SetDialogRunner([this](QDialog& d) {
            names << d.objectName();
            titles << d.windowTitle();
            return runner ? runner(d) : int(QDialog::Rejected);
        });
    }
    ~DialogScript() { SetDialogRunner(nullptr); }
    std::function<int(QDialog&)> runner;
    QStringList names;
    QStringList titles;
};

// A machine described in a temporary folder: disks under <root>/block, udev
// data, adapters, host and user names.
class FakeMachine {
public:
    FakeMachine() {
        sources.sysfsRoot = dir.filePath(QStringLiteral("sys"));
        sources.udevDataRoot = dir.filePath(QStringLiteral("udev"));
        sources.adapters = [this] { return adapters; };
        sources.hostName = [this] { return hostName; };
        sources.userName = [this] { return userName; };
        sources.rootDevice = [this] { return rootDevice; };
        QDir().mkpath(sources.sysfsRoot + QStringLiteral("/block"));
        QDir().mkpath(sources.udevDataRoot);
        install();
    }
    ~FakeMachine() { ResetIdentitySources(); }
    void install() { SetIdentitySources(sources); }

    // A disk with a device folder; `file` ("serial", "vpd_pg80") holds `content`.
    void disk(const QString& name, const QString& file = {}, const QByteArray& content = {}) {
        const QString device =
            sources.sysfsRoot + QStringLiteral("/block/") + name + QStringLiteral("/device");
        QDir().mkpath(device);
        if (!file.isEmpty())
            write(device + '/' + file, content);
    }
    void write(const QString& path, const QByteArray& content) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
    }
    // The simplest machine: one disk whose serial is `id`.
    static void WithSerial(FakeMachine& m, const QString& id) {
        m.disk(QStringLiteral("sda"), QStringLiteral("serial"), id.toUtf8());
    }

    QTemporaryDir dir;
    IdentitySources sources;
    QList<Adapter> adapters;
    QString hostName = QStringLiteral("tezgah");
    QString userName = QStringLiteral("ayse");
    QString rootDevice; // "major:minor"; empty: unknown
};

} // namespace nervalo::testing
