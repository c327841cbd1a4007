/*
 * Maps the program's dialog types and buttons onto QMessageBox with Turkish captions, and sends
 * every box through Messages(), which answers an installed replacement or a function-local
 * RealMessageBoxes. A call from a worker thread reaches the box through OnMainThread, which blocks
 * the worker on a queued call to the application object until the main thread has shown and closed
 * the box. Each added button carries its DialogButton number in a dynamic property, so the clicked
 * button can be turned back into a DialogButton.
 */
#include "MessageBox.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace nervalo {

namespace {

QMessageBox::StandardButton Standard(DialogButton b) {
    switch (b) {
    case DialogButton::Yes:
        return QMessageBox::Yes;
    case DialogButton::No:
        return QMessageBox::No;
    case DialogButton::OK:
        return QMessageBox::Ok;
    case DialogButton::Cancel:
        return QMessageBox::Cancel;
    case DialogButton::Abort:
        return QMessageBox::Abort;
    case DialogButton::Retry:
        return QMessageBox::Retry;
    case DialogButton::Ignore:
        return QMessageBox::Ignore;
    case DialogButton::All:
        return QMessageBox::YesToAll;
    case DialogButton::NoToAll:
        return QMessageBox::NoToAll;
    case DialogButton::YesToAll:
        return QMessageBox::YesToAll;
    case DialogButton::Help:
        return QMessageBox::Help;
    case DialogButton::None:
        break;
    }
    // None, and any value the switch does not list, gives NoButton; show skips a button for which
    // addButton answers no widget.
    return QMessageBox::NoButton;
}

// Runs `f` on the main thread, waiting for it when called from a worker.
template <class F> void OnMainThread(F f) {
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to the caller's own thread would deadlock, so the main thread, or a
    // program with no application object, runs f directly.
    if (!app || QThread::currentThread() == app->thread())
        f();
    else
        QMetaObject::invokeMethod(app, f, Qt::BlockingQueuedConnection);
}

class RealMessageBoxes final : public MessageBoxes {
public:
    DialogButton show(const QString& text, DialogType type, const DialogButtons& buttons,
                      DialogButton preselected) override {
        DialogButton answer = DialogButton::None;
        // Capturing by reference holds up because the caller waits until the lambda has run,
        // whichever thread runs it.
        OnMainThread([&] {
            // Parented to the active window, which may be null, so the box is modal over it.
            QMessageBox box(QApplication::activeWindow());
            box.setText(text);
            box.setWindowTitle(DialogCaption(type));
            box.setIcon(Icon(type));
            QFont font = box.font();
            font.setPixelSize(15);
            box.setFont(font);
            for (DialogButton b : buttons) {
                QAbstractButton* button = box.addButton(Standard(b));
                if (!button)
                    continue;
                button->setText(ButtonCaption(b));
                // The property maps the clicked button back to its DialogButton after exec.
                button->setProperty("nervaloButton", static_cast<int>(b));
                // A preselected button that is not in the list leaves the box's default choice to
                // Qt.
                if (b == preselected)
                    box.setDefaultButton(static_cast<QPushButton*>(button));
            }
            // Custom boxes are shown without a beep.
            if (type != DialogType::Custom)
                QApplication::beep();
            box.exec();
            // No clicked button, as when the box is closed without pressing one, answers Cancel
            // when Cancel was offered, otherwise None.
            if (QAbstractButton* clicked = box.clickedButton())
                answer = static_cast<DialogButton>(clicked->property("nervaloButton").toInt());
            else
                answer = buttons.contains(DialogButton::Cancel) ? DialogButton::Cancel : DialogButton::None;
        });
        return answer;
    }

    void showPlain(const QString& text) override {
        OnMainThread([&] {
            QMessageBox box(QApplication::activeWindow());
            box.setText(text);
            box.setWindowTitle(QApplication::applicationName());
            box.addButton(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
            box.exec();
        });
    }

private:
    static QMessageBox::Icon Icon(DialogType type) {
        switch (type) {
        case DialogType::Warning:
            return QMessageBox::Warning;
        case DialogType::Error:
            return QMessageBox::Critical;
        case DialogType::Information:
            return QMessageBox::Information;
        case DialogType::Confirmation:
            return QMessageBox::Question;
        case DialogType::Custom:
            break;
        }
        return QMessageBox::NoIcon;
    }
};

// A plain global with no locking, read by Messages on whichever thread calls it.
MessageBoxes* g_installed = nullptr;

} // namespace

MessageBoxes& Messages() {
    // Built on the first call to Messages and kept for the rest of the run.
    static RealMessageBoxes real;
    return g_installed ? *g_installed : real;
}

void SetMessages(MessageBoxes* boxes) {
    g_installed = boxes;
}

// helpContext is ignored; only the text, type, buttons and preselection reach the box.
DialogButton MesajGoster(const QString& text, DialogType type, const DialogButtons& buttons,
                         int /*helpContext*/, DialogButton preselected) {
    return Messages().show(text, type, buttons, preselected);
}

QString ButtonCaption(DialogButton button) {
    switch (button) {
    case DialogButton::Yes:
        return QStringLiteral("Evet");
    case DialogButton::No:
        return QStringLiteral("Hayır");
    case DialogButton::OK:
        return QStringLiteral("Tamam");
    case DialogButton::Cancel:
        return QStringLiteral("Vazgeç");
    case DialogButton::Abort:
        return QStringLiteral("İptal");
    case DialogButton::Retry:
        return QStringLiteral("Tekrar");
    case DialogButton::Ignore:
        return QStringLiteral("Atla");
    case DialogButton::NoToAll:
        return QStringLiteral("Tümüne Hayır");
    case DialogButton::YesToAll:
        return QStringLiteral("Tümüne Evet");
    case DialogButton::Help:
        return QStringLiteral("Yardım");
    case DialogButton::All:
    case DialogButton::None:
        break;
    }
    // All and None have no caption and give an empty string.
    return {};
}

QString DialogCaption(DialogType type) {
    switch (type) {
    case DialogType::Warning:
        return QStringLiteral("Uyarı");
    case DialogType::Error:
        return QStringLiteral("Hata");
    case DialogType::Information:
        return QStringLiteral("Bilgi");
    case DialogType::Confirmation:
        return QStringLiteral("Soru");
    case DialogType::Custom:
        break;
    }
    // Custom boxes take the application's name as their title.
    return QApplication::applicationName();
}

} // namespace nervalo
