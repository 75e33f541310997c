/*
 * Passes bytes on to an output file and rethrows its errors, discarding the file only while no
 * write has succeeded, so a later failure keeps earlier lines.
 */
#include "platform/record/recording_sink.h"

#include "platform/error.h"

namespace keno {

FileSink::FileSink(const std::filesystem::path& file, const std::vector<std::filesystem::path>& taken)
    : file_(OutputFile::CreateNumbered(file, "recording", taken)) {}

void FileSink::Write(std::string_view bytes) {
    try {
        file_.Write(bytes);
    } catch (const OutputError&) {
        if (!wrote_) file_.Discard();
        throw;
    }
    wrote_ = true;
}

}  // namespace keno
