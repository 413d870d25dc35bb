// The dispatchers, the error model and the register methods of the main object against the
// simulated register.
#include "ObjectFixture.h"
#include "addin/Settings.h"
#include "driver/DriverState.h"
#include "driver/ZOR100KClass.h"
#include "tracelog/TraceLog.h"
#include "zorsim/Commands.h"

namespace addintest {
namespace {

using host::Variant;
using namespace addin;

// Leaves the port closed: a register is attached and Init is done, but a test that needs the port
// calls TakePort itself. This lets tests change the register's numbers, model or port setting
// before the first connection.
class MethodTest : public ObjectTest {
protected:
    void SetUp() override {
        Attach(1);
        Start();
    }
};

TEST_F(MethodTest, CallAsFuncRefusesTheProceduresAndUnknownNumbers) {
    // These are procedures or unknown numbers. The result is preset to 77 to show that a refused
    // call does not write to the host's variable.
    for (int32_t n : {0, 1, 3, 16, 255, -1}) {
        Variant result = Variant::I4(77);
        host::VectorParamArray none;
        EXPECT_EQ(obj.CallAsFunc(n, result, none), host::HR_S_FALSE) << n;
        EXPECT_EQ(result, Variant::I4(77)) << n;
    }
    host::VectorParamArray none;
    for (int32_t n : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1})
        EXPECT_EQ(obj.CallAsProc(n, none), host::HR_S_FALSE) << n;
    // 258 is TakePort.
    EXPECT_EQ(Func(258), 1);
    // 258 is 256 + 2 and acts as method 2; 259 below is 256 + 3 and acts as method 3. The refusals
    // above show that 16 is not folded in this way.
    EXPECT_TRUE(PortOpen());
    EXPECT_EQ(obj.CallAsProc(259, none), host::HR_S_OK); // FreePort
    EXPECT_FALSE(PortOpen());
}

TEST_F(MethodTest, EnableAndDisableWriteTheSwitch) {
    Proc(mEnable);
    EXPECT_EQ(Settings->ReadString(SettingsKey::IsEnabled, ""), "1");
    Proc(mDisable);
    EXPECT_EQ(Settings->ReadString(SettingsKey::IsEnabled, ""), "0");
    // 256 + 0 acts as mEnable, so the switch goes from 0 back to 1.
    Proc(256);
    EXPECT_EQ(Settings->ReadString(SettingsKey::IsEnabled, ""), "1");
}

TEST_F(MethodTest, TakePortConnectsAndReadsTheNumbers) {
    // The numbers are set before TakePort because the properties hold what was read during that
    // call, not what the register says now.
    reg->SetKLNumber(17);
    reg->SetCheckNumber(42);
    // Drops the creation line written by Init, so that index 0 below is the first line of
    // TakePort.
    ForgetTrace();
    EXPECT_EQ(Func(mTakePort), 1);
    EXPECT_TRUE(PortOpen());
    Variant value;
    ASSERT_EQ(obj.GetPropVal(9, value), host::HR_S_OK);
    EXPECT_EQ(value, Variant::I4(17));
    ASSERT_EQ(obj.GetPropVal(10, value), host::HR_S_OK);
    EXPECT_EQ(value, Variant::I4(42));
    ASSERT_FALSE(NewTraceLines().empty());
    EXPECT_EQ(NewTraceLines()[0], "Начало установки связи с ККМ"_cp);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ErrorText(), "");
}

// The model is judged over an open port, so a refusal has to close it again. The error code is
// sticky: two successful calls later it is still 3, and a host must therefore look at a method's
// answer before it asks for the code.
TEST_F(MethodTest, TakePortRefusesAnUnsupportedModelAndClosesThePort) {
    Attach(2);
    EXPECT_EQ(Func(mTakePort), 0);
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(ErrorCode(), 3);
    EXPECT_EQ(ErrorText(), "Данная версия ПО ККМ не поддерживается."_cp);
    // A later success leaves the failure in place.
    Attach(1);
    ASSERT_EQ(Func(mTakePort), 1);
    EXPECT_EQ(Func(mLockKKM), 1);
    EXPECT_TRUE(reg->locked);
    EXPECT_EQ(ErrorCode(), 3);
}

