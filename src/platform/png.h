#pragma once
#include <filesystem>

namespace keno {

class Page;

// The page as an 8-bit indexed PNG with the VGA palette, so each pixel's value is its
// colour index. Throws std::runtime_error when the file cannot be written.
void WritePagePng(const Page& page, const std::filesystem::path& file);

}  // namespace keno
