// rq810-sim: a simulated radio behind a pseudo-terminal, for tests, demos and benchmarks.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/convert.h"
#include "base/path_text.h"
#include "base/platform.h"
#include "base/safe_file.h"
#include "base/std_streams.h"
#include "comm/band.h"
#include "comm/wire.h"
#include "image/memory_image.h"
#include "sim/radio.h"

namespace {

// Printed on stdout by --help, after which parse ends the program with code 0. The option names
// here must match those tested in parse.
constexpr const char* Usage =
    "Usage: rq810-sim [options]\n"
    "\n"
    "Simulates an RQ-810 radio behind its programming cable on a pseudo-terminal. The first line\n"
    "printed is the device to open (9600 baud, 8N1). Every byte received is echoed, as the cable\n"
    "does, and the programming commands are answered from the radio's 8192-byte memory.\n"
    "Runs until SIGTERM or SIGINT.\n"
    "\n"
    "Options:\n"
    "  --band 0|1|2         fresh memory for 134-175, 340-399 or 400-479 MHz (default 0)\n"
    "  --image FILE         start from an 8192-byte data file instead (--band is then unused)\n"
    "  --stamp-version      put the simulated firmware's version into the memory of --image\n"
    "                       FILE, as a data file made by the tool carries none\n"
    "  --save FILE          write the memory to FILE after every write session and on exit\n"
    "  --link PATH          keep a symbolic link PATH to the device while running\n"
    "  --log-commands FILE  append the name of every command carried out to FILE, one a line:\n"
    "                       program, identify, ack, read ADDRESS, write ADDRESS or end, the\n"
    "                       block's address as 0x0640\n"
    "  --pace               emit every byte, echo included, at 9600 baud (1.0417 ms a byte,\n"
    "                       the first of each answer too)\n"
    "  --latency-ms M       deliver the bytes in bursts every M ms, as a USB serial adapter's\n"
    "                       latency timer does; at exit report on stderr how long the last byte\n"
    "                       of each answer waited for its burst\n"
    "  --report-late        at exit report on stderr how late the simulator itself handed its\n"
    "                       answers on: a loaded machine delays it as it delays the tool\n"
    "\n"
    "Faults:\n"
    "  --no-echo            do not echo the bytes received\n"
    "  --silent-after N     ignore every command after the first N, like a pulled cable\n"
    "  --corrupt-every N    invert the first byte of every Nth answer\n"
    "  --drop-every N       drop the last byte of every Nth answer\n"
    "  --fail-first N       garble (invert) the first N block answers, then behave\n"
    "  --store-corrupt N    store every Nth written block with its first byte inverted, yet\n"
    "                       acknowledge it as written\n"
    "  --stall-at-byte N    after N bytes sent (echo included), stall once for --stall-ms\n"
    "  --stall-ms M         the length of that stall (default 0)\n"
    "  --drop-reply-at [read:|write:]ADDRESS\n"
    "                       leave the reply to the first block command at ADDRESS (hexadecimal,\n"
    "                       0x0640 or 0640) unanswered, once; the command is carried out. With\n"
    "                       read: or write: only that command's reply\n"
    "\n"
    "  -h, --help           show this help\n"
    "  --version            show the version\n";

// This is used only with --pace, where Line::send advances the line by this much per byte. For
// example, three bytes sent to an idle line arrive about 1.04, 2.08 and 3.13 ms after they are
// sent.
constexpr std::chrono::nanoseconds ByteTime{1041667};  // 10 bits at 9600 baud

// The defaults give the plain simulator: band 0, no files, no pacing, no latency and no faults
// beyond those in Faults' own defaults. With stallAtByte at -1 there is no stall, since Line's
// byte counter starts at 0 and only grows.
struct Options {
    int band = 0;
    std::string image;
    std::string save;
    std::string link;
    std::string commandLog;
    bool pace = false;
    bool stampVersion = false;
    bool reportLate = false;
    int latencyMs = 0;
    long stallAtByte = -1;
    int stallMs = 0;
    rq810::sim::Faults faults;
};

// Only 1 to 9 decimal digits pass, so std::stoi can neither throw nor overflow; 999999999 still
// fits an int. Signs, spaces and empty text are rejected, and "0" is accepted as 0.
std::optional<int> count(std::string_view text) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::stoi(std::string(text));
}

