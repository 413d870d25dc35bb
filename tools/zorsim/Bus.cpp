/*
 * Sorts the bytes of the line into address bytes and request frames, hands them to the attached
 * registers and passes their answers to the output function. An address goes to each register at
 * once, while frame bytes gather in partial_ until the length byte is satisfied and then reach the
 * registers still selected. Every finished or cut frame is logged before answers are emitted, so a
 * log listener runs ahead of the output.
 */
#include "zorsim/Bus.h"

#include "platform/Clock.h"

#include <cstdio>

namespace sim {

std::string Describe(const LoggedFrame& frame) {
    std::string text = frame.parity == Parity::Mark ? "mark " : "space";
    text += frame.detection == Detection::Line ? "(line) " : "(state)";
    for (uint8_t b : frame.bytes) {
        char hex[4];
        // A space, two hex digits and the terminator fill the four chars exactly.
        std::snprintf(hex, sizeof hex, " %02X", b);
        text += hex;
    }
    if (!frame.complete)
        text += " (cut short)";
    if (frame.answeredBy >= 0)
        text += " -> " + std::to_string(frame.answeredBy);
    return text;
}

void Bus::Receive(uint8_t byte, Parity parity) {
    if (parity == Parity::Unknown) {
        // A frame byte is due while a frame is being assembled or a register has just answered
        // ready; anything else starts with an address.
        bool frameDue = !partial_.empty();
        for (Register* r : registers_)
            frameDue = frameDue || r->Selected();
        parity = frameDue ? Parity::Space : Parity::Mark;
        if (parity == Parity::Mark)
            Address(byte, Detection::ProtocolState);
        else
            FrameByte(byte, Detection::ProtocolState);
        return;
    }
    if (parity == Parity::Mark)
        Address(byte, Detection::Line);
    else
        FrameByte(byte, Detection::Line);
}

void Bus::Address(uint8_t byte, Detection detection) {
    // Must come before the registers see the new address: it deselects them all, which would undo
    // a selection just made.
    CutPartialFrame();
    LoggedFrame entry{Parity::Mark, detection, {byte}, platform::TickCount()};
    std::vector<Output> outs;
    for (Register* r : registers_) {
        if (auto status = r->OnAddress(byte)) {
            outs.push_back({{*status}, r->statusDelay});
            // If several registers share a number, each status byte still goes out, but the log
            // keeps the last one.
            entry.answeredBy = r->NetNumber();
        }
    }
    Log(entry);
    Emit(outs);
}

void Bus::FrameByte(uint8_t byte, Detection detection) {
    if (partial_.empty())
        partialDetection_ = detection;
    partial_.push_back(byte);
    // The length byte counts command and data, not itself or the checksum: 01 0E F0 has length 1
    // and is complete at three bytes.
    if (partial_.size() < std::size_t(partial_[0]) + 2)
        return;
    LoggedFrame entry{Parity::Space, partialDetection_, partial_, platform::TickCount()};
    std::vector<Output> outs;
    for (Register* r : registers_) {
        if (!r->Selected())
            continue;
        auto reply = r->OnFrame(partial_);
        if (!reply.empty())
            entry.answeredBy = r->NetNumber();
        outs.insert(outs.end(), reply.begin(), reply.end());
    }
    // A selection lasts for one frame. When the line tells no parity, this is also what makes the
    // next byte count as an address.
    for (Register* r : registers_)
        r->Deselect();
    // Emptied before the callbacks run, so one that feeds bytes back in starts a new frame; the
    // entry has its own copy.
    partial_.clear();
    Log(entry);
    Emit(outs);
}

void Bus::CutPartialFrame() {
    if (partial_.empty())
        return;
    LoggedFrame entry{Parity::Space, partialDetection_, partial_, platform::TickCount()};
    entry.complete = false;
    partial_.clear();
    for (Register* r : registers_)
        r->Deselect();
    Log(entry);
}

void Bus::Log(LoggedFrame entry) {
    log_.push_back(std::move(entry));
    if (onLogged)
        onLogged(log_.back());
}

void Bus::Emit(const std::vector<Output>& outs) {
    // Without an output function the answers are dropped, though the registers have already acted
    // on the frame.
    if (!output)
        return;
    for (const Output& o : outs)
        output(o);
}

std::vector<Bytes> Bus::Frames() const {
    std::vector<Bytes> frames;
    // Frames that were cut short are included as well.
    for (const LoggedFrame& f : log_)
        if (f.parity == Parity::Space)
            frames.push_back(f.bytes);
    return frames;
}

std::vector<uint8_t> Bus::Addresses() const {
    std::vector<uint8_t> addresses;
    for (const LoggedFrame& f : log_)
        if (f.parity == Parity::Mark)
            addresses.push_back(f.bytes[0]);
    return addresses;
}

int Bus::CountOf(Parity parity, Detection detection) const {
    int n = 0;
    for (const LoggedFrame& f : log_)
        n += f.parity == parity && f.detection == detection;
    return n;
}

} // namespace sim
