/*
 * Writes colour indices through libpng as an 8-bit palette image. The page versions take their
 * pixels from Pixels(), which settles pending fills first, and the path version opens the
 * OutputFile; all end in the last function. Errors inside libpng jump back to its setjmp, where
 * the structures are freed before the failure is reported through the OutputFile.
 */
#include "platform/png.h"

#include <png.h>

#include <vector>

#include "platform/output_file.h"
#include "platform/page.h"
#include "platform/palette.h"

namespace keno {

namespace {

// libpng's own handler would print its terse message ("Write Error") on stderr; the error
// the caller reports says which file failed and why.
[[noreturn]] void StopWriting(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

void WritePagePng(const Page& page, const std::filesystem::path& file) {
    WriteIndexedPng(page.Pixels(), kPageWidth, kPageHeight, file, "screenshot");
}

void WritePagePng(const Page& page, OutputFile& out) { WriteIndexedPng(page.Pixels(), kPageWidth, kPageHeight, out); }

void WriteIndexedPng(std::span<const uint8_t> pixels, int width, int height, const std::filesystem::path& file,
                     const std::string& what) {
    OutputFile out(file, what);
    WriteIndexedPng(pixels, width, height, out);
}

void WriteIndexedPng(std::span<const uint8_t> pixels, int width, int height, OutputFile& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &StopWriting, &IgnoreWarning);
    // Either allocation failing leaves `info` null, so one test covers both. Fail must not return
    // here, since the code below uses `png`.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        out.Fail();
    }
    // An error in a libpng call below lands here through StopWriting. Nothing with a destructor
    // may be created after this point, because the jump would skip it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.Fail();
    }
    png_init_io(png, out.stream());
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {kVgaPalette[i].r, kVgaPalette[i].g, kVgaPalette[i].b};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    // Rows lie one after another without padding, so `pixels` must hold at least width * height
    // entries.
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(&pixels[y * width]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    out.Close();
}

}  // namespace keno
