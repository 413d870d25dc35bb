#pragma once
// Byte layouts of the register protocol, built and checked here only.
//
// Request frame (host to register, space parity): [N][C][D1..Dk][K], N = 1 + k,
//   K = 0xFF - ((N + C + D1 + ... + Dk) mod 256).
// Echo (register to host): one byte equal to K.
// Answer frame (register to host, after the echo): [L][A1..AL][K'],
//   K' = 0xFF - ((L + A1 + ... + AL) mod 256).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace driver {

namespace RequestFrame {
constexpr std::size_t LengthOffset = 0;
constexpr std::size_t CommandOffset = 1;
constexpr std::size_t DataOffset = 2;
constexpr std::size_t Overhead = 3;       // N, C and K around the data
constexpr std::size_t MaxDataBytes = 254; // N is one byte
} // namespace RequestFrame

namespace AnswerFrame {
constexpr std::size_t Overhead = 2; // L and K' around the data
} // namespace AnswerFrame

// The register's status byte, answered to its address byte (mark parity).
namespace StatusByte {
constexpr uint8_t NetNumberMask = 0x0F;
constexpr uint8_t NotReady = 0x40;
constexpr uint8_t Refused = 0x80;
} // namespace StatusByte

// 0xFF minus the sum of the bytes modulo 256.
uint8_t FrameChecksum(std::span<const uint8_t> bytes);
// The request frame of a command with its data bytes (at most MaxDataBytes).
std::vector<uint8_t> BuildRequestFrame(uint8_t command, std::span<const uint8_t> data);
// K' of an answer with length byte L and the data bytes read.
uint8_t AnswerChecksum(uint8_t length, std::span<const uint8_t> data);

} // namespace driver
