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
#include <vector>

#include "core/text.h"
#include "platform/user_folders_posix.h"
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

// Renames without ever replacing a file that is already there.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// Moves the file aside under a name of its own, with the journal files SQLite keeps beside it:
// a journal left at the old name would be taken for the new store's own. Two stores set aside
// within one second keep both.
fs::path MoveAside(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = file;
        std::string name = ".damaged-";
        name.append(stamp);
        if (n > 1) {
            name.push_back('-');
            name.append(std::to_string(n));
        }
        aside += name;
        if (RenameNoReplace(file, aside)) {
            break;
        }
        if (errno != EEXIST || n >= 100) {
            ThrowSystemError("Cannot move aside", file);
        }
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path from = file, to = aside;
        from += suffix;
        to += suffix;
        if (!RenameNoReplace(from, to) && errno != ENOENT) {
            ThrowSystemError("Cannot move aside", from);
        }
    }
    return aside;
}

std::string MovedAsideReport(const fs::path& aside) {
    return "The settings file was damaged. It was moved to '" + aside.string() +
           "' and a new one was started";
}

bool IsDamage(const SQLite::Exception& e) {
    return e.getErrorCode() == SQLITE_NOTADB || e.getErrorCode() == SQLITE_CORRUPT;
}

struct Column {
    std::string name, type;
    bool notNull;
    int primaryKey;
    friend bool operator==(const Column&, const Column&) = default;
};

std::vector<Column> ColumnsOf(SQLite::Database& db, const char* table) {
    std::vector<Column> columns;
    SQLite::Statement q(db, std::string("PRAGMA table_info(") + table + ")");
    while (q.executeStep()) {
        // SQLite matches names and type names without regard to letter case.
        columns.push_back({FoldCase(q.getColumn(1).getString()),
                           FoldCase(q.getColumn(2).getString()), q.getColumn(3).getInt() != 0,
                           q.getColumn(5).getInt()});
    }
    return columns;
}

// Whether the database holds this program's tables and nothing else, column for column. A
// database with no tables at all is a new store.
enum class Shape { Empty, Store, Foreign };

Shape ShapeOf(SQLite::Database& db) {
    std::vector<std::string> objects;
    SQLite::Statement q(db,
                        "SELECT type || ' ' || lower(name) FROM sqlite_master "
                        "WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY 1");
    while (q.executeStep())
        objects.push_back(q.getColumn(0).getString());
    if (objects.empty()) {
        return Shape::Empty;
    }
    if (objects != std::vector<std::string>{"table keys", "table reg_values"}) {
        return Shape::Foreign;
    }
    const std::vector<Column> keys = {{"id", "integer", false, 1}, {"path", "text", true, 0}};
    const std::vector<Column> values = {{"id", "integer", false, 1},
                                        {"key_id", "integer", true, 0},
                                        {"name", "text", true, 0},
                                        {"type", "integer", true, 0},
                                        {"data", "blob", false, 0}};
    return ColumnsOf(db, "keys") == keys && ColumnsOf(db, "reg_values") == values ? Shape::Store
                                                                                  : Shape::Foreign;
}

