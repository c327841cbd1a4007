#pragma once
// The application's default error box: what an error that nobody caught
// ends in (a background task's work part, a remote call a window does not
// guard). Behind a seam so tests can see the text.
#include <QString>
#include <exception>
#include <functional>

namespace nervalo {

// Shows `text` in the default error box on the main thread.
void ShowDefaultError(const QString& text);
// The text of a caught error: "class: message" for remote errors.
QString ErrorText(std::exception_ptr error);

// Replaces the box (tests); nullptr restores the real one.
void SetDefaultErrorBox(std::function<void(const QString&)> box);

} // namespace nervalo
