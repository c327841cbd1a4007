#pragma once
// The connection check made before remote calls: up to 11 attempts to open
// the connection, 500 ms apart, each failure shown in a plain box; with
// report 1 a complete failure ends with the connection-failed box. Never throws.
#include "remote/RemoteConnection.h"
#include <functional>

namespace nervalo {

inline const QString kBaglantiKurulamiyor = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

bool BaglantiAc(RemoteConnection& connection, int report);

// The pause between attempts, behind a seam so tests need not wait 5.5 s.
// nullptr restores the real sleep. Install before any worker runs.
void SetRetryDelay(std::function<void(int ms)> delay);

} // namespace nervalo
