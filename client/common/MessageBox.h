#pragma once
// The program's message boxes, behind a seam: production shows real modal
// boxes on the main thread; tests install a MessageBoxes that records what was
// asked and answers as scripted, so no test ever blocks on a dialog.
#include <QList>
#include <QString>

namespace nervalo {

enum class DialogType { Warning, Error, Information, Confirmation, Custom };

// Numbered as the preselection argument of MesajGoster names them.
enum class DialogButton {
    Yes = 0,
    No = 1,
    OK = 2,
    Cancel = 3,
    Abort = 4,
    Retry = 5,
    Ignore = 6,
    All = 7,
    NoToAll = 8,
    YesToAll = 9,
    Help = 10,
    None = -1
};
using DialogButtons = QList<DialogButton>;

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A box with the given caption type, buttons and preselected button;
    // answers the button that closed it.
    virtual DialogButton show(const QString& text, DialogType type, const DialogButtons& buttons,
                              DialogButton preselected) = 0;
    // The plain box with only the text and an OK button.
    virtual void showPlain(const QString& text) = 0;
};

// The boxes in force: the installed seam, or the real ones.
MessageBoxes& Messages();
// Installs a replacement (tests); nullptr restores the real boxes. Not
// thread-safe: install before any worker runs.
void SetMessages(MessageBoxes* boxes);

// The Turkish message box: caption by type ("Uyarı", "Hata", "Bilgi",
// "Soru"), Turkish button captions, `preselected` focused so Enter presses it.
// `helpContext` is accepted for the callers' sake and is always 0. Callable
// from any thread: a worker waits while the main thread shows the box.
DialogButton MesajGoster(const QString& text, DialogType type, const DialogButtons& buttons, int helpContext,
                         DialogButton preselected);

// The Turkish caption of a button ("Evet", "Hayır", "Tamam", …), and of a type.
QString ButtonCaption(DialogButton button);
QString DialogCaption(DialogType type);

} // namespace nervalo
