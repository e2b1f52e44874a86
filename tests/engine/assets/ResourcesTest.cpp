/*
 * Checks that named settings and text files load through Resources as typed objects, and that
 * catalogue entries go through the same type registry. The fixture registers two settings types
 * with their JSON readers and ships a small set of good and faulty files. A load picks the reader
 * by the file's "type" field, then compares that type with the one asked for. The registry is
 * reached through static calls, so each test's registrations have to be undone before the next
 * test.
 */
#include "AssetsFixture.h"

#include "engine/assets/SettingsTypes.h"
#include "engine/base/Log.h"

namespace eng::test {
namespace {

struct AdsSettings : SettingsAsset {
    std::string appKey;
    int interval = 0;
};
struct NetworkConfig : SettingsAsset {
    std::string host;
};

// Base setup runs first and base teardown last, so the registrations and shipped files sit inside
// the base fixture's lifetime.
class ResourcesTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        // The reader fills an object that already exists. A field missing from the JSON gets the
        // fallback given here: an empty key or an interval of 0.
        SettingsTypes::Register<AdsSettings>("AdsSettings", [](AdsSettings& s, const Json& j) {
            s.appKey = JsonGet(j, "appKey", "");
            s.interval = JsonGet(j, "interval", 0);
        });
        SettingsTypes::Register<NetworkConfig>(
            "NetworkConfig", [](NetworkConfig& s, const Json& j) { s.host = JsonGet(j, "host", ""); });
        Ship("resources/Platform/Ads.json", R"({"type":"AdsSettings","appKey":"k-1","interval":30})");
        Ship("resources/NetworkConfig.json", R"({"type":"NetworkConfig","host":"example.test"})");
        Ship("resources/DataSO/merge_item.csv", "id,group\n101,1\n");
        // This file and the next are faulty on purpose: one has no "type", the other names a type
        // nobody registered.
        Ship("resources/Untyped.json", R"({"host":"x"})");
        Ship("resources/Strange.json", R"({"type":"NoSuchType"})");
    }
    void TearDown() override {
        SettingsTypes::Unregister("AdsSettings");
        SettingsTypes::Unregister("NetworkConfig");
        AssetsFixture::TearDown();
    }
};

TEST_F(ResourcesTest, SettingsAreReadAsTheirRegisteredTypeAndShared) {
    auto ads = Resources::Load<AdsSettings>("Platform/Ads");
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->appKey, "k-1");
    EXPECT_EQ(ads->interval, 30);
    EXPECT_EQ(ads->TypeName(), "AdsSettings");
    EXPECT_EQ(Resources::Load<AdsSettings>("Platform/Ads"), ads); // one object per path
    EXPECT_EQ(Resources::Load<NetworkConfig>("NetworkConfig")->host, "example.test");

    // After UnloadAll the same path yields a different object, so sharing lasts only until the
    // unload.
    Resources::UnloadAll();
    EXPECT_NE(Resources::Load<AdsSettings>("Platform/Ads"), ads);
}

TEST_F(ResourcesTest, TextIsFoundWithAnyExtension) {
    auto table = Resources::Load<TextAsset>("DataSO/merge_item");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Text(), "id,group\n101,1\n");
    EXPECT_EQ(Resources::LoadText("DataSO/merge_item"), table);
    EXPECT_EQ(Resources::LoadText("DataSO/merge_item.csv")->Text(), table->Text());
}

TEST_F(ResourcesTest, FailuresGiveNullAndAWarning) {
    struct Case {
        // Holds the case's label, printed when a check fails; the path being loaded is inside the
        // lambda.
        const char* path;
        std::function<bool()> load;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"missing settings", [] { return Resources::Load<AdsSettings>("Platform/Missing") == nullptr; },
         "'Platform/Missing' not found"},
        {"missing text", [] { return Resources::Load<TextAsset>("Nowhere/file") == nullptr; },
         "'Nowhere/file' not found"},
        {"other type", [] { return Resources::Load<NetworkConfig>("Platform/Ads") == nullptr; },
         "'Platform/Ads' is a 'AdsSettings', not the type asked for"},
        {"no type field", [] { return Resources::Load<NetworkConfig>("Untyped") == nullptr; },
         "'Untyped' has no \"type\" field"},
        {"unknown type", [] { return Resources::Load<NetworkConfig>("Strange") == nullptr; },
         "'Strange' has the unknown type 'NoSuchType'"},
        {"outside the folder",
         [] { return Resources::Load<TextAsset>("../shipped/resources/Untyped") == nullptr; }, "not found"},
    };
    for (const auto& c : cases) {
        // A new capture for each case makes Lines()[0] the first message of this load, not one
        // left by an earlier case.
        LogCapture log;
        EXPECT_TRUE(c.load()) << c.path;
        EXPECT_TRUE(log.Contains(c.warning)) << c.path;
        ASSERT_FALSE(log.Lines().empty()) << c.path;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning) << c.path;
    }
}

// The key "Ads" comes from the catalogue entry, not from the file name. The value "cat" differs
// from the "k-1" shipped under resources, which shows which file was read.
TEST_F(ResourcesTest, CatalogueSettingsUseTheSameTypeRegistry) {
    Ship("config/ads.json", R"({"type":"AdsSettings","appKey":"cat","interval":5})");
    Ship("catalogue.json",
         R"({"labels":{"base":[{"kind":"settings","key":"Ads","file":"config/ads.json"}]}})");
    ASSERT_TRUE(Assets::LoadLabel("base")->Succeeded());
    auto ads = Assets::Get<AdsSettings>(AssetKind::Settings, "Ads");
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->appKey, "cat");
    EXPECT_EQ(Assets::Get<NetworkConfig>(AssetKind::Settings, "Ads"), nullptr);
}

} // namespace
} // namespace eng::test
