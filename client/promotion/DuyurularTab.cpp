/*
 * Loads the announcement list in the background and shows it as a one-column table of pictures.
 * Goster clones the connection and hands TabLoad two functions. The work function runs DuyurularAl
 * into a shared DuyuruYukleme. The completion moves the rows into the model if the tab still
 * exists and the entries arrived. DuyurularAl decodes each entry's hexadecimal picture and fits it
 * with DuyuruGorunumu, and ResimDelegate paints the fitted image centred in fixed 605 by 405
 * cells. A double-click maps the current row's search key to an action through DuyuruyaGit.
 */
#include "DuyurularTab.h"
#include "HexCoz.h"
#include "common/BaglantiAc.h"
#include "common/BusyIndicator.h"
#include "remote/TServerMethods1Client.h"
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace nervalo {

namespace {
// These are the row height and the picture column width. DuyuruGorunumu scales to the same box, so
// a fitted picture never exceeds its cell.
constexpr int kSatirYuksekligi = 405;
constexpr int kResimGenisligi = 605;

// Draws the picture centred in its row, without the focus rectangle.
class ResimDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The cell is filled with the base colour instead of calling the default paint, so neither
        // a selection highlight nor a focus frame is drawn.
        p->fillRect(option.rect, option.palette.base());
        const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
        if (picture.isNull())
            return;
        // deviceIndependentSize divides by the image's device pixel ratio, so placement is done in
        // logical pixels.
        const QSize size = picture.deviceIndependentSize().toSize();
        // Example: a 605x300 picture in a 605x405 cell is drawn 0 px from the left and 52 px from
        // the top.
        const QPoint at(option.rect.left() + (option.rect.width() - size.width()) / 2,
                        option.rect.top() + (option.rect.height() - size.height()) / 2);
        p->drawImage(at, picture);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {kResimGenisligi, kSatirYuksekligi};
    }
};
} // namespace

QImage DuyuruGorunumu(const QByteArray& resim) {
    QImage image = QImage::fromData(resim);
    if (image.isNull())
        return {};
    const QSize box(kResimGenisligi, kSatirYuksekligi);
    // Only a picture larger than the box in either dimension is scaled down. Example: 1210x810
    // becomes 605x405, and a 300x200 picture stays as it is.
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The format the screen draws without converting.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool DuyurularAl(RemoteConnection& clone, DuyuruYukleme& sonuc) {
    if (!BaglantiAc(clone, 0))
        return true;
    {
        TServerMethods1Client proxy(clone);
        const TAcilisEkranlariki* ekranlar = proxy.AcilisEkranlarVer2();
        // geldi is set as soon as the call returns, even with a null answer. An answer with no
        // entries therefore still replaces the view's rows, leaving the view empty.
        sonuc.geldi = true;
        if (ekranlar) {
            for (const auto& e : ekranlar->Ekranlar()) {
                // A null entry is skipped and produces no row.
                if (!e)
                    continue;
                Duyuru d;
                // An entry without a picture keeps empty bytes and a null image, which the
                // delegate paints as an empty cell.
                if (!e->Resim().isEmpty()) {
                    d.resim = HexCoz(e->Resim());
                    d.gorunum = DuyuruGorunumu(d.resim);
                }
                d.arama = e->Arama();
                d.baslik = e->Baslik();
                sonuc.satirlar.append(std::move(d));
            }
        }
    }
    clone.Close();
    return false;
}

DuyurularTab::DuyurularTab(RemoteConnection& bagc, BusyIndicator* gifduyuru, DuyuruHedefleri hedef,
                           QWidget* parent)
    : QWidget(parent), bagc_(bagc), hedef_(std::move(hedef)) {
    setObjectName(QStringLiteral("Duyurular"));
    model_ = new DuyuruModel(this);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("cxGridduyuru"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(11);
    view_->setFont(arial);
    view_->setModel(model_);
    // The delegate serves every column, but only the picture column is visible.
    view_->setItemDelegate(new ResimDelegate(view_));
    view_->horizontalHeader()->hide();
    view_->verticalHeader()->hide();
    // Fixed sections at the default size keep every row at 405 px.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(kSatirYuksekligi);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionsMovable(false);
    view_->setColumnWidth(DuyuruModel::ResimKolonu, kResimGenisligi);
    // The title and the search key stay in the model for DblClick but are not shown.
    view_->setColumnHidden(DuyuruModel::BaslikKolonu, true);
    view_->setColumnHidden(DuyuruModel::AramaKolonu, true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSortingEnabled(false);
    view_->setDragEnabled(false);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Scrolling by pixel moves through a 405 px row in 20 px steps instead of a whole row at a
    // time.
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->verticalScrollBar()->setSingleStep(20);
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    connect(view_, &QTableView::doubleClicked, this, &DuyurularTab::DblClick);

    LoadView v;
    v.busy = gifduyuru;
    v.control = view_;
    // Loading() calls through load_, so load_ must exist from the end of the constructor onwards.
    load_ = std::make_unique<TabLoad>(std::move(v));
}

DuyurularTab::~DuyurularTab() = default;

void DuyurularTab::Goster() {
    // A tab of a window that is not on screen yet (being built, signing in)
    // is shown to nobody: it loads when it is.
    if (Loading() || !isVisible())
        return;
    // Each load gets its own clone, captured by the work function so it lives as long as the work
    // does.
    std::shared_ptr<RemoteConnection> clone = bagc_.Clone();
    auto sonuc = std::make_shared<DuyuruYukleme>();
    // The QPointer lets the completion find out whether the tab was destroyed before the load
    // finished.
    QPointer<DuyurularTab> self(this);
    load_->Start([clone, sonuc] { return DuyurularAl(*clone, *sonuc); },
                 [self, sonuc](bool) {
                     // The rows are moved out of the shared result into the model, not copied.
                     if (self && sonuc->geldi)
                         self->model_->Replace(std::move(sonuc->satirlar));
                 });
}

void DuyurularTab::DblClick() {
    // This uses the view's current index, not the index carried by the doubleClicked signal.
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid())
        return;
    DuyuruyaGit(model_->at(current.row()).arama, hedef_);
}

} // namespace nervalo
