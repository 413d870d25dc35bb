// zorsim's command line and config file, the receipt dialogue's options among them.
#include "Options.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<zorsim::Options> ParseOrHelp(std::vector<std::string> args) {
    args.insert(args.begin(), "zorsim");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return zorsim::ParseOptions(int(argv.size()), argv.data());
}

zorsim::Options Parse(std::vector<std::string> args) {
    return ParseOrHelp(std::move(args)).value();
}

TEST(ZorsimOptions, AConfigFileAndTheCommandLineAddUpInOrder) {
    std::string path = ::testing::TempDir() + "zorsim_options.conf";
    {
        std::ofstream f(path);
        f << "# a model 10 register\n model = 10\nnet=3\n\nfault = noecho:2:06:1  # two lost reads\n"
             "slot = 3:022185000004D2143000\nclock = 2023-12-24 09:15:30\n";
    }
    zorsim::Options o = Parse({"--config", path, "--net", "4", "--fault", "refuse"});
    std::remove(path.c_str());
    EXPECT_EQ(o.model, 10);
    EXPECT_EQ(o.net, 4) << "the later value wins";
    ASSERT_EQ(o.faults.size(), 2u);
    EXPECT_EQ(o.faults[0].kind, sim::FaultKind::NoEcho);
    EXPECT_EQ(o.faults[0].count, 2);
    EXPECT_EQ(o.faults[0].command, 0x06);
    EXPECT_EQ(o.faults[0].skip, 1);
    EXPECT_EQ(o.faults[1].kind, sim::FaultKind::Refuse);
    EXPECT_EQ(o.faults[1].count, 1);

    sim::Register reg = zorsim::MakeRegister(o);
    EXPECT_EQ(reg.Row().type, 10);
    EXPECT_EQ(reg.NetNumber(), 4);
    EXPECT_EQ(reg.Peek(reg.Eeprom(), 0x2516, 11),
              (sim::Bytes{0x02, 0x21, 0x85, 0x00, 0x00, 0x04, 0xD2, 0x14, 0x30, 0x00, 0x3D}));
    auto clock = reg.ClockBytes();
    EXPECT_EQ(sim::Bytes(clock.begin(), clock.end()), (sim::Bytes{0x30, 0x15, 0x09, 0, 0x24, 0x12, 0x23}));
}

TEST(ZorsimOptions, AParticularFirmwareRowIsChosenByLayoutVersionAndChecksum) {
    sim::Register reg =
        zorsim::MakeRegister(Parse({"--version", "1100", "--layout", "A", "--checksum", "419A"}));
    EXPECT_EQ(reg.Row().type, 2);
    EXPECT_EQ(reg.Row().map, 1);
}

TEST(ZorsimOptions, WhatItCannotTakeIsRefusedWithAMessage) {
    for (std::vector<std::string> bad : {std::vector<std::string>{"--model"},
                                         {"--net", "16"},
                                         {"--net", "x"},
                                         {"--fault", "bogus"},
                                         {"--fault", "noecho:1:zz"},
                                         {"--slot", "1:0221"},
                                         {"--clock", "yesterday"},
                                         {"--colour", "red"},
                                         {"--config", "/nonexistent/zorsim.conf"},
                                         {"--layout", "C"}}) {
        EXPECT_THROW(Parse(bad), std::runtime_error) << bad[0];
    }
    EXPECT_THROW(zorsim::MakeRegister(Parse({"--model", "12"})), std::invalid_argument);
}

TEST(ZorsimOptions, HelpListsTheOptionsAndStartsNothing) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ParseOrHelp({"--help"}).has_value());
    std::string help = testing::internal::GetCapturedStdout();
    for (const char* option : {"--model", "--fault", "--receipt-fault", "--silence-after-close", "--config"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(ZorsimReceiptOptions, CloseStatesPrintTimeAndFaults) {
    zorsim::Options o =
        Parse({"--model", "2", "--closed-state", "9", "--sanction-state", "15", "--print-time", "20000:100",
               "--receipt-fault", "purchasecount:3", "--receipt-fault", "noclose", "--receipt-fault",
               "linenottaken", "--work-mode-0", "drops", "--silence-after-close", "20000"});
    sim::Register reg = zorsim::MakeRegister(o);
    EXPECT_EQ(reg.receipt.closedState, 9);
    EXPECT_EQ(reg.receipt.sanctionState, 15);
    EXPECT_EQ(reg.receipt.printTimeBase, 20000u);
    EXPECT_EQ(reg.receipt.printTimePerLine, 100u);
    EXPECT_EQ(reg.receipt.faults.purchaseCountDiffers, 3);
    EXPECT_TRUE(reg.receipt.faults.neverCloses);
    EXPECT_EQ(reg.receipt.faults.linesNotTaken, 1);
    EXPECT_TRUE(reg.receipt.dropsOnWorkModeZero);
    EXPECT_EQ(reg.receipt.silenceAfterClose, 20000u);

    sim::Register plain = zorsim::MakeRegister(Parse({"--print-time", "500"}));
    EXPECT_EQ(plain.receipt.closedState, 1);
    EXPECT_EQ(plain.receipt.printTimeBase, 500u);
    EXPECT_EQ(plain.receipt.printTimePerLine, 500u);
    EXPECT_FALSE(plain.receipt.dropsOnWorkModeZero);
    EXPECT_EQ(plain.receipt.silenceAfterClose, 0u);

    for (auto bad : std::vector<std::vector<std::string>>{{"--closed-state", "2"},
                                                          {"--sanction-state", "8"},
                                                          {"--receipt-fault", "lostline"},
                                                          {"--print-time", "1:2:3"},
                                                          {"--work-mode-0", "annuls"},
                                                          {"--silence-after-close", "-1"},
                                                          {"--silence-after-close", "20s"},
                                                          {"--receipt-fault", "closerefused:x"}})
        EXPECT_THROW(Parse(bad), std::runtime_error) << bad[0] << " " << bad[1];
}

} // namespace
