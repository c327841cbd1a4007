#pragma once
// How tests drive windows as a person does: typing one key event per
// character (QTest::keyClicks gives up on letters outside Latin-1 such as
// "ş"), pressing a modal window's button and waiting for it to close, and
// signing in on the login window.
#include <QAbstractButton>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace nervalo::testing {

inline void Type(QWidget* w, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Presses `button` of modal window `d` and waits (20 s at most) until the
// window is done; its result.
inline int PressAndWait(QDialog& d, QAbstractButton* button) {
    QEventLoop loop;
    QObject::connect(&d, &QDialog::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    QTest::mouseClick(button, Qt::LeftButton);
    if (d.isVisible())
        loop.exec();
    return d.result();
}

// On the login window: empties the boxes (they may hold what an earlier
// sign-in remembered), types the name and the password, presses "Giriş!"
// and waits for the window to close; its result.
inline int SignInAs(QDialog& giris, const QString& user, const QString& password = QStringLiteral("1234")) {
    giris.show();
    auto* adi = giris.findChild<QLineEdit*>(QStringLiteral("adi"));
    auto* sifre = giris.findChild<QLineEdit*>(QStringLiteral("sifre"));
    adi->clear();
    sifre->clear();
    Type(adi, user);
    Type(sifre, password);
    return PressAndWait(giris, giris.findChild<QPushButton*>(QStringLiteral("Button1")));
}

} // namespace nervalo::testing
