// A save killed at any moment leaves the store whole: the lists before it or after it, never a
// mixture of the two.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/sqlite_registry_store.h"
#include "store_test_support.h"

using namespace vantrel;
using vantrel::testing::CrashLists;
using vantrel::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// A child process that saves the two sets of lists in turn, as Exit would, until it is
// killed; it is killed and collected at the latest when the object goes.
class SavingChild {
  public:
    SavingChild(const fs::path& file, const StoredLists& firstSaved, const StoredLists& then) {
        pid_ = fork();
        if (pid_ == 0) {
            // The child never returns into the test; a test that dies takes it along.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            try {
                for (bool turn = false;; turn = !turn) {
                    OpenedStore opened = OpenSqliteStore(file);
                    SaveSettings(*opened.store, turn ? then : firstSaved);
                }
            } catch (...) {
            }
            _exit(1);
        }
    }
    ~SavingChild() { Kill(); }

    bool Started() const { return pid_ > 0; }

    // True when the child was still saving.
    bool Kill() {
        if (pid_ <= 0) {
            return false;
        }
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status);
    }

  private:
    pid_t pid_ = -1;
};

}  // namespace

TEST(StoreCrash, AKilledSaveLeavesTheOldOrTheNewListsNeverAMixture) {
    TempFolder tmp;
    fs::path file = tmp.path() / "store.sqlite";
    const StoredLists lists[] = {CrashLists(false), CrashLists(true)};

    SettingsSession seed(SqliteStoreOpener(file));
    ASSERT_FALSE(seed.Load().failed);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(seed.Save(lists[0]).saved);
    auto oneSave = std::chrono::steady_clock::now() - start;

    // Each kill comes at a random moment of the child's first save or just after it.
    unsigned seedValue = std::random_device{}();
    std::mt19937 random(seedValue);
    std::uniform_int_distribution<long long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(oneSave).count() * 5 / 4);
    int held = 0;
    int withinASave = 0;
    for (int round = 0; round < 50; ++round) {
        SavingChild child(file, lists[1 - held], lists[held]);
        ASSERT_TRUE(child.Started());
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_TRUE(child.Kill()) << "the saving child ended by itself";
        // A journal left behind means the kill came in the middle of a save.
        withinASave += fs::exists(tmp.path() / "store.sqlite-journal");

        LoadResult r = SettingsSession(SqliteStoreOpener(file)).Load();
        ASSERT_FALSE(r.failed) << "round " << round << ", random seed " << seedValue;
        ASSERT_TRUE(r.reports.empty()) << r.reports[0];
        ASSERT_TRUE(r.lists == lists[0] || r.lists == lists[1])
            << "round " << round << ", random seed " << seedValue << ": " << r.lists.Alarms.size()
            << " alarms, " << r.lists.Recent.size() << " recent, " << r.lists.Defaults.size()
            << " defaults";
        held = r.lists == lists[1];
    }
    RecordProperty("KilledWithinASave", withinASave);
    std::printf("%d of 50 kills came within a save\n", withinASave);
}
