#pragma once
// The visual style "Zircon": Fusion under our own light, calm style sheet,
// with every tab of every tab bar drawn by this style: light tab items and
// captions of the form "N=Title" shown as Title with a red "(N)" counter.
// A tab bar whose "nervaloTabSize" property holds a QSize gets tabs of that size.
#include <QProxyStyle>

class QApplication;

namespace nervalo {

class ZirconStyle final : public QProxyStyle {
    Q_OBJECT
public:
    ZirconStyle();
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};

// Applies the style and its style sheet to `app`. When the style sheet cannot
// be loaded the default error box says so and false is returned: the program
// then runs in the platform's plain style, without tab counters.
bool ApplyZircon(QApplication& app, const QString& styleSheet = QStringLiteral(":/nervalo/zircon.qss"));

} // namespace nervalo
