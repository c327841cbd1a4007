#include "ErrorBox.h"
#include "MessageBox.h"

namespace nervalo {

namespace {
std::function<void(const QString&)> g_box;
}

void ShowDefaultError(const QString& text) {
    if (g_box) {
        g_box(text);
        return;
    }
    MesajGoster(text, DialogType::Error, {DialogButton::OK}, 0, DialogButton::OK);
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

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowDefaultError(ErrorText(std::current_exception()));
        return false;
    }
}

} // namespace nervalo