// "[read:|write:]ADDRESS" of --drop-reply-at into the faults; false when it is no such text.
bool dropReplyAt(std::string_view text, rq810::sim::Faults& faults) {
    // 0 is what remains when neither prefix matches. A colon found below then means an unknown
    // prefix, so "rd:0640" is rejected.
    faults.dropReplyTo = 0;
    if (text.starts_with("read:")) {
        faults.dropReplyTo = rq810::wire::ReadBlock;
    } else if (text.starts_with("write:")) {
        faults.dropReplyTo = rq810::wire::WriteBlock;
    }
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        if (faults.dropReplyTo == 0) {
            return false;
        }
        // For example, "read:0x0640" drops "read:" here and "0x" below, leaving "0640".
        text.remove_prefix(colon + 1);
    }
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    // At most four hex digits, so std::stoi cannot throw. The range is then checked against the
    // image size, so "FFFF" fails there. On failure the faults are left partly set, but parse then
    // exits with 2.
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
        return false;
    }
    faults.dropReplyAt = std::stoi(std::string(text), nullptr, 16);
    return faults.dropReplyAt < static_cast<int>(rq810::ImageSize);
}

// Fills options from the arguments; returns an exit code when the program must end now.
std::optional<int> parse(int argc, char* argv[], Options& o) {
    // Arguments are taken left to right, and a repeated option keeps its last value. --help or
    // --version ends at once, yet a bad argument before it has already returned 2.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << Usage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "rq810-sim " << RQ810_VERSION << "\n";
            return 0;
        }
        if (arg == "--pace") {
            o.pace = true;
            continue;
        }
        if (arg == "--stamp-version") {
            o.stampVersion = true;
            continue;
        }
        if (arg == "--report-late") {
            o.reportLate = true;
            continue;
        }
        if (arg == "--no-echo") {
            o.faults.echo = false;
            continue;
        }
        // Any option named here without its own branch below falls into the final else and sets
        // storeCorruptEvery.
        const bool takesValue =
            arg == "--band" || arg == "--image" || arg == "--save" || arg == "--link" ||
            arg == "--log-commands" || arg == "--silent-after" || arg == "--corrupt-every" ||
            arg == "--drop-every" || arg == "--fail-first" || arg == "--store-corrupt" ||
            arg == "--latency-ms" || arg == "--stall-at-byte" || arg == "--stall-ms" ||
            arg == "--drop-reply-at";
        if (!takesValue) {
            std::cerr << "rq810-sim: unknown option '" << arg << "' (see rq810-sim --help)\n";
            return 2;
        }
        // The next argument is taken as the value whatever it looks like, so "--save --pace" saves
        // to a file named "--pace".
        if (i + 1 >= argc) {
            std::cerr << "rq810-sim: " << arg << " needs a value\n";
            return 2;
        }
        const std::string_view value = argv[++i];
        if (arg == "--image") {
            o.image = value;
        } else if (arg == "--save") {
            o.save = value;
        } else if (arg == "--link") {
            o.link = value;
        } else if (arg == "--log-commands") {
            o.commandLog = value;
        } else if (arg == "--drop-reply-at") {
            if (!dropReplyAt(value, o.faults)) {
                std::cerr << "rq810-sim: bad value '" << value << "' for " << arg << "\n";
                return 2;
            }
        } else {
            const std::optional<int> n = count(value);
            // count accepts any size up to nine digits; only --band is bounded here, by BandCount.
            // Other counts, zero included, are passed on as given.
            if (!n || (arg == "--band" && *n >= rq810::BandCount)) {
                std::cerr << "rq810-sim: bad value '" << value << "' for " << arg << "\n";
                return 2;
            }
            if (arg == "--band") {
                o.band = *n;
            } else if (arg == "--silent-after") {
                o.faults.silentAfter = *n;
            } else if (arg == "--corrupt-every") {
                o.faults.corruptEvery = *n;
            } else if (arg == "--drop-every") {
                o.faults.dropEvery = *n;
            } else if (arg == "--fail-first") {
                o.faults.failFirst = *n;
            } else if (arg == "--latency-ms") {
                o.latencyMs = *n;
            } else if (arg == "--stall-at-byte") {
                o.stallAtByte = *n;
            } else if (arg == "--stall-ms") {
                o.stallMs = *n;
            } else {
                o.faults.storeCorruptEvery = *n;
            }
        }
    }
    return std::nullopt;
}