TEST_F(MethodTest, ThePortNumberComesFromTheSetting) {
    // A setting without a usable number falls back to port 1, where the simulated line is
    // installed.
    Settings->WriteString(SettingsKey::PortNumber, "COMX");
    EXPECT_EQ(Func(mTakePort), 1);
    EXPECT_EQ(obj.Driver()->PortNumber, 1);

    Settings->WriteString(SettingsKey::PortNumber, "COM7");
    EXPECT_EQ(Func(mTakePort), 0);
    // The number is taken over before the port is opened, so it stays 7 after the failure. Nothing
    // is installed on port 7, hence the initialisation error.
    EXPECT_EQ(obj.Driver()->PortNumber, 7);
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(ErrorCode(), driver::ErrPortInit);
}

// TakePort reads this number in up to three calls, and a call sends DefaultRetryCount frames
// before it gives up. Losing 2 x DefaultRetryCount frames uses up two calls and the third
// succeeds; losing 3 x DefaultRetryCount leaves none.
TEST_F(MethodTest, NumbersReadOnTheThirdCallLetTakePortGoOn) {
    // The control-tape number's reads fail until the given count of frames went unanswered.
    auto lost = std::make_shared<int>(0);
    const uint16_t klCell = reg->CellsInUse().klNumber;
    // A copy of the handler, not a reference to the slot: the replacement below is stored in that
    // slot and would otherwise end up calling itself.
    const sim::CommandHandler base = *reg->Handler(sim::Command::ReadRam);
    auto failFrames = [&](int frames) {
        *lost = frames;
        // The counter is shared between this handler and the test, so it lives as long as the
        // register keeps the handler.
        reg->SetHandler(sim::Command::ReadRam, [base, lost, klCell](sim::Register& r, const sim::Request& q) {
            // The first two data bytes hold the cell address, low byte first: 0x34, 0x12 is cell
            // 0x1234. Reads of other cells go through untouched.
            const bool kl = q.data.size() >= 2 && uint16_t(q.data[0] | q.data[1] << 8) == klCell;
            if (kl && *lost > 0) {
                --*lost;
                return sim::Reply::Ignore();
            }
            return base(r, q);
        });
    };
    reg->SetKLNumber(5);
    failFrames(2 * driver::DefaultRetryCount); // two whole calls
    EXPECT_EQ(Func(mTakePort), 1);
    Variant value;
    ASSERT_EQ(obj.GetPropVal(9, value), host::HR_S_OK);
    EXPECT_EQ(value, Variant::I4(5));

    failFrames(3 * driver::DefaultRetryCount);
    EXPECT_EQ(Func(mTakePort), 0);
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(ErrorCode(), driver::ErrInterface);
    ASSERT_EQ(obj.GetPropVal(9, value), host::HR_S_OK);
    // The 5 read by the earlier TakePort must not remain, or the host would take an old number for
    // a current one.
    EXPECT_EQ(value, Variant::I4(0));
}

// The refusal leaves the port open, which makes this method a handy way for other tests to plant
// error code 2 and see whether it is kept.
TEST_F(MethodTest, FeedPaperIsNotSupported) {
    ASSERT_EQ(Func(mTakePort), 1);
    host::VectorParamArray params({Variant::I4(3)});
    EXPECT_EQ(Func(mFeedPaper, params), 0);
    EXPECT_EQ(ErrorCode(), 2);
    EXPECT_EQ(ErrorText(), "Не поддерживается в данной версии ККМ"_cp);
    EXPECT_TRUE(PortOpen());
}

