#include "platform/sqlite_registry_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/file_system.h"
#include "platform/user_store.h"

namespace fs = std::filesystem;

namespace vantrel {

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS keys(id INTEGER PRIMARY KEY,
                                path TEXT NOT NULL UNIQUE COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS reg_values(id INTEGER PRIMARY KEY,
                                      key_id INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
                                      name TEXT NOT NULL COLLATE NOCASE,
                                      type INTEGER NOT NULL,
                                      data BLOB,
                                      UNIQUE(key_id, name));
)";

// The LIKE pattern of the paths below a key; '!' escapes the wildcards a path may hold.
std::string BelowKeyPattern(std::string_view path) {
    std::string pattern;
    for (char c : path) {
        if (c == '%' || c == '_' || c == '!') {
            pattern += '!';
        }
        pattern += c;
    }
    pattern += "\\%";
    return pattern;
}

// sqlite3_bind_blob binds NULL for a null pointer; an empty text is data of no bytes.
const void* BytesOf(std::string_view text) {
    return text.empty() ? "" : text.data();
}

// Resets the statement when the operation is done with it, so that no finished statement
// holds the database open for reading.
struct Using {
    SQLite::Statement& st;
    explicit Using(SQLite::Statement& s) : st(s) {
        st.reset();
        st.clearBindings();
    }
    ~Using() { st.tryReset(); }
};

[[noreturn]] void ThrowSystemError(const std::string& what, const fs::path& path) {
    throw StoreError(what + " '" + path.string() + "': " + std::strerror(errno));
}

// Creates the folder and any missing folder above it, each readable by its owner alone.
void MakeFolders(const fs::path& folder) {
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            ThrowSystemError("Cannot create the folder", partial);
        }
    }
}

// The file is created here rather than by SQLite, so that it is never readable by others,
// whatever the umask; SQLite gives its journal the mode of the file.
void MakeStoreFile(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        ThrowSystemError("Cannot create", file);
    }
}

fs::path MoveAside(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path aside = file;
    aside += std::string(".damaged-") + stamp;
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
        ThrowSystemError("Cannot move aside", file);
    }
    return aside;
}

// The first statement reads the file's header, so this is where a file that is not a database
// shows. The tables are made before any statement is prepared against them.
int MakeSchema(SQLite::Database& db) {
    try {
        db.exec("PRAGMA foreign_keys = ON");
        db.exec(kSchema);
    } catch (const SQLite::Exception& e) {
        int code = e.getErrorCode();
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
            throw DamagedStoreError(e.what());
        }
        throw;
    }
    return 0;
}

}  // namespace

struct SqliteRegistryStore::Connection {
    SQLite::Database db;
    int schema;  // the tables exist before the statements below are prepared
    SQLite::Statement findKey, addKey, names, read, write, deleteValue, deleteKey, keyExists;

    Connection(const fs::path& file, std::chrono::milliseconds busyTimeout)
        : db(file.c_str(), SQLite::OPEN_READWRITE, static_cast<int>(busyTimeout.count())),
          schema(MakeSchema(db)),
          findKey(db, "SELECT id FROM keys WHERE path = ?1"),
          addKey(db, "INSERT INTO keys(path) VALUES(?1)"),
          names(db, "SELECT name FROM reg_values WHERE key_id = ?1 ORDER BY id"),
          read(db, "SELECT type, data FROM reg_values WHERE key_id = ?1 AND name = ?2"),
          write(db,
                "INSERT INTO reg_values(key_id, name, type, data) VALUES(?1, ?2, ?3, ?4) "
                "ON CONFLICT(key_id, name) DO UPDATE SET type = excluded.type, "
                "data = excluded.data"),
          deleteValue(db, "DELETE FROM reg_values WHERE key_id = ?1 AND name = ?2"),
          deleteKey(db, "DELETE FROM keys WHERE path = ?1 OR path LIKE ?2 ESCAPE '!'"),
          keyExists(db, "SELECT 1 FROM keys WHERE id = ?1") {}
};

template <class F>
auto SqliteRegistryStore::Guarded(F f) -> decltype(f()) {
    try {
        return f();
    } catch (const SQLite::Exception& e) {
        throw StoreError(file_ + ": " + e.what());
    }
}

SqliteRegistryStore::SqliteRegistryStore(const fs::path& file,
                                         std::chrono::milliseconds busyTimeout)
    : file_(file.string()) {
    Guarded([&] { db_ = std::make_unique<Connection>(file, busyTimeout); });
}

SqliteRegistryStore::~SqliteRegistryStore() = default;

std::int64_t SqliteRegistryStore::OpenedKeyId() const {
    if (!openKey_) {
        throw StoreError(file_ + ": no key is open");
    }
    return *openKey_;
}

