// Hoopforge: a stream buffer over a file descriptor that keeps its first write error
#pragma once

#include <streambuf>
#include <vector>

namespace hoopforge::platform {

// A buffered stream buffer over a file descriptor that remembers the first
// write error instead of losing it, so the tool never reports success after
// a full disk or a closed pipe. A closed pipe and the file size limit are
// such errors (EPIPE, EFBIG), never SIGPIPE or SIGXFSZ, whatever the
// program's own actions for those signals, which stay as they are.
class fd_sink final : public std::streambuf {
public:
    explicit fd_sink(int fd, std::size_t capacity = 1 << 16);
    ~fd_sink() override;

    fd_sink(const fd_sink&) = delete;
    fd_sink& operator=(const fd_sink&) = delete;

    // errno of the first failed write, 0 while all went well.
    int error() const { return error_; }

    // Forgets what is buffered and not yet written.
    void discard() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool write_all(const char* from, const char* to);
    bool drain();

    int fd_;
    std::vector<char> buffer_;
    int error_ = 0;
};

} // namespace hoopforge::platform
