// The name texts the object uses (win32: the library's string table; posix: the compiled table)
// against the resource script, so the two stores cannot drift apart.
#include "addin/NameTexts.h"

#include "platform/Text.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

// id -> text of the script's STRINGTABLE lines «  1000 "IsEnabled,Включен"».
std::map<uint32_t, std::string> ScriptTexts() {
    std::map<uint32_t, std::string> texts;
    const char* source = std::getenv("ZOR_SOURCE_DIR");
    if (!source)
        return texts;
    std::ifstream file(std::string(source) + "/src/addin/win32/NameTexts.rc");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        uint32_t id = 0;
        std::string rest;
        if (!(in >> id) || !std::getline(in, rest))
            continue;
        const std::size_t open = rest.find('"'), close = rest.rfind('"');
        if (open != std::string::npos && close > open)
            texts[id] = rest.substr(open + 1, close - open - 1);
    }
    return texts;
}

TEST(NameTexts, EveryPropertyAndMethodHasTheScriptsText) {
    const auto texts = ScriptTexts();
    ASSERT_EQ(texts.size(), std::size_t(addin::PropertyCount + addin::MethodCount)) << "ZOR_SOURCE_DIR";
    for (int32_t n = 0; n < addin::PropertyCount; ++n)
        EXPECT_EQ(platform::Cp1251ToUtf8(platform::Utf16ToCp1251(addin::PropertyNameText(n))),
                  texts.at(addin::PropertyNameBase + uint32_t(n)));
    for (int32_t n = 0; n < addin::MethodCount; ++n)
        EXPECT_EQ(platform::Cp1251ToUtf8(platform::Utf16ToCp1251(addin::MethodNameText(n))),
                  texts.at(addin::MethodNameBase + uint32_t(n)));
    EXPECT_EQ(addin::PropertyNameText(11), u"");
    EXPECT_EQ(addin::MethodNameText(-1), u"");
    EXPECT_EQ(addin::MethodNameText(16), u"");
}

} // namespace
