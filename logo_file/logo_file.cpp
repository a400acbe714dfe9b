// Hoopforge: a logo's file read, its GIF blocks walked and bounded before any decoder sees them
#include "logo_file/logo_file.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace hoopforge {

namespace {

std::string system_words(int code)
{
    return std::generic_category().message(code);
}

// Why a name that could not be followed to a file names none.
std::string missing_cause(const std::filesystem::path& file, const std::error_code& error)
{
    if (error == std::errc::too_many_symbolic_link_levels)
        return "its links form a loop";
    if (error == std::errc::permission_denied)
        return "no permission to reach it";
    std::error_code ignored;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, ignored)))
        return "it is a link to a file that does not exist";
    if (!error || error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        return "no such file";
    return system_words(error.value());
}

std::string not_regular_cause(std::filesystem::file_type type)
{
    switch (type) {
    case std::filesystem::file_type::directory:
        return "it is a folder";
    case std::filesystem::file_type::fifo:
        return "not a regular file but a named pipe";
    case std::filesystem::file_type::socket:
        return "not a regular file but a socket";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
        return "not a regular file but a device";
    default:
        return "not a regular file";
    }
}

std::string too_large_frame(int width, int height)
{
    const std::string side = std::to_string(logo_side_limit);
    return "too large: a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than "
        + side + " x " + side;
}

// Walks the GIF's blocks without decoding them, so that every frame's size is
// known, and held to the bound, before the decoder sees any of them; and so
// that a file cut short is refused rather than shown half drawn.
class gif_walk {
public:
    explicit gif_walk(std::string_view bytes)
        : bytes_(bytes)
    {
    }

    // Empty when the file is a whole GIF within the bounds, else the cause.
    std::string check()
    {
        if (bytes_.empty())
            return "the file is empty";
        const std::string_view head = bytes_.substr(0, 6);
        if (!std::string_view("GIF87a").starts_with(head) && !std::string_view("GIF89a").starts_with(head))
            return "not a GIF picture";
        if (bytes_.size() < 13)
            return truncated();
        screen_width_ = word(6);
        screen_height_ = word(8);
        if (screen_width_ > logo_side_limit || screen_height_ > logo_side_limit)
            return too_large_frame(screen_width_, screen_height_);
        at_ = 13;
        if (!skip_colour_table(byte(10)))
            return truncated();
        for (;;) {
            if (at_ >= bytes_.size())
                return frames_ > 0 ? std::string() : truncated(); // a missing trailer after whole frames is harmless
            switch (byte(at_++)) {
            case 0x3b: // trailer
                return frames_ > 0 ? std::string() : "the file holds no picture";
            case 0x21: // extension: a label, then data blocks
                if (++at_ > bytes_.size() || !skip_data_blocks())
                    return truncated();
                break;
            case 0x2c: { // frame: left, top, width, height, flags, colours, code size, data blocks
                if (at_ + 9 > bytes_.size())
                    return truncated();
                const int left = word(at_), top = word(at_ + 2), width = word(at_ + 4), height = word(at_ + 6);
                // The decoder works through every pixel of a frame, whatever the screen's size.
                if (left + width > logo_side_limit || top + height > logo_side_limit)
                    return too_large_frame(left + width, top + height);
                if (frames_++ == 0) // a screen of 0 x 0 takes the first frame's extent
                    first_frame_pixels_ = std::int64_t {left + width} * (top + height);
                const int flags = byte(at_ + 8);
                at_ += 9;
                if (!skip_colour_table(flags) || ++at_ > bytes_.size() || !skip_data_blocks())
                    return truncated();
                break;
            }
            default:
                return "damaged: not a well-formed GIF picture";
            }
        }
    }

    std::int64_t decoded_pixels() const
    {
        return std::max(std::int64_t {screen_width_} * screen_height_, first_frame_pixels_);
    }

private:
    static std::string truncated() { return "the file is truncated"; }

    int byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    int word(std::size_t at) const { return byte(at) | byte(at + 1) << 8; }

    bool skip_colour_table(int flags)
    {
        if (flags & 0x80)
            at_ += 3 * (std::size_t {2} << (flags & 7));
        return at_ <= bytes_.size();
    }

    bool skip_data_blocks()
    {
        for (;;) {
            if (at_ >= bytes_.size())
                return false;
            const int length = byte(at_++);
            if (length == 0)
                return true;
            at_ += static_cast<std::size_t>(length);
        }
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    int frames_ = 0;
    int screen_width_ = 0, screen_height_ = 0;
    std::int64_t first_frame_pixels_ = 0;
};

logo_file refused(std::string why)
{
    return {{}, std::move(why), 0};
}

} // namespace

logo_file read_logo_file(const std::filesystem::path& file)
{
    // The type is asked for first: opening a named pipe would wait for a
    // writer for good, and a device could be read without end.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error || status.type() == std::filesystem::file_type::not_found)
        return refused(missing_cause(file, error));
    if (status.type() != std::filesystem::file_type::regular)
        return refused(not_regular_cause(status.type()));
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return refused(system_words(error.value()));
    if (size > logo_file_limit)
        return refused("too large: " + std::to_string(size) + " bytes, more than "
            + std::to_string(logo_file_limit >> 20) + " MiB");

    // The streams leave the system's reason for a failed open in errno.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        const int cause = errno;
        if (cause == EACCES || cause == EPERM)
            return refused("no permission to read it");
        return refused(cause != 0 ? system_words(cause) : "it cannot be opened");
    }
    logo_file read;
    read.bytes.resize(static_cast<std::size_t>(size));
    in.read(read.bytes.data(), static_cast<std::streamsize>(read.bytes.size()));
    read.bytes.resize(static_cast<std::size_t>(in.gcount())); // a file that shrank meanwhile reads as truncated

    gif_walk walk(read.bytes);
    if (std::string why = walk.check(); !why.empty())
        return refused(std::move(why));
    read.decoded_pixels = walk.decoded_pixels();
    return read;
}

std::string damaged(std::string_view decoder_says)
{
    return "damaged: " + std::string(decoder_says);
}

std::string could_not_show(std::string_view name, std::string_view why)
{
    return "Could not show " + std::string(name) + ": " + std::string(why);
}

} // namespace hoopforge
