/*
 * Builds a fixed 30-pixel strip with a prompt label and a hidden clear button. SetCaption switches
 * it between the italic prompt and the bracketed caption, with the button shown only while a
 * caption is set.
 */
#include "kit/GroupByBox.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace nervalo {

GroupByBox::GroupByBox(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("GroupByBox"));
    setFrameShape(QFrame::StyledPanel);
    setFixedHeight(30);
    text_ = new QLabel(kGroupByPrompt, this);
    clear_ = new QToolButton(this);
    clear_->setText(QStringLiteral("×"));
    clear_->setToolTip(QStringLiteral("Gruplamayı kaldır"));
    clear_->setAutoRaise(true);
    clear_->hide();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    row->addWidget(text_);
    row->addWidget(clear_);
    row->addStretch(1);
    // The click only emits Ungroup; the caption stays until the receiver calls SetCaption with an
    // empty string.
    connect(clear_, &QToolButton::clicked, this, &GroupByBox::Ungroup);
}

void GroupByBox::SetCaption(const QString& caption) {
    caption_ = caption;
    text_->setText(caption.isEmpty() ? kGroupByPrompt : QStringLiteral("[ %1 ]").arg(caption));
    QFont f = text_->font();
    f.setItalic(caption.isEmpty());
    text_->setFont(f);
    clear_->setVisible(!caption.isEmpty());
}

} // namespace nervalo
