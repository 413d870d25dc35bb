#pragma once
// The register's view of the frames on its line: request frames N C D.. K and answer frames
// L A.. K'. Kept apart from the driver's helpers so a checksum fault on either side shows.
#include <cstdint>
#include <vector>

namespace sim {

using Bytes = std::vector<uint8_t>;

// 0xFF minus the sum of the bytes, modulo 256.
inline uint8_t Checksum(const uint8_t* bytes, std::size_t count) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return uint8_t(0xFF - (sum & 0xFF));
}

// A request frame as it arrived: its command, data bytes and whether its checksum holds.
struct Request {
    uint8_t command = 0;
    Bytes data;
    Bytes raw;
    bool checksumOk = false;

    static Request Parse(const Bytes& frame) {
        Request r;
        r.raw = frame;
        if (frame.size() < 3)
            return r;
        r.command = frame[1];
        r.data.assign(frame.begin() + 2, frame.end() - 1);
        r.checksumOk =
            frame.back() == Checksum(frame.data(), frame.size() - 1) && frame[0] == frame.size() - 2;
        return r;
    }
};

// The answer frame around data bytes: L, the data, K'.
inline Bytes AnswerFrame(const Bytes& data) {
    Bytes frame(data.size() + 2);
    frame[0] = uint8_t(data.size());
    for (std::size_t i = 0; i < data.size(); ++i)
        frame[1 + i] = data[i];
    frame.back() = Checksum(frame.data(), frame.size() - 1);
    return frame;
}

// A request frame around a command and data (for tests that speak as the host).
inline Bytes RequestFrame(uint8_t command, const Bytes& data = {}) {
    Bytes frame(data.size() + 3);
    frame[0] = uint8_t(1 + data.size());
    frame[1] = command;
    for (std::size_t i = 0; i < data.size(); ++i)
        frame[2 + i] = data[i];
    frame.back() = Checksum(frame.data(), frame.size() - 1);
    return frame;
}

} // namespace sim
