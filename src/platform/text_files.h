#pragma once
// The text-file services: one file open at a time, integers one per line with CR LF.
// Names are matched without regard to case, so every spelling of a name reaches the one
// file that exists. Output is crash-safe: it goes to a new file beside the old one, which
// is flushed to disk and renamed over the old one only when the file is closed, so the old
// contents stay whole until the new ones are complete.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace keno {

class TextFiles {
public:
    explicit TextFiles(std::filesystem::path directory = ".");
    ~TextFiles();
    TextFiles(const TextFiles&) = delete;
    TextFiles& operator=(const TextFiles&) = delete;

    void OpenInput(const std::string& name, int number);
    void OpenOutput(const std::string& name, int number);
    int16_t ReadInteger(int number);
    void WriteInteger(int number, int32_t value);
    bool AtEnd(int number);
    void CloseFile(int number);
    // Closes whatever is open, committing an output file.
    void CloseAll();
    // Drops an open output file without touching the old one.
    void Abandon();

    // The existing entry of the directory whose name matches `name` without regard to
    // case (an exact match first), or `name` itself when there is none.
    std::filesystem::path Resolve(const std::string& name) const;

private:
    enum class Mode { Input, Output };
    struct Open {
        Mode mode;
        int number;
        std::filesystem::path target;
        std::filesystem::path temp;  // output only
        std::string data;            // input: the whole file; output: what was written
        std::size_t pos = 0;
    };
    Open& Require(int number, Mode mode, const char* where);
    void Commit(Open& file);

    std::filesystem::path directory_;
    std::optional<Open> open_;
};

}  // namespace keno
