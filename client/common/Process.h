#pragma once
// Ending the process "at once with exit code 0": no clean-up, nothing saved,
// nothing sent. Behind a seam so tests record the request instead of exiting;
// callers must therefore return right after calling it.
#include <functional>

namespace nervalo {

void EndProcess();

// Replaces the ending (tests); nullptr restores the real one.
void SetEndProcess(std::function<void()> end);

} // namespace nervalo
