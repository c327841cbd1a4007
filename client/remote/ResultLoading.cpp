/*
 * Moves call results into client datasets and memory; the dataset loaders turn controls off while
 * they fill.
 */
#include "ResultLoading.h"

namespace nervalo {

void LoadPacket(ClientDataSet& dataSet, Table packet) {
    dataSet.DisableControls();
    dataSet.SetData(std::move(packet));
    dataSet.EnableControls();
}

void CopyReader(TableReader& reader, ClientDataSet& dataSet) {
    dataSet.DisableControls();
    dataSet.SetStructure(reader.table());
    // The reader starts before the first row, so this loop sees every row; an empty table leaves
    // only the columns.
    while (reader.Next())
        dataSet.AppendRow(reader.table(), reader.Row());
    dataSet.First();
    dataSet.EnableControls();
}

std::optional<QByteArray> ReadStream(QIODevice* stream, qint64 announcedSize) {
    if (!stream || announcedSize <= 0)
        return std::nullopt;
    QByteArray bytes;
    // Rewinding first means bytes that were read earlier still count.
    stream->seek(0);
    char block[1024];
    for (;;) {
        const qint64 n = stream->read(block, sizeof block);
        if (n > 0)
            bytes.append(block, n);
        // A short read ends the loop. A stream of exactly 2048 bytes takes a third read, which
        // returns 0.
        if (n < static_cast<qint64>(sizeof block))
            break;
    }
    // With an announced size of 5000 and 4096 bytes read, the result is nullopt.
    if (bytes.size() != announcedSize)
        return std::nullopt;
    return bytes;
}

} // namespace nervalo
