#pragma once
// The shell's "open": web addresses in the user's browser, programs started
// detached. Behind a seam so tests record what would have been opened.
#include <QString>
#include <QStringList>

namespace nervalo {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a web address or document with the desktop's handler.
    virtual bool open(const QString& target) = 0;
    // Starts a program detached from this process.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
};

// The shell in force: the installed seam, or the desktop's.
Shell& TheShell();
// Installs a replacement (tests); nullptr restores the real one.
void SetShell(Shell* shell);

} // namespace nervalo
