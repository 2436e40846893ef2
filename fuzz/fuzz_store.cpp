// Arbitrary stored values through the load and the save of the three lists: nothing may crash,
// a save that fails part-way leaves the store as it was, and what was loaded is saved back
// byte for byte, so a second load gives the same lists and a second save changes nothing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_store.h"
#include "support/memory_registry_store.h"

using namespace vantrel;

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// The input, read a piece at a time; a piece past its end is empty.
struct Input {
    const std::uint8_t* data;
    std::size_t size;

    std::uint8_t Byte() {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    std::string Text() {
        std::size_t length = Byte();
        length = length < size ? length : size;
        std::string text(reinterpret_cast<const char*>(data), length);
        data += length;
        size -= length;
        return text;
    }
};

// The keys a value may be seeded into: the three lists' keys, in the letter case the save
// uses and in another, their parent and a key the lists do not use.
constexpr std::string_view kKeys[] = {
    kAlarmsKey,
    kRecentKey,
    kDefaultsKey,
    "SOFTWARE\\korvath\\VANTREL\\alarms",
    "software\\Korvath\\Vantrel\\RECENT",
    "Software\\Korvath\\Vantrel\\defaults",
    kBaseKey,
    "Software\\Korvath\\Vantrel\\Other",
};

constexpr std::uint32_t kTypes[] = {kRegSz, kRegExpandSz, kRegBinary, kRegDword, kRegMultiSz, 0};

std::string AlarmRecord(const AlarmRow& row) {
    return row.Schedule + '|' + row.Time + '|' + row.File + '|' + row.OpenWith + '|';
}

// Each key of a list lists exactly the values "0" to "N-1", in that order, as text, each the
// record of its row.
template <class List, class Record>
void CheckSaved(const MemoryRegistryStore& store, std::string_view key, const List& list,
                Record record) {
    const std::vector<MemoryRegistryStore::Value> values = store.ValuesOf(key);
    Check(values.size() == list.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        Check(values[i].name == std::to_string(i));
        Check(values[i].type == kRegSz);
        Check(values[i].data == record(list[i]));
    }
}

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool OutsideTheLists(std::string_view path) {
    for (std::string_view list : {kAlarmsKey, kRecentKey, kDefaultsKey}) {
        if (path.size() == list.size() &&
            std::equal(path.begin(), path.end(), list.begin(),
                       [](char a, char b) { return Fold(a) == Fold(b); }))
            return false;
    }
    return true;
}

// The keys outside the three lists, as they stand.
std::vector<MemoryRegistryStore::Key> OtherKeys(const MemoryRegistryStore& store) {
    std::vector<MemoryRegistryStore::Key> others;
    for (const MemoryRegistryStore::Key& key : store.Keys()) {
        if (OutsideTheLists(key.path))
            others.push_back(key);
    }
    return others;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the operation at which a first save attempt fails (0: none); then
    // come values, each as key, type, name and data.
    Input in{data, size};
    const std::uint8_t failAt = in.Byte();
    MemoryRegistryStore store;
    while (in.size > 0) {
        const std::uint8_t key = in.Byte();
        const std::uint8_t type = in.Byte();
        std::string name = in.Text();
        std::string value = in.Text();
        store.Seed(kKeys[key % std::size(kKeys)],
                   {std::move(name), kTypes[type % std::size(kTypes)], std::move(value)});
    }

    const LoadResult first = LoadSettings(store);
    Check(!first.failed);
    Check(first.reports.size() <= 1);
    const std::vector<MemoryRegistryStore::Key> others = OtherKeys(store);

    if (failAt != 0) {
        const std::vector<MemoryRegistryStore::Key> before = store.Keys();
        int operations = 0;
        store.allow = [&](MemoryRegistryStore::Op, std::string_view, std::string_view) {
            return ++operations != failAt;
        };
        try {
            SaveSettings(store, first.lists);
        } catch (const Error&) {
            Check(store.Keys() == before);
        }
        store.allow = nullptr;
    }

    SaveSettings(store, first.lists);
    CheckSaved(store, kAlarmsKey, first.lists.Alarms, AlarmRecord);
    CheckSaved(store, kRecentKey, first.lists.Recent, [](const std::string& s) { return s; });
    CheckSaved(store, kDefaultsKey, first.lists.Defaults,
               [](const DefaultsRow& row) { return row.Ext + '|' + row.App + '|'; });
    Check(OtherKeys(store) == others);

    const LoadResult second = LoadSettings(store);
    Check(!second.failed);
    Check(second.reports.empty());
    Check(second.lists == first.lists);

    const std::vector<MemoryRegistryStore::Key> saved = store.Keys();
    SaveSettings(store, second.lists);
    Check(store.Keys() == saved);
    return 0;
}
