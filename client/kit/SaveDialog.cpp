/*
 * Supplies the save-file dialog through a replaceable SaveDialogs object. FileDialogs answers the
 * one installed with SetFileDialogs or, when none is, a built-in one that opens the platform
 * dialog in the documents folder.
 */
#include "kit/SaveDialog.h"
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace nervalo {

namespace {

class RealSaveDialogs final : public SaveDialogs {
public:
    QString GetSaveFileName(QWidget* parent, const QString& filter) override {
        // "Excel|*.xls*" in the dialog's own notation: "Excel (*.xls*)".
        const qsizetype bar = filter.indexOf(QLatin1Char('|'));
        const QString qtFilter =
            bar < 0 ? filter : QStringLiteral("%1 (%2)").arg(filter.left(bar), filter.mid(bar + 1));
        // The documents folder, not the program's working directory.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
        return QFileDialog::getSaveFileName(parent, QString(), folder, qtFilter);
    }
};

SaveDialogs* installed = nullptr;

} // namespace

SaveDialogs& FileDialogs() {
    static RealSaveDialogs real;
    // Installed objects are not owned; passing nullptr to SetFileDialogs restores the built-in
    // one.
    return installed ? *installed : real;
}

void SetFileDialogs(SaveDialogs* dialogs) {
    installed = dialogs;
}

} // namespace nervalo
