/*
 * Opens a remote connection with retries: each attempt starts from a closed connection, a failed
 * one shows its error in a plain box and pauses before the next.
 */
#include "BaglantiAc.h"
#include "MessageBox.h"
#include "remote/RemoteError.h"
#include <QThread>

namespace nervalo {

namespace {
constexpr int kAttempts = 11;
constexpr int kPauseMs = 500;
std::function<void(int)> g_delay;
} // namespace

void SetRetryDelay(std::function<void(int ms)> delay) {
    g_delay = std::move(delay);
}

bool BaglantiAc(RemoteConnection& connection, int report) {
    // Closing first makes the first Open a fresh one even when the connection was already open.
    connection.Close();
    for (int failed = 0; failed < kAttempts;) {
        try {
            connection.Open();
            return true;
        } catch (const RemoteError& e) {
            Messages().showPlain(e.message());
        } catch (const std::exception& e) {
            Messages().showPlain(QString::fromLocal8Bit(e.what()));
        }
        connection.Close();
        // An installed delay replaces the sleep, so tests never block the thread.
        if (g_delay)
            g_delay(kPauseMs);
        else
            QThread::msleep(kPauseMs);
        ++failed;
    }
    if (report == 1)
        MesajGoster(kBaglantiKurulamiyor, DialogType::Error, {DialogButton::OK}, 0, DialogButton::OK);
    return false;
}

} // namespace nervalo