// The memory is copied into a string for saveFileSafely. On error the message goes to stderr and
// false is returned; serve ignores this after a write session, while simulate turns the exit-time
// failure into code 1.
bool save(const std::string& name, const rq810::MemoryImage& memory) {
    const std::filesystem::path path = rq810::pathFromUtf8(name);
    const auto bytes = memory.bytes();
    const std::error_code ec = rq810::saveFileSafely(path, std::string(bytes.begin(), bytes.end()));
    if (!ec) {
        return true;
    }
    std::cerr << "rq810-sim: cannot write " << rq810::fileErrorText(path, ec) << "\n";
    return false;
}

using Clock = std::chrono::steady_clock;

// The radio's side of the line: every byte gets the moment its last bit arrives at the PC's
// adapter, paced one after another; the adapter then hands the bytes on at once or, with a
// latency timer, in bursts on its tick.
class Line {
  public:
    // lineFree_ starts at start_, so the first byte sent begins at the moment it is sent.
    explicit Line(const Options& o) : o_(o), start_(Clock::now()), lineFree_(start_) {}

    // Each byte begins when the line is free or at now, whichever is later, so answers queue
    // behind each other. sent_ counts every byte over the whole run, echo included. The byte that
    // is sent when exactly stallAtByte bytes have gone before begins stallMs later, and only that
    // one. Without --pace a byte takes no time, and the stall still pushes back every byte after
    // it.
    void send(const std::vector<uint8_t>& bytes, Clock::time_point now) {
        for (uint8_t b : bytes) {
            Clock::time_point begins = std::max(lineFree_, now);
            if (sent_++ == o_.stallAtByte) {
                begins += std::chrono::milliseconds(o_.stallMs);
            }
            lineFree_ = begins + (o_.pace ? ByteTime : Clock::duration::zero());
            wire_.push_back({b, lineFree_});
        }
    }

    // Callers check this before nextDelivery, which reads the front byte.
    bool empty() const { return wire_.empty(); }

    // When the first byte waiting may be handed to the PC.
    Clock::time_point nextDelivery() const { return delivery(wire_.front().arrives); }

    // The bytes due by now, in order. When they empty the line, the last one ended an answer:
    // its wait for the burst is counted.
    std::vector<uint8_t> due(Clock::time_point now) {
        // Arrival times never decrease and delivery keeps their order, so the loop can stop at the
        // first byte that is not yet due.
        std::vector<uint8_t> out;
        Clock::time_point lastArrival{};
        while (!wire_.empty() && delivery(wire_.front().arrives) <= now) {
            out.push_back(wire_.front().value);
            lastArrival = wire_.front().arrives;
            wire_.pop_front();
        }
        // An answer here is whatever the line held until it drained. Bytes queued behind an answer
        // before it drains are counted with it as one.
        if (!out.empty() && wire_.empty()) {
            ++answers_;
            // For example, with a 16 ms tick, a last byte arriving 21 ms after start is delivered
            // at 32 ms and waited 11 ms. Without latency this adds zero.
            burstWait_ += delivery(lastArrival) - lastArrival;
            // This is how long after its delivery time the simulator actually took the answer, so
            // it shows delays caused by the loop.
            const Clock::duration late = now - delivery(lastArrival);
            lateAnswers_ += late > LateAnswer ? 1 : 0;
            latest_ = std::max(latest_, late);
        }
        return out;
    }

    void report() const {
        if (o_.reportLate) {
            const double ms = std::chrono::duration<double, std::milli>(latest_).count();
            std::cerr << "rq810-sim: " << answers_ << " answers, " << lateAnswers_
                      << " of them handed on more than "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(LateAnswer).count()
                      << " ms late, the latest by " << rq810::fixedText(ms, 1) << " ms\n";
        }
        // The burst report makes sense only with a latency timer, so it is printed only when one
        // was given.
        if (o_.latencyMs <= 0) {
            return;
        }
        const double ms = std::chrono::duration<double, std::milli>(burstWait_).count();
        std::cerr << "rq810-sim: latency " << o_.latencyMs << " ms: " << answers_
                  << " answers, their last bytes waited " << rq810::fixedText(ms, 1)
                  << " ms in all for their bursts\n";
    }

