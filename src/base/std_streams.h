#pragma once
// Standard output and standard error of the programs, written through buffers that check every
// write and keep the cause of the first failure: a full disk, a closed pipe or a hung-up terminal
// becomes an exit status and a message instead of output cut short without a word.

#include <cstddef>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

namespace rq810 {

// A stream buffer on a file descriptor that remembers why it failed. capacity 0 writes at once.
// After the first failure nothing more is written and every write reports failure, so the stream
// goes bad.
class CheckedOutputBuffer : public std::streambuf {
  public:
    CheckedOutputBuffer(int fd, std::size_t capacity);
    CheckedOutputBuffer(const CheckedOutputBuffer&) = delete;
    CheckedOutputBuffer& operator=(const CheckedOutputBuffer&) = delete;

    // The cause of the first failed write, flush or close; none while all went well.
    std::error_code error() const { return error_; }
    // Writes what is buffered and closes the descriptor.
    std::error_code close();

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

  private:
    bool flushBuffer();
    bool writeAll(const char* data, std::size_t size);

    int fd_;
    std::vector<char> buffer_;
    std::error_code error_;
};

// For the length of a program's main: std::cout and std::cerr write through checked buffers, and
// a Windows console shows their UTF-8 as text.
class StandardStreams {
  public:
    StandardStreams();
    ~StandardStreams();
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

    // The exit status once standard output is flushed and closed: status as it is when standard
    // output and standard error were written without fault, else at least failureStatus. A
    // failure of standard output is told on standard error as "who: cannot write to standard
    // output: CAUSE".
    int finish(int status, int failureStatus, const std::string& who);

  private:
    // The console's own code page while it shows UTF-8, 0 for none.
    unsigned consolePage_;
    CheckedOutputBuffer out_;
    CheckedOutputBuffer err_;
    std::streambuf* oldOut_;
    std::streambuf* oldErr_;
};

}  // namespace rq810
