/*
 * Reads and creates the key file through plain POSIX calls. read() opens the file, checks the open
 * descriptor and only then takes the bytes; create() prepares the folder, writes and syncs a
 * temporary file, links it to the final name and falls back to read() when that name is already
 * taken.
 */
#include "core/secrets/key_store_file.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kevora {
namespace {

/// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
public:
    // Takes over `fd`; a negative one, from a failed open, is accepted and never closed.
    explicit FileDescriptor(int fd)
        : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

/// Repeats a read or write until all `size` bytes are moved; false on an error or end of file.
template <typename Byte, typename Transfer>
bool transferAll(int fd, Byte* data, std::size_t size, Transfer transfer) {
    while (size > 0) {
        const ssize_t count = transfer(fd, data, size);
        // A signal came before any byte was moved, so the same call is simply repeated.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        // A call may move less than asked: if 4 of 10 bytes went through, the next one asks for 6,
        // starting 4 further on.
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

bool readAll(int fd, unsigned char* data, std::size_t size) {
    return transferAll(fd, data, size, ::read);
}

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    return transferAll(fd, data, size, ::write);
}

bool makePrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // create_directories() gives true only when it made the folder, so the mode of a folder that
    // was already there is left alone.
    if (std::filesystem::create_directories(folder, error))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
    return !error && std::filesystem::is_directory(folder, error);
}

void syncFolder(const std::filesystem::path& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

} // namespace

FileKeyStore::FileKeyStore(std::filesystem::path file)
    : m_file(std::move(file)) {}

FileKeyStore::Found FileKeyStore::read() const {
    const FileDescriptor fd(::open(m_file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    // Only a missing file counts as absent. A symbolic link (refused by O_NOFOLLOW) or a denied
    // open still reports `exists`, which keeps KeyStore from making a second key.
    if (fd.get() < 0)
        return {.exists = errno != ENOENT, .key = std::nullopt};

    struct stat status {};
    // Checked on the descriptor, not the path, so the file examined is the one read. The mode may
    // hold nothing beyond 0600: 0400 passes, while 0640 leaves 0040 and is refused.
    const bool usable = ::fstat(fd.get(), &status) == 0 && S_ISREG(status.st_mode) &&
                        status.st_uid == ::geteuid() && (status.st_mode & 07777 & ~0600) == 0 &&
                        status.st_size == static_cast<off_t>(ProtectedValueKey::size);
    if (!usable)
        return {.exists = true, .key = std::nullopt};

    std::array<unsigned char, ProtectedValueKey::size> bytes{};
    std::optional<ProtectedValueKey> key;
    if (readAll(fd.get(), bytes.data(), bytes.size()))
        key = ProtectedValueKey::fromBytes(bytes);
    bytes.fill(0);
    return {.exists = true, .key = std::move(key)};
}

std::optional<ProtectedValueKey> FileKeyStore::create(const ProtectedValueKey& key) const {
    const std::filesystem::path folder = m_file.parent_path();
    if (!makePrivateFolder(folder))
        return std::nullopt;

    // Written under a temporary name and linked into place, so that no reader ever sees a
    // half-written key and a second process that races us keeps the first key made.
    std::string temporary = (folder / (m_file.filename().string() + ".XXXXXX")).string();
    const int raw = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
    if (raw < 0)
        return std::nullopt;
    bool written = false;
    {
        const FileDescriptor fd(raw);
        // The bytes reach the disk before the final name exists, so that name never stands for
        // unsynced content.
        written = writeAll(fd.get(), key.data(), ProtectedValueKey::size) && ::fsync(fd.get()) == 0;
    }
    // Unlike a rename, link() fails with EEXIST instead of replacing a file that is already there.
    const bool linked = written && ::link(temporary.c_str(), m_file.c_str()) == 0;
    // Saved at once, because the unlink() that follows may change errno.
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked) {
        // Syncing the folder makes the new name itself last; a failure is ignored, since the key
        // is already in place.
        syncFolder(folder);
        return key;
    }
    // `linkError` comes from link() only when `written` is true, so both are tested. The other
    // file passes the same checks in read() and may still give none.
    if (written && linkError == EEXIST)
        return read().key;
    return std::nullopt;
}

} // namespace kevora
