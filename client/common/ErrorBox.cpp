#include "ErrorBox.h"
#include <QApplication>
#include <QMessageBox>

namespace nervalo {

namespace {
std::function<void(const QString&)> g_box;
}

void ShowDefaultError(const QString& text) {
    if (g_box) {
        g_box(text);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}

QString ErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Bilinmeyen hata");
    }
}

void SetDefaultErrorBox(std::function<void(const QString&)> box) {
    g_box = std::move(box);
}

} // namespace nervalo
