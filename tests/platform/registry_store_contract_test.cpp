// What the load and the save rely on from any registry store, checked on each store: the memory
// and SQLite stores, and in the Windows build the store on the Windows registry.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings_store.h"
#ifdef _WIN32
#include "platform/win32_registry_store.h"
#include "win32_registry_support.h"
#else
#include "platform/sqlite_registry_store.h"
#include "store_test_support.h"
#include "support/memory_registry_store.h"
#endif

using namespace vantrel;

namespace {

// A store to check, and where it keeps what it holds (a folder, a registry key of its own),
// which lasts until the store has gone.
struct StoreUnderTest {
    std::shared_ptr<void> place;
    std::unique_ptr<RegistryStore> store;
};

struct StoreKind {
    std::string name;
    std::function<StoreUnderTest()> make;

    friend void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }
};

// Every key of the cases lies below the program's own key: a store may keep its transactions
// within that key, as the store on the Windows registry does.
std::string Key(std::string_view below) {
    return std::string(kBaseKey) + "\\" + std::string(below);
}

// Every value ReadValues hands over, in its order.
std::vector<StoredValue> ValuesOf(RegistryStore& store) {
    std::vector<StoredValue> values;
    store.ReadValues([&](StoredValue& value) { values.push_back(value); });
    return values;
}

class RegistryStoreContract : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        StoreUnderTest made = GetParam().make();
        place = std::move(made.place);
        store = std::move(made.store);
    }

    std::vector<std::string> NamesOf(std::string_view key) {
        EXPECT_TRUE(store->OpenKey(key));
        std::vector<std::string> names = store->GetValueNames();
        store->CloseKey();
        return names;
    }

    std::shared_ptr<void> place;
    std::unique_ptr<RegistryStore> store;  // goes before its place
};

}  // namespace

TEST_P(RegistryStoreContract, KeysMatchWithoutRegardToLetterCase) {
    ASSERT_TRUE(store->OpenKey(Key("Recent")));
    store->WriteString("0", "/a");
    store->CloseKey();
    ASSERT_TRUE(store->OpenKey("SOFTWARE\\korvath\\VANTREL\\recent"));
    EXPECT_EQ(store->GetValueNames(), std::vector<std::string>{"0"});
    EXPECT_EQ(store->ReadString("0"), "/a");
}

// A list loads in the order its save wrote it: the index names "0", "1", ... by number (so "10"
// after "9"), the other names after them, and an overwritten value keeps its place.
TEST_P(RegistryStoreContract, IndexNamesKeepTheOrderOfTheirNumbersWhenOverwritten) {
    ASSERT_TRUE(store->OpenKey(Key("K")));
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back(std::to_string(i));
        store->WriteString(names.back(), "first " + names.back());
    }
    names.push_back("x");
    store->WriteString("x", "first x");
    store->WriteString("10", "second 10");
    store->WriteString("0", "second 0");
    store->WriteString("X", "second x");  // value names match without regard to case too
    EXPECT_EQ(store->GetValueNames(), names);
    EXPECT_EQ(store->ReadString("0"), "second 0");
    EXPECT_EQ(store->ReadString("10"), "second 10");
    EXPECT_EQ(store->ReadString("x"), "second x");
    EXPECT_EQ(store->ReadString("1"), "first 1");
}

TEST_P(RegistryStoreContract, ReadsWhatWasWrittenByteForByte) {
    ASSERT_TRUE(store->OpenKey(Key("K")));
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
        ASSERT_TRUE(store->OpenKey(Key(key)));
        store->WriteString("v", key);
    }
    ASSERT_TRUE(store->OpenKey(Key("A\\B\\C")));
    store->DeleteKey(Key("a\\B"));
    store->DeleteKey(Key("A\\missing"));  // no error
    // The open key went with it.
    EXPECT_THROW(store->WriteString("v", "x"), StoreError);
    for (const char* gone : {"A\\B", "A\\B\\C", "A\\B\\C\\D"}) {
        EXPECT_FALSE(store->OpenExistingKey(Key(gone))) << gone;
    }
    for (const char* kept : {"A\\BC", "A\\B_", "A\\%"}) {
        EXPECT_EQ(NamesOf(Key(kept)), std::vector<std::string>{"v"}) << kept;
    }
}

