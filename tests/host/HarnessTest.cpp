// The host harness's calls and JSON lines over the test object, natively (the same runner drives
// the object through COM on win32, proven by the end-to-end run).
#include "Hosted.h"
#include "ScriptRunner.h"
#include "testaddin/TestClasses.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using nlohmann::ordered_json;

class Harness : public ::testing::Test {
protected:
    void SetUp() override {
        host::HResult failure = -1;
        hosted_ = zorhost::HostClass(classes_[0], 0x1234, failure);
        ASSERT_EQ(failure, host::HR_S_OK);
        ASSERT_NE(hosted_, nullptr);
        runner_ = std::make_unique<zorhost::ScriptRunner>(*hosted_, out_);
    }
    // Runs one call and answers its line.
    ordered_json Line(const std::string& call) {
        out_.str("");
        runner_->Run(call);
        return ordered_json::parse(out_.str());
    }

    host::ClassTable classes_ = hosttest::TestClasses();
    std::unique_ptr<zorhost::Hosted> hosted_;
    std::ostringstream out_;
    std::unique_ptr<zorhost::ScriptRunner> runner_;
};

TEST_F(Harness, CallsAndTheirLines) {
    struct Case {
        const char* Call;
        const char* Line;
    };
    const Case cases[] = {
        {R"({"op":"init"})",
         R"({"op":"init","hr":0,"interfaces":["IErrorLog","IAsyncEvent","IExtWndsSupport"]})"},
        {R"({"op":"get","prop":"Connection"})",
         R"({"op":"get","number":3,"hr":0,"value":{"vt":"BSTR","value":"ErrorLog,AsyncEvent,ExtWndsSupport:4660"}})"},
        {R"({"op":"extension"})", R"({"op":"extension","hr":0,"name":"ZorTest"})"},
        {R"({"op":"info"})", R"({"op":"info","hr":0,"info":{"vt":"BSTR","value":"2000"}})"},
        {R"({"op":"findProp","name":"Связь"})", R"({"op":"findProp","hr":0,"number":3})"},
        {R"({"op":"findProp","name":"связь"})", R"({"op":"findProp","hr":1,"number":-1})"},
        {R"({"op":"propName","number":1,"alias":1})", R"({"op":"propName","hr":0,"name":"ТолькоЧтение"})"},
        {R"({"op":"writable","prop":"Silent"})", R"({"op":"writable","number":2,"hr":0,"flag":-1})"},
        {R"({"op":"get","prop":"nothing"})", R"({"op":"get","hr":1,"found":false})"},
        {R"({"op":"methodName","number":7})", R"({"op":"methodName","hr":0,"name":"ArraySet"})"},
        {R"({"op":"nParams","method":"Обмен"})", R"({"op":"nParams","number":1,"hr":0,"count":2})"},
        {R"({"op":"defValue","method":0,"param":0})",
         R"({"op":"defValue","hr":0,"value":{"vt":"BSTR","value":"default"}})"},
        {R"({"op":"call","method":"Swap","args":[1,"two"]})",
         R"({"op":"call","number":1,"hr":0,"params":[{"vt":"BSTR","value":"two"},{"vt":"I4","value":1}]})"},
        {R"({"op":"call","method":"ArraySet","args":[{"array":["a","b"]},0,"z"]})",
         R"({"op":"call","number":7,"hr":0,"params":[{"vt":"DISPATCH","array":["z","b"]},{"vt":"I4","value":0},{"vt":"BSTR","value":"z"}],"arrays":[["z","b"]]})"},
        {R"({"op":"func","method":"Silent"})",
         R"({"op":"func","number":4,"hr":0,"result":{"vt":"EMPTY"},"params":[]})"},
        {R"({"op":"query","interface":"IAddInMarker"})",
         R"({"op":"query","interface":"IAddInMarker","hr":0})"},
        {R"({"op":"typeInfoCount"})", R"({"op":"typeInfoCount","hr":-2147467263,"count":77})"},
        {R"({"op":"pages"})", R"({"op":"pages","hr":0,"pages":["{77343A2C-7321-4CB5-9182-B5D33D86476A}"]})"},
        {R"({"op":"fly"})", R"({"error":"unknown op fly","op":"fly"})"},
        {R"({"op":"call","method":"Echo","args":[{"vt":"I2","value":70000}]})",
         R"({"error":"out of range: 70000","op":"call"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Line(c.Call), ordered_json::parse(c.Line)) << c.Call;
    const ordered_json bad = Line("not json");
    EXPECT_EQ(bad["line"], "not json");
    EXPECT_EQ(bad["error"].get<std::string>().rfind("not JSON: ", 0), 0u);
}

TEST_F(Harness, EveryTypedValueComesBackAsItWent) {
    const char* values[] = {
        R"({"vt":"EMPTY"})",
        R"({"vt":"I1","value":-8})",
        R"({"vt":"I2","value":-1600})",
        R"({"vt":"I4","value":-320000})",
        R"({"vt":"UI1","value":200})",
        R"({"vt":"UI2","value":60000})",
        R"({"vt":"UI4","value":4000000000})",
        R"({"vt":"R4","value":2.5})",
        R"({"vt":"R8","value":-1234.5678})",
        R"({"vt":"CY","value":"-12.3456"})",
        R"({"vt":"DATE","value":45000.25})",
        R"({"vt":"BSTR","value":"текст"})",
        R"({"vt":"BOOL","value":true})",
    };
    for (const char* value : values) {
        const ordered_json v = ordered_json::parse(value);
        Line(ordered_json{{"op", "set"}, {"prop", "Value"}, {"value", v}}.dump());
        EXPECT_EQ(Line(R"({"op":"get","prop":0})")["value"], v) << value;
        EXPECT_EQ(Line(ordered_json{{"op", "call"}, {"method", "Echo"}, {"args", {v}}}.dump())["result"], v)
            << value;
    }
    EXPECT_EQ(Line(R"({"op":"call","method":"Echo","args":[{"vt":"CY","value":"7"}]})")["result"]["value"],
              "7.0000");
    EXPECT_EQ(Line(R"({"op":"call","method":"TypeName","args":[true]})")["result"]["value"], "Boolean");
    EXPECT_EQ(Line(R"({"op":"call","method":"TypeName","args":[2.5]})")["result"]["value"], "Double");
    EXPECT_EQ(Line(R"({"op":"call","method":"TypeName","args":[null]})")["result"]["value"], "Empty");
}

TEST_F(Harness, AfterTheReleaseOnlyTheLibraryCanBeAsked) {
    runner_->Finish();
    EXPECT_TRUE(runner_->Released());
    EXPECT_EQ(Line(R"({"op":"done"})"),
              ordered_json::parse(R"({"error":"the object is released","op":"done"})"));
    EXPECT_EQ(Line(R"({"op":"canUnload"})"),
              ordered_json::parse(R"({"error":"no library to ask natively","op":"canUnload"})"));
}

TEST(HarnessCreation, ARowWithoutFactoryIsNotAvailable) {
    host::ClassTable classes = hosttest::TestClasses();
    host::HResult failure = 0;
    EXPECT_EQ(zorhost::HostClass(classes[2], 0, failure), nullptr);
    EXPECT_EQ(failure, host::HR_CLASS_E_CLASSNOTAVAILABLE);
}

} // namespace
