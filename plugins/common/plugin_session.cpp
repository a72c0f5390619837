// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin_session.h"

#include <map>
#include <memory>

namespace plugin {

namespace {

std::map<tagTAZU*, std::unique_ptr<Session>>& Sessions() {
    static std::map<tagTAZU*, std::unique_ptr<Session>> sessions;
    return sessions;
}

// Overwriting comes before clear(), because clear() only sets the length to zero and leaves the
// old characters in the buffer.
void Wipe(std::string& secret) {
    // Through a volatile pointer, so the compiler keeps the stores.
    volatile char* bytes = secret.data();
    for (size_t i = 0; i < secret.size(); ++i) bytes[i] = 0;
    secret.clear();
}

}  // namespace

Session& SessionOf(tagTAZU* lpTazu) {
    std::unique_ptr<Session>& session = Sessions()[lpTazu];
    if (!session) session = std::make_unique<Session>();
    return *session;
}

void EndSession(tagTAZU* lpTazu) {
    // A plain find, since SessionOf would create a session just to end it.
    auto it = Sessions().find(lpTazu);
    if (it == Sessions().end()) return;
    Session& session = *it->second;
    Wipe(session.password);
    // Assigned in place rather than erased from the map, so references handed out by SessionOf
    // stay valid.
    session = Session{};
}

}  // namespace plugin
