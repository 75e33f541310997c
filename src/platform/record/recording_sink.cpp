#include "platform/record/recording_sink.h"

#include "platform/error.h"

namespace keno {

FileSink::FileSink(const std::filesystem::path& file) : file_(OutputFile::CreateNumbered(file, "recording")) {}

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
