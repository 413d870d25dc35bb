#pragma once
// What keeps a COM server's library loaded: live objects, LockServer locks and references to its
// class factories. The system releases a factory right after creating an object, so the objects
// must be counted on their own.
namespace host {

class ServerUsage {
public:
    static void ObjectMade();
    static void ObjectGone();
    static void Lock();
    static void Unlock();
    static void FactoryReferenced();
    static void FactoryReleased();
    // True while anything above is held: DllCanUnloadNow answers S_FALSE.
    static bool InUse();
    // Tests: every count back to zero.
    static void Reset();
};

} // namespace host
