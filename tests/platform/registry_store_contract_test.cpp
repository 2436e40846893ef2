// What the load and the save rely on from any registry store, checked on each store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/sqlite_registry_store.h"
#include "store_test_support.h"
#include "support/memory_registry_store.h"

using namespace vantrel;

namespace {

struct StoreKind {
    std::string name;
    std::function<std::unique_ptr<RegistryStore>(const std::filesystem::path& folder)> make;

    friend void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }
};

// Every value ReadValues hands over, in its order.
std::vector<StoredValue> ValuesOf(RegistryStore& store) {
    std::vector<StoredValue> values;
    store.ReadValues([&](StoredValue& value) { values.push_back(value); });
    return values;
}

class RegistryStoreContract : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override { store = GetParam().make(folder.path()); }

    std::vector<std::string> NamesOf(std::string_view key) {
        EXPECT_TRUE(store->OpenKey(key));
        std::vector<std::string> names = store->GetValueNames();
        store->CloseKey();
        return names;
    }

    vantrel::testing::TempFolder folder;
    std::unique_ptr<RegistryStore> store;
};

}  // namespace

TEST_P(RegistryStoreContract, KeysMatchWithoutRegardToLetterCase) {
    ASSERT_TRUE(store->OpenKey("Software\\Korvath\\Vantrel\\Recent"));
    store->WriteString("0", "/a");
    store->CloseKey();
    ASSERT_TRUE(store->OpenKey("SOFTWARE\\korvath\\VANTREL\\recent"));
    EXPECT_EQ(store->GetValueNames(), std::vector<std::string>{"0"});
    EXPECT_EQ(store->ReadString("0"), "/a");
}

TEST_P(RegistryStoreContract, ValuesKeepTheOrderOfTheirCreationWhenOverwritten) {
    ASSERT_TRUE(store->OpenKey("K"));
    for (const char* name : {"2", "0", "x", "1"}) {
        store->WriteString(name, std::string("first ") + name);
    }
    store->WriteString("0", "second 0");
    store->WriteString("X", "second x");  // value names match without regard to case too
    EXPECT_EQ(store->GetValueNames(), (std::vector<std::string>{"2", "0", "x", "1"}));
    EXPECT_EQ(store->ReadString("0"), "second 0");
    EXPECT_EQ(store->ReadString("x"), "second x");
    EXPECT_EQ(store->ReadString("1"), "first 1");
}

TEST_P(RegistryStoreContract, ReadsWhatWasWrittenByteForByte) {
    ASSERT_TRUE(store->OpenKey("K"));
    const std::string texts[] = {"", "plain", "\xE9\xFF\x80", "a|b|c|", std::string(5000, 'z')};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        store->WriteString(std::to_string(i), texts[i]);
    }
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(store->ReadString(std::to_string(i)), texts[i]) << i;
    }
    EXPECT_EQ(store->ReadString("missing"), "");
}

TEST_P(RegistryStoreContract, DeletingAKeyDeletesTheKeysBelowItOnly) {
    for (const char* key : {"A\\B", "A\\B\\C", "a\\b\\c\\d", "A\\BC", "A\\B_", "A\\%"}) {
        ASSERT_TRUE(store->OpenKey(key));
        store->WriteString("v", key);
        store->CloseKey();
    }
    store->DeleteKey("a\\B");
    store->DeleteKey("A\\missing");  // no error
    EXPECT_TRUE(NamesOf("A\\B").empty());
    EXPECT_TRUE(NamesOf("A\\B\\C").empty());
    EXPECT_TRUE(NamesOf("A\\B\\C\\D").empty());
    EXPECT_EQ(NamesOf("A\\BC"), std::vector<std::string>{"v"});
    EXPECT_EQ(NamesOf("A\\B_"), std::vector<std::string>{"v"});
    EXPECT_EQ(NamesOf("A\\%"), std::vector<std::string>{"v"});
}

TEST_P(RegistryStoreContract, DeletesValuesByName) {
    ASSERT_TRUE(store->OpenKey("K"));
    store->WriteString("a", "1");
    store->WriteString("b", "2");
    store->DeleteValue("A");
    store->DeleteValue("missing");  // no error
    EXPECT_EQ(store->GetValueNames(), std::vector<std::string>{"b"});
}

TEST_P(RegistryStoreContract, WithoutAnOpenKeyNothingIsListedOrWritten) {
    EXPECT_TRUE(store->GetValueNames().empty());
    EXPECT_EQ(store->ReadString("0"), "");
    EXPECT_THROW(store->WriteString("0", "x"), StoreError);
    ASSERT_TRUE(store->OpenKey("K"));
    store->CloseKey();
    EXPECT_THROW(store->WriteString("0", "x"), StoreError);
}

TEST_P(RegistryStoreContract, ARolledBackTransactionLeavesNothingBehind) {
    ASSERT_TRUE(store->OpenKey("K"));
    store->WriteString("kept", "1");
    store->CloseKey();

    store->BeginTransaction();
    store->DeleteKey("K");
    ASSERT_TRUE(store->OpenKey("K"));
    store->WriteString("lost", "2");
    ASSERT_TRUE(store->OpenKey("New"));
    store->WriteString("lost", "3");
    store->RollbackTransaction();
    EXPECT_EQ(NamesOf("K"), std::vector<std::string>{"kept"});
    EXPECT_TRUE(NamesOf("New").empty());

    store->BeginTransaction();
    ASSERT_TRUE(store->OpenKey("K"));
    store->WriteString("committed", "4");
    store->CommitTransaction();
    EXPECT_EQ(NamesOf("K"), (std::vector<std::string>{"kept", "committed"}));
}

// The load and the save read a whole key at once: it must give what GetValueNames and
// ReadString give, value for value.
TEST_P(RegistryStoreContract, ReadValuesGivesTheKeyAsTheValueByValueReadsGiveIt) {
    EXPECT_TRUE(ValuesOf(*store).empty());  // no key open
    ASSERT_TRUE(store->OpenKey("K"));
    EXPECT_TRUE(ValuesOf(*store).empty());
    const std::pair<const char*, std::string> writes[] = {
        {"2", "two"}, {"x", ""}, {"0", "\xE9\xFF"}, {"1", std::string(5000, 'z')}, {"X", "again"}};
    for (const auto& [name, text] : writes) {
        store->WriteString(name, text);
    }
    std::vector<StoredValue> values = ValuesOf(*store);
    std::vector<std::string> names;
    for (const StoredValue& value : values) {
        names.push_back(value.name);
        EXPECT_EQ(value.text, store->ReadString(value.name)) << value.name;
        EXPECT_FALSE(value.unreadable) << value.name;
    }
    EXPECT_EQ(names, store->GetValueNames());
    EXPECT_EQ(names.size(), 4u);
    store->CloseKey();
    EXPECT_TRUE(ValuesOf(*store).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, RegistryStoreContract,
    ::testing::Values(StoreKind{"Memory",
                                [](const std::filesystem::path&) -> std::unique_ptr<RegistryStore> {
                                    return std::make_unique<MemoryRegistryStore>();
                                }},
                      StoreKind{"Sqlite",
                                [](const std::filesystem::path& folder) {
                                    return OpenSqliteStore(folder / "store.sqlite").store;
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return info.param.name; });
