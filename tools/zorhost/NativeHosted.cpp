// Natively the object comes straight from its class table row, and the harness's connection is a
// host-neutral one with the same three host interfaces.
#include "Hosted.h"

#include <algorithm>

#ifndef _WIN32
#include "addin/ServerClasses.h"
#endif

namespace zorhost {

namespace {

class KeptInterface : public host::HostInterface {};

class MainFrame : public host::ExtWndsSupport {
public:
    explicit MainFrame(uintptr_t window) : window_(window) {}
    host::HResult GetAppMainFrame(uintptr_t& window) override {
        window = window_;
        return host::HR_S_OK;
    }

private:
    uintptr_t window_;
};

class NativeConnection : public host::HostConnection {
public:
    explicit NativeConnection(uintptr_t window) : window_(window) {}
    host::HResult QueryInterface(const host::Guid& iid, std::shared_ptr<host::HostInterface>& out) override {
        asked.push_back(iid);
        if (iid == host::ExtWndsSupportId)
            out = std::make_shared<MainFrame>(window_);
        else if (iid == host::ErrorLogId || iid == host::AsyncEventId)
            out = std::make_shared<KeptInterface>();
        else
            out.reset();
        return out ? host::HR_S_OK : host::HR_E_NOINTERFACE;
    }
    std::vector<host::Guid> asked;

private:
    uintptr_t window_;
};

constexpr host::Guid UnknownId{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr host::Guid SupportErrorInfoId{
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

class NativeHosted : public Hosted {
public:
    NativeHosted(const host::ClassEntry& row, std::unique_ptr<host::AddInObject> object, uintptr_t window)
        : row_(row), object_(std::move(object)), connection_(window) {}

    host::AddInObject& Object() override { return *object_; }
    host::HResult Init() override { return object_->Init(&connection_); }
    std::vector<host::Guid> AskedInterfaces() const override { return connection_.asked; }
    host::HResult Query(const host::Guid& iid) override {
        return iid == UnknownId || iid == SupportErrorInfoId || host::HasInterface(row_, iid)
                   ? host::HR_S_OK
                   : host::HR_E_NOINTERFACE;
    }
    // What the COM adapter answers.
    host::HResult TypeInfoCount(uint32_t&) override {
        return host::HasInterface(row_, host::DispatchId) ? host::HR_E_NOTIMPL : host::HR_E_NOINTERFACE;
    }
    host::HResult GetPages(std::vector<host::Guid>& pages) override {
        if (!host::HasInterface(row_, host::SpecifyPropertyPagesId))
            return host::HR_E_NOINTERFACE;
        auto* specify = dynamic_cast<host::ISpecifyPropertyPages*>(object_.get());
        return specify ? specify->GetPages(pages) : host::HR_E_NOTIMPL;
    }
    void Release() override { object_.reset(); }
    std::optional<host::HResult> CanUnloadNow() override { return std::nullopt; }

private:
    const host::ClassEntry& row_;
    std::unique_ptr<host::AddInObject> object_;
    NativeConnection connection_;
};

} // namespace

std::unique_ptr<Hosted> HostClass(const host::ClassEntry& row, uintptr_t window, host::HResult& failure) {
    if (!row.Factory) {
        failure = host::HR_CLASS_E_CLASSNOTAVAILABLE;
        return nullptr;
    }
    auto object = row.Factory();
    if (!object) {
        failure = host::HR_E_OUTOFMEMORY;
        return nullptr;
    }
    failure = host::HR_S_OK;
    return std::make_unique<NativeHosted>(row, std::move(object), window);
}

#ifndef _WIN32
std::unique_ptr<Hosted> CreateHosted(const std::string& progId, uintptr_t window, host::HResult& failure) {
    const host::ClassEntry* row = host::FindClassByProgId(addin::ServerClasses(), progId);
    if (!row) {
        // What CLSIDFromProgID answers for a ProgID that is not registered.
        failure = int32_t(0x800401F3);
        return nullptr;
    }
    return HostClass(*row, window, failure);
}
#endif

} // namespace zorhost
