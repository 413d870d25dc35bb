#include "Hosted.h"

namespace zorhost {

namespace {

struct Known {
    host::Guid Id;
    const char* Name;
};

constexpr host::Guid UnknownId{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr host::Guid SupportErrorInfoId{
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

constexpr Known KnownInterfaces[] = {
    {UnknownId, "IUnknown"},
    {host::DispatchId, "IDispatch"},
    {SupportErrorInfoId, "ISupportErrorInfo"},
    {host::InitDoneId, "IInitDone"},
    {host::LanguageExtenderId, "ILanguageExtender"},
    {host::AddInMarkerId, "IAddInMarker"},
    {host::SpecifyPropertyPagesId, "ISpecifyPropertyPages"},
    {host::ErrorLogId, "IErrorLog"},
    {host::AsyncEventId, "IAsyncEvent"},
    {host::ExtWndsSupportId, "IExtWndsSupport"},
    {host::PropertyProfileId, "IPropertyProfile"},
    {host::StatusLineId, "IStatusLine"},
};

} // namespace

std::string InterfaceName(const host::Guid& iid) {
    for (const auto& k : KnownInterfaces)
        if (k.Id == iid)
            return k.Name;
    return host::GuidToString(iid);
}

std::optional<host::Guid> InterfaceId(const std::string& name) {
    for (const auto& k : KnownInterfaces)
        if (name == k.Name)
            return k.Id;
    return host::GuidFromString(name);
}

} // namespace zorhost
