// The real message box: Turkish captions, the preselected button focused.
#include "common/MessageBox.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace nervalo;

class TestMessageBox final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a dialog type, a button set and a preselected button, all as ints, plus the
    // expected window caption and button texts; the texts are compared after sorting both lists,
    // so their order here does not matter.
    void captionsAndPreselection_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<int>("preselected");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("captions");
        // Turns DialogButton values into plain ints so a button set fits the QList<int> column;
        // captionsAndPreselection turns them back one by one.
        const auto b = [](std::initializer_list<DialogButton> l) {
            QList<int> out;
            for (DialogButton x : l)
                out << int(x);
            return out;
        };
        QTest::newRow("question, Hayır preselected")
            << int(DialogType::Confirmation) << b({DialogButton::Yes, DialogButton::No}) << 1 << "Soru"
            << QStringList{"Evet", "Hayır"};
        QTest::newRow("question, Evet preselected")
            << int(DialogType::Confirmation) << b({DialogButton::Yes, DialogButton::No}) << 0 << "Soru"
            << QStringList{"Evet", "Hayır"};
        QTest::newRow("warning") << int(DialogType::Warning) << b({DialogButton::OK}) << 2 << "Uyarı"
                                 << QStringList{"Tamam"};
        QTest::newRow("error") << int(DialogType::Error) << b({DialogButton::OK, DialogButton::Cancel}) << 3
                               << "Hata" << QStringList{"Tamam", "Vazgeç"};
        QTest::newRow("information") << int(DialogType::Information)
                                     << b({DialogButton::Abort, DialogButton::Retry, DialogButton::Ignore})
                                     << 5 << "Bilgi" << QStringList{"İptal", "Tekrar", "Atla"};
        // The preselected value is not in the button set, so only the caption, the button texts
        // and the font size are checked for this row; the focus and answer checks below are
        // skipped.
        QTest::newRow("preselection not in the set")
            << int(DialogType::Warning) << b({DialogButton::OK}) << 0 << "Uyarı" << QStringList{"Tamam"};
    }
    void captionsAndPreselection() {
        QFETCH(int, type);
        QFETCH(QList<int>, buttons);
        QFETCH(int, preselected);
        QFETCH(QString, caption);
        QFETCH(QStringList, captions);
        DialogButtons set;
        for (int x : buttons)
            set << DialogButton(x);
        QString seenCaption;
        QStringList seenButtons;
        QString focused;
        int fontPixels = 0;
        // The zero-delay timer fires once MesajGoster's modal loop is running, so the active modal
        // widget is the box; the by-reference captures stay valid because MesajGoster does not
        // return until the box closes. A failing QVERIFY here only leaves the lambda, and the
        // comparisons after the call then fail.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenCaption = box->windowTitle();
            for (QAbstractButton* button : box->buttons())
                seenButtons << button->text();
            if (auto* f = qobject_cast<QAbstractButton*>(box->focusWidget()))
                focused = f->text();
            fontPixels = box->font().pixelSize();
            // Enter presses the focused button.
            QTest::keyClick(box, Qt::Key_Return);
        });
        const DialogButton answer =
            MesajGoster(QStringLiteral("Metin"), DialogType(type), set, 0, DialogButton(preselected));
        QCOMPARE(seenCaption, caption);
        seenButtons.sort();
        captions.sort();
        QCOMPARE(seenButtons, captions);
        // The box's font is expected to be set in pixels, at 15, whatever the button set.
        QCOMPARE(fontPixels, 15);
        // Focus and answer only mean something when the preselected button exists; the test
        // presses Enter, so the answer equals the focused button.
        if (set.contains(DialogButton(preselected))) {
            QCOMPARE(focused, ButtonCaption(DialogButton(preselected)));
            QCOMPARE(answer, DialogButton(preselected));
        }
    }
};

// QTEST_MAIN builds a full QApplication, which the real QMessageBox and the activeModalWidget
// lookup in the timer need.
QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
