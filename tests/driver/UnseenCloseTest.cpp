// The evidence of a close nobody saw: which receipt it stands for, and which journal slot holds it.
#include "driver/UnseenClose.h"

#include "SimFixture.h"
#include "driver/Check.h"
#include "driver/ZOR100KClass.h"
#include "zorsim/Register.h"

#include <gtest/gtest.h>

namespace drivertest {
namespace {

using driver::JournalSlotBytes;
using driver::Money;
using driver::ReceiptIdentity;
using driver::TSaleSlot;
using driver::UnseenClose;

ReceiptIdentity Sample() {
    ReceiptIdentity r;
    r.Sales = {TSaleSlot{"MILK", Money::Parse("12.34"), Money::Parse("1"), 1},
               TSaleSlot{"BREAD", Money::Parse("2.50"), Money::Parse("2"), 2}};
    r.TotalKopecks = 1734;
    return r;
}

// A slot as the register writes it: status byte, cashier and section, discount, sum, time, spare,
// checksum (not tested here: the driver's slot read tests it).
JournalSlotBytes Slot(uint8_t status, uint32_t kopecks) {
    return {status,
            0x01,
            0x00,
            uint8_t(kopecks >> 24),
            uint8_t(kopecks >> 16),
            uint8_t(kopecks >> 8),
            uint8_t(kopecks),
            0x14,
            0x30,
            0x00,
            0x00};
}

TEST(UnseenClose, StandsForTheReceiptItWasArmedWithOnly) {
    UnseenClose evidence;
    EXPECT_FALSE(evidence.SlotOf(Sample()));
    evidence.Arm(17, Sample());
    ASSERT_TRUE(evidence.SlotOf(Sample()));
    EXPECT_EQ(*evidence.SlotOf(Sample()), 17);

    const std::pair<const char*, void (*)(ReceiptIdentity&)> others[] = {
        {"another line", [](ReceiptIdentity& r) { r.Sales[1].Quantity = Money::Parse("3"); }},
        {"a line less", [](ReceiptIdentity& r) { r.Sales.pop_back(); }},
        {"another name", [](ReceiptIdentity& r) { r.Sales[0].Name = "KEFIR"; }},
        {"another department", [](ReceiptIdentity& r) { r.Sales[0].Department = 2; }},
        {"a discount", [](ReceiptIdentity& r) { r.Discount = -5; }},
        {"another total", [](ReceiptIdentity& r) { r.TotalKopecks = 1647; }},
        {"cashless", [](ReceiptIdentity& r) { r.Credit = true; }},
        {"a return", [](ReceiptIdentity& r) { r.IsReturn = true; }},
    };
    for (auto [what, change] : others) {
        ReceiptIdentity other = Sample();
        change(other);
        EXPECT_FALSE(evidence.SlotOf(other)) << what;
    }
    evidence.Clear();
    EXPECT_FALSE(evidence.Pending());
    EXPECT_FALSE(evidence.SlotOf(Sample()));
}

TEST(UnseenClose, ASlotHoldsTheReceiptByItsOperationPaymentAndSum) {
    struct Case {
        const char* what;
        bool credit, isReturn;
        JournalSlotBytes slot;
        bool holds;
    };
    const Case cases[] = {
        {"cash sale", false, false, Slot(0x00, 1734), true},
        {"flag bit set", false, false, Slot(0x80, 1734), true},
        {"cashless sale", true, false, Slot(0x40, 1734), true},
        {"cash return", false, true, Slot(0x02, 1734), true},
        {"cashless return", true, true, Slot(0x42, 1734), true},
        {"sum a kopeck off", false, false, Slot(0x00, 1735), false},
        {"cashless slot for a cash sale", false, false, Slot(0x40, 1734), false},
        {"cash slot for a cashless sale", true, false, Slot(0x00, 1734), false},
        {"return slot for a sale", false, false, Slot(0x02, 1734), false},
        {"another operation", false, false, Slot(0x08, 1734), false},
    };
    for (const Case& c : cases) {
        ReceiptIdentity r = Sample();
        r.Credit = c.credit;
        r.IsReturn = c.isReturn;
        UnseenClose evidence;
        EXPECT_FALSE(evidence.Holds(c.slot)) << c.what << ": nothing pending";
        evidence.Arm(1, r);
        EXPECT_EQ(evidence.Holds(c.slot), c.holds) << c.what;
    }
}

class ReceiptIdentityOf : public SimDriverTest {};

// The identity of a receipt in the buffer: its total's magnitude in kopecks as the register
// figures it, with the discount amounts only where the run sends the discount (a sale).
TEST_F(ReceiptIdentityOf, TheBuffersLinesAndTheRegistersTotal) {
    sim::Register reg = sim::Register::OfModel(1);
    driver::TZOR100K k;
    ASSERT_TRUE(ConnectTo(reg, k));
    driver::TCheck& check = *k.Check;
    ASSERT_TRUE(check.AddSale(TSaleSlot{"MILK", Money::Parse("12.34"), Money::Parse("1"), 1}));
    ASSERT_TRUE(check.AddSale(TSaleSlot{"CHEESE", Money::Parse("100.00"), Money::Parse("0.125"), 3}));
    ReceiptIdentity sale = ReceiptIdentity::Of(check);
    ASSERT_EQ(sale.Sales.size(), 2u);
    EXPECT_EQ(sale.Sales[1].Name, "CHEESE");
    EXPECT_EQ(sale.TotalKopecks, 1234 + 1250);
    ASSERT_TRUE(check.SetDiscount(-5));
    EXPECT_EQ(ReceiptIdentity::Of(check).TotalKopecks, 1234 + 1250 - 62 - 63);
    check.SetReturn(true); // the discount set before stays in Total, but is never sent
    ReceiptIdentity ret = ReceiptIdentity::Of(check);
    EXPECT_EQ(ret.TotalKopecks, 1234 + 1250);
    EXPECT_TRUE(ret.IsReturn);
}

} // namespace
} // namespace drivertest
