/*
 * Encrypts and decrypts byte buffers with AES-128 in CBC mode through OpenSSL's EVP interface.
 * Both public methods go through one routine that checks sizes, then runs the init, update and
 * final calls in that order on a context of its own. Any failing step returns a failure naming
 * that step, and output already produced is discarded.
 */
#include "engine/serial/Aes.h"

#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <string>

namespace eng {
namespace {

using Bytes = std::vector<uint8_t>;

// Lets unique_ptr release the context on every return path, including the early failures.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

/// The library's description of what went wrong (its thread-local error queue), then the queue is cleared.
std::string LibraryError(const char* step) {
    std::string text;
    // Each call removes the oldest entry and returns 0 once the queue is empty, so several errors
    // are joined in the order they were raised.
    while (unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof(buffer));
        if (!text.empty()) text += "; ";
        text += buffer;
    }
    if (text.empty()) text = "unknown OpenSSL error";
    return std::string(step) + ": " + text;
}

SerialResult<Bytes> Run(bool encrypt, std::span<const uint8_t> in, std::span<const uint8_t> key,
                        std::span<const uint8_t> iv) {
    if (key.size() != Aes::KEY_SIZE) {
        return SerialResult<Bytes>::Failure("AES-128 key must be 16 bytes, got " +
                                            std::to_string(key.size()));
    }
    if (iv.size() != Aes::BLOCK_SIZE) {
        return SerialResult<Bytes>::Failure("AES-128 IV must be 16 bytes, got " + std::to_string(iv.size()));
    }
    // Comes after the size checks, so a bad key or IV fails even with no input. Without this
    // return, encrypting nothing would yield one block of padding, and decrypting nothing would
    // fail for want of a final block.
    if (in.empty()) return SerialResult<Bytes>::Success({});
    // The EVP calls take lengths as int; the margin of one block leaves room for padding in the
    // output count.
    if (in.size() > size_t(INT32_MAX) - Aes::BLOCK_SIZE) {
        return SerialResult<Bytes>::Failure("input too large for one AES call");
    }

    // Drops errors left on this thread by earlier OpenSSL calls, which LibraryError would
    // otherwise report as belonging to this one.
    ERR_clear_error();
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return SerialResult<Bytes>::Failure(LibraryError("EVP_CIPHER_CTX_new"));
    const int ok = encrypt ? EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data())
                           : EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data());
    if (ok != 1)
        return SerialResult<Bytes>::Failure(
            LibraryError(encrypt ? "EVP_EncryptInit_ex" : "EVP_DecryptInit_ex"));

    // Padding adds up to one block: 20 plain bytes become 32, within the 36 reserved here.
    Bytes out(in.size() + Aes::BLOCK_SIZE);
    int written = 0;
    const int updated = encrypt
                            ? EVP_EncryptUpdate(ctx.get(), out.data(), &written, in.data(), int(in.size()))
                            : EVP_DecryptUpdate(ctx.get(), out.data(), &written, in.data(), int(in.size()));
    if (updated != 1)
        return SerialResult<Bytes>::Failure(
            LibraryError(encrypt ? "EVP_EncryptUpdate" : "EVP_DecryptUpdate"));
    int tail = 0;
    // Writes behind the bytes update produced. For 20 plain bytes, update gives 16 and this step
    // 16 more; decrypting those 32 gives 16, then 4 once the padding has been checked and removed.
    const int finished = encrypt ? EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &tail)
                                 : EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &tail);
    if (finished != 1)
        return SerialResult<Bytes>::Failure(
            LibraryError(encrypt ? "EVP_EncryptFinal_ex" : "EVP_DecryptFinal_ex"));
    out.resize(size_t(written) + size_t(tail));
    return SerialResult<Bytes>::Success(std::move(out));
}

} // namespace

SerialResult<Bytes> Aes::Encrypt128Cbc(std::span<const uint8_t> plain, std::span<const uint8_t> key16,
                                       std::span<const uint8_t> iv16) {
    return Run(true, plain, key16, iv16);
}

SerialResult<Bytes> Aes::Decrypt128Cbc(std::span<const uint8_t> cipher, std::span<const uint8_t> key16,
                                       std::span<const uint8_t> iv16) {
    return Run(false, cipher, key16, iv16);
}

} // namespace eng
