// Hoopforge: the Windows window's logo pictures, decoded by the Windows Imaging Component
#pragma once

#include <windows.h>

#include <wincodec.h>
#include <wrl/client.h>

#include <string>
#include <string_view>

namespace hoopforge::window_win32 {

// A decoded logo: a 32-bit bitmap with premultiplied alpha, owned here.
class logo_bitmap {
public:
    logo_bitmap() = default;
    logo_bitmap(HBITMAP bitmap, SIZE size);
    logo_bitmap(logo_bitmap&& other) noexcept;
    logo_bitmap& operator=(logo_bitmap&& other) noexcept;
    ~logo_bitmap();

    HBITMAP handle() const { return bitmap_; }
    SIZE size() const { return size_; }
    explicit operator bool() const { return bitmap_ != nullptr; }

private:
    HBITMAP bitmap_ = nullptr;
    SIZE size_ {};
};

// Decodes GIF pictures with the Windows Imaging Component, on the thread that
// made it.
class logo_decoder {
public:
    logo_decoder();
    ~logo_decoder();
    logo_decoder(const logo_decoder&) = delete;
    logo_decoder& operator=(const logo_decoder&) = delete;

    // The first frame of the GIF in `bytes`, scaled to fit `fit` keeping its
    // shape; an empty bitmap when it cannot be decoded, with the decoder's
    // words in `why`.
    logo_bitmap decode(std::string_view bytes, SIZE fit, std::string& why) const;

private:
    bool com_started_ = false;
    Microsoft::WRL::ComPtr<IWICImagingFactory> factory_;
};

} // namespace hoopforge::window_win32
