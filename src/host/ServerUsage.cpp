#include "host/ServerUsage.h"

#include <atomic>

namespace host {

namespace {
std::atomic<long> objects{0};
std::atomic<long> locks{0};
std::atomic<long> factories{0};
} // namespace

void ServerUsage::ObjectMade() {
    ++objects;
}
void ServerUsage::ObjectGone() {
    --objects;
}
void ServerUsage::Lock() {
    ++locks;
}
// A host that unlocks more often than it locked must not make the count negative and the
// library unloadable under a live lock of another client.
void ServerUsage::Unlock() {
    long current = locks.load();
    while (current > 0 && !locks.compare_exchange_weak(current, current - 1)) {
    }
}
void ServerUsage::FactoryReferenced() {
    ++factories;
}
void ServerUsage::FactoryReleased() {
    --factories;
}
bool ServerUsage::InUse() {
    return objects.load() > 0 || locks.load() > 0 || factories.load() > 0;
}
void ServerUsage::Reset() {
    objects = 0;
    locks = 0;
    factories = 0;
}

} // namespace host