// The first statement reads the file's header, so this is where a file that is not a database
// shows. A file that is another program's database is never written: the tables are made only
// in a database that has none, in one transaction, before any statement is prepared against
// them.
int MakeSchema(SQLite::Database& db, const std::string& file) {
    try {
        db.exec("PRAGMA foreign_keys = ON");
        Shape shape = ShapeOf(db);
        if (shape == Shape::Empty) {
            db.exec("BEGIN IMMEDIATE");
            try {
                // Another copy may have made them in the meantime.
                if (ShapeOf(db) == Shape::Empty) {
                    db.exec(kSchema);
                }
                db.exec("COMMIT");
            } catch (...) {
                sqlite3_exec(db.getHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
            shape = ShapeOf(db);
        }
        if (shape == Shape::Foreign) {
            throw StoreError("'" + file +
                             "' is a database of another kind, not Vantrel's settings; it was "
                             "left as it is");
        }
    } catch (const SQLite::Exception& e) {
        if (IsDamage(e)) {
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
    SQLite::Statement findKey, addKey, names, values, count, read, write, deleteValue, deleteKey,
        keyExists;

    Connection(const fs::path& file, std::chrono::milliseconds busyTimeout)
        : db(file.c_str(), SQLite::OPEN_READWRITE, static_cast<int>(busyTimeout.count())),
          schema(MakeSchema(db, file.string())),
          findKey(db, "SELECT id FROM keys WHERE path = ?1"),
          addKey(db, "INSERT INTO keys(path) VALUES(?1)"),
          names(db, "SELECT name FROM reg_values WHERE key_id = ?1 ORDER BY id"),
          values(
              db,
              "SELECT name, type, data FROM reg_values NOT INDEXED WHERE key_id = ?1 ORDER BY id"),
          count(db, "SELECT count(*) FROM reg_values WHERE key_id = ?1"),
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
        // Damage may show on any page the operation reads, not only at the file's start.
        if (IsDamage(e)) {
            throw DamagedStoreError(file_ + ": " + e.what());
        }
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

bool SqliteRegistryStore::OpenExistingKey(std::string_view path) {
    openKey_.reset();
    return Guarded([&] {
        Using q(db_->findKey);
        q.st.bind(1, std::string(path));
        if (!q.st.executeStep())
            return false;
        openKey_ = q.st.getColumn(0).getInt64();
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

void SqliteRegistryStore::ReadValues(const std::function<void(StoredValue&)>& take) {
    if (!openKey_) {
        return;
    }
    Guarded([&] {
        Using q(db_->values);
        q.st.bind(1, *openKey_);
        StoredValue value;
        while (q.st.executeStep()) {
            // The texts are written over the last row's, so a long key's rows reuse one
            // buffer each instead of allocating their own.
            SQLite::Column name = q.st.getColumn(0);
            const char* nameText = name.getText();  // before its length, as SQLite asks
            value.name.assign(nameText, static_cast<std::size_t>(name.getBytes()));
            auto type = static_cast<std::uint32_t>(q.st.getColumn(1).getInt64());
            SQLite::Column data = q.st.getColumn(2);
            const bool isBlob = data.getType() == SQLITE_BLOB;
            // Asked for as a blob, TEXT data give their bytes unconverted, as ReadString has them.
            std::string_view bytes;
            if (!data.isNull()) {
                bytes = std::string_view(static_cast<const char*>(data.getBlob()),
                                         static_cast<std::size_t>(data.getBytes()));
            }
            value.unreadable.reset();
            try {
                value.text.assign(ValueTextIn(value.name, type, bytes));
            } catch (const UnreadableValueError& e) {
                value.text.clear();
                value.unreadable = e.what();
            }
            // WriteString stores text as a blob of its bytes with the type REG_SZ; data cut at
            // a NUL, kept as TEXT or of another type would change when written again.
            value.asWritten =
                !value.unreadable && type == kRegSz && isBlob && bytes.size() == value.text.size();
            take(value);
        }
    });
}

std::size_t SqliteRegistryStore::ValueCountHint() {
    if (!openKey_) {
        return 0;
    }
    return Guarded([&] {
        Using q(db_->count);
        q.st.bind(1, *openKey_);
        return q.st.executeStep() ? static_cast<std::size_t>(q.st.getColumn(0).getInt64())
                                  : std::size_t{0};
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
    Guarded([&] {
        // The write lock is taken at the start, where the busy timeout waits for another
        // writer; taken later, on the first write, it fails at once. A store that can only be
        // read is still read in a plain transaction, and its writes fail as they come.
        sqlite3* handle = db_->db.getHandle();
        const int rc = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_READONLY) {
            db_->db.exec("BEGIN");
        } else if (rc != SQLITE_OK) {
            throw SQLite::Exception(handle, rc);
        }
    });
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
        throw StoreError(
            "neither XDG_CONFIG_HOME nor HOME is set, so there is no folder to keep them in");
    }
    return base / "Korvath" / "Vantrel" / "store.sqlite";
}

OpenedStore OpenSqliteStore(const fs::path& file, std::chrono::milliseconds busyTimeout) {
    OpenedStore opened;
    if (std::string error = MakeUserFolders(file.parent_path()); !error.empty()) {
        throw StoreError(error);
    }
    MakeStoreFile(file);
    try {
        opened.store = std::make_unique<SqliteRegistryStore>(file, busyTimeout);
    } catch (const DamagedStoreError&) {
        fs::path aside = MoveAside(file);
        MakeStoreFile(file);
        opened.store = std::make_unique<SqliteRegistryStore>(file, busyTimeout);
        opened.reports.push_back(MovedAsideReport(aside));
    }
    opened.setAside = [file] { return MovedAsideReport(MoveAside(file)); };
    return opened;
}

StoreOpener SqliteStoreOpener(fs::path file, std::chrono::milliseconds busyTimeout) {
    return [file = std::move(file), busyTimeout] { return OpenSqliteStore(file, busyTimeout); };
}

}  // namespace vantrel
