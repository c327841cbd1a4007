#pragma once
// Binds a dataset to grids. A grid attached to a data source observes its
// dataset; detaching the grid (the loading protocol does, before a worker
// reloads the dataset) leaves the grid empty and the dataset unobserved, and
// attaching again re-reads the dataset once.
#include <vector>

namespace nervalo {

class ClientDataSet;
class DataGridModel;

class DataSource final {
public:
    explicit DataSource(ClientDataSet* dataSet = nullptr) : dataSet_(dataSet) {}
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;
    ~DataSource();

    ClientDataSet* DataSet() const { return dataSet_; }
    // Grids attached to this source switch to the new dataset.
    void SetDataSet(ClientDataSet* dataSet);

    // Used by DataGridModel.
    void attach(DataGridModel* model);
    void detach(DataGridModel* model);

private:
    ClientDataSet* dataSet_;
    std::vector<DataGridModel*> models_;
};

} // namespace nervalo
