#pragma once
// The property page of the main object: the component switched on or off and, while it is off, the
// serial port and the folder of the receipt tables, with a connection test. It works on the
// process-wide settings, data folder and version text only, never on a main object.
#include "addin/PropPageView.h"
#include "host/HResult.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace addin {

class TZork1cPropPage {
public:
    // Create: the port list "COM1".."COM99" with "COM1" selected, the version label and the caption.
    explicit TZork1cPropPage(IPropPageView& View);

    // Fills the controls from the settings (defaults, controls disabled, when there are none yet).
    host::HResult UpdatePropertyPage();
    // Writes the controls to the settings; E_FAIL when a write is refused. Without settings it
    // changes nothing and answers S_OK.
    host::HResult UpdateObject();

    void FolderButtonClick();
    void ConnectButtonClick();

    // A change of a control, as the user makes it: marks the page changed and tells OnModified.
    void Modified();
    bool IsDirty() const { return dirty_; }
    std::function<void()> OnModified;

    static std::vector<std::string> PortNames();

private:
    void ApplyEnabledRule();
    void TestConnection();

    IPropPageView& view_;
    bool dirty_ = false;
    bool notStarted_ = false; // the label says that no main object has started
};

} // namespace addin
