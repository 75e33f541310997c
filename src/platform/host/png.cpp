#include "platform/host/png.h"

#include <zlib.h>

#include <array>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/output_file.h"
#include "platform/page.h"
#include "platform/palette.h"

namespace keno {

namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr uint8_t kBitDepth = 8;
constexpr uint8_t kIndexedColour = 3;
constexpr uint8_t kNoFilter = 0;

// Into a std::string or a byte vector.
template <class Bytes>
void AppendBigEndian(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<typename Bytes::value_type>(value >> shift));
}

// A chunk: its length, its type, its data and the CRC of the type and the data.
void AppendChunk(std::string& out, std::string_view type, std::span<const uint8_t> data) {
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::size_t typed = out.size();
    out.append(type);
    out.append(reinterpret_cast<const char*>(data.data()), data.size());
    const auto* checked = reinterpret_cast<const uint8_t*>(out.data() + typed);
    AppendBigEndian(out, static_cast<uint32_t>(crc32(0, checked, static_cast<uInt>(out.size() - typed))));
}

// The rows as one zlib stream.
std::vector<uint8_t> Compressed(std::span<const uint8_t> rows, PngCompression compression) {
    uLongf size = compressBound(rows.size());
    std::vector<uint8_t> stream(size);
    const int level = compression == PngCompression::kBest ? Z_BEST_COMPRESSION : Z_DEFAULT_COMPRESSION;
    const int status = compress2(stream.data(), &size, rows.data(), rows.size(), level);
    // With room for the whole stream and a valid level, only memory can be missing.
    if (status != Z_OK) throw std::bad_alloc();
    stream.resize(size);
    return stream;
}

}  // namespace

void WritePagePng(const Page& page, const std::filesystem::path& file) {
    WriteIndexedPng(page.Pixels(), kPageWidth, kPageHeight, file, "screenshot");
}

void WritePagePng(const Page& page, OutputFile& out) { WriteIndexedPng(page.Pixels(), kPageWidth, kPageHeight, out); }

void WriteIndexedPng(std::span<const uint8_t> pixels, int width, int height, const std::filesystem::path& file,
                     const std::string& what, PngCompression compression) {
    OutputFile out(file, what);
    WriteIndexedPng(pixels, width, height, out, compression);
}

void WriteIndexedPng(std::span<const uint8_t> pixels, int width, int height, OutputFile& out,
                     PngCompression compression) {
    std::string png(kSignature);
    std::vector<uint8_t> header;
    AppendBigEndian(header, static_cast<uint32_t>(width));
    AppendBigEndian(header, static_cast<uint32_t>(height));
    // Bit depth, colour type, deflate compression, adaptive filtering, no interlace.
    header.insert(header.end(), {kBitDepth, kIndexedColour, 0, 0, 0});
    AppendChunk(png, "IHDR", header);

    std::vector<uint8_t> palette;
    for (const Rgb& colour : kVgaPalette) palette.insert(palette.end(), {colour.r, colour.g, colour.b});
    AppendChunk(png, "PLTE", palette);

    // Each row is its filter type and its colour indices; the indices are left as they are.
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(width + 1) * height);
    for (int y = 0; y < height; ++y) {
        rows.push_back(kNoFilter);
        const auto row = pixels.subspan(static_cast<std::size_t>(y) * width, width);
        rows.insert(rows.end(), row.begin(), row.end());
    }
    AppendChunk(png, "IDAT", Compressed(rows, compression));
    AppendChunk(png, "IEND", {});
    out.Write(png);
    out.Close();
}

}  // namespace keno
