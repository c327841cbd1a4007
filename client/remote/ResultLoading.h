#pragma once
// Moving call results into client datasets and memory.
#include "TableReader.h"
#include "kit/ClientDataSet.h"
#include <QByteArray>
#include <QIODevice>
#include <optional>

namespace nervalo {

// Assigns a data packet as the dataset's whole data, controls disabled around it.
void LoadPacket(ClientDataSet& dataSet, Table packet);

// Copies a reader into the dataset: its columns, then each row appended.
// The dataset ends on its first row.
void CopyReader(TableReader& reader, ClientDataSet& dataSet);

// Reads a stream result in 1024-byte blocks. The bytes are used only when
// their count equals the announced size: nullopt for size 0, a null stream or
// any mismatch (the caller then shows nothing, and says nothing).
std::optional<QByteArray> ReadStream(QIODevice* stream, qint64 announcedSize);

} // namespace nervalo
