#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

// Files in the data folder are outside input: a link, a device or a FIFO planted there must
// not make the game read without end, hang, or write through to a file elsewhere.
namespace engine::safefile {

// The whole of a regular file of at most maxBytes, opened without following a link and
// without blocking; false with the reason otherwise.
bool ReadRegular(const std::string& path, std::string& out, std::string& why, std::size_t maxBytes);

// Makes path anew (whatever stood there, a link included, is removed first, never followed),
// writes text, and flushes it to the disk; false with the reason, and nothing left behind.
bool WriteNew(const std::string& path, const std::string& text, std::string& why, mode_t mode = 0600);

// Replaces path in one step: text goes to "<path>.tmp" by WriteNew, which is then renamed over
// path, so a kill at any moment leaves the old or the new file.
bool WriteAtomically(const std::string& path, const std::string& text, std::string& why, mode_t mode = 0600);

// Adds text at the end of path, made (mode) when missing; a link there is not followed.
bool Append(const std::string& path, const std::string& text, std::string& why, mode_t mode = 0600);

// Whether anything (a link included) stands at path.
bool Exists(const std::string& path);

// Flushes the folder holding path, so a rename in it survives a power cut.
void SyncFolderOf(const std::string& path);

// Makes the folder (and its parents) when missing; the folder itself only its owner may enter.
bool MakePrivateFolder(const std::string& path, std::string& why);

}  // namespace engine::safefile