TEST_F(MethodTest, RegisterMethodsOnAnOpenPortAndOnAClosedOne) {
    reg->SetKKMNumber(12345678);
    ASSERT_EQ(Func(mTakePort), 1);
    EXPECT_EQ(Func(mLockKKM), 1);
    EXPECT_TRUE(reg->locked);
    EXPECT_EQ(Func(mUnlockKKM), 1);
    EXPECT_FALSE(reg->locked);
    EXPECT_EQ(Func(mGetKkmNumber), 1);
    Variant value;
    ASSERT_EQ(obj.GetPropVal(6, value), host::HR_S_OK);
    EXPECT_EQ(value, Variant::I4(12345678));
    ASSERT_EQ(obj.SetPropVal(7, Variant::Text(u"Привет")), host::HR_S_OK);
    EXPECT_EQ(Func(mPrintStr), 1);
    ASSERT_FALSE(reg->printed.empty());
    // Only the beginning is compared, as the printed line may carry padding after the text.
    EXPECT_EQ(reg->printed.back().rfind("Привет"_cp, 0), 0u);

    Proc(mFreePort);
    // On a closed port a method answers 0 and reports the driver's own last error. The code is
    // checked after each call, so one method cannot hide behind the failure of another.
    for (int32_t method : {mLockKKM, mUnlockKKM, mGetKkmNumber, mPrintStr}) {
        EXPECT_EQ(Func(method), 0) << method;
        EXPECT_EQ(ErrorCode(), driver::LastError);
        EXPECT_NE(ErrorCode(), 0);
    }
}

TEST_F(MethodTest, GetSlotEJWritesItsParametersInOrder) {
    reg->SetJournalSlot(3, {0x02, 0x21, 0x85, 1234, 0x09, 0x05, 0});
    ASSERT_EQ(Func(mTakePort), 1);
    // Element 0 is the slot asked for, the other seven are filled by the call. They start at -9 so
    // that one left unwritten shows up.
    host::VectorParamArray params(std::vector<Variant>(8, Variant::I4(-9)));
    params.Elements()[0] = Variant::Text(u"3");
    EXPECT_EQ(Func(mGetSlotEJ, params), 1);
    // The slot number keeps the type the host passed, here text. The bytes 0x09 and 0x05 come back
    // as "09:05" and the sum 1234 as 12.34.
    const std::vector<Variant> expected = {Variant::Text(u"3"), Variant::Text(u"09:05"), Variant::I4(2),
                                           Variant::I4(3),      Variant::I4(0),          Variant::I4(1),
                                           Variant::I4(-5),     Variant::R8(12.34)};
    EXPECT_EQ(params.Elements(), expected);

    // An operation code the driver does not decode reaches the host as 0, whatever the last call left.
    reg->SetJournalSlot(2, {0x05, 0x00, 0x00, 0, 0x00, 0x00, 0});
    params.Elements()[0] = Variant::I4(2);
    EXPECT_EQ(Func(mGetSlotEJ, params), 1);
    EXPECT_EQ(params.Elements()[2], Variant::I4(0));

    // An empty slot: code 11, nothing written.
    std::vector<Variant> before(8, Variant::I4(-9));
    before[0] = Variant::I4(7);
    params.Elements() = before;
    EXPECT_EQ(Func(mGetSlotEJ, params), 0);
    EXPECT_EQ(ErrorCode(), 11);
    EXPECT_EQ(params.Elements(), before);
}

TEST_F(MethodTest, AParameterThatIsNoNumberTakesTheExceptionPath) {
    ASSERT_EQ(Func(mTakePort), 1);
    // Plants error code 2. The exception below must neither clear nor replace it, since an
    // exception is reported through S_FALSE and the trace, not through the error code.
    ASSERT_EQ(Func(mFeedPaper), 0);
    ForgetTrace();
    host::VectorParamArray params(std::vector<Variant>(8, Variant()));
    params.Elements()[0] = Variant::Text(u"abc");
    Variant result = Variant::I4(77);
    EXPECT_EQ(obj.CallAsFunc(mGetSlotEJ, result, params), host::HR_S_FALSE);
    EXPECT_EQ(result, Variant::I4(77));
    // One element with a line break in it: the exception text has no time stamp of its own, so
    // TraceLines joins it to the line before.
    EXPECT_EQ(NewTraceLines(), Lines{"Ошибка вызова метода GetSlotEJ\r\n"_cp +
                                     "Could not convert variant of type (String) into type (Integer)"});
    EXPECT_EQ(ErrorCode(), 2);
    EXPECT_EQ(ErrorText(), "Не поддерживается в данной версии ККМ"_cp);
}

