// Program entry. The main window and sign-in come later; for now the client
// only shows that it starts.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nervalo B2B"));
    QLabel label(QStringLiteral("Nervalo B2B başlıyor…"));
    label.setMinimumSize(360, 120);
    label.setAlignment(Qt::AlignCenter);
    label.show();
    return QApplication::exec();
}
