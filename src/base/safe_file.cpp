#include "base/safe_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/path_text.h"
#include "base/platform.h"
#include "base/shown_text.h"

namespace rq810 {

namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int MaxLinkDepth = 40;
constexpr const char* TempTag = ".rq810-";
// What a temporary name adds to the prefix: a process number (at most 7 digits on Linux), "-"
// and the six characters mkostemp fills in.
constexpr std::size_t TempSuffixRoom = 7 + 1 + 6;
// Hexadecimal digits of the target name's hash that keep a shortened prefix its own.
constexpr std::size_t NameHashDigits = 16;
// Beyond any log a spreadsheet holds open, and beyond the lines that wait for one.
constexpr std::size_t ReplayCap = std::size_t{64} << 20;

class RefusalCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "rq810-file"; }
    std::string message(int value) const override {
        switch (static_cast<FileRefusal>(value)) {
            case FileRefusal::NotRegularFile:
                return "not a regular file (a device, FIFO or socket is never read or replaced)";
            case FileRefusal::TooLarge:
                return "larger than any file of its kind";
            case FileRefusal::LinkAtNewName:
                return "a link (a new file is never created through one)";
        }
        return "file refused";
    }
};

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The first bytes of name, at most max of them, never ending inside a UTF-8 character.
std::string_view leadingBytes(std::string_view name, std::size_t max) {
    if (name.size() <= max) {
        return name;
    }
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

// FNV-1a: stable across runs and builds, so a later save finds the temporaries of an earlier one.
std::string nameHash(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    char text[NameHashDigits + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Temporary files of target left by saves whose process has ended. A running save holds a lock
// on its file, so neither a reused process number nor another save of this process loses one.
void removeStaleTemps(const fs::path& target) {
    const fs::path folder = folderOf(target);
    const std::string prefix = tempNamePrefix(target);
    std::error_code ec;
    std::vector<std::string> stale;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = utf8Of(it->path().filename());
        if (!name.starts_with(prefix)) {
            continue;
        }
        const std::string rest = name.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos) {
            continue;
        }
        ProcessId pid = 0;
        try {
            pid = static_cast<ProcessId>(std::stol(rest.substr(0, dash)));
        } catch (const std::exception&) {
            continue;
        }
        if (pid == currentProcessId() || processAlive(pid)) {
            continue;
        }
        stale.push_back(name);
    }
    for (const std::string& name : stale) {
        const fs::path path = folder / pathFromUtf8(name);
        SystemFile file;
        if (file.open(path, SystemFile::Purpose::Inspect)) {
            continue;
        }
        FileFacts facts;
        if (!file.facts(facts) && facts.kind == FileKind::Regular && !file.tryLock()) {
            removeFile(path);
        }
    }
}

// Why an exclusive save may not create name: something is there already, and a link is told
// apart, so a caller looking for a free name stops at it instead of trying the next one.
std::error_code takenName(const fs::path& name) {
    FileFacts facts;
    if (!fileFacts(name, false, facts) && facts.kind == FileKind::Link) {
        return make_error_code(FileRefusal::LinkAtNewName);
    }
    return std::make_error_code(std::errc::file_exists);
}

// Reads at most max bytes from where the file stands, up to its end; out holds what was read,
// nothing on failure.
std::error_code readUpTo(const SystemFile& file, std::size_t max, std::string& out) {
    out.resize(max);
    std::size_t got = 0;
    while (got < out.size()) {
        std::size_t n = 0;
        if (const std::error_code why = file.read(out.data() + got, out.size() - got, n)) {
            out.clear();
            return why;
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    out.resize(got);
    return {};
}

// Puts the finished temporary file in place of target.
std::error_code putInPlace(const fs::path& temp, const fs::path& target, SaveMode mode) {
    return mode == SaveMode::Replace ? renameReplacing(temp, target)
                                     : renameExclusive(temp, target);
}

}  // namespace

const std::error_category& fileRefusalCategory() {
    static const RefusalCategory category;
    return category;
}

std::error_code make_error_code(FileRefusal refusal) {
    return {static_cast<int>(refusal), fileRefusalCategory()};
}

std::string tempNamePrefix(const fs::path& target) {
    const std::string name = utf8Of(target.filename());
    std::string whole = "." + name + TempTag;
    const std::size_t limit = longestFileName(folderOf(target));
    if (whole.size() + TempSuffixRoom <= limit) {
        return whole;
    }
    // A name near the limit keeps its start, and the hash of the whole name tells it from other
    // long names with the same start.
    const std::size_t fixed = 1 + 1 + NameHashDigits + std::string_view(TempTag).size();
    const std::size_t room = limit > fixed + TempSuffixRoom ? limit - fixed - TempSuffixRoom : 0;
    return "." + std::string(leadingBytes(name, room)) + "~" + nameHash(name) + TempTag;
}

fs::path finalTarget(const fs::path& path, std::error_code& ec) {
    ec.clear();
    fs::path current = path;
    for (int depth = 0; depth <= MaxLinkDepth; ++depth) {
        FileFacts facts;
        if (const std::error_code why = fileFacts(current, false, facts)) {
            if (why != std::errc::no_such_file_or_directory) {
                ec = why;
            }
            return current;  // a new file, or the missing end of a dangling link
        }
        if (facts.kind != FileKind::Link) {
            return current;
        }
        fs::path pointee;
        if (const std::error_code why = readLink(current, pointee)) {
            ec = why;
            return current;
        }
        current = pointee.is_absolute() ? pointee : folderOf(current) / pointee;
    }
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return current;
}

std::error_code saveFileSafely(const fs::path& requested, std::string_view data, SaveMode mode) {
    std::error_code ec;
    // A new file goes to the name asked for: a planted link, above all a dangling one, must not
    // send it elsewhere.
    const fs::path target = mode == SaveMode::Exclusive ? requested : finalTarget(requested, ec);
    if (ec) {
        return ec;
    }
    FileFacts old;
    ec = fileFacts(target, mode == SaveMode::Replace, old);
    const bool existed = !ec;
    if (!existed && ec != std::errc::no_such_file_or_directory) {
        return ec;
    }
    if (existed) {
        if (mode == SaveMode::Exclusive) {
            return takenName(target);
        }
        if (old.kind == FileKind::Directory) {
            return std::make_error_code(std::errc::is_a_directory);
        }
        if (old.kind != FileKind::Regular) {
            return FileRefusal::NotRegularFile;
        }
        // A rename would get past the old file's own write protection; honour it.
        if (const std::error_code why = checkAccess(target, Access::Write)) {
            return why;
        }
    }

    const fs::path folder = folderOf(target);
    SystemFile file;
    fs::path temp;
    if (const std::error_code why =
            file.createUnique(utf8Of(folder / pathFromUtf8(tempNamePrefix(target))) +
                                  std::to_string(currentProcessId()) + "-",
                              temp)) {
        return why;
    }
    auto fail = [&](std::error_code why) {
        file.close();
        removeFile(temp);
        return why;
    };
    // Marks the file as in use for the stale-file cleanup of other saves.
    file.tryLock();
    if (existed) {
        // Owner and group before the mode: changing them may clear mode bits. Root saving a
        // user's file leaves it the user's; others may give it only a group they are in, and
        // otherwise it stays their own.
        file.takeOwnerOf(old);
        if (const std::error_code why = file.setPermissions(old.permissions)) {
            return fail(why);
        }
    } else if (const std::error_code why = file.setPermissions(newFilePermissions())) {
        return fail(why);
    }
    if (std::error_code why = file.writeAll(data)) {
        return fail(why);
    }
    if (const std::error_code why = file.sync()) {
        return fail(why);
    }
    if (std::error_code why = putInPlace(temp, target, mode)) {
        // The exclusive rename neither replaces nor follows what appeared at the name meanwhile.
        if (mode == SaveMode::Exclusive && why == std::errc::file_exists) {
            why = takenName(target);
        }
        return fail(why);
    }
    // The data reached the disk with the sync above; a late close error changes nothing.
    file.close();
    syncFolder(folder);
    removeStaleTemps(target);
    return {};
}

std::error_code loadFileCapped(const fs::path& path, std::size_t maxBytes, std::string& out) {
    out.clear();
    FileFacts facts;
    if (const std::error_code why = fileFacts(path, true, facts)) {
        return why;
    }
    if (facts.kind == FileKind::Directory) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    if (facts.kind != FileKind::Regular) {
        return FileRefusal::NotRegularFile;
    }
    // Not blocking, in case the name was swapped for a FIFO since the check above.
    SystemFile file;
    if (const std::error_code why = file.open(path, SystemFile::Purpose::Read)) {
        return why;
    }
    if (const std::error_code why = file.facts(facts)) {
        return why;
    }
    if (facts.kind != FileKind::Regular) {
        return FileRefusal::NotRegularFile;
    }
    if (facts.size > maxBytes) {
        return FileRefusal::TooLarge;
    }
    // One byte more than allowed tells a file that grew since the check.
    if (const std::error_code why = readUpTo(file, maxBytes + 1, out)) {
        return why;
    }
    if (out.size() > maxBytes) {
        out.clear();
        return FileRefusal::TooLarge;
    }
    return {};
}

std::string fileErrorText(const fs::path& path, std::error_code ec, std::size_t cap) {
    std::string text = escapeControls(utf8Of(path)) + ": " + ec.message();
    if (ec == FileRefusal::TooLarge && cap > 0) {
        text += " (limit " + std::to_string(cap) + " bytes)";
    }
    return text;
}

bool typedPathAllowed(std::string_view path) {
    return path.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos;
}

int errorNumberOf(std::error_code ec) {
    if (ec.category() == fileRefusalCategory()) {
        return ec == FileRefusal::TooLarge ? err::BadFileMode : err::PathFileAccess;
    }
    return errorNumberForCode(ec);
}

std::error_code LockedLog::open(const fs::path& path) {
    return openAs(path, SystemFile::Purpose::Log);
}

std::error_code LockedLog::openForReading(const fs::path& path) {
    return openAs(path, SystemFile::Purpose::Read);
}

std::error_code LockedLog::openAs(const fs::path& path, SystemFile::Purpose purpose) {
    // A FIFO or device is refused before it is opened: opening one may block or reach hardware.
    FileFacts facts;
    if (!fileFacts(path, false, facts) && facts.kind != FileKind::Regular) {
        return make_error_code(FileRefusal::NotRegularFile);
    }
    if (const std::error_code why = file_.open(path, purpose)) {
        return why == std::errc::too_many_symbolic_link_levels
                   ? make_error_code(FileRefusal::NotRegularFile)
                   : why;
    }
    if (const std::error_code why = file_.facts(facts)) {
        file_.close();
        return why;
    }
    if (facts.kind != FileKind::Regular) {
        file_.close();
        return make_error_code(FileRefusal::NotRegularFile);
    }
    if (const std::error_code why = file_.lock()) {
        file_.close();
        return why;
    }
    return {};
}

std::error_code LockedLog::size(std::uintmax_t& bytes) const {
    FileFacts facts;
    if (const std::error_code why = file_.facts(facts)) {
        return why;
    }
    bytes = facts.size;
    return {};
}

std::error_code LockedLog::read(std::string& out, std::size_t cap) const {
    out.clear();
    std::uintmax_t bytes = 0;
    if (const std::error_code why = size(bytes)) {
        return why;
    }
    if (bytes > cap) {
        return make_error_code(FileRefusal::TooLarge);
    }
    // Appends go to the end whatever the offset, so reading from the start changes nothing.
    return readUpTo(file_, static_cast<std::size_t>(bytes), out);
}

std::error_code LockedLog::append(std::string_view text) const {
    std::uintmax_t before = 0;
    if (const std::error_code why = size(before)) {
        return why;
    }
    std::error_code why = file_.writeAll(text);
    if (!why) {
        why = file_.sync();
    }
    if (why) {
        // A full disk or a size limit may have let part of the text in.
        file_.truncate(before);
        file_.sync();
    }
    return why;
}

bool LockedLog::namedBy(const fs::path& path) const {
    FileFacts held;
    FileFacts named;
    return !file_.facts(held) && !fileFacts(path, false, named) && held.device == named.device &&
           held.number == named.number;
}

const LogOpening& systemLogOpening() {
    static const LogOpening opening;
    return opening;
}

fs::path pendingLogPath(const fs::path& log) {
    fs::path pending = log;
    pending += ".pending";
    return pending;
}

std::error_code KeptLog::open(const fs::path& path, const LogOpening& opening) {
    held_ = false;
    text_.clear();
    std::error_code ec = opening.openForAppending(log_, path);
    if (ec == HeldOpen::ByAnotherProgram) {
        held_ = true;
        std::string pending;
        if ((ec = log_.openForReading(path)) || (ec = log_.read(text_, ReplayCap)) ||
            (ec = pending_.open(pendingLogPath(path))) ||
            (ec = pending_.read(pending, ReplayCap))) {
            return ec;
        }
        text_ += pending;
        return {};
    }
    if (ec || (ec = log_.read(text_, ReplayCap))) {
        return ec;
    }
    return replay(path);
}

std::error_code KeptLog::replay(const fs::path& path) {
    const fs::path pendingPath = pendingLogPath(path);
    FileFacts facts;
    if (fileFacts(pendingPath, false, facts)) {
        return {};
    }
    std::string pending;
    if (const std::error_code why = loadFileCapped(pendingPath, ReplayCap, pending)) {
        return why;
    }
    // Lines carry the time they were written, so a log never ends with the waiting lines by
    // chance: when it does, they went in before a crash kept their file from being removed.
    if (!text_.ends_with(pending)) {
        if (const std::error_code why = log_.append(pending)) {
            return why;
        }
        text_ += pending;
    }
    removeFile(pendingPath);
    syncFolder(folderOf(pendingPath));
    return {};
}

std::error_code KeptLog::read(std::string& out, std::size_t cap) const {
    out.clear();
    if (text_.size() > cap) {
        return make_error_code(FileRefusal::TooLarge);
    }
    out = text_;
    return {};
}

std::error_code KeptLog::append(std::string_view text) {
    if (const std::error_code why = held_ ? pending_.append(text) : log_.append(text)) {
        return why;
    }
    text_ += text;
    return {};
}

std::error_code loadKeptLog(const fs::path& path, std::size_t cap, std::string& out) {
    std::error_code ec = loadFileCapped(path, cap, out);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        return ec;
    }
    std::string pending;
    ec = loadFileCapped(pendingLogPath(path), cap - std::min(cap, out.size()), pending);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        out.clear();
        return ec;
    }
    out += pending;
    return {};
}

void raiseFileError(const fs::path& path, std::error_code ec) {
    raiseError(errorNumberOf(ec), fileErrorText(path, ec));
}

}  // namespace rq810