// Writing the trace is itself part of handling an exception. If that fails as well, the second
// failure must end here too and the host still gets S_FALSE.
TEST_F(MethodTest, TheExceptionPathSwallowsATraceFileThatCannotBeWritten) {
    ASSERT_EQ(Func(mTakePort), 1);
    // The trace folder turns into a file: no trace line can be written.
    tracelog::TraceFolder = appData / "blocked" + platform::PathDelim;
    platform::AppendToFile(appData / "blocked", "x");
    host::VectorParamArray params(std::vector<Variant>(8, Variant()));
    params.Elements()[0] = Variant::Text(u"abc");
    Variant result;
    EXPECT_EQ(obj.CallAsFunc(mGetSlotEJ, result, params), host::HR_S_FALSE);
    EXPECT_TRUE(result.IsEmpty());
    // A method whose own first trace line fails ends the same way.
    EXPECT_EQ(obj.CallAsFunc(mTakePort, result, params), host::HR_S_FALSE);
}

TEST_F(MethodTest, GetTimeKKMGivesTheFullYear) {
    // Packed decimal with the seconds first: 0x30 is 30 seconds, then 15 minutes, 9 hours, and
    // further on day 24, month 12 and year 09, returned as 2009. The fourth byte, 0x03, has no
    // place among the six results, which run from the year down to the seconds.
    reg->SetClockBytes({0x30, 0x15, 0x09, 0x03, 0x24, 0x12, 0x09});
    ASSERT_EQ(Func(mTakePort), 1);
    host::VectorParamArray params(std::vector<Variant>(6));
    EXPECT_EQ(Func(mGetTimeKKM, params), 1);
    EXPECT_EQ(params.Elements(), (std::vector<Variant>{Variant::I4(2009), Variant::I4(12), Variant::I4(24),
                                                       Variant::I4(9), Variant::I4(15), Variant::I4(30)}));
    Proc(mFreePort);
    host::VectorParamArray untouched(std::vector<Variant>(6));
    EXPECT_EQ(Func(mGetTimeKKM, untouched), 0);
    EXPECT_EQ(untouched.Elements(), std::vector<Variant>(6));
}

// The failed Init leaves no settings to take the port number from. TakePort ends with S_FALSE and
// names the reason in the trace, while the error code stays 0.
TEST_F(ObjectTest, WithoutSettingsTakePortEndsThroughTheExceptionPath) {
    Attach(1);
    AnswerFolder("", platform::FolderResult::False);
    EXPECT_EQ(obj.Init(&connection), host::HR_S_FALSE);
    // The trace still goes where an earlier object put it.
    tracelog::TraceFolder = appData.Path() + platform::PathDelim;
    tracelog::TraceEnabled = true;
    Variant result = Variant::I4(77);
    host::VectorParamArray none;
    EXPECT_EQ(obj.CallAsFunc(mTakePort, result, none), host::HR_S_FALSE);
    EXPECT_EQ(result, Variant::I4(77));
    const Lines trace = TraceLines();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(),
              "Ошибка вызова метода TakePort\r\n"_cp +
                  "The settings file rovoru.ini is not set up: the component's start-up failed before "
                  "it was opened.");
    EXPECT_EQ(ErrorCode(), 0);
}

// No driver exists yet, and both dispatchers must turn that into S_FALSE without touching the
// result.
TEST_F(ObjectTest, MethodsBeforeInitEndThroughTheExceptionPath) {
    Variant result = Variant::I4(77);
    host::VectorParamArray none;
    EXPECT_EQ(obj.CallAsFunc(mLockKKM, result, none), host::HR_S_FALSE);
    EXPECT_EQ(obj.CallAsProc(mFreePort, none), host::HR_S_FALSE);
    EXPECT_EQ(result, Variant::I4(77));
}

} // namespace
} // namespace addintest
