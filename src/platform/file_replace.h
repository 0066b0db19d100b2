// Replacing a file so that a crash, a full disk or a failing write never
// leaves it empty or half written: the new contents go to a temporary file
// beside it, which reaches the disk before it takes the old file's place in
// one step. Readers then see either the old file or the new one, whole.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Writes `contents` to `file`, creating or truncating it, and flushes it to
// the disk before closing it. On any failure after the file was opened the
// partial file is removed again; a file that could not be opened is left
// alone. False when any step fails.
bool WriteFileDurably(const std::filesystem::path& file, std::string_view contents);

// Puts `from` in the place of `to` in one step, replacing `to` when it exists.
// False when the move fails; both files are then as they were.
bool ReplaceFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

// The temporary file that WriteFileAtomically uses for `file`: the same name
// with ".tmp" appended, in the same folder, so the final move never crosses a
// volume.
std::filesystem::path TemporaryFileFor(const std::filesystem::path& file);

// Writes `contents` to the temporary file, flushes it and replaces `file`
// with it. False when any step fails; `file` is then left byte for byte as
// it was and the temporary file is removed.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents);

}  // namespace platform
