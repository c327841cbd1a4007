#pragma once
// The per-user runtime folder Qt expects in XDG_RUNTIME_DIR. A session
// started without a login manager (ssh, a container, a service) has none;
// Qt then warns on every start. Both programs call this before their
// application object exists.

namespace nervalo {

// When XDG_RUNTIME_DIR is unset or empty, creates a private folder for this
// user (mode 0700, owned by the user: /tmp/nervalo-runtime-<uid>, or a fresh
// /tmp/nervalo-runtime-<uid>-XXXXXX when that name is taken by anyone else
// or is not a private folder) and sets XDG_RUNTIME_DIR to it. Returns false,
// leaving the environment alone, when no such folder can be made.
bool EnsurePrivateRuntimeDir();

} // namespace nervalo
