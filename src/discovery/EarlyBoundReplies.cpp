/*
 * Keeps one map of bind index to reply per address: hold fills it, take hands over one address's
 * share and clear starts afresh.
 */
#include "EarlyBoundReplies.h"

namespace zeph::discovery {

bool EarlyBoundReplies::hold(const QString& ip, int bindIndex, Reply reply) {
    auto at = m_held.find(ip);
    if (at == m_held.end()) {
        // Only a new address can be refused here; one already held skips this test.
        if (m_held.size() >= kMaxAddresses) {
            ++m_dropped;
            return false;
        }
        at = m_held.insert(ip, {});
    }
    at.value()[bindIndex] = std::move(reply);
    return true;
}

EarlyBoundReplies::ByBindIndex EarlyBoundReplies::take(const QString& ip) {
    if (m_held.isEmpty()) return {};
    return m_held.take(ip);
}

void EarlyBoundReplies::clear() {
    m_held.clear();
    m_dropped = 0;
}

}  // namespace zeph::discovery
