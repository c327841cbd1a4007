#include "kit/SaveDialog.h"
#include <QFileDialog>

namespace nervalo {

namespace {

class RealSaveDialogs final : public SaveDialogs {
public:
    QString GetSaveFileName(QWidget* parent, const QString& filter) override {
        // "Excel|*.xls*" in the dialog's own notation: "Excel (*.xls*)".
        const qsizetype bar = filter.indexOf(QLatin1Char('|'));
        const QString qtFilter =
            bar < 0 ? filter : QStringLiteral("%1 (%2)").arg(filter.left(bar), filter.mid(bar + 1));
        return QFileDialog::getSaveFileName(parent, QString(), QString(), qtFilter);
    }
};

SaveDialogs* installed = nullptr;

} // namespace

SaveDialogs& FileDialogs() {
    static RealSaveDialogs real;
    return installed ? *installed : real;
}

void SetFileDialogs(SaveDialogs* dialogs) {
    installed = dialogs;
}

} // namespace nervalo
