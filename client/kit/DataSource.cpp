/*
 * Keeps a duplicate-free list of grid models and tells each one when the dataset is replaced or
 * the source is destroyed.
 */
#include "kit/DataSource.h"
#include "kit/DataGridModel.h"
#include <algorithm>

namespace nervalo {

DataSource::~DataSource() {
    // Grids outliving their source end up detached.
    const std::vector<DataGridModel*> models = models_;
    for (DataGridModel* model : models)
        model->SetDataSource(nullptr);
}

void DataSource::SetDataSet(ClientDataSet* dataSet) {
    if (dataSet == dataSet_)
        return;
    dataSet_ = dataSet;
    // The loop walks a copy, so it stays valid if a model's callback attaches or detaches itself.
    const std::vector<DataGridModel*> models = models_;
    for (DataGridModel* model : models)
        model->sourceChanged();
}

void DataSource::attach(DataGridModel* model) {
    if (std::find(models_.begin(), models_.end(), model) == models_.end())
        models_.push_back(model);
}

void DataSource::detach(DataGridModel* model) {
    models_.erase(std::remove(models_.begin(), models_.end(), model), models_.end());
}

} // namespace nervalo
