#pragma once
// What a path names on the disk: through its symbolic links, and whether two paths name one
// file, so that a run neither replaces a link in place of the file it names nor writes over
// a file it reads.
#include <filesystem>
#include <string>
#include <system_error>

namespace keno {

// The kernel follows at most this many links in one path, and so does FollowLinks.
inline constexpr int kMaxLinkHops = 40;

// What a message says of a path whose links cannot be followed to their end (ELOOP):
// "is a loop of links (or more than 40 in a row)".
std::string LinkLoopText();

// The file `path` finally names, its symbolic links followed (a relative link from the
// link's own folder), whether or not that file exists. Sets `error` when a link cannot be
// read or there are too many of them in a row (ELOOP).
std::filesystem::path FollowLinks(std::filesystem::path path, std::error_code& error);

// Whether `a` and `b` name one file: by device and inode when both exist, by their paths
// with every link resolved when neither does.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether two names are the same but for the case of the letters A to Z.
bool SameIgnoringCase(const std::string& a, const std::string& b);

// Whether `file`, or the file its links name, is in `folder` under `name` in any case of its
// letters: the file that the game, which finds its files by name without regard to case, takes
// for `name`, whether or not it exists yet.
bool NamedInFolder(const std::filesystem::path& file, const std::filesystem::path& folder, const std::string& name);

}  // namespace keno
