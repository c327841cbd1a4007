#pragma once
// The application's default error box and the policy around it: an error
// that nobody caught (a background task's work or completion part, an event
// handler, a remote call a window does not guard) is shown in one box, with
// the error's class and message, caption "Hata" and the button "Tamam", and
// the program goes on. Behind a seam so tests can see the text.
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace nervalo {

// Shows `text` in the default error box (main thread).
void ShowDefaultError(const QString& text);
// The text of a caught error: "class: message" for remote errors, the
// message of other standard errors.
QString ErrorText(std::exception_ptr error);

// Replaces the box (tests); nullptr restores the real one.
void SetDefaultErrorBox(std::function<void(const QString&)> box);

// The application object of the client: an exception leaving any event
// handler (a click, a key, a timer, a queued call, a completion part) ends in
// ShowDefaultError instead of ending the program. Tests that check the policy
// create it in place of QApplication.
class GuardedApplication final : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace nervalo
