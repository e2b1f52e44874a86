/*
 * Checks AES-128-CBC encryption and decryption against known lengths, the openssl command line,
 * error texts and parallel calls. Plain text comes from Pattern, which gives the same bytes for
 * the same length and seed, so results can be recomputed anywhere instead of stored. The
 * comparison with openssl passes data through files in a TempDir and is skipped where the command
 * is not installed.
 */
#include "engine/serial/Aes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

const std::string KEY_TEXT = "k3y0fth3qu1llh4v"; // 16 ASCII bytes, used as key and IV like the save files
// Objects in one file are initialised in the order they are defined, so KEY_TEXT has to stay above
// KEY.
const Bytes KEY(KEY_TEXT.begin(), KEY_TEXT.end());

// Byte i is i * 31 + seed modulo 256: with seed 1 the bytes run 1, 32, 63 and wrap at i = 9, where
// 280 becomes 24.
Bytes Pattern(size_t n, uint8_t seed = 1) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(i * 31 + seed);
    return b;
}

std::string Hex(const Bytes& b) {
    std::string s;
    char buf[3];
    for (uint8_t v : b) {
        std::snprintf(buf, sizeof(buf), "%02x", v);
        s += buf;
    }
    return s;
}

// Owns a directory named after the process id, so test processes running side by side do not meet.
// Two live objects in one process would share the path, and the first to go would delete it for
// both.
class TempDir {
public:
    TempDir() : _path(std::filesystem::temp_directory_path() / ("qh_aes_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(_path);
    }
    ~TempDir() { std::filesystem::remove_all(_path); }
    std::filesystem::path File(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

void WriteFile(const std::filesystem::path& p, const Bytes& b) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // openssl opens the file.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

Bytes ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

/// Runs `openssl enc` on a file; false when the command fails.
bool OpenSsl(bool decrypt, const std::filesystem::path& in, const std::filesystem::path& out) {
    // -K and -iv take hex digits and use the key as given, without deriving one from a password.
    const std::string cmd = std::string("openssl enc ") + (decrypt ? "-d " : "") + "-aes-128-cbc -K " +
                            Hex(KEY) + " -iv " + Hex(KEY) + " -in " + in.string() + " -out " + out.string() +
                            " 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

TEST(Aes, CipherLengthIsWholeBlocksPlusPadding) {
    struct Case {
        size_t plain;
        size_t cipher;
    };
    // Padding adds 1 to 16 bytes: 15 becomes 16, but 16 becomes 32 and 100 becomes 112. Empty
    // input is the exception and stays empty.
    for (const Case c : {Case{0, 0}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {96, 112}, {100, 112}}) {
        const Bytes plain = Pattern(c.plain);
        auto cipher = eng::Aes::Encrypt128Cbc(plain, KEY, KEY);
        ASSERT_TRUE(cipher.Ok()) << cipher.Error();
        EXPECT_EQ(cipher.Value().size(), c.cipher) << "plain length " << c.plain;
        auto back = eng::Aes::Decrypt128Cbc(cipher.Value(), KEY, KEY);
        ASSERT_TRUE(back.Ok()) << back.Error();
        EXPECT_EQ(back.Value(), plain);
    }
}

TEST(Aes, MatchesTheOpenSslCommandLine) {
    if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl command not installed";
    TempDir dir;
    // Length 0 is not listed: openssl enc writes a whole padding block for it, while the test
    // above expects no output.
    for (size_t n : {1u, 16u, 100u, 1000u}) {
        const Bytes plain = Pattern(n, uint8_t(n));
        WriteFile(dir.File("plain"), plain);
        ASSERT_TRUE(OpenSsl(false, dir.File("plain"), dir.File("theirs")));
        auto ours = eng::Aes::Encrypt128Cbc(plain, KEY, KEY);
        ASSERT_TRUE(ours.Ok());
        EXPECT_EQ(ours.Value(), ReadFile(dir.File("theirs"))) << "plain length " << n;

        WriteFile(dir.File("ours"), ours.Value());
        ASSERT_TRUE(OpenSsl(true, dir.File("ours"), dir.File("back")));
        EXPECT_EQ(ReadFile(dir.File("back")), plain);
    }
}

TEST(Aes, FailuresCarryTheLibraryDescription) {
    const Bytes cipher = eng::Aes::Encrypt128Cbc(Pattern(40), KEY, KEY).Value();

    // 40 bytes are padded to 48; dropping one leaves 47, which is not a whole number of blocks.
    auto truncated = eng::Aes::Decrypt128Cbc(std::span(cipher).first(cipher.size() - 1), KEY, KEY);
    ASSERT_FALSE(truncated.Ok());
    EXPECT_NE(truncated.Error().find("wrong final block length"), std::string::npos) << truncated.Error();

    Bytes otherKey = KEY;
    // CBC has no checksum, so a wrong key shows up through bad padding in the last block. About
    // one wrong key in 256 would still give valid padding; with fixed data and a fixed flip the
    // outcome is the same on each run.
    otherKey[0] ^= 0x55;
    auto wrongKey = eng::Aes::Decrypt128Cbc(cipher, otherKey, KEY);
    ASSERT_FALSE(wrongKey.Ok());
    EXPECT_NE(wrongKey.Error().find("bad decrypt"), std::string::npos) << wrongKey.Error();

    const Bytes shortKey(15, 'k');
    EXPECT_FALSE(eng::Aes::Encrypt128Cbc(Pattern(4), shortKey, KEY).Ok());
    EXPECT_FALSE(eng::Aes::Decrypt128Cbc(cipher, KEY, shortKey).Ok());
}

TEST(Aes, EmptyCipherTextGivesEmptyPlainText) {
    auto plain = eng::Aes::Decrypt128Cbc({}, KEY, KEY);
    ASSERT_TRUE(plain.Ok());
    EXPECT_TRUE(plain.Value().empty());
}

TEST(Aes, CallsFromManyThreadsAgree) {
    std::vector<Bytes> expected;
    for (int t = 0; t < 8; ++t)
        expected.push_back(eng::Aes::Encrypt128Cbc(Pattern(300, uint8_t(t)), KEY, KEY).Value());
    // Each thread counts in its own element, so no lock is needed; the vector is read after the
    // joins.
    std::vector<int> failures(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                auto c = eng::Aes::Encrypt128Cbc(Pattern(300, uint8_t(t)), KEY, KEY);
                // A failed encryption is copied into p, so Value() is not called on it.
                auto p = c.Ok() ? eng::Aes::Decrypt128Cbc(c.Value(), KEY, KEY) : c;
                if (!c.Ok() || c.Value() != expected[size_t(t)] || !p.Ok() ||
                    p.Value() != Pattern(300, uint8_t(t))) {
                    ++failures[size_t(t)];
                }
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures, std::vector<int>(8, 0));
}

} // namespace
