#pragma once
/// AES-128-CBC with PKCS#7 padding for the save files: a fresh cipher context per call, safe on any thread.
#include "engine/serial/SerialResult.h"

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

class Aes {
public:
    static constexpr size_t KEY_SIZE = 16;
    static constexpr size_t BLOCK_SIZE = 16;

    /// Cipher text of 16 * (floor(n / 16) + 1) bytes; empty plain text gives empty cipher text.
    /// Fails (with the library's description) when the key or IV is not 16 bytes.
    static SerialResult<std::vector<uint8_t>> Encrypt128Cbc(std::span<const uint8_t> plain,
                                                            std::span<const uint8_t> key16,
                                                            std::span<const uint8_t> iv16);
    /// Plain text; empty cipher text gives empty plain text. A length that is not a whole number of blocks,
    /// a wrong key or damaged padding gives a failure with the library's description.
    static SerialResult<std::vector<uint8_t>> Decrypt128Cbc(std::span<const uint8_t> cipher,
                                                            std::span<const uint8_t> key16,
                                                            std::span<const uint8_t> iv16);
};

} // namespace eng