  private:
    struct Byte {
        uint8_t value;
        Clock::time_point arrives;
    };

    // Rounds the arrival up to the next multiple of the tick counted from start_; the minus one
    // nanosecond keeps exact multiples where they are. With a 16 ms tick, 32 ms stays 32 ms, and
    // 32 ms plus 1 ns becomes 48 ms.
    Clock::time_point delivery(Clock::time_point arrives) const {
        if (o_.latencyMs <= 0) {
            return arrives;
        }
        const std::chrono::milliseconds tick(o_.latencyMs);
        const auto since = arrives - start_;
        const auto ticks = (since + tick - Clock::duration(1)) / tick;
        return start_ + ticks * tick;
    }

    // A reference, so the Options must outlive the Line; serve's caller holds them for the whole
    // run.
    const Options& o_;
    Clock::time_point start_;
    Clock::time_point lineFree_;
    std::deque<Byte> wire_;
    // Later than this, a delay is the machine's, not the timer's granularity.
    static constexpr Clock::duration LateAnswer = std::chrono::milliseconds(5);

    long sent_ = 0;
    long answers_ = 0;
    Clock::duration burstWait_{};
    long lateAnswers_ = 0;
    Clock::duration latest_{};
};

// One line per command, flushed at once, so a test reads it while the simulator runs.
void logCommands(const Options& o, const std::vector<rq810::sim::Executed>& commands) {
    // Without a log file nothing is written. An empty batch returns before the file is opened.
    if (o.commandLog.empty() || commands.empty()) {
        return;
    }
    struct Named {
        uint8_t command;
        const char* name;
    };
    // The first byte of each command is matched, so Program contributes only its first byte. Any
    // byte not listed is logged in hex instead.
    static constexpr Named Names[] = {
        {rq810::wire::Program[0], "program"},
        {rq810::wire::Identify, "identify"},
        {rq810::wire::Ack, "ack"},
        {rq810::wire::ReadBlock, "read"},
        {rq810::wire::WriteBlock, "write"},
        {rq810::wire::End, "end"},
    };
    // Opened in append mode for each batch and closed when the function returns, which flushes the
    // lines for a reader.
    std::ofstream log(rq810::pathFromUtf8(o.commandLog), std::ios::app);
    for (const rq810::sim::Executed& e : commands) {
        const auto* named = std::find_if(std::begin(Names), std::end(Names),
                                         [&e](const Named& n) { return n.command == e.command; });
        if (named != std::end(Names)) {
            log << named->name;
        } else {
            // Unknown commands appear as "0x" and lowercase hex. The stream goes back to decimal
            // afterwards.
            log << "0x" << std::hex << int{e.command} << std::dec;
        }
        // A negative address means the command has none. Others are written as four uppercase hex
        // digits, for example " 0x0640".
        if (e.address >= 0) {
            char address[16];
            std::snprintf(address, sizeof address, " 0x%04X", e.address);
            log << address;
        }
        log << "\n";
    }
}

// Alternates between waiting on the pseudo-terminal, feeding received bytes to the radio, queuing
// its output on the Line and writing whatever is due. It returns 1 only on a wait error other than
// an interruption.
int serve(const Options& o, rq810::sim::Radio& radio, const rq810::PseudoTerminal& pty) {
    Line line(o);
    std::vector<uint8_t> produced;
    std::vector<uint8_t> pending;  // due but not yet taken by the pseudo-terminal
    uint8_t buffer[4096];

    while (!rq810::terminationRequested()) {
        const Clock::time_point now = Clock::now();
        // Writability is asked for only when there is something to write now, so the wait does not
        // return at once while the line is idle.
        const bool writeNow = !pending.empty() || (!line.empty() && line.nextDelivery() <= now);
        // The one-second cap makes the loop recheck for a termination request at least once a
        // second.
        std::chrono::nanoseconds wait = std::chrono::seconds(1);
        if (!writeNow && !line.empty()) {
            // Otherwise it sleeps just until the first queued byte becomes due.
            wait = std::chrono::duration_cast<std::chrono::nanoseconds>(line.nextDelivery() - now);
        }
        rq810::PseudoTerminal::Ready ready;
        if (const std::error_code ec = pty.wait(writeNow, wait, ready)) {
            // A signal such as the termination request interrupts the wait, and the loop then
            // rechecks the flag.
            if (ec == std::errc::interrupted) {
                continue;
            }
            std::cerr << "rq810-sim: " << ec.message() << "\n";
            return 1;
        }
        if (ready.readable) {
            const std::size_t n = pty.read(buffer, sizeof buffer);
            // Everything produced by one read is queued with a single timestamp, so pacing spaces
            // it from there.
            produced.clear();
            for (std::size_t i = 0; i < n; ++i) {
                radio.receive(buffer[i], produced);
            }
            line.send(produced, Clock::now());
            logCommands(o, radio.takeCommands());
            // The memory is saved as each write session ends, not only on exit.
            if (radio.takeWriteSessionEnded() && !o.save.empty()) {
                save(o.save, radio.memory());
            }
        }
        // New bytes are fetched only once the previous batch has been written in full, so bytes
        // keep their order when the pseudo-terminal takes part of a batch.
        if (pending.empty() && !line.empty()) {
            pending = line.due(Clock::now());
        }
        if (!pending.empty()) {
            const std::size_t taken = pty.write(pending.data(), pending.size());
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(taken));
        }
    }
    // The reports come only after a normal end of the loop, not after a wait error.
    line.report();
    return 0;
}

