#pragma once
// The start-up that every add-in object's Init runs around its own steps: the host's interfaces
// and main window, the data folder in the user's application-data folder, the trace folder with
// the first trace line naming the component's version, and on any failure the box that says why.
#include "host/HResult.h"
#include "host/HostConnection.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace host {

// The texts in which the objects' start-ups differ (CP1251).
struct StartUpTexts {
    // The caption of the box that reports a failed start-up.
    std::string BoxCaption;
    // The reason when the connection gives no IExtWndsSupport.
    std::string NoWindowSupport;
    // The reason for a failure of the folder query that the system has no words for: its code
    // ("0x80070005") stands between the two.
    std::string FolderFailureHead;
    std::string FolderFailureTail;
};

// The host's interfaces that an object keeps from its connection.
struct HostInterfaces {
    std::shared_ptr<HostInterface> ErrorLog;
    std::shared_ptr<HostInterface> AsyncEvent;
    std::shared_ptr<ExtWndsSupport> WindowSupport;
    // Never asked for: no object reads the host's profile, so it stays empty.
    std::shared_ptr<HostInterface> PropertyProfile;
};

class ObjectStartUp {
public:
    explicit ObjectStartUp(StartUpTexts texts) : texts_(std::move(texts)) {}

    // Connects to the host (Connect) and runs the object's steps: S_OK, or S_FALSE after the box
    // that gives the reason they raised.
    template <class Steps>
    HResult Run(HostConnection* connection, HostInterfaces& kept, Steps steps) noexcept {
        try {
            Connect(connection, kept);
            steps();
            return HR_S_OK;
        } catch (const std::exception& e) {
            ShowFailure(e.what());
        } catch (...) {
            ShowFailure("Unknown error");
        }
        return HR_S_FALSE;
    }

    // Asks the connection (when there is one) for IErrorLog, IAsyncEvent and IExtWndsSupport in
    // that order, each kept as it comes back (none where not given), then the host's main window.
    // Raises when there is no IExtWndsSupport.
    void Connect(HostConnection* connection, HostInterfaces& kept);
    // tracelog::DataFolder in the application-data folder of the main window's user; raises with the
    // system's words where the folder query fails.
    void SetupDataFolder() const;
    // tracelog::TraceFolder, the component's version from its library file (the one registered
    // for the object's class) and the first trace line with it; raises when the line cannot be
    // written.
    void StartTrace(const std::string& libraryFile) const;

    // The host's main window, 0 until Connect found it.
    uintptr_t Window() const { return window_; }

private:
    void ShowFailure(const char* reason) const noexcept;

    StartUpTexts texts_;
    uintptr_t window_ = 0;
};

} // namespace host
