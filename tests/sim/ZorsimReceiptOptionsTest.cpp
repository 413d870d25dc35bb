// zorsim's options of the receipt dialogue.
#include "Options.h"

#include <gtest/gtest.h>

namespace {

zorsim::Options Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "zorsim");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return zorsim::ParseOptions(int(argv.size()), argv.data());
}

TEST(ZorsimReceiptOptions, CloseStatesPrintTimeAndFaults) {
    zorsim::Options o = Parse({"--model", "2", "--closed-state", "9", "--sanction-state", "15",
                               "--print-time", "20000:100", "--receipt-fault", "purchasecount:3",
                               "--receipt-fault", "noclose", "--receipt-fault", "linenottaken"});
    sim::Register reg = zorsim::MakeRegister(o);
    EXPECT_EQ(reg.receipt.closedState, 9);
    EXPECT_EQ(reg.receipt.sanctionState, 15);
    EXPECT_EQ(reg.receipt.printTimeBase, 20000u);
    EXPECT_EQ(reg.receipt.printTimePerLine, 100u);
    EXPECT_EQ(reg.receipt.faults.purchaseCountDiffers, 3);
    EXPECT_TRUE(reg.receipt.faults.neverCloses);
    EXPECT_EQ(reg.receipt.faults.linesNotTaken, 1);

    sim::Register plain = zorsim::MakeRegister(Parse({"--print-time", "500"}));
    EXPECT_EQ(plain.receipt.closedState, 1);
    EXPECT_EQ(plain.receipt.printTimeBase, 500u);
    EXPECT_EQ(plain.receipt.printTimePerLine, 500u);

    for (auto bad : std::vector<std::vector<std::string>>{{"--closed-state", "2"},
                                                          {"--sanction-state", "8"},
                                                          {"--receipt-fault", "lostline"},
                                                          {"--print-time", "1:2:3"},
                                                          {"--receipt-fault", "closerefused:x"}})
        EXPECT_THROW(Parse(bad), std::runtime_error) << bad[0] << " " << bad[1];
}

} // namespace
