// The second object driven by the host harness's script natively, its class table row making it:
// the host array's elements as the script sets them and as the object left them.
#include "Hosted.h"
#include "ScriptRunner.h"
#include "addin2/SecondObjectFixture.h"

#include <sstream>

namespace addin2test {
namespace {

using nlohmann::ordered_json;

// Runs JSON script lines through the harness's ScriptRunner on an object made from its class table
// row, and checks the JSON that comes back. SetUp creates the object by its program identifier and
// sends the init call, which the later calls build on. A test sends one call at a time through
// Line and reads the result, the parameters and the array elements from the reply.
class Harness : public SecondObjectTest {
public:
    void SetUp() override {
        // Starts as a failure, so the check for HR_S_OK passes only if CreateHosted has written
        // the outcome.
        host::HResult failure = -1;
        hosted = zorhost::CreateHosted("AddIn.VEZUR1O1V", 0, failure);
        ASSERT_EQ(failure, host::HR_S_OK);
        ASSERT_NE(hosted, nullptr);
        runner = std::make_unique<zorhost::ScriptRunner>(*hosted, out);
        ASSERT_EQ(Line(R"({"op":"init"})")["hr"], 0);
    }
    ordered_json Line(const std::string& call) {
        // Emptied before each call, because the stream collects output and two replies in a row
        // would not parse as one JSON value.
        out.str("");
        runner->Run(call);
        return ordered_json::parse(out.str());
    }

    std::unique_ptr<zorhost::Hosted> hosted;
    std::ostringstream out;
    // Declared last so that it is destroyed first, before the hosted object and the stream it was
    // given.
    std::unique_ptr<zorhost::ScriptRunner> runner;
};

TEST_F(Harness, OpenWithAScriptsArray) {
    ordered_json open = Line(
        R"({"op":"call","method":"Open","args":[{"array":[1,9600,3,null,30,"1234","30",null,null]},""]})");
    EXPECT_EQ(open["hr"], 0);
    EXPECT_EQ(open["result"], ordered_json::parse(R"({"vt":"BOOL","value":true})"));
    EXPECT_EQ(open["params"][1]["value"].get<std::string>().size(), 38u);
    // The two nulls at the end come back as texts written by Open, while the unused element 3
    // stays EMPTY. Texts appear as plain JSON strings, numbers with their type.
    EXPECT_EQ(open["arrays"][0], ordered_json::parse(R"([{"vt":"I4","value":1},{"vt":"I4","value":9600},
        {"vt":"I4","value":3},{"vt":"EMPTY"},{"vt":"I4","value":30},"1234","30","НЕ УКАЗАН","57"])"));

    // A tenth element is allowed, and DeviceTest leaves it as the script set it.
    ordered_json test = Line(R"({"op":"call","method":"DeviceTest","args":[{"array":[1,9600,3,null,30,"1","2",
        null,null,"spare"]},""]})");
    EXPECT_EQ(test["params"][1]["value"], "КМ ЗОР-МИНИ-100М (НМ 57). Номер смены 15.");
    EXPECT_EQ(test["arrays"][0][9], "spare");

    // The speed is a text here; the harness must pass it on as one and not turn it into a number,
    // or the call would succeed instead of giving 306.
    ordered_json text =
        Line(R"({"op":"call","method":"Open","args":[{"array":[1,"9600",3,null,30,"1","2",null,
        null]},""]})");
    EXPECT_EQ(text["result"]["value"], false);
    EXPECT_EQ(Line(R"({"op":"call","method":"GetLastError","args":[""]})")["params"][0]["value"],
              "(306) Параметр \"Скорость\" не числовой или вне диапазона");
}

TEST_F(Harness, AnIdentifierSavedFromOneCallServesTheNext) {
    // The save entry keeps parameter 1, the new identifier, under the name id, and a later
    // argument fetches it by that name.
    ordered_json open = Line(
        R"({"op":"call","method":"Open","args":[{"array":[1,9600,3,null,30,"1","2",null,null]},""],"save":{"id":1}})");
    ASSERT_EQ(open["result"]["value"], true);
    ordered_json close = Line(R"({"op":"call","method":"Close","args":[{"saved":"id"}]})");
    EXPECT_EQ(close["result"]["value"], true);
    EXPECT_EQ(close["params"][0], open["params"][1]);
    EXPECT_EQ(Line(R"({"op":"call","method":"Close","args":[{"saved":"id"}]})")["result"]["value"], false);
    // Mistakes in the script give a reply with an error entry: a name that was never saved, or a
    // save of parameter 4 from a method that has only one.
    EXPECT_TRUE(Line(R"({"op":"call","method":"Close","args":[{"saved":"other"}]})").contains("error"));
    EXPECT_TRUE(Line(R"({"op":"call","method":"Close","args":[""],"save":{"x":4}})").contains("error"));
}

} // namespace
} // namespace addin2test
