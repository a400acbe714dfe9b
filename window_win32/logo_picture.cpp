// Hoopforge: the Windows window's logo pictures, decoded by the Windows Imaging Component
#include "window_win32/logo_picture.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "logo_file/logo_file.h"

namespace hoopforge::window_win32 {

using Microsoft::WRL::ComPtr;

logo_bitmap::logo_bitmap(HBITMAP bitmap, SIZE size)
    : bitmap_(bitmap)
    , size_(size)
{
}

logo_bitmap::logo_bitmap(logo_bitmap&& other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr))
    , size_(other.size_)
{
}

logo_bitmap& logo_bitmap::operator=(logo_bitmap&& other) noexcept
{
    std::swap(bitmap_, other.bitmap_);
    std::swap(size_, other.size_);
    return *this;
}

logo_bitmap::~logo_bitmap()
{
    if (bitmap_ != nullptr)
        ::DeleteObject(bitmap_);
}

logo_decoder::logo_decoder()
{
    // Apartment-threaded, as a window's thread is; S_FALSE when COM already runs here.
    com_started_ = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory_));
}

logo_decoder::~logo_decoder()
{
    factory_.Reset();
    if (com_started_)
        ::CoUninitialize();
}

namespace {

std::string decoder_failure(const char* step, HRESULT result)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    return damaged(std::string("the Windows Imaging Component cannot ") + step + " it (" + code + ")");
}

} // namespace

logo_bitmap logo_decoder::decode(std::string_view bytes, SIZE fit, std::string& why) const
{
    if (!factory_) {
        why = "the Windows Imaging Component is not there to decode it";
        return {};
    }
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    HRESULT result = factory_->CreateStream(&stream);
    if (SUCCEEDED(result))
        result = stream->InitializeFromMemory(
            reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<DWORD>(bytes.size()));
    // Read as a GIF whatever its content, as the file's name says.
    if (SUCCEEDED(result))
        result = factory_->CreateDecoder(GUID_ContainerFormatGif, nullptr, &decoder);
    if (SUCCEEDED(result))
        result = decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand);
    if (SUCCEEDED(result))
        result = decoder->GetFrame(0, &frame);
    UINT width = 0, height = 0;
    if (SUCCEEDED(result))
        result = frame->GetSize(&width, &height);
    if (FAILED(result) || width == 0 || height == 0) {
        why = decoder_failure("read", result);
        return {};
    }

    // The whole picture in the room, its shape kept.
    const double scale = std::min(static_cast<double>(fit.cx) / width, static_cast<double>(fit.cy) / height);
    const SIZE size {
        std::max(1L, static_cast<LONG>(width * scale + 0.5)), std::max(1L, static_cast<LONG>(height * scale + 0.5))};
    ComPtr<IWICFormatConverter> converter;
    ComPtr<IWICBitmapScaler> scaler;
    result = factory_->CreateFormatConverter(&converter);
    if (SUCCEEDED(result))
        result = converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
            0.0, WICBitmapPaletteTypeCustom);
    if (SUCCEEDED(result))
        result = factory_->CreateBitmapScaler(&scaler);
    if (SUCCEEDED(result))
        result = scaler->Initialize(
            converter.Get(), static_cast<UINT>(size.cx), static_cast<UINT>(size.cy), WICBitmapInterpolationModeFant);
    if (FAILED(result)) {
        why = decoder_failure("scale", result);
        return {};
    }

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy; // top row first, as the decoder writes it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    logo_bitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), size);
    if (!bitmap) {
        why = "no memory to draw it";
        return {};
    }
    const UINT stride = static_cast<UINT>(size.cx) * 4;
    result = scaler->CopyPixels(nullptr, stride, stride * static_cast<UINT>(size.cy), static_cast<BYTE*>(bits));
    if (FAILED(result)) {
        why = decoder_failure("decode", result);
        return {};
    }
    return bitmap;
}

} // namespace hoopforge::window_win32
