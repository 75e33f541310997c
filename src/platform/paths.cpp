/*
 * Decides whether paths mean the same file, through symbolic links and even before the file
 * exists. SameFile compares existing files by identity and others by their resolved names, using
 * FollowLinks. NamedInFolder combines it with a name match that ignores ASCII case.
 */
#include "platform/paths.h"

#include <sys/stat.h>

#include <cerrno>

namespace keno {
namespace fs = std::filesystem;

std::string LinkLoopText() {
    return "is a loop of links (or more than " + std::to_string(kMaxLinkHops) + " in a row)";
}

fs::path FollowLinks(fs::path path, std::error_code& error) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        const fs::path link = fs::read_symlink(path, error);
        if (error) return path;
        // A relative link counts from its own folder: /a/b linking to c gives /a/c.
        const fs::path next = link.is_absolute() ? link : path.parent_path() / link;
        // A link of /proc (/dev/stdout to a pipe, say) leads the kernel to a file its text
        // does not name: the link is the name of that file.
        struct stat via {}, named {};
        // When stat fails too, the link dangles and the walk goes on, ending at the missing
        // target's name.
        if (::stat(path.c_str(), &via) == 0 && ::lstat(next.c_str(), &named) != 0) return path;
        path = next;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return path;
}

bool SameFile(const fs::path& a, const fs::path& b) {
    struct stat sa {}, sb {};
    const bool a_exists = ::stat(a.c_str(), &sa) == 0, b_exists = ::stat(b.c_str(), &sb) == 0;
    // Device and inode also match hard links; if just one path exists, they differ.
    if (a_exists || b_exists) return a_exists && b_exists && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ea, eb;
    const fs::path ra = fs::weakly_canonical(fs::absolute(FollowLinks(a, ea)), ea);
    const fs::path rb = fs::weakly_canonical(fs::absolute(FollowLinks(b, eb)), eb);
    return !ea && !eb && ra == rb;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Taking unsigned char keeps bytes above 127 from turning negative; only A to Z fold.
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool NamedInFolder(const fs::path& file, const fs::path& folder, const std::string& name) {
    std::error_code error;
    // The error is ignored, as FollowLinks returns a path to test even when it fails.
    for (const fs::path& path : {file, FollowLinks(file, error)}) {
        const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
        if (SameIgnoringCase(path.filename().string(), name) && SameFile(parent, folder)) return true;
    }
    return false;
}

}  // namespace keno
