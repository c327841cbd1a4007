// The program's language settings on a Turkish desktop: Qt's own dialogs,
// buttons and menus speak Turkish, Qt's number display follows the desktop,
// and the C library keeps formatting numbers the way files need them.
#include "common/Locale.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <clocale>
#include <cstdio>
#include <cstdlib>

using namespace nervalo;

class TestLocale final : public QObject {
    Q_OBJECT
public:
    QString loaded;

private slots:
    void initTestCase() {
        QVERIFY2(QByteArray(std::setlocale(LC_CTYPE, nullptr)).startsWith("tr_TR"),
                 "tr_TR.UTF-8 is not installed: run scripts/deps.sh");
        QVERIFY2(!loaded.isEmpty(), "Qt's Turkish translations are not installed: run scripts/deps.sh");
    }

    void numbers() {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", 1884.99);
        QCOMPARE(QByteArray(text), QByteArray("1884.99"));
        QCOMPARE(std::strtod("46368.475", nullptr), 46368.475);
        QCOMPARE(QLocale().toString(1884.99, 'f', 2), QStringLiteral("1.884,99"));
    }

    void standardTexts() {
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Save | QDialogButtonBox::Close);
        QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("Tamam"));
        QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Kaydet"));
        QCOMPARE(buttons.button(QDialogButtonBox::Close)->text(), QStringLiteral("Kapat"));
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << a->text().section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(texts.contains(QStringLiteral("&Kopyala")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("Tümünü Seç")), qPrintable(texts.join(u'|')));
    }
};

int main(int argc, char* argv[]) {
    qputenv("LC_ALL", "tr_TR.UTF-8");
    qputenv("LANG", "tr_TR.UTF-8");
    // The C library takes the locale from the environment when the
    // application starts; Qt may have read its own before main().
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QApplication app(argc, argv);
    TestLocale test;
    test.loaded = ApplyLocale(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_locale.moc"
