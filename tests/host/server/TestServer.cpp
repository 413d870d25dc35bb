// The test server zortestaddin.dll: the test classes, the row without ProgID made by a raw COM
// creator (an automation array object of three texts).
#include "HarnessValue.h"
#include "addin/win32/ComServer.h"
#include "host/win32/HostArrayDispatch.h"
#include "testaddin/TestClasses.h"

namespace {

host::HResult MakeRawObject(const host::Guid& iid, void** object) {
    auto array = std::make_shared<zorhost::HarnessArray>(std::vector<host::Variant>{
        host::Variant::Text(u"a"), host::Variant::Text(u"b"), host::Variant::Text(u"c")});
    return zor1c::AnswerNewObject(new zor1c::HostArrayDispatch(array), zor1c::ToIid(iid), object);
}

host::ClassTable ServedTable() {
    host::ClassTable table = hosttest::TestClasses();
    for (auto& row : table)
        if (row.ClassId == hosttest::NoProgIdClassId)
            row.Creator = MakeRawObject;
    return table;
}

} // namespace

const host::ClassTable& comserver::ServedClasses() {
    static const host::ClassTable table = ServedTable();
    return table;
}
