/*
 * PageSite forwards a tab's requests to its page in a QTabWidget; QPointer members make every call
 * check whether the tab widget or the sheet is gone.
 */
#include "TabSite.h"
#include "BusyIndicator.h"
#include <QTabWidget>

namespace nervalo {

PageSite::PageSite(QTabWidget* pages, QWidget* sheet, BusyIndicator* busy, SearchBar search,
                   std::function<int()> frameWidth)
    : pages_(pages), sheet_(sheet), busy_(busy), search_(search), frameWidth_(std::move(frameWidth)) {}

void PageSite::SetCaption(const QString& caption) {
    if (!pages_ || !sheet_)
        return;
    const int i = pages_->indexOf(sheet_);
    if (i >= 0)
        pages_->setTabText(i, caption);
}

void PageSite::Show() {
    if (pages_ && sheet_ && pages_->indexOf(sheet_) >= 0)
        pages_->setCurrentWidget(sheet_);
}

int PageSite::FrameWidth() const {
    if (frameWidth_)
        return frameWidth_();
    // Without a supplied callback, the width of the tab widget's top-level window, or 0 once the
    // tab widget is gone.
    return pages_ ? pages_->window()->width() : 0;
}

} // namespace nervalo
