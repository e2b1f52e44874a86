/*
 * Checks the network settings as shipped, as parsed from faulty JSON and as made when the file is
 * absent. The first two tests read a config object they obtain directly. The last goes through the
 * shared instance, which has to be cleared before it looks for the file again.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <filesystem>

#include "engine/assets/AssetRoots.h"
#include "engine/base/Log.h"
#include "services/network/NetworkConfigSO.h"
#include "tests/game/TestWorld.h"

namespace {

using NetworkConfigTest = TestWorld;

TEST_F(NetworkConfigTest, ReleaseSettingsAreShipped) {
    auto config = NetworkConfigSO::Load("NetworkConfig");
    ASSERT_TRUE(config) << "assets/resources/NetworkConfig.json is missing or broken";
    ASSERT_EQ(config->HttpUrls().size(), 1u);
    // A backward search from position 0 can match there alone, so a result of 0 means the URL
    // starts with this prefix.
    EXPECT_EQ(config->HttpUrls()[0].rfind("https://", 0), 0u) << "the release page is reached over HTTPS";
    EXPECT_FLOAT_EQ(config->HttpTimeout(), 3);
    ASSERT_EQ(config->PingHosts().size(), 1u);
    in_addr address{};
    // inet_pton returns 1 for a dotted address and 0 for a host name, so a name in the settings
    // fails here.
    EXPECT_EQ(inet_pton(AF_INET, config->PingHosts()[0].c_str(), &address), 1) << "an IPv4 address";
    EXPECT_EQ(config->PingTimeout(), 3000);
    EXPECT_EQ(config->BaseRetryInterval(), 100);
    EXPECT_EQ(config->MaxRetryInterval(), 5000);
    EXPECT_FLOAT_EQ(config->RetryBackoffMultiplier(), 1.5f);
    EXPECT_FALSE(config->IsVerboseLog());
}

TEST_F(NetworkConfigTest, MissingOrMistypedFieldsKeepTheirDefaults) {
    auto config = NetworkConfigSO::FromJson(eng::Json{{"httpUrls", {"http://127.0.0.1:1/ok", 5}},
                                                      {"httpTimeout", "slow"},
                                                      {"pingHosts", "127.0.0.1"},
                                                      {"pingTimeout", 20000},
                                                      {"retryBackoffMultiplier", 4},
                                                      {"isVerboseLog", 1}});
    // The list keeps its good entries: the number 5 is dropped and the URL stays.
    EXPECT_EQ(config->HttpUrls(), (std::vector<std::string>{"http://127.0.0.1:1/ok"}));
    EXPECT_FLOAT_EQ(config->HttpTimeout(), 3);
    // A bare string is not taken as a list of one, so the default host is used.
    EXPECT_EQ(config->PingHosts(), (std::vector<std::string>{NetworkConfigSO::DEFAULT_PING_HOST}));
    // Stored values are used as they are, outside the authoring ranges too.
    EXPECT_EQ(config->PingTimeout(), 20000);
    EXPECT_FLOAT_EQ(config->RetryBackoffMultiplier(), 4);
    EXPECT_EQ(config->BaseRetryInterval(), 100);
    EXPECT_EQ(config->MaxRetryInterval(), 5000);
    // The number 1 does not count as true.
    EXPECT_FALSE(config->IsVerboseLog());
}

TEST_F(NetworkConfigTest, MissingFileGivesTheDefaultsAndAnError) {
    auto empty = std::filesystem::temp_directory_path() / "qh-network-config-missing";
    std::filesystem::create_directories(empty);
    eng::AssetRoots::SetShipped(empty.string());
    // Drops the cached config; otherwise Instance would return it and not look in the empty
    // folder.
    NetworkConfigSO::SetInstance(nullptr);
    eng::LogCapture logs;
    auto config = NetworkConfigSO::Instance();
    EXPECT_TRUE(logs.ContainsExact(
        "NetworkConfig를 찾을 수 없습니다. Resources 폴더에 NetworkConfig가 있는지 확인하세요."));
    EXPECT_EQ(config->HttpUrls(), (std::vector<std::string>{NetworkConfigSO::DEFAULT_HTTP_URL}));
    EXPECT_EQ(config->PingTimeout(), 3000);
    EXPECT_EQ(NetworkConfigSO::Instance(), config) << "made once";
    EXPECT_EQ(logs.Errors().size(), 1u);
    std::filesystem::remove_all(empty);
}

} // namespace