bool SqliteRegistryStore::OpenKey(std::string_view path) {
    openKey_.reset();
    return Guarded([&] {
        std::string p(path);
        {
            Using q(db_->findKey);
            q.st.bind(1, p);
            if (q.st.executeStep()) {
                openKey_ = q.st.getColumn(0).getInt64();
                return true;
            }
        }
        Using add(db_->addKey);
        add.st.bind(1, p);
        add.st.exec();
        openKey_ = db_->db.getLastInsertRowid();
        return true;
    });
}

std::vector<std::string> SqliteRegistryStore::GetValueNames() {
    if (!openKey_) {
        return {};
    }
    return Guarded([&] {
        std::vector<std::string> names;
        Using q(db_->names);
        q.st.bind(1, *openKey_);
        while (q.st.executeStep()) {
            names.push_back(q.st.getColumn(0).getString());
        }
        return names;
    });
}

std::string SqliteRegistryStore::ReadString(std::string_view name) {
    if (!openKey_) {
        return {};
    }
    return Guarded([&] {
        Using q(db_->read);
        q.st.bind(1, *openKey_);
        q.st.bind(2, std::string(name));
        if (!q.st.executeStep()) {
            return std::string();
        }
        auto type = static_cast<std::uint32_t>(q.st.getColumn(0).getInt64());
        SQLite::Column data = q.st.getColumn(1);
        return ValueText(name, type, data.isNull() ? std::string() : data.getString());
    });
}

void SqliteRegistryStore::WriteString(std::string_view name, std::string_view text) {
    std::int64_t key = OpenedKeyId();
    Guarded([&] {
        Using w(db_->write);
        w.st.bind(1, key);
        w.st.bind(2, std::string(name));
        w.st.bind(3, static_cast<std::int64_t>(kRegSz));
        // The text outlives the statement's run, so SQLite need not copy it.
        w.st.bindNoCopy(4, BytesOf(text), static_cast<int>(text.size()));
        w.st.exec();
    });
}

void SqliteRegistryStore::DeleteValue(std::string_view name) {
    if (!openKey_) {
        return;
    }
    Guarded([&] {
        Using d(db_->deleteValue);
        d.st.bind(1, *openKey_);
        d.st.bind(2, std::string(name));
        d.st.exec();
    });
}

void SqliteRegistryStore::DeleteKey(std::string_view path) {
    Guarded([&] {
        {
            Using d(db_->deleteKey);
            d.st.bind(1, std::string(path));
            d.st.bind(2, BelowKeyPattern(path));
            d.st.exec();
        }
        if (openKey_) {
            Using q(db_->keyExists);
            q.st.bind(1, *openKey_);
            if (!q.st.executeStep()) {
                openKey_.reset();
            }
        }
    });
}

void SqliteRegistryStore::CloseKey() {
    openKey_.reset();
}

void SqliteRegistryStore::BeginTransaction() {
    Guarded([&] { db_->db.exec("BEGIN"); });
}

void SqliteRegistryStore::CommitTransaction() {
    Guarded([&] { db_->db.exec("COMMIT"); });
}

void SqliteRegistryStore::RollbackTransaction() noexcept {
    openKey_.reset();
    if (db_ && !sqlite3_get_autocommit(db_->db.getHandle())) {
        // Should the rollback itself fail, closing the connection still undoes the
        // transaction.
        sqlite3_exec(db_->db.getHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

fs::path UserStoreFile() {
    const fs::path base = UserConfigHome();
    if (base.empty()) {
        throw StoreError("Neither XDG_CONFIG_HOME nor HOME is set");
    }
    return base / "Korvath" / "Vantrel" / "store.sqlite";
}

OpenedStore OpenSqliteStore(const fs::path& file, std::chrono::milliseconds busyTimeout) {
    OpenedStore opened;
    MakeFolders(file.parent_path());
    MakeStoreFile(file);
    try {
        opened.store = std::make_unique<SqliteRegistryStore>(file, busyTimeout);
    } catch (const DamagedStoreError&) {
        fs::path aside = MoveAside(file);
        MakeStoreFile(file);
        opened.store = std::make_unique<SqliteRegistryStore>(file, busyTimeout);
        opened.reports.push_back("The settings file was damaged. It was moved to '" +
                                 aside.string() + "' and a new one was started");
    }
    return opened;
}

StoreOpener SqliteStoreOpener(fs::path file, std::chrono::milliseconds busyTimeout) {
    return [file = std::move(file), busyTimeout] { return OpenSqliteStore(file, busyTimeout); };
}

StoreOpener UserStoreOpener() {
    return [] { return OpenSqliteStore(UserStoreFile()); };
}

}  // namespace vantrel
