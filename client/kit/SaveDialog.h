#pragma once
// The save-file dialog behind a seam: production shows the real dialog;
// tests install a SaveDialogs that records what was asked and answers a path.
#include <QString>

class QWidget;

namespace nervalo {

class SaveDialogs {
public:
    virtual ~SaveDialogs() = default;
    // `filter` is "Description|pattern" (e.g. "Excel|*.xls*"). Answers the
    // chosen path, or an empty string when the user cancels.
    virtual QString GetSaveFileName(QWidget* parent, const QString& filter) = 0;
};

// The dialogs in force: the installed seam, or the real ones.
SaveDialogs& FileDialogs();
// Installs a replacement (tests); nullptr restores the real dialog.
void SetFileDialogs(SaveDialogs* dialogs);

} // namespace nervalo
