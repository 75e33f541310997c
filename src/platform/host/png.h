#pragma once
// Indexed PNG files: the page as a screenshot, and any picture of colour indices such as the icon.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace keno {

class OutputFile;
class Page;

// The page as an 8-bit indexed PNG with the VGA palette, so each pixel's value is its
// colour index. Throws OutputError when the file cannot be written.
void WritePagePng(const Page& page, const std::filesystem::path& file);

// How hard zlib works at the pixels: its default level, as image libraries write them, or its
// best, for a picture made once and fetched often (the icons).
enum class PngCompression { kDefault, kBest };

// Any picture of colour indices (rows top to bottom) the same way; the icon is made with it.
// `what` names the picture in the error.
void WriteIndexedPng(std::span<const uint8_t> pixels, int width, int height, const std::filesystem::path& file,
                     const std::string& what, PngCompression compression = PngCompression::kDefault);

// The same into a file already open, which is closed at the end.
void WritePagePng(const Page& page, OutputFile& out);
void WriteIndexedPng(std::span<const uint8_t> pixels, int width, int height, OutputFile& out,
                     PngCompression compression = PngCompression::kDefault);

}  // namespace keno
