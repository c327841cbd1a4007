#pragma once
// Puts a deployment (the server address the client talks to) in force for
// its lifetime and restores the one before when it goes, also when a check
// fails half-way, so no test leaves its address behind for the next one.
// For tests that link the client.
#include "common/Deployment.h"

namespace nervalo::testing {

class ScopedDeployment final {
public:
    explicit ScopedDeployment(const Deployment& deployment) : before_(TheDeployment()) {
        SetDeployment(deployment);
    }
    ScopedDeployment(const QString& host, int port) : ScopedDeployment(Deployment{host, port}) {}
    ~ScopedDeployment() { SetDeployment(before_); }
    ScopedDeployment(const ScopedDeployment&) = delete;
    ScopedDeployment& operator=(const ScopedDeployment&) = delete;

private:
    Deployment before_;
};

} // namespace nervalo::testing
