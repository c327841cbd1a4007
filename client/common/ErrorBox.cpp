/*
 * Shows error text in a modal critical box over the active window, or hands it to an installed
 * replacement, and turns a captured exception into text.
 */
#include "ErrorBox.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace nervalo {

namespace {
std::function<void(const QString&)> g_box;
}

void ShowDefaultError(const QString& text) {
    if (g_box) {
        g_box(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // In the program's language whether or not Qt's translations are installed.
    box.addButton(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    box.exec();
}

QString ErrorText(std::exception_ptr error) {
    // Rethrowing is the one way to look inside an exception_ptr: standard errors give their what()
    // as UTF-8, anything else gives a fixed text.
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