// The order is fixed: options, memory, radio, pseudo-terminal, link, signal handling, printed
// path, serving, then the final save and removal of the link. Setup failures return 1 before
// anything is printed on stdout.
int simulate(int argc, char* argv[]) {
    Options o;
    if (std::optional<int> code = parse(argc, argv, o)) {
        return *code;
    }
    // Fresh memory is built even with --image; copyIn then overwrites it.
    rq810::MemoryImage memory = rq810::sim::freshMemory(o.band);
    if (!o.image.empty()) {
        std::string data;
        const std::filesystem::path image = rq810::pathFromUtf8(o.image);
        // The load is capped at the image size, and the check below demands that exact size, so
        // shorter files are rejected too.
        const std::error_code ec = rq810::loadFileCapped(image, rq810::ImageSize, data);
        if (ec) {
            std::cerr << "rq810-sim: cannot read " << rq810::fileErrorText(image, ec) << "\n";
            return 1;
        }
        if (data.size() != rq810::MemoryImage::size()) {
            std::cerr << "rq810-sim: " << o.image << " is not an 8192-byte data file\n";
            return 1;
        }
        const std::vector<uint8_t> bytes(data.begin(), data.end());
        memory.copyIn(0, bytes);
        // --stamp-version has an effect only together with --image.
        if (o.stampVersion) {
            rq810::sim::stampVersion(memory);
        }
    }
    rq810::sim::Radio radio(memory, o.faults);

    rq810::PseudoTerminal pty;
    if (const std::error_code ec = pty.open()) {
        std::cerr << "rq810-sim: cannot open a pseudo-terminal: " << ec.message() << "\n";
        return 1;
    }
    const std::filesystem::path link = rq810::pathFromUtf8(o.link);
    if (!o.link.empty()) {
        std::error_code ec;
        // An existing symbolic link is replaced. Any other file at the path stays, so
        // create_symlink fails and the program exits with 1.
        if (std::filesystem::is_symlink(link, ec)) {
            std::filesystem::remove(link, ec);
        }
        std::filesystem::create_symlink(rq810::pathFromUtf8(pty.path()), link, ec);
        if (ec) {
            std::cerr << "rq810-sim: cannot link " << o.link << ": " << ec.message() << "\n";
            return 1;
        }
    }
    // Termination requests are caught only from here on; a signal during setup ends the program
    // with its default action.
    rq810::catchTerminationRequests();

    // std::endl flushes, so a script reading stdout gets the device path before the first command.
    std::cout << pty.path() << std::endl;
    int code = serve(o, radio, pty);
    // A failed final save turns a clean run into exit code 1.
    if (!o.save.empty() && !save(o.save, radio.memory())) {
        code = 1;
    }
    // The link is removed even when serve failed, since serve always returns here.
    if (!o.link.empty()) {
        std::error_code ec;
        std::filesystem::remove(link, ec);
    }
    return code;
}

}  // namespace

int main(int argc, char* argv[]) {
    rq810::StandardStreams streams;
    return streams.finish(simulate(argc, argv), 1, "rq810-sim");
}
