#pragma once
// Simulated dealers for the load benchmark: each on its own kept-alive
// connection (libcurl multi), with a think time between calls, cycling
// through a search, adding a cart line, reading the cart, selecting a line
// and, every few rounds, sending the order. Writes carry an Idempotency-Key
// and are sent again with the same key after a transport failure or a busy
// answer, so every write ends acknowledged exactly once.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace bench {

struct LoadSettings {
    QString url; // "http://127.0.0.1:PORT" or "https://…"
    int dealers = 50;
    int seconds = 30;
    int thinkMs = 1000;
    int accounts = 36;     // dealers share accounts 1…accounts
    int orderEvery = 5;    // rounds between orders
    bool insecure = false; // accept a self-signed certificate
    QString runId;         // order descriptions are "load-<runId>-<dealer>-<round>"
};

struct MethodFigures {
    std::vector<double> ms; // answered calls
};

struct LoadResult {
    double seconds = 0;
    QMap<QString, MethodFigures> methods;
    QMap<QString, int> errors;       // by class: "transport: …", "HTTP 503", "EValidation", …
    std::vector<double> dealerShare; // answered / tried, per dealer
    std::int64_t quantityAdded = 0;  // acknowledged SepetEkle2 quantities
    QStringList acknowledgedOrders;  // the tags of orders answered 200
    QStringList attemptedOrders;     // every tag sent
    int lockedAnswers = 0;           // answers saying "database is locked"
};

// Runs the load until `settings.seconds` have passed (calls in flight then
// finish). `onTick` runs about every 100 ms with the seconds elapsed.
LoadResult RunDealers(const LoadSettings& settings, const std::function<void(double)>& onTick = {});

} // namespace bench
