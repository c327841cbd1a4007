#pragma once
// The rows of the announcement view: not bound to a dataset, filled by the
// program. Column 0 is the picture (Qt::DecorationRole: the picture ready to
// draw; ResimRole: the picture file's bytes), column 1 the title, column 2 the
// search key (Qt::DisplayRole). Read-only.
#include <QAbstractTableModel>
#include <QByteArray>
#include <QImage>
#include <QList>

namespace nervalo {

struct Duyuru {
    QByteArray resim; // the picture file; empty when the entry has none
    QImage gorunum;   // the decoded picture, fitted into the row (null without one)
    QString arama;
    QString baslik;
};

class DuyuruModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ResimKolonu = 0, BaslikKolonu = 1, AramaKolonu = 2 };
    static constexpr int ResimRole = Qt::UserRole + 1;

    explicit DuyuruModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Deletes every row, then appends `rows` in order.
    void Replace(QList<Duyuru> rows);
    const Duyuru& at(int row) const { return rows_.at(row); }

private:
    QList<Duyuru> rows_;
};

} // namespace nervalo