TEST_P(RegistryStoreContract, DeletesValuesByName) {
    ASSERT_TRUE(store->OpenKey(Key("K")));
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
    ASSERT_TRUE(store->OpenKey(Key("K")));
    store->CloseKey();
    EXPECT_THROW(store->WriteString("0", "x"), StoreError);
}

// The values are named as a save names them, whose order every store keeps.
TEST_P(RegistryStoreContract, ARolledBackTransactionLeavesNothingBehind) {
    ASSERT_TRUE(store->OpenKey(Key("K")));
    store->WriteString("0", "kept");
    store->CloseKey();

    store->BeginTransaction();
    store->DeleteKey(Key("K"));
    ASSERT_TRUE(store->OpenKey(Key("K")));
    store->WriteString("1", "lost");
    ASSERT_TRUE(store->OpenKey(Key("New")));
    store->WriteString("0", "lost");
    store->RollbackTransaction();
    EXPECT_EQ(NamesOf(Key("K")), std::vector<std::string>{"0"});
    EXPECT_TRUE(NamesOf(Key("New")).empty());

    store->BeginTransaction();
    ASSERT_TRUE(store->OpenKey(Key("K")));
    store->WriteString("1", "committed");
    store->CommitTransaction();
    ASSERT_TRUE(store->OpenKey(Key("K")));
    EXPECT_EQ(store->GetValueNames(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(store->ReadString("0"), "kept");
    EXPECT_EQ(store->ReadString("1"), "committed");
}

// The load and the save read a whole key at once: it must give what GetValueNames and
// ReadString give, value for value.
TEST_P(RegistryStoreContract, ReadValuesGivesTheKeyAsTheValueByValueReadsGiveIt) {
    EXPECT_TRUE(ValuesOf(*store).empty());  // no key open
    ASSERT_TRUE(store->OpenKey(Key("K")));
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

#ifndef _WIN32
// The stores of this platform keep every value where it was first created. The Windows
// registry keeps no order of values, and its store puts the index names in order of number
// (the case above).
class StoresKeepingCreationOrder : public RegistryStoreContract {};

TEST_P(StoresKeepingCreationOrder, ValuesKeepTheOrderOfTheirCreationWhenOverwritten) {
    ASSERT_TRUE(store->OpenKey(Key("K")));
    for (const char* name : {"2", "0", "x", "1"}) {
        store->WriteString(name, std::string("first ") + name);
    }
    store->WriteString("0", "second 0");
    store->WriteString("X", "second x");
    EXPECT_EQ(store->GetValueNames(), (std::vector<std::string>{"2", "0", "x", "1"}));
    EXPECT_EQ(store->ReadString("0"), "second 0");
    EXPECT_EQ(store->ReadString("x"), "second x");
    EXPECT_EQ(store->ReadString("1"), "first 1");
}

const auto kStores = ::testing::Values(
    StoreKind{"Memory",
              [] {
                  return StoreUnderTest{nullptr, std::make_unique<MemoryRegistryStore>()};
              }},
    StoreKind{
        "Sqlite", [] {
            auto folder = std::make_shared<vantrel::testing::TempFolder>();
            return StoreUnderTest{folder, OpenSqliteStore(folder->path() / "store.sqlite").store};
        }});
const auto kStoreName = [](const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param.name;
};

INSTANTIATE_TEST_SUITE_P(Stores, RegistryStoreContract, kStores, kStoreName);
INSTANTIATE_TEST_SUITE_P(Stores, StoresKeepingCreationOrder, kStores, kStoreName);
#else
// The store takes its paths from a key of the test's own below the current user's root, as the
// program's store takes them from the root itself.
INSTANTIATE_TEST_SUITE_P(
    Stores, RegistryStoreContract,
    ::testing::Values(StoreKind{
        "Win32",
        [] {
            auto scratch = std::make_shared<vantrel::testing::ScratchKey>(
                "Software\\Korvath\\Vantrel contract test");
            return StoreUnderTest{scratch, std::make_unique<Win32RegistryStore>(scratch->handle())};
        }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return info.param.name; });
#endif
