/*
 * Routes std::cout and std::cerr through checked buffers for as long as a StandardStreams object
 * lives, and turns any failed write into an exit status. Each CheckedOutputBuffer collects text in
 * its vector and passes it to writeToDescriptor through writeAll. writeAll keeps the first error
 * in error_ and refuses every later write. StandardStreams swaps both buffers in on construction
 * and restores the old ones on destruction. In between, finish flushes and closes standard output
 * and reads the error state of both streams.
 */
#include "base/std_streams.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "base/platform.h"

namespace rq810 {

namespace {
constexpr std::size_t OutputBufferSize = 8192;
}  // namespace

CheckedOutputBuffer::CheckedOutputBuffer(int fd, std::size_t capacity)
    : fd_(fd), buffer_(capacity) {
    // The put area spans the whole vector. With capacity 0 it is empty, so every character goes
    // through overflow or xsputn and straight to the descriptor.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool CheckedOutputBuffer::writeAll(const char* data, std::size_t size) {
    // The failure is sticky: after the first error, nothing more reaches the descriptor.
    if (error_) {
        return false;
    }
    error_ = writeToDescriptor(fd_, data, size);
    return !error_;
}

bool CheckedOutputBuffer::flushBuffer() {
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    // The put area is reset before writing, so a failed write still leaves the buffer empty. The
    // pending text is dropped, not kept for a retry.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return writeAll(buffer_.data(), pending);
}

CheckedOutputBuffer::int_type CheckedOutputBuffer::overflow(int_type c) {
    if (!flushBuffer()) {
        return traits_type::eof();
    }
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        // An eof argument is only a flush request, so nothing is stored and not_eof reports
        // success.
        return traits_type::not_eof(c);
    }
    const char ch = traits_type::to_char_type(c);
    if (buffer_.empty()) {
        return writeAll(&ch, 1) ? c : traits_type::eof();
    }
    *pptr() = ch;
    pbump(1);
    return c;
}

std::streamsize CheckedOutputBuffer::xsputn(const char* data, std::streamsize size) {
    const std::size_t n = static_cast<std::size_t>(size);
    // With capacity 8192 and 8000 bytes already used, a 100-byte text is copied in. A 300-byte
    // text flushes the 8000 bytes and is then written directly.
    if (n <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), data, n);
        pbump(static_cast<int>(n));
        return size;
    }
    // Too long for the room left: what is buffered goes first, then the text itself.
    if (!flushBuffer() || !writeAll(data, n)) {
        // Returning 0 tells the ostream that nothing was written, so the stream goes bad.
        return 0;
    }
    return size;
}

int CheckedOutputBuffer::sync() {
    return flushBuffer() ? 0 : -1;
}

std::error_code CheckedOutputBuffer::close() {
    // A failed flush is already kept in error_ by writeAll, and close returns error_.
    flushBuffer();
    // A descriptor closed before the program started fails its first write; closing it again
    // tells nothing new.
    const std::error_code closed = closeDescriptor(fd_);
    // A close error is kept only when no earlier error exists, so the first cause wins.
    if (closed && closed != std::errc::bad_file_descriptor && !error_) {
        error_ = closed;
    }
    return error_;
}

// The members are built in declaration order, so out_ and err_ exist before std::cout and
// std::cerr are pointed at them. err_ has capacity 0 and is therefore unbuffered.
StandardStreams::StandardStreams()
    : consolePage_(useUtf8Console()),
      out_(StandardOutput, OutputBufferSize),
      err_(StandardError, 0),
      oldOut_(std::cout.rdbuf(&out_)),
      oldErr_(std::cerr.rdbuf(&err_)) {}

StandardStreams::~StandardStreams() {
    // std::cout and std::cerr outlive this object, so they must get their old buffers back before
    // out_ and err_ are destroyed.
    std::cout.rdbuf(oldOut_);
    std::cerr.rdbuf(oldErr_);
    restoreConsole(consolePage_);
}

int StandardStreams::finish(int status, int failureStatus, const std::string& who) {
    std::cout.flush();
    const std::error_code out = out_.close();
    if (out) {
        std::cerr << who << ": cannot write to standard output: " << out.message() << "\n";
    }
    // Text written through C stdio (progress bars, library warnings) counts as much as std::cerr.
    std::fflush(stderr);
    // err_ is never closed here; only its write errors and the stdio error flag of stderr count.
    const bool errLost = err_.error() || std::ferror(stderr) != 0;
    // With failureStatus 2, a failed output turns status 0 into 2, while status 3 stays 3.
    return out || errLost ? std::max(status, failureStatus) : status;
}

}  // namespace rq810
