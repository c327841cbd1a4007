/*
 * Serves an in-memory list of announcements as a flat, three-column table model. data reads the
 * row at the index; the picture column answers two roles, and the text columns answer only the
 * display role. Replace swaps the whole list inside a model reset, so attached views reload
 * everything.
 */
#include "DuyuruModel.h"

namespace nervalo {

DuyuruModel::DuyuruModel(QObject* parent) : QAbstractTableModel(parent) {}

int DuyuruModel::rowCount(const QModelIndex& parent) const {
    // A valid parent gets zero rows and zero columns, which keeps the model flat.
    return parent.isValid() ? 0 : int(rows_.size());
}

int DuyuruModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant DuyuruModel::data(const QModelIndex& index, int role) const {
    // Indexes that are invalid, that belong to another model or that have a parent are rejected
    // before rows_.at is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Duyuru& d = rows_.at(index.row());
    switch (index.column()) {
    case ResimKolonu:
        // A null decoded picture gives no decoration, even when the file bytes exist.
        if (role == Qt::DecorationRole && !d.gorunum.isNull())
            return d.gorunum;
        if (role == ResimRole)
            return d.resim;
        return {};
    case BaslikKolonu:
        return role == Qt::DisplayRole ? QVariant(d.baslik) : QVariant();
    case AramaKolonu:
        return role == Qt::DisplayRole ? QVariant(d.arama) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags DuyuruModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void DuyuruModel::Replace(QList<Duyuru> rows) {
    // The reset begins before the swap so that views drop their indexes before rows_ changes.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

} // namespace nervalo
