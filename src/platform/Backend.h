#pragma once
// Private to the platform room: what each backend (posix/, win32/) gives the shared files of the
// same stem, and what the shared files give both backends. Nothing outside src/platform includes
// it.
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/FormatSettings.h"
#include "platform/Registry.h"
#include "platform/SerialPort.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

namespace platform::backend {

// Clock.cpp: the system's clock.
uint32_t TickCount();
void Sleep(uint32_t milliseconds);
LocalTime Now();
// The local calendar time of t.
std::tm LocalCalendarTime(std::time_t t);

// FileSystem.cpp
FolderResult AppDataFolder(std::string& folder, uintptr_t window);
// Written once for both: raises EInOutError "I/O error <code>: <path>".
[[noreturn]] void RaiseInOutError(const std::string& path, uint32_t code);

// BinaryFile.cpp. Written once for both: the system's text for the code without its line break
// and final stop, as an open error gives it.
std::string OpenErrorReason(uint32_t code);

// FormatSettings.cpp
FormatSettings SystemFormats();

// MessageBox.cpp
int ShowMessageBox(uintptr_t owner, const std::string& text, const std::string& caption, uint32_t flags);

// Registry.cpp. Keys arrive without a final separator.
bool CreateClassesKey(const std::string& key, const std::string& defaultValue);
bool ReadClassesKeyValue(const std::string& key, const std::string* name, std::string& value);
bool ClassesKeyExists(const std::string& key);
KeyDeletion DeleteClassesKey(const std::string& key);

// SerialPort.cpp
std::unique_ptr<SerialPort> OpenSerialPort(const std::string& name);

} // namespace platform::backend
